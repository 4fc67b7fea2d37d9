/*
 * The search dialog. ShowSearchDialog builds the form, loads the settings, folder tree and
 * aliases, restores the last folder choice, fills the keyword box from the history and runs the
 * form modally. While the form is open, request.FolderIndexes and FolderCount are kept in step
 * with the folder display and its tool tip. Header conditions live only in the list view. On
 * Search the query, header rows and period are composed into request.Keyword, the folder choice
 * goes to the settings, and the alias name goes to disk. F2 is caught in every child control, and
 * the default button becomes Add while a header field has focus.
 */
#include "plugin/search/frm_search.h"

#include <commctrl.h>
#include <imm.h>

#include "core/common/sjis.h"
#include "core/indexing/freshness.h"
#include "plugin/win/win_fs.h"
#include "plugin/search/frm_sel_folders.h"
#include "plugin/search/search_res.h"
#include "plugin/host/alias_store.h"
#include "plugin/settings/frm_alias_save_as.h"
#include "plugin/host/settings_store.h"
#include "plugin/host/host_api.h"
#include "plugin/win/controls.h"
#include "plugin/win/guard.h"
#include "plugin/win/ui_seam.h"

namespace tvp {

namespace {

// Ids run on from 100 in this order. The period edits and labels use -1, so OnCommand never sees
// them.
enum ControlId {
  kCboAlias = 100, kBtnEditAlias, kEdtFolderName, kBtnFolderBrowse, kCboKeyword, kCboHeaderName,
  kEdtHeaderKeyword, kBtnAdd, kBtnDelete, kLstHeader
};
// Posted rather than handled inside the child's subclass, so the alias editor opens from the
// form's own message handling.
constexpr UINT WM_TVP_EDIT_ALIAS = WM_APP + 1;  // F2, seen before the controls
const char kPeriodHint[] = "メールの日付 (2024/01/31 のように)。空欄は指定なし";

void SetText(HWND control, const std::string& text) { SetWindowTextA(control, text.c_str()); }

// The list view cuts any cell longer than the 1024-byte buffer.
std::string ListText(HWND list, int row, int column) {
  char buf[1024] = {0};
  ListView_GetItemText(list, row, column, buf, sizeof buf);
  return buf;
}

void AddColumn(HWND list, int index, const char* caption, int width) {
  LVCOLUMNA col = {};
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.pszText = const_cast<char*>(caption);
  col.cx = width;
  SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&col));
}

// The final TRUE redraws the button so the default border moves at once.
void SetDefaultStyle(HWND button, bool isDefault) {
  SendMessageA(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

}  // namespace

// request is copied back whether the form ends with OK or Cancel.
int ShowSearchDialog(HWND hostWindow, HWND ownerWindow, TTVPSearchInfo& request) {
  TfrmSearch dialog(hostWindow, ownerWindow);
  dialog.request = request;
  CenterForm(dialog, ownerWindow, true);
  // The settings are needed first: IndexDir locates the folder tree.
  dialog.settings = EnsureAndLoadSettings(hostWindow);
  dialog.folders = LoadFolderTree(DiskFileSystem(), host::GetAccount(hostWindow), dialog.settings.IndexDir);
  LoadAliases(hostWindow, dialog.aliases);
  dialog.FillAliasList();

  // An alias, if restored, is selected and resolved through cboAliasClick exactly as a user pick
  // would be. Otherwise the stored folder list is taken as it is.
  TRestoredChoice choice = RestoreFolderChoice(dialog.request, dialog.aliases, dialog.folders, dialog.settings.SearchFolders);
  if (choice.alias >= 0) {
    SendMessageA(dialog.cboAlias, CB_SETCURSEL, choice.alias, 0);
    dialog.cboAliasClick();
  } else {
    dialog.request.FolderIndexes = choice.folders;
    dialog.request.FolderCount = static_cast<int>(choice.folders.size());
    dialog.SetFolderNames(FolderNamesText(dialog.folders, choice.folders));
  }

  SendMessageA(dialog.cboKeyword, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : HistoryItems(dialog.settings.History))
    SendMessageA(dialog.cboKeyword, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  // The newest history entry fills the keyword box, with its period split out into the two date
  // boxes.
  if (SendMessageA(dialog.cboKeyword, CB_GETCOUNT, 0, 0) > 0) {
    SendMessageA(dialog.cboKeyword, CB_SETCURSEL, 0, 0);
    dialog.ShowExpression(WindowText(dialog.cboKeyword));
  }

  // Keyword is set only by btnSearchClick, so a cancelled dialog hands back an empty keyword.
  dialog.request.Keyword.clear();
  int result = dialog.ShowModal();
  request = dialog.request;
  return result;
}

// Tab order follows creation order, and WS_GROUP starts each arrow-key group. The search button
// carries IDOK and the cancel button IDCANCEL, so Enter and Esc reach OnCommand through those ids.
TfrmSearch::TfrmSearch(HWND host, HWND owner) {
  CreateForm(owner, host, "Tarvik for Namazu [検索]", 329, 341, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  grpFolder = AddControl("BUTTON", "対象フォルダ", BS_GROUPBOX, 8, 4, 313, 84, -1);
  Label1 = AddControl("STATIC", "エイリアス(&L):", SS_LEFT, 18, 25, 88, 16, -1);
  cboAlias = AddControl("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 108, 21, 176, 200,
                        kCboAlias);
  // Its picture shows; its text names it for screen readers and automation.
  btnEditAlias = AddControl("BUTTON", "エイリアス編集", BS_BITMAP | BS_PUSHBUTTON | WS_TABSTOP, 288, 20, 24, 23,
                            kBtnEditAlias);
  // The bitmap is held in editAliasPicture_ so it outlives the constructor while the button shows
  // it.
  editAliasPicture_.Reset(static_cast<HBITMAP>(
      LoadImageA(PluginModule(), MAKEINTRESOURCEA(IDB_TVP_EDIT_ALIAS), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS)));
  SendMessageA(btnEditAlias, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(editAliasPicture_.Get()));
  edtFolderName = AddControl("EDIT", "", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, 18, 54, 210, 22,
                             kEdtFolderName, WS_EX_CLIENTEDGE);
  btnFolderBrowse =
      AddControl("BUTTON", "参照(&B)...", BS_PUSHBUTTON | WS_TABSTOP, 234, 52, 78, 25, kBtnFolderBrowse);
  Label2 = AddControl("STATIC", "検索式(&F):", SS_LEFT, 8, 96, 120, 16, -1);
  cboKeyword = AddControl("COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 8,
                          113, 313, 200, kCboKeyword);
  grpHeader = AddControl("BUTTON", "ヘッダ指定(&H)", BS_GROUPBOX, 8, 142, 313, 132, -1);
  cboHeaderName = AddControl("COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
                             16, 162, 84, 200, kCboHeaderName);
  for (const std::string& name : HeaderNames())
    SendMessageA(cboHeaderName, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  edtHeaderKeyword = AddControl("EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, 103, 162, 100, 22, kEdtHeaderKeyword,
                                WS_EX_CLIENTEDGE);
  btnAdd = AddControl("BUTTON", "追加(&A)", BS_PUSHBUTTON | WS_TABSTOP, 207, 161, 53, 24, kBtnAdd);
  btnDelete = AddControl("BUTTON", "削除(&D)", BS_PUSHBUTTON | WS_TABSTOP, 263, 161, 53, 24, kBtnDelete);
  lstHeader = AddControl(WC_LISTVIEWA, "",
                         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP, 16, 190,
                         300, 76, kLstHeader, WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(lstHeader, LVS_EX_FULLROWSELECT);
  AddColumn(lstHeader, 0, "ヘッダ", 85);
  AddColumn(lstHeader, 1, "検索式", 185);
  lblPeriod = AddControl("STATIC", "期間(&T):", SS_LEFT, 8, 285, 56, 16, -1);
  edtPeriodFrom = AddControl("EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, 64, 282, 100, 22, -1,
                             WS_EX_CLIENTEDGE);
  lblPeriodTo = AddControl("STATIC", "～", SS_CENTER, 166, 285, 18, 16, -1);
  edtPeriodTo = AddControl("EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, 186, 282, 100, 22, -1, WS_EX_CLIENTEDGE);
  btnSearch = AddControl("BUTTON", "検索(&G)...", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 160, 310, 80, 25, IDOK);
  btnCancel = AddControl("BUTTON", "キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 246, 310, 75, 25, IDCANCEL);

  AddHint(Handle(), btnEditAlias, "エイリアス編集 (F2)");
  AddHint(Handle(), btnFolderBrowse, "一覧からフォルダを選択します");
  AddHint(Handle(), cboHeaderName, "ヘッダ名");
  AddHint(Handle(), edtHeaderKeyword, "検索式");
  AddHint(Handle(), edtPeriodFrom, kPeriodHint);
  AddHint(Handle(), edtPeriodTo, kPeriodHint);
  // The folder display's hint changes with its text: a tool tip of its own.
  folderTip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr, nullptr, nullptr);
  // Setting a maximum width lets a long list of folder names wrap onto several lines.
  SendMessageA(folderTip_, TTM_SETMAXTIPWIDTH, 0, 600);
  TTTOOLINFOA ti = {};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  // With TTF_IDISHWND, uId is the edit's handle and the tool covers the whole control; with
  // TTF_SUBCLASS, the tip watches that control's mouse messages itself.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = Handle();
  ti.uId = reinterpret_cast<UINT_PTR>(edtFolderName);
  // The tip stays empty until SetFolderNames gives it text.
  ti.lpszText = const_cast<char*>("");
  SendMessageA(folderTip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));

  // F2 opens the alias editor wherever the focus is: every control passes it to the form first.
  EnumChildWindows(Handle(), AddKeyPreview, reinterpret_cast<LPARAM>(Handle()));
  SetFocus(cboKeyword);
}

// The subclasses are removed while the children still exist.
TfrmSearch::~TfrmSearch() {
  EnumChildWindows(Handle(), RemoveKeyPreview, 0);
}

BOOL CALLBACK TfrmSearch::AddKeyPreview(HWND child, LPARAM form) {
  // Subclass id 1, with the form's handle as reference data, so KeyPreview knows where to post.
  SetWindowSubclass(child, &TfrmSearch::KeyPreview, 1, static_cast<DWORD_PTR>(form));
  return TRUE;
}

BOOL CALLBACK TfrmSearch::RemoveKeyPreview(HWND child, LPARAM) {
  RemoveWindowSubclass(child, &TfrmSearch::KeyPreview, 1);
  return TRUE;
}

// Only the F2 key-down is consumed; every other message goes on to the control.
LRESULT CALLBACK TfrmSearch::KeyPreview(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR form) {
  if (msg == WM_KEYDOWN && wp == VK_F2) {
    PostMessageA(reinterpret_cast<HWND>(form), WM_TVP_EDIT_ALIAS, 0, 0);
    return 0;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

bool TfrmSearch::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  // A WM_KEYDOWN with F2 arrives here directly only when the form itself has focus.
  if (msg == WM_TVP_EDIT_ALIAS || (msg == WM_KEYDOWN && wp == VK_F2)) {
    btnEditAliasClick();
    result = 0;
    return true;
  }
  // The dialog manager asks for the default id when Enter is pressed; while a header field has
  // focus the answer is kBtnAdd instead of IDOK.
  if (msg == DM_GETDEFID) {
    result = MAKELRESULT(addIsDefault_ ? kBtnAdd : IDOK, DC_HASDEFID);
    return true;
  }
  return false;
}

void TfrmSearch::OnCommand(int id, int code, HWND) {
  switch (id) {
    case kCboAlias:
      if (code == CBN_SELCHANGE) cboAliasClick();
      break;
    case kCboKeyword:
      // When the SwitchIME setting is on, the IME is opened each time the keyword box gains focus,
      // and the context is released afterwards.
      if (code == CBN_SETFOCUS && settings.SwitchIME) {
        if (HIMC imc = ImmGetContext(cboKeyword)) {
          ImmSetOpenStatus(imc, TRUE);
          ImmReleaseContext(cboKeyword, imc);
        }
      }
      break;
    case kCboHeaderName:
      // Moving focus from the header name to the header keyword gives a kill and then a set, which
      // ends with Add as the default.
      if (code == CBN_SETFOCUS || code == CBN_KILLFOCUS) SetDefaultToAdd(code == CBN_SETFOCUS);
      break;
    case kEdtHeaderKeyword:
      if (code == EN_SETFOCUS || code == EN_KILLFOCUS) SetDefaultToAdd(code == EN_SETFOCUS);
      break;
    case kBtnEditAlias:
      if (code == BN_CLICKED) btnEditAliasClick();
      break;
    case kBtnFolderBrowse:
      if (code == BN_CLICKED) btnFolderBrowseClick();
      break;
    case kBtnAdd:
      if (code == BN_CLICKED) btnAddClick();
      break;
    case kBtnDelete:
      if (code == BN_CLICKED) btnDeleteClick();
      break;
    case IDOK:
      // Enter in a header field adds the condition.
      if (code == BN_CLICKED) addIsDefault_ ? btnAddClick() : btnSearchClick();
      break;
    case IDCANCEL:
      if (code == BN_CLICKED) btnCancelClick();
      break;
  }
}

void TfrmSearch::SetDefaultToAdd(bool add) {
  addIsDefault_ = add;
  SetDefaultStyle(btnAdd, add);
  SetDefaultStyle(btnSearch, !add);
}

// The tip text is derived from the display text and sent to the same tool, identified by the form
// plus the edit handle as when it was added.
void TfrmSearch::SetFolderNames(const std::string& text) {
  SetText(edtFolderName, text);
  folderHint_ = FolderNamesHint(text);
  TTTOOLINFOA ti = {};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  ti.hwnd = Handle();
  ti.uId = reinterpret_cast<UINT_PTR>(edtFolderName);
  ti.lpszText = const_cast<char*>(folderHint_.c_str());
  SendMessageA(folderTip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

// Text longer than the 4096-byte buffer comes back cut.
std::string TfrmSearch::FolderHint() const {
  char buf[4096] = {0};
  TTTOOLINFOA ti = {};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  ti.hwnd = Handle();
  ti.uId = reinterpret_cast<UINT_PTR>(edtFolderName);
  ti.lpszText = buf;
  SendMessageA(folderTip_, TTM_GETTEXTA, sizeof buf, reinterpret_cast<LPARAM>(&ti));
  return buf;
}

// After the reset there is no selection unless currentAlias matches a name, ignoring letter case.
// If several names match, the last one stays selected.
void TfrmSearch::FillAliasList() {
  SendMessageA(cboAlias, CB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < aliases.Items.size(); ++i) {
    SendMessageA(cboAlias, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(aliases.Items[i].Name.c_str()));
    if (!currentAlias.empty() && EqualsIgnoringLetterCase(aliases.Items[i].Name, currentAlias))
      SendMessageA(cboAlias, CB_SETCURSEL, i, 0);
  }
}

void TfrmSearch::ReloadAliases() {
  LoadAliases(Tag(), aliases);
  FillAliasList();
}

// The display is cleared first, so an invalid selection (such as -1) leaves it empty while the
// request keeps its earlier folders.
void TfrmSearch::cboAliasClick() {
  SetFolderNames("");
  int selected = static_cast<int>(SendMessageA(cboAlias, CB_GETCURSEL, 0, 0));
  if (selected < 0 || selected >= static_cast<int>(aliases.Items.size())) return;
  currentAlias = aliases.Items[selected].Name;
  std::vector<int> chosen = ResolveAlias(aliases.Items[selected], folders,
                                         AliasPrefix(host::GetAccount(Tag()), settings.IndexDir));
  request.FolderIndexes = chosen;
  request.FolderCount = static_cast<int>(chosen.size());
  SetFolderNames(FolderNamesText(folders, chosen));
}

// After a confirmed edit no alias stays selected, since currentAlias is cleared before the list is
// refilled.
void TfrmSearch::btnEditAliasClick() {
  int selected = static_cast<int>(SendMessageA(cboAlias, CB_GETCURSEL, 0, 0));
  if (ShowAliasEditDialog(Tag(), Handle(), AliasNames(aliases), selected)) {
    currentAlias.clear();
    ReloadAliases();
  }
}

// The aliases are reloaded either way. After OK, currentAlias is cleared, so the hand-picked
// folders show with no alias selected. After Cancel, the previous alias is selected again and the
// request is left untouched.
void TfrmSearch::btnFolderBrowseClick() {
  std::vector<int> chosen;
  // Each folder whose index is behind its mails says so in the tree.
  int result = ShowSelSearchFolders(Tag(), Handle(), folders, request, chosen,
                                    FreshnessMarks(DiskFileSystem(), folders, MailMaskOf(settings.mknmzOption)));
  if (result == mrOk) currentAlias.clear();
  ReloadAliases();
  if (result != mrOk) return;
  request.FolderIndexes = chosen;
  request.FolderCount = static_cast<int>(chosen.size());
  SetFolderNames(FolderNamesText(folders, chosen));
}

// Reads every row back from the list view, the only place the conditions are kept.
std::vector<THeaderCondition> TfrmSearch::HeaderRows() const {
  std::vector<THeaderCondition> rows;
  for (int i = 0; i < ListView_GetItemCount(lstHeader); ++i)
    rows.push_back({ListText(lstHeader, i, 0), ListText(lstHeader, i, 1)});
  return rows;
}

// CanAddHeaderCondition decides whether the pair may be added. The expression is stored trimmed
// but the header name as typed, at the end of the list. The first row is selected if nothing was.
void TfrmSearch::btnAddClick() {
  std::string header = WindowText(cboHeaderName), expression = WindowText(edtHeaderKeyword);
  if (!CanAddHeaderCondition(HeaderRows(), header, expression)) return;
  std::string trimmed = Trim(expression);
  LVITEMA item = {};
  item.mask = LVIF_TEXT;
  item.iItem = ListView_GetItemCount(lstHeader);
  item.pszText = const_cast<char*>(header.c_str());
  int row = static_cast<int>(SendMessageA(lstHeader, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  ListView_SetItemText(lstHeader, row, 1, const_cast<char*>(trimmed.c_str()));
  if (ListView_GetNextItem(lstHeader, -1, LVNI_SELECTED) < 0)
    ListView_SetItemState(lstHeader, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The deleted row's texts go back into the fields for editing. The selection moves to the row that
// took its place, or to the last row: deleting row 2 of 3 leaves 2 rows, so row 1 is selected.
void TfrmSearch::btnDeleteClick() {
  int row = ListView_GetNextItem(lstHeader, -1, LVNI_SELECTED);
  if (row < 0) return;
  SetText(cboHeaderName, ListText(lstHeader, row, 0));
  SetText(edtHeaderKeyword, ListText(lstHeader, row, 1));
  ListView_DeleteItem(lstHeader, row);
  int count = ListView_GetItemCount(lstHeader);
  if (count > 0) {
    int next = row < count ? row : count - 1;
    ListView_SetItemState(lstHeader, next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
}

// The keyword box gets the query without its period, and each date box gets its day as text.
void TfrmSearch::ShowExpression(const std::string& expression) {
  TPeriodedExpression e = SplitPeriod(expression);
  SetText(cboKeyword, e.Query);
  SetText(edtPeriodFrom, DayText(e.Period.From));
  SetText(edtPeriodTo, DayText(e.Period.To));
}

// When both date boxes are empty, the period comes from the keyword box's own text. Otherwise both
// boxes are parsed, and only a filled box that fails to parse counts as wrong, From before To. Two
// valid days with From after To mark To as wrong.
bool TfrmSearch::ReadPeriod(const std::string& boxText, TPeriod& period) {
  std::string from = Trim(WindowText(edtPeriodFrom)), to = Trim(WindowText(edtPeriodTo));
  if (from.empty() && to.empty()) {
    period = SplitPeriod(boxText).Period;
    return true;
  }
  period = {ParseDay(from), ParseDay(to)};
  HWND wrong = !from.empty() && !period.From ? edtPeriodFrom : !to.empty() && !period.To ? edtPeriodTo : nullptr;
  std::string message = wrong ? "期間の日付は 2024/01/31 のように入力してください。" : "";
  if (!wrong && period.From && period.To && period.From > period.To) {
    wrong = edtPeriodTo;
    message = "期間の終わりの日付が始まりの日付より前です。";
  }
  if (!wrong) return true;
  ShowExclamation(Handle(), message);
  SetFocus(wrong);
  // The whole faulty entry is selected so it can be retyped at once.
  SendMessageA(wrong, EM_SETSEL, 0, -1);
  return false;
}

// The query part of the box text, without its period, is combined with the header rows. The period
// from ReadPeriod is then joined back on.
void TfrmSearch::btnSearchClick() {
  std::string boxText = WindowText(cboKeyword);
  TPeriod period;
  if (!ReadPeriod(boxText, period)) return;
  TComposedKeyword composed = ComposeKeyword(SplitPeriod(boxText).Query, HeaderRows());
  if (composed.clearBox) SetText(cboKeyword, "");
  request.Keyword = JoinPeriod(composed.Keyword, period);

  std::vector<std::string> entries;
  // Both FolderCount and the vector's size bound the loop, so a count larger than the list never
  // reads past it.
  for (int i = 0; i < request.FolderCount && i < static_cast<int>(request.FolderIndexes.size()); ++i)
    entries.push_back(StoredFolderEntry(folders, request.FolderIndexes[i]));
  settings.SearchFolders = entries;
  settings.SearchTargetFolderCount = static_cast<int>(entries.size());
  // No selection stores index -1 with an empty name.
  int selected = static_cast<int>(SendMessageA(cboAlias, CB_GETCURSEL, 0, 0));
  aliases.SelectedIndex = selected;
  aliases.SelectedName = selected >= 0 ? WindowText(cboAlias) : std::string();
  // The aliases on disk may have changed since they were loaded (another
  // folder window's dialogs): only the chosen name is written over them.
  TTVPAliases onDisk;
  // The settings are saved first. The aliases are then reloaded from disk, so only SelectedName
  // changes in what is written back.
  try {
    SaveSettings(Tag(), settings);
    LoadAliases(Tag(), onDisk);
    onDisk.SelectedName = aliases.SelectedName;
    SaveAliases(Tag(), onDisk);
  } catch (...) {
    ReportException(Handle());  // the file stays as it was; the search still runs
  }
  // The result is OK even when saving failed, so the search still runs.
  SetModalResult(mrOk);
}

void TfrmSearch::btnCancelClick() { SetModalResult(mrCancel); }

// Focus goes back to the keyword box each time the form is shown.
void TfrmSearch::CMShowingChanged() { SetFocus(cboKeyword); }

}  // namespace tvp
