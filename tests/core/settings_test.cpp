/*
 * Tests the INI-backed settings store: the exact text and key order of the defaults file, the
 * fallbacks for absent keys, numbered lists bounded by their count keys, saves that keep unknown
 * lines and unassigned odd values, and the in-place mail counter. In-memory tests go through Load
 * and IniFile. File-level functions run against MemoryFileSystem, whose writes counter and
 * failReads/failWrites switches show whether a file was touched and whether errors reach the
 * caller.
 */
#include "core/settings/settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/common/product.h"
#include "core/common/sjis.h"

#include "core/memory_fs.h"

using namespace tvp;
using tvp::test::MemoryFileSystem;

namespace {

// Only a key into MemoryFileSystem, never a real path.
const std::string kPath = "C:\\acct\\tarvikp.ini";

TTVPSettings Load(const std::string& text) {
  TTVPSettings s;
  LoadSettings(IniFile(text), s);
  return s;
}

}  // namespace

// The comparison is byte for byte: CRLF line endings, sections in this order, and Version taken
// from kVersion.
TEST(Settings, DefaultFileHoldsEveryDefaultInOrder) {
  IniFile ini;
  WriteDefaultSettings(ini);
  const std::string expected =
      "[General]\r\nVersion=" + std::string(kVersion) + "\r\nIndexingMenuCaption=Namazuインデックス更新(&K)...\r\n"
      "SearchMenuCaption=Namazu検索(&F)...\r\n"
      "[Mknmz]\r\nWhen=UserOperation\r\nAsk=1\r\nShowWindow=1\r\nInDosPromptWindow=0\r\nMinimize=0\r\n"
      "CloseOnFinish=0\r\nIntervalCountMail=50\r\nNowCountMail=0\r\nUsePreviousTarget=1\r\n"
      "TargetFolderCount=0\r\nUseTempDirectory=0\r\n"
      "[Search]\r\nUsePreviousTarget=0\r\nFormulaHistoryCount=10\r\nSort=None\r\nSortDirection=Descend\r\n"
      "ShowContents=1\r\nListCount=20\r\nTargetFolderCount=0\r\n"
      "[Result]\r\nSwitchIME=0\r\nSearchOnChangeSettings=0\r\nRenameToFolderName=1\r\nCloseOnMailView=0\r\n"
      "ConfirmCommandLine=0\r\nFontNameResult=ＭＳ Ｐゴシック\r\nFontSizeResult=9\r\nFontBoldResult=0\r\n"
      "FontNameMail=ＭＳ ゴシック\r\nFontSizeMail=9\r\nFontBoldMail=0\r\nColor=1\r\nSaveWindowPos=0\r\n"
      "SaveWindowSize=0\r\n"
      "[Command]\r\nnamazuPath=C:\\namazu\\bin\\namazu.exe\r\nmknmzPath=C:\\namazu\\bin\\mknmz\r\n"
      "PerlPath=C:\\Perl\\bin\\perl.exe\r\nnamazuOption=--config=\"namazurc\"\r\n"
      "mknmzOption=--use-kakasi --mailnews -EHK --allow=\".*\\.alm\"\r\nDateOption=--early,--late\r\n"
      "Createnamazurc=1\r\nNamazuVersion=2.0\r\n"
      "[Alias]\r\nMax=0\r\n";
  EXPECT_EQ(ini.Text(), expected);
}

// With no file text, several fallbacks differ from the defaults file. mknmzOption becomes "-kh
// -KP" rather than the file's value, and UsePreviousTarget is false where the file holds 1.
// History still gets 10 empty entries.
TEST(Settings, AbsentKeysLoadTheirOwnFallbacksNotTheDefaultFilesValues) {
  TTVPSettings s = Load("");
  EXPECT_EQ(s.mknmzOption, "-kh -KP");
  EXPECT_FALSE(s.UsePreviousTarget);
  EXPECT_EQ(s.namazuOption, "");
  EXPECT_EQ(s.LastDate, "???");
  EXPECT_EQ(s.IndexDir, "");
  EXPECT_EQ(s.When, UpdateTiming::UserOperation);
  EXPECT_EQ(s.FontNameMail, "ＭＳ ゴシック");
  EXPECT_EQ(s.NamazuVersion, "2.0");
  EXPECT_FALSE(s.WindowLeft->has_value());
  EXPECT_TRUE(s.History.size() == 10u && s.History[9].empty());
  EXPECT_TRUE(s.SearchFolders.empty());

  IniFile ini;
  WriteDefaultSettings(ini);
  // Loading into an already filled object replaces those fallbacks with the file's values.
  LoadSettings(ini, s);
  EXPECT_EQ(s.mknmzOption, "--use-kakasi --mailnews -EHK --allow=\".*\\.alm\"");
  EXPECT_TRUE(s.UsePreviousTarget);
}

TEST(Settings, NumberedListsFollowTheirCounts) {
  // FormulaHistoryCount=3 yields exactly three entries: History1, then empty ones for the missing
  // History2 and History3. History4 lies past the count and is ignored. "abc" and -2 as counts
  // read as 0, so Folder1 is never read.
  TTVPSettings s = Load("[Search]\nFormulaHistoryCount=3\nHistory1=foo\nHistory4=ignored\n"
                        "TargetFolderCount=abc\nFolder1=0:x\n[Mknmz]\nTargetFolderCount=-2\n");
  EXPECT_EQ(s.History, (std::vector<std::string>{"foo", "", ""}));
  EXPECT_EQ(s.SearchTargetFolderCount, 0);
  IniFile saved;
  SaveSettings(saved, s);
  EXPECT_EQ(saved.Read("Search", "TargetFolderCount"), "abc");  // the text is kept as stored
  EXPECT_TRUE(s.SearchFolders.empty());
  EXPECT_TRUE(s.MknmzFolders.empty());
}

// A save writes neither NowCountMail, IndexDir nor General/Version. The file's existing
// NowCountMail=5 survives while the object holds 77.
TEST(Settings, SaveWritesItsKeysInOrderAndNeverTheCounterOrIndexDir) {
  TTVPSettings s = Load("");
  s.NowCountMail = 77;
  s.IndexDir = "D:\\idx";
  s.MknmzTargetFolderCount = 2;
  s.MknmzFolders = {"0:郵便受け", "3:表"};
  s.FormulaHistoryCount = 2;
  s.History = {"a", "b"};
  IniFile ini("[Mknmz]\nNowCountMail=5\n[Search]\nHistory3=old\nHistory5=older\n");
  SaveSettings(ini, s);
  EXPECT_EQ(ini.Read("Mknmz", "NowCountMail"), "5");
  EXPECT_FALSE(ini.HasKey("Mknmz", "IndexDir"));
  EXPECT_FALSE(ini.HasKey("General", "Version"));
  EXPECT_EQ(ini.Read("Search", "History3"), "old");  // stale keys stay, are not loaded again
  TTVPSettings back;
  LoadSettings(ini, back);
  // Only History1..History2 are loaded because the saved count is 2.
  EXPECT_EQ(back.History, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(back.MknmzFolders, s.MknmzFolders);
  EXPECT_EQ(back.LastDate, "???");

  const std::string text = ini.Text();
  auto pos = [&](const std::string& k) { return text.find(k); };
  EXPECT_LT(pos("When="), pos("ShowWindow="));
  // The leading newline keeps the search to a line that begins with Ask=.
  EXPECT_LT(pos("ShowWindow="), pos("\nAsk="));
  EXPECT_LT(pos("LastDate="), pos("Folder1=0:"));
  EXPECT_LT(pos("Folder2=3:"), pos("UseTempDirectory="));
  EXPECT_LT(pos("ListCount="), pos("[Result]"));
  EXPECT_LT(pos("WindowHeight="), pos("[Command]"));
  EXPECT_LT(pos("Createnamazurc="), pos("NamazuVersion="));
}

// The count field, not the list size, decides which keys are written. With a count of 3 and one
// entry, Folder2 and Folder3 are written with empty values. The "absent" default proves Folder3
// exists with an empty value.
TEST(Settings, SaveWritesListsByTheCountFieldEvenWhenTheListIsShort) {
  TTVPSettings s = Load("");
  s.SearchTargetFolderCount = 3;
  s.SearchFolders = {"1:a"};
  IniFile ini;
  SaveSettings(ini, s);
  EXPECT_EQ(ini.Read("Search", "Folder1"), "1:a");
  EXPECT_TRUE(ini.HasKey("Search", "Folder3"));
  EXPECT_EQ(ini.Read("Search", "Folder3", "absent"), "");
}

// When the file is missing, EnsureSettings writes the defaults and loads them into s. When the
// file exists, its text is left byte for byte.
TEST(Settings, EnsureWritesTheDefaultFileOnlyWhenMissing) {
  MemoryFileSystem fs;
  TTVPSettings s;
  EnsureSettings(fs, kPath, s);
  EXPECT_EQ(IniFile(fs.Contents(kPath)).Read("General", "Version"), kVersion);
  EXPECT_EQ(s.mknmzOption, "--use-kakasi --mailnews -EHK --allow=\".*\\.alm\"");

  fs.AddFile(kPath, "[Mknmz]\nWhen=StartUp\n");
  EnsureSettings(fs, kPath, s);
  EXPECT_EQ(fs.Contents(kPath), "[Mknmz]\nWhen=StartUp\n");
}

TEST(Settings, SaveOfUnchangedSettingsDoesNotRewriteTheFile) {
  MemoryFileSystem fs;
  WriteDefaultSettings(fs, kPath);
  TTVPSettings s;
  LoadSettings(fs, kPath, s);
  SaveSettings(fs, kPath, s);
  // The first save may rewrite the file. The second, with nothing changed, must not add a write.
  int writes = fs.writes;
  SaveSettings(fs, kPath, s);
  EXPECT_EQ(fs.writes, writes);
}

TEST(Settings, MailCounterIsRaisedAndResetInPlace) {
  MemoryFileSystem fs;
  // "abc" counts as 0, so three increments give 3. Only the value is replaced: CRLF endings, the
  // other key and the junk section with control bytes stay.
  fs.AddFile(kPath, "[Mknmz]\r\nNowCountMail=abc\r\nOther=1\r\n[Junk]\r\n\x01\x02\r\n");
  IncrementMailCount(fs, kPath);
  IncrementMailCount(fs, kPath);
  IncrementMailCount(fs, kPath);
  EXPECT_EQ(fs.Contents(kPath), "[Mknmz]\r\nNowCountMail=3\r\nOther=1\r\n[Junk]\r\n\x01\x02\r\n");
  SetMailCount(fs, kPath, 0);
  EXPECT_EQ(IniFile(fs.Contents(kPath)).Read("Mknmz", "NowCountMail"), "0");
}

TEST(Settings, AFailedWriteReachesTheCallerAndLeavesTheFile) {
  MemoryFileSystem fs;
  fs.AddFile(kPath, "[Mknmz]\nNowCountMail=4\n");
  fs.failWrites = true;
  // A write failure surfaces as FileError and the stored text is not replaced.
  EXPECT_THROW(SetMailCount(fs, kPath, 0), FileError);
  EXPECT_EQ(fs.Contents(kPath), "[Mknmz]\nNowCountMail=4\n");
}

TEST(Settings, GarbageFileLoadsAndKeepsItsLinesWhenSaved) {
  // The "\r" without "\n" joins History1 onto the count line, so its value reads
  // "99999999999\rHistory1=..." and is not a number. The count becomes 0 and History stays empty.
  std::string garbage = std::string("\xff\xfe") + '\0' +
                        "\x01[Search\n=\n==\n[Search]\r\nFormulaHistoryCount=99999999999\r"
                        "History1=\x82\n[Search]\nSort=Later\n";
  MemoryFileSystem fs;
  fs.AddFile(kPath, garbage);
  TTVPSettings s;
  LoadSettings(fs, kPath, s);
  EXPECT_TRUE(s.History.empty());  // count not a number -> 0
  EXPECT_EQ(s.Sort, TSortItem::Score);  // the duplicate section is not read
  SaveSettings(fs, kPath, s);
  std::string after = fs.Contents(kPath);
  // The first 16 bytes run from the leading bytes and NUL through the malformed lines up to "==".
  // A save keeps them as they were.
  EXPECT_EQ(after.compare(0, 16, garbage, 0, 16), 0);
  EXPECT_NE(after.find("[Search]\nSort=Later\n"), std::string::npos);
}

// A file that exists but cannot be read is never taken for an empty one:
// nothing is written over it and loading does not make up defaults.
TEST(Settings, AFileThatCannotBeReadIsNeverWrittenOver) {
  const std::string text = "[Alias]\r\nMax=1\r\n[Mknmz]\r\nNowCountMail=3\r\nIndexDir=D:\\idx\r\n";
  struct Op {
    const char* name;
    std::function<void(MemoryFileSystem&)> run;
  };
  // Shared by the save and load lambdas by reference. IndexDir is reset on each pass, so a load
  // that assigned anything before failing would be seen.
  TTVPSettings s;
  const Op ops[] = {
      {"count a mail", [](MemoryFileSystem& fs) { IncrementMailCount(fs, kPath); }},
      {"reset the count", [](MemoryFileSystem& fs) { SetMailCount(fs, kPath, 0); }},
      {"save", [&](MemoryFileSystem& fs) { SaveSettings(fs, kPath, s); }},
      {"write defaults", [](MemoryFileSystem& fs) { WriteDefaultSettings(fs, kPath); }},
      {"load", [&](MemoryFileSystem& fs) { LoadSettings(fs, kPath, s); }},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(op.name);
    MemoryFileSystem fs;
    fs.AddFile(kPath, text);
    fs.failReads = true;
    s.IndexDir = "unchanged";
    // Every operation, including load, must raise FileReadError before any write, so the file is
    // never treated as empty.
    EXPECT_THROW(op.run(fs), FileReadError);
    EXPECT_EQ(fs.writes, 0);
    EXPECT_EQ(s.IndexDir, "unchanged");
    fs.failReads = false;
    EXPECT_EQ(fs.Contents(kPath), text);
  }
}

TEST(Settings, TheMailCountStopsAtItsLargestValue) {
  // Increments stop at 2147483647, and overflowing digits also read as that maximum. Text that is
  // not a number, including empty text, counts as 0 and becomes 1. A negative value steps
  // normally, so -5 becomes -4.
  const std::pair<const char*, const char*> cases[] = {
      {"2147483646", "2147483647"}, {"2147483647", "2147483647"}, {"99999999999", "2147483647"},
      {"abc", "1"}, {"", "1"}, {"-5", "-4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    MemoryFileSystem fs;
    fs.AddFile(kPath, std::string("[Mknmz]\r\nNowCountMail=") + c.first + "\r\n");
    IncrementMailCount(fs, kPath);
    EXPECT_EQ(IniFile(fs.Contents(kPath)).Read("Mknmz", "NowCountMail"), c.second);
  }
}

TEST(Settings, ListCountsFromTheFileAreBounded) {
  // A count above kMaxListEntries is cut to it, and negative or non-numeric counts give 0. 30000
  // is kept, with History2 as its second entry.
  const std::pair<const char*, size_t> cases[] = {
      {"2000000000", static_cast<size_t>(kMaxListEntries)}, {"-3", 0}, {"x", 0}, {"30000", 30000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    TTVPSettings s = Load(std::string("[Search]\r\nFormulaHistoryCount=") + c.first + "\r\nHistory2=b\r\n");
    EXPECT_EQ(s.History.size(), c.second);
    if (c.second >= 2) {
      EXPECT_EQ(s.History[1], "b");
    }
    // A zero count skips the save checks.
    if (c.second == 0) continue;
    IniFile ini;
    SaveSettings(ini, s);
    EXPECT_EQ(ini.Read("Search", "FormulaHistoryCount"), std::to_string(c.second));
    // After saving, the count key holds the bounded count, and entries run from History1 up to
    // exactly that number.
    EXPECT_TRUE(ini.HasKey("Search", "History" + std::to_string(c.second)));
    EXPECT_FALSE(ini.HasKey("Search", "History" + std::to_string(c.second + 1)));
  }
}

// The earlier defaults listed the newest mail first for 古い順: read as
// today's defaults and written back so; a value of the user's own stays.
TEST(Settings, TheEarlierDateOptionDefaultsReadAsTodaysAndAreSavedSo) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--late,--early", "--early,--late"}, {"-l,-e", "-e,-l"}, {"--late", "--late"},
      {"--late,--early,x", "--late,--early,x"}, {"--sort=field:Date --ascending,--sort=field:Date --descending",
                                                 "--sort=field:Date --ascending,--sort=field:Date --descending"}};
  for (const auto& [stored, used] : cases) {
    MemoryFileSystem fs;
    fs.AddFile(kPath, "[Command]\r\nDateOption=" + stored + "\r\n");
    TTVPSettings s;
    LoadSettings(fs, kPath, s);
    EXPECT_EQ(s.DateOption, used) << stored;
    SaveSettings(fs, kPath, s);
    // ReadIniFile reads the file back from fs, so this checks what was actually persisted.
    EXPECT_EQ(ReadIniFile(fs, kPath).Read("Command", "DateOption"), used) << stored;
  }
  EXPECT_EQ(Load("").DateOption, "--early,--late");
}

// A value in a form of the user's own reads as its uses read it and is
// written back as it stood by a save that did not assign it; comments and
// keys nobody knows stay as well.
TEST(Settings, OddStoredValuesSurviveASaveThatLeavesThemAlone) {
  // Every key the save writes is there already, so an unchanged save adds nothing.
  IniFile full;
  // The defaults plus one save of the fallbacks give a file that already holds every key a save
  // writes. A leading comment and an unknown section are then added.
  WriteDefaultSettings(full);
  SaveSettings(full, Load(""));
  const std::string base = "; mine\r\n" + full.Text() + "[Mine]\r\nKey=value\r\n";
  const struct {
    const char *section, *key, *stored;
  } cases[] = {
      {"Mknmz", "Ask", "yes"},        {"Mknmz", "ShowWindow", "2"},      {"Mknmz", "InDosPromptWindow", "yes"},
      {"Mknmz", "Minimize", "2"},     {"Search", "ShowContents", ""},    {"Result", "Color", "01"},
      {"Result", "HighlightWords", "  1"}, {"Command", "Createnamazurc", "no"},
      {"Mknmz", "IntervalCountMail", "abc"}, {"Mknmz", "IntervalCountMail", "  12"},
      {"Mknmz", "TargetFolderCount", "-3"},  {"Search", "FormulaHistoryCount", "+2"},
      {"Search", "TargetFolderCount", "x"},  {"Result", "FontSizeMail", "big"},
      {"Result", "WindowLeft", "+5"},        {"Result", "WindowWidth", "0800"},
      {"Search", "Sort", "later"},           {"Search", "Sort", "nonsense"},
      {"Search", "SortDirection", "ASCEND"}, {"Search", "ListCount", "35"},
      {"Search", "ListCount", "all"},        {"Search", "ListCount", "0"},
      {"Mknmz", "When", "startup"},          {"Mknmz", "When", "never"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
    const std::string line = std::string("\r\n") + c.key + "=";
    // The search starts at the section header, so the same key name in another section, such as
    // TargetFolderCount, is not the one replaced.
    size_t at = base.find(line, base.find(std::string("[") + c.section + "]"));
    ASSERT_NE(at, std::string::npos);
    size_t end = base.find("\r\n", at + line.size());
    // Only the value after "Key=" is swapped; the rest of the text stays identical.
    const std::string text = base.substr(0, at + line.size()) + c.stored + base.substr(end);
    IniFile ini(text);
    // The text is loaded and saved onto itself with no assignment, so the saved text must equal
    // the input exactly.
    SaveSettings(ini, Load(text));
    EXPECT_EQ(ini.Text(), text);
  }
}

// An assigned value is written as the dialogs write it, also when it reads
// the same as the user's own form.
TEST(Settings, AnAssignedValueIsWrittenInItsOwnForm) {
  // "2" reads as false. Assigning false, the same value, still counts as an assignment, so
  // SaveWindowPos is written as "0" while the untouched "yes" stays.
  TTVPSettings s = Load("[Result]\r\nSaveWindowPos=2\r\nSaveWindowSize=yes\r\n");
  EXPECT_FALSE(s.SaveWindowPos);
  s.SaveWindowPos = false;
  IniFile ini("[Result]\r\nSaveWindowPos=2\r\nSaveWindowSize=yes\r\n");
  SaveSettings(ini, s);
  EXPECT_EQ(ini.Read("Result", "SaveWindowPos"), "0");
  EXPECT_EQ(ini.Read("Result", "SaveWindowSize"), "yes");
}
