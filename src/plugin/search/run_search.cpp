#include "plugin/search/run_search.h"

#include <algorithm>
#include <stdexcept>

#include "core/results/highlight.h"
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
  plan.IndexRoot = IndexRoot(host::GetAccount(input.host), settings.IndexDir);
  for (const TTVPSearchInfo& run : RunRequests(input.request, input.folders, namazu13, input.RunSize)) {
    plan.RunCommandLines.push_back(NamazuCommandLine(settings, input.menus, plan.IndexRoot, expression,
                                                     IndexList(run, input.folders, plan.IndexRoot, namazu13)));
    plan.CommandLine += (plan.CommandLine.empty() ? "" : "\r\n") + plan.RunCommandLines.back();
  }
  plan.Refusal = SearchRefusal(input.request, expression);
  for (const std::string& line : plan.RunCommandLines)
    if (plan.Refusal.empty()) plan.Refusal = CommandLineRefusal(line, expression);
  if (plan.Refusal.empty()) plan.Refusal = QueryLengthRefusal(expression);
  // Nothing indexed yet: say so, rather than that namazurc cannot be written.
  if (plan.Refusal.empty() && !DirectoryExists(plan.IndexRoot))
    plan.Refusal = kNoIndexMessage + ("\n" + plan.IndexRoot);
  return plan;
}

void PrepareSearch(const SearchInput& input, const SearchPlan& plan) {
  DeleteOldResult(ResultFilePath(plan.IndexRoot));
  if (input.settings.Createnamazurc) WriteNamazuConfig(input.host, input.settings, plan.IndexRoot);
}

namespace {

// One run of namazu over some of the folders; it writes the result file.
void RunOnce(const std::string& commandLine, const std::string& indexRoot) {
  RunCommand(commandLine, indexRoot, rmHidden, nullptr);
}

}  // namespace

TDocKeys ReadDocKeys(const SearchInput& input, const TMergeOrder& order) {
  TDocKeys keys;
  size_t count = std::min(input.request.FolderIndexes.size(), static_cast<size_t>(std::max(input.request.FolderCount, 0)));
  for (size_t k = 0; k < count; ++k) {
    int p = input.request.FolderIndexes[k];
    if (p < 0 || static_cast<size_t>(p) >= input.folders.size()) continue;
    const std::string& index = input.folders[p].IndexPath;
    std::string times, uris, fields;
    if (!DiskFileSystem().ReadFile(index + "NMZ.t", times) || !DiskFileSystem().ReadFile(index + "NMZ.field.uri", uris))
      continue;
    if (order.Key == TMergeKey::Field) DiskFileSystem().ReadFile(index + "NMZ.field." + order.Field, fields);
    AddIndexKeys(keys, times, uris, fields);
  }
  return keys;
}

SearchRun RunNamazu(const SearchInput& input, const SearchPlan& plan) {
  std::string resultFile = ResultFilePath(plan.IndexRoot);
  SearchRun run;
  std::vector<std::string> results;
  for (const std::string& commandLine : plan.RunCommandLines) {
    if (!results.empty()) DeleteFileA(resultFile.c_str());
    RunOnce(commandLine, plan.IndexRoot);
    FileState state = StateOf(resultFile);
    run.Problem = ResultFileProblem(state.exists, state.size, resultFile);
    if (!run.Problem.empty()) return run;
    results.emplace_back();
    if (!DiskFileSystem().ReadFile(resultFile, results.back()))
      throw std::runtime_error("検索結果のファイルを読み込めません。\n" + resultFile);
  }
  if (results.size() > 1) {
    TMergeOrder order = MergeOrderOf(plan.RunCommandLines[0]);
    std::string merged = MergeRunResults(results, order, ReadDocKeys(input, order), ListLimit(input.menus.ListCount));
    results.assign(1, std::move(merged));
  }
  run.Result = RenderResultText(results[0], input.settings, input.request, input.folders, host::GetMailbox());
  run.Result.Words = SearchWords(plan.Expression);
  DeleteFileA(resultFile.c_str());
  return run;
}

}  // namespace tvp
