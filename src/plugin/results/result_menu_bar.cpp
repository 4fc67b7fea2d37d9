/*
 * Builds the result window's menu bar and its edit popup, maps their command ids to handler calls,
 * and keeps the checks and graying in step with checked_ and convertJis_. Each Choose and Toggle
 * method changes checked_ (most also change the matching settings field) and then calls Update,
 * which redraws every item from that state. Dispatch changes no state itself; the handlers decide.
 * Create must come before Dispatch and the Choose methods, since it sets handlers_ and the menu
 * handles. StoreWindowPlace copies the window rectangle into the settings only for the parts the
 * user chose to save.
 */
#include "plugin/results/result_menu_bar.h"

#include <climits>
#include <string>
#include <utility>

#include "core/common/sjis.h"
#include "plugin/win/ui_seam.h"

namespace tvp {

namespace {

// Ids count up from 1000 without gaps. Dispatch and Update rely on the runs
// kMnuSortEarlier..kMnuSortFileName and kMnuListCountTwenty..kMnuListCountAll being consecutive,
// so an id inserted inside a run shifts every mapping after it.
enum MenuId {
  kMnuSortEarlier = 1000, kMnuSortLater, kMnuSortNone, kMnuSortSubject, kMnuSortFrom, kMnuSortTo, kMnuSortFileName,
  kMnuSortAscend, kMnuSortDescend,
  kMnuContentsOn, kMnuContentsOff,
  kMnuListCountTwenty, kMnuListCountFifty, kMnuListCountHundred, kMnuListCountAll,
  kMnuEditCopy, kMnuEditCopyQuote,
  kMnuConvertJISToSJIS, kMnuConvertNone,
  kMnuSettingFontResult, kMnuSettingFontMail, kMnuSettingColor, kMnuSettingHighlight, kMnuSettingSavePosition,
  kMnuSettingSaveSize,
  kMnuHelpNamazu, kMnuHelpAbout,
  kPmnuCopy, kPmnuCopyQuote
};

// The sort items in menu order, the count items likewise.
const TSortItem kSortItems[] = {TSortItem::Earlier, TSortItem::Later, TSortItem::Score,   TSortItem::Subject,
                                TSortItem::From,    TSortItem::To,    TSortItem::FileName};
// Dispatch and Update index both tables by the id minus the first id of its run, so each table's
// order must match the enum's.
const TListCountItem kCountItems[] = {TListCountItem::Twenty, TListCountItem::Fifty, TListCountItem::Hundred,
                                      TListCountItem::All};

// Appends at the end, by position. radio only draws the check as a bullet; Windows does not
// uncheck the other items, so Update sets each one.
void AddItem(HMENU menu, int id, const char* text, bool radio = false) {
  MENUITEMINFOA mi = {sizeof mi};
  mi.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
  mi.fType = MFT_STRING | (radio ? MFT_RADIOCHECK : 0);
  mi.wID = static_cast<UINT>(id);
  mi.dwTypeData = const_cast<char*>(text);
  InsertMenuItemA(menu, GetMenuItemCount(menu), TRUE, &mi);
}

// MFT_RIGHTJUSTIFY on a bar item moves it and any later items to the right edge; only Help is
// added with it.
void AddSubmenu(HMENU bar, HMENU sub, const char* text, bool rightJustify = false) {
  MENUITEMINFOA mi = {sizeof mi};
  mi.fMask = MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE;
  mi.fType = MFT_STRING | (rightJustify ? MFT_RIGHTJUSTIFY : 0);
  mi.hSubMenu = sub;
  mi.dwTypeData = const_cast<char*>(text);
  InsertMenuItemA(bar, GetMenuItemCount(bar), TRUE, &mi);
}

void Check(HMENU menu, int id, bool checked) {
  CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void Enable(HMENU menu, int id, bool enabled) {
  EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

void ResultMenuBar::Create(HWND window, const TResultMenus& checked, ResultMenuHandlers handlers) {
  handlers_ = std::move(handlers);
  menuBar_ = CreateMenu();
  HMENU sort = CreatePopupMenu();
  const char* sortTexts[] = {"古い順(&E)", "新しい順(&L)", "スコア順(&C)", "題名順(&S)",
                             "差出人順(&F)", "宛先順(&T)", "ファイル名順(&U)"};
  // The seven texts pair by position with ids kMnuSortEarlier + 0..6 and with kSortItems.
  for (int i = 0; i < 7; ++i) AddItem(sort, kMnuSortEarlier + i, sortTexts[i], true);
  AppendMenuA(sort, MF_SEPARATOR, 0, nullptr);
  AddItem(sort, kMnuSortAscend, "昇順(&A)", true);
  AddItem(sort, kMnuSortDescend, "降順(&D)", true);
  AddSubmenu(menuBar_, sort, "ソート(&R)");

  HMENU contents = CreatePopupMenu();
  AddItem(contents, kMnuContentsOn, "表示する(&S)", true);
  AddItem(contents, kMnuContentsOff, "表示しない(&N)", true);
  AddSubmenu(menuBar_, contents, "要約(&C)");

  HMENU count = CreatePopupMenu();
  AddItem(count, kMnuListCountTwenty, "20件", true);
  AddItem(count, kMnuListCountFifty, "50件", true);
  AddItem(count, kMnuListCountHundred, "100件", true);
  AddItem(count, kMnuListCountAll, "すべて(&A)", true);
  AddSubmenu(menuBar_, count, "件数(&N)");

  HMENU edit = CreatePopupMenu();
  AddItem(edit, kMnuEditCopy, "コピー(&C)\tCtrl+C");
  AddItem(edit, kMnuEditCopyQuote, "引用付きコピー(&Q)...\tCtrl+Shift+C");
  AddSubmenu(menuBar_, edit, "編集(&E)");

  HMENU convert = CreatePopupMenu();
  AddItem(convert, kMnuConvertJISToSJIS, "JIS -> &Shift-JIS", true);
  AddItem(convert, kMnuConvertNone, "無変換(&N)", true);
  AddSubmenu(menuBar_, convert, "コード変換(&V)");

  HMENU setting = CreatePopupMenu();
  HMENU font = CreatePopupMenu();
  AddItem(font, kMnuSettingFontResult, "検索結果(&R)...");
  AddItem(font, kMnuSettingFontMail, "メール内容(&M)...");
  AddSubmenu(setting, font, "フォント(&F)");
  AddItem(setting, kMnuSettingColor, "色をつけない(&C)");
  AddItem(setting, kMnuSettingHighlight, "検索語を強調表示(&H)");
  AppendMenuA(setting, MF_SEPARATOR, 0, nullptr);
  AddItem(setting, kMnuSettingSavePosition, "位置を保存(&P)");
  AddItem(setting, kMnuSettingSaveSize, "サイズを保存(&Z)");
  AddSubmenu(menuBar_, setting, "設定(&S)");

  HMENU help = CreatePopupMenu();
  AddItem(help, kMnuHelpNamazu, "Namazu のヘルプ(&N)...");
  AppendMenuA(help, MF_SEPARATOR, 0, nullptr);
  AddItem(help, kMnuHelpAbout, "バージョン情報(&A)...");
  AddSubmenu(menuBar_, help, "ヘルプ(&H)", true);
  SetMenu(window, menuBar_);

  popEdit_.Reset(CreatePopupMenu());
  AddItem(popEdit_.Get(), kPmnuCopy, "コピー(&C)\tCtrl+C");
  AddItem(popEdit_.Get(), kPmnuCopyQuote, "引用付きコピー(&Q)...\tCtrl+Shift+C");

  // checked_ is copied from the caller and convertJis_ starts true whatever the settings say;
  // Update then draws both, so it must run after the menus exist.
  checked_ = checked;
  convertJis_ = true;
  Update();
}

// The contents ids pass "off": On calls Contents(false) and Off calls Contents(true). The bar's
// and the popup's copy ids reach the same handlers.
bool ResultMenuBar::Dispatch(int id) {
  const ResultMenuHandlers& on = handlers_;
  switch (id) {
    case kMnuSortAscend: on.SortDirection(true); return true;
    case kMnuSortDescend: on.SortDirection(false); return true;
    case kMnuContentsOn: on.Contents(false); return true;
    case kMnuContentsOff: on.Contents(true); return true;
    case kMnuEditCopy: case kPmnuCopy: on.Copy(); return true;
    case kMnuEditCopyQuote: case kPmnuCopyQuote: on.CopyQuote(); return true;
    case kMnuConvertJISToSJIS: on.Convert(true); return true;
    case kMnuConvertNone: on.Convert(false); return true;
    case kMnuSettingFontResult: on.Font(false); return true;
    case kMnuSettingFontMail: on.Font(true); return true;
    case kMnuSettingColor: on.Color(); return true;
    case kMnuSettingHighlight: on.Highlight(); return true;
    case kMnuSettingSavePosition: on.SavePosition(); return true;
    case kMnuSettingSaveSize: on.SaveSize(); return true;
    case kMnuHelpNamazu: on.HelpNamazu(); return true;
    case kMnuHelpAbout: on.HelpAbout(); return true;
    default: break;
  }
  // Range ids map by offset: kMnuSortSubject (1003) - 1000 = 3 picks kSortItems[3], Subject, and
  // kMnuListCountAll (1014) - 1011 = 3 picks All. Any other id returns false and is left to the
  // caller.
  if (id >= kMnuSortEarlier && id <= kMnuSortFileName) on.Sort(kSortItems[id - kMnuSortEarlier]);
  else if (id >= kMnuListCountTwenty && id <= kMnuListCountAll) on.ListCount(kCountItems[id - kMnuListCountTwenty]);
  else return false;
  return true;
}

// Only the sort menu, the contents choice and the count enter the search state; colour and
// highlighting do not.
TResultMenuState ResultMenuBar::SearchState() const {
  return MenuStateOf(checked_.SortMenu, checked_.ContentsOff, checked_.ListCount);
}

void ResultMenuBar::Update() {
  const TSortMenu& sortMenu = checked_.SortMenu;
  for (int i = 0; i < 7; ++i) Check(menuBar_, kMnuSortEarlier + i, kSortItems[i] == sortMenu.Sort);
  // Only the subject through file name items (1003..1006) gray with FieldsEnabled. Ascend and
  // descend take separate checks, and both gray with DirectionEnabled.
  for (int id = kMnuSortSubject; id <= kMnuSortFileName; ++id) Enable(menuBar_, id, sortMenu.FieldsEnabled);
  Check(menuBar_, kMnuSortAscend, sortMenu.Ascend);
  Check(menuBar_, kMnuSortDescend, sortMenu.Descend);
  Enable(menuBar_, kMnuSortAscend, sortMenu.DirectionEnabled);
  Enable(menuBar_, kMnuSortDescend, sortMenu.DirectionEnabled);
  Check(menuBar_, kMnuContentsOn, !checked_.ContentsOff);
  Check(menuBar_, kMnuContentsOff, checked_.ContentsOff);
  for (int i = 0; i < 4; ++i) Check(menuBar_, kMnuListCountTwenty + i, kCountItems[i] == checked_.ListCount);
  Check(menuBar_, kMnuConvertJISToSJIS, convertJis_);
  Check(menuBar_, kMnuConvertNone, !convertJis_);
  // This item is checked when NoColour is set, the inverse of settings.Color.
  Check(menuBar_, kMnuSettingColor, checked_.NoColour);
  Check(menuBar_, kMnuSettingHighlight, checked_.HighlightWords);
  Check(menuBar_, kMnuSettingSavePosition, checked_.SavePosition);
  Check(menuBar_, kMnuSettingSaveSize, checked_.SaveSize);
}

// ChooseSortItem is told whether the configured namazu version counts as IsNamazu13, so the
// resulting SortMenu can differ by version. The settings keep the chosen item itself.
void ResultMenuBar::ChooseSort(TSortItem item, TTVPSettings& settings) {
  checked_.SortMenu = ChooseSortItem(checked_.SortMenu, item, IsNamazu13(settings.NamazuVersion));
  settings.Sort = item;
  Update();
}

void ResultMenuBar::ChooseSortDirection(bool ascend, TTVPSettings& settings) {
  checked_.SortMenu = ChooseDirection(checked_.SortMenu, ascend);
  settings.SortDirection = ascend ? TSortDirection::Ascend : TSortDirection::Descend;
  Update();
}

void ResultMenuBar::ChooseContents(bool off, TTVPSettings& settings) {
  checked_.ContentsOff = off;
  settings.ShowContents = !off;
  Update();
}

void ResultMenuBar::ChooseListCount(TListCountItem item, TTVPSettings& settings) {
  checked_.ListCount = item;
  settings.ListCount = item;
  Update();
}

void ResultMenuBar::ToggleColour(TTVPSettings& settings) {
  checked_.NoColour = !checked_.NoColour;
  settings.Color = !checked_.NoColour;
  Update();
}

void ResultMenuBar::ToggleHighlight(TTVPSettings& settings) {
  checked_.HighlightWords = !checked_.HighlightWords;
  settings.HighlightWords = checked_.HighlightWords;
  Update();
}

// The save choices change only checked_; they reach the settings when StoreWindowPlace runs.
void ResultMenuBar::ToggleSavePosition() {
  checked_.SavePosition = !checked_.SavePosition;
  Update();
}

void ResultMenuBar::ToggleSaveSize() {
  checked_.SaveSize = !checked_.SaveSize;
  Update();
}

// Only the check marks change here; no settings field is written.
void ResultMenuBar::ChooseConvert(bool jisToSjis) {
  convertJis_ = jisToSjis;
  Update();
}

// Works through references to either the mail or the result font fields, so a confirmed pick
// writes straight into the settings. An unset size is reported with its key before any dialog
// opens.
void ResultMenuBar::ChooseFont(HWND owner, bool mailView, TTVPSettings& settings) {
  std::string& name = mailView ? settings.FontNameMail : settings.FontNameResult;
  Setting<std::optional<int>>& size = mailView ? settings.FontSizeMail : settings.FontSizeResult;
  Setting<bool>& bold = mailView ? settings.FontBoldMail : settings.FontBoldResult;
  if (!size->has_value()) {
    ShowError(owner, std::string("[Result] ") + (mailView ? "FontSizeMail" : "FontSizeResult") +
                         " の値は有効な整数値ではありません。");
    return;
  }
  int points = **size;
  // The dialog edits copies, so a cancelled pick leaves all three settings unchanged.
  std::string chosenName = name;
  bool chosenBold = bold;
  if (!Ui().PickFont(owner, chosenName, points, chosenBold)) return;
  name = chosenName;
  size = points;
  bold = chosenBold;
  Ui().MessageBox(owner, "フォントの設定は次回ウィンドウを開いたときから有効です。", "Tarvik for Namazu",
                  MB_OK | MB_ICONINFORMATION);
}

// Both save flags are always written; the position or size only when its flag is on, so turning a
// flag off keeps the last stored values. For r = {100, 50, 700, 450} with both on, it stores left
// 100, top 50, width 600 and height 400.
void ResultMenuBar::StoreWindowPlace(const RECT& r, TTVPSettings& settings) const {
  settings.SaveWindowPos = checked_.SavePosition;
  if (checked_.SavePosition) {
    settings.WindowLeft = r.left;
    settings.WindowTop = r.top;
  }
  settings.SaveWindowSize = checked_.SaveSize;
  if (checked_.SaveSize) {
    settings.WindowWidth = r.right - r.left;
    settings.WindowHeight = r.bottom - r.top;
  }
}

// With the focus in the result view, each item follows resultSelected. Elsewhere the bar's plain
// Copy stays enabled, while the quoted copy and both popup items need the focus in the mail view.
void ResultMenuBar::EnableCopyItems(bool inResult, bool inMail, bool resultSelected) {
  Enable(menuBar_, kMnuEditCopy, inResult ? resultSelected : true);
  Enable(menuBar_, kMnuEditCopyQuote, inResult ? resultSelected : inMail);
  Enable(popEdit_.Get(), kPmnuCopy, inResult ? resultSelected : inMail);
  Enable(popEdit_.Get(), kPmnuCopyQuote, inResult ? resultSelected : inMail);
}

}  // namespace tvp
