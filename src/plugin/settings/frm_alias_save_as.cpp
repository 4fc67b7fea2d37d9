/*
 * Runs a modal dialog for renaming, reordering and deleting aliases. ShowAliasEditDialog loads
 * settings, folders and aliases, fills the combos and optionally preselects one alias. Every save
 * or delete first calls ListUnchangedOnDisk: the names shown must still match the aliases on disk,
 * or the lists are reloaded and the action is dropped. Only then is the in-memory copy edited and
 * written back. After a successful write the combos and insert positions are rebuilt and `changed`
 * is set, which is what ShowAliasEditDialog returns.
 */
#include "plugin/settings/frm_alias_save_as.h"

#include "core/common/sjis.h"
#include "plugin/win/win_fs.h"
#include "plugin/host/alias_store.h"
#include "plugin/host/settings_store.h"
#include "plugin/host/host_api.h"
#include "plugin/win/controls.h"
#include "plugin/win/guard.h"
#include "plugin/win/ui_seam.h"

namespace tvp {

namespace {

enum ControlId { kCboOldAliasName = 100, kLstFolderNames, kCboNewAliasName, kCboInsertPosition, kBtnDelete };

// Thousands of aliases: storage reserved once and no repaint per item.
void FillCombo(HWND combo, const std::vector<std::string>& items) {
  SendMessageA(combo, WM_SETREDRAW, FALSE, 0);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  SendMessageA(combo, CB_INITSTORAGE, items.size(), items.size() * 16);
  for (const std::string& item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SendMessageA(combo, WM_SETREDRAW, TRUE, 0);
}

// Returns CB_ERR (-1) when nothing is selected, which every caller treats as "no alias chosen".
int Selection(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

}  // namespace

bool ShowAliasEditDialog(HWND host, HWND owner, const std::vector<std::string>& names, int selected) {
  // Returns true only if a save or a delete reached the disk while the dialog was open.
  TfrmAliasSaveAs dialog(host, owner);
  CenterForm(dialog, owner, false);
  TTVPSettings settings = EnsureAndLoadSettings(host);
  dialog.folders = LoadFolderTree(DiskFileSystem(), host::GetAccount(host), settings.IndexDir);
  LoadAliases(host, dialog.aliases);
  dialog.SetNames(names);
  // An out-of-range `selected` (for example -1) leaves the combo unselected and the folder list
  // empty.
  if (selected >= 0 && selected < static_cast<int>(names.size())) {
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the handler is called by hand to fill the folder
    // list for the preselected alias.
    SendMessageA(dialog.cboOldAliasName, CB_SETCURSEL, selected, 0);
    dialog.cboOldAliasNameClick();
  }
  // Must follow SetNames, because the positions are counted from the items in the old-name combo.
  dialog.BuildInsertPositions();
  // Reset so that only a later successful save or delete makes the function return true.
  dialog.changed = false;
  dialog.ShowModal();
  return dialog.changed;
}

TfrmAliasSaveAs::TfrmAliasSaveAs(HWND host, HWND owner) {
  CreateForm(owner, host, "エイリアス編集", 289, 265, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  lblMessage = AddControl("STATIC",
                          "エイリアスを選択し、新しいエイリアス名を入力してください。削除する場合は、エイリアスを選"
                          "択してから「削除」ボタンを押してください。",
                          SS_LEFT | SS_NOPREFIX, 8, 8, 273, 40, -1);
  lblOldAlias = AddControl("STATIC", "編集対象(&E):", SS_LEFT, 8, 54, 120, 16, -1);
  // A drop-down list, so its window text is always one of the listed names; btnDeleteClick relies
  // on this.
  cboOldAliasName = AddControl("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 8, 71, 273,
                               200, kCboOldAliasName);
  lstFolderNames = AddControl("LISTBOX", "", LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, 8, 98, 273, 70,
                              kLstFolderNames, WS_EX_CLIENTEDGE);
  lblNewAlias = AddControl("STATIC", "新エイリアス名(&N):", SS_LEFT, 8, 176, 150, 16, -1);
  cboNewAliasName = AddControl("COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
                               8, 193, 172, 200, kCboNewAliasName);
  Label1 = AddControl("STATIC", "挿入位置(&I):", SS_LEFT, 186, 176, 95, 16, -1);
  cboInsertPosition = AddControl("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 186, 193,
                                 95, 200, kCboInsertPosition);
  AddHint(Handle(), cboInsertPosition, "並び順を変更する場合に指定します");
  btnSave = AddControl("BUTTON", "保存(&S)", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 44, 232, 75, 25, IDOK);
  btnDelete = AddControl("BUTTON", "削除(&D)", BS_PUSHBUTTON | WS_TABSTOP, 125, 232, 75, 25, kBtnDelete);
  btnCancel = AddControl("BUTTON", "閉じる", BS_PUSHBUTTON | WS_TABSTOP, 206, 232, 75, 25, IDCANCEL);
  // CMShowingChanged sets the focus again once the form is actually shown.
  SetFocus(cboOldAliasName);
}

void TfrmAliasSaveAs::OnCommand(int id, int code, HWND) {
  switch (id) {
    // Only the notification codes named here act; every other code sent by these controls is
    // ignored.
    case kCboOldAliasName: if (code == CBN_SELCHANGE) cboOldAliasNameClick(); break;
    case IDOK: if (code == BN_CLICKED) btnSaveClick(); break;
    case kBtnDelete: if (code == BN_CLICKED) btnDeleteClick(); break;
    case IDCANCEL: if (code == BN_CLICKED) btnCancelClick(); break;
  }
}

void TfrmAliasSaveAs::SetNames(const std::vector<std::string>& names) {
  FillCombo(cboOldAliasName, names);
  FillCombo(cboNewAliasName, names);
  // Clears the typed text, so a new name starts empty after each refill.
  SetWindowTextA(cboNewAliasName, "");
}

void TfrmAliasSaveAs::BuildInsertPositions() {
  // One entry list per alias count, so this has to run again whenever the alias list changes.
  FillCombo(cboInsertPosition, InsertPositionItems(static_cast<int>(SendMessageA(cboOldAliasName, CB_GETCOUNT, 0, 0))));
}

void TfrmAliasSaveAs::cboOldAliasNameClick() { ShowFolders(Selection(cboOldAliasName)); }

void TfrmAliasSaveAs::ShowFolders(int index) {
  SendMessageA(lstFolderNames, LB_RESETCONTENT, 0, 0);
  if (index < 0) return;
  // Reloads from disk on every selection, so the folders shown reflect the file rather than the
  // copy loaded when the dialog opened.
  LoadAliases(Tag(), aliases);
  std::string account = host::GetAccount(Tag());
  std::vector<TFolderInfo> own = LoadFolderTree(DiskFileSystem(), account, "");
  // The combo index is used directly as an index into aliases.Items; an index past the end leaves
  // the list empty.
  if (index >= static_cast<int>(aliases.Items.size())) return;
  // ResolveAlias yields positions into `own`, and each position's Title becomes one line of the
  // list.
  for (int p : ResolveAlias(aliases.Items[index], own, account))
    SendMessageA(lstFolderNames, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(own[p].Title.c_str()));
}

// Reads the names back from the combo, with length + 1 for the terminator, and c_str() drops that
// terminator again.
bool TfrmAliasSaveAs::ListUnchangedOnDisk() {
  std::vector<std::string> shown;
  for (int i = 0; i < SendMessageA(cboOldAliasName, CB_GETCOUNT, 0, 0); ++i) {
    std::string s(SendMessageA(cboOldAliasName, CB_GETLBTEXTLEN, i, 0) + 1, '\0');
    SendMessageA(cboOldAliasName, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
    shown.push_back(s.c_str());
  }
  TTVPAliases onDisk;
  LoadAliases(Tag(), onDisk);
  // On a match the disk copy is adopted, so the rename, move or delete that follows edits the
  // latest file contents.
  if (AliasNames(onDisk) == shown) {
    aliases = onDisk;
    return true;
  }
  ShowError(Handle(), "エイリアスがほかの画面で変更されています。\n最新の一覧を読み込みました。もう一度操作してください。");
  aliases = onDisk;
  // On a mismatch the combos, the folder list and the insert positions are all rebuilt from disk,
  // which also clears the user's selection.
  SetNames(AliasNames(aliases));
  SendMessageA(lstFolderNames, LB_RESETCONTENT, 0, 0);
  BuildInsertPositions();
  return false;
}

bool TfrmAliasSaveAs::Save() {
  try {
    SaveAliases(Tag(), aliases);
    return true;
  } catch (...) {
    ReportException(Handle());  // the file stays as it was
    // Reloads so the in-memory aliases again match the unchanged file.
    LoadAliases(Tag(), aliases);
    return false;
  }
}

void TfrmAliasSaveAs::btnSaveClick() {
  int edited = Selection(cboOldAliasName);
  if (edited < 0) {
    // With nothing selected, PlanAliasSave is called with empty input only to obtain its error
    // text.
    ShowError(Handle(), PlanAliasSave({}, -1, -1, "", -1).error);
    return;
  }
  std::string newName = Trim(WindowText(cboNewAliasName));
  // The trimmed name is written back so the user sees exactly the text that was checked and saved.
  SetWindowTextA(cboNewAliasName, newName.c_str());
  std::vector<std::string> names;
  for (int i = 0; i < SendMessageA(cboOldAliasName, CB_GETCOUNT, 0, 0); ++i) {
    std::string s(SendMessageA(cboOldAliasName, CB_GETLBTEXTLEN, i, 0) + 1, '\0');
    SendMessageA(cboOldAliasName, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
    names.push_back(s.c_str());
  }
  // The new-name index is -1 when the text was typed rather than picked, and the insert index is
  // -1 when no position is chosen.
  TAliasSavePlan plan =
      PlanAliasSave(names, edited, Selection(cboNewAliasName), newName, Selection(cboInsertPosition));
  if (!plan.error.empty()) {
    ShowError(Handle(), plan.error);
    return;
  }
  // Runs after plan validation but before any edit, so a stale list costs the user only a retry.
  if (!ListUnchangedOnDisk()) return;
  // The rename is applied before the move, so MoveAlias operates on the already-renamed entry at
  // index `edited`.
  if (plan.rename) RenameAlias(aliases, edited, newName);
  if (plan.moveTo >= 0) MoveAlias(aliases, edited, plan.moveTo);
  if (!Save()) return;
  Ui().MessageBox(Handle(), "保存しました。", "確認", MB_OK | MB_ICONINFORMATION);
  // The refill drops both selections, so the folder list is cleared to match.
  SetNames(AliasNames(aliases));
  SendMessageA(lstFolderNames, LB_RESETCONTENT, 0, 0);
  BuildInsertPositions();
  changed = true;
}

void TfrmAliasSaveAs::btnDeleteClick() {
  int index = Selection(cboOldAliasName);
  if (index < 0) {
    ShowError(Handle(), "削除するエイリアスを「編集対象」に指定してください。");
    return;
  }
  // The combo text equals the selected name, since it is a drop-down list.
  std::string name = WindowText(cboOldAliasName);
  if (Ui().MessageBox(Handle(), "エイリアス 「" + name + "」 を削除します。\nよろしいですか？", "削除の確認",
                      MB_YESNO | MB_ICONQUESTION) == IDNO)
    return;
  if (!ListUnchangedOnDisk()) return;
  DeleteAlias(aliases, name);
  if (!Save()) return;
  // After the refill nothing is selected, so ShowFolders(-1) below just empties the folder list.
  SetNames(AliasNames(aliases));
  BuildInsertPositions();
  ShowFolders(Selection(cboOldAliasName));
  changed = true;
}

void TfrmAliasSaveAs::btnCancelClick() { SetModalResult(mrCancel); }

void TfrmAliasSaveAs::CMShowingChanged() { SetFocus(cboOldAliasName); }

}  // namespace tvp
