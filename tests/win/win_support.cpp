/*
 * Test helpers for Windows: a scratch directory that the constructor creates under the temporary
 * path and the destructor removes with RemoveTree, recursive copy and delete of directory trees,
 * paths found from the test program and the working directory, indexing of chosen folders through
 * the mknmz command, a child process run with its output captured, and driving of a modal form
 * from thread timers. WhileModal shares g_drive and g_timedOut with the two timer callbacks and
 * must set them before open() runs, because the callbacks fire only while open() pumps messages.
 */
#include "win/win_support.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/common/sjis.h"
#include "core/indexing/mknmz.h"
#include "plugin/console/run_command.h"
#include "plugin/forms/form.h"
#include "plugin/win/file_utils.h"

namespace tvp::test {

ScratchDir::ScratchDir() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  static int counter = 0;
  path_ = std::string(temp) + "tvptest" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter) + "\\";
  // Clears any leftover directory of the same name before it is created again.
  RemoveTree(path_);
  CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchDir::~ScratchDir() { RemoveTree(path_); }

void RemoveTree(const std::string& dir) {
  std::string d = dir;
  // The trailing backslash lets entry names be appended directly; an empty argument is left as it
  // is, so the search pattern becomes just "*".
  if (!d.empty() && d.back() != '\\') d += '\\';
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((d + "*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = fd.cFileName;
      // Skips the self and parent entries, which would otherwise make the recursion run without
      // end.
      if (name == "." || name == "..") continue;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(d + name);
      } else {
        // Clears read-only and other attributes so that DeleteFileA does not refuse the file.
        SetFileAttributesA((d + name).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA((d + name).c_str());
      }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
  // Runs even when the search found nothing, so an empty directory is removed too; failures are
  // ignored.
  RemoveDirectoryA(d.c_str());
}

void CopyTree(const std::string& from, const std::string& to) {
  // Both paths must be non-empty, since back() is read on them.
  std::string f = from.back() == '\\' ? from : from + "\\", t = to.back() == '\\' ? to : to + "\\";
  CreateDirectoryA(t.c_str(), nullptr);
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((f + "*").c_str(), &fd);
  // Nothing is copied when the source cannot be listed, though the target directory has already
  // been made.
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    // Subdirectories are copied by the recursive call; files are copied with FALSE, so existing
    // target files are overwritten.
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) CopyTree(f + name, t + name);
    else CopyFileA((f + name).c_str(), (t + name).c_str(), FALSE);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

std::string ShimDir() {
  char buf[MAX_PATH];
  DWORD n = GetFullPathNameA((ProgramDir() + "..\\namazu-shim\\").c_str(), MAX_PATH, buf, nullptr);
  return std::string(buf, n);
}

std::string ShortPath(const std::string& path) {
  char buf[MAX_PATH];
  // On failure n is 0 and the result is an empty string.
  DWORD n = GetShortPathNameA(path.c_str(), buf, MAX_PATH);
  return std::string(buf, n);
}

void IndexFolders(const TTVPSettings& settings, const std::vector<TFolderInfo>& folders,
                  const std::string& accountDir, const std::vector<int>& positions) {
  // Each position indexes folders; at() throws for a position out of range.
  for (int p : positions) {
    const TFolderInfo& folder = folders.at(p);
    // A failed ASSERT returns from this function, so folders at later positions are not indexed.
    ASSERT_TRUE(ForceDirectories(folder.IndexPath));
    MknmzCommand command = MknmzCommandFor(settings, ShortPathName(ExcludeTrailingBackslash(folder.IndexPath)),
                                           folder.Dir, accountDir, 0, false);
    RunCommand(command.commandLine, command.workDir, rmHidden, nullptr);
    // NMZ.i in the index directory marks a finished index; when it is missing, the failure message
    // shows the command line.
    ASSERT_TRUE(FileExists(folder.IndexPath + "NMZ.i")) << command.commandLine;
  }
}

// Runs a command line in a directory with standard output and standard error
// captured through an anonymous pipe; the exit code, or -1 if it did not start.
int RunCaptured(const std::string& commandLine, const std::string& dir, std::string* output) {
  // The pipe handles are created inheritable so that the child can write to the write end.
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE readEnd, writeEnd;
  if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return -1;
  // Only the write end should pass to the child, so the read end loses its inherit flag.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si = {sizeof si};
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = si.hStdError = writeEnd;
  PROCESS_INFORMATION pi;
  std::string cmd = commandLine;
  BOOL started = CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, dir.c_str(), &si, &pi);
  // The parent closes its copy of the write end at once; without this, ReadFile would never see
  // the end of the pipe after the child exits.
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    return -1;
  }
  output->clear();
  // Output is read to the end before the wait, so a child that fills the pipe buffer is not left
  // blocked.
  char buf[4096];
  DWORD got;
  while (ReadFile(readEnd, buf, sizeof buf, &got, nullptr) && got > 0) output->append(buf, got);
  CloseHandle(readEnd);
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return static_cast<int>(code);
}

namespace {
// The drive of the running WhileModal call, copied by DriveTimer before it is run.
std::function<void(tvp::Form&)> g_drive;
// Set only by TimeoutTimer when it cancels a form; WhileModal clears it.
bool g_timedOut = false;

void CALLBACK DriveTimer(HWND, UINT, UINT_PTR id, DWORD) {
  // Only a form that waits in its modal loop is driven: while it is still
  // being made or shown (an automatic update runs there, letting messages
  // through), the driver tries again on the next tick.
  tvp::Form* form = tvp::Form::ActiveModal();
  if (!form || !form->ModalLoopRunning()) return;
  // The timer is killed only once a form is driven, so each drive runs at most once.
  KillTimer(nullptr, id);
  // A copy: a drive that opens a nested form replaces g_drive while it runs.
  std::function<void(tvp::Form&)> drive = g_drive;
  drive(*form);
}

void CALLBACK TimeoutTimer(HWND, UINT, UINT_PTR id, DWORD) {
  // Fires once; when no modal form is active, nothing is closed and the call still counts as a
  // success.
  KillTimer(nullptr, id);
  if (tvp::Form* form = tvp::Form::ActiveModal()) {
    g_timedOut = true;
    form->SetModalResult(tvp::mrCancel);
  }
}
}  // namespace

bool WhileModal(const std::function<void()>& open, const std::function<void(tvp::Form&)>& drive, unsigned delayMs,
                unsigned timeoutMs) {
  g_drive = drive;
  g_timedOut = false;
  // Thread timers, with no window, fire from any message loop on this thread, including the form's
  // modal loop.
  UINT_PTR driveTimer = SetTimer(nullptr, 0, delayMs, DriveTimer);
  UINT_PTR timeout = SetTimer(nullptr, 0, timeoutMs, TimeoutTimer);
  open();
  // Both timers are killed after open() returns, so a form that closed before it was driven leaves
  // no timer to fire later.
  KillTimer(nullptr, driveTimer);
  KillTimer(nullptr, timeout);
  return !g_timedOut;
}

std::string ReadFileText(const std::string& path) {
  // Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFileText(const std::string& path, const std::string& text) {
  // Truncates any existing file and writes the text byte for byte, with no CRLF conversion.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

bool FileExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  // Directories count as absent.
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ProgramDir() {
  char buf[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
  std::string p(buf, n);
  // Keeps everything up to and including the last backslash.
  return p.substr(0, p.find_last_of('\\') + 1);
}

std::string SourceDir() {
  char buf[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(MAX_PATH, buf);
  std::string p(buf, n);
  // GetCurrentDirectoryA leaves off the backslash except at a drive root such as C:\, so one is
  // added only when it is missing.
  return p.back() == '\\' ? p : p + "\\";
}

}  // namespace tvp::test
