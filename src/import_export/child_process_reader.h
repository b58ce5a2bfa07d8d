#pragma once
// Runs a reading step in a child process and takes what it writes back
// through a pipe. A library that may crash, over-read or leak on a damaged
// file is called only in the child: whatever it does there ends with the
// child, and the workbench gets either the child's output or the reason it
// has none. The child's own messages (standard output and error) are
// discarded.
//
// The child is a copy of this process made with fork(), with no other
// thread; the step must not rely on threads, locks or windows of the
// parent. It ends with _exit, so nothing of the parent (open files, exit
// handlers) is flushed or run twice.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

// The child's end of the pipe.
class ChildPipe {
 public:
  explicit ChildPipe(int fd) : fd_(fd) {}
  // Writes the bytes whole; false when the parent stopped reading.
  bool Write(std::string_view bytes);

 private:
  int fd_;
};

enum class ChildEnd {
  kCompleted,  // the step returned and the child exited normally
  kFailed,     // the step threw, or the child ended with an error status
  kCrashed,    // the child was ended by a signal (a crash in the library)
  kTimedOut,   // the child outlasted the time limit and was killed
  kRefused,    // the consumer refused the output; the child was killed
  kNotStarted  // no pipe or no child process could be made
};

// Runs `step` in a child process. The parent hands each piece of the child's
// output to `consume` as it arrives; when `consume` returns false the child
// is killed. A child still running after `time_limit` is killed.
ChildEnd ReadFromChildProcess(const std::function<void(ChildPipe&)>& step,
                              const std::function<bool(std::string_view)>& consume,
                              std::chrono::milliseconds time_limit);
