// The hit list of the result window, its first page: the result view
// edtResult with the hits of the last rendering, and below it btnMailView1
// and the legend of the keys. It shows the hand cursor over a hit's title or
// path, moves from hit to hit (N, P), pages, and marks the hits whose mails
// are gone.
#pragma once

#include <windows.h>

#include <string>

#include "core/results/render.h"
#include "plugin/results/result_page.h"
#include "plugin/results/result_view.h"

namespace tvp {

class HitList : public ResultPage {
 public:
  // Makes the view (id `firstId`, in `font`), btnMailView1 (`firstId` + 1)
  // and the legend of the keys (both in `uiFont`) in `parent`, which is told
  // the list's errors.
  void Create(HWND parent, HFONT font, HFONT uiFont, int firstId, int updateButtonId);
  // Fills `page`, in `parent`'s client coordinates.
  void Layout(const RECT& page);
  // A line under the hits naming the searched folders whose indexes are
  // behind their mails, and a button that updates them; "" hides both.
  void ShowBehind(const std::string& note);
  ResultView& edtResult() { return edtResult_; }
  const ResultView& edtResult() const { return edtResult_; }

  // The hit table, link map and words of the last rendering; its text is
  // the view's (edtResult().Edit().Text()).
  const TRenderedResult& Result() const { return result_; }
  // Hit i, or nullptr when there is none.
  const TClickableInfo* Hit(int i) const;
  // The hit the caret is in, or -1 (after the last hit's path).
  int HitAtCaret() const;
  // Shows a rendered result (styled with `colour`), the caret at its start.
  void Show(TRenderedResult result, bool colour);
  // Forgets the hits and links; the text stays until the next Show or SetText.
  void Clear();
  bool HasSelection() const;

  // A character typed in the view: n or N and p or P move the caret to the
  // next or previous hit's path; the rest as PagingKeyPress.
  bool KeyPress(char key);

  // The mouse over the view: HoverPos, and the hand cursor over a title or path.
  void MouseMove(POINT client);
  bool OverLink() const { return overLink_; }
  int HoverPos() const { return hoverPos_; }

  // Looks for the mail file `path` of hit i and marks the hit as found or
  // vanished; true when it is there.
  bool CheckMail(int i, const std::string& path);
  // CheckMail, and when the file is gone the user is told which one.
  bool MailIsThere(int i, const std::string& path);
  // Checks the mails of the hits that came into view.
  void CheckVisibleMails();

 private:
  ResultView edtResult_;
  HWND btnMailView1_ = nullptr, lblKeys_ = nullptr, lblBehind_ = nullptr, btnUpdateBehind_ = nullptr;
  RECT page_ = {};
  TRenderedResult result_;
  int hoverPos_ = 0;
  bool overLink_ = false;
};

}  // namespace tvp
