/*
 * Builds and runs the result window's first page. Create makes the view and its controls at zero
 * size, Layout places them and keeps the page rectangle, and Show stores the rendered result whose
 * hit table and link map the key, mouse and mail-check methods read. ShowBehind rebuilds controls_
 * and lays out again with that kept rectangle, so it needs Create and a Layout first.
 */
#include "plugin/results/hit_list.h"

#include <imm.h>

#include <algorithm>
#include <utility>

#include "core/common/paths.h"
#include "core/results/result_window.h"
#include "plugin/forms/form.h"
#include "plugin/win/controls.h"
#include "plugin/win/ui_seam.h"
#include "plugin/win/win_fs.h"

namespace tvp {

// The view gets WS_TABSTOP so Tab reaches it; lblBehind_ and btnUpdateBehind_ start hidden and
// stay out of controls_ until ShowBehind has a note.
void HitList::Create(HWND parent, HFONT font, HFONT uiFont, int firstId, int updateButtonId) {
  RECT none = {0, 0, 0, 0};
  edtResult_.Create(parent, firstId, none, font);
  HWND view = edtResult_.Handle();
  SetWindowLongPtrA(view, GWL_STYLE, GetWindowLongPtrA(view, GWL_STYLE) | WS_TABSTOP);
  ImmAssociateContext(view, nullptr);  // the view takes no typed text: no input method there
  btnMailView1_ = AddChildControl(parent, uiFont, "BUTTON", "メールVIEW", BS_PUSHBUTTON, 0, 0, 0, 0, firstId + 1);
  lblKeys_ = AddChildControl(parent, uiFont, "STATIC", "[Enter]内容表示  [N]次  [P]前", SS_LEFT | SS_NOPREFIX, 0, 0,
                             0, 0, -1);
  AddHint(parent, btnMailView1_, "メールVIEWで表示 (Shift+Enter)");
  lblBehind_ = AddChildControl(parent, uiFont, "STATIC", "", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 0, 0, 0, -1);
  btnUpdateBehind_ =
      AddChildControl(parent, uiFont, "BUTTON", "インデックス更新...", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 0, 0,
                      updateButtonId);
  AddHint(parent, btnUpdateBehind_, "インデックスが古いフォルダを更新します");
  controls_ = {view, btnMailView1_, lblKeys_};
  ShowWindow(lblBehind_, SW_HIDE);
  ShowWindow(btnUpdateBehind_, SW_HIDE);
}

void HitList::Layout(const RECT& page) {
  page_ = page;
  // Buttons take a 24-pixel row at the bottom and the view the rest, less a 4-pixel gap. With the
  // update button shown, the legend narrows to 170 so it ends before lblBehind_ at 270. On a
  // 600-wide page the legend is 508 wide without it, and lblBehind_ is 600 - 270 - 126 = 204 wide,
  // held at 0 on narrow pages.
  int width = page.right - page.left, buttonsTop = page.bottom - 24;
  bool behind = IsWindowVisible(btnUpdateBehind_) != 0;
  int keysWidth = behind ? 170 : width - 92;
  PlaceControl(edtResult_.Handle(), page.left, page.top, width, buttonsTop - 4 - page.top);
  PlaceControl(btnMailView1_, page.left, buttonsTop, 84, 24);
  PlaceControl(lblKeys_, page.left + 92, buttonsTop + 5, keysWidth, 16);
  PlaceControl(lblBehind_, page.left + 270, buttonsTop + 5, std::max(0, width - 270 - 126), 16);
  PlaceControl(btnUpdateBehind_, page.right - 120, buttonsTop, 120, 24);
}

void HitList::ShowBehind(const std::string& note) {
  SetWindowTextA(lblBehind_, note.c_str());
  // They belong to the page only while there is something to say.
  bool shown = !note.empty() && IsWindowVisible(edtResult_.Handle());
  // The view must be visible too, so on the mail page the pair stays hidden even when there is a
  // note.
  ShowWindow(lblBehind_, shown ? SW_SHOW : SW_HIDE);
  ShowWindow(btnUpdateBehind_, shown ? SW_SHOW : SW_HIDE);
  controls_ = {edtResult_.Handle(), btnMailView1_, lblKeys_};
  // The pair joins controls_ on any non-empty note, even when it was kept hidden above.
  if (!note.empty()) {
    controls_.push_back(lblBehind_);
    controls_.push_back(btnUpdateBehind_);
  }
  Layout(page_);
}

const TClickableInfo* HitList::Hit(int i) const {
  return i >= 0 && i < static_cast<int>(result_.Hits.size()) ? &result_.Hits[i] : nullptr;
}

int HitList::HitAtCaret() const { return HitAt(result_.Hits, edtResult_.Caret()); }

void HitList::Show(TRenderedResult result, bool colour) {
  result_ = std::move(result);
  edtResult_.ShowTakingText(result_, colour);
}

void HitList::Clear() {
  result_ = TRenderedResult();
  overLink_ = false;
}

bool HitList::HasSelection() const {
  return !const_cast<ResultView&>(edtResult_).Edit().SelectedText().empty();
}

bool HitList::KeyPress(char key) {
  switch (key) {
    case 'n': case 'N': case 'p': case 'P': {
      int caret = edtResult_.Caret();
      bool next = key == 'n' || key == 'N';
      int target = next ? NextHitTarget(result_.Hits, caret) : PreviousHitTarget(result_.Hits, caret);
      // With no hit in that direction the caret stays where it is, yet the key still counts as
      // handled, so the view never receives it.
      if (target >= 0) {
        edtResult_.SetCaret(target);
        edtResult_.ScrollCaretIntoView();
      }
      return true;
    }
    default:
      return PagingKeyPress(edtResult_.Edit(), key);
  }
}

void HitList::MouseMove(POINT client) {
  // A link map shorter than two entries counts as no links: overLink_ is cleared and the cursor is
  // left alone.
  if (result_.LinkMap.size() < 2) {
    overLink_ = false;
    return;
  }
  hoverPos_ = edtResult_.CharAt(client);
  overLink_ = hoverPos_ >= 0 && hoverPos_ < static_cast<int>(result_.LinkMap.size()) &&
              result_.LinkMap[hoverPos_] != kLinkNone;
  SetCursor(LoadCursor(nullptr, overLink_ ? IDC_HAND : IDC_IBEAM));
}

bool HitList::CheckMail(int i, const std::string& path) {
  // An empty path counts as missing without a disk lookup. Only an i inside the hit table is
  // marked, but the file's presence is returned for any i.
  bool there = !path.empty() && DiskFileSystem().FileExists(path);
  if (i >= 0 && i < static_cast<int>(result_.Hits.size())) {
    if (there) result_.Hits[i].Mail = TMailState::There;
    else edtResult_.MarkVanished(result_, i);
  }
  return there;
}

bool HitList::MailIsThere(int i, const std::string& path) {
  if (CheckMail(i, path)) return true;
  ShowError(GetParent(edtResult_.Handle()), VanishedMailMessage(path));
  return false;
}

void HitList::CheckVisibleMails() {
  auto [from, to] = edtResult_.Edit().VisibleRange();
  // Hit paths are URLs, turned into file paths for the check. Only the hits that UncheckedHitsIn
  // picks from the visible range are looked up.
  for (int i : UncheckedHitsIn(result_.Hits, from, to)) CheckMail(i, UrlToPath(result_.Hits[i].Path));
}

}  // namespace tvp
