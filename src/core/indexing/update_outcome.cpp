/*
 * Turns the per-folder outcomes of an index update into what the user is told: whether the update
 * counts, a status bar line and one summary line per outcome. Every figure comes from Count over
 * the same run list, and both text builders walk kNames, so outcomes always appear in its fixed
 * order. Nothing is shared between calls, and they may come in any order.
 */
#include "core/indexing/update_outcome.h"

#include <algorithm>

namespace tvp {

namespace {

struct OutcomeName {
  TFolderOutcome outcome;
  const char* name;
};
// The order of this table is the order in which outcomes appear in both the status line and the
// summary lines.
const OutcomeName kNames[] = {{TFolderOutcome::Done, "完了"},
                              {TFolderOutcome::Failed, "失敗"},
                              {TFolderOutcome::Stopped, "中止"},
                              {TFolderOutcome::Skipped, "未実行"},
                              {TFolderOutcome::Unchanged, "変更なし"}};

size_t Count(const std::vector<TFolderRun>& runs, TFolderOutcome outcome) {
  return static_cast<size_t>(
      std::count_if(runs.begin(), runs.end(), [outcome](const TFolderRun& r) { return r.Outcome == outcome; }));
}

bool Stopped(const std::vector<TFolderRun>& runs) {
  // A Skipped folder only follows a stop, so either outcome makes the status say stopped rather
  // than failed.
  return Count(runs, TFolderOutcome::Stopped) + Count(runs, TFolderOutcome::Skipped) > 0;
}

}  // namespace

bool UpdateCounts(const std::vector<TFolderRun>& runs) {
  return Count(runs, TFolderOutcome::Done) + Count(runs, TFolderOutcome::Unchanged) > 0;
}

std::string UpdateStatus(const std::vector<TFolderRun>& runs) {
  // An empty run list also gives "", since 0 == 0. For Done, Done, Stopped the sum is 2 of 3, and
  // the loop builds the stop prefix, then " 完了 2", then " / 中止 1".
  if (Count(runs, TFolderOutcome::Done) + Count(runs, TFolderOutcome::Unchanged) == runs.size()) return "";
  std::string status = Stopped(runs) ? "中止しました " : "失敗がありました ";
  std::string sep;
  for (const OutcomeName& n : kNames) {
    size_t count = Count(runs, n.outcome);
    if (count == 0) continue;
    status += sep + " " + n.name + " " + std::to_string(count);
    sep = " /";
  }
  return status;
}

std::vector<std::string> UpdateSummaryLines(const std::vector<TFolderRun>& runs) {
  std::vector<std::string> lines;
  for (const OutcomeName& n : kNames) {
    size_t count = Count(runs, n.outcome), listed = 0;
    if (count == 0) continue;
    std::string titles;
    for (const TFolderRun& r : runs) {
      if (r.Outcome != n.outcome) continue;
      // With 12 Done folders and a limit of 10, the first ten titles are listed, and at the
      // eleventh " ほか 2" is added. Exactly ten gives no suffix.
      if (listed == kSummaryTitles) {
        titles += " ほか " + std::to_string(count - listed);
        break;
      }
      titles += (listed++ ? ", " : "") + r.Title;
    }
    lines.push_back(std::string(n.name) + ": " + std::to_string(count) + " (" + titles + ")");
  }
  return lines;
}

std::string UnchangedFolderLine(const std::string& title) { return "「" + title + "」 変更なし"; }

}  // namespace tvp
