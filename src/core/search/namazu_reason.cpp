/*
 * Builds the message shown after a failed namazu run from the plug-in's own text and the first
 * lines namazu wrote to standard error, each cut to a byte limit without splitting a Shift-JIS
 * character.
 */
#include "core/search/namazu_reason.h"

#include "core/common/sjis.h"

namespace tvp {

const char kNamazuFailedMessage[] = "namazu がエラーを報告しました。";
const char kSearchStoppedMessage[] = "検索を中止しました。";

namespace {

// The longest head of `line` of at most `limit` bytes that ends at a whole character.
std::string CutAtCharacter(const std::string& line, size_t limit) {
  size_t end = 0;
  while (end < line.size()) {
    size_t next = end + CharLen(line, end);
    // Stops before a character that would cross the limit, so a two-byte character straddling the
    // limit is dropped whole.
    if (next > limit) break;
    end = next;
  }
  return line.substr(0, end);
}

}  // namespace

std::string NamazuReason(const std::string& errorText) {
  std::string reason;
  size_t taken = 0;
  for (const std::string& line : SplitLines(errorText)) {
    std::string kept = TrimRight(line);
    if (Trim(kept).empty()) continue;
    reason += "\n" + CutAtCharacter(kept, kNamazuReasonLineBytes);
    if (++taken == kNamazuReasonLines) break;
  }
  return reason.empty() ? "" : "namazu のメッセージ:" + reason;
}

std::string NamazuRunProblem(const std::string& fileProblem, unsigned long exitCode, const std::string& errorText) {
  std::string text = fileProblem;
  // A problem with the result file takes precedence over the exit code; the failure message is
  // used only when the file was fine.
  if (text.empty() && exitCode != 0) text = kNamazuFailedMessage;
  if (text.empty()) return "";
  std::string reason = NamazuReason(errorText);
  return reason.empty() ? text : text + "\n\n" + reason;
}

}  // namespace tvp
