/*
 * Builds the result window's mail page and shows one mail in it. Create makes the subject bar, the
 * view and the buttons, and Layout stacks them. Show reads the mail file, optionally decodes it,
 * lights the searched words and scrolls to the body. Show and ShowGone both call Select first, so
 * the current hit moves even when reading fails. highlights_ keeps the lit ranges that
 * FindNextWord steps through.
 */
#include "plugin/results/mail_pane.h"

#include <imm.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>

#include "core/common/sjis.h"
#include "core/results/mail_mime.h"
#include "core/results/mail_text.h"
#include "plugin/forms/form.h"
#include "plugin/host/host_api.h"
#include "plugin/results/mail_charset.h"
#include "plugin/win/controls.h"
#include "plugin/win/raii.h"
#include "plugin/win/ui_seam.h"
#include "plugin/win/win_fs.h"

namespace tvp {

namespace {

// Text of a mail in a character set as Shift-JIS: ISO-2022-JP through the
// host's conversion, the others as CharsetToSjis converts them.
std::optional<std::string> MailTextToSjis(const std::string& charset, const std::string& bytes) {
  // ISO-2022-JP goes to the host's converter and every other set to CharsetToSjis, whose nullopt
  // for unknown sets is passed on unchanged.
  if (charset == "iso-2022-jp") return host::JisToSjis(bytes);
  return CharsetToSjis(charset, bytes);
}

// The lit words: black on yellow, or without colours the window's own
// colours swapped, readable in any scheme.
TextStyle HighlightStyle(const TextRange& range, bool colour) {
  TextStyle style;
  style.Start = static_cast<int>(range.Start);
  style.Length = static_cast<int>(range.Length);
  style.Colour = colour ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOW);
  style.Background = colour ? RGB(255, 236, 110) : GetSysColor(COLOR_WINDOWTEXT);
  return style;
}

}  // namespace

void MailPane::Create(HWND parent, HFONT font, HFONT uiFont, int firstId) {
  DWORD bar = SS_LEFT | SS_NOPREFIX | SS_SUNKEN | SS_CENTERIMAGE | SS_ENDELLIPSIS;
  pnlSubject_ = AddChildControl(parent, uiFont, "STATIC", "", bar, 0, 0, 0, 0, firstId);
  RECT none = {0, 0, 0, 0};
  edtMail_.Create(parent, firstId + 1, none, font);
  HWND view = edtMail_.Handle();
  SetWindowLongPtrA(view, GWL_STYLE, GetWindowLongPtrA(view, GWL_STYLE) | WS_TABSTOP);
  ImmAssociateContext(view, nullptr);  // the view takes no typed text: no input method there
  btnPrevious_ = AddChildControl(parent, uiFont, "BUTTON", "前へ", BS_PUSHBUTTON, 0, 0, 0, 0, firstId + 2);
  btnNext_ = AddChildControl(parent, uiFont, "BUTTON", "次へ", BS_PUSHBUTTON, 0, 0, 0, 0, firstId + 3);
  btnMailView_ = AddChildControl(parent, uiFont, "BUTTON", "メールVIEW", BS_PUSHBUTTON, 0, 0, 0, 0, firstId + 4);
  lblKeys_ = AddChildControl(parent, uiFont, "STATIC", "[Enter]検索結果表示  [N]次  [P]前", SS_LEFT | SS_NOPREFIX, 0,
                             0, 0, 0, -1);
  AddHint(parent, btnPrevious_, "前へ (P)");
  AddHint(parent, btnNext_, "次へ (N)");
  AddHint(parent, btnMailView_, "メールVIEWで表示 (Shift+Enter)");
  AddHint(parent, view, "[F3]次の検索語  [Shift+F3]前の検索語");
  controls_ = {pnlSubject_, view, btnPrevious_, btnNext_, btnMailView_, lblKeys_};
}

// The subject bar takes 20 pixels at the top, and the view starts 2 below it and ends 4 above the
// 24-pixel button row. For a page from top 10 to bottom 410, the buttons sit at 386 and the view
// runs from 32 with height 386 - 4 - 10 - 22 = 350.
void MailPane::Layout(const RECT& page) {
  int width = page.right - page.left, buttonsTop = page.bottom - 24;
  PlaceControl(pnlSubject_, page.left, page.top, width, 20);
  PlaceControl(edtMail_.Handle(), page.left, page.top + 22, width, buttonsTop - 4 - page.top - 22);
  PlaceControl(btnPrevious_, page.left, buttonsTop, 48, 24);
  PlaceControl(btnNext_, page.left + 50, buttonsTop, 48, 24);
  PlaceControl(btnMailView_, page.left + 100, buttonsTop, 84, 24);
  PlaceControl(lblKeys_, page.left + 192, buttonsTop + 5, width - 192, 16);
}

void MailPane::Select(int i, const std::string& path) {
  currentHit_ = i;
  currentMailPath_ = path;
}

void MailPane::Show(int i, const std::string& path, const std::string& subject, const std::vector<std::string>& words,
                    const MailLook& look) {
  Select(i, path);
  bool failed = false;
  std::string failure;
  SetFocus(edtMail_.Handle());
  {
    RedrawOff quiet(edtMail_.Handle());
    try {
      // The view and highlights_ are emptied first, so a failed read leaves a blank view and no
      // words for F3.
      edtMail_.SetText(std::string());
      highlights_.clear();
      std::string text;
      // A failed read throws; the catch below carries the message out of the redraw block.
      if (!DiskFileSystem().ReadFile(path, text)) throw std::runtime_error("ファイル " + path + " を開けません。");
      std::replace(text.begin(), text.end(), '\0', ' ');  // a NUL would end the text for the host and the clipboard
      // With ConvertJis the whole file first passes the host's JIS conversion, then
      // DecodeMailForView, which is handed MailTextToSjis as its converter. Without it the bytes
      // are shown as they were read.
      if (look.ConvertJis) text = DecodeMailForView(host::JisToSjis(text), MailTextToSjis);
      std::vector<TextStyle> styles;
      if (look.LightWords) {
        highlights_ = FindWords(text, words);
        styles.reserve(highlights_.size());
        for (const TextRange& range : highlights_) styles.push_back(HighlightStyle(range, look.Colour));
      }
      edtMail_.SetText(std::move(text), std::move(styles));
      int k = BodyStartLine(SplitLineViews(edtMail_.Text()));
      if (k >= 0) {
        // The view is scrolled down one line per message, k times, then the caret goes to line k's
        // start, or to the text's end when k is past the last line. A negative k leaves the view
        // at the top.
        for (int n = 0; n < k; ++n) SendMessageA(edtMail_.Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
        edtMail_.SetCaret(k < edtMail_.LineCount() ? edtMail_.LineStart(k)
                                                   : static_cast<int>(edtMail_.Text().size()));
      }
    } catch (const std::exception& e) {
      failed = true;
      failure = e.what();
    }
    // The subject is set even after a failure and repainted at once, since RedrawOff covers only
    // the view.
    SetWindowTextA(pnlSubject_, subject.c_str());
    RedrawWindow(pnlSubject_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }  // the view repaints once, with its new text
  // The error box waits until the redraw block has closed, so it never appears over a frozen view.
  if (failed) ShowError(Owner(), failure);
}

// Does not read the file and shows no error: it clears the lit words and the view, and sets only
// the subject.
void MailPane::ShowGone(int i, const std::string& path, const std::string& subject) {
  Select(i, path);
  highlights_.clear();
  edtMail_.SetText(std::string());
  SetWindowTextA(pnlSubject_, subject.c_str());
}

// The search starts from the caret. A negative target (no further word, or highlights_ empty
// because lighting was off) beeps and leaves the caret where it is.
void MailPane::FindNextWord(bool forward) {
  int caret = edtMail_.Caret();
  int target = forward ? NextRangeStart(highlights_, caret) : PreviousRangeStart(highlights_, caret);
  if (target < 0) {
    Ui().Beep();
    return;
  }
  edtMail_.SetCaret(target);
  edtMail_.ScrollCaretIntoView();
}

// A selection is copied without asking. Otherwise Yes copies WholeMailText and No copies
// BodyOnlyText of the view's lines; an empty result leaves the clipboard untouched.
void MailPane::Copy() {
  std::string selected = edtMail_.SelectedText();
  if (!selected.empty()) {
    Ui().SetClipboardText(Owner(), selected);
    return;
  }
  int answer = Ui().MessageBox(Owner(), "ヘッダの内容をコピーしますか?", "確認", MB_YESNO | MB_ICONQUESTION);
  std::vector<std::string_view> lines = SplitLineViews(edtMail_.Text());
  std::string text = answer == IDYES ? WholeMailText(lines) : BodyOnlyText(lines);
  if (!text.empty()) Ui().SetClipboardText(Owner(), text);
}

}  // namespace tvp
