// What the command runner needs of a view it writes a command's output into.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tvp {

// A request to end a running command, made by the window it runs for (a stop
// button, Esc) while the runner waits; the runner looks at it each time it
// has handled messages.
// A request may be held back while `hold` says so (a program in a step that
// must not be cut); it takes effect at the runner's next look after that.
class RunStop {
 public:
  void Request() { requested_ = true; }
  bool Asked() const { return requested_; }
  bool Requested() const { return requested_ && !(hold_ && hold_()); }
  void Clear() { requested_ = false; }
  void HoldWhile(std::function<bool()> hold) { hold_ = std::move(hold); }

 private:
  bool requested_ = false;
  std::function<bool()> hold_;
};

// `finished` is 0 while a command is being captured, else 1.
class OutputViewer {
 public:
  virtual ~OutputViewer() = default;
  virtual bool HasLines() const = 0;
  // Appends each line followed by a line break.
  virtual void AppendLines(const std::vector<std::string>& lines) = 0;
  virtual void MoveCaretToEnd() = 0;
  virtual void RepaintNow() = 0;
  virtual void ScrollLines(int lines) = 0;
  int finished = 1;
  // While a command is captured: its stop request (the window's stop button);
  // `stopChanged` is told when it comes and goes.
  RunStop* stop = nullptr;
  std::function<void()> stopChanged;
};

}  // namespace tvp
