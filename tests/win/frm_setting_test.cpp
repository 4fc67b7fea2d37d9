// The settings dialog, opened through APCSetup and driven inside its modal
// loop: what it shows for a settings file, what OK and Cancel leave in the
// file, the browse and defaults buttons, and the command-line help.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "core/common/sjis.h"
#include "plugin/win/win_fs.h"
#include "plugin/settings/frm_setting.h"
#include "plugin/dll/exports.h"
#include "plugin/win/controls.h"
#include "win/dialog_support.h"
#include "win/sample_account.h"

using namespace tvp;
using namespace tvp::test;

namespace {

// The help window is looked up by this top-level title; FindWindowA returns the first window that
// matches.
const char kHelpCaption[] = "コマンドライン・オプション";

class SettingDialog : public SampleAccount<> {
 protected:
  void SetUp() override {
    SampleAccount::SetUp();
    // The host is made visible for each test; the placement test measures the dialog against the
    // host's rectangle.
    ShowWindow(host, SW_SHOW);
  }
  bool Open(const std::function<void(TfrmSetting&)>& drive) {
    // APCSetup opens the dialog over `host`; the cast throws std::bad_cast if another form comes
    // up.
    return WhileModal([&] { APCSetup(host); }, [&](Form& f) { drive(dynamic_cast<TfrmSetting&>(f)); });
  }
  // BM_CLICK runs the button's handler as a user click would, and toggles check boxes.
  static void Click(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }
  static std::string HelpText() {
    HWND help = FindWindowA(nullptr, kHelpCaption);
    // Reads the help window's first child. A missing window yields a marker string, so the test
    // fails on a text mismatch rather than on an empty text.
    return help ? WindowText(GetWindow(help, GW_CHILD)) : "(no help window)";
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // Searching again from one past each hit counts overlapping hits: "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

}  // namespace

TEST_F(SettingDialog, OpensCentredOverTheHostAndKeptOnTheScreen) {
  LONG screenW = GetSystemMetrics(SM_CXSCREEN);
  LONG screenH = GetSystemMetrics(SM_CYSCREEN);
  // The second host position sits near the bottom-right corner, so a centred dialog would run off
  // the screen.
  for (POINT hostAt : {POINT{100, 80}, POINT{screenW - 150, screenH - 100}}) {
    SetWindowPos(host, nullptr, hostAt.x, hostAt.y, 500, 400, SWP_NOZORDER);
    RECT h, d = {};
    GetWindowRect(host, &h);
    std::string caption;
    int page = -1;
    ASSERT_TRUE(Open([&](TfrmSetting& dlg) {
      d = dlg.WindowRect();
      caption = dlg.Caption();
      page = dlg.ActivePage();
      dlg.btnCancelClick();
    }));
    EXPECT_EQ(caption, "Tarvik for Namazu [設定]");
    EXPECT_EQ(page, TfrmSetting::tab1);
    LONG w = d.right - d.left, ht = d.bottom - d.top;
    // Centred over the host unless that would pass the screen's right or bottom edge. Example:
    // with the host at screenW-150 and 500 wide, the centre puts the dialog's left at
    // screenW-250+(500-w)/2, which exceeds screenW-w for any w above 0, so the left is clamped to
    // screenW-w.
    EXPECT_EQ(d.left, std::min(h.left + (h.right - h.left - w) / 2, screenW - w));
    EXPECT_EQ(d.top, std::min(h.top + (h.bottom - h.top - ht) / 2, screenH - ht));
  }
}

TEST_F(SettingDialog, LowerCaseStartupIsStoredBackWithTheCounterResetAndABadIntervalAs30) {
  // Lower-case "startup" is still recognised; "abc" is no number, so 30 is shown and saved.
  WriteFileText(IniPath(), "[Mknmz]\r\nWhen=startup\r\nIntervalCountMail=abc\r\nNowCountMail=9\r\n");
  bool update1 = false, editEnabled = false;
  std::string shown;
  ASSERT_TRUE(Open([&](TfrmSetting& d) {
    // The radio button for startup must be both checked and holding the focus.
    update1 = IsChecked(d.rbtnUpdate1) && GetFocus() == d.rbtnUpdate1;
    editEnabled = IsWindowEnabled(d.edtNumberOfMail);
    shown = WindowText(d.edtNumberOfMail);
    d.btnOKClick();
  }));
  EXPECT_TRUE(update1);
  EXPECT_TRUE(editEnabled);
  EXPECT_EQ(shown, "30");
  EXPECT_EQ(Read("Mknmz", "When"), "StartUp");
  EXPECT_EQ(Read("Mknmz", "IntervalCountMail"), "30");
  // OK writes the counter back as 0 even though the file held 9.
  EXPECT_EQ(Read("Mknmz", "NowCountMail"), "0");
}

TEST_F(SettingDialog, DisabledControlsKeepAndSaveTheirValues) {
  WriteFileText(IniPath(), "[Mknmz]\r\nWhen=StartUp\r\nNowCountMail=9\r\nShowWindow=0\r\nInDosPromptWindow=1\r\n"
                           "Minimize=1\r\n");
  bool disabledAtFirst = false, enabledByClick = false, countDisabled = false;
  ASSERT_TRUE(Open([&](TfrmSetting& d) {
    // ShowWindow=0 loads with the two dependent check boxes disabled.
    disabledAtFirst = !IsWindowEnabled(d.chkInDosWindow) && !IsWindowEnabled(d.chkMinimize);
    d.ShowPage(TfrmSetting::tab3);
    Click(d.chkShowWindow);
    enabledByClick = IsWindowEnabled(d.chkInDosWindow) && IsWindowEnabled(d.chkMinimize);
    // A second click turns ShowWindow off again, so the disabled boxes must still save their
    // loaded value 1.
    Click(d.chkShowWindow);
    d.ShowPage(TfrmSetting::tab1);
    SetWindowTextA(d.edtNumberOfMail, "15");
    Click(d.rbtnUpdate3);
    // The third update choice disables the count edit but leaves its up-down enabled; the typed 15
    // is still saved.
    countDisabled = !IsWindowEnabled(d.edtNumberOfMail) && IsWindowEnabled(d.UpDown1);
    d.btnOKClick();
  }));
  EXPECT_TRUE(disabledAtFirst);
  EXPECT_TRUE(enabledByClick);
  EXPECT_TRUE(countDisabled);
  EXPECT_EQ(Read("Mknmz", "ShowWindow"), "0");
  EXPECT_EQ(Read("Mknmz", "InDosPromptWindow"), "1");
  EXPECT_EQ(Read("Mknmz", "Minimize"), "1");
  EXPECT_EQ(Read("Mknmz", "When"), "UserOperation");
  EXPECT_EQ(Read("Mknmz", "IntervalCountMail"), "15");
  EXPECT_EQ(Read("Mknmz", "NowCountMail"), "0");
}

TEST_F(SettingDialog, DefaultsButtonsFollowTheLoadedNamazuVersion) {
  // For each version the default buttons must fill the fields, the date option included, with what
  // DefaultCommands gives for the NamazuVersion read from the file.
  for (const char* version : {"2.0", "1.3"}) {
    WriteFileText(IniPath(), std::string("[Command]\r\nNamazuVersion=") + version +
                                 "\r\nPerlPath=p\r\nmknmzPath=m\r\nnamazuPath=n\r\nmknmzOption=x\r\nnamazuOption=y\r\n");
    std::vector<std::string> shown;
    ASSERT_TRUE(Open([&](TfrmSetting& d) {
      Click(d.btnDefaultPath);
      Click(d.btnDefautOption);
      for (HWND c : {d.edtPerlPath, d.edtMknmzPath, d.edtNamazuPath, d.edtMknmzOption, d.edtNamazuOption,
                     d.cboDateOption})
        shown.push_back(WindowText(c));
      d.btnCancelClick();
    }));
    CommandDefaults x = DefaultCommands(version);
    EXPECT_EQ(shown, (std::vector<std::string>{x.PerlPath, x.mknmzPath, x.namazuPath, x.mknmzOption, x.namazuOption,
                                               x.DateOption}))
        << version;
  }
}

TEST_F(SettingDialog, BrowseStartsInTheFieldsDirectoryWithTheLoadedName) {
  WriteFileText(IniPath(), "[Command]\r\nPerlPath=C:\\Perl\\bin\\perl.exe\r\nmknmzPath=C:\\nmz\\mknmz\r\n"
                           "namazuPath=C:\\nmz\\namazu.exe\r\n");
  // Each case names a path field and its browse handler. It gives the text typed into the field,
  // the file the dialog returns (empty means cancelled), the file name the dialog must be given,
  // its filter, and the field's text afterwards.
  const struct {
    HWND TfrmSetting::*field;
    void (TfrmSetting::*click)();
    const char *typed, *chosen, *loaded, *filter, *after;
  } cases[] = {
      {&TfrmSetting::edtPerlPath, &TfrmSetting::btnBrowse1Click, "D:\\表\\perl.exe", "E:\\p.exe",
       "C:\\Perl\\bin\\perl.exe", "実行ファイル(*.exe)|*.EXE", "E:\\p.exe"},
      {&TfrmSetting::edtMknmzPath, &TfrmSetting::btnBrowse2Click, "D:\\mknmz", "", "C:\\nmz\\mknmz",
       "すべてのファイル(*.*)|*.*", "D:\\mknmz"},  // cancelled
      {&TfrmSetting::edtNamazuPath, &TfrmSetting::btnBrowse3Click, "namazu.exe", "E:\\n.exe", "C:\\nmz\\namazu.exe",
       "実行ファイル(*.exe)|*.EXE", "E:\\n.exe"},
  };
  // Start directories follow the typed text rather than the loaded path: "D:\表\perl.exe" gives
  // "D:\表", "D:\mknmz" gives "D:\", and a bare "namazu.exe" gives an empty directory.
  const char* dirs[] = {"D:\\表", "D:\\", ""};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    ui.fileDialogs.clear();
    // Each case queues its own answer for the file dialog and clears earlier records, so exactly
    // one dialog is recorded.
    ui.fileChoice = c.chosen;
    std::string after;
    HWND dialog = nullptr;
    ASSERT_TRUE(Open([&](TfrmSetting& d) {
      dialog = d.Handle();
      SetWindowTextA(d.*c.field, c.typed);
      (d.*c.click)();
      after = WindowText(d.*c.field);
      d.btnCancelClick();
    }));
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].owner, dialog);
    EXPECT_EQ(ui.fileDialogs[0].initialDir, dirs[i]);
    EXPECT_EQ(ui.fileDialogs[0].fileName, c.loaded);
    EXPECT_EQ(ui.fileDialogs[0].filter, c.filter);
    // A cancelled browse leaves the typed text in the field; a chosen file replaces it.
    EXPECT_EQ(after, c.after);
  }
}

TEST_F(SettingDialog, OkKeepsEveryKeyWithoutAControlByteForByte) {
  const std::string before =
      "; my settings\r\n[General]\r\nVersion=0.9.2\r\n[Mknmz]\r\nWhen=UserOperation\r\nNowCountMail=4\r\n"
      "IndexDir=D:\\索引\\\r\n[Command]\r\n  namazuversion = 1.3  \r\nPerlPath=C:\\表\\perl.exe\r\n"
      "[AltURL]\r\nx1=/C|/mail/ http://mail/\r\n[Alias]\r\nMax=1\r\nName1=仕事\r\n"
      "[QuoteCopy]\r\nDefaultPrefix='> '\r\n[Mine]\r\nkeep=me\r\n";
  WriteFileText(IniPath(), before);
  ASSERT_TRUE(Open([&](TfrmSetting& d) { d.btnOKClick(); }));
  std::string after = ReadFileText(IniPath());
  size_t at = 0;
  for (const std::string& line : SplitLines(before)) {
    // Each line must reappear with its CRLF, in the same order, so reordered or rewritten lines
    // fail.
    at = after.find(line + "\r\n", at);
    ASSERT_NE(at, std::string::npos) << line;
  }
  // With When left at UserOperation, the counter keeps its 4.
  EXPECT_EQ(Read("Mknmz", "NowCountMail"), "4");
  EXPECT_EQ(Read("Mknmz", "Ask"), "1");  // the dialog's own keys are written
}

TEST_F(SettingDialog, CancelAndTheCloseBoxWriteNothing) {
  const std::string before = "[Mknmz]\r\nWhen=startup\r\nNowCountMail=9\r\n";
  for (bool closeBox : {false, true}) {
    WriteFileText(IniPath(), before);
    ASSERT_TRUE(Open([&](TfrmSetting& d) {
      // Edits made before leaving must not reach the file.
      Click(d.rbtnUpdate2);
      SetWindowTextA(d.edtPerlPath, "C:\\other\\perl.exe");
      if (closeBox) SendMessageA(d.Handle(), WM_CLOSE, 0, 0);
      else Click(d.btnCancel);
    }));
    // The file is compared byte for byte with what was written.
    EXPECT_EQ(ReadFileText(IniPath()), before) << closeBox;
  }
}

TEST_F(SettingDialog, ASettingsFileThatCannotBeWrittenIsReportedAndKeptWhole) {
  const std::string before = "[Mknmz]\r\nWhen=UserOperation\r\n";
  WriteFileText(IniPath(), before);
  int resultAfterFailure = -1;
  HWND dialog = nullptr;
  ASSERT_TRUE(Open([&](TfrmSetting& d) {
    dialog = d.Handle();
    Click(d.rbtnUpdate1);
    // A directory where the temporary file goes makes every write fail.
    std::string temp = TempNameFor(IniPath());
    // A directory at the temporary file's path makes every write fail.
    CreateDirectoryA(temp.c_str(), nullptr);
    d.btnOKClick();
    // Removed before the dialog is cancelled, so the path is free again for later runs.
    RemoveDirectoryA(temp.c_str());
    resultAfterFailure = d.GetModalResult();
    d.btnCancelClick();
  }));
  EXPECT_EQ(resultAfterFailure, mrNone);  // still open with the user's input
  EXPECT_EQ(ReadFileText(IniPath()), before);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].owner, dialog);
  EXPECT_EQ(ui.messages[0].caption, "エラー");
  // The message starts with the file's name and goes on with more text after the first line.
  EXPECT_EQ(ui.messages[0].text.find("ファイル「" + IniPath() + "」に書き込めません。\n"), 0u);
  EXPECT_GT(ui.messages[0].text.size(), ("ファイル「" + IniPath() + "」に書き込めません。\n").size());
}

// Through the Namazu bridge: perl.exe runs Debian's mknmz, namazu.exe its namazu.
TEST_F(SettingDialog, HelpShowsTheRealMknmzAndNamazuHelpInOneWindowThatClosesWithTheDialog) {
  // The typed paths differ from the saved PerlPath, so the help must run the field contents, not
  // the file's values.
  std::string shim = ShimDir(), perl = shim + "perl.exe", mknmz = shim + "mknmz", namazu = shim + "namazu.exe";
  WriteFileText(IniPath(), "[Command]\r\nPerlPath=C:\\saved\\perl.exe\r\n");
  std::string text;
  TfrmWindow* first = nullptr;
  bool secondPressAddsNothing = false, goneAfterClose = false;
  ASSERT_TRUE(Open([&](TfrmSetting& d) {
    SetWindowTextA(d.edtPerlPath, perl.c_str());
    SetWindowTextA(d.edtMknmzPath, mknmz.c_str());
    SetWindowTextA(d.edtNamazuPath, namazu.c_str());
    d.btnShowOptionsClick();
    first = d.helpWindow.Get();
    text = HelpText();
    d.btnShowOptionsClick();
    // A second press must keep the same help window and the same text.
    secondPressAddsNothing = d.helpWindow.Get() == first && HelpText() == text;
    d.btnCancelClick();
    // Closing the dialog drops its hold on the help window and hides it.
    goneAfterClose = d.helpWindow.Get() == nullptr && !IsWindowVisible(FindWindowA(nullptr, kHelpCaption));
  }));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(secondPressAddsNothing);
  EXPECT_TRUE(goneAfterClose);
  std::string dir = ExcludeTrailingBackslash(shim);
  std::string q = "\"" + perl + "\" \"" + mknmz + "\" ";
  // Each command prints a header: the working directory, which is the shim directory without its
  // trailing backslash, then the quoted command line with its arguments.
  EXPECT_NE(text.find("WorkDir: " + dir + "\r\nCommandLine: \r\n" + q + "--help\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("CommandLine: \r\n" + q + "-C\r\n"), std::string::npos);
  EXPECT_NE(text.find("CommandLine: \r\n\"" + namazu + "\" --help\r\n"), std::string::npos);
  EXPECT_NE(text.find("使い方: mknmz"), std::string::npos) << text;  // mknmz --help
  EXPECT_NE(text.find("Namazu: 2.0"), std::string::npos);           // mknmz -C
  EXPECT_NE(text.find("使い方: namazu"), std::string::npos);         // namazu --help
  // The mknmz help comes before the namazu help.
  EXPECT_LT(text.find("使い方: mknmz"), text.find("使い方: namazu"));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SettingDialog, HelpOfProgramsThatCannotStartShowsOneMessagePerCommand) {
  for (const char* version : {"2.0", "1.3"}) {
    WriteFileText(IniPath(), std::string("[Command]\r\nNamazuVersion=") + version +
                                 "\r\nPerlPath=C:\\missing\\perl.exe\r\nmknmzPath=mknmz\r\nnamazuPath=missing.exe\r\n");
    ui.messages.clear();
    std::string text;
    ASSERT_TRUE(Open([&](TfrmSetting& d) {
      d.btnShowOptionsClick();
      text = HelpText();
      d.btnCancelClick();
    }));
    // Version 1.3 runs two help commands and 2.0 runs three.
    size_t commands = std::string(version) == "1.3" ? 2 : 3;
    ASSERT_EQ(ui.messages.size(), commands) << version;
    for (const ShownMessage& m : ui.messages) EXPECT_EQ(m.text.find("コマンドの実行に失敗しました。"), 0u);
    EXPECT_EQ(Count(text, "CommandLine: "), static_cast<int>(commands));
    // Header lines only, no program output: each command adds 5 line breaks and each gap between
    // commands adds 2, so 3 commands give 15+4=19.
    EXPECT_EQ(Count(text, "\r\n"), static_cast<int>(commands * 5 + (commands - 1) * 2));  // header lines only
  }
}

// A close asked for while a help command runs waits until it has ended; the
// rest of the help is not run.
TEST_F(SettingDialog, ClosingWhileHelpRunsWaitsForTheRunningCommand) {
  const struct {
    UINT msg;
    WPARAM wp;
    int result;
    const char* when;
  } cases[] = {{WM_COMMAND, IDOK, mrOk, "CleanUp"}, {WM_COMMAND, IDCANCEL, mrCancel, "(absent)"},
               {WM_CLOSE, 0, mrCancel, "(absent)"}};
  for (const auto& c : cases) {
    // "chunks" prints in pieces over half a second; then "--help" and "-C" would follow.
    WriteFileText(IniPath(), "[Command]\r\nPerlPath=" + ProgramDir() + "tvp_child.exe\r\nmknmzPath=chunks\r\n");
    std::string text;
    int result = mrNone;
    bool helpGone = false;
    ASSERT_TRUE(Open([&](TfrmSetting& d) {
      Click(d.rbtnUpdate2);
      // Posted before the help starts, so the dialog handles it only while the first command runs.
      PostMessageA(d.Handle(), c.msg, c.wp, 0);  // handled while the command runs
      d.btnShowOptionsClick();
      text = HelpText();
      result = d.GetModalResult();
      helpGone = d.helpWindow.Get() == nullptr;
    }));
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(helpGone);
    // The running command's output is complete, yet only one header is shown, so no further
    // command ran.
    EXPECT_NE(text.find("abcdefghi"), std::string::npos) << text;
    EXPECT_EQ(Count(text, "CommandLine: "), 1) << text;
    EXPECT_EQ(Read("Mknmz", "When"), c.when);
  }
}

// A mail count the up-down cannot take is brought into its range; text that
// is no number keeps the dialog open and says why.
TEST_F(SettingDialog, AMailCountOutOfRangeIsClampedAndOneThatIsNoNumberIsRefused) {
  struct Case {
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {{"999", "200"}, {"201", "200"}, {"-5", "0"}, {"1a", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteFileText(IniPath(), "[Mknmz]\r\nWhen=StartUp\r\nIntervalCountMail=50\r\n");
    ui.messages.clear();
    bool openAfterOk = false, focused = false;
    ASSERT_TRUE(Open([&](TfrmSetting& d) {
      SetWindowTextA(d.edtNumberOfMail, c.typed);
      d.btnOKClick();
      // A refused value leaves the dialog open, with mrNone as its result.
      openAfterOk = d.GetModalResult() == mrNone;
      focused = GetFocus() == d.edtNumberOfMail;
      if (openAfterOk) d.btnCancelClick();
    }));
    // The file keeps its 50 when the value is refused.
    EXPECT_EQ(Read("Mknmz", "IntervalCountMail"), c.stored ? c.stored : "50");
    EXPECT_EQ(openAfterOk, !c.stored);
    EXPECT_EQ(ui.messages.size(), c.stored ? 0u : 1u);
    if (!c.stored) {
      EXPECT_EQ(ui.messages[0].text, kMailIntervalMessage);
      // The edit gets the focus back, so the user can correct the value.
      EXPECT_TRUE(focused);
    }
  }
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages as in any dialog with tabs.
TEST_F(SettingDialog, CtrlTabTurnsThePages) {
  std::vector<int> pages;
  ASSERT_TRUE(Open([&](TfrmSetting& d) {
    HoldCtrl(true);
    // Ctrl is held, so Tab turns the page instead of moving the focus.
    PressKey(d, d.rbtnUpdate1, VK_TAB);
    pages.push_back(d.ActivePage());
    PressKey(d, GetFocus(), VK_TAB);
    pages.push_back(d.ActivePage());
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit of a key's state byte marks it as held, so this Tab counts as Ctrl+Shift+Tab.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    PressKey(d, GetFocus(), VK_TAB);
    // The shift state is cleared again so the later presses are not shifted.
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    pages.push_back(d.ActivePage());
    // Ctrl+PageUp goes back one page.
    PressKey(d, GetFocus(), VK_PRIOR);
    pages.push_back(d.ActivePage());
    PressKey(d, GetFocus(), VK_PRIOR);  // from the first page round to the last
    pages.push_back(d.ActivePage());
    HoldCtrl(false);
    d.btnCancelClick();
  }));
  // The last entry comes from pressing Ctrl+PageUp on the first page, which wraps round to
  // TabSheet1.
  EXPECT_EQ(pages, (std::vector<int>{TfrmSetting::tab2, TfrmSetting::tab3, TfrmSetting::tab2, TfrmSetting::tab1,
                                     TfrmSetting::TabSheet1}));
}
