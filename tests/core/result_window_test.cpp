/*
 * Checks how the result window turns settings text into menu state and back, along with its
 * helpers for history, folder lists, fonts, the manual path and mail text. Load runs INI text
 * through IniFile and LoadSettings, and InitialMenus derives the checked and enabled menu items
 * from the resulting settings. ChooseSortItem and ChooseDirection return the updated menu, and
 * SaveSettings writes the chosen values back as INI keys.
 */
#include "core/results/result_window.h"

#include <gtest/gtest.h>

#include "core/results/mail_text.h"
#include "core/common/sjis.h"

using namespace tvp;

namespace {

// Keys missing from the text keep the defaults of a freshly constructed TTVPSettings.
TTVPSettings Load(const std::string& text) {
  TTVPSettings s;
  LoadSettings(IniFile(text), s);
  return s;
}

// Puts the three sort-related keys into one INI text; for example uri, an empty text and 2.0 give
// Sort=uri and an empty SortDirection under [Search], and NamazuVersion=2.0 under [Command].
TTVPSettings SortSettings(const std::string& sort, const std::string& direction, const std::string& version) {
  return Load("[Search]\nSort=" + sort + "\nSortDirection=" + direction + "\n[Command]\nNamazuVersion=" + version +
              "\n");
}

}  // namespace

TEST(ResultMenus, SortMenuStartsFromTheSettings) {
  // The rows pin these rules: names and directions match in any letter case, uri selects FileName,
  // and an unknown name falls back to Score. An empty direction checks Descend, and Later and
  // Earlier leave the direction disabled. Under version 1.3 a Subject sort falls back to Score,
  // and both fields and direction are disabled.
  struct Case {
    const char *sort, *direction, *version;
    TSortItem checked;
    bool ascend, descend, directionEnabled, fieldsEnabled;
  } cases[] = {
      {"Subject", "Ascend", "1.3", TSortItem::Score, false, false, false, false},
      {"Subject", "ASCEND", "2.0", TSortItem::Subject, true, false, true, true},
      {"Subject", "Descend", "2.0", TSortItem::Subject, false, true, true, true},
      {"uri", "", "2.0", TSortItem::FileName, false, true, true, true},
      {"later", "Ascend", "2.0", TSortItem::Later, true, false, false, true},
      {"EARLIER", "Descend", "2.0", TSortItem::Earlier, false, true, false, true},
      {"Later", "Ascend", "1.3", TSortItem::Later, false, true, false, false},
      {"nonsense", "Descend", "2.0", TSortItem::Score, false, true, true, true},
  };
  for (const Case& c : cases) {
    TSortMenu m = InitialMenus(SortSettings(c.sort, c.direction, c.version)).SortMenu;
    SCOPED_TRACE(std::string(c.sort) + "/" + c.direction + "/" + c.version);
    EXPECT_EQ(m.Sort, c.checked);
    EXPECT_EQ(m.Ascend, c.ascend);
    EXPECT_EQ(m.Descend, c.descend);
    EXPECT_EQ(m.DirectionEnabled, c.directionEnabled);
    EXPECT_EQ(m.FieldsEnabled, c.fieldsEnabled);
  }
}

TEST(ResultMenus, ListCountRanges) {
  // Counts 1 to 20, 21 to 50 and 51 to 100 map to Twenty, Fifty and Hundred; 0, 150 and
  // non-numbers fall back to Twenty, and all in any letter case selects All.
  struct Case {
    const char* text;
    TListCountItem item;
  } cases[] = {{"1", TListCountItem::Twenty},  {"20", TListCountItem::Twenty},  {"21", TListCountItem::Fifty},
               {"35", TListCountItem::Fifty},  {"50", TListCountItem::Fifty},   {"51", TListCountItem::Hundred},
               {"100", TListCountItem::Hundred}, {"0", TListCountItem::Twenty}, {"150", TListCountItem::Twenty},
               {"abc", TListCountItem::Twenty}, {"ALL", TListCountItem::All},    {"all", TListCountItem::All}};
  for (const Case& c : cases) EXPECT_EQ(Load(std::string("[Search]\nListCount=") + c.text).ListCount, c.item) << c.text;
}

TEST(ResultMenus, ChoosingSortItemsEnablesAndClearsTheDirection) {
  TSortMenu m;  // score, descend, direction disabled
  // Later keeps the direction disabled, while From enables it with Descend checked; choosing Score
  // afterwards with true keeps it enabled but clears both checks.
  m = ChooseSortItem(m, TSortItem::Later, false);
  EXPECT_FALSE(m.DirectionEnabled);
  m = ChooseSortItem(m, TSortItem::From, false);
  EXPECT_TRUE(m.DirectionEnabled);
  EXPECT_TRUE(m.Descend);
  m = ChooseDirection(m, true);
  EXPECT_TRUE(m.Ascend);
  EXPECT_FALSE(m.Descend);
  m = ChooseSortItem(m, TSortItem::Score, true);
  EXPECT_TRUE(m.DirectionEnabled);
  EXPECT_FALSE(m.Ascend || m.Descend);
  // What the menus write.
  TTVPSettings s;
  s.Sort = TSortItem::FileName;
  s.ListCount = TListCountItem::All;
  IniFile ini;
  // SaveSettings writes item names, not numbers: FileName is stored as URI, All as All and Score
  // as None, and a second save into the same IniFile overwrites the key.
  SaveSettings(ini, s);
  EXPECT_EQ(ini.Read("Search", "Sort"), "URI");
  EXPECT_EQ(ini.Read("Search", "ListCount"), "All");
  s.Sort = TSortItem::Score;
  SaveSettings(ini, s);
  EXPECT_EQ(ini.Read("Search", "Sort"), "None");
}

TEST(ResultMenus, OtherMenusColourAndWindowChecks) {
  // ShowContents=0, Color=0 and SaveWindowPos=1 each turn on their check while SaveSize stays off;
  // an empty ShowContents or Color=1 leaves contents and colour on.
  TTVPSettings s = Load("[Search]\nShowContents=0\n[Result]\nColor=0\nSaveWindowPos=1\n");
  TResultMenus m = InitialMenus(s);
  EXPECT_TRUE(m.ContentsOff);
  EXPECT_TRUE(m.NoColour);
  EXPECT_TRUE(m.SavePosition);
  EXPECT_FALSE(m.SaveSize);
  s = Load("[Search]\nShowContents=\n[Result]\nColor=1\n");
  EXPECT_FALSE(InitialMenus(s).NoColour);
  EXPECT_FALSE(InitialMenus(s).ContentsOff);
}

TEST(ResultWindowState, HistoryInAndOut) {
  TTVPSettings s;
  s.FormulaHistoryCount = 3;
  // With a count of 3 only the first three entries are read and the blank one is dropped, so c
  // never appears; a non-numeric count yields no items at all.
  s.History = {"a", "  ", "b", "c"};
  EXPECT_EQ(HistoryItems(s), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(HistoryItems(Load("[Search]\nFormulaHistoryCount=x\nHistory1=a\n")).empty());
  std::vector<std::string> items = {"1", "2", "3"};
  // HistoryToStore keeps at most the given count from the front, everything when the count is
  // larger, and nothing when it is negative.
  EXPECT_EQ(HistoryToStore(items, 2), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(HistoryToStore(items, 10), items);
  EXPECT_TRUE(HistoryToStore(items, -4).empty());
}

TEST(ResultWindowState, FoldersFontsManualAndCommandLine) {
  std::vector<TFolderInfo> folders(3);
  folders[0].Title = "郵便受け";
  folders[2].Title = "表計算";
  // Only positions inside the folder list make entries, written as position:title in request
  // order; position 7 is past the three folders and is left out.
  TTVPSearchInfo request{3, {2, 0, 7}, ""};
  EXPECT_EQ(SearchFolderEntries(request, folders), (std::vector<std::string>{"2:表計算", "0:郵便受け"}));

  // With no size given FontOf falls back to 9, and the bold flag passes through unchanged.
  TFontChoice f = FontOf("ＭＳ ゴシック", std::nullopt, true);
  EXPECT_EQ(f.Size, 9);
  EXPECT_TRUE(f.Bold);
  EXPECT_EQ(FontOf("x", 12, false).Size, 12);

  // The flag chooses between the share\namazu\doc layout and the plain doc layout under the
  // directory above bin.
  EXPECT_EQ(NamazuManualPath("C:\\namazu\\bin\\namazu.exe", false), "C:\\namazu\\share\\namazu\\doc\\ja\\manual.html");
  EXPECT_EQ(NamazuManualPath("C:\\namazu\\bin\\namazu.exe", true), "C:\\namazu\\doc\\ja\\manual.html");
  // A trail byte 5C in a folder name is no backslash.
  EXPECT_EQ(NamazuManualPath("D:\\表\\bin\\namazu.exe", false), "D:\\表\\share\\namazu\\doc\\ja\\manual.html");

  EXPECT_EQ(CommandLineViewText("C:\\a\\Namazu", "\"n.exe\" x"),
            "WorkDir: \r\nC:\\a\\Namazu\r\n\r\nCommandLine: \r\n\"n.exe\" x\r\n\r\n"
            "コマンドラインは、クリップボードにコピーされています。");
}

TEST(MailText, BodyStartAndCopies) {
  std::string mail = "Subject: a\r\nFrom: b\r\n\r\n\r\nline1\r\nline2";
  std::vector<std::string_view> lines = SplitLineViews(mail);
  EXPECT_EQ(BodyStartLine(lines), 4);
  EXPECT_EQ(WholeMailText(lines), mail + "\r\n");
  EXPECT_EQ(BodyOnlyText(lines), "\r\nline1\r\nline2\r\n\r");

  std::string endsEmpty = "Subject: a\r\n\r\nline1\r\n\r\n";  // the last line is empty
  std::vector<std::string_view> l2 = SplitLineViews(endsEmpty);
  EXPECT_EQ(BodyOnlyText(l2), "line1\r\n\r\n");

  std::string noBody = "Subject: a\r\nFrom: b";
  // Without an empty line there is no body, so the start is -1 and the body text is empty.
  EXPECT_EQ(BodyStartLine(SplitLineViews(noBody)), -1);
  EXPECT_EQ(BodyOnlyText(SplitLineViews(noBody)), "");
  std::string onlyEmpty = "Subject: a\r\n\r\n\r\n";
  EXPECT_EQ(BodyStartLine(SplitLineViews(onlyEmpty)), 3);
}

TEST(MailText, NameForTheHost) {
  struct Case {
    // The root is matched in any letter case and removed along with a trailing .alm; a path that
    // does not start with the root, or is shorter than it, gives an empty name.
    const char *path, *root, *name;
  } cases[] = {{"C:\\Mail\\inbox.box\\12.alm", "C:\\Mail\\", "inbox.box\\12"},
               {"C:\\Mail\\表.box\\3.alm", "C:\\Mail\\", "表.box\\3"},
               {"C:\\Mail\\a.box\\noext", "C:\\Mail\\", "a.box\\noext"},
               {"C:\\x", "C:\\Mail\\longer\\", ""},
               {"c:\\mail\\a.box\\1.alm", "C:\\Mail\\", "a.box\\1"},
               {"D:\\Other\\a.box\\1.alm", "C:\\Mail\\", ""}};
  for (const Case& c : cases) EXPECT_EQ(MailNameForHost(c.path, c.root), c.name) << c.path;
}
