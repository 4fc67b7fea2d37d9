// The one way the plug-in starts external programs.
#pragma once

#include <string>

#include "plugin/console/output_viewer.h"

namespace tvp {

enum RunMode { rmHidden = 0, rmCapture = 1, rmNormal = 2, rmMinimized = 3 };

// How a command ended.
struct RunResult {
  bool started = false;        // false: it could not be started (already reported), or an unknown mode
  bool stopped = false;        // a stop request ended it, with every program it had started
  unsigned long exitCode = 0;  // the program's own, when it was started and not stopped
  std::string errorText;       // rmHidden: what it wrote on standard error (the first kMaxErrorText bytes)
};
constexpr size_t kMaxErrorText = 64 * 1024;

// Runs `commandLine` in `workDir` and waits for it, handling the thread's
// window messages meanwhile: the caller disables what must not be started
// again while it runs. rmCapture writes the command's standard output and
// error into `viewer` as it arrives; the other modes ignore the viewer.
// rmHidden keeps the standard error (standard output goes nowhere). When
// `stop` is requested (by a handler of a message dispatched meanwhile, or by
// the output window's stop button while it captures) the program and every
// program it started are ended. A program that cannot be started is
// reported in a message box. Other modes do nothing.
RunResult RunCommand(const std::string& commandLine, const std::string& workDir, int mode, OutputViewer* viewer,
                     RunStop* stop = nullptr);

}  // namespace tvp
