// Starting programs: waiting, capturing into an output window, failures.
#include <gtest/gtest.h>

#include <functional>

#include "core/common/sjis.h"
#include "core/indexing/command_output.h"
#include "plugin/console/frm_window.h"
#include "plugin/console/run_command.h"
#include "plugin/win/raii.h"
#include "win/win_support.h"

using namespace tvp;
using namespace tvp::test;

namespace {

std::string Child(const std::string& args) { return "\"" + ProgramDir() + "tvp_child.exe\" " + args; }

class RunCommandTest : public testing::Test {
 protected:
  // A new window for each test, so its text, finished flag and dropped-line count start fresh.
  void SetUp() override { window = std::make_unique<TfrmWindow>(nullptr); }
  std::vector<std::string> Lines() { return SplitLines(window->edt.Text()); }

  // Collects the message boxes, clipboard text and opened links that the code under test produces,
  // so tests check them instead of the screen.
  RecordingUi ui;
  ScratchDir dir;
  std::unique_ptr<TfrmWindow> window;
};

}  // namespace

TEST_F(RunCommandTest, WaitingModesReturnOnlyWhenTheProgramHasEnded) {
  for (int mode : {rmHidden, rmNormal, rmMinimized}) {
    std::string file = dir.path() + "done" + std::to_string(mode);
    // No viewer is passed; the file must exist as soon as the call returns, which holds only if
    // RunCommand waited for the child to end.
    RunCommand(Child("touch \"" + file + "\" 300"), dir.path(), mode, nullptr);
    EXPECT_TRUE(FileExists(file)) << "mode " << mode;
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RunCommandTest, AMissingProgramIsReportedWithErrorCode2InEveryMode) {
  std::string missing = "\"" + dir.path() + "nothere.exe\" -x";
  // Capture mode is included, so a failed start is reported the same way with or without a viewer.
  for (int mode : {rmHidden, rmCapture, rmNormal, rmMinimized}) {
    RunCommand(missing, dir.path(), mode, &window->edt);
    ASSERT_EQ(ui.messages.size(), 1u) << "mode " << mode;
    // Error code 2 is the Windows file-not-found code; the text uses bare \n breaks and a
    // full-width colon in its last label, and the exact match checks both.
    EXPECT_EQ(ui.messages[0].text, "コマンドの実行に失敗しました。\n\n作業ディレクトリ: " + dir.path() +
                                       "\nコマンド: " + missing + "\nエラーコード： 2");
    // Even a start that failed marks the viewer finished, so its window can still be closed.
    EXPECT_EQ(window->edt.finished, 1);
    // Cleared each pass, so the size check counts only this mode's message.
    ui.messages.clear();
  }
}

TEST_F(RunCommandTest, UnknownModesDoNothing) {
  std::string file = dir.path() + "never";
  // 4 and -1 are outside the known modes: neither starts the child nor writes a header.
  RunCommand(Child("touch \"" + file + "\" 0"), dir.path(), 4, &window->edt);
  RunCommand(Child("touch \"" + file + "\" 0"), dir.path(), -1, &window->edt);
  EXPECT_FALSE(FileExists(file));
  EXPECT_FALSE(window->edt.HasLines());
}

TEST_F(RunCommandTest, CaptureShowsHeaderLinesAndOutputWithATrailingSpace) {
  RunCommand(Child("lines 3"), dir.path(), rmCapture, &window->edt);
  // Capture layout: WorkDir, "CommandLine: ", the command, two empty lines, each output line with
  // a space appended, and an empty last line.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"WorkDir: " + dir.path(), "CommandLine: ", Child("lines 3"), "", "",
                                                "line 1 ", "line 2 ", "line 3 ", ""}));
  EXPECT_EQ(window->edt.finished, 1);
}

TEST_F(RunCommandTest, CaptureRunsInTheWorkingDirectoryAndTakesStandardError) {
  RunCommand(Child("cwd"), dir.path(), rmCapture, &window->edt);
  RunCommand(Child("stderr"), dir.path(), rmCapture, &window->edt);
  auto lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), ExcludeTrailingBackslash(dir.path()) + " "), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "to stderr "), lines.end());
}

TEST_F(RunCommandTest, OutputWithoutLineFeedsWaitsForTheLineAndTheTailIsKept) {
  RunCommand(Child("chunks"), dir.path(), rmCapture, &window->edt);
  auto lines = Lines();
  ASSERT_GE(lines.size(), 9u);
  // Index 5 skips the five header lines; pieces without a line feed join into one line, and a tail
  // with no final line feed is still shown.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()),
            (std::vector<std::string>{"abcdefghi ", "second line ", "tail without a line feed ", ""}));
}

TEST_F(RunCommandTest, ACommandThatPrintsNothingStillGetsItsHeaderAndAnEmptyLine) {
  RunCommand(Child("silent"), dir.path(), rmCapture, &window->edt);
  // Six lines: the five header lines and the closing empty line.
  EXPECT_EQ(Lines().size(), 6u);
  EXPECT_EQ(Lines().back(), "");
  EXPECT_EQ(window->edt.finished, 1);
}

TEST_F(RunCommandTest, TwoCommandsInOneWindowAreSeparatedByTwoEmptyLines) {
  RunCommand(Child("lines 1"), dir.path(), rmCapture, &window->edt);
  RunCommand(Child("lines 2"), dir.path(), rmCapture, &window->edt);
  // After the first run's closing empty line come two more empty lines before the second header.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"WorkDir: " + dir.path(), "CommandLine: ", Child("lines 1"), "", "",
                                                "line 1 ", "", "", "", "WorkDir: " + dir.path(), "CommandLine: ",
                                                Child("lines 2"), "", "", "line 1 ", "line 2 ", ""}));
}

TEST_F(RunCommandTest, ALargeOutputArrivesWhole) {
  RunCommand(Child("lines 20000"), dir.path(), rmCapture, &window->edt);
  auto lines = Lines();
  // Five header lines, 20000 output lines and the closing empty line.
  ASSERT_EQ(lines.size(), 5u + 20000u + 1u);
  EXPECT_EQ(lines[5], "line 1 ");
  EXPECT_EQ(lines[5 + 19999], "line 20000 ");
}

// More than the pipe holds and more than the window keeps: what is kept is
// the end of the output, every line in order, and the count adds up.
TEST_F(RunCommandTest, AnOutputLargerThanThePipeAndTheWindowKeepsItsEndInOrder) {
  const int total = 400000;  // about 5 MB
  RunCommand(Child("lines " + std::to_string(total)), dir.path(), rmCapture, &window->edt);
  auto lines = Lines();
  const unsigned long long dropped = window->edt.DroppedLines();
  ASSERT_GT(dropped, 5u);  // the header and the first lines of output
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), DroppedLinesNotice(dropped));
  EXPECT_EQ(lines.back(), "");
  const int first = total - static_cast<int>(lines.size() - 2) + 1;
  // The dropped count covers the five header lines as well, so in that example it is 5 + 100000.
  EXPECT_EQ(dropped, 5u + static_cast<unsigned long long>(first - 1));
  for (size_t i = 1; i + 1 < lines.size(); ++i)
    ASSERT_EQ(lines[i], "line " + std::to_string(first + static_cast<int>(i) - 1) + " ") << "line " << i;
}

TEST_F(RunCommandTest, TheOutputWindowClosesOnlyWhenFinishedAndThenLeavesItsSlot) {
  OutputWindowSlot slot;
  TfrmWindow& shown = slot.Open(nullptr);
  shown.Show();
  // A finished flag of 0 stands for a running command, and Close refuses then.
  shown.edt.finished = 0;
  EXPECT_FALSE(shown.Close());
  EXPECT_TRUE(IsWindowVisible(shown.Handle()));
  EXPECT_EQ(slot.Get(), &shown);
  shown.edt.finished = 1;
  EXPECT_TRUE(shown.Close());
  EXPECT_FALSE(IsWindowVisible(shown.Handle()));
  EXPECT_EQ(slot.Get(), nullptr);
  // Closing a finished window empties the slot, so the next Open gives a window that is not
  // closed.
  EXPECT_FALSE(slot.Open(nullptr).Closed());  // the next need gets a new window
}

TEST_F(RunCommandTest, CopyPutsTheSelectionOnTheClipboard) {
  RunCommand(Child("lines 2"), dir.path(), rmCapture, &window->edt);
  // Without a selection the clipboard keeps what it holds.
  ui.clipboard = "kept";
  // Command 101 is the copy command this test sends; with nothing selected it must leave the
  // clipboard unchanged.
  SendMessageA(window->Handle(), WM_COMMAND, 101, 0);
  EXPECT_EQ(ui.clipboard, "kept");
  window->edt.View().Select(0, static_cast<int>(window->edt.Text().size()));
  SendMessageA(window->Handle(), WM_COMMAND, 101, 0);
  EXPECT_EQ(ui.clipboard, window->edt.Text());
  EXPECT_NE(ui.clipboard.find("line 1 \r\nline 2 \r\n"), std::string::npos);
}

namespace {

// A viewer that fails when the command's output arrives.
class FailingViewer : public OutputViewer {
 public:
  bool HasLines() const override { return false; }
  void AppendLines(const std::vector<std::string>& lines) override {
    // The first call passes, and so does any call whose first line is empty, so the header goes in
    // and the throw comes once real output arrives.
    if (++calls > 1 && !lines.empty() && lines[0] != "") throw std::bad_alloc();
  }
  void MoveCaretToEnd() override {}
  void RepaintNow() override {}
  void ScrollLines(int) override {}
  int calls = 0;
};

}  // namespace

TEST_F(RunCommandTest, AViewerThatThrowsLeavesTheWindowClosableAndNoHandleOpen) {
  FailingViewer viewer;
  DWORD before = 0, after = 0;
  // Handle counts before and after five throwing runs: any pipe or process handle left open on the
  // exception path would raise the count.
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &before));
  for (int i = 0; i < 5; ++i) {
    viewer.finished = 0;
    EXPECT_THROW(RunCommand(Child("lines 3"), dir.path(), rmCapture, &viewer), std::bad_alloc);
    // The finished flag is still set although AppendLines threw.
    EXPECT_EQ(viewer.finished, 1);
  }
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
  EXPECT_LE(after, before);
}

// Lines, the caret and a link: the link is underlined and a click opens it.
TEST_F(RunCommandTest, ALinkInTheOutputOpensWithAClick) {
  window->Show();
  window->edt.AppendLines({"mknmz: see http://www.namazu.org/ for help "});
  int pos = static_cast<int>(window->edt.Text().find("namazu.org"));
  const TextStyle* style = window->edt.View().StyleAt(pos);
  ASSERT_NE(style, nullptr);
  EXPECT_TRUE(style->Underline);
  POINT p = window->edt.View().PointAt(pos);
  // The +1 and +2 offsets put the click inside the character rather than on its edge.
  SendMessageA(window->edt.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x + 1, p.y + 2));
  SendMessageA(window->edt.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x + 1, p.y + 2));
  // The link opens without the trailing space that capture appends.
  EXPECT_EQ(ui.opened, std::vector<std::string>{"http://www.namazu.org/"});
  // Plain text opens nothing.
  SendMessageA(window->edt.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageA(window->edt.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(ui.opened.size(), 1u);
}

// The menu asked for from the keyboard (Shift+F10: x and y -1) opens at
// the caret, not at the screen's corner.
TEST_F(RunCommandTest, TheKeyboardPopupMenuOpensAtTheCaret) {
  window->Show();
  window->edt.AppendLines({"line one ", "line two "});
  // "line one " is 9 bytes and CR LF makes 11, so position 12 is the "i" of "line two".
  window->edt.View().SetCaret(12);
  POINT caret = window->edt.View().PointAt(12);
  ClientToScreen(window->edt.Handle(), &caret);
  // Starts far off-screen, so a menu that never appears fails both checks.
  RECT menu = {-100, -100, -100, -100};
  // Static because the timer callback is a captureless lambda.
  static RECT* seen;
  seen = &menu;
  // The timer fires inside the menu's modal loop; it finds the visible window of the standard menu
  // class, records its rectangle, and ends the menu so that SendMessage returns.
  UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
    if (HWND popup = FindWindowA("#32768", nullptr); popup && IsWindowVisible(popup)) {
      GetWindowRect(popup, seen);
      EndMenu();
    }
  });
  // x and y of -1 are what a keyboard request sends.
  SendMessageA(window->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window->edt.Handle()), MAKELPARAM(-1, -1));
  KillTimer(nullptr, timer);
  EXPECT_EQ(menu.left, caret.x);
  EXPECT_EQ(menu.top, caret.y);
}

// A long run keeps the last few megabytes and says how many lines went.
TEST_F(RunCommandTest, ALongRunKeepsItsLastLinesAndSaysHowManyWereDropped) {
  // Each line is 99 bytes plus CR LF, so 1000 lines make about 0.1 MB and 60 blocks about 6 MB.
  const std::string line(99, 'x');
  std::vector<std::string> block(1000, line);
  const int blocks = 60;  // 6 MB
  for (int b = 0; b < blocks; ++b) {
    block.back() = "last of block " + std::to_string(b);
    window->edt.AppendLines(block);
    // The limit must hold after every append, not only at the end.
    ASSERT_LE(window->edt.Text().size(), OutputView::kLimitBytes);
  }
  std::vector<std::string> lines = Lines();
  unsigned long long dropped = window->edt.DroppedLines();
  ASSERT_GT(dropped, 0u);
  EXPECT_EQ(lines.front(), DroppedLinesNotice(dropped));
  // Each appended line is either dropped or kept; the notice line is not counted among the kept
  // ones.
  EXPECT_EQ(dropped + lines.size() - 1, static_cast<unsigned long long>(blocks) * 1000);
  EXPECT_EQ(lines.back(), "last of block " + std::to_string(blocks - 1));
  EXPECT_EQ(window->edt.View().LineCount(), static_cast<int>(lines.size()) + 1);
}

namespace {

// A thread timer whose first tick, dispatched while a command runs, does
// `action` once the file `ready` exists ("" for at once).
struct TickDuringRun {
  // Static because the timer callback cannot capture; only one instance exists at a time.
  static TickDuringRun* current;
  TickDuringRun(std::string ready, std::function<void()> action) : ready(std::move(ready)), action(std::move(action)) {
    current = this;
    timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { current->Tick(); });
  }
  ~TickDuringRun() {
    KillTimer(nullptr, timer);
    current = nullptr;
  }
  void Tick() {
    // The timer stays alive until the ready file appears; done keeps the action to a single run.
    if (done || (!ready.empty() && !FileExists(ready))) return;
    done = true;
    action();
  }
  std::string ready;
  std::function<void()> action;
  UINT_PTR timer = 0;
  bool done = false;
};
TickDuringRun* TickDuringRun::current = nullptr;

bool ProcessEnded(DWORD id) {
  UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
  // A process that can no longer be opened counts as ended; otherwise it gets up to 5 s to end.
  return !process || WaitForSingleObject(process.Get(), 5000) == WAIT_OBJECT_0;
}

}  // namespace

// The child ends only when a timer of this thread has fired: a runner that
// waits without handling messages would hang here for a minute and fail.
TEST_F(RunCommandTest, ATimerFiresWhileAWaitedProgramRuns) {
  for (int mode : {rmHidden, rmNormal, rmMinimized, rmCapture}) {
    std::string release = dir.path() + "release" + std::to_string(mode);
    // With no ready file the release is written on the first tick, which happens only if
    // RunCommand dispatches messages while it waits.
    TickDuringRun tick("", [&] { WriteFileText(release, ""); });
    RunResult run = RunCommand(Child("wait \"" + release + "\""), dir.path(), mode, &window->edt);
    EXPECT_TRUE(tick.done) << "mode " << mode;
    EXPECT_TRUE(run.started && !run.stopped) << "mode " << mode;
  }
}

// A stop asked for while the program runs ends it and what it started.
TEST_F(RunCommandTest, AStopEndsTheProgramAndItsChildren) {
  for (int mode : {rmHidden, rmNormal, rmCapture}) {
    std::string never = dir.path() + "never", pidFile = dir.path() + "pid" + std::to_string(mode);
    RunStop stop;
    // The stop is requested only after the child has written its pid file, so there is a running
    // process to end.
    TickDuringRun tick(pidFile, [&] { stop.Request(); });
    RunResult run = RunCommand(Child("tree \"" + never + "\" \"" + pidFile + "\""), dir.path(), mode, &window->edt,
                               &stop);
    ASSERT_TRUE(tick.done) << "mode " << mode;
    EXPECT_TRUE(run.stopped) << "mode " << mode;
    // The pid read from the file must have ended within 5 s, which shows that the stop reached it.
    EXPECT_TRUE(ProcessEnded(std::stoul(ReadFileText(pidFile)))) << "mode " << mode;
  }
  // The RunStop lived only inside one loop pass, so the viewer must not keep pointing at it
  // afterwards.
  EXPECT_EQ(window->edt.stop, nullptr);
  EXPECT_EQ(window->edt.finished, 1);
}

TEST_F(RunCommandTest, AHiddenRunGivesItsExitCodeAndStandardError) {
  RunResult run = RunCommand(Child("stderr 3"), dir.path(), rmHidden, nullptr);
  EXPECT_TRUE(run.started);
  EXPECT_FALSE(run.stopped);
  // The argument 3 comes back as the exit code, and standard error is collected even though there
  // is no viewer.
  EXPECT_EQ(run.exitCode, 3u);
  EXPECT_EQ(run.errorText, "to stderr\r\n");
  // A child that writes nothing to standard error gives an empty text.
  EXPECT_EQ(RunCommand(Child("lines 2"), dir.path(), rmHidden, nullptr).errorText, "");
}
