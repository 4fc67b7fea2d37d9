// A search as the result window runs it, without the window: refusals, the
// configuration file and command line of both Namazu versions with a fake
// namazu (tvp_child copied as namazu.exe), the result file's outcomes, a
// configuration file that cannot be written, and one search with the real
// Namazu over two indexed folders of the sample account. What the window
// shows of a search is tested with the window.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/common/sjis.h"
#include "core/common/paths.h"
#include "hostile_expressions.h"
#include "plugin/win/file_utils.h"
#include "plugin/win/win_fs.h"
#include "plugin/search/run_search.h"
#include "plugin/host/settings_store.h"
#include "plugin/dll/exports.h"
#include "standin-host/standin.h"
#include "win/win_support.h"

using namespace tvp;
using namespace tvp::test;

namespace {

// Namazu 2's result for the folders 表計算 and 郵便受け (LF line ends).
std::string SmallResult(const std::string& mailbox) {
  std::string box = PathToUrl(mailbox);
  std::string s = "検索結果\n\n参考ヒット数: \n(/x/Namazu/b001/b004) [ foo: 1 ] \n(/x/Namazu/inbox) [ foo: 2 ] \n\n"
                  "検索式にマッチする 3 個の文書が見つかりました。\n\n";
  const char* titles[] = {"予算の件", "Re: foo", "会議"};
  for (int n = 1; n <= 3; ++n)
    s += std::to_string(n) + ". " + titles[n - 1] + " (スコア: 5)\n著者: a@example.jp\n日付: Mon, 1 Jan 2024\n" +
         box + "inbox.box/" + std::to_string(n) + ".alm (100 bytes)\n\n\n\n\n";
  return s + "現在のリスト: 1 - 3\n\n";
}

class RunSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(APCStartUp(0), -1);
    account = scratch.path() + "acct\\";
    indexRoot = account + "Namazu";
    ASSERT_TRUE(ForceDirectories(indexRoot));
    ASSERT_TRUE(CopyFileA((ProgramDir() + "tvp_child.exe").c_str(), (scratch.path() + "namazu.exe").c_str(), FALSE));
    standin::SetAccount(account);
    standin::SetMailbox(scratch.path());
    host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);

    TTVPSettings& s = settings;
    s.NamazuVersion = "2.0";
    s.namazuPath = scratch.path() + "namazu.exe";
    s.DateOption = "--late,--early";
    s.Createnamazurc = true;
    s.Color = true;
    s.RenameToFolderName = true;
    TFolderInfo inbox, sheet;
    inbox.Title = "郵便受け";
    inbox.IndexPath = indexRoot + "\\inbox\\";
    sheet.Title = "表計算";
    sheet.IndexPath = indexRoot + "\\b001\\b004\\";
    folders = {inbox, sheet};
    request.FolderCount = 2;
    request.FolderIndexes = {1, 0};
  }
  void TearDown() override { DestroyWindow(host); }

  SearchInput Input() const { return {host, settings, folders, request, menu}; }
  // A search as the result window makes it: planned, and run unless refused.
  SearchRun Search(const std::string& expression) {
    plan = PlanSearch(Input(), expression);
    if (!plan.Refusal.empty()) return {};
    PrepareSearch(Input(), plan);
    return RunNamazu(Input(), plan);
  }

  // What the fake namazu writes as its result; without a call, nothing.
  void NamazuWrites(const std::string& text) { WriteFileText(scratch.path() + "namazu-fake.txt", text); }
  bool NamazuRan() const { return FileExists(scratch.path() + "namazu-fake.log"); }
  // The working directory and the command line the fake namazu was started with.
  std::vector<std::string> NamazuLog() const { return SplitLines(ReadFileText(scratch.path() + "namazu-fake.log")); }
  std::string ResultFile() const { return indexRoot + "\\result.txt"; }
  std::string Fake() const { return "\"" + scratch.path() + "namazu.exe\""; }

  RecordingUi ui;
  ScratchDir scratch;
  std::string account, indexRoot;
  HWND host = nullptr;
  TTVPSettings settings;
  std::vector<TFolderInfo> folders;
  TTVPSearchInfo request;
  TResultMenuState menu;
  SearchPlan plan;  // of the last Search
};

}  // namespace

TEST_F(RunSearchTest, RefusedSearchesSayWhyAndRunNothing) {
  struct Case {
    int folders;
    std::string expression, message;
    bool indexed;
  } cases[] = {
      {0, "foo", "検索するフォルダを選択してください。", true},
      {2, "", "検索式を入力してください。", true},
      {2, " \t\r\n", "検索式を入力してください。", true},
      {2, "　", "検索式を入力してください。", true},
      {2, " 　\t　 ", "検索式を入力してください。", true},
      {2, "foo", "このアカウントにはまだインデックスがありません。先にインデックスを作成してください。\n" + indexRoot,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    request.FolderCount = c.folders;
    if (!c.indexed) RemoveTree(indexRoot + "\\");
    SearchRun run = Search(c.expression);
    EXPECT_EQ(plan.Refusal, c.message);
    EXPECT_TRUE(run.Result.Hits.empty());
  }
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(NamazuRan());
  EXPECT_FALSE(FileExists(indexRoot + "\\namazurc"));
}

TEST_F(RunSearchTest, Namazu2RunsInTheIndexRootWithNamazurcAndRendersTheResult) {
  WriteFileText(account + "tarvikp.ini", "[AltURL]\r\nx1=D:\\alt\\mail\r\nx3=E:\\never\r\n");
  WriteFileText(ResultFile(), "an old result");
  NamazuWrites(SmallResult(scratch.path()));
  SearchRun run = Search("会議 foo");

  std::string line = Fake() + " --sort=score --max=\"20\" --output=\"result.txt\"  -- \"会議 foo\" +b001/b004 +inbox";
  std::vector<std::string> log = NamazuLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(EqualsNoCase(log[0], indexRoot)) << log[0];
  EXPECT_EQ(log[1], line);
  EXPECT_EQ(plan.CommandLine, line);
  EXPECT_EQ(plan.IndexRoot, indexRoot);
  EXPECT_EQ(ReadFileText(indexRoot + "\\namazurc"),
            "INDEX        \"" + ReplaceAll(indexRoot, "\\", "/") + "\"\r\nLang        ja_JP.SJIS\r\n"
            "MaxHit        100000000\r\nMaxMatch        100000000\r\n"
            "REPLACE        \"x1/\"        \"/D|/alt/mail\"\r\n"
            "REPLACE        account/        \"" + PathToUrl(account) + "\"\r\n");
  EXPECT_FALSE(FileExists(indexRoot + "\\namazu.conf"));

  ASSERT_EQ(run.Result.Hits.size(), 3u);
  EXPECT_EQ(run.Result.Hits[0].TitleText, "1. 予算の件");
  EXPECT_EQ(run.Result.Hits[2].Path, PathToUrl(scratch.path()) + "inbox.box/3.alm");
  EXPECT_TRUE(Contains(run.Result.Text, "「表計算」  [ foo: 1 ] \r\n「郵便受け」  [ foo: 2 ] "));
  EXPECT_EQ(run.Result.Words, (std::vector<std::string>{"会議", "foo"}));
  EXPECT_EQ(run.Problem, "");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(FileExists(ResultFile()));
}

TEST_F(RunSearchTest, Namazu13WritesNamazuConfUnlessToldNotAndNamesTheResultFileInFull) {
  settings.NamazuVersion = "1.3";
  menu.Sort = TSortItem::Subject;  // no sort option in 1.3
  menu.ContentsOff = true;
  menu.ListCount = TListCountItem::Hundred;
  NamazuWrites(SmallResult(scratch.path()));
  SearchRun run = Search("\"a b\"");

  std::string line = Fake() + " -s -n 100 -f namazu.conf -o \"" + ResultFile() + "\"  \"\\\"a b\\\"\" b001/b004 inbox";
  EXPECT_EQ(NamazuLog()[1], line);
  EXPECT_EQ(plan.CommandLine, line);
  EXPECT_EQ(ReadFileText(indexRoot + "\\namazu.conf"),
            "INDEX\t\"" + ReplaceAll(indexRoot, "\\", "/") + "\"\nREPLACE\taccount/\t\"" + PathToUrl(account) + "\"\n");
  EXPECT_FALSE(FileExists(indexRoot + "\\namazurc"));
  EXPECT_EQ(run.Result.Hits.size(), 3u);
  EXPECT_FALSE(FileExists(ResultFile()));

  // With Createnamazurc "0" the user's own file is used as it is.
  settings.Createnamazurc = false;
  WriteFileText(indexRoot + "\\namazu.conf", "mine");
  run = Search("\"a b\"");
  EXPECT_EQ(NamazuLog()[1], line);
  EXPECT_EQ(ReadFileText(indexRoot + "\\namazu.conf"), "mine");
  EXPECT_EQ(run.Result.Hits.size(), 3u);
}

TEST_F(RunSearchTest, AnEmptyResultFileIsAProblemAndKept) {
  NamazuWrites("");
  SearchRun run = Search("foo");
  EXPECT_EQ(run.Problem, "検索結果のファイルのサイズが 0 バイトです。\n" + ResultFile());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(FileExists(ResultFile()));
  EXPECT_TRUE(run.Result.Hits.empty());
}

TEST_F(RunSearchTest, AMissingResultFileIsAProblemAlsoAfterAnOldOne) {
  WriteFileText(ResultFile(), "an old result");
  SearchRun run = Search("foo");  // namazu writes nothing
  ASSERT_TRUE(NamazuRan());
  EXPECT_EQ(run.Problem, "検索結果のファイルが見つかりません。\n" + ResultFile());
  EXPECT_TRUE(run.Result.Text.empty());

  // A namazu that cannot be started: its own message, then the missing file.
  settings.namazuPath = scratch.path() + "missing\\namazu.exe";
  run = Search("foo");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].flags, UINT(MB_OK | MB_ICONERROR));
  EXPECT_TRUE(Contains(ui.messages[0].text, "missing\\namazu.exe")) << ui.messages[0].text;
  EXPECT_EQ(run.Problem, "検索結果のファイルが見つかりません。\n" + ResultFile());
  EXPECT_EQ(plan.CommandLine,
            "\"" + settings.namazuPath + "\" --sort=score --max=\"20\" --output=\"result.txt\"  -- \"foo\" +b001/b004 +inbox");
}

// Both stop the search before namazu runs; the window reports them.
TEST_F(RunSearchTest, AConfigurationFileThatCannotBeWrittenOrAnOldResultThatStaysStopTheSearch) {
  ASSERT_TRUE(CreateDirectoryA((indexRoot + "\\namazurc").c_str(), nullptr));  // in the way of the file
  NamazuWrites(SmallResult(scratch.path()));
  try {
    Search("foo");
    ADD_FAILURE() << "no FileError";
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), indexRoot + "\\namazurc");
    EXPECT_TRUE(Contains(e.reason(), SystemErrorText(ERROR_ACCESS_DENIED))) << e.reason();
  }
  EXPECT_FALSE(NamazuRan());
  EXPECT_FALSE(FileExists(ResultFile()));
  EXPECT_TRUE(ui.messages.empty());

  // An old result that cannot be removed is never taken for the new one.
  RemoveDirectoryA((indexRoot + "\\namazurc").c_str());
  WriteFileText(ResultFile(), SmallResult(scratch.path()));
  ASSERT_TRUE(SetFileAttributesA(ResultFile().c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_THROW(Search("foo"), FileError);
  EXPECT_FALSE(NamazuRan());
  SetFileAttributesA(ResultFile().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The real Namazu through the test build's bridge (perl.exe and namazu.exe
// that run Debian's mknmz and namazu): two folders of the sample account are
// indexed the way the index update does it, then searched for their own words.
TEST_F(RunSearchTest, RealNamazuFindsTheMailsOfTheTwoIndexedFolders) {
  std::string real = scratch.path() + "アカウント 1\\";
  CopyTree(SourceDir() + "samples\\account", real);
  standin::SetAccount(real);
  standin::SetMailbox(scratch.path());
  settings = EnsureAndLoadSettings(host);
  settings.PerlPath = ShimDir() + "perl.exe";
  settings.namazuPath = ShimDir() + "namazu.exe";
  folders = LoadFolderTree(DiskFileSystem(), real, "");
  ASSERT_EQ(folders.size(), 10u);
  ASSERT_NO_FATAL_FAILURE(IndexFolders(settings, folders, real, {0, 8}));  // 郵便受け, 会議録
  request.FolderCount = 2;
  request.FolderIndexes = {8, 0};
  // A replacement with a blank in it must not break namazurc.
  WriteFileText(real + "tarvikp.ini", ReadFileText(real + "tarvikp.ini") + "[AltURL]\r\nx1=d:\\old mail\\\r\n");

  SearchRun run = Search("inboxonly or minutesonly");
  EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
  EXPECT_EQ(run.Problem, "");
  EXPECT_EQ(plan.IndexRoot, real + "Namazu");
  const TRenderedResult& result = run.Result;
  ASSERT_EQ(result.Hits.size(), 10u) << result.Text;
  int inbox = 0, minutes = 0;
  for (size_t i = 0; i < result.Hits.size(); ++i) {
    const TClickableInfo& hit = result.Hits[i];
    EXPECT_TRUE(StartsWith(hit.TitleText, std::to_string(i + 1) + ". ")) << hit.TitleText;
    std::string file = UrlToPath(hit.Path);
    EXPECT_TRUE(FileExists(file)) << file;
    inbox += StartsWith(LowerAscii(file), LowerAscii(real + "Inbox.box\\"));
    minutes += StartsWith(LowerAscii(file), LowerAscii(real + "user003.box\\"));
  }
  EXPECT_EQ(inbox, 6);
  EXPECT_EQ(minutes, 4);
  // The hit-count block names the folders in the order of the request.
  size_t first = result.Text.find("「会議録」  "), second = result.Text.find("「郵便受け」  ");
  EXPECT_NE(first, std::string::npos) << result.Text.substr(0, 400);
  EXPECT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_FALSE(FileExists(real + "Namazu\\result.txt"));

  // Expressions that broke the command line reach namazu as one query:
  // namazu lists its words for each index.
  for (const auto& [expression, counts] : test::kHostileExpressions) {
    run = Search(expression);
    EXPECT_EQ(plan.Refusal, "") << expression;
    EXPECT_EQ(run.Problem, "") << expression;
    EXPECT_NE(run.Result.Text.find("「郵便受け」 " + counts), std::string::npos)
        << expression << "\n" << run.Result.Text.substr(0, 400);
  }
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(FileExists(real + "Namazu\\evil.txt"));
  // 40 KB: the command line would be longer than Windows takes.
  Search(std::string(40 * 1024, 'a'));
  EXPECT_EQ(plan.Refusal, kLongExpressionMessage);
  // namazu takes 256 bytes of query and silently gives nothing for more: said plainly.
  Search(std::string(256, 'a'));
  EXPECT_EQ(plan.Refusal, "");
  Search(std::string(257, 'a'));
  EXPECT_EQ(plan.Refusal, kLongQueryMessage);
}

// What the real namazu says when it cannot search reaches the user: an index
// that is missing or locked is named in its result (it exits 0 and writes
// nothing on standard error); a query it finds too long and a configuration
// file it cannot read leave an empty result, and its own words follow the
// message.
TEST_F(RunSearchTest, RealNamazuTellsWhyItCannotSearch) {
  std::string real = scratch.path() + "acct2\\";
  CopyTree(SourceDir() + "samples\\account", real);
  standin::SetAccount(real);
  settings = EnsureAndLoadSettings(host);
  settings.PerlPath = ShimDir() + "perl.exe";
  settings.namazuPath = ShimDir() + "namazu.exe";
  folders = LoadFolderTree(DiskFileSystem(), real, "");
  ASSERT_NO_FATAL_FAILURE(IndexFolders(settings, folders, real, {0}));  // 郵便受け
  std::string root = real + "Namazu\\", emptyResult = ResultFileProblem(true, 0, root + "result.txt");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string problem;  // its start; the box then holds namazu's message
    std::string inResult;
  } cases[] = {
      {"missing index", [&] { request.FolderIndexes = {8}; }, "", "(インデックスが開けませんでした)"},
      {"locked index",
       [&] {
         request.FolderIndexes = {0};
         WriteFileText(folders[0].IndexPath + "NMZ.lock", "");
       },
       "", "(インデックスは保守作業の最中です)"},
      {"query too long (past the plug-in's own refusal)",
       [&] { DeleteFileA((folders[0].IndexPath + "NMZ.lock").c_str()); }, emptyResult + "\n\nnamazu のメッセージ:\n",
       ""},
      {"broken namazurc",
       [&] {
         settings.Createnamazurc = false;
         WriteFileText(root + "namazurc", "FooBar x\r\n");
       },
       emptyResult + "\n\nnamazu のメッセージ:\n", ""},
  };
  request.FolderCount = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    plan = PlanSearch(Input(), "inboxonly");
    ASSERT_EQ(plan.Refusal, "");
    if (std::string(c.name).rfind("query", 0) == 0) {
      for (std::string& line : plan.RunCommandLines)
        line = ReplaceAll(line, "\"inboxonly\"", "\"" + std::string(300, 'a') + "\"");
    }
    PrepareSearch(Input(), plan);
    SearchRun run = RunNamazu(Input(), plan);
    if (c.problem.empty()) {
      EXPECT_EQ(run.Problem, "");
      EXPECT_NE(run.Result.Text.find(c.inResult), std::string::npos) << run.Result.Text;
    } else {
      EXPECT_EQ(run.Problem.rfind(c.problem, 0), 0u) << run.Problem;
      EXPECT_GT(run.Problem.size(), c.problem.size() + 8) << run.Problem;  // namazu's line follows
      EXPECT_NE(run.Problem.find("namazu: "), std::string::npos) << run.Problem;
    }
  }
  EXPECT_TRUE(ui.messages.empty());
}
