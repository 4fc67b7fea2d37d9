/*
 * Runs the folder selection dialog: a tree view of the account's folders in which each mail folder
 * carries a two-state check box drawn into the tree's state image list. ShowSelSearchFolders
 * builds the form, LoadTree fills it from the folder list and the request's indexes, and after OK
 * CheckedFolders walks the tree for the ticked items. The tree is subclassed so that Space, "*",
 * Ctrl+Left/Right and clicks on a box reach SelectItems, ExpandTree and SetChecked. Each change of
 * a tick moves checkedCount_, which LoadTree resets, so the count label never needs a walk of the
 * tree. The ticked set can also be stored as an alias.
 */
#include "plugin/search/frm_sel_folders.h"

#include <commctrl.h>
#include <imm.h>
#include <windowsx.h>

#include <algorithm>

#include "core/common/sjis.h"
#include "core/settings/aliases.h"
#include "plugin/win/win_fs.h"
#include "plugin/forms/input_box.h"
#include "plugin/host/alias_store.h"
#include "plugin/host/host_api.h"
#include "plugin/win/controls.h"
#include "plugin/win/guard.h"
#include "plugin/win/ui_seam.h"

namespace tvp {

namespace {

// The ids after kBtnReset count on from 100 (101 to 104), apart from IDOK and IDCANCEL, which the
// OK and Cancel buttons use.
enum ControlId { kBtnReset = 100, kBtnSaveAlias, kEltFolder, kMnuExpandTree, kMnuSelectItems };
constexpr int kScrollStep = 10;  // pixels per Ctrl+Left / Ctrl+Right
constexpr int kLineHeight = 17;

// GetKeyState sets the high bit, making the SHORT negative, while a key is down: here Ctrl must be
// down and Shift and Alt up.
bool OnlyCtrl() {
  return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
}
bool NoModifier() {
  return GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
}

// State images: 1 an empty box, 2 a ticked one (0 is no box).
HIMAGELIST CheckBoxImages() {
  constexpr int size = 16;
  // Room for three images from the start; no mask, so ImageList_Add below takes none.
  HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR24, 3, 0);
  WindowDc screen(nullptr);
  MemoryDc dc(CreateCompatibleDC(screen.Get()));
  BitmapHandle strip(CreateCompatibleBitmap(screen.Get(), size * 3, size));
  {
    SelectedObject drawing(dc.Get(), strip.Get());
    RECT all = {0, 0, size * 3, size};
    FillRect(dc.Get(), &all, GetSysColorBrush(COLOR_WINDOW));
    for (int i = 1; i <= 2; ++i) {
      // The boxes go in cells 1 and 2, leaving cell 0 blank; for i = 2 the box spans x 34 to 47 of
      // the 48-pixel strip.
      RECT box = {size * i + 2, 2, size * i + 15, 15};
      DrawFrameControl(dc.Get(), &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (i == 2 ? DFCS_CHECKED : 0));
    }
  }
  // The strip is split into 16-pixel images in order, giving the state indexes 0, 1 and 2 that the
  // tree uses.
  ImageList_Add(images, strip.Get(), nullptr);
  return images;
}

}  // namespace

int ShowSelSearchFolders(HWND host, HWND owner, const std::vector<TFolderInfo>& folders,
                         const TTVPSearchInfo& request, std::vector<int>& chosen,
                         const std::vector<std::string>& marks) {
  TfrmSelSearchFolders dialog(host, owner);
  CenterForm(dialog, owner, true);
  dialog.LoadTree(folders, request, marks);
  int result = dialog.ShowModal();
  // On Cancel `chosen` is left as the caller passed it.
  if (result == mrOk) chosen = dialog.CheckedFolders();
  return result;
}

TfrmSelSearchFolders::TfrmSelSearchFolders(HWND host, HWND owner) {
  CreateForm(owner, host, "対象フォルダ選択", 273, 288, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  Label1 = AddControl("STATIC", "対象フォルダにチェックを入れてください。", SS_LEFT, 8, 8, 257, 16, -1);
  eltFolder = AddControl(WC_TREEVIEWA, "",
                         TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_TABSTOP | WS_GROUP, 8, 28, 257, 194,
                         kEltFolder, WS_EX_CLIENTEDGE);
  // Check boxes of our own: only mail folders get one, and only this dialog changes them.
  checkImages_.Reset(CheckBoxImages());
  // A state image index lives in bits 12 to 15 of an item's state, and 0 shows no image.
  TreeView_SetImageList(eltFolder, checkImages_.Get(), TVSIL_STATE);
  TreeView_SetItemHeight(eltFolder, kLineHeight);
  lblSelCount = AddControl("STATIC", "選択 0個", SS_LEFT, 8, 234, 80, 16, -1);
  btnReset = AddControl("BUTTON", "リセット(&R)", BS_PUSHBUTTON | WS_TABSTOP, 95, 229, 82, 25, kBtnReset);
  btnSaveAlias = AddControl("BUTTON", "保存(&A)...", BS_PUSHBUTTON | WS_TABSTOP, 183, 229, 82, 25, kBtnSaveAlias);
  btnOK = AddControl("BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 103, 258, 78, 25, IDOK);
  btnCancel = AddControl("BUTTON", "キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 187, 258, 78, 25, IDCANCEL);
  AddHint(Handle(), btnSaveAlias, "エイリアスとして保存します");
  pmnuTree.Reset(CreatePopupMenu());
  AppendMenuA(pmnuTree.Get(), MF_STRING, kMnuExpandTree, "下の階層をすべて展開(&X)\t*");
  AppendMenuA(pmnuTree.Get(), MF_STRING, kMnuSelectItems, "下の階層のフォルダをすべて選択/解除(&S)\tSpace");
  // Subclass id 1 with this form as the reference data; the destructor removes the same id.
  SetWindowSubclass(eltFolder, &TfrmSelSearchFolders::TreeProc, 1, reinterpret_cast<DWORD_PTR>(this));
  SetFocus(eltFolder);
}

TfrmSelSearchFolders::~TfrmSelSearchFolders() {
  RemoveWindowSubclass(eltFolder, &TfrmSelSearchFolders::TreeProc, 1);
}

void TfrmSelSearchFolders::LoadTree(const std::vector<TFolderInfo>& folders, const TTVPSearchInfo& request,
                                    const std::vector<std::string>& marks) {
  TreeView_DeleteAllItems(eltFolder);
  std::string title = AccountTitle(DiskFileSystem(), host::GetAccount(Tag()));
  TVINSERTSTRUCTA ins = {};
  ins.hParent = TVI_ROOT;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
  ins.item.pszText = const_cast<char*>(title.c_str());
  // lParam -1 marks the root for FolderOf, and state image 0 gives it no box.
  ins.item.lParam = -1;
  ins.item.stateMask = TVIS_STATEIMAGEMASK;
  ins.item.state = INDEXTOSTATEIMAGEMASK(0);
  HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessageA(eltFolder, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));

  std::vector<bool> wanted(folders.size());
  // Only the first FolderCount indexes count (a negative count as 0), and indexes outside
  // `folders` are dropped: FolderCount 3 with {0, 5, 2} over four folders ticks 0 and 2.
  for (size_t k = 0; k < std::min<size_t>(std::max(request.FolderCount, 0), request.FolderIndexes.size()); ++k)
    if (request.FolderIndexes[k] >= 0 && static_cast<size_t>(request.FolderIndexes[k]) < folders.size())
      wanted[request.FolderIndexes[k]] = true;
  checkedCount_ = 0;
  SendMessageA(eltFolder, WM_SETREDRAW, FALSE, 0);  // one paint for the whole tree
  HTREEITEM parent = root, last = nullptr;
  int parentDepth = 0;
  for (size_t i = 0; i < folders.size(); ++i) {
    const TFolderInfo& f = folders[i];
    // A deeper folder goes under the item inserted just before it, one level per item; a shallower
    // one climbs parents. Levels 0,1,1,2,0 put the second and third under the first, the fourth
    // under the third and the fifth back under the root.
    if (parentDepth < f.Level && last) {
      parent = last;
      ++parentDepth;
    }
    while (parentDepth > f.Level) {
      parent = TreeView_GetParent(eltFolder, parent);
      --parentDepth;
    }
    ins.hParent = parent;
    std::string text = i < marks.size() ? f.Title + marks[i] : f.Title;
    ins.item.pszText = const_cast<char*>(text.c_str());
    ins.item.lParam = static_cast<LPARAM>(i);
    // Only folders of Kind 1 get a box, and only they can start ticked.
    bool mail = f.Kind == 1;
    bool ticked = mail && wanted[i];
    checkedCount_ += ticked ? 1 : 0;
    ins.item.state = INDEXTOSTATEIMAGEMASK(mail ? (ticked ? 2 : 1) : 0);
    last = reinterpret_cast<HTREEITEM>(SendMessageA(eltFolder, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
    // Every ticked folder is visible: its parent and theirs are expanded
    // (once: an expanded parent's own parents are already).
    for (HTREEITEM up = ticked ? parent : nullptr; up && !(TreeView_GetItemState(eltFolder, up, TVIS_EXPANDED) & TVIS_EXPANDED);
         up = TreeView_GetParent(eltFolder, up))
      TreeView_Expand(eltFolder, up, TVE_EXPAND);
  }
  // The root opens once everything is inserted, so the first level shows even with nothing ticked.
  TreeView_Expand(eltFolder, root, TVE_EXPAND);
  SendMessageA(eltFolder, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(eltFolder, nullptr, TRUE);
  TreeView_SelectItem(eltFolder, root);
  ShowSelCount();
}

std::vector<HTREEITEM> TfrmSelSearchFolders::Items() const {
  std::vector<HTREEITEM> items;
  // Depth first: a child, else the next sibling of the item or of an ancestor.
  for (HTREEITEM item = TreeView_GetRoot(eltFolder); item;) {
    items.push_back(item);
    HTREEITEM next = TreeView_GetChild(eltFolder, item);
    // Climbs while the item has no next sibling; above the root the item becomes null and the walk
    // ends.
    while (!next && item) {
      next = TreeView_GetNextSibling(eltFolder, item);
      if (!next) item = TreeView_GetParent(eltFolder, item);
    }
    item = next;
  }
  return items;
}

int TfrmSelSearchFolders::FolderOf(HTREEITEM item) const {
  TVITEMA tv = {};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  // An item's lParam holds the folder's position in the list given to LoadTree.
  SendMessageA(eltFolder, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  return static_cast<int>(tv.lParam);
}

bool TfrmSelSearchFolders::HasCheckBox(HTREEITEM item) const {
  // After masking, shifting by 12 leaves the state image index: 0 no box, 1 empty, 2 ticked.
  return (TreeView_GetItemState(eltFolder, item, TVIS_STATEIMAGEMASK) >> 12) != 0;
}

bool TfrmSelSearchFolders::Checked(HTREEITEM item) const {
  return (TreeView_GetItemState(eltFolder, item, TVIS_STATEIMAGEMASK) >> 12) == 2;
}

void TfrmSelSearchFolders::SetChecked(HTREEITEM item, bool checked) {
  // Boxless items and unchanged ticks return early, so checkedCount_ moves only on a real change.
  if (!HasCheckBox(item) || Checked(item) == checked) return;
  TreeView_SetItemState(eltFolder, item, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), TVIS_STATEIMAGEMASK);
  checkedCount_ += checked ? 1 : -1;
}

void TfrmSelSearchFolders::SetManyChecked(HTREEITEM top, const std::vector<HTREEITEM>& items, bool checked) {
  // The tree view of Wine lays out its visible items again for every change
  // of a box, even without redrawing: the items change while their top item
  // is collapsed, and the view comes back as it was (selection, scroll).
  HTREEITEM selected = TreeView_GetSelection(eltFolder), firstVisible = TreeView_GetFirstVisible(eltFolder);
  bool expanded = TreeView_GetItemState(eltFolder, top, TVIS_EXPANDED) & TVIS_EXPANDED;
  SendMessageA(eltFolder, WM_SETREDRAW, FALSE, 0);
  // A collapsed top hides its items already, so only an expanded one is closed.
  if (expanded) TreeView_Expand(eltFolder, top, TVE_COLLAPSE);
  UINT want = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
  for (HTREEITEM item : items) {  // one look and at most one change per item
    UINT state = TreeView_GetItemState(eltFolder, item, TVIS_STATEIMAGEMASK);
    // A 0 state means no box; a box already in the wanted state is left so the count stays exact.
    if (state == 0 || state == want) continue;
    TreeView_SetItemState(eltFolder, item, want, TVIS_STATEIMAGEMASK);
    checkedCount_ += checked ? 1 : -1;
  }
  if (expanded) {
    TreeView_Expand(eltFolder, top, TVE_EXPAND);
    if (selected) TreeView_SelectItem(eltFolder, selected);
    // TVGN_FIRSTVISIBLE brings back the scroll position that the collapse lost.
    if (firstVisible) TreeView_Select(eltFolder, firstVisible, TVGN_FIRSTVISIBLE);
  }
  SendMessageA(eltFolder, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(eltFolder, nullptr, TRUE);
}

std::vector<HTREEITEM> TfrmSelSearchFolders::Below(HTREEITEM top) const {
  std::vector<HTREEITEM> items;
  for (HTREEITEM item = TreeView_GetChild(eltFolder, top); item;) {
    items.push_back(item);
    HTREEITEM next = TreeView_GetChild(eltFolder, item);
    // Climbs no higher than `top`, so the walk never leaves its subtree and ends with null after
    // top's last descendant.
    for (HTREEITEM up = item; !next && up != top; up = TreeView_GetParent(eltFolder, up))
      next = TreeView_GetNextSibling(eltFolder, up);
    item = next;
  }
  return items;
}

std::vector<int> TfrmSelSearchFolders::CheckedFolders() const {
  std::vector<int> out;
  for (HTREEITEM item : Items())
    if (Checked(item)) out.push_back(FolderOf(item));
  return out;
}

void TfrmSelSearchFolders::ShowSelCount() {
  SetWindowTextA(lblSelCount, ("選択 " + std::to_string(checkedCount_) + "個").c_str());
}

void TfrmSelSearchFolders::SelectItems() {
  HTREEITEM selected = TreeView_GetSelection(eltFolder);
  if (!selected) return;
  // A folder with a box toggles alone; the root or a container toggles every boxed folder below
  // it.
  if (HasCheckBox(selected)) {
    SetChecked(selected, !Checked(selected));
  } else {
    std::vector<HTREEITEM> below;
    for (HTREEITEM item : Below(selected))
      if (HasCheckBox(item)) below.push_back(item);
    // All ticked unticks them all, otherwise all get ticked; with no boxed folder below, the empty
    // list changes nothing.
    bool allTicked = std::all_of(below.begin(), below.end(), [&](HTREEITEM i) { return Checked(i); });
    SetManyChecked(selected, below, !allTicked);
  }
  ShowSelCount();
}

void TfrmSelSearchFolders::ExpandTree() {
  HTREEITEM selected = TreeView_GetSelection(eltFolder);
  // Nothing selected, or a selection without children, leaves the tree as it is.
  if (!selected || !TreeView_GetChild(eltFolder, selected)) return;
  TreeView_Expand(eltFolder, selected, TVE_EXPAND);
  // Every descendant with children is expanded too, so the whole subtree opens.
  for (HTREEITEM item : Below(selected))
    if (TreeView_GetChild(eltFolder, item)) TreeView_Expand(eltFolder, item, TVE_EXPAND);
}

void TfrmSelSearchFolders::btnResetClick() {
  // Every item goes in, the root too; SetManyChecked skips the ones without a box.
  SetManyChecked(TreeView_GetRoot(eltFolder), Items(), false);
  ShowSelCount();
}

void TfrmSelSearchFolders::btnSaveAliasClick() {
  std::vector<int> ticked = CheckedFolders();
  if (ticked.empty()) {
    // An alias needs at least one folder; the user is told and nothing is saved.
    ShowError(Handle(), "ひとつ以上のフォルダを選択してください。");
    return;
  }
  std::string name;
  if (!InputQuery(Handle(), "エイリアスとして保存",
                  "選択されているフォルダの組み合わせをエイリアスとして保存します。名前を入力してください。", name))
    return;
  name = Trim(name);
  // A cancelled prompt or a name of only blanks saves nothing, silently.
  if (name.empty()) return;
  TTVPAliases aliases;
  LoadAliases(Tag(), aliases);
  // Answering No to the overwrite question keeps the stored aliases unchanged.
  if (FindAlias(name, aliases) >= 0 &&
      Ui().MessageBox(Handle(), "同じ名前のエイリアスがすでに存在します。\n上書きしてもよろしいですか？", "上書きの確認",
                      MB_YESNO | MB_ICONQUESTION) == IDNO)
    return;
  std::string account = host::GetAccount(Tag());
  // The ticked positions are looked up in the account's own folder tree; a position outside it is
  // skipped.
  std::vector<TFolderInfo> own = LoadFolderTree(DiskFileSystem(), account, "");
  std::string dirs;
  for (int p : ticked)
    if (p >= 0 && static_cast<size_t>(p) < own.size()) dirs += RelativeToAccount(account, own[p].IndexPath) + "\r";
  AddOrReplaceAlias(aliases, name, Trim(dirs));
  try {
    SaveAliases(Tag(), aliases);
  } catch (...) {
    ReportException(Handle());  // the file stays as it was
  }
}

void TfrmSelSearchFolders::OnCommand(int id, int code, HWND) {
  switch (id) {
    // Buttons act only on BN_CLICKED; the menu commands below come with notification code 0 and
    // are taken as they are.
    case kBtnReset: if (code == BN_CLICKED) btnResetClick(); break;
    case kBtnSaveAlias: if (code == BN_CLICKED) btnSaveAliasClick(); break;
    case kMnuExpandTree: ExpandTree(); break;
    case kMnuSelectItems: SelectItems(); break;
    case IDOK: if (code == BN_CLICKED) SetModalResult(mrOk); break;
    case IDCANCEL: if (code == BN_CLICKED) SetModalResult(mrCancel); break;
  }
}

bool TfrmSelSearchFolders::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  // For WM_CONTEXTMENU, wParam is the window that was clicked; only the tree gets the menu.
  if (msg == WM_CONTEXTMENU && reinterpret_cast<HWND>(wp) == eltFolder) {
    POINT p = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // The keyboard sends (-1, -1); the menu then opens at the bottom-left of the selected item's
    // text.
    if (p.x == -1 && p.y == -1) {  // from the keyboard: below the selected item
      RECT r = {};
      TreeView_GetItemRect(eltFolder, TreeView_GetSelection(eltFolder), &r, TRUE);
      p = {r.left, r.bottom};
      ClientToScreen(eltFolder, &p);
    }
    // The chosen command comes to this form as WM_COMMAND and reaches OnCommand.
    TrackPopupMenu(pmnuTree.Get(), TPM_LEFTALIGN | TPM_TOPALIGN, p.x, p.y, 0, Handle(), nullptr);
    result = 0;
    return true;
  }
  return false;
}

void TfrmSelSearchFolders::CMShowingChanged() {
  // "*", Space and the incremental search need plain keys.
  ImmAssociateContext(eltFolder, nullptr);
  SetFocus(eltFolder);
}

LRESULT CALLBACK TfrmSelSearchFolders::TreeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                                DWORD_PTR self) {
  bool handled = false;
  LRESULT result = 0;
  // TreeMessage runs inside Guarded, with the dialog as the window.
  Guarded(GetParent(hwnd), [&] {
    result = reinterpret_cast<TfrmSelSearchFolders*>(self)->TreeMessage(msg, wp, lp, handled);
  });
  // Whatever TreeMessage leaves unhandled goes on to the tree's own procedure.
  return handled ? result : DefSubclassProc(hwnd, msg, wp, lp);
}

LRESULT TfrmSelSearchFolders::TreeMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) {
  switch (msg) {
    case WM_KEYDOWN:
      if (wp == VK_SPACE && NoModifier()) {
        SelectItems();
        handled = true;
      } else if ((wp == VK_LEFT || wp == VK_RIGHT) && OnlyCtrl()) {
        // The new position is clamped at 0: at 5, Ctrl+Left gives -5 and scrolls to 0.
        int pos = GetScrollPos(eltFolder, SB_HORZ) + (wp == VK_RIGHT ? kScrollStep : -kScrollStep);
        // Sent to DefSubclassProc, so the scroll message skips this subclass.
        DefSubclassProc(eltFolder, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, std::max(pos, 0)), 0);
        handled = true;
      } else if (wp == VK_MULTIPLY) {
        ExpandTree();
        handled = true;
      }
      break;
    case WM_CHAR:
      // Space and "*" are kept from the incremental search; a typed "*" expands, whatever key
      // produced it.
      if (wp == ' ' || wp == '*') {
        if (wp == '*') ExpandTree();
        handled = true;
      } else {
        // The incremental search may move the selection, so the count label is redrawn after it.
        LRESULT r = DefSubclassProc(eltFolder, msg, wp, lp);  // the incremental search
        ShowSelCount();
        handled = true;
        return r;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      TVHITTESTINFO hit = {};
      hit.pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      TreeView_HitTest(eltFolder, &hit);
      // Only a click on the state icon is taken over; other clicks keep the tree's own selecting
      // and expanding.
      if (hit.hItem && (hit.flags & TVHT_ONITEMSTATEICON)) {
        // The box itself: containers and the root have none and never take a tick.
        SetFocus(eltFolder);
        TreeView_SelectItem(eltFolder, hit.hItem);
        if (HasCheckBox(hit.hItem)) SetChecked(hit.hItem, !Checked(hit.hItem));
        ShowSelCount();
        handled = true;
      }
      break;
    }
  }
  return 0;
}

}  // namespace tvp
