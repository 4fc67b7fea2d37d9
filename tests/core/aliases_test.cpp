/*
 * Tests the alias list against INI text and an in-memory file system. It covers loading with
 * bounded counts, saving into an existing file, and the move, find, delete, rename and replace
 * operations. It also covers resolving members to folders, saving alongside the settings without
 * losing keys, keeping the file on a failed write, and the edit dialog's save plans and insert
 * labels. An alias's members live in one Dirs string, each member followed by a CR.
 */
#include "core/settings/aliases.h"

#include <gtest/gtest.h>

#include "core/memory_fs.h"
#include "core/settings/settings.h"

using namespace tvp;
using tvp::test::MemoryFileSystem;

namespace {

const std::string kPath = "C:\\acct\\tarvikp.ini";

// Parses `text` directly as an INI file, with no file system involved.
TTVPAliases Load(const std::string& text) {
  TTVPAliases a;
  LoadAliases(IniFile(text), a);
  return a;
}

// Three aliases named one, two and three, each with the single member "Namazu\<name>\".
TTVPAliases Three() {
  TTVPAliases a;
  for (const char* n : {"one", "two", "three"}) AddOrReplaceAlias(a, n, std::string("Namazu\\") + n + "\\\r");
  return a;
}

TFolderInfo Folder(const std::string& indexPath) {
  TFolderInfo f;
  f.IndexPath = indexPath;
  return f;
}

}  // namespace

TEST(Aliases, LoadReadsCountedKeysOnlyAndTheChosenNameOnlyWithAliases) {
  TTVPAliases a = Load(
      "[Alias]\r\nMax=2\r\nName1=受信表\r\nDirCount1=2\r\nDir1-1=Namazu\\inbox\\\r\nDir1-2=Namazu\\b001\\\r\n"
      "Name2=empty\r\nDirCount2=x\r\nDir2-1=ignored\r\nName3=stale\r\n[Search]\r\nAlias=受信表\r\n");
  // Max=2 bounds the loaded entries, so the Name3 key in the file is never read.
  ASSERT_EQ(a.Count, 2);
  ASSERT_EQ(a.Items.size(), 2u);
  EXPECT_EQ(a.Items[0].Name, "受信表");
  EXPECT_EQ(a.Items[0].Dirs, "Namazu\\inbox\\\rNamazu\\b001\\\r");
  // A DirCount that is not a number gives the alias no members, and its Dir2-1 key is ignored.
  EXPECT_EQ(a.Items[1].Dirs, "");
  EXPECT_EQ(a.SelectedName, "受信表");
  // Loading keeps the chosen name but leaves the index at -1.
  EXPECT_EQ(a.SelectedIndex, -1);
  // No aliases: the chosen name is not read.
  EXPECT_EQ(Load("[Alias]\r\nMax=0\r\n[Search]\r\nAlias=受信表\r\n").SelectedName, "");
  // A Max that is not a number loads no aliases, and so does a negative one.
  EXPECT_EQ(Load("[Alias]\r\nMax=junk\r\n").Count, 0);
  EXPECT_EQ(Load("[Alias]\r\nMax=-3\r\n").Items.size(), 0u);
  // A DirCount beyond the keys gives empty members, which resolve to nothing.
  EXPECT_EQ(Load("[Alias]\r\nMax=1\r\nName1=a\r\nDirCount1=2\r\nDir1-1=x\r\n").Items[0].Dirs, "x\r\r");
}

TEST(Aliases, SaveWritesKeysInOrderAndLeavesStaleOnesBehind) {
  IniFile ini("[Alias]\r\nMax=3\r\nName3=old\r\n");
  TTVPAliases a = Three();
  DeleteAlias(a, "two");
  a.Items[1].Dirs = "Namazu\\b001\\\nNamazu\\b002\\b001\\\r\n";
  a.SelectedName = "one";
  SaveAliases(ini, a);
  // The existing Name3 stays in place and the new keys follow it; with Max=2 it is never read
  // back. LF and CR LF also separate members, so the second alias saves two Dir keys.
  EXPECT_EQ(ini.Text(),
            "[Alias]\r\nMax=2\r\nName3=old\r\nName1=one\r\nDirCount1=1\r\nDir1-1=Namazu\\one\\\r\n"
            "Name2=three\r\nDirCount2=2\r\nDir2-1=Namazu\\b001\\\r\nDir2-2=Namazu\\b002\\b001\\\r\n"
            "[Search]\r\nAlias=one\r\n");
  TTVPAliases back = Load(ini.Text());
  EXPECT_EQ(AliasNames(back), (std::vector<std::string>{"one", "three"}));
}

TEST(Aliases, ListOperations) {
  struct Case {
    int from, to;
    std::vector<std::string> order;
  } cases[] = {{0, 2, {"two", "three", "one"}}, {2, 0, {"three", "one", "two"}}, {1, 1, {"one", "two", "three"}},
               {0, 5, {"one", "two", "three"}}};
  for (const Case& c : cases) {
    TTVPAliases a = Three();
    MoveAlias(a, c.from, c.to);
    EXPECT_EQ(AliasNames(a), c.order) << c.from << "->" << c.to;
  }
  TTVPAliases a = Three();
  EXPECT_EQ(FindAlias("two", a), 1);
  // Find and delete compare names case-sensitively.
  EXPECT_EQ(FindAlias("TWO", a), -1);
  EXPECT_FALSE(DeleteAlias(a, "TWO"));
  EXPECT_EQ(a.Count, 3);
  // An existing name has its members replaced in place, and the count stays the same.
  AddOrReplaceAlias(a, "two", "new\r");
  EXPECT_EQ(a.Count, 3);
  EXPECT_EQ(a.Items[1].Dirs, "new\r");
  RenameAlias(a, 2, "3番");
  EXPECT_TRUE(DeleteAlias(a, "one"));
  EXPECT_EQ(AliasNames(a), (std::vector<std::string>{"two", "3番"}));
  EXPECT_EQ(a.Count, 2);
}

TEST(Aliases, ResolveSkipsMembersWithoutAFolderOrNamedAgainIgnoringCase) {
  std::vector<TFolderInfo> folders = {Folder("D:\\idx\\Namazu\\inbox\\"), Folder("D:\\idx\\Namazu\\b001\\")};
  TAliasInfo alias{"a", "Namazu\\B001\\\rNamazu\\gone\\\r\rNamazu\\inbox\\\rNamazu\\b001\\"};
  // Each member is joined to the base and matched against folder index paths ignoring case.
  // Missing and empty members are skipped, and so is a second member naming a folder already
  // found. The result follows member order: B001 gives 1, inbox gives 0.
  EXPECT_EQ(ResolveAlias(alias, folders, "D:\\idx\\"), (std::vector<int>{1, 0}));
  // With another base no member matches any folder.
  EXPECT_TRUE(ResolveAlias(alias, folders, "C:\\acct\\").empty());
}

// The settings save and the alias save rewrite the same file: neither may
// drop or undo what the other wrote, in either order.
TEST(Aliases, SettingsSaveAndAliasSaveKeepEachOthersKeys) {
  // Runs both save orders on a fresh file made by EnsureSettings.
  for (bool aliasesFirst : {true, false}) {
    MemoryFileSystem fs;
    TTVPSettings s;
    EnsureSettings(fs, kPath, s);
    LoadSettings(fs, kPath, s);
    TTVPAliases a;
    LoadAliases(fs, kPath, a);
    AddOrReplaceAlias(a, "受信", "Namazu\\inbox\\\r");
    a.SelectedName = "受信";
    s.History = {"表示"};
    s.FormulaHistoryCount = 1;
    if (aliasesFirst) {
      SaveAliases(fs, kPath, a);
      SaveSettings(fs, kPath, s);
    } else {
      SaveSettings(fs, kPath, s);
      SaveAliases(fs, kPath, a);
    }
    TTVPAliases a2;
    LoadAliases(fs, kPath, a2);
    TTVPSettings s2;
    LoadSettings(fs, kPath, s2);
    EXPECT_EQ(AliasNames(a2), std::vector<std::string>{"受信"}) << aliasesFirst;
    EXPECT_EQ(a2.SelectedName, "受信") << aliasesFirst;
    EXPECT_EQ(s2.History, std::vector<std::string>{"表示"}) << aliasesFirst;
  }
}

TEST(Aliases, AFailedWriteLeavesTheFileAsItWas) {
  MemoryFileSystem fs;
  fs.AddFile(kPath, "[Alias]\r\nMax=1\r\nName1=keep\r\n");
  TTVPAliases a;
  LoadAliases(fs, kPath, a);
  DeleteAlias(a, "keep");
  // Every write throws, so the save must fail without touching the stored file.
  fs.failWrites = true;
  EXPECT_THROW(SaveAliases(fs, kPath, a), FileError);
  EXPECT_EQ(fs.Contents(kPath), "[Alias]\r\nMax=1\r\nName1=keep\r\n");
}

TEST(AliasEdit, SavePlans) {
  const std::vector<std::string> names = {"Alpha", "beta", "gamma"};
  const std::string kNoName =
      "新エイリアス名を入力してください。\n順番のみを変更するときは編集対象と同じものを選択してください。";
  struct Case {
    int edited, chosen;
    std::string name;
    int insertAt;
    std::string error;
    bool rename;
    int moveTo;
  } cases[] = {
      {-1, -1, "x", -1, "編集対象のエイリアスを選択してください。", false, -1},
      {0, -1, "　　", -1, kNoName, false, -1},
      {0, -1, "", -1, kNoName, false, -1},
      {0, -1, "新　名", -1, "", true, -1},                       // inner full-width space accepted
      {0, -1, "BETA", -1, "すでに存在する名称には変更できません。", false, -1},
      {0, -1, "alpha", 2, "", false, 2},                        // own name retyped: moves only
      {0, -1, "alpha", -1, "", false, -1},                      // ... or nothing
      {0, 0, "Alpha", 2, "", false, 2},                         // own name chosen from the list
      {2, 2, "gamma", 0, "", false, 0},
      {1, -1, "delta", 0, "", true, 0},                         // rename and move
  };
  for (const Case& c : cases) {
    TAliasSavePlan p = PlanAliasSave(names, c.edited, c.chosen, c.name, c.insertAt);
    EXPECT_EQ(p.error, c.error) << c.name;
    EXPECT_EQ(p.rename, c.rename) << c.name;
    EXPECT_EQ(p.moveTo, c.moveTo) << c.name;
  }
}

TEST(AliasEdit, InsertPositions) {
  // One label per position; the first and the last carry a marker, and a single position gets only
  // the first.
  EXPECT_EQ(InsertPositionItems(1), std::vector<std::string>{"1 (先頭)"});
  EXPECT_EQ(InsertPositionItems(3), (std::vector<std::string>{"1 (先頭)", "2", "3 (最後)"}));
  EXPECT_TRUE(InsertPositionItems(0).empty());
}

// Counts in the file are bounded as the settings lists are: a hostile Max or
// DirCount loads as far fewer entries, the members of all aliases together
// at most kMaxListEntries, and what the file does hold is kept.
TEST(Aliases, HostileCountsAreBounded) {
  // In the first case Max is capped at kMaxListEntries aliases, and only alias 1 has keys, so
  // there is one member. In the second the huge DirCount fills the member bound with Dir1-1
  // followed by empty members. In the fourth the negative DirCount gives a no members while b's
  // two missing keys still count as two empty members.
  const std::vector<std::tuple<std::string, int, size_t>> cases = {  // file, aliases, members of all
      {"[Alias]\r\nMax=2000000000\r\nName1=a\r\nDirCount1=1\r\nDir1-1=Namazu\\inbox\\\r\n", kMaxListEntries, 1},
      {"[Alias]\r\nMax=1\r\nName1=a\r\nDirCount1=2000000000\r\nDir1-1=Namazu\\inbox\\\r\n", 1, kMaxListEntries},
      {"[Alias]\r\nMax=-5\r\nName1=a\r\nDirCount1=1\r\n", 0, 0},
      {"[Alias]\r\nMax=2\r\nName1=a\r\nDirCount1=-3\r\nName2=b\r\nDirCount2=2\r\n", 2, 2},
  };
  for (const auto& [file, count, members] : cases) {
    TTVPAliases aliases;
    LoadAliases(IniFile(file), aliases);
    ASSERT_EQ(aliases.Count, count) << file;
    ASSERT_EQ(aliases.Items.size(), static_cast<size_t>(count)) << file;
    if (count == 0) continue;
    EXPECT_EQ(aliases.Items[0].Name, "a");
    std::vector<std::string> dirs = AliasMembers(aliases.Items[0].Dirs);
    size_t total = 0;
    for (const TAliasInfo& a : aliases.Items) total += AliasMembers(a.Dirs).size();
    EXPECT_EQ(total, members) << file;
    if (!dirs.empty()) {
      EXPECT_EQ(dirs[0], "Namazu\\inbox\\");
    }
  }
  // Both at once: the members still share one bound.
  TTVPAliases aliases;
  // Three counts of 90000 each are cut together to exactly kMaxListEntries members.
  LoadAliases(IniFile("[Alias]\r\nMax=3\r\nDirCount1=90000\r\nDirCount2=90000\r\nDirCount3=90000\r\n"), aliases);
  size_t total = 0;
  for (const TAliasInfo& a : aliases.Items) total += AliasMembers(a.Dirs).size();
  EXPECT_EQ(total, static_cast<size_t>(kMaxListEntries));
}
