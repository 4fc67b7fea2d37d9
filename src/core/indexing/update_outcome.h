// How an index update ended, folder by folder, and what the user is told.
#pragma once

#include <string>
#include <vector>

namespace tvp {

enum class TFolderOutcome {
  Done,     // mknmz ended with 0
  Failed,   // it could not be started, or ended with another code
  Stopped,  // the user stopped it while it ran
  Skipped,  // not run: the update was stopped before it
  Unchanged,  // not run: no mail is new, changed or gone since its index was made
};

struct TFolderRun {
  std::string Title;
  TFolderOutcome Outcome;
};

constexpr size_t kSummaryTitles = 10;  // folder names listed per outcome, at most

// An update counts (the received-mail counter goes back to 0, the date is
// set) only when at least one folder was indexed or found up to date.
bool UpdateCounts(const std::vector<TFolderRun>& runs);

// The status bar after an update that did not simply succeed, e.g.
// "中止しました  完了 2 / 中止 1 / 未実行 3"; "" when every folder was done
// or unchanged.
std::string UpdateStatus(const std::vector<TFolderRun>& runs);

// The lines that say which folders were done, failed, stopped and skipped
// (an outcome no folder had is left out), for the output window and the box
// after a stop: "完了: 2 (郵便受け, 会議録)".
std::vector<std::string> UpdateSummaryLines(const std::vector<TFolderRun>& runs);

// The output window's line for a folder that was not run: "「受信」 変更なし".
std::string UnchangedFolderLine(const std::string& title);

}  // namespace tvp
