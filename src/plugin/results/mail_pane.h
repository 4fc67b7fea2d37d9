// The mail pane of the result window, its second page: the subject bar
// pnlSubject, the mail view edtMail, and below them btnPrevious, btnNext,
// btnMailView and the legend of the keys. It shows the mail of a hit (its
// character sets converted to Shift-JIS, the searched words lit, scrolled to
// the body), steps through the lit words (F3) and copies the mail.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/results/highlight.h"
#include "plugin/results/result_page.h"
#include "plugin/win/text_view.h"

namespace tvp {

// How a mail is shown: converted from JIS (by the host) or as it is; the
// searched words lit, in colour or in the window's colours swapped.
struct MailLook {
  bool ConvertJis = true;
  bool LightWords = true;
  bool Colour = true;
};

class MailPane : public ResultPage {
 public:
  // Makes pnlSubject, edtMail, btnPrevious, btnNext and btnMailView (ids
  // from `firstId` on, in this order) and the legend of the keys in
  // `parent`, which is told the pane's errors; the mail in `font`, the rest in `uiFont`.
  void Create(HWND parent, HFONT font, HFONT uiFont, int firstId);
  // Fills `page`, in `parent`'s client coordinates.
  void Layout(const RECT& page);
  TextView& edtMail() { return edtMail_; }
  HWND pnlSubject() const { return pnlSubject_; }

  // The hit whose mail the view shows, or was last asked to show, and its file.
  int CurrentHit() const { return currentHit_; }
  const std::string& CurrentMailPath() const { return currentMailPath_; }
  // Makes hit i with the mail file `path` the current one without showing it.
  void Select(int i, const std::string& path);
  // Shows the mail of hit i from its file `path` under `subject`, with
  // `words` lit, and focuses the view. A file that cannot be read is
  // reported; the subject bar and the current hit change all the same.
  void Show(int i, const std::string& path, const std::string& subject, const std::vector<std::string>& words,
            const MailLook& look);
  // Hit i, whose mail file `path` is gone, as the current one: `subject` in
  // the bar over an empty view.
  void ShowGone(int i, const std::string& path, const std::string& subject);
  const std::vector<TextRange>& Highlights() const { return highlights_; }

  // F3 (forward) and Shift+F3: the caret to the next lit word, or a beep.
  void FindNextWord(bool forward);
  // The selection to the clipboard; without one, after asking whether the
  // header goes too, the whole mail or its body.
  void Copy();

 private:
  HWND Owner() const { return GetParent(edtMail_.Handle()); }

  TextView edtMail_;
  HWND pnlSubject_ = nullptr, btnPrevious_ = nullptr, btnNext_ = nullptr, btnMailView_ = nullptr,
       lblKeys_ = nullptr;
  int currentHit_ = -1;
  std::string currentMailPath_;
  std::vector<TextRange> highlights_;
};

}  // namespace tvp
