// The result window on a copy of the sample account, with a stand-in
// namazu (tvp_child copied as namazu.exe) whose result names mails of the
// account: the menus from and to the settings, the searches it starts and
// does not start, the command-line page, the mail view and its keys, the
// host's mail path, copying, fonts, and the quote copy dialog.
#include <windows.h>
#include <gtest/gtest.h>

#include "core/common/sjis.h"
#include "core/common/paths.h"
#include "core/results/result_window.h"
#include "plugin/host/settings_store.h"
#include "plugin/win/file_utils.h"
#include "plugin/win/win_fs.h"
#include "plugin/results/frm_copy_quote.h"
#include "plugin/results/frm_result.h"
#include "plugin/search/frm_search.h"
#include "plugin/win/controls.h"
#include "standin-host/standin.h"
#include "win/modal_steps.h"
#include "win/sample_account.h"

using namespace tvp;
using namespace tvp::test;

namespace {

// A result of namazu 2 for three mails of the account (LF line ends).
std::string ResultFor(const std::string& account, const std::vector<std::string>& mails) {
  std::string s = "検索結果\n\n検索式にマッチする " + std::to_string(mails.size()) + " 個の文書が見つかりました。\n\n";
  for (size_t n = 0; n < mails.size(); ++n)
    s += std::to_string(n + 1) + ". メール" + std::to_string(n + 1) + " (スコア: 5)\n著者: a@example.jp\n" +
         PathToUrl(account) + mails[n] + " (100 bytes)\n\n\n\n\n";
  return s + "現在のリスト: 1 - " + std::to_string(mails.size()) + "\n\n";
}

// Runs `look` once, when the thread next lets its messages run: inside a
// search, that is just before namazu is waited for.
class AtNextMessages {
 public:
  explicit AtNextMessages(std::function<void()> look) : look_(std::move(look)) {
    window_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
    PostMessageA(window_, WM_APP, 0, 0);
  }
  ~AtNextMessages() { DestroyWindow(window_); }
  bool Looked() const { return looked_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<AtNextMessages*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (msg != WM_APP || !self) return DefWindowProcA(window, msg, wp, lp);
    self->looked_ = true;
    self->look_();
    return 0;
  }
  std::function<void()> look_;
  HWND window_ = nullptr;
  bool looked_ = false;
};

class ResultWindow : public SampleAccount<> {
 protected:
  void SetUp() override {
    SampleAccount::SetUp();
    ShowWindow(host, SW_SHOW);
    standin::SetMailbox(accountDir);
    ASSERT_TRUE(ForceDirectories(accountDir + "Namazu"));
    ASSERT_TRUE(CopyFileA((ProgramDir() + "tvp_child.exe").c_str(), (scratch.path() + "namazu.exe").c_str(), FALSE));
    NamazuWrites(ResultFor(accountDir, {"user003.box/1.alm", "user003.box/2.alm", "user003.box/3.alm"}));
    request.FolderCount = 1;
    request.FolderIndexes = {8};  // 会議録 (user003.box)
    request.Keyword = "会議";
  }
  void TearDown() override {
    SampleAccount::TearDown();
  }

  void WriteSettings(const std::string& lines) {
    WriteFileText(IniPath(), "[Command]\r\nnamazuPath=" + scratch.path() + "namazu.exe\r\nnamazuOption=\r\n" + lines);
  }
  void NamazuWrites(const std::string& text) { WriteFileText(scratch.path() + "namazu-fake.txt", text); }
  // The command line of the last namazu run, or "" when none ran since the last call.
  std::string NamazuRun() {
    std::string log = scratch.path() + "namazu-fake.log";
    std::vector<std::string> lines = SplitLines(ReadFileText(log));
    DeleteFileA(log.c_str());
    return lines.size() > 1 ? lines[1] : "";
  }
  // Opens the window; `drive` runs inside its modal loop once the first search is over.
  bool Open(const std::function<void(TfrmResult&)>& drive) {
    return WhileModal([&] { OpenResultWindow(host, request); },
                      [&](Form&) { Arm(nullptr, [&](Form& f) { drive(dynamic_cast<TfrmResult&>(f)); }); });
  }
  static bool Checked(HMENU bar, int submenu, int item) {
    return GetMenuState(GetSubMenu(bar, submenu), item, MF_BYPOSITION) & MF_CHECKED;
  }
  static bool Grayed(HMENU bar, int submenu, int item) {
    return GetMenuState(GetSubMenu(bar, submenu), item, MF_BYPOSITION) & MF_GRAYED;
  }
  static HWND Button(const TfrmResult& w, const char* caption) {
    return FindWindowExA(w.Handle(), nullptr, "BUTTON", caption);
  }
  static std::string Text(HWND window) {
    int n = static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
    std::string s(n + 1, '\0');
    SendMessageA(window, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(&s[0]));
    return s.c_str();
  }

  TTVPSearchInfo request;
};

}  // namespace

TEST_F(ResultWindow, OpensFromTheSettingsSearchesOnceAndSavesAtClosing) {
  WriteSettings("[Search]\r\nSort=subject\r\nSortDirection=ASCEND\r\nListCount=35\r\nFormulaHistoryCount=3\r\n"
                "History1=前の式\r\nHistory2= \r\nHistory3=三つ目\r\nHistory4=四つ目\r\n"
                "[Result]\r\nColor=0\r\nConfirmCommandLine=1\r\n");
  std::string firstRun, secondRun, caption;
  std::vector<std::string> history;
  bool helpRight = false, commandLineEnabled = false;
  bool checks[8] = {};
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    firstRun = NamazuRun();
    caption = w.Caption();
    history = w.KeywordHistory();
    HMENU bar = GetMenu(w.Handle());
    checks[0] = Checked(bar, 0, 3);                                // 題名順
    checks[1] = Checked(bar, 0, 8) && !Checked(bar, 0, 9);         // 昇順, not 降順
    checks[2] = !Grayed(bar, 0, 8);                                // direction enabled
    checks[3] = Checked(bar, 2, 1);                                // 50件
    checks[4] = Checked(bar, 5, 1);                                // 色をつけない
    checks[5] = Checked(bar, 4, 0);                                // JIS -> Shift-JIS
    checks[6] = Checked(bar, 1, 0);                                // 表示する
    MENUITEMINFOA mi = {sizeof mi, MIIM_FTYPE};
    GetMenuItemInfoA(bar, GetMenuItemCount(bar) - 1, TRUE, &mi);
    helpRight = mi.fType & MFT_RIGHTJUSTIFY;
    HWND commandLine = Button(w, "コマンドライン(&L)");
    commandLineEnabled = IsWindowEnabled(commandLine) && IsWindowVisible(commandLine);
    // Activation again: nothing is pending any more.
    SendMessageA(w.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    ProcessMessages();
    secondRun = NamazuRun();
    w.mnuListCountClick(TListCountItem::All);
    w.mnuSettingColorClick();
    w.mnuSettingSavePositionClick();
    w.btnCloseClick();
  }));
  EXPECT_EQ(caption, "Tarvik for Namazu [検索結果]");
  EXPECT_TRUE(Contains(firstRun, " --sort=field:subject --ascending --max=\"50\" --output=\"result.txt\"  -- \"会議\" +b003"))
      << firstRun;
  EXPECT_EQ(secondRun, "");
  EXPECT_EQ(history, (std::vector<std::string>{"会議", "前の式", "三つ目"}));
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(checks[i]) << i;
  EXPECT_TRUE(helpRight);
  EXPECT_TRUE(commandLineEnabled);
  EXPECT_EQ(Read("Search", "History1"), "会議");
  EXPECT_EQ(Read("Search", "History2"), "前の式");
  EXPECT_EQ(Read("Search", "TargetFolderCount"), "1");
  EXPECT_EQ(Read("Search", "Folder1"), "8:会議録");
  EXPECT_EQ(Read("Search", "ListCount"), "All");
  EXPECT_EQ(Read("Search", "Sort"), "subject");
  EXPECT_EQ(Read("Result", "Color"), "1");
  EXPECT_EQ(Read("Result", "SaveWindowPos"), "1");
  EXPECT_NE(Read("Result", "WindowLeft"), "(absent)");
  EXPECT_EQ(Read("Result", "SaveWindowSize"), "0");
}

TEST_F(ResultWindow, MenuChangesSearchAgainOnlyWhenSoSetAndARefusalShowsOnce) {
  WriteSettings("[Result]\r\nSearchOnChangeSettings=0\r\n");
  std::string quietRun, resortRun;
  size_t messagesAfterRefusal = 0, messagesLater = 0;
  bool directionGrayed = false;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    NamazuRun();
    w.mnuListCountClick(TListCountItem::Fifty);
    quietRun = NamazuRun();
    w.btnCloseClick();
  }));
  // Opened again with searching on a change: the count chosen above holds.
  UpdateIniFile(DiskFileSystem(), IniPath(), [](IniFile& ini) { ini.Write("Result", "SearchOnChangeSettings", "1"); });
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    NamazuRun();
    w.mnuSortClick(TSortItem::Later);
    resortRun = NamazuRun();
    directionGrayed = Grayed(GetMenu(w.Handle()), 0, 8);
    w.SetKeywordText("　");
    w.mnuContentsClick(true);
    messagesAfterRefusal = ui.messages.size();
    SendMessageA(w.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);  // as after the message box
    ProcessMessages();
    messagesLater = ui.messages.size();
    w.btnCloseClick();
  }));
  EXPECT_EQ(quietRun, "");
  EXPECT_TRUE(Contains(resortRun, " --late --max=\"50\" ")) << resortRun;
  EXPECT_TRUE(directionGrayed);
  EXPECT_EQ(messagesAfterRefusal, 1u);
  EXPECT_EQ(messagesLater, 1u);
  EXPECT_EQ(ui.messages[0].text, "検索式を入力してください。");
  EXPECT_EQ(Read("Search", "ShowContents"), "0");
  EXPECT_EQ(Read("Search", "Sort"), "Later");
}

// What the user sees of a search: "検索中....." while namazu runs (the
// button disabled), then the result; the expression moves to the top of the
// history in its old letter case, and a menu's search takes it untrimmed.
TEST_F(ResultWindow, ASearchSaysSearchingWhileNamazuRunsThenShowsTheResult) {
  WriteSettings("[Search]\r\nFormulaHistoryCount=9\r\nHistory1=alpha\r\nHistory2=Foo Bar\r\nHistory3=beta\r\n"
                "[Result]\r\nSearchOnChangeSettings=1\r\n");
  request.Keyword.clear();  // nothing searched at opening
  std::string whileRunning, box, keyword, untrimmedRun, untrimmedKeyword;
  bool enabledWhileRunning = true, resultFocusedWhileRunning = false, resultFocused = false, enabled = false;
  int pageWhileRunning = -1, page = -1;
  std::vector<std::string> history, untrimmedHistory;
  TRenderedResult shown;
  std::string pending = "(unread)", viewText;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.SetKeywordText("foo bar");
    AtNextMessages during([&] {
      whileRunning = Text(w.edtResult().Handle());
      enabledWhileRunning = IsWindowEnabled(Button(w, "検索(&G)"));
      pageWhileRunning = w.ActivePage();
      resultFocusedWhileRunning = GetFocus() == w.edtResult().Handle();
    });
    w.btnSearchClick();
    box = Text(w.edtResult().Handle());
    shown = w.Result();
    viewText = w.edtResult().Edit().Text();
    page = w.ActivePage();
    resultFocused = GetFocus() == w.edtResult().Handle();
    enabled = IsWindowEnabled(Button(w, "検索(&G)"));
    pending = w.Request().Keyword;
    history = w.KeywordHistory();
    keyword = w.KeywordText();
    NamazuRun();
    w.SetKeywordText("  会議 ");  // as typed
    w.mnuListCountClick(TListCountItem::Fifty);
    untrimmedRun = NamazuRun();
    untrimmedHistory = w.KeywordHistory();
    untrimmedKeyword = w.KeywordText();
    w.btnCloseClick();
  }));
  EXPECT_EQ(whileRunning, "検索中.....");
  EXPECT_FALSE(enabledWhileRunning);
  EXPECT_EQ(pageWhileRunning, 0);
  EXPECT_TRUE(resultFocusedWhileRunning);
  ASSERT_EQ(shown.Hits.size(), 3u);
  // The rendered text was handed to the view, not kept twice.
  EXPECT_EQ(box, viewText);
  EXPECT_TRUE(shown.Text.empty());
  EXPECT_EQ(shown.LinkMap.size(), box.size());
  EXPECT_EQ(box.substr(shown.Hits[2].PathStart, shown.Hits[2].Path.size()), shown.Hits[2].Path);
  EXPECT_EQ(page, 0);
  EXPECT_TRUE(resultFocused);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(pending, "");
  EXPECT_EQ(history, (std::vector<std::string>{"Foo Bar", "alpha", "beta"}));
  EXPECT_EQ(keyword, "foo bar");
  EXPECT_TRUE(Contains(untrimmedRun, "\"  会議 \"")) << untrimmedRun;
  EXPECT_EQ(untrimmedHistory, (std::vector<std::string>{"  会議 ", "Foo Bar", "alpha", "beta"}));
  EXPECT_EQ(untrimmedKeyword, "  会議 ");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ResultWindow, ARefusedSearchSaysWhyAndChangesNothing) {
  struct Case {
    int folders;
    std::string expression, message;
    bool indexed;
  } cases[] = {  // one of each kind; the runner's tests have them all
      {0, "foo", kNoFolderMessage, true},
      {1, " 　\t", kEmptyExpressionMessage, true},
      {1, "foo", kNoIndexMessage + ("\n" + accountDir + "Namazu"), false},
  };
  WriteSettings("[Search]\r\nFormulaHistoryCount=9\r\nHistory1=old\r\n[Result]\r\nConfirmCommandLine=1\r\n");
  request.Keyword.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    ui.messages.clear();
    request.FolderCount = c.folders;
    if (!c.indexed) RemoveTree(accountDir + "Namazu\\");
    std::string boxBefore, boxAfter, typed, keyword;
    std::vector<std::string> history;
    bool enabledAtMessage = false, searching = true, commandLineEnabled = true;
    int pageAtMessage = -1;
    HWND window = nullptr;
    ASSERT_TRUE(Open([&](TfrmResult& w) {
      window = w.Handle();
      w.btnViewCommandLineClick();  // some text in the box
      boxBefore = Text(w.edtResult().Handle());
      w.SetKeywordText(c.expression);
      typed = w.KeywordText();
      ui.onMessage = [&] {
        enabledAtMessage = IsWindowEnabled(Button(w, "検索(&G)"));
        pageAtMessage = w.ActivePage();
      };
      AtNextMessages during([] {});
      w.btnSearchClick();
      searching = during.Looked();
      ui.onMessage = nullptr;
      boxAfter = Text(w.edtResult().Handle());
      history = w.KeywordHistory();
      keyword = w.KeywordText();
      commandLineEnabled = IsWindowEnabled(Button(w, "コマンドライン(&L)"));
      w.btnCloseClick();
    }));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_EQ(ui.messages[0].caption, "エラー");
    EXPECT_EQ(ui.messages[0].flags, UINT(MB_OK | MB_ICONERROR));
    EXPECT_EQ(ui.messages[0].owner, window);
    EXPECT_TRUE(enabledAtMessage);
    EXPECT_EQ(pageAtMessage, 0);
    EXPECT_FALSE(searching);
    EXPECT_EQ(boxAfter, boxBefore);
    EXPECT_EQ(history, std::vector<std::string>{"old"});
    EXPECT_EQ(keyword, typed);
    EXPECT_FALSE(commandLineEnabled);
    EXPECT_EQ(NamazuRun(), "");
    EXPECT_FALSE(FileExists(accountDir + "Namazu\\namazurc"));
  }
}

// A result file that namazu left empty or did not write: the box is cleared
// and the user told why (the empty file is kept).
TEST_F(ResultWindow, AnEmptyOrMissingResultFileIsReportedOverAnEmptyBox) {
  WriteSettings("");
  std::string boxBefore, emptyBox, missingBox, pending = "(unread)";
  size_t hitsAfter = 1;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    boxBefore = Text(w.edtResult().Handle());
    NamazuWrites("");
    w.btnSearchClick();
    emptyBox = Text(w.edtResult().Handle());
    hitsAfter = w.Result().Hits.size();
    pending = w.Request().Keyword;
    DeleteFileA((scratch.path() + "namazu-fake.txt").c_str());
    w.btnSearchClick();
    missingBox = Text(w.edtResult().Handle());
    w.btnCloseClick();
  }));
  std::string resultFile = accountDir + "Namazu\\result.txt";
  EXPECT_TRUE(Contains(boxBefore, "メール1"));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "検索結果のファイルのサイズが 0 バイトです。\n" + resultFile);
  EXPECT_EQ(ui.messages[1].text, "検索結果のファイルが見つかりません。\n" + resultFile);
  for (const ShownMessage& m : ui.messages) {
    EXPECT_EQ(m.caption, "エラー");
    EXPECT_EQ(m.flags, UINT(MB_OK | MB_ICONEXCLAMATION));
  }
  EXPECT_EQ(emptyBox, "");
  EXPECT_EQ(missingBox, "");
  EXPECT_EQ(hitsAfter, 0u);
  EXPECT_EQ(pending, "");
}

// namazu held running: the window counts the seconds with the busy cursor,
// starts nothing else and refuses to close; Esc stops namazu, the window
// says so, leaves no result file, and the next search works.
TEST_F(ResultWindow, EscStopsARunningSearchAndTheNextSearchWorks) {
  WriteSettings("[Result]\r\nConfirmCommandLine=1\r\n");
  request.Keyword.clear();
  std::string hold = scratch.path() + "namazu-hold", log = scratch.path() + "namazu-fake.log";
  WriteFileText(hold, "");
  std::string counting, closeCaption, stoppedBox, closeAfter;
  bool criteriaOff = false, menuOff = false, menuBack = true, closed = true, resultLeft = true;
  size_t hitsAfter = 0;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    DeleteFileA(log.c_str());
    w.SetKeywordText("foo");
    static std::function<void()> tick;
    tick = [&] {
      std::string box = Text(w.edtResult().Handle());
      if (!FileExists(log) || box.find("秒") == std::string::npos) return;  // namazu and one second on
      counting = box;
      closeCaption = Text(Button(w, "中止"));
      criteriaOff = !IsWindowEnabled(Button(w, "条件設定(&D)..."));
      HMENU bar = GetMenu(w.Handle());
      menuOff = GetMenuItemCount(bar) > 0;
      for (int i = 0; i < GetMenuItemCount(bar); ++i) menuOff &= (GetMenuState(bar, i, MF_BYPOSITION) & MF_GRAYED) != 0;
      closed = w.Close();
      SendMessageA(w.edtResult().Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
      tick = [] {};
    };
    UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { tick(); });
    w.btnSearchClick();
    KillTimer(nullptr, timer);
    stoppedBox = Text(w.edtResult().Handle());
    closeAfter = Text(Button(w, "閉じる"));
    HMENU bar = GetMenu(w.Handle());
    for (int i = 0; i < GetMenuItemCount(bar); ++i) menuBack &= !(GetMenuState(bar, i, MF_BYPOSITION) & MF_GRAYED);
    resultLeft = FileExists(accountDir + "Namazu\\result.txt");
    DeleteFileA(hold.c_str());
    w.btnSearchClick();
    hitsAfter = w.Result().Hits.size();
    w.btnCloseClick();
  }));
  EXPECT_EQ(counting.rfind("検索中..... ", 0), 0u) << counting;
  EXPECT_EQ(closeCaption, "中止");
  EXPECT_TRUE(criteriaOff);
  EXPECT_TRUE(menuOff);
  EXPECT_FALSE(closed);
  EXPECT_EQ(stoppedBox, "検索を中止しました。");
  EXPECT_EQ(closeAfter, "閉じる");
  EXPECT_FALSE(resultLeft);
  EXPECT_TRUE(menuBack);
  EXPECT_EQ(hitsAfter, 3u);
  EXPECT_TRUE(ui.messages.empty());
}

// A result file that namazu leaves but that cannot be read ends the search
// with an error box: the window is whole again (its button, menus and
// closing), as after any other end of a search.
TEST_F(ResultWindow, AnErrorWhileNamazuRunsLeavesTheWindowWholeAgain) {
  WriteSettings("");
  request.Keyword.clear();
  std::string hold = scratch.path() + "namazu-hold", log = scratch.path() + "namazu-fake.log";
  std::string result = accountDir + "Namazu\\result.txt";
  WriteFileText(hold, "");
  static std::function<void()> tick;
  UniqueHandle locked;
  std::string closeAfter;
  bool menuBack = true, closed = false;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    DeleteFileA(log.c_str());
    w.SetKeywordText("foo");
    // Once namazu runs, a result it cannot replace and the window cannot read.
    tick = [&] {
      if (!FileExists(log)) return;
      WriteFileText(result, "locked");
      locked.Reset(CreateFileA(result.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
      WriteFileText(scratch.path() + "namazu-release", "");
      tick = [] {};
    };
    UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { tick(); });
    w.btnSearchClick();
    KillTimer(nullptr, timer);
    locked.Reset();
    closeAfter = Text(Button(w, "閉じる"));
    HMENU bar = GetMenu(w.Handle());
    for (int i = 0; i < GetMenuItemCount(bar); ++i) menuBack &= !(GetMenuState(bar, i, MF_BYPOSITION) & MF_GRAYED);
    closed = w.Close();
  }));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "検索結果のファイルを読み込めません。\n" + result);
  EXPECT_EQ(closeAfter, "閉じる");
  EXPECT_TRUE(menuBack);
  EXPECT_TRUE(closed);
  DeleteFileA(hold.c_str());
}

// A configuration file that cannot be written, or an old result that cannot
// be removed: namazu does not run, the box keeps "検索中.....", the error is
// told with the system's reason, and the window can search again.
TEST_F(ResultWindow, ASearchStoppedBeforeNamazuIsReportedAndTheButtonComesBack) {
  std::string root = accountDir + "Namazu\\";
  struct Case {
    std::function<void()> block;
    std::string path;
  } cases[] = {
      {[&] { ASSERT_TRUE(CreateDirectoryA((root + "namazurc").c_str(), nullptr)); }, root + "namazurc"},
      {[&] {
         RemoveDirectoryA((root + "namazurc").c_str());
         WriteFileText(root + "result.txt", ResultFor(accountDir, {"user003.box/1.alm"}));
         ASSERT_TRUE(SetFileAttributesA((root + "result.txt").c_str(), FILE_ATTRIBUTE_READONLY));
       },
       root + "result.txt"},
  };
  WriteSettings("[Result]\r\nConfirmCommandLine=1\r\n");
  request.Keyword.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ui.messages.clear();
    c.block();
    std::string box, pending = "(unread)";
    bool enabledWhileRunning = true, enabled = false, commandLineEnabled = true;
    size_t hits = 1;
    ASSERT_TRUE(Open([&](TfrmResult& w) {
      w.SetKeywordText("foo");
      AtNextMessages during([&] { enabledWhileRunning = IsWindowEnabled(Button(w, "検索(&G)")); });
      w.btnSearchClick();
      box = Text(w.edtResult().Handle());
      hits = w.Result().Hits.size();
      enabled = IsWindowEnabled(Button(w, "検索(&G)"));
      pending = w.Request().Keyword;
      commandLineEnabled = IsWindowEnabled(Button(w, "コマンドライン(&L)"));
      w.btnCloseClick();
    }));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "エラー");
    EXPECT_EQ(ui.messages[0].flags, UINT(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(Contains(ui.messages[0].text, c.path)) << ui.messages[0].text;
    EXPECT_TRUE(Contains(ui.messages[0].text, SystemErrorText(ERROR_ACCESS_DENIED))) << ui.messages[0].text;
    EXPECT_EQ(box, "検索中.....");
    EXPECT_EQ(hits, 0u);
    EXPECT_FALSE(enabledWhileRunning);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(pending, "");
    EXPECT_FALSE(commandLineEnabled);
    EXPECT_EQ(NamazuRun(), "");
  }
  SetFileAttributesA((root + "result.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ResultWindow, TheCriteriaDialogSearchesWithTheEditedRequestOnlyOnOk) {
  WriteSettings("");
  std::string okRun, cancelRun, keywordAfterCancel;
  // Types `expression` into the search dialog and closes it with `button`.
  auto answer = [](const std::string& expression, bool ok) {
    InNextModal([expression, ok](Form& f) {
      auto& d = dynamic_cast<TfrmSearch&>(f);
      SetWindowTextA(d.cboKeyword, expression.c_str());
      ok ? d.btnSearchClick() : d.btnCancelClick();
    });
  };
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    NamazuRun();
    w.SetKeywordText("会議 OR 予算");
    answer("新しい式", true);
    w.btnSetCriteriaClick();
    okRun = NamazuRun();
    answer("取り消した式", false);
    w.btnSetCriteriaClick();
    ProcessMessages();
    cancelRun = NamazuRun();
    keywordAfterCancel = w.Request().Keyword;
    w.btnCloseClick();
  }));
  EXPECT_TRUE(Contains(okRun, "新しい式") && Contains(okRun, "+b003")) << okRun;
  EXPECT_EQ(cancelRun, "");
  EXPECT_EQ(keywordAfterCancel, "");
  // What the dialog stored survives the window's closing.
  EXPECT_EQ(Read("Search", "Folder1"), "8:会議録");
  EXPECT_EQ(Read("Search", "History1"), "新しい式");
}

TEST_F(ResultWindow, CommandLinePageReplacesTheHits) {
  WriteSettings("[Result]\r\nConfirmCommandLine=1\r\n");
  std::string shown, expected;
  size_t hits = 1;
  int page = -1;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    expected = CommandLineViewText(accountDir + "Namazu", NamazuRun());  // where and how namazu ran
    w.btnViewCommandLineClick();
    shown = Text(w.edtResult().Handle());
    hits = w.Result().Hits.size();
    w.edtResultKeyDown(VK_RETURN);  // the links no longer react
    page = w.ActivePage();
    w.btnCloseClick();
  }));
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(StartsWith(ui.clipboard, "\"" + scratch.path() + "namazu.exe\""));
  EXPECT_TRUE(Contains(shown, ui.clipboard));
  EXPECT_EQ(hits, 0u);
  EXPECT_EQ(page, 0);
}

TEST_F(ResultWindow, MailViewShowsConvertedMailsAndStopsAtTheEnds) {
  WriteSettings("");
  std::string subject, mail, caretLine, rawMail;
  std::vector<int> hitsAfterN;
  int pageAfterEnter = -1, caretBack = -1, caretBefore = -2;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.edtResultKeyPress('n');  // to the first hit's path
    caretBefore = w.edtResult().Caret();
    w.edtResultKeyDown(VK_RETURN);
    subject = Text(w.pnlSubject());
    mail = Text(w.edtMail().Handle());
    caretLine = w.edtMail().Text().substr(w.edtMail().Caret(), 4);
    for (int i = 0; i < 3; ++i) {
      w.edtMailKeyPress('N');
      hitsAfterN.push_back(w.CurrentHit());
    }
    for (int i = 0; i < 3; ++i) w.edtMailKeyPress('p');
    hitsAfterN.push_back(w.CurrentHit());
    w.edtMailKeyDown(VK_RETURN);
    pageAfterEnter = w.ActivePage();
    caretBack = w.edtResult().Caret();
    w.mnuConvertClick(false);
    w.ShowMail(0);
    rawMail = w.edtMail().Text();
    w.btnCloseClick();
  }));
  EXPECT_EQ(subject, "1. メール1");
  EXPECT_TRUE(Contains(mail, "各位\r\n")) << mail.substr(0, 200);
  EXPECT_EQ(caretLine, "各位");
  EXPECT_EQ(hitsAfterN, (std::vector<int>{1, 2, 2, 0}));
  EXPECT_EQ(pageAfterEnter, 0);
  EXPECT_EQ(caretBack, caretBefore);
  EXPECT_TRUE(Contains(rawMail, "\x1B$B"));  // without conversion the JIS text stays
}

// Keys as the user types them: through the window's message loop, where
// the dialog keys Enter and Esc are turned into commands.
TEST_F(ResultWindow, KeysThroughTheMessageLoop) {
  WriteSettings("");
  int page = -1, hit = -1;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    SetFocus(w.edtResult().Handle());
    PostMessageA(w.edtResult().Handle(), WM_KEYDOWN, 'N', 0);
    PostMessageA(w.edtResult().Handle(), WM_CHAR, 'n', 0);
    PostMessageA(w.edtResult().Handle(), WM_KEYDOWN, VK_RETURN, 0);
    Arm(nullptr, [&](Form& f) {
      auto& w2 = dynamic_cast<TfrmResult&>(f);
      page = w2.ActivePage();
      hit = w2.CurrentHit();
      PostMessageA(w2.edtMail().Handle(), WM_KEYDOWN, VK_ESCAPE, 0);  // closes it
    });
  }));
  EXPECT_EQ(page, 1);
  EXPECT_EQ(hit, 0);
  EXPECT_EQ(Read("Search", "Folder1"), "8:会議録");  // closing saved the settings
}

TEST_F(ResultWindow, ShiftEnterGivesTheHostTheMailPathAndCanClose) {
  WriteSettings("[Result]\r\nCloseOnMailView=1\r\n");
  standin::ClearCalls();
  bool closed = false;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    ui.shiftHeld = true;
    w.edtResultKeyPress('n');
    w.edtResultKeyPress('n');
    w.edtResultKeyDown(VK_RETURN);  // Shift+Enter on the second hit
    closed = !IsWindowVisible(w.Handle()) || w.GetModalResult() != mrNone;
  }));
  auto calls = standin::CallsOf("APAFolderOpenMail");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args[1], "user003.box\\2");
  EXPECT_TRUE(closed);
  EXPECT_EQ(Read("Search", "Folder1"), "8:会議録");  // the settings were saved
}

// After a mail went to the host, the window takes the focus back from the host window.
TEST_F(ResultWindow, TheTimerBringsTheWindowBackOverTheHost) {
  WriteSettings("");
  bool back = false, hostActive = false;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.ShowMail(0);
    w.btnMailViewClick();
    SetForegroundWindow(host);
    hostActive = GetForegroundWindow() == host;
    DWORD start = GetTickCount();
    while (!(back = GetForegroundWindow() == w.Handle()) && GetTickCount() - start < 10000) {
      ProcessMessages();
      Sleep(10);
    }
    w.btnCloseClick();
  }));
  EXPECT_TRUE(hostActive);
  EXPECT_TRUE(back);
}

TEST_F(ResultWindow, AnUnreadableMailIsReportedAndTheSubjectStillChanges) {
  WriteSettings("");
  // The second mail is there but held open by another program without sharing.
  HANDLE held = CreateFileA((accountDir + "user003.box\\2.alm").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string subject;
  int current = -1;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.ShowMail(1);
    subject = Text(w.pnlSubject());
    current = w.CurrentHit();
    w.btnCloseClick();
  }));
  CloseHandle(held);
  EXPECT_EQ(subject, "2. メール2");
  EXPECT_EQ(current, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "エラー");
  EXPECT_TRUE(Contains(ui.messages[0].text, "2.alm を開けません。"));
}

// The header words and the text of Japanese mail in its character sets are
// shown decoded: a character that Shift-JIS lacks as "?", an unknown set as
// written.
TEST_F(ResultWindow, MimeOfJapaneseMailIsShownDecoded) {
  WriteSettings("");
  const std::string header = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n";
  WriteFileText(accountDir + "user003.box\\2.alm",
                "From: =?Shift_JIS?B?jG+XnZWU?= <keiri@example.jp>\r\n"
                "Subject: =?UTF-8?B?5LqI566X5Lya6K2wIOKRoA==?=\r\n =?utf-8?b?4LiB?= =?koi8-r?B?8J+YgA==?=\r\n" +
                    header + "\r\n5pys5paH44Gn44GZ44CCDQo=\r\n");
  std::string mail;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.ShowMail(1);
    mail = w.edtMail().Text();
    w.btnCloseClick();
  }));
  EXPECT_EQ(mail, "From: 経理部 <keiri@example.jp>\r\nSubject: 予算会議 ①? =?koi8-r?B?8J+YgA==?=\r\n" + header +
                      "\r\n本文です。\r\n");
}

// A character that Shift-JIS lacks is one "?", whichever character set
// Windows converts it from; ISO-8859-1 quoted-printable text is decoded.
TEST_F(ResultWindow, EachCharacterShiftJisLacksIsOneQuestionMark) {
  WriteSettings("");
  const std::string header =
      "Content-Type: text/plain; charset=ISO-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n";
  WriteFileText(accountDir + "user003.box\\2.alm",
                "Subject: =?UTF-8?B?YfCfmIBi?=\r\n" + header + "\r\nCaf=E9 =A7=B0=\r\n=D7\r\n");
  std::string mail;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.ShowMail(1);
    mail = w.edtMail().Text();
    w.btnCloseClick();
  }));
  EXPECT_EQ(mail, "Subject: a?b\r\n" + header + "\r\nCaf? §°×\r\n");
}

// A NUL byte in a mail cuts nothing: it shows as a blank, converted or not,
// also one that quoted-printable text decodes to, the JIS text after it is
// converted, and both copies keep all of it.
TEST_F(ResultWindow, ANulByteShowsAsABlankAndTheMailGoesOn) {
  WriteSettings("");
  const std::string nul(1, '\0'), qp = "Content-Transfer-Encoding: quoted-printable\r\n";
  WriteFileText(accountDir + "user003.box\\2.alm",
                "Subject: a" + nul + "b\r\n" + qp + "\r\nc=00=1B$B$\"=1B(B" + nul + "d\r\n");
  std::string mail, whole, quoted, raw;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.ShowMail(1);
    mail = w.edtMail().Text();
    ui.answers = {IDYES};
    w.EditCopyExecute();
    whole = ui.clipboard;
    InNextModal([&](Form& f) { dynamic_cast<TfrmCopyQuote&>(f).btnOKClick(); });
    w.EditCopyQuoteExecute();
    quoted = ui.clipboard;
    w.mnuConvertClick(false);
    raw = w.edtMail().Text();
    w.btnCloseClick();
  }));
  EXPECT_EQ(mail, "Subject: a b\r\n" + qp + "\r\nc あ d\r\n");
  EXPECT_EQ(whole, mail);
  EXPECT_TRUE(Contains(quoted, ">c あ d\r\n")) << quoted;
  EXPECT_EQ(raw, "Subject: a b\r\n" + qp + "\r\nc=00=1B$B$\"=1B(B d\r\n");
}

// Hits whose mails are gone are marked only as they come into view, and
// opening one tells which file is gone instead of showing an empty mail or
// calling the host with a dead path.
TEST_F(ResultWindow, VanishedMailsAreMarkedWhenSeenAndReportedWhenOpened) {
  WriteSettings("");
  std::vector<std::string> mails = {"user003.box/1.alm"};
  for (int n = 1; n <= 30; ++n) mails.push_back("user003.box/gone" + std::to_string(n) + ".alm");
  NamazuWrites(ResultFor(accountDir, mails));
  standin::ClearCalls();
  auto marks = [](const std::string& text) {
    int n = 0;
    for (size_t at = text.find(kVanishedMark); at != std::string::npos; at = text.find(kVanishedMark, at + 1)) ++n;
    return n;
  };
  int marksAtFirst = -1, marksAtEnd = -1, page = -1;
  bool firstMarked = true, lastMarked = false;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    const std::string& text = w.edtResult().Edit().Text();
    marksAtFirst = marks(text);
    firstMarked = Contains(w.Result().Hits[0].TitleText, kVanishedMark);
    w.edtResult().Edit().ScrollToLine(w.edtResult().Edit().LineCount());
    marksAtEnd = marks(text);
    lastMarked = Contains(text, "31. メール31" + std::string(kVanishedMark));
    w.ShowMail(1);  // Enter on a vanished hit
    page = w.ActivePage();
    ui.shiftHeld = true;
    w.edtResult().SetCaret(w.Result().Hits[2].PathStart);
    w.edtResultKeyDown(VK_RETURN);  // Shift+Enter on another
    w.btnCloseClick();
  }));
  EXPECT_GT(marksAtFirst, 0);
  EXPECT_LT(marksAtFirst, 6);  // what the view shows, not all 30
  EXPECT_FALSE(firstMarked);
  EXPECT_TRUE(lastMarked);
  EXPECT_LT(marksAtEnd, 12);
  EXPECT_EQ(page, 0);
  EXPECT_TRUE(standin::CallsOf("APAFolderOpenMail").empty());
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(Contains(ui.messages[0].text, "gone1.alm が見つかりません。"));
  EXPECT_TRUE(Contains(ui.messages[0].text, "インデックスを更新"));
  EXPECT_TRUE(Contains(ui.messages[1].text, "gone2.alm"));
}

// The words of the expression are lit in the mail (ASCII case ignored), F3
// and Shift+F3 step through them with a beep at the ends, and the menu's
// switch turns them off for the next mail and is stored.
TEST_F(ResultWindow, SearchedWordsAreLitAndF3StepsThroughThem) {
  WriteSettings("");
  request.Keyword = "会議 and MinutesOnly";
  std::vector<std::string> lit, steps;
  int beepsAtEnds = 0;
  size_t litWhenOff = 1;
  bool backed = false;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.ShowMail(0);
    const std::string& text = w.edtMail().Text();
    for (const TextRange& r : w.Highlights()) lit.push_back(text.substr(r.Start, r.Length));
    const TextStyle* style = w.edtMail().StyleAt(static_cast<int>(w.Highlights().back().Start));
    backed = style && style->Background != CLR_INVALID;
    auto step = [&](bool shift) {
      ui.shiftHeld = shift;
      w.edtMailKeyDown(VK_F3);
      steps.push_back(text.substr(w.edtMail().Caret(), 6));
    };
    for (int i = 0; i < 4; ++i) step(false);
    for (int i = 0; i < 4; ++i) step(true);
    beepsAtEnds = ui.beeps;
    w.mnuSettingHighlightClick();
    w.ShowMail(0);
    litWhenOff = w.Highlights().size();
    w.btnCloseClick();
  }));
  // The decoded subject 部長会議の議事録 holds the word too.
  EXPECT_EQ(lit, (std::vector<std::string>{"会議", "会議", "会議", "minutesonly"}));
  EXPECT_TRUE(backed);
  // From the body's start: both 会議, the word at the end and a beep there;
  // back to the subject's and a beep before it.
  EXPECT_EQ(steps,
            (std::vector<std::string>{"会議の", "会議の", "minute", "minute", "会議の", "会議の", "会議の", "会議の"}));
  EXPECT_EQ(beepsAtEnds, 2);
  EXPECT_EQ(litWhenOff, 0u);
  EXPECT_EQ(Read("Result", "HighlightWords"), "0");
}

TEST_F(ResultWindow, CopyInTheMailViewAsksAboutTheHeaders) {
  WriteSettings("");
  std::string whole, body, mail;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.ShowMail(2);
    mail = w.edtMail().Text();
    ui.answers = {IDYES, IDNO};
    w.EditCopyExecute();
    whole = ui.clipboard;
    w.EditCopyExecute();
    body = ui.clipboard;
    w.btnCloseClick();
  }));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "ヘッダの内容をコピーしますか?");
  EXPECT_EQ(ui.messages[0].caption, "確認");
  EXPECT_EQ(ui.messages[0].flags, UINT(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(whole, mail);  // the mail ends in CR LF
  size_t start = mail.find("山本さん");
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(body, mail.substr(start) + "\r");  // the last line is not empty: one CR more
}

TEST_F(ResultWindow, PagingBeepsAtTheEndsAndTheMouseOpensAHit) {
  WriteSettings("");
  NamazuWrites(ResultFor(accountDir, {"user003.box/1.alm"}));
  int beepsAtTop = -1, beepsAtBottom = -1;
  int page = -1, hit = -1;
  bool hand = false;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    SetWindowPos(w.Handle(), nullptr, 0, 0, 700, 700, SWP_NOMOVE | SWP_NOZORDER);
    w.edtResultKeyDown(VK_BACK);  // the caret is at 0
    beepsAtTop = ui.beeps;
    w.edtResultKeyPress(' ');  // the whole short result is visible
    beepsAtBottom = ui.beeps;
    POINT title = w.edtResult().Edit().PointAt(w.Result().Hits[0].TitleStart + 2);
    SendMessageA(w.edtResult().Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(title.x + 1, title.y + 2));
    hand = GetCursor() == LoadCursor(nullptr, IDC_HAND);
    SendMessageA(w.edtResult().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(title.x + 1, title.y + 2));
    page = w.ActivePage();
    hit = w.CurrentHit();
    w.btnCloseClick();
  }));
  EXPECT_EQ(beepsAtTop, 1);
  EXPECT_EQ(beepsAtBottom, 2);
  EXPECT_TRUE(hand);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(hit, 0);
}

TEST_F(ResultWindow, FontDialogIsPresetAndANonNumberSizeIsAnError) {
  WriteSettings("[Result]\r\nFontNameMail=ＭＳ ゴシック\r\nFontSizeMail=11\r\nFontBoldMail=1\r\nFontSizeResult=abc\r\n");
  ui.fontAnswer = {"ＭＳ 明朝", 14, false, true};
  std::string manual = ParentDir(scratch.path()) + "share\\namazu\\doc\\ja\\manual.html";
  ASSERT_TRUE(ForceDirectories(ParentDir(manual)));
  WriteFileText(manual, "<html></html>");
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.mnuSettingFontClick(true);
    w.mnuSettingFontClick(false);
    w.mnuHelpNamazuClick();
    DeleteFileA(manual.c_str());
    w.mnuHelpNamazuClick();  // no manual installed: said so
    w.btnCloseClick();
  }));
  EXPECT_EQ(ui.opened, std::vector<std::string>{manual});
  ASSERT_EQ(ui.fontPresets.size(), 1u);
  EXPECT_EQ(ui.fontPresets[0].name, "ＭＳ ゴシック");
  EXPECT_EQ(ui.fontPresets[0].points, 11);
  EXPECT_TRUE(ui.fontPresets[0].bold);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].text, "フォントの設定は次回ウィンドウを開いたときから有効です。");
  EXPECT_EQ(ui.messages[0].flags, UINT(MB_OK | MB_ICONINFORMATION));
  EXPECT_EQ(ui.messages[1].caption, "エラー");
  EXPECT_EQ(ui.messages[2].text, "Namazu のマニュアルが見つかりません。\n" + manual);
  EXPECT_EQ(Read("Result", "FontNameMail"), "ＭＳ 明朝");
  EXPECT_EQ(Read("Result", "FontSizeMail"), "14");
  EXPECT_EQ(Read("Result", "FontBoldMail"), "0");
}

TEST_F(ResultWindow, PlacedOverTheHostOnTheScreenOrWhereSaved) {
  int screen = GetSystemMetrics(SM_CXSCREEN);
  SetWindowPos(host, nullptr, screen - 200, 100, 400, 300, SWP_NOZORDER);
  WriteSettings("[Result]\r\nSaveWindowSize=1\r\nWindowWidth=640\r\nWindowHeight=480\r\nWindowLeft=5\r\n");
  RECT atEdge = {}, saved = {};
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    atEdge = w.WindowRect();
    w.btnCloseClick();
  }));
  WriteSettings("[Result]\r\nSaveWindowPos=1\r\nWindowLeft=30\r\nWindowTop=abc\r\n");
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    saved = w.WindowRect();
    w.btnCloseClick();
  }));
  EXPECT_EQ(atEdge.right, screen);  // kept on the screen
  EXPECT_EQ(atEdge.right - atEdge.left, 640);
  EXPECT_EQ(atEdge.bottom - atEdge.top, 480);
  EXPECT_EQ(saved.left, 30);
  EXPECT_EQ(saved.top, 100 + (300 - (saved.bottom - saved.top)) / 2);  // not a number: centred
}

TEST_F(ResultWindow, TheMinimumSizeHoldsAndTheViewsFollowTheWindow) {
  WriteSettings("");
  RECT small = {}, view1 = {}, view2 = {};
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    SetWindowPos(w.Handle(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    small = w.WindowRect();
    SetWindowPos(w.Handle(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(w.edtResult().Handle(), &view1);
    w.ShowMail(0);
    GetWindowRect(w.edtMail().Handle(), &view2);
    w.btnCloseClick();
  }));
  EXPECT_GE(small.right - small.left, 450);
  EXPECT_GE(small.bottom - small.top, 300);
  EXPECT_GT(view1.right - view1.left, 537);
  EXPECT_EQ(view2.right - view2.left, view1.right - view1.left);
}

TEST_F(ResultWindow, EditItemsFollowTheFocusAndTheSelection) {
  WriteSettings("");
  // copy, quote (menu bar), copy, quote (popup) after each step
  std::vector<std::vector<bool>> states;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    auto record = [&] {
      w.UpdateEditItems();
      states.push_back({!Grayed(GetMenu(w.Handle()), 3, 0), !Grayed(GetMenu(w.Handle()), 3, 1),
                        !(GetMenuState(w.popEdit(), 0, MF_BYPOSITION) & MF_GRAYED),
                        !(GetMenuState(w.popEdit(), 1, MF_BYPOSITION) & MF_GRAYED)});
    };
    SetFocus(w.edtResult().Handle());
    record();
    w.edtResult().Edit().Select(0, 4);
    record();
    w.ShowMail(0);  // the mail view gets the focus
    record();
    SetFocus(Button(w, "閉じる"));
    record();
    w.btnCloseClick();
  }));
  EXPECT_EQ(states, (std::vector<std::vector<bool>>{{false, false, false, false},
                                                    {true, true, true, true},
                                                    {true, true, true, true},
                                                    {true, false, false, false}}));
}

// ---- quote copy ----

TEST_F(ResultWindow, QuoteCopyFromTheMailViewWithChosenHeaders) {
  WriteSettings("");
  std::vector<std::string> defaults;
  bool noneChecked = false, listEnabled = true;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.ShowMail(0);
    InNextModal([&](Form& f) {
      auto& d = dynamic_cast<TfrmCopyQuote&>(f);
      defaults = d.HeaderItems();
      noneChecked = IsChecked(d.rbtnNone) && WindowText(d.edtPrefix) == ">";
      listEnabled = IsWindowEnabled(d.lstHeaderList);
      SetChecked(d.rbtnNone, false);
      SetChecked(d.rbtnSelect, true);
      d.rbtnClick();
      d.SetCurrentItem(2);  // Subject:
      d.btnUpClick();
      d.btnUpClick();       // Subject: first
      d.SelectItem(1, true);  // From:
      d.btnOKClick();
    });
    w.EditCopyQuoteExecute();
    w.btnCloseClick();
  }));
  ASSERT_GE(defaults.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(defaults.begin(), defaults.begin() + 3),
            (std::vector<std::string>{"From:", "To:", "Subject:"}));
  EXPECT_TRUE(noneChecked);
  EXPECT_FALSE(listEnabled);
  std::vector<std::string> lines = SplitLines(ui.clipboard);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], ">Subject: 部長会議の議事録");  // header words decoded
  EXPECT_EQ(lines[1], ">From: 佐藤 部長 <sato@example.jp>");
  EXPECT_EQ(lines[2], ">");
  EXPECT_EQ(lines[3], ">");
  EXPECT_EQ(lines[4], ">各位");
  EXPECT_EQ(Read("QuoteCopy", "HeaderType"), "2");
  EXPECT_EQ(Read("QuoteCopy", "HeaderItem1"), "Subject:");
  EXPECT_EQ(Read("QuoteCopy", "HeaderSelected"), "1,2");
}

TEST_F(ResultWindow, QuoteCopyFromTheResultViewQuotesTheSelectionOnly) {
  WriteSettings("[QuoteCopy]\r\nHeaderType=1\r\n");
  bool groupDisabled = false, noneChecked = false;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    const TClickableInfo& hit = w.Result().Hits[0];
    SetFocus(w.edtResult().Handle());
    w.edtResult().Edit().Select(hit.TitleStart, hit.TitleEnd + 1);
    InNextModal([&](Form& f) {
      auto& d = dynamic_cast<TfrmCopyQuote&>(f);
      groupDisabled = !IsWindowEnabled(d.rbtnAll) && !IsWindowEnabled(d.grpHeaders);
      noneChecked = IsChecked(d.rbtnNone);
      SetWindowTextA(d.edtPrefix, "it's> ");
      ui.answers = {IDYES};
      d.btnSaveMarkClick();
      d.btnOKClick();
    });
    w.EditCopyQuoteExecute();
    w.btnCloseClick();
  }));
  EXPECT_TRUE(groupDisabled);
  EXPECT_TRUE(noneChecked);
  EXPECT_EQ(ui.clipboard, "it's> 1. メール1\r\n");
  EXPECT_EQ(Read("QuoteCopy", "DefaultPrefix"), "'it''s> '");
  EXPECT_EQ(Read("QuoteCopy", "HeaderType"), "1");  // not written from the result view
}

// The folder window goes while the result window (alone, or under the quote
// copy dialog) is open: both close as their close boxes would, the result
// window's session reaches the settings file, and the loops end.
TEST_F(ResultWindow, TheHostGoingClosesEveryWindowAndKeepsTheSession) {
  struct Case {
    const char* name;
    bool underQuoteCopy;
    bool destroyed;  // the host window destroyed without APCFolderClose
  };
  for (const Case& c : {Case{"closed", false, false}, Case{"closed under quote copy", true, false},
                        Case{"destroyed", false, true}, Case{"destroyed under quote copy", true, true}}) {
    SCOPED_TRACE(c.name);
    WriteSettings("[Search]\r\nListCount=20\r\n");
    if (!IsWindow(host)) host = standin::CreateFolderWindow("folder");
    auto go = [&] {
      if (c.destroyed) DestroyWindow(host);
      else APCFolderClose(host);
    };
    bool quoteCopyOpened = false;
    EXPECT_TRUE(Open([&](TfrmResult& w) {
      w.mnuListCountClick(TListCountItem::All);
      if (!c.underQuoteCopy) return go();
      w.ShowMail(0);
      InNextModal([&](Form&) {
        quoteCopyOpened = true;
        go();
      });
      w.EditCopyQuoteExecute();
    }));
    EXPECT_EQ(quoteCopyOpened, c.underQuoteCopy);
    EXPECT_EQ(Read("Search", "History1"), "会議");
    EXPECT_EQ(Read("Search", "ListCount"), "All");
    EXPECT_EQ(Form::ActiveModal(), nullptr);
  }
}

// A settings file another program holds at closing: 再試行 saves once it is
// free; キャンセル and then いいえ keep the window open with its session.
// A read-only one is never replaced and is told once.
TEST_F(ResultWindow, ASettingsFileThatCannotBeWrittenKeepsTheWindowOrIsLeftAlone) {
  WriteSettings("[Search]\r\nListCount=20\r\n");
  HANDLE lock = INVALID_HANDLE_VALUE;
  bool stayedOpen = false;
  std::vector<std::string> history;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.mnuListCountClick(TListCountItem::All);
    lock = CreateFileA(IniPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ui.answers = {IDCANCEL, IDNO};
    stayedOpen = !w.Close() && IsWindowVisible(w.Handle());
    history = w.KeywordHistory();
    ui.answers = {IDRETRY};
    ui.onMessage = [&] { CloseHandle(lock); };  // freed while the box is up
    w.Close();
    ui.onMessage = nullptr;
  }));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(history, (std::vector<std::string>{"会議"}));
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].text.find(std::string(kSaveFailedMessage) + IniPath() + "\n"), 0u);
  EXPECT_EQ(ui.messages[0].flags & MB_TYPEMASK, static_cast<UINT>(MB_RETRYCANCEL));
  EXPECT_EQ(ui.messages[1].text, kCloseWithoutSavingQuestion);
  EXPECT_EQ(ui.messages[2].flags & MB_TYPEMASK, static_cast<UINT>(MB_RETRYCANCEL));
  EXPECT_EQ(Read("Search", "ListCount"), "All");

  ui.messages.clear();
  std::string before = ReadFileText(IniPath());
  SetFileAttributesA(IniPath().c_str(), FILE_ATTRIBUTE_READONLY);
  for (int run = 0; run < 2; ++run)
    ASSERT_TRUE(Open([&](TfrmResult& w) {
      w.mnuListCountClick(TListCountItem::Fifty);
      w.btnCloseClick();
    }));
  DWORD attributes = GetFileAttributesA(IniPath().c_str());
  SetFileAttributesA(IniPath().c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(ReadFileText(IniPath()), before);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kReadOnlySettingsMessage + IniPath());
}

// N onto a hit whose mail is gone: the subject bar names that hit, marked,
// over an empty view, and P goes back to the mail before it.
TEST_F(ResultWindow, StepsOntoAVanishedMailKeepTheSubjectBarOnTheHit) {
  WriteSettings("");
  NamazuWrites(ResultFor(accountDir, {"user003.box/1.alm", "user003.box/gone.alm"}));
  std::string subjectOnGone, viewOnGone, subjectBack;
  int hitOnGone = -1;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.ShowMail(0);
    w.edtMailKeyPress('n');
    subjectOnGone = Text(w.pnlSubject());
    viewOnGone = w.edtMail().Text();
    hitOnGone = w.CurrentHit();
    w.edtMailKeyPress('p');
    subjectBack = Text(w.pnlSubject());
    w.btnCloseClick();
  }));
  EXPECT_EQ(hitOnGone, 1);
  EXPECT_EQ(subjectOnGone, "2. メール2" + std::string(kVanishedMark));
  EXPECT_EQ(viewOnGone, "");
  EXPECT_EQ(subjectBack, "1. メール1");
}

// A refused search shows its box once, also when the box lets the window's
// pending activations run (as a real box's loop does); an empty expression
// from the search dialog is refused by the window too.
TEST_F(ResultWindow, ARefusedSearchAtOpeningShowsOneBoxAndStartsNothingAfterIt) {
  struct Case {
    const char* name;
    int folders;
    std::string keyword;
    bool fromSearchDialog;
    std::string message;
  } cases[] = {{"no folder", 0, "会議", false, kNoFolderMessage},
               {"too long", 1, std::string(300, 'a'), false, kLongQueryMessage},
               {"empty from the search dialog", 1, "", true, kEmptyExpressionMessage}};
  WriteSettings("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    request.FolderCount = c.folders;
    request.Keyword = c.keyword;
    ui.onMessage = [] { ProcessMessages(); };
    ASSERT_TRUE(WhileModal([&] { OpenResultWindow(host, request, c.fromSearchDialog); },
                           [&](Form& f) {
                             ProcessMessages();
                             SendMessageA(f.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);  // as after the box
                             ProcessMessages();
                             dynamic_cast<TfrmResult&>(f).btnCloseClick();
                           }));
    ui.onMessage = nullptr;
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_EQ(NamazuRun(), "");
  }
}

// The focus goes back where it was when the window is active again after a
// dialog, the About box or another window.
TEST_F(ResultWindow, TheFocusComesBackAfterADialogOrAnotherWindow) {
  WriteSettings("");
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  std::vector<bool> back;
  ASSERT_TRUE(Open([&](TfrmResult& w) {
    w.ShowMail(0);
    HWND mail = w.edtMail().Handle();
    InNextModal([](Form& f) { f.SetModalResult(mrCancel); });  // Esc in the quote copy dialog
    w.EditCopyQuoteExecute();
    ProcessMessages();
    back.push_back(GetFocus() == mail);
    InNextModal([](Form& f) { f.SetModalResult(mrCancel); });  // the About box
    w.mnuHelpAboutClick();
    ProcessMessages();
    back.push_back(GetFocus() == mail);
    SetActiveWindow(other);
    ProcessMessages();
    SetActiveWindow(w.Handle());
    ProcessMessages();
    back.push_back(GetFocus() == mail);
    w.btnCloseClick();
  }));
  DestroyWindow(other);
  EXPECT_EQ(back, (std::vector<bool>{true, true, true}));
}
