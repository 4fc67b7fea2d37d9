/*
 * Shows Namazu search results for the host: an expression box, a tab control whose pages are the
 * hit list (hits_) and the mail view (mail_), and menus whose handlers feed back into this window.
 * A search starts through searchPending_ on activation, or from the search button, Enter or a menu
 * change. RunSearch plans the search, runs namazu while the window stays responsive but partly
 * disabled with a seconds clock, then shows the hits and any searched folders whose indexes are
 * behind. Picking a hit shows its mail on the second page or opens it in the host. Closing stops a
 * running search and saves settings first.
 */
#include "plugin/results/frm_result.h"

#include <commctrl.h>
#include <imm.h>

#include <utility>

#include "core/common/paths.h"
#include "core/common/placement.h"
#include "core/common/sjis.h"
#include "core/indexing/freshness.h"
#include "core/results/mail_text.h"
#include "core/search/namazu_reason.h"
#include "plugin/about/frm_about.h"
#include "plugin/host/host_api.h"
#include "plugin/host/settings_store.h"
#include "plugin/indexing/frm_mknmz.h"
#include "plugin/results/frm_copy_quote.h"
#include "plugin/search/frm_search.h"
#include "plugin/search/run_search.h"
#include "plugin/win/controls.h"
#include "plugin/win/guard.h"
#include "plugin/win/ui_seam.h"
#include "plugin/win/win_fs.h"

namespace tvp {

namespace {

const char kCaption[] = "Tarvik for Namazu [検索結果]";
const char kSearchingText[] = "検索中.....";
constexpr int kClientWidth = 537, kClientHeight = 345;
constexpr int kMinWidth = 450, kMinHeight = 300;
// Posted rather than handled inline, so that FormActivate runs after the current activation or
// showing has finished.
constexpr UINT kActivated = WM_APP + 1;
// kTmr pulls this window forward after a mail was opened in the host; kSearchClock updates the
// elapsed seconds during a search.
enum TimerId : UINT_PTR { kTmr = 1, kSearchClock };
constexpr UINT kTmrInterval = 200;

enum ControlId {
  kCboKeyword = 100, kBtnSearch, kPge, kEdtResult, kBtnMailView1, kPnlSubject, kEdtMail, kBtnPrevious, kBtnNext,
  kBtnMailView, kBtnViewCommandLine, kBtnSetCriteria, kBtnUpdateBehind
};

// The font of a view from its settings; an empty name falls back.
HFONT ViewFont(const TFontChoice& choice) {
  std::string name = choice.Name.empty() ? "ＭＳ Ｐゴシック" : choice.Name;
  // A size of zero or less becomes 9 points.
  return CreateUiFont(name, PointsToPixels(choice.Size > 0 ? choice.Size : 9), choice.Bold);
}

}  // namespace

int OpenResultWindow(HWND host, const TTVPSearchInfo& request, bool searchAtOpening) {
  TfrmResult window(host, request, searchAtOpening);
  return window.ShowModal();
}

TfrmResult::TfrmResult(HWND host, const TTVPSearchInfo& request, bool searchAtOpening)
    : request(request), searchPending_(searchAtOpening || !request.Keyword.empty()) {
  CreateForm(host, host, kCaption, kClientWidth, kClientHeight,
             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN);
  // Settings load first because the folder tree needs IndexDir, and the fonts must exist before
  // CreateControls hands them to the views.
  settings = EnsureAndLoadSettings(host);
  folders = LoadFolderTree(DiskFileSystem(), host::GetAccount(host), settings.IndexDir);
  resultFont_.Reset(ViewFont(FontOf(settings.FontNameResult, settings.FontSizeResult, settings.FontBoldResult)));
  mailFont_.Reset(ViewFont(FontOf(settings.FontNameMail, settings.FontSizeMail, settings.FontBoldMail)));
  CreateControls();
  CreateMenus();
  ApplySettings();
  PlaceOver(host);
  ActivatePage(0);
}

TfrmResult::~TfrmResult() {
  // The views go after this body; the fonts they were given may go first,
  // but no key or scroll of theirs may reach this window any more.
  mail_.edtMail().SetEventHandler(nullptr);
  hits_.edtResult().Edit().SetEventHandler(nullptr);
  hits_.edtResult().Edit().SetScrollHandler(nullptr);
}

// ---- layout ----

void TfrmResult::CreateControls() {
  // Controls start with zero size; Layout gives them their real places.
  lblKeyword = AddControl("STATIC", "検索式(&F):", SS_LEFT, 0, 0, 0, 0, -1);
  cboKeyword = AddControl("COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, 0, 0, 0,
                          kCboKeyword);
  btnSearch = AddControl("BUTTON", "検索(&G)", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 0, 0, kBtnSearch);

  // Each view creates its own child controls and is given the ids used in OnCommand.
  hits_.Create(Form::Handle(), resultFont_.Get(), Font(), kEdtResult, kBtnUpdateBehind);  // with btnMailView1
  mail_.Create(Form::Handle(), mailFont_.Get(), Font(), kPnlSubject);   // with edtMail, btnPrevious, btnNext, btnMailView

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

  // Each branch returns whether this window consumed the message; mouse moves only update the
  // hover state and still return false.
  hits_.edtResult().Edit().SetEventHandler([this](UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
      case WM_KEYDOWN: return edtResultKeyDown(wp);
      case WM_CHAR: return edtResultKeyPress(static_cast<char>(wp));
      case WM_MOUSEMOVE:
        hits_.MouseMove({static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        return false;
      case WM_LBUTTONDOWN: return edtResultMouseDown();
      default: return false;
    }
  });
  // Scrolling rechecks which listed mails are in view.
  hits_.edtResult().Edit().SetScrollHandler([this] { hits_.CheckVisibleMails(); });
  mail_.edtMail().SetEventHandler([this](UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_KEYDOWN) return edtMailKeyDown(wp);
    if (msg == WM_CHAR) return edtMailKeyPress(static_cast<char>(wp));
    return false;
  });
  // Laid out at the design size here, then again in ApplySettings at the real client size.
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
  SetComboItems(cboKeyword, HistoryItems(settings));
  // The command-line button stays disabled until a search has run, and is shown only when
  // ConfirmCommandLine is set.
  EnableWindow(btnViewCommandLine, FALSE);
  ShowWindow(btnViewCommandLine, settings.ConfirmCommandLine ? SW_SHOW : SW_HIDE);
  CommandLine.clear();
  RECT client;
  GetClientRect(Form::Handle(), &client);
  // Layout depends on whether the command-line button is visible, so it is redone after that
  // changes.
  Layout(client.right, client.bottom);
}

void TfrmResult::PlaceOver(HWND host) {
  RECT r = WindowRect();
  int width = r.right - r.left, height = r.bottom - r.top;
  // The saved size is applied before centring so that centring uses the final size; a missing
  // value keeps the current one.
  if (settings.SaveWindowSize) {
    width = settings.WindowWidth->value_or(width);
    height = settings.WindowHeight->value_or(height);
    SetWindowPos(Form::Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    r = WindowRect();  // the minimum size holds
  }
  RECT h;
  GetWindowRect(host, &h);
  Point p = CenterOver(Rect{r.left, r.top, r.right, r.bottom}, Rect{h.left, h.top, h.right, h.bottom},
                       GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), true);
  // Each saved coordinate overrides the centred one separately.
  if (settings.SaveWindowPos) {
    p.x = settings.WindowLeft->value_or(p.x);
    p.y = settings.WindowTop->value_or(p.y);
  }
  MoveTo(p.x, p.y);
}

void TfrmResult::Layout(int w, int h) {
  // Resizes can arrive before the tab control, which is created last, exists.
  if (!pge) return;
  PlaceControl(lblKeyword, 8, 12, 72, 16);
  // The combo's height of 200 includes its drop-down list.
  PlaceControl(cboKeyword, 82, 8, w - 82 - 8 - 80, 200);
  PlaceControl(btnSearch, w - 8 - 75, 7, 75, 24);
  // The bottom button row sits 8 px above the bottom edge: at h=345, rowTop is 312.
  int rowTop = h - 8 - 25;
  PlaceControl(btnViewCommandLine, 8, rowTop, 120, 25);
  bool commandLineShown = GetWindowLongPtrA(btnViewCommandLine, GWL_STYLE) & WS_VISIBLE;
  // btnSetCriteria moves right to make room when the command-line button is shown.
  PlaceControl(btnSetCriteria, commandLineShown ? 134 : 8, rowTop, 110, 25);
  PlaceControl(btnClose, w - 8 - 80, rowTop, 80, 25);

  RECT tab = {8, 38, w - 8, rowTop - 6};
  PlaceControl(pge, tab.left, tab.top, tab.right - tab.left, tab.bottom - tab.top);
  RECT page = {0, 0, tab.right - tab.left, tab.bottom - tab.top};
  // Turns the tab control's size into its display area, which is then shifted back into client
  // coordinates; at 537x345 the tab is {8,38,529,306}.
  TabCtrl_AdjustRect(pge, FALSE, &page);
  OffsetRect(&page, tab.left, tab.top);
  hits_.Layout(page);
  mail_.Layout(page);
}

void TfrmResult::OnResize(int width, int height) { Layout(width, height); }

int TfrmResult::ActivePage() const { return TabCtrl_GetCurSel(pge); }

void TfrmResult::ActivatePage(int page) {
  TabCtrl_SetCurSel(pge, page);
  ShowPage(page);
}

// Exactly one view is visible, the one matching the tab.
void TfrmResult::ShowPage(int page) {
  hits_.SetVisible(page == 0);
  mail_.SetVisible(page == 1);
}

void TfrmResult::ShowResultPage() {
  ActivatePage(0);
  SetFocus(hits_.edtResult().Handle());
}

LRESULT TfrmResult::OnNotify(NMHDR* header) {
  if (header->hwndFrom == pge && header->code == TCN_SELCHANGE) ShowPage(ActivePage());
  return 0;
}

// ---- the expression box ----

std::vector<std::string> TfrmResult::KeywordHistory() const { return ComboItems(cboKeyword); }

std::string TfrmResult::KeywordText() const { return WindowText(cboKeyword); }

void TfrmResult::SetKeywordText(const std::string& text) { SetWindowTextA(cboKeyword, text.c_str()); }

void TfrmResult::cboKeywordEnter() {
  // With SwitchIME on, focusing the box turns on the IME of the combo's edit child.
  if (!settings.SwitchIME) return;
  HWND edit = GetWindow(cboKeyword, GW_CHILD);
  if (HIMC context = ImmGetContext(edit)) {
    ImmSetOpenStatus(context, TRUE);
    ImmReleaseContext(edit, context);
  }
}

// ---- searching ----

void TfrmResult::RunSearch(const std::string& expression) {
  SearchInput input{Tag(), settings, folders, request, menus_.SearchState(), runSize_};
  SearchPlan plan = PlanSearch(input, expression);
  // A refused plan shows its reason, and nothing else changes: no history, no disabled button.
  if (!plan.Refusal.empty()) {
    ShowError(Form::Handle(), plan.Refusal);
    return;
  }
  // The history takes the expression before namazu runs, so stopped and failed searches are kept
  // too.
  request.Keyword = expression;
  SetComboItems(cboKeyword, PushHistory(KeywordHistory(), expression));
  SetKeywordText(expression);
  EnableWindow(btnSearch, FALSE);
  hits_.Clear();

  ShowResultPage();
  hits_.edtResult().SetText(kSearchingText);
  ProcessMessages();  // painted before the wait

  PrepareSearch(input, plan);
  CommandLine = plan.CommandLine;
  WorkDir = plan.IndexRoot;
  SearchRun run;
  {
    // While namazu runs the window answers (it repaints, moves, counts the
    // seconds) but starts nothing else; "中止" and Esc stop the search.
    searching_ = true;
    searchStop_.Clear();
    searchStarted_ = GetTickCount();
    // These guards and the ScopeExit below undo the disabling, the caption, the clock and
    // searching_ when the block ends, including when RunNamazu throws.
    DisabledWindows disabled{btnSetCriteria, btnViewCommandLine, cboKeyword};
    DisabledMenuBar menusOff(Form::Handle());
    SetWindowTextA(btnClose, "中止");
    SetTimer(Form::Handle(), kSearchClock, 1000, nullptr);
    ScopeExit searched([this] {
      KillTimer(Form::Handle(), kSearchClock);
      SetWindowTextA(btnClose, "閉じる");
      searching_ = false;
    });
    // searchStop_ is what btnCloseClick, Esc and FormCloseQuery signal to end the run.
    run = RunNamazu(input, plan, &searchStop_);
  }
  // Any search that got this far can show its command line.
  EnableWindow(btnViewCommandLine, TRUE);

  ShowResultPage();
  hits_.edtResult().Clear();
  // The stop message appears first, and any partial result then replaces or follows it, depending
  // on hits_.Show.
  if (run.Stopped) hits_.edtResult().SetText(kSearchStoppedMessage);
  if (run.HasResult) hits_.Show(std::move(run.Result), settings.Color);
  ShowBehindFolders();
  if (!run.Problem.empty()) ShowExclamation(Form::Handle(), run.Problem);
  // Cleared so that a later activation does not search this expression again.
  request.Keyword.clear();
}

// Collects the searched folders whose index exists but is older than their mail; their positions
// feed the update button.
void TfrmResult::ShowBehindFolders() {
  behindFolders_.clear();
  std::vector<std::string> titles;
  std::string mask = MailMaskOf(settings.mknmzOption);
  for (int p : SearchedFolders(request, folders.size())) {
    TIndexFreshness f = CheckIndexFreshness(DiskFileSystem(), folders[p].Dir, folders[p].IndexPath, mask, true);
    // Folders without an index are not listed as behind.
    if (!f.Indexed || !f.Behind) continue;
    behindFolders_.push_back(p);
    titles.push_back(folders[p].Title);
  }
  hits_.ShowBehind(BehindFoldersNote(titles));
}

void TfrmResult::btnUpdateBehindClick() {
  ShowIndexUpdateDialogFor(Tag(), behindFolders_);
  // After the update dialog closes, the note is rebuilt from the disk as it is now.
  ShowBehindFolders();
}

void TfrmResult::ShowSearchingTime() {
  // Unsigned subtraction stays correct across a tick-count wrap; 4500 ms shows as 4秒.
  unsigned long seconds = (GetTickCount() - searchStarted_) / 1000;
  hits_.edtResult().SetText(std::string(kSearchingText) + " " + std::to_string(seconds) + "秒");
}

void TfrmResult::btnCloseClick() {
  // During a search the close button only asks namazu to stop.
  if (searching_) searchStop_.Request();
  else Close();
}

void TfrmResult::SearchAndReport(const std::string& expression) {
  Guarded(Form::Handle(), [&] { RunSearch(expression); });
  // Runs after Guarded returns, so the button disabled in RunSearch comes back on however the
  // search ended.
  EnableWindow(btnSearch, TRUE);
  request.Keyword.clear();
}

void TfrmResult::btnSearchClick() {
  // A disabled button means a search is running; Enter, activation and menus all come through
  // here.
  if (!IsWindowEnabled(btnSearch)) return;
  settings.SearchFolders = SearchFolderEntries(request, folders);
  settings.SearchTargetFolderCount = static_cast<int>(settings.SearchFolders.size());
  // Blanks at either end, full-width ones too, are no part of the expression.
  SearchAndReport(TrimBlanks(WindowText(cboKeyword)));
}

void TfrmResult::btnSetCriteriaClick() {
  // The history is stored before the dialog opens, so the dialog sees this window's entries.
  settings.History = HistoryToStore(KeywordHistory(), settings.FormulaHistoryCount);
  Guarded(Form::Handle(), [&] { SaveSettings(Tag(), settings); });
  request.Keyword = WindowText(cboKeyword);
  // Keeps FormActivate from searching while the criteria dialog is up.
  inCriteriaDialog_ = true;
  int answer = 0;
  Guarded(Form::Handle(), [&] { answer = ShowSearchDialog(Tag(), Form::Handle(), request); });
  inCriteriaDialog_ = false;
  // What the dialog stored (history, folders) is taken over, so that closing
  // this window does not write an older copy over it.
  Guarded(Form::Handle(), [&] {
    LoadSettings(Tag(), settings);
    SetComboItems(cboKeyword, HistoryItems(settings));
  });
  // An answer of 1 leaves a search pending and runs it at once with the keyword the dialog left in
  // request.
  if (answer == 1) {
    searchPending_ = true;
    FormActivate();
  } else {
    request.Keyword.clear();  // a cancelled dialog leaves nothing to search
  }
}

void TfrmResult::btnViewCommandLineClick() {
  // Shows the working directory and the command line in the hit view, and also copies the command
  // line to the clipboard.
  hits_.Clear();
  ActivatePage(0);
  hits_.edtResult().SetText(CommandLineViewText(WorkDir, CommandLine));
  Ui().SetClipboardText(Form::Handle(), CommandLine);
}

// ---- showing, activation, closing ----

void TfrmResult::CMShowingChanged() {
  // The saved size is applied again when shown, but only if the menu keeps it and both values are
  // positive.
  if (menus_.Checked().SaveSize) {
    int width = settings.WindowWidth->value_or(-1), height = settings.WindowHeight->value_or(-1);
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
    case WM_SETCURSOR:
      // Busy, yet the window can be used: the arrow with the hourglass.
      if (!searching_ || LOWORD(lp) != HTCLIENT) return false;
      SetCursor(LoadCursorA(nullptr, IDC_APPSTARTING));
      answer = TRUE;
      return true;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      // The window cannot be dragged smaller than 450x300.
      info->ptMinTrackSize = {kMinWidth, kMinHeight};
      answer = 0;
      return true;
    }
    case WM_INITMENUPOPUP:
      // The copy items are enabled according to which view has the focus, before the menu opens.
      UpdateEditItems();
      return false;
    case WM_CONTEXTMENU: {
      HWND view = reinterpret_cast<HWND>(wp);
      bool inMail = view == mail_.edtMail().Handle();
      // Only the two views get this popup; other controls keep their default handling.
      if (!inMail && view != hits_.edtResult().Handle()) return false;
      SetFocus(view);
      UpdateEditItems();
      POINT at = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      // An lParam of -1 means the menu was opened from the keyboard, so the popup opens at the
      // caret in screen coordinates.
      if (lp == -1) {
        TextView& v = inMail ? mail_.edtMail() : hits_.edtResult().Edit();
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
  // Each guard stops the search: the criteria dialog is up, nothing is pending, or a search is
  // already running.
  if (inCriteriaDialog_ || !searchPending_ || !IsWindowEnabled(btnSearch)) return;
  // Taken at once: an activation while the search runs, or while the box of
  // a refused one is up, starts nothing.
  searchPending_ = false;
  SetKeywordText(request.Keyword);
  btnSearchClick();
}

bool TfrmResult::FormCloseQuery() {
  // The window stays while its search runs: closing it stops the search
  // (a closing host takes the window along all the same).
  if (searching_) {
    searchStop_.Request();
    if (!ClosingWithHost()) return false;
  }
  // The window place and history are stored into settings before the save below.
  menus_.StoreWindowPlace(WindowRect(), settings);
  settings.History = HistoryToStore(KeywordHistory(), settings.FormulaHistoryCount);
  // A settings file that cannot be written keeps the window open, with the
  // session's history and choices, unless the user closes without saving.
  // A closing host takes the window along whatever the disk says.
  if (ClosingWithHost()) Guarded(Form::Handle(), [&] { SaveSettings(Tag(), settings); });
  else if (!SaveSettingsBeforeClosing(Form::Handle(), Tag(), settings)) return false;
  // Only a close that goes ahead clears the hits and stops the foreground timer.
  hits_.Clear();
  KillTimer(Form::Handle(), kTmr);
  timerOn_ = false;
  return true;
}

void TfrmResult::OnCommand(int id, int code, HWND control) {
  // The combo's focus notification is handled before the filter below, which would otherwise drop
  // it.
  if (id == kCboKeyword && code == CBN_SETFOCUS) {
    cboKeywordEnter();
    return;
  }
  // Commands from menus and accelerators carry no control and pass; other control notifications
  // are ignored.
  if (control && code != BN_CLICKED) return;
  switch (id) {
    case IDOK: OnEnter(); break;
    case IDCANCEL: btnCloseClick(); break;
    case kBtnSearch: btnSearchClick(); break;
    case kBtnSetCriteria: btnSetCriteriaClick(); break;
    case kBtnViewCommandLine: btnViewCommandLineClick(); break;
    case kBtnMailView1: btnMailView1Click(); break;
    case kBtnUpdateBehind: btnUpdateBehindClick(); break;
    case kBtnMailView: btnMailViewClick(); break;
    case kBtnPrevious: btnPreviousClick(); break;
    case kBtnNext: btnNextClick(); break;
    // Any other id is a menu item.
    default: menus_.Dispatch(id); break;
  }
}

// Enter goes to the control that has the focus: the views, the expression
// box (btnSearch is its default button) or a focused button.
void TfrmResult::OnEnter() {
  HWND focus = GetFocus();
  if (focus == hits_.edtResult().Handle()) edtResultKeyDown(VK_RETURN);
  else if (focus == mail_.edtMail().Handle()) edtMailKeyDown(VK_RETURN);
  else if (focus == cboKeyword || IsChild(cboKeyword, focus)) btnSearchClick();
  else if (focus && GetParent(focus) == Form::Handle()) SendMessageA(focus, BM_CLICK, 0, 0);
}

void TfrmResult::OnTimer(UINT_PTR id) {
  if (id == kTmr) tmrTimer();
  // Clock ticks that arrive after the search ended are ignored.
  if (id == kSearchClock && searching_) ShowSearchingTime();
}

void TfrmResult::tmrTimer() {
  // Once a mail is opened in the host, this window is pulled in front of the host every 200 ms
  // until the close kills the timer.
  if (GetForegroundWindow() == Tag() || GetActiveWindow() == Tag()) SetForegroundWindow(Form::Handle());
}

// ---- menus ----

void TfrmResult::SearchAfterMenuChange() {
  // Re-searches the current text only when SearchOnChangeSettings is on and no search is running.
  if (settings.SearchOnChangeSettings && IsWindowEnabled(btnSearch))
    SearchAndReport(WindowText(cboKeyword));
}

void TfrmResult::mnuHelpNamazuClick() {
  // The manual's location depends on whether Namazu is version 1.3.
  std::string manual = NamazuManualPath(settings.namazuPath, IsNamazu13(settings.NamazuVersion));
  if (!DiskFileSystem().FileExists(manual)) {
    ShowExclamation(Form::Handle(), "Namazu のマニュアルが見つかりません。\n" + manual);
    return;
  }
  Ui().OpenWithShell(manual);
}

void TfrmResult::mnuHelpAboutClick() { ShowAboutBox(Form::Handle()); }

void TfrmResult::mnuConvertClick(bool jisToSjis) {
  menus_.ChooseConvert(jisToSjis);
  // The shown mail is redrawn with the new conversion only when the mail page is in front.
  if (ActivePage() == 1) ShowMail(mail_.CurrentHit());
}

void TfrmResult::UpdateEditItems() {
  HWND focus = GetFocus();
  menus_.EnableCopyItems(focus == hits_.edtResult().Handle(), focus == mail_.edtMail().Handle(),
                         hits_.HasSelection());
}

// ---- copying ----

void TfrmResult::EditCopyExecute() {
  HWND focus = GetFocus();
  if (focus == hits_.edtResult().Handle()) {
    std::string selected = hits_.edtResult().Edit().SelectedText();
    if (!selected.empty()) Ui().SetClipboardText(Form::Handle(), selected);
  } else if (focus == mail_.edtMail().Handle()) {
    mail_.Copy();
  } else if (focus == cboKeyword || IsChild(cboKeyword, focus)) {
    std::string selected = ComboSelectedText(cboKeyword);
    if (!selected.empty()) Ui().SetClipboardText(Form::Handle(), selected);
  }
}

void TfrmResult::EditCopyQuoteExecute() {
  HWND focus = GetFocus();
  bool fromMail = focus == mail_.edtMail().Handle();
  // Quote copy works from the mail view at any time, but from the hit list only with a selection.
  if (!fromMail && !(focus == hits_.edtResult().Handle() && hits_.HasSelection())) return;
  TextView& view = fromMail ? mail_.edtMail() : hits_.edtResult().Edit();
  OpenQuoteCopy(Tag(), Form::Handle(), SplitLines(view.Text()), fromMail, view.SelectedText());
}

// ---- the reading side ----

void TfrmResult::ShowHitAt(int pos) {
  if (hits_.Result().Hits.empty()) return;
  ShowMail(HitAt(hits_.Result().Hits, pos));
}

void TfrmResult::ShowMail(int i) {
  // An out-of-range index ends here, so N after the last hit and P before the first do nothing.
  if (!hits_.Hit(i)) return;
  const TClickableInfo hit = *hits_.Hit(i);
  std::string path = UrlToPath(hit.Path);
  if (!hits_.MailIsThere(i, path)) {
    // On the mail page the pane follows the user onto the hit (its marked
    // title over an empty view); from the hits the page stays. N and P go
    // on from this hit either way.
    if (ActivePage() == 1) mail_.ShowGone(i, path, hits_.Hit(i)->TitleText);
    else mail_.Select(i, path);
    return;
  }
  ActivatePage(1);
  MailLook look{menus_.ConvertJis(), menus_.Checked().HighlightWords, !menus_.Checked().NoColour};
  mail_.Show(i, path, hit.TitleText, hits_.Result().Words, look);
}

void TfrmResult::OpenMailInHost() {
  const std::string& path = mail_.CurrentMailPath();
  // Nothing happens without a current mail, or when its file is gone.
  if (path.empty() || !hits_.MailIsThere(mail_.CurrentHit(), path)) return;
  std::string mailbox = host::GetMailbox(), name = MailNameForHost(path, mailbox);
  // An empty name means the file lies outside the host's mailbox.
  if (name.empty()) {
    ShowError(Form::Handle(), "メールのファイル " + path + " は、メールボックス " + mailbox + " の中にありません。");
    return;
  }
  host::FolderOpenMail(Tag(), name);
  if (settings.CloseOnMailView) {
    Close();
  } else if (!timerOn_) {
    SetTimer(Form::Handle(), kTmr, kTmrInterval, nullptr);
    timerOn_ = true;
  }
}

void TfrmResult::OpenMailOfHit(int i) {
  const TClickableInfo* hit = hits_.Hit(i);
  // With no hit at i the current path is kept, yet the selection still moves to i.
  mail_.Select(i, hit ? UrlToPath(hit->Path) : mail_.CurrentMailPath());
  if (hit) OpenMailInHost();
}

void TfrmResult::btnMailView1Click() { OpenMailOfHit(hits_.HitAtCaret()); }

void TfrmResult::btnMailViewClick() { OpenMailInHost(); }

// ---- keys and the mouse ----

bool TfrmResult::ViewKeyDown(TextView& view, WPARAM key) {
  switch (key) {
    case VK_BACK:
      // Backspace pages up in either view.
      PageUp(view);
      return true;
    case VK_ESCAPE:
      btnCloseClick();
      return true;
    case 'C':
      // A negative GetKeyState means Ctrl is down: Ctrl+C copies and Ctrl+Shift+C opens the quote
      // dialog.
      if (GetKeyState(VK_CONTROL) >= 0) return false;
      if (Ui().ShiftHeld()) EditCopyQuoteExecute();
      else EditCopyExecute();
      return true;
    default:
      return false;
  }
}

bool TfrmResult::edtResultKeyDown(WPARAM key) {
  if (key != VK_RETURN) return ViewKeyDown(hits_.edtResult().Edit(), key);
  // Shift+Enter opens the hit's mail in the host; plain Enter shows the hit under the caret.
  if (Ui().ShiftHeld()) btnMailView1Click();
  else ShowHitAt(hits_.edtResult().Caret());
  return true;
}

bool TfrmResult::edtMailKeyDown(WPARAM key) {
  if (key == VK_F3) {
    mail_.FindNextWord(!Ui().ShiftHeld());
    return true;
  }
  if (key != VK_RETURN) return ViewKeyDown(mail_.edtMail(), key);
  if (Ui().ShiftHeld()) {
    OpenMailInHost();
  } else {
    // Plain Enter in the mail goes back to the hit list.
    ActivatePage(0);
    SetFocus(hits_.edtResult().Handle());
  }
  return true;
}

bool TfrmResult::edtMailKeyPress(char key) {
  switch (key) {
    // N and P step through the hits from the current one.
    case 'n': case 'N': ShowMail(mail_.CurrentHit() + 1); return true;
    case 'p': case 'P': ShowMail(mail_.CurrentHit() - 1); return true;
    default: return PagingKeyPress(mail_.edtMail(), key);
  }
}

bool TfrmResult::edtResultMouseDown() {
  // A click opens a hit only over a link and with no selection, so drag-selecting still works.
  if (!hits_.OverLink() || hits_.HasSelection()) return false;
  SetFocus(hits_.edtResult().Handle());
  ShowHitAt(hits_.HoverPos());
  return true;
}

}  // namespace tvp
