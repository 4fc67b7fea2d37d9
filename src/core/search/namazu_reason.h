// What the user is told when a namazu run goes wrong: the plug-in's own
// text followed by namazu's own words from its standard error.
#pragma once

#include <string>

namespace tvp {

constexpr size_t kNamazuReasonLines = 5;       // of namazu's standard error, at most
constexpr size_t kNamazuReasonLineBytes = 200;  // of each line, at most

// A namazu run that failed with a result file to show anyway.
extern const char kNamazuFailedMessage[];  // "namazu がエラーを報告しました。"
extern const char kSearchStoppedMessage[];  // "検索を中止しました。"

// namazu's own reason: its first non-blank lines (Shift-JIS, cut at a whole
// character), each without trailing blanks, after the line "namazu のメッセージ:";
// "" when it wrote nothing but blanks.
std::string NamazuReason(const std::string& errorText);

// The box after a run: the result file's problem (`fileProblem`, missing or
// empty), or, with a result to show, a failure exit; then namazu's reason
// after an empty line. "" when the run went well, also when namazu wrote
// warnings and exited 0 with a result.
std::string NamazuRunProblem(const std::string& fileProblem, unsigned long exitCode, const std::string& errorText);

}  // namespace tvp
