/*
 * Tests how a list of per-folder results (a name and a TFolderOutcome) becomes three things:
 * whether the update counts, a status text, and summary lines grouped by outcome. One table of
 * cases drives all three functions, and a separate case covers a list too long to name in full.
 */
#include "core/indexing/update_outcome.h"

#include <gtest/gtest.h>

using namespace tvp;

namespace {
using O = TFolderOutcome;
}  // namespace

// From the table, an update counts when any folder is Done or Unchanged. The status stays empty
// when every folder is Done or Unchanged. Summary groups appear in a fixed order (完了, 失敗, 中止, 未実行,
// 変更なし), and a group with no folders is left out.
TEST(UpdateOutcome, AnUpdateCountsOnlyWithAFolderDoneAndSaysWhatHappened) {
  struct Case {
    const char* name;
    std::vector<TFolderRun> runs;
    bool counts;
    std::string status;
    std::vector<std::string> lines;
  } cases[] = {
      {"all done", {{"a", O::Done}, {"b", O::Done}}, true, "", {"完了: 2 (a, b)"}},
      {"all failed", {{"a", O::Failed}, {"b", O::Failed}}, false, "失敗がありました  失敗 2", {"失敗: 2 (a, b)"}},
      {"stopped in the second",
       {{"a", O::Done}, {"b", O::Stopped}, {"c", O::Skipped}, {"d", O::Skipped}},
       true,
       "中止しました  完了 1 / 中止 1 / 未実行 2",
       {"完了: 1 (a)", "中止: 1 (b)", "未実行: 2 (c, d)"}},
      {"stopped in the first", {{"a", O::Stopped}, {"b", O::Skipped}}, false, "中止しました  中止 1 / 未実行 1",
       {"中止: 1 (a)", "未実行: 1 (b)"}},
      {"nothing changed", {{"a", O::Unchanged}, {"b", O::Done}}, true, "", {"完了: 1 (b)", "変更なし: 1 (a)"}},
      {"failed beside unchanged", {{"a", O::Unchanged}, {"b", O::Failed}}, true, "失敗がありました  失敗 1 / 変更なし 1",
       {"失敗: 1 (b)", "変更なし: 1 (a)"}},
  };
  // Each expectation carries the case name, so a failure shows which row broke.
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateCounts(c.runs), c.counts) << c.name;
    EXPECT_EQ(UpdateStatus(c.runs), c.status) << c.name;
    EXPECT_EQ(UpdateSummaryLines(c.runs), c.lines) << c.name;
  }
}

// With 12 skipped folders, the first ten are named and the other two are counted as "ほか 2".
TEST(UpdateOutcome, ALongListNamesTheFirstFoldersAndCountsTheRest) {
  std::vector<TFolderRun> runs;
  for (int i = 1; i <= 12; ++i) runs.push_back({"f" + std::to_string(i), O::Skipped});
  EXPECT_EQ(UpdateSummaryLines(runs),
            std::vector<std::string>{"未実行: 12 (f1, f2, f3, f4, f5, f6, f7, f8, f9, f10 ほか 2)"});
}
