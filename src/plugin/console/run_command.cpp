#include "plugin/console/run_command.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "core/indexing/command_output.h"
#include "plugin/forms/form.h"
#include "plugin/win/raii.h"
#include "plugin/win/ui_seam.h"

namespace tvp {

namespace {

// Large enough that a chatty child rarely waits for us while its output
// collects between reads.
constexpr DWORD kPipeBufferSize = 1024 * 1024;
constexpr DWORD kReadSize = 256 * 1024;
// After a short read the next one waits this long, so that the output
// collects in the pipe: a read costs Wine a server round trip, and a console
// child writes in pieces of a few kilobytes. After a long read (the child
// writes faster than we read) the next one follows at once.
constexpr DWORD kReadEveryMs = 10;
constexpr size_t kLongRead = 64 * 1024;
// Output waiting to be shown is shown at most this often (or when too much
// waits): every show costs the window a scroll and a repaint.
constexpr DWORD kShowEveryMs = 100;
// Between quick reads the windows get their messages at least this often.
constexpr DWORD kMessagesEveryMs = 20;

void ReportFailure(const std::string& commandLine, const std::string& workDir, DWORD code) {
  ShowError(GetActiveWindow(), RunFailureMessage(workDir, commandLine, code));
}

STARTUPINFOA StartupTemplate(WORD show) {
  STARTUPINFOA si;
  GetStartupInfoA(&si);
  si.cb = sizeof si;
  si.lpReserved = nullptr;
  si.cbReserved2 = 0;
  si.lpReserved2 = nullptr;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = show;
  return si;
}

// Job objects, looked up at run time: a system without them (before
// Windows 2000) still loads the plug-in.
struct JobFunctions {
  decltype(&CreateJobObjectA) create = nullptr;
  decltype(&AssignProcessToJobObject) assign = nullptr;
  decltype(&TerminateJobObject) terminate = nullptr;
  decltype(&QueryInformationJobObject) query = nullptr;

  static const JobFunctions& Get() {
    static const JobFunctions functions = [] {
      JobFunctions f;
      HMODULE kernel = GetModuleHandleA("kernel32.dll");
      auto find = [kernel](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
            reinterpret_cast<void*>(GetProcAddress(kernel, name)));
      };
      find(f.create, "CreateJobObjectA");
      find(f.assign, "AssignProcessToJobObject");
      find(f.terminate, "TerminateJobObject");
      find(f.query, "QueryInformationJobObject");
      if (!f.assign || !f.terminate || !f.query) f.create = nullptr;
      return f;
    }();
    return functions;
  }
};

// A started program in a job of its own, so that a stop ends the programs
// it started too (perl runs mknmz; the test bridge runs a shim). Where a job
// cannot be had (an older system, or one that nests none), a stop ends the
// program alone.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Start(const std::string& commandLine, const std::string& workDir, STARTUPINFOA& si, BOOL inherit,
             DWORD flags) {
    std::string mutableLine = commandLine;  // CreateProcessA may write into it
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(nullptr, &mutableLine[0], nullptr, nullptr, inherit, flags | CREATE_SUSPENDED, nullptr,
                        workDir.empty() ? nullptr : workDir.c_str(), &si, &pi))
      return false;
    process_.Reset(pi.hProcess);
    UniqueHandle thread(pi.hThread);
    const JobFunctions& jobs = JobFunctions::Get();
    if (jobs.create) job_.Reset(jobs.create(nullptr, nullptr));
    if (job_ && !jobs.assign(job_.Get(), process_.Get())) job_.Reset();
    ResumeThread(thread.Get());
    return true;
  }
  HANDLE Process() const { return process_.Get(); }
  bool Ended() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; }
  // Ends the program and, with its job, everything it started.
  // Termination is asynchronous: wait (bounded) until every process of the
  // job is gone, so that none writes after the caller cleans up.
  void Stop() {
    const JobFunctions& jobs = JobFunctions::Get();
    if (!job_ || !jobs.terminate(job_.Get(), kStoppedExitCode)) TerminateProcess(process_.Get(), kStoppedExitCode);
    DWORD start = GetTickCount();
    WaitForSingleObject(process_.Get(), kStopWaitMs);
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info;
    while (job_ && GetTickCount() - start < kStopWaitMs &&
           jobs.query(job_.Get(), JobObjectBasicAccountingInformation, &info, sizeof info, nullptr) &&
           info.ActiveProcesses > 0)
      Sleep(10);
  }
  unsigned long ExitCode() const {
    DWORD code = 0;
    return GetExitCodeProcess(process_.Get(), &code) ? code : 0;
  }

 private:
  static constexpr UINT kStoppedExitCode = 1;
  static constexpr DWORD kStopWaitMs = 5000;
  UniqueHandle process_, job_;
};

// Lines read from the pipe and not shown yet. Reading comes first, so that
// the child never waits for a full pipe while the view is busy; the lines
// are shown together when the pipe is empty and a while has passed since
// the last show, or when too much waits.
class PendingLines {
 public:
  void Add(std::vector<std::string> lines) {
    for (std::string& l : lines) {
      bytes_ += l.size();
      lines_.push_back(std::move(l));
    }
  }
  bool Empty() const { return lines_.empty(); }
  // Too much waiting to be shown: show before reading on (bounds the memory).
  bool Full() const { return bytes_ > kMaxPendingBytes; }
  void ShowAll(OutputViewer& viewer) {
    if (lines_.empty()) return;
    std::vector<std::string> shown;
    shown.swap(lines_);
    bytes_ = 0;
    viewer.AppendLines(shown);
    // Follow the output: at least the two lines of a short block.
    viewer.ScrollLines(std::max<int>(2, static_cast<int>(shown.size())));
  }

 private:
  static constexpr size_t kMaxPendingBytes = 1024 * 1024;
  std::vector<std::string> lines_;
  size_t bytes_ = 0;
};


// The pipe a captured child writes into. Our end reads overlapped: the
// capture loop waits for output and window messages together, and a read
// that finds output waiting completes at once.
class OutputPipe {
 public:
  OutputPipe() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), buffer_(kReadSize, '\0') {}
  ~OutputPipe() {
    if (waiting_) {  // left early: the read must end before its buffer goes
      DWORD got = 0;
      CancelIo(readEnd_.Get());
      GetOverlappedResult(readEnd_.Get(), &overlapped_, &got, TRUE);
    }
  }
  OutputPipe(const OutputPipe&) = delete;
  OutputPipe& operator=(const OutputPipe&) = delete;

  // A pipe of our own name (an anonymous pipe cannot be read overlapped),
  // unique to this process and this copy of the code.
  bool Open() {
    static LONG serial = 0;
    char name[96];
    snprintf(name, sizeof name, "\\\\.\\pipe\\tvp-output-%lu-%p-%ld", GetCurrentProcessId(),
             static_cast<void*>(&serial), InterlockedIncrement(&serial));
    if (!event_) return false;
    readEnd_.Reset(CreateNamedPipeA(name, PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                    PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, kPipeBufferSize,
                                    kPipeBufferSize, 0, nullptr));
    if (!readEnd_) return false;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};  // the child inherits the write end
    writeEnd_.Reset(CreateFileA(name, GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, &sa, OPEN_EXISTING, 0, nullptr));
    return static_cast<bool>(writeEnd_);
  }
  HANDLE WriteEnd() const { return writeEnd_.Get(); }
  void CloseWriteEnd() { writeEnd_.Reset(); }

  // Starts a read, which may end at once. Only when Idle().
  void Start() {
    overlapped_ = {};
    overlapped_.hEvent = event_.Get();
    DWORD got = 0;
    if (ReadFile(readEnd_.Get(), &buffer_[0], kReadSize, &got, &overlapped_)) got_ = got;  // 0: a zero-byte write
    else if (GetLastError() == ERROR_IO_PENDING) waiting_ = true;
    else ended_ = true;  // ERROR_BROKEN_PIPE: the child and its children are gone
  }
  // Neither a read in progress nor output read and not taken.
  bool Idle() const { return !waiting_ && got_ == 0 && !ended_; }
  // A read is in progress: Event() is set when it ends, then call Collect().
  bool Waiting() const { return waiting_; }
  HANDLE Event() const { return event_.Get(); }
  void Collect() {
    DWORD got = 0;
    waiting_ = false;
    if (GetOverlappedResult(readEnd_.Get(), &overlapped_, &got, FALSE)) got_ = got;
    else ended_ = true;
  }
  // What the read that ended brought ("" if nothing, or while reading).
  std::string Take() {
    std::string taken(buffer_, 0, got_);
    got_ = 0;
    return taken;
  }
  // The write end is closed everywhere and everything has been taken.
  bool Ended() const { return ended_ && got_ == 0; }

 private:
  UniqueHandle event_;
  UniqueHandle readEnd_, writeEnd_;
  OVERLAPPED overlapped_ = {};
  std::string buffer_;  // read into; the first got_ bytes not taken yet
  DWORD got_ = 0;
  bool waiting_ = false;
  bool ended_ = false;
};

// Ends the program once when a stop is asked for (and not held back).
void StopIfAsked(ChildProcess& child, const RunStop& stop, RunResult& result) {
  if (!stop.Requested() || result.stopped) return;
  child.Stop();
  result.stopped = true;
}

// An inheritable handle that writes into nothing (the standard output of a
// hidden run whose standard error is kept).
UniqueHandle NullOutput() {
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  return UniqueHandle(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0,
                                  nullptr));
}

// After the program has ended, output still owed by a program it left
// behind is waited for this long at most.
constexpr DWORD kDrainMs = 2000;

RunResult RunAndWait(const std::string& commandLine, const std::string& workDir, WORD show, bool keepErrors,
                     RunStop& stop) {
  RunResult result;
  STARTUPINFOA si = StartupTemplate(show);
  OutputPipe errors;
  UniqueHandle nowhere;
  // Without a pipe the run goes on, only namazu's reason is lost.
  bool reading = keepErrors && errors.Open() && (nowhere = NullOutput());
  if (reading) {
    si.dwFlags |= STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = nowhere.Get();
    si.hStdError = errors.WriteEnd();
  }
  ChildProcess child;
  if (!child.Start(commandLine, workDir, si, reading, CREATE_DEFAULT_ERROR_MODE)) {
    ReportFailure(commandLine, workDir, GetLastError());
    return result;
  }
  result.started = true;
  errors.CloseWriteEnd();
  nowhere.Reset();
  for (;;) {
    StopIfAsked(child, stop, result);
    if (reading && errors.Idle()) errors.Start();
    std::string block = errors.Take();
    if (result.errorText.size() < kMaxErrorText)
      result.errorText.append(block, 0, kMaxErrorText - result.errorText.size());
    if (reading && errors.Ended()) reading = false;
    if (reading && !errors.Waiting()) continue;  // more output at once
    bool ended = child.Ended();
    if (ended && !reading) break;
    HANDLE handles[2];
    DWORD count = 0;
    if (!ended) handles[count++] = child.Process();
    if (reading) handles[count++] = errors.Event();
    DWORD woke = MsgWaitForMultipleObjects(count, handles, FALSE, ended ? kDrainMs : INFINITE, QS_ALLINPUT);
    if (woke == WAIT_TIMEOUT || woke == WAIT_FAILED) break;
    if (woke == WAIT_OBJECT_0 + count) ProcessMessages();
    else if (handles[woke - WAIT_OBJECT_0] == errors.Event()) errors.Collect();
  }
  if (!result.stopped) result.exitCode = child.ExitCode();
  return result;
}

RunResult Capture(const std::string& commandLine, const std::string& workDir, OutputViewer& viewer,
                  RunStop& stop) {
  // The viewer's finished flag is set to 1 however the capture ends (also
  // when showing the output throws), so that the output window can be closed.
  RunResult result;
  viewer.finished = 0;
  viewer.stop = &stop;
  if (viewer.stopChanged) viewer.stopChanged();
  ScopeExit finished([&viewer] {
    viewer.finished = 1;
    viewer.stop = nullptr;
    if (viewer.stopChanged) viewer.stopChanged();
  });
  if (viewer.HasLines()) viewer.AppendLines({"", ""});
  viewer.AppendLines(CaptureHeaderLines(workDir, commandLine));
  viewer.MoveCaretToEnd();

  OutputPipe pipe;
  if (!pipe.Open()) {
    viewer.RepaintNow();
    ShowError(GetActiveWindow(), kPipeFailureMessage);
    return result;
  }
  STARTUPINFOA si = StartupTemplate(SW_HIDE);
  si.dwFlags |= STARTF_USESTDHANDLES;
  si.hStdInput = nullptr;
  si.hStdOutput = pipe.WriteEnd();
  si.hStdError = pipe.WriteEnd();
  ChildProcess child;
  if (!child.Start(commandLine, workDir, si, TRUE, 0)) {
    DWORD code = GetLastError();
    pipe.CloseWriteEnd();
    viewer.RepaintNow();
    ReportFailure(commandLine, workDir, code);
    return result;
  }
  result.started = true;
  pipe.CloseWriteEnd();  // reading ends when the child and its children are gone
  viewer.RepaintNow();   // the header, while the child starts

  OutputLineSplitter splitter;
  PendingLines pending;
  DWORD lastShow = GetTickCount() - kShowEveryMs, lastMessages = GetTickCount(), lastRead = lastShow;
  bool readAtOnce = true;
  for (;;) {
    // A stopped program's pipe closes with its job: the loop ends there.
    StopIfAsked(child, stop, result);
    DWORD now = GetTickCount();
    if (pipe.Idle() && !pending.Full() && (readAtOnce || now - lastRead >= kReadEveryMs)) pipe.Start();
    std::string block = pipe.Take();
    if (!block.empty()) {
      readAtOnce = block.size() >= kLongRead;
      lastRead = now;
      pending.Add(splitter.Feed(block));
    }
    if (pipe.Ended()) break;
    if (!pending.Empty() && (pending.Full() || now - lastShow >= kShowEveryMs)) {
      pending.ShowAll(viewer);
      lastShow = now = GetTickCount();
    }
    // Keep the windows alive: between quick reads every few milliseconds
    // (each pass costs Wine a server round trip), else whenever they ask.
    if (now - lastMessages >= kMessagesEveryMs) {
      ProcessMessages();
      lastMessages = now;
    }
    if (readAtOnce && pipe.Idle()) continue;
    // Wake for output or its end, a message, the next read or output due.
    DWORD timeout = INFINITE;
    if (pipe.Idle()) timeout = kReadEveryMs - std::min(kReadEveryMs, now - lastRead);
    if (!pending.Empty()) timeout = std::min(timeout, kShowEveryMs - std::min(kShowEveryMs, now - lastShow));
    HANDLE h = pipe.Event();
    const DWORD handles = pipe.Waiting() ? 1 : 0;
    DWORD woke = MsgWaitForMultipleObjects(handles, &h, FALSE, timeout, QS_ALLINPUT);
    if (handles == 1 && woke == WAIT_OBJECT_0) {
      pipe.Collect();
    } else if (woke == WAIT_OBJECT_0 + handles) {
      ProcessMessages();
      lastMessages = GetTickCount();
    }
  }
  pending.Add(splitter.Finish());
  pending.ShowAll(viewer);
  WaitForSingleObject(child.Process(), INFINITE);
  if (!result.stopped) result.exitCode = child.ExitCode();
  viewer.AppendLines({""});
  viewer.ScrollLines(10);
  return result;
}

}  // namespace

RunResult RunCommand(const std::string& commandLine, const std::string& workDir, int mode, OutputViewer* viewer,
                     RunStop* stop) {
  RunStop unasked;
  RunStop& asked = stop ? *stop : unasked;
  switch (mode) {
    case rmHidden:
      return RunAndWait(commandLine, workDir, SW_HIDE, true, asked);
    case rmNormal:
      return RunAndWait(commandLine, workDir, SW_SHOWNORMAL, false, asked);
    case rmMinimized:
      return RunAndWait(commandLine, workDir, SW_SHOWMINNOACTIVE, false, asked);
    case rmCapture:
      return viewer ? Capture(commandLine, workDir, *viewer, asked)
                    : RunAndWait(commandLine, workDir, SW_HIDE, true, asked);
    default:
      return {};
  }
}

}  // namespace tvp
