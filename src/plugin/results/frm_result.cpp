#include "plugin/results/frm_result.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>

#include "core/common/placement.h"
#include "core/common/sjis.h"
#include "core/common/paths.h"
#include "core/results/mail_mime.h"
#include "core/results/mail_text.h"
#include "plugin/win/win_fs.h"
#include "plugin/results/frm_copy_quote.h"
#include "plugin/about/frm_about.h"
#include "plugin/search/frm_search.h"
#include "plugin/host/settings_store.h"
#include "plugin/host/host_api.h"
#include "plugin/win/controls.h"
#include "plugin/win/guard.h"
#include "plugin/win/ui_seam.h"

namespace tvp {

namespace {

// Text of a mail in a character set as Shift-JIS: ISO-2022-JP through the
// host's conversion, UTF-8 through Windows' (a character that Shift-JIS
// lacks, or a byte that is no UTF-8, becomes "?"), Shift-JIS as it is;
// nothing for other character sets.
std::optional<std::string> MailTextToSjis(const std::string& charset, const std::string& bytes) {
  if (charset == "iso-2022-jp") return host::JisToSjis(bytes);
  if (charset == "shift_jis" || charset == "shift-jis" || charset == "x-sjis" || charset == "windows-31j" ||
      charset == "cp932")
    return bytes;
  if (charset != "utf-8" || bytes.size() > INT_MAX / 2) return std::nullopt;
  const int size = static_cast<int>(bytes.size());
  int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
  if (n <= 0) return std::string();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, &wide[0], n);
  int m = WideCharToMultiByte(932, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
  std::string sjis(static_cast<size_t>(std::max(m, 0)), '\0');
  if (m > 0) WideCharToMultiByte(932, 0, wide.data(), n, &sjis[0], m, nullptr, nullptr);
  return sjis;
}

const char kCaption[] = "Tarvik for Namazu [検索結果]";
const char kSearchingText[] = "検索中.....";
constexpr int kClientWidth = 537, kClientHeight = 345;
constexpr int kMinWidth = 450, kMinHeight = 300;
constexpr UINT kActivated = WM_APP + 1;
enum TimerId : UINT_PTR { kTmr = 1 };
constexpr UINT kTmrInterval = 200;

enum ControlId {
  kCboKeyword = 100, kBtnSearch, kPge, kEdtResult, kBtnMailView1, kPnlSubject, kEdtMail, kBtnPrevious, kBtnNext,
  kBtnMailView, kBtnViewCommandLine, kBtnSetCriteria
};

// The lit words of the mail view: black on yellow, or without colours the
// window's own colours swapped, readable in any scheme.
TextStyle HighlightStyle(const TextRange& range, bool colour) {
  TextStyle style;
  style.Start = static_cast<int>(range.Start);
  style.Length = static_cast<int>(range.Length);
  style.Colour = colour ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOW);
  style.Background = colour ? RGB(255, 236, 110) : GetSysColor(COLOR_WINDOWTEXT);
  return style;
}

void Place(HWND control, int x, int y, int w, int h) { MoveWindow(control, x, y, w < 0 ? 0 : w, h < 0 ? 0 : h, TRUE); }

// The font of a view from its settings; an empty name falls back.
HFONT ViewFont(const TFontChoice& choice) {
  std::string name = choice.Name.empty() ? "ＭＳ Ｐゴシック" : choice.Name;
  return CreateUiFont(name, PointsToPixels(choice.Size > 0 ? choice.Size : 9), choice.Bold);
}

}  // namespace

int OpenResultWindow(HWND host, const TTVPSearchInfo& request) {
  TfrmResult window(host);
  window.request = request;
  return window.ShowModal();
}

void SearchCommand(HWND host) {
  TTVPSearchInfo request;
  if (ShowSearchDialog(host, host, request) == 1) OpenResultWindow(host, request);
}

TfrmResult::TfrmResult(HWND host) {
  CreateForm(host, host, kCaption, kClientWidth, kClientHeight,
             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN);
  settings = EnsureAndLoadSettings(host);
  folders = LoadFolderTree(DiskFileSystem(), host::GetAccount(host), settings.IndexDir);
  resultFont_ = ViewFont(FontOf(settings.FontNameResult, settings.FontSizeResult, settings.FontBoldResult));
  mailFont_ = ViewFont(FontOf(settings.FontNameMail, settings.FontSizeMail, settings.FontBoldMail));
  CreateControls();
  CreateMenus();
  ApplySettings();
  PlaceOver(host);
  ActivatePage(0);
}

TfrmResult::~TfrmResult() {
  // The views go with the window (the base destroys it); their fonts after it.
  edtMail.SetEventHandler(nullptr);
  edtResult.Edit().SetEventHandler(nullptr);
  edtResult.Edit().SetScrollHandler(nullptr);
  DeleteObject(resultFont_);
  DeleteObject(mailFont_);
}

void TfrmResult::CreateControls() {
  lblKeyword = AddControl("STATIC", "検索式(&F):", SS_LEFT, 0, 0, 0, 0, -1);
  cboKeyword = AddControl("COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, 0, 0, 0,
                          kCboKeyword);
  btnSearch = AddControl("BUTTON", "検索(&G)", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 0, 0, kBtnSearch);

  RECT none = {0, 0, 0, 0};
  edtResult.Create(Form::Handle(), kEdtResult, none, resultFont_);
  SetWindowLongPtrA(edtResult.Handle(), GWL_STYLE, GetWindowLongPtrA(edtResult.Handle(), GWL_STYLE) | WS_TABSTOP);
  btnMailView1 = AddControl("BUTTON", "メールVIEW", BS_PUSHBUTTON, 0, 0, 0, 0, kBtnMailView1);
  lblResultKeys = AddControl("STATIC", "[Enter]内容表示  [N]次  [P]前", SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, -1);

  pnlSubject = AddControl("STATIC", "", SS_LEFT | SS_NOPREFIX | SS_SUNKEN | SS_CENTERIMAGE | SS_ENDELLIPSIS, 0, 0,
                          0, 0, kPnlSubject);
  edtMail.Create(Form::Handle(), kEdtMail, none, mailFont_);
  SetWindowLongPtrA(edtMail.Handle(), GWL_STYLE, GetWindowLongPtrA(edtMail.Handle(), GWL_STYLE) | WS_TABSTOP);
  btnPrevious = AddControl("BUTTON", "前へ", BS_PUSHBUTTON, 0, 0, 0, 0, kBtnPrevious);
  btnNext = AddControl("BUTTON", "次へ", BS_PUSHBUTTON, 0, 0, 0, 0, kBtnNext);
  btnMailView = AddControl("BUTTON", "メールVIEW", BS_PUSHBUTTON, 0, 0, 0, 0, kBtnMailView);
  lblMailKeys = AddControl("STATIC", "[Enter]検索結果表示  [N]次  [P]前", SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, -1);

  btnViewCommandLine =
      AddControl("BUTTON", "コマンドライン(&L)", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 0, 0, kBtnViewCommandLine);
  btnSetCriteria = AddControl("BUTTON", "条件設定(&D)...", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 0, 0, kBtnSetCriteria);
  btnClose = AddControl("BUTTON", "閉じる", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 0, 0, IDCANCEL);

  // Last, so that it lies below the page controls.
  pge = AddControl(WC_TABCONTROLA, "", WS_CLIPSIBLINGS, 0, 0, 0, 0, kPge);
  TCITEMA item = {TCIF_TEXT};
  item.pszText = const_cast<char*>("検索結果");
  TabCtrl_InsertItem(pge, 0, &item);
  item.pszText = const_cast<char*>("メール内容");
  TabCtrl_InsertItem(pge, 1, &item);

  AddHint(Form::Handle(), btnMailView1, "メールVIEWで表示 (Shift+Enter)");
  AddHint(Form::Handle(), btnPrevious, "前へ (P)");
  AddHint(Form::Handle(), btnNext, "次へ (N)");
  AddHint(Form::Handle(), btnMailView, "メールVIEWで表示 (Shift+Enter)");
  AddHint(Form::Handle(), edtMail.Handle(), "[F3]次の検索語  [Shift+F3]前の検索語");

  // The views take no typed text: no input method there.
  ImmAssociateContext(edtResult.Handle(), nullptr);
  ImmAssociateContext(edtMail.Handle(), nullptr);

  edtResult.Edit().SetEventHandler([this](UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
      case WM_KEYDOWN: return edtResultKeyDown(wp);
      case WM_CHAR: return edtResultKeyPress(static_cast<char>(wp));
      case WM_MOUSEMOVE:
        edtResultMouseMove({static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        return false;
      case WM_LBUTTONDOWN: return edtResultMouseDown();
      default: return false;
    }
  });
  edtResult.Edit().SetScrollHandler([this] { edtResultScroll(); });
  edtMail.SetEventHandler([this](UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_KEYDOWN) return edtMailKeyDown(wp);
    if (msg == WM_CHAR) return edtMailKeyPress(static_cast<char>(wp));
    return false;
  });
  Layout(kClientWidth, kClientHeight);
}

void TfrmResult::CreateMenus() {
  ResultMenuHandlers on;
  on.Sort = [this](TSortItem item) { mnuSortClick(item); };
  on.SortDirection = [this](bool ascend) { mnuSortDirectionClick(ascend); };
  on.Contents = [this](bool off) { mnuContentsClick(off); };
  on.ListCount = [this](TListCountItem item) { mnuListCountClick(item); };
  on.Copy = [this] { EditCopyExecute(); };
  on.CopyQuote = [this] { EditCopyQuoteExecute(); };
  on.Convert = [this](bool jisToSjis) { mnuConvertClick(jisToSjis); };
  on.Font = [this](bool mailView) { mnuSettingFontClick(mailView); };
  on.Color = [this] { mnuSettingColorClick(); };
  on.Highlight = [this] { mnuSettingHighlightClick(); };
  on.SavePosition = [this] { mnuSettingSavePositionClick(); };
  on.SaveSize = [this] { mnuSettingSaveSizeClick(); };
  on.HelpNamazu = [this] { mnuHelpNamazuClick(); };
  on.HelpAbout = [this] { mnuHelpAboutClick(); };
  menus_.Create(Form::Handle(), InitialMenus(settings), std::move(on));
}

void TfrmResult::ApplySettings() {
  SetKeywordHistory(HistoryItems(settings));
  EnableWindow(btnViewCommandLine, FALSE);
  ShowWindow(btnViewCommandLine, settings.ConfirmCommandLine == "1" ? SW_SHOW : SW_HIDE);
  CommandLine.clear();
  RECT client;
  GetClientRect(Form::Handle(), &client);
  Layout(client.right, client.bottom);
}

void TfrmResult::PlaceOver(HWND host) {
  RECT r = WindowRect();
  int width = r.right - r.left, height = r.bottom - r.top;
  if (settings.SaveWindowSize == "1") {
    width = ToIntDef(settings.WindowWidth, width);
    height = ToIntDef(settings.WindowHeight, height);
    SetWindowPos(Form::Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    r = WindowRect();  // the minimum size holds
  }
  RECT h;
  GetWindowRect(host, &h);
  Point p = CenterOver(Rect{r.left, r.top, r.right, r.bottom}, Rect{h.left, h.top, h.right, h.bottom},
                       GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), true);
  if (settings.SaveWindowPos == "1") {
    p.x = ToIntDef(settings.WindowLeft, p.x);
    p.y = ToIntDef(settings.WindowTop, p.y);
  }
  MoveTo(p.x, p.y);
}

void TfrmResult::Layout(int w, int h) {
  if (!pge) return;
  Place(lblKeyword, 8, 12, 72, 16);
  Place(cboKeyword, 82, 8, w - 82 - 8 - 80, 200);
  Place(btnSearch, w - 8 - 75, 7, 75, 24);
  int rowTop = h - 8 - 25;
  Place(btnViewCommandLine, 8, rowTop, 120, 25);
  bool commandLineShown = GetWindowLongPtrA(btnViewCommandLine, GWL_STYLE) & WS_VISIBLE;
  Place(btnSetCriteria, commandLineShown ? 134 : 8, rowTop, 110, 25);
  Place(btnClose, w - 8 - 80, rowTop, 80, 25);

  RECT tab = {8, 38, w - 8, rowTop - 6};
  Place(pge, tab.left, tab.top, tab.right - tab.left, tab.bottom - tab.top);
  RECT page = {0, 0, tab.right - tab.left, tab.bottom - tab.top};
  TabCtrl_AdjustRect(pge, FALSE, &page);
  OffsetRect(&page, tab.left, tab.top);
  int pw = page.right - page.left, buttonsTop = page.bottom - 24;

  Place(edtResult.Handle(), page.left, page.top, pw, buttonsTop - 4 - page.top);
  Place(btnMailView1, page.left, buttonsTop, 84, 24);
  Place(lblResultKeys, page.left + 92, buttonsTop + 5, pw - 92, 16);

  Place(pnlSubject, page.left, page.top, pw, 20);
  Place(edtMail.Handle(), page.left, page.top + 22, pw, buttonsTop - 4 - page.top - 22);
  Place(btnPrevious, page.left, buttonsTop, 48, 24);
  Place(btnNext, page.left + 50, buttonsTop, 48, 24);
  Place(btnMailView, page.left + 100, buttonsTop, 84, 24);
  Place(lblMailKeys, page.left + 192, buttonsTop + 5, pw - 192, 16);
}

void TfrmResult::OnResize(int width, int height) { Layout(width, height); }

// ---- pages ----

int TfrmResult::ActivePage() const { return TabCtrl_GetCurSel(pge); }

void TfrmResult::ActivatePage(int page) {
  TabCtrl_SetCurSel(pge, page);
  ShowPage(page);
}

void TfrmResult::ShowPage(int page) {
  int onResult = page == 0 ? SW_SHOW : SW_HIDE, onMail = page == 1 ? SW_SHOW : SW_HIDE;
  for (HWND c : {edtResult.Handle(), btnMailView1, lblResultKeys}) ShowWindow(c, onResult);
  for (HWND c : {pnlSubject, edtMail.Handle(), btnPrevious, btnNext, btnMailView, lblMailKeys}) ShowWindow(c, onMail);
}

LRESULT TfrmResult::OnNotify(NMHDR* header) {
  if (header->hwndFrom == pge && header->code == TCN_SELCHANGE) ShowPage(ActivePage());
  return 0;
}

// ---- the expression box ----

std::vector<std::string> TfrmResult::KeywordHistory() const {
  std::vector<std::string> items;
  int n = static_cast<int>(SendMessageA(cboKeyword, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    std::string text(static_cast<size_t>(SendMessageA(cboKeyword, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
    SendMessageA(cboKeyword, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
    items.push_back(text.c_str());
  }
  return items;
}

void TfrmResult::SetKeywordHistory(const std::vector<std::string>& items) {
  std::string text = WindowText(cboKeyword);
  SendMessageA(cboKeyword, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) SendMessageA(cboKeyword, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SetWindowTextA(cboKeyword, text.c_str());
}

void TfrmResult::SetKeywordText(const std::string& text) { SetWindowTextA(cboKeyword, text.c_str()); }

void TfrmResult::ShowResultPage() {
  ActivatePage(0);
  SetFocus(edtResult.Handle());
}

// ---- searching ----

void TfrmResult::RunSearch(const std::string& expression) {
  SearchInput input{Tag(), settings, folders, request, menus_.SearchState()};
  SearchPlan plan = PlanSearch(input, expression);
  if (!plan.Refusal.empty()) {
    ShowError(Form::Handle(), plan.Refusal);
    return;
  }
  request.Keyword = expression;
  SetKeywordHistory(PushHistory(KeywordHistory(), expression));
  SetKeywordText(expression);
  EnableWindow(btnSearch, FALSE);
  result = TRenderedResult();

  ShowResultPage();
  edtResult.SetText(kSearchingText);
  ProcessMessages();  // painted before the wait

  PrepareSearch(input, plan);
  CommandLine = plan.CommandLine;
  WorkDir = plan.IndexRoot;
  EnableWindow(btnViewCommandLine, TRUE);
  SearchRun run = RunNamazu(input, plan);

  ShowResultPage();
  edtResult.Clear();
  if (!run.Problem.empty()) {
    ShowExclamation(Form::Handle(), run.Problem);
  } else {
    result = std::move(run.Result);
    edtResult.Show(result, settings.Color == "1");
  }
  request.Keyword.clear();
}

void TfrmResult::SearchAndReport(const std::string& expression) {
  Guarded(Form::Handle(), [&] { RunSearch(expression); });
  EnableWindow(btnSearch, TRUE);
  request.Keyword.clear();
}

// ---- showing, activation, closing ----

void TfrmResult::CMShowingChanged() {
  if (menus_.Checked().SaveSize) {
    int width = ToIntDef(settings.WindowWidth, -1), height = ToIntDef(settings.WindowHeight, -1);
    if (width > 0 && height > 0)
      SetWindowPos(Form::Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Windows that open without becoming active still search once.
  PostMessageA(Form::Handle(), kActivated, 0, 0);
}

bool TfrmResult::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& answer) {
  switch (msg) {
    case WM_ACTIVATE:
      // The search starts after the activation, not inside it.
      if (LOWORD(wp) != WA_INACTIVE) PostMessageA(Form::Handle(), kActivated, 0, 0);
      return false;
    case kActivated:
      FormActivate();
      return true;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      info->ptMinTrackSize = {kMinWidth, kMinHeight};
      answer = 0;
      return true;
    }
    case WM_INITMENUPOPUP:
      UpdateEditItems();
      return false;
    case WM_CONTEXTMENU: {
      HWND view = reinterpret_cast<HWND>(wp);
      if (view != edtResult.Handle() && view != edtMail.Handle()) return false;
      SetFocus(view);
      UpdateEditItems();
      POINT at = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      if (lp == -1) {
        TextView& v = view == edtMail.Handle() ? edtMail : edtResult.Edit();
        at = v.PointAt(v.Caret());
        ClientToScreen(view, &at);
      }
      TrackPopupMenu(menus_.popEdit(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, Form::Handle(), nullptr);
      return true;
    }
    default:
      return false;
  }
}

void TfrmResult::FormActivate() {
  if (inCriteriaDialog_ || request.Keyword.empty() || !IsWindowEnabled(btnSearch)) return;
  SetKeywordText(request.Keyword);
  btnSearchClick();
}

bool TfrmResult::FormCloseQuery() {
  result = TRenderedResult();
  KillTimer(Form::Handle(), kTmr);
  timerOn_ = false;
  RECT r = WindowRect();
  settings.SaveWindowPos = menus_.Checked().SavePosition ? "1" : "0";
  if (menus_.Checked().SavePosition) {
    settings.WindowLeft = std::to_string(r.left);
    settings.WindowTop = std::to_string(r.top);
  }
  settings.SaveWindowSize = menus_.Checked().SaveSize ? "1" : "0";
  if (menus_.Checked().SaveSize) {
    settings.WindowWidth = std::to_string(r.right - r.left);
    settings.WindowHeight = std::to_string(r.bottom - r.top);
  }
  settings.History = HistoryToStore(KeywordHistory(), settings.FormulaHistoryCount);
  // Closing is never refused; a settings file that cannot be written is reported.
  Guarded(Form::Handle(), [&] { SaveSettings(Tag(), settings); });
  return true;
}

// ---- buttons ----

void TfrmResult::OnCommand(int id, int code, HWND control) {
  if (id == kCboKeyword && code == CBN_SETFOCUS) {
    cboKeywordEnter();
    return;
  }
  if (control && code != BN_CLICKED) return;
  switch (id) {
    case IDOK: OnEnter(); break;
    case IDCANCEL: btnCloseClick(); break;
    case kBtnSearch: btnSearchClick(); break;
    case kBtnSetCriteria: btnSetCriteriaClick(); break;
    case kBtnViewCommandLine: btnViewCommandLineClick(); break;
    case kBtnMailView1: btnMailView1Click(); break;
    case kBtnMailView: btnMailViewClick(); break;
    case kBtnPrevious: btnPreviousClick(); break;
    case kBtnNext: btnNextClick(); break;
    default: menus_.Dispatch(id); break;
  }
}

// Enter goes to the control that has the focus: the views, the expression
// box (btnSearch is its default button) or a focused button.
void TfrmResult::OnEnter() {
  HWND focus = GetFocus();
  if (focus == edtResult.Handle()) edtResultKeyDown(VK_RETURN);
  else if (focus == edtMail.Handle()) edtMailKeyDown(VK_RETURN);
  else if (focus == cboKeyword || IsChild(cboKeyword, focus)) btnSearchClick();
  else if (focus && GetParent(focus) == Form::Handle()) SendMessageA(focus, BM_CLICK, 0, 0);
}

void TfrmResult::cboKeywordEnter() {
  if (settings.SwitchIME != "1") return;
  HWND edit = GetWindow(cboKeyword, GW_CHILD);
  if (HIMC context = ImmGetContext(edit)) {
    ImmSetOpenStatus(context, TRUE);
    ImmReleaseContext(edit, context);
  }
}

void TfrmResult::btnSearchClick() {
  if (!IsWindowEnabled(btnSearch)) return;
  settings.SearchFolders = SearchFolderEntries(request, folders);
  settings.SearchTargetFolderCount = std::to_string(settings.SearchFolders.size());
  SearchAndReport(Trim(WindowText(cboKeyword)));
}

void TfrmResult::btnSetCriteriaClick() {
  settings.History = HistoryToStore(KeywordHistory(), settings.FormulaHistoryCount);
  Guarded(Form::Handle(), [&] { SaveSettings(Tag(), settings); });
  request.Keyword = WindowText(cboKeyword);
  inCriteriaDialog_ = true;
  int answer = 0;
  Guarded(Form::Handle(), [&] { answer = ShowSearchDialog(Tag(), Form::Handle(), request); });
  inCriteriaDialog_ = false;
  // What the dialog stored (history, folders) is taken over, so that closing
  // this window does not write an older copy over it.
  Guarded(Form::Handle(), [&] {
    LoadSettings(Tag(), settings);
    SetKeywordHistory(HistoryItems(settings));
  });
  if (answer == 1) FormActivate();
  else request.Keyword.clear();  // a cancelled dialog leaves nothing to search
}

void TfrmResult::btnViewCommandLineClick() {
  result = TRenderedResult();
  hoverLink_ = false;
  ActivatePage(0);
  edtResult.SetText(CommandLineViewText(WorkDir, CommandLine));
  Ui().SetClipboardText(Form::Handle(), CommandLine);
}

// ---- menus ----

void TfrmResult::SearchAfterMenuChange() {
  if (settings.SearchOnChangeSettings == "1" && IsWindowEnabled(btnSearch))
    SearchAndReport(WindowText(cboKeyword));
}

void TfrmResult::mnuSortClick(TSortItem item) {
  menus_.ChooseSort(item, settings);
  SearchAfterMenuChange();
}

void TfrmResult::mnuSortDirectionClick(bool ascend) {
  menus_.ChooseSortDirection(ascend, settings);
  SearchAfterMenuChange();
}

void TfrmResult::mnuContentsClick(bool off) {
  menus_.ChooseContents(off, settings);
  SearchAfterMenuChange();
}

void TfrmResult::mnuListCountClick(TListCountItem item) {
  menus_.ChooseListCount(item, settings);
  SearchAfterMenuChange();
}

void TfrmResult::mnuSettingColorClick() { menus_.ToggleColour(settings); }

void TfrmResult::mnuSettingHighlightClick() { menus_.ToggleHighlight(settings); }

void TfrmResult::mnuSettingSavePositionClick() { menus_.ToggleSavePosition(); }

void TfrmResult::mnuSettingSaveSizeClick() { menus_.ToggleSaveSize(); }

void TfrmResult::mnuSettingFontClick(bool mailView) {
  std::string& name = mailView ? settings.FontNameMail : settings.FontNameResult;
  std::string& size = mailView ? settings.FontSizeMail : settings.FontSizeResult;
  std::string& bold = mailView ? settings.FontBoldMail : settings.FontBoldResult;
  int points = ToIntDef(size, INT_MIN);
  if (points == INT_MIN) {
    ShowError(Form::Handle(), "'" + size + "' は有効な整数値ではありません。");
    return;
  }
  std::string chosenName = name;
  bool chosenBold = bold == "1";
  if (!Ui().PickFont(Form::Handle(), chosenName, points, chosenBold)) return;
  name = chosenName;
  size = std::to_string(points);
  bold = chosenBold ? "1" : "0";
  Ui().MessageBox(Form::Handle(), "フォントの設定は次回ウィンドウを開いたときから有効です。", "Tarvik for Namazu",
                  MB_OK | MB_ICONINFORMATION);
}

void TfrmResult::mnuHelpNamazuClick() {
  Ui().OpenWithShell(NamazuManualPath(settings.namazuPath, IsNamazu13(settings.NamazuVersion)));
}

void TfrmResult::mnuHelpAboutClick() { ShowAboutBox(Form::Handle()); }

void TfrmResult::mnuConvertClick(bool jisToSjis) {
  menus_.ChooseConvert(jisToSjis);
  if (ActivePage() == 1) ShowMail(CurrentHit);
}

bool TfrmResult::SelectionInResult() const {
  return !const_cast<ResultView&>(edtResult).Edit().SelectedText().empty();
}

void TfrmResult::UpdateEditItems() {
  HWND focus = GetFocus();
  bool inResult = focus == edtResult.Handle(), inMail = focus == edtMail.Handle();
  menus_.EnableCopyItems(inResult, inMail, SelectionInResult());
}

// ---- copying ----

void TfrmResult::EditCopyExecute() {
  HWND focus = GetFocus();
  if (focus == edtResult.Handle()) {
    std::string selected = edtResult.Edit().SelectedText();
    if (!selected.empty()) Ui().SetClipboardText(Form::Handle(), selected);
  } else if (focus == edtMail.Handle()) {
    std::string selected = edtMail.SelectedText();
    if (!selected.empty()) {
      Ui().SetClipboardText(Form::Handle(), selected);
      return;
    }
    int answer = Ui().MessageBox(Form::Handle(), "ヘッダの内容をコピーしますか?", "確認", MB_YESNO | MB_ICONQUESTION);
    std::vector<std::string_view> lines = SplitLineViews(edtMail.Text());
    std::string text = answer == IDYES ? WholeMailText(lines) : BodyOnlyText(lines);
    if (!text.empty()) Ui().SetClipboardText(Form::Handle(), text);
  } else if (focus == cboKeyword || IsChild(cboKeyword, focus)) {
    DWORD from = 0, to = 0;
    SendMessageA(cboKeyword, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    std::string text = WindowText(cboKeyword);
    if (to > from && to <= text.size()) Ui().SetClipboardText(Form::Handle(), text.substr(from, to - from));
  }
}

void TfrmResult::EditCopyQuoteExecute() {
  HWND focus = GetFocus();
  bool fromMail = focus == edtMail.Handle();
  if (!fromMail && !(focus == edtResult.Handle() && SelectionInResult())) return;
  TextView& view = fromMail ? edtMail : edtResult.Edit();
  OpenQuoteCopy(Tag(), Form::Handle(), SplitLines(view.Text()), fromMail, view.SelectedText());
}

// ---- the reading side ----

void TfrmResult::ShowHitAt(int pos) {
  if (result.Hits.empty()) return;
  int i = HitAt(result.Hits, pos);
  if (i < 0) return;
  CurrentHit = i;
  ShowMail(i);
}

void TfrmResult::ShowMail(int i) {
  if (i < 0 || i >= static_cast<int>(result.Hits.size())) return;
  const TClickableInfo hit = result.Hits[i];
  CurrentMailPath = UrlToPath(hit.Path);
  if (!MailIsThere(i, CurrentMailPath)) {
    CurrentHit = i;  // the view stays as it is; N and P go on from this hit
    return;
  }
  bool failed = false;
  std::string failure;
  try {
    ActivatePage(1);
    SetFocus(edtMail.Handle());
    SendMessageA(edtMail.Handle(), WM_SETREDRAW, FALSE, 0);
    edtMail.SetText(std::string());
    Highlights.clear();
    std::string text;
    if (!DiskFileSystem().ReadFile(CurrentMailPath, text))
      throw std::runtime_error("ファイル " + CurrentMailPath + " を開けません。");
    if (menus_.ConvertJis()) text = DecodeMailForView(host::JisToSjis(text), MailTextToSjis);
    std::vector<TextStyle> styles;
    if (menus_.Checked().HighlightWords) {
      Highlights = FindWords(text, result.Words);
      styles.reserve(Highlights.size());
      for (const TextRange& range : Highlights) styles.push_back(HighlightStyle(range, !menus_.Checked().NoColour));
    }
    edtMail.SetText(std::move(text), std::move(styles));
    int k = BodyStartLine(SplitLineViews(edtMail.Text()));
    if (k >= 0) {
      for (int n = 0; n < k; ++n) SendMessageA(edtMail.Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
      edtMail.SetCaret(k < edtMail.LineCount() ? edtMail.LineStart(k) : static_cast<int>(edtMail.Text().size()));
    }
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  }
  SetWindowTextA(pnlSubject, hit.TitleText.c_str());
  RedrawWindow(pnlSubject, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CurrentHit = i;
  SendMessageA(edtMail.Handle(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(edtMail.Handle(), nullptr, TRUE);
  if (failed) ShowError(Form::Handle(), failure);
}

bool TfrmResult::CheckMail(int i, const std::string& path) {
  bool there = !path.empty() && DiskFileSystem().FileExists(path);
  if (i >= 0 && i < static_cast<int>(result.Hits.size())) {
    if (there) result.Hits[i].Mail = TMailState::There;
    else edtResult.MarkVanished(result, i);
  }
  return there;
}

bool TfrmResult::MailIsThere(int i, const std::string& path) {
  if (CheckMail(i, path)) return true;
  ShowError(Form::Handle(), VanishedMailMessage(path));
  return false;
}

void TfrmResult::edtResultScroll() {
  auto [from, to] = edtResult.Edit().VisibleRange();
  for (int i : UncheckedHitsIn(result.Hits, from, to)) CheckMail(i, UrlToPath(result.Hits[i].Path));
}

void TfrmResult::FindNextWord(bool forward) {
  int caret = edtMail.Caret();
  int target = forward ? NextRangeStart(Highlights, caret) : PreviousRangeStart(Highlights, caret);
  if (target < 0) {
    Ui().Beep();
    return;
  }
  edtMail.SetCaret(target);
  edtMail.ScrollCaretIntoView();
}

void TfrmResult::OpenMailInHost() {
  if (CurrentMailPath.empty() || !MailIsThere(CurrentHit, CurrentMailPath)) return;
  host::FolderOpenMail(Tag(), MailNameForHost(CurrentMailPath, host::GetMailbox()));
  if (settings.CloseOnMailView == "1") {
    Close();
  } else if (!timerOn_) {
    SetTimer(Form::Handle(), kTmr, kTmrInterval, nullptr);
    timerOn_ = true;
  }
}

void TfrmResult::OpenMailOfHit(int i) {
  CurrentHit = i;
  if (i == -1) return;
  CurrentMailPath = UrlToPath(result.Hits[i].Path);
  OpenMailInHost();
}

void TfrmResult::btnMailView1Click() { OpenMailOfHit(HitAt(result.Hits, edtResult.Caret())); }

void TfrmResult::btnMailViewClick() { OpenMailInHost(); }

void TfrmResult::OnTimer(UINT_PTR id) {
  if (id == kTmr) tmrTimer();
}

void TfrmResult::tmrTimer() {
  if (GetForegroundWindow() == Tag() || GetActiveWindow() == Tag()) SetForegroundWindow(Form::Handle());
}

void TfrmResult::PageDown(TextView& view) {
  RECT client;
  GetClientRect(view.Handle(), &client);
  int bottom = view.CharAt({client.right, client.bottom});
  if (bottom >= static_cast<int>(view.Text().size()) - 1) {
    Ui().Beep();
    return;
  }
  SendMessageA(view.Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  view.SetCaret(view.LineStart(view.FirstVisibleLine()));
}

void TfrmResult::PageUp(TextView& view) {
  if (view.Caret() == 0) {
    Ui().Beep();
    return;
  }
  SendMessageA(view.Handle(), WM_VSCROLL, SB_PAGEUP, 0);
  view.SetCaret(view.LineStart(view.FirstVisibleLine()));
}

bool TfrmResult::ViewKeyDown(TextView& view, WPARAM key) {
  switch (key) {
    case VK_BACK:
      PageUp(view);
      return true;
    case VK_ESCAPE:
      btnCloseClick();
      return true;
    case 'C':
      if (GetKeyState(VK_CONTROL) >= 0) return false;
      if (Ui().ShiftHeld()) EditCopyQuoteExecute();
      else EditCopyExecute();
      return true;
    default:
      return false;
  }
}

bool TfrmResult::edtResultKeyDown(WPARAM key) {
  if (key != VK_RETURN) return ViewKeyDown(edtResult.Edit(), key);
  if (Ui().ShiftHeld()) btnMailView1Click();
  else ShowHitAt(edtResult.Caret());
  return true;
}

bool TfrmResult::edtResultKeyPress(char key) {
  int caret = edtResult.Caret();
  switch (key) {
    case 'n': case 'N': case 'p': case 'P': {
      bool next = key == 'n' || key == 'N';
      int target = next ? NextHitTarget(result.Hits, caret) : PreviousHitTarget(result.Hits, caret);
      if (target >= 0) {
        edtResult.SetCaret(target);
        edtResult.ScrollCaretIntoView();
      }
      return true;
    }
    case ' ':
      if (Ui().ShiftHeld()) PageUp(edtResult.Edit());
      else PageDown(edtResult.Edit());
      return true;
    case '\b': case '\r': case '\n': case 0x1B:
      return true;  // handled as pressed keys
    default:
      return false;
  }
}

bool TfrmResult::edtMailKeyDown(WPARAM key) {
  if (key == VK_F3) {
    FindNextWord(!Ui().ShiftHeld());
    return true;
  }
  if (key != VK_RETURN) return ViewKeyDown(edtMail, key);
  if (Ui().ShiftHeld()) {
    OpenMailInHost();
  } else {
    ActivatePage(0);
    SetFocus(edtResult.Handle());
  }
  return true;
}

bool TfrmResult::edtMailKeyPress(char key) {
  switch (key) {
    case 'n': case 'N': ShowMail(CurrentHit + 1); return true;
    case 'p': case 'P': ShowMail(CurrentHit - 1); return true;
    case ' ':
      if (Ui().ShiftHeld()) PageUp(edtMail);
      else PageDown(edtMail);
      return true;
    case '\b': case '\r': case '\n': case 0x1B:
      return true;
    default:
      return false;
  }
}

void TfrmResult::edtResultMouseMove(POINT client) {
  if (result.LinkMap.size() < 2) {
    hoverLink_ = false;
    return;
  }
  HoverPos = edtResult.CharAt(client);
  hoverLink_ = HoverPos >= 0 && HoverPos < static_cast<int>(result.LinkMap.size()) && result.LinkMap[HoverPos] != kLinkNone;
  SetCursor(LoadCursor(nullptr, hoverLink_ ? IDC_HAND : IDC_IBEAM));
}

bool TfrmResult::edtResultMouseDown() {
  if (!hoverLink_ || SelectionInResult()) return false;
  SetFocus(edtResult.Handle());
  ShowHitAt(HoverPos);
  return true;
}

}  // namespace tvp
