/*
 * Tests the round trip between stored settings and the settings dialog's fields: INI text is
 * loaded into TTVPSettings, SettingFieldsOf turns it into the fields a dialog shows,
 * ApplySettingFields writes edited fields back, and SaveSettings decides what reaches the file.
 * Besides that round trip, the file checks the command defaults chosen by Namazu version, the help
 * command lines built from the path fields, and how a typed mail count is parsed.
 * ApplySettingFields returns a flag that the tests tie to the mail counter being zeroed.
 */
#include "core/settings/setting_form.h"

#include <gtest/gtest.h>

using namespace tvp;

namespace {

// Each call starts from a default TTVPSettings, so any key missing from the text gets whatever
// LoadSettings falls back to.
TTVPSettings Load(const std::string& text) {
  TTVPSettings s;
  LoadSettings(IniFile(text), s);
  return s;
}

// What a save of `s` writes for a key.
std::string Saved(const TTVPSettings& s, const char* section, const char* key) {
  // The IniFile starts empty on every call, so the result is only what SaveSettings itself writes
  // for s.
  IniFile ini;
  SaveSettings(ini, s);
  return ini.Read(section, key);
}

}  // namespace

TEST(SettingForm, WhenIsComparedInLowerCaseAndStoredInItsOwnSpelling) {
  const struct {
    const char* stored;
    UpdateTiming shown;
    const char* saved;
    // In every case, counterReset is true exactly when the stored text differs from the saved
    // spelling. For example, "startup" shows as StartUp but is saved as "StartUp", so it resets,
    // while "StartUp" does not. The unknown "never" shows as UserOperation and also resets.
    bool counterReset;
  } cases[] = {
      {"startup", UpdateTiming::StartUp, "StartUp", true},
      {"StartUp", UpdateTiming::StartUp, "StartUp", false},
      {"CLEANUP", UpdateTiming::CleanUp, "CleanUp", true},
      {"UserOperation", UpdateTiming::UserOperation, "UserOperation", false},
      {"never", UpdateTiming::UserOperation, "UserOperation", true},
  };
  for (const auto& c : cases) {
    // The counter is 17, not 0, so a reset shows up as a change.
    TTVPSettings s = Load(std::string("[Mknmz]\nWhen=") + c.stored + "\nNowCountMail=17\n");
    TSettingFields f = SettingFieldsOf(s);
    EXPECT_EQ(f.When, c.shown) << c.stored;
    EXPECT_EQ(ApplySettingFields(f, s), c.counterReset) << c.stored;
    EXPECT_EQ(Saved(s, "Mknmz", "When"), c.saved) << c.stored;
    EXPECT_EQ(*s.NowCountMail, c.counterReset ? 0 : 17) << c.stored;
  }
}

TEST(SettingForm, MailIntervalFallsBackTo30AndStaysWithinTheUpDownRange) {
  const struct {
    const char *stored, *saved;
    // Text that is empty or not a number shows 30. Numbers outside 0..200 are clamped: for
    // example, 500 becomes 200 and -3 becomes 0. The shown value is what the save writes.
    int shown;
  } cases[] = {{"abc", "30", 30}, {"", "30", 30}, {"7", "7", 7}, {"0", "0", 0}, {"500", "200", 200}, {"-3", "0", 0}};
  for (const auto& c : cases) {
    TTVPSettings s = Load(std::string("[Mknmz]\nIntervalCountMail=") + c.stored + "\n");
    TSettingFields f = SettingFieldsOf(s);
    EXPECT_EQ(f.NumberOfMail, c.shown) << c.stored;
    ApplySettingFields(f, s);
    EXPECT_EQ(Saved(s, "Mknmz", "IntervalCountMail"), c.saved) << c.stored;
  }
}

// Each check box is on exactly for its "on" value; anything else shows off
// and is stored back as the "off" value.
TEST(SettingForm, CheckBoxesAreOnOnlyForTheirOnValue) {
  using F = TSettingFields;
  const struct {
    const char* section;
    const char* key;
    // A pointer to the TSettingFields member the key drives. Ask and Createnamazurc are inverted,
    // with "0" as their "on" value.
    bool F::*box;
    const char *on, *off;
  } cases[] = {
      {"Mknmz", "Ask", &F::ForceIndexing, "0", "1"}, {"Mknmz", "CloseOnFinish", &F::ExitIndexingOnFinish, "1", "0"},
      {"Mknmz", "ShowWindow", &F::ShowWindow, "1", "0"}, {"Mknmz", "InDosPromptWindow", &F::InDosWindow, "1", "0"},
      {"Mknmz", "Minimize", &F::Minimize, "1", "0"}, {"Mknmz", "UseTempDirectory", &F::UseTempDirectory, "1", "0"},
      {"Result", "CloseOnMailView", &F::ExitSearchOnMailView, "1", "0"},
      {"Result", "SearchOnChangeSettings", &F::SearchOnChangeSettings, "1", "0"},
      {"Result", "RenameToFolderName", &F::RenameToFolderName, "1", "0"},
      {"Result", "ConfirmCommandLine", &F::ConfirmCommandLine, "1", "0"},
      {"Result", "SwitchIME", &F::SwitchIME, "1", "0"}, {"Result", "HighlightWords", &F::HighlightWords, "1", "0"},
      {"Command", "Createnamazurc", &F::DontCreateNamazurc, "0", "1"},
  };
  for (const auto& c : cases) {
    // "2" matches neither value, so it must show off and save as the off text. For Ask, that means
    // the box is unticked and "1" is written.
    for (const char* stored : {c.on, c.off, "2"}) {
      TTVPSettings s = Load(std::string("[") + c.section + "]\n" + c.key + "=" + stored + "\n");
      TSettingFields f = SettingFieldsOf(s);
      // The expected state comes from an exact string match, so "01" or " 1" would count as off.
      bool on = std::string(stored) == c.on;
      EXPECT_EQ(f.*c.box, on) << c.key << "=" << stored;
      ApplySettingFields(f, s);
      EXPECT_EQ(Saved(s, c.section, c.key), on ? c.on : c.off) << c.key << "=" << stored;
    }
  }
}

TEST(SettingForm, OkTrimsTheOptionsOnlyAndLeavesKeysWithoutAControl) {
  TTVPSettings s = Load("[Command]\nNamazuVersion=1.3\n[Mknmz]\nIndexDir=D:\\idx\\\nLastDate=2024/01/02 03:04\n");
  s.History = {"a", "b"};
  // A copy taken before the edit, used to prove that keys with no control come through
  // ApplySettingFields unchanged.
  TTVPSettings before = s;
  TSettingFields f = SettingFieldsOf(s);
  // Only the three option fields are trimmed, at both ends, with inner spaces kept and a tab
  // trimmed too. Captions and paths are stored as typed, including the empty mknmzPath.
  f.MknmzOption = "  -kh -P  ";
  f.NamazuOption = "\t-s ";
  f.DateOption = " -l,-e ";
  f.IndexingMenu = " 索引(&K) ";
  f.NamazuMenu = " 検索 ";
  f.PerlPath = " C:\\Perl\\bin\\perl.exe ";
  f.MknmzPath = "";
  f.NamazuPath = "namazu.exe  ";
  ApplySettingFields(f, s);
  EXPECT_EQ(s.mknmzOption, "-kh -P");
  EXPECT_EQ(s.namazuOption, "-s");
  EXPECT_EQ(s.DateOption, "-l,-e");
  EXPECT_EQ(s.IndexingMenuCaption, " 索引(&K) ");
  EXPECT_EQ(s.SearchMenuCaption, " 検索 ");
  EXPECT_EQ(s.PerlPath, " C:\\Perl\\bin\\perl.exe ");
  EXPECT_EQ(s.mknmzPath, "");
  EXPECT_EQ(s.namazuPath, "namazu.exe  ");
  EXPECT_EQ(s.NamazuVersion, before.NamazuVersion);
  EXPECT_EQ(s.IndexDir, before.IndexDir);
  EXPECT_EQ(s.LastDate, before.LastDate);
  EXPECT_EQ(s.History, before.History);
  EXPECT_EQ(s.FontNameResult, before.FontNameResult);
}

// Only the exact text "1.3" selects the old command set.
TEST(SettingForm, DefaultsFollowTheNamazuVersion) {
  CommandDefaults v13 = DefaultCommands("1.3");
  EXPECT_EQ(v13.PerlPath, "C:\\Perl\\bin\\perl.exe");
  EXPECT_EQ(v13.mknmzPath, "C:\\usr\\local\\namazu\\bin\\mknmz");
  EXPECT_EQ(v13.namazuPath, "C:\\usr\\local\\namazu\\bin\\namazu.exe");
  EXPECT_EQ(v13.mknmzOption, "-kh -P -t \".*\\.alm\"");
  EXPECT_EQ(v13.namazuOption, "");
  EXPECT_EQ(v13.DateOption, "-e,-l");
  // Namazu 2 (any version text but "1.3"): what a new settings file holds.
  TTVPSettings fresh;
  // The Namazu 2 defaults are checked against a fresh file: defaults are written into an empty
  // IniFile and then loaded.
  IniFile ini;
  WriteDefaultSettings(ini);
  LoadSettings(ini, fresh);
  for (const char* version : {"2.0", "1.30", ""}) {
    CommandDefaults v2 = DefaultCommands(version);
    EXPECT_EQ(v2.PerlPath, fresh.PerlPath);
    EXPECT_EQ(v2.mknmzPath, fresh.mknmzPath);
    EXPECT_EQ(v2.namazuPath, fresh.namazuPath);
    EXPECT_EQ(v2.mknmzOption, fresh.mknmzOption);
    EXPECT_EQ(v2.namazuOption, fresh.namazuOption);
    EXPECT_EQ(v2.DateOption, fresh.DateOption);
    // The default date option is also the first entry offered by DateOptionChoices.
    EXPECT_EQ(v2.DateOption, DateOptionChoices().front());
  }
}

// Every path is wrapped in double quotes. Version "2.0" yields three commands and "1.3" yields
// two, both using -v. The working directory is the program path with its last component removed:
// "D:\nmz\bin\mknmz" gives "D:\nmz\bin", and "E:\namazu.exe" keeps the root as "E:\".
TEST(SettingForm, HelpCommandsQuoteTheFieldsAndRunInTheProgramsDirectories) {
  std::vector<HelpCommand> v2 = HelpCommands("2.0", "C:\\Perl\\bin\\perl.exe", "D:\\nmz\\bin\\mknmz", "E:\\namazu.exe");
  ASSERT_EQ(v2.size(), 3u);
  EXPECT_EQ(v2[0].commandLine, "\"C:\\Perl\\bin\\perl.exe\" \"D:\\nmz\\bin\\mknmz\" --help");
  EXPECT_EQ(v2[1].commandLine, "\"C:\\Perl\\bin\\perl.exe\" \"D:\\nmz\\bin\\mknmz\" -C");
  EXPECT_EQ(v2[2].commandLine, "\"E:\\namazu.exe\" --help");
  EXPECT_EQ(v2[0].workDir, "D:\\nmz\\bin");
  EXPECT_EQ(v2[1].workDir, "D:\\nmz\\bin");
  EXPECT_EQ(v2[2].workDir, "E:\\");

  // The non-ASCII directory and the empty namazu path show that neither quoting nor the directory
  // split depend on content. An empty path gives "" and no directory.
  std::vector<HelpCommand> v13 = HelpCommands("1.3", "perl", "C:\\表\\mknmz", "");
  ASSERT_EQ(v13.size(), 2u);
  EXPECT_EQ(v13[0].commandLine, "\"perl\" \"C:\\表\\mknmz\" -v");
  EXPECT_EQ(v13[0].workDir, "C:\\表");
  EXPECT_EQ(v13[1].commandLine, "\"\" -v");
  EXPECT_EQ(v13[1].workDir, "");
}

TEST(SettingForm, MailCountAsTypedIsClampedOrRefused) {
  struct Case {
    const char* typed;
    bool number;
    int value;
  } cases[] = {{"30", true, 30},  {" 7 ", true, 7},   {"999", true, 200}, {"201", true, 200},
               {"-5", true, 0},   {"+4", true, 4},    {"99999999999", true, 200},
               {"1a", false, 0},  {"", false, 0},     {"-", false, 0},    {"１", false, 0}};
  for (const Case& c : cases) {
    // The -1 sentinel checks that a refused entry leaves the output untouched.
    int value = -1;
    EXPECT_EQ(ParseMailInterval(c.typed, value), c.number) << c.typed;
    // Surrounding spaces and a leading sign are accepted, and values are clamped to 0..200, so
    // even overflowing digits give 200. Trailing junk, empty text, a lone sign and a full-width
    // digit are refused.
    EXPECT_EQ(value, c.number ? c.value : -1) << c.typed;
  }
}
