#include "plugin/search/run_search.h"

#include <algorithm>
#include <stdexcept>

#include "core/results/highlight.h"
#include "core/search/namazu_reason.h"
#include "core/common/ini.h"
#include "plugin/win/file_utils.h"
#include "plugin/win/win_fs.h"
#include "plugin/console/run_command.h"
#include "plugin/host/host_api.h"

namespace tvp {

namespace {

struct FileState {
  bool exists = false;
  unsigned long long size = 0;
};

FileState StateOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return {};
  return {true, (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

// Removes the result file of an earlier run. One that is there but cannot
// be removed would be shown again as this run's result if namazu cannot
// write it either: the search stops with the system's reason instead.
void DeleteOldResult(const std::string& resultFile) {
  if (DeleteFileA(resultFile.c_str())) return;
  DWORD code = GetLastError();
  if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND && StateOf(resultFile).exists)
    throw FileError(resultFile, SystemErrorText(code));
}

}  // namespace

void WriteNamazuConfig(HWND host, const TTVPSettings& settings, const std::string& indexRoot) {
  bool namazu13 = IsNamazu13(settings.NamazuVersion);
  std::string account = host::GetAccount(host);
  // [AltURL] is read from the file itself: the settings record does not carry it.
  IniFile settingsFile = ReadIniFile(DiskFileSystem(), SettingsPath(account));
  DiskFileSystem().WriteFile(NamazuConfigPath(indexRoot, namazu13),
                             NamazuConfigText(indexRoot, account, AltUrlValues(settingsFile), namazu13));
}

SearchPlan PlanSearch(const SearchInput& input, const std::string& expression) {
  const TTVPSettings& settings = input.settings;
  bool namazu13 = IsNamazu13(settings.NamazuVersion);
  SearchPlan plan;
  plan.Expression = expression;
  TPeriodedExpression periodic = SplitPeriod(expression);
  plan.Query = periodic.Query;
  plan.Period = periodic.Period;
  TResultMenuState menus = input.menus;
  if (plan.Period.Limited()) menus.ListCount = TListCountItem::All;
  plan.IndexRoot = IndexRoot(host::GetAccount(input.host), settings.IndexDir);
  for (const TTVPSearchInfo& run : RunRequests(input.request, input.folders, namazu13, input.RunSize)) {
    plan.RunCommandLines.push_back(NamazuCommandLine(settings, menus, plan.IndexRoot, plan.Query,
                                                     IndexList(run, input.folders, plan.IndexRoot, namazu13)));
    plan.CommandLine += (plan.CommandLine.empty() ? "" : "\r\n") + plan.RunCommandLines.back();
  }
  plan.Refusal = SearchRefusal(input.request, plan.Query);
  for (const std::string& line : plan.RunCommandLines)
    if (plan.Refusal.empty()) plan.Refusal = CommandLineRefusal(line, plan.Query);
  if (plan.Refusal.empty()) plan.Refusal = QueryLengthRefusal(plan.Query);
  // Nothing indexed yet: say so, rather than that namazurc cannot be written.
  if (plan.Refusal.empty() && !DirectoryExists(plan.IndexRoot))
    plan.Refusal = kNoIndexMessage + ("\n" + plan.IndexRoot);
  return plan;
}

void PrepareSearch(const SearchInput& input, const SearchPlan& plan) {
  DeleteOldResult(ResultFilePath(plan.IndexRoot));
  if (input.settings.Createnamazurc) WriteNamazuConfig(input.host, input.settings, plan.IndexRoot);
}

// The sort keys of the documents of the searched folders, read from their
// indexes; an index that cannot be read adds nothing.
TDocKeys ReadDocKeys(const SearchInput& input, const TMergeOrder& order, bool withDates) {
  TDocKeys keys;
  std::vector<int> searched = SearchedFolders(input.request, input.folders.size());
  for (size_t number = 0; number < searched.size(); ++number) {  // the index's place on namazu's command lines
    const std::string& index = input.folders[searched[number]].IndexPath;
    std::string times, uris, fields;
    if (!DiskFileSystem().ReadFile(index + "NMZ.t", times) || !DiskFileSystem().ReadFile(index + "NMZ.field.uri", uris))
      continue;
    if (order.Key == TMergeKey::Field) DiskFileSystem().ReadFile(index + "NMZ.field." + order.Field, fields);
    std::string dates;
    if (withDates) DiskFileSystem().ReadFile(index + "NMZ.field.date", dates);
    AddIndexKeys(keys, times, uris, fields, static_cast<int>(number), dates);
  }
  return keys;
}

// Minutes east of UTC of the user's time zone now.
int UtcOffsetMinutes() {
  TIME_ZONE_INFORMATION zone;
  DWORD kind = GetTimeZoneInformation(&zone);
  return -static_cast<int>(zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0));
}

SearchRun RunNamazu(const SearchInput& input, const SearchPlan& plan, RunStop* stop) {
  std::string resultFile = ResultFilePath(plan.IndexRoot);
  SearchRun run;
  std::vector<std::string> results;
  for (const std::string& commandLine : plan.RunCommandLines) {
    if (!results.empty()) DeleteFileA(resultFile.c_str());
    RunResult ran = stop && stop->Asked() ? RunResult{} : RunCommand(commandLine, plan.IndexRoot, rmHidden, nullptr, stop);
    if (ran.stopped || (stop && stop->Asked())) {
      // What a stopped namazu wrote is no result; it must not be kept.
      DeleteFileA(resultFile.c_str());
      run.Stopped = true;
      return run;
    }
    FileState state = StateOf(resultFile);
    std::string fileProblem = ResultFileProblem(state.exists, state.size, resultFile);
    std::string problem = NamazuRunProblem(fileProblem, ran.exitCode, ran.errorText);
    if (!problem.empty()) run.Problem = problem;
    if (!fileProblem.empty()) return run;
    results.emplace_back();
    if (!DiskFileSystem().ReadFile(resultFile, results.back()))
      throw std::runtime_error("検索結果のファイルを読み込めません。\n" + resultFile);
  }
  // Several runs are merged into one result; a period is applied the same way.
  if (results.size() > 1 || plan.Period.Limited()) {
    TMergeOrder order = MergeOrderOf(plan.RunCommandLines[0]);
    TMergeFilter filter{plan.Period, UtcOffsetMinutes()};
    std::string merged = MergeRunResults(results, order, ReadDocKeys(input, order, plan.Period.Limited()),
                                         ListLimit(input.menus.ListCount),
                                         plan.Period.Limited() ? &filter : nullptr);
    results.assign(1, std::move(merged));
  }
  run.Result = RenderResultText(results[0], input.settings, input.request, input.folders, host::GetMailbox());
  run.Result.Words = SearchWords(plan.Query);
  run.HasResult = true;
  DeleteFileA(resultFile.c_str());
  return run;
}

}  // namespace tvp
