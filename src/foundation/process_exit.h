#pragma once
// The one way the program's numerics and the engine end a run.
//
// Where the numerics or an engine module would end the process (allocation
// failure, a numerical routine that cannot go on, an engine error, "-h", the
// option menu's Quit), the code prints its message where it always goes and
// throws ProcessExit. The engine's module entries and the program's top level
// catch it: veltrix-engine exits with the code, and the workbench reports the
// failure instead of losing the user's work.

#include <exception>
#include <string>

class ProcessExit : public std::exception {
 public:
  ProcessExit(int code, std::string message) : code_(code), message_(std::move(message)) {}

  int code() const noexcept { return code_; }
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int code_;
  std::string message_;
};

// Ends the current run with an exit code; the message says why (it has
// already been printed where the caller's output goes).
[[noreturn]] inline void EndProcess(int code, std::string message = {}) {
  throw ProcessExit(code, std::move(message));
}
