#include "plugin/search/run_search.h"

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
  plan.IndexRoot = IndexRoot(host::GetAccount(input.host), settings.IndexDir);
  plan.CommandLine = NamazuCommandLine(settings, input.menus, plan.IndexRoot, expression,
                                       IndexList(input.request, input.folders, plan.IndexRoot, namazu13));
  plan.Refusal = SearchRefusal(input.request, expression);
  if (plan.Refusal.empty()) plan.Refusal = CommandLineRefusal(plan.CommandLine, expression);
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

SearchRun RunNamazu(const SearchInput& input, const SearchPlan& plan, RunStop* stop) {
  RunResult ran = RunCommand(plan.CommandLine, plan.IndexRoot, rmHidden, nullptr, stop);
  std::string resultFile = ResultFilePath(plan.IndexRoot);
  SearchRun run;
  if (ran.stopped) {
    // What a stopped namazu wrote is no result; it must not be kept.
    DeleteFileA(resultFile.c_str());
    run.Stopped = true;
    return run;
  }
  FileState state = StateOf(resultFile);
  std::string fileProblem = ResultFileProblem(state.exists, state.size, resultFile);
  run.Problem = NamazuRunProblem(fileProblem, ran.exitCode, ran.errorText);
  if (!fileProblem.empty()) return run;
  std::string raw;
  if (!DiskFileSystem().ReadFile(resultFile, raw))
    throw std::runtime_error("検索結果のファイルを読み込めません。\n" + resultFile);
  run.Result = RenderResultText(raw, input.settings, input.request, input.folders, host::GetMailbox());
  run.Result.Words = SearchWords(plan.Expression);
  run.HasResult = true;
  DeleteFileA(resultFile.c_str());
  return run;
}

}  // namespace tvp
