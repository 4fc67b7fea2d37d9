/*
 * Small ANSI helpers for Win32 controls: check boxes, window and item text sized for Shift-JIS,
 * combo contents and selection, tooltips, and a one-part status bar. CheckList wraps a
 * report-style list view with check boxes. Its programmatic_ flag is set during changes the code
 * makes, so ClickedCheck reports only ticks the user made.
 */
#include "plugin/win/controls.h"

#include <commctrl.h>

namespace tvp {

bool IsChecked(HWND checkBox) { return SendMessageA(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND checkBox, bool checked) {
  SendMessageA(checkBox, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string WindowText(HWND window) {
  // The length may count characters; a Shift-JIS character takes two bytes.
  std::string s(GetWindowTextLengthA(window) * 2 + 1, '\0');
  // The buffer is twice the reported length plus a terminator; for 3 reported characters that is 7
  // bytes. It is then cut to the byte count actually copied.
  s.resize(GetWindowTextA(window, &s[0], static_cast<int>(s.size())));
  return s;
}

namespace {
// The item texts of a combo or list box, through its count, length and text messages.
std::vector<std::string> Items(HWND control, UINT count, UINT length, UINT text) {
  std::vector<std::string> items;
  int n = static_cast<int>(SendMessageA(control, count, 0, 0));
  for (int i = 0; i < n; ++i) {
    // Room for the reported length plus the terminator; c_str() in push_back drops the terminator
    // and anything after it.
    std::string item(static_cast<size_t>(SendMessageA(control, length, i, 0)) + 1, '\0');
    SendMessageA(control, text, i, reinterpret_cast<LPARAM>(&item[0]));
    items.push_back(item.c_str());
  }
  return items;
}
}  // namespace

std::vector<std::string> ComboItems(HWND combo) { return Items(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT); }

std::vector<std::string> ListBoxItems(HWND list) { return Items(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT); }

void SetComboItems(HWND combo, const std::vector<std::string>& items) {
  // The edit text is saved and restored, because CB_RESETCONTENT would otherwise lose it.
  std::string text = WindowText(combo);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SetWindowTextA(combo, text.c_str());
}

std::string ComboSelectedText(HWND combo) {
  DWORD from = 0, to = 0;
  // CB_GETEDITSEL writes the start and end of the selection in the combo's edit box.
  SendMessageA(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  std::string text = WindowText(combo);
  // An empty or out-of-range selection gives an empty string. With "abcdefg" and a selection from
  // 2 to 5 the result is "cde".
  return to > from && to <= text.size() ? text.substr(from, to - from) : std::string();
}

void PlaceControl(HWND control, int x, int y, int w, int h) {
  // Negative sizes are clamped to 0.
  MoveWindow(control, x, y, w < 0 ? 0 : w, h < 0 ? 0 : h, TRUE);
}

void AddHint(HWND form, HWND control, const std::string& text) {
  // One tooltip window is shared across calls and recreated when a hint is added for a different
  // form.
  static HWND tips = nullptr;
  if (!tips || GetParent(tips) != form) {
    tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, nullptr, nullptr);
  }
  TTTOOLINFOA ti = {};
  // The version-1 structure size is used.
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  // TTF_IDISHWND makes uId the control's handle. TTF_SUBCLASS lets the tooltip see the control's
  // mouse messages itself.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = form;
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  ti.lpszText = const_cast<char*>(text.c_str());
  SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void SetStatusText(HWND statusBar, const std::string& text) {
  // A right edge of -1 makes the single part span the whole bar.
  int whole = -1;
  SendMessageA(statusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&whole));
  SendMessageA(statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string StatusText(HWND statusBar) {
  // The length may count characters; a Shift-JIS character takes two bytes.
  std::string s(LOWORD(SendMessageA(statusBar, SB_GETTEXTLENGTHA, 0, 0)) * 2 + 1, '\0');
  SendMessageA(statusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(&s[0]));
  return s.c_str();
}

void CheckList::Create(HWND parent, int id, int x, int y, int w, int h, HFONT font) {
  hwnd_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL |
                              LVS_SHOWSELALWAYS,
                          x, y, w, h, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ListView_SetExtendedListViewStyle(hwnd_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  LVCOLUMNA col = {};
  col.mask = LVCF_WIDTH;
  // The column is narrowed by the scroll bar width and 6 more. For w = 200 and a 17-pixel scroll
  // bar that is 177, so no horizontal scroll bar appears.
  col.cx = w - GetSystemMetrics(SM_CXVSCROLL) - 6;
  SendMessageA(hwnd_, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&col));
}

void CheckList::SetItems(const std::vector<std::string>& texts) {
  // Set during the rebuild so that the LVN_ITEMCHANGED notifications it causes are ignored by
  // ClickedCheck.
  programmatic_ = true;
  ListView_DeleteAllItems(hwnd_);
  for (size_t i = 0; i < texts.size(); ++i) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<char*>(texts[i].c_str());
    SendMessageA(hwnd_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  // The first item gets the focus state without being selected.
  if (!texts.empty()) ListView_SetItemState(hwnd_, 0, LVIS_FOCUSED, LVIS_FOCUSED);
  programmatic_ = false;
}

void CheckList::SetItemText(int item, const std::string& text) {
  ListView_SetItemText(hwnd_, item, 0, const_cast<char*>(text.c_str()));
}

int CheckList::Count() const { return ListView_GetItemCount(hwnd_); }

bool CheckList::Checked(int item) const { return ListView_GetCheckState(hwnd_, item) != 0; }

void CheckList::SetChecked(int item, bool checked) {
  programmatic_ = true;
  ListView_SetCheckState(hwnd_, item, checked ? TRUE : FALSE);
  programmatic_ = false;
}

std::vector<bool> CheckList::Ticks() const {
  std::vector<bool> ticks(Count());
  for (int i = 0; i < Count(); ++i) ticks[i] = Checked(i);
  return ticks;
}

void CheckList::SetTicks(const std::vector<bool>& ticks) {
  // Only the first min(Count(), ticks.size()) items are touched, and only those whose state
  // differs.
  for (int i = 0; i < Count() && i < static_cast<int>(ticks.size()); ++i)
    if (Checked(i) != ticks[i]) SetChecked(i, ticks[i]);
}

int CheckList::ClickedCheck(const NMHDR* header) const {
  // Returns the index of an item whose tick the user changed, or -1 for anything else.
  if (programmatic_ || header->hwndFrom != hwnd_ || header->code != LVN_ITEMCHANGED) return -1;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // XOR of the old and new state images is nonzero only when the check image changed.
  bool tickChanged = (change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK);
  // The state image goes from none to unchecked when an item is first shown.
  bool fromNothing = (change->uOldState & LVIS_STATEIMAGEMASK) == 0;
  return tickChanged && !fromNothing ? change->iItem : -1;
}

}  // namespace tvp
