#include "import_export/child_process_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// In the child: the step's messages go nowhere, the pipe is its output, and
// a crash ends it at once (without the handlers of the parent, which would
// report it).
[[noreturn]] void RunChild(int read_end, int write_end, const std::function<void(ChildPipe&)>& step) {
  ::close(read_end);
  for (int crash : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) ::signal(crash, SIG_DFL);
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
  }
  int status = 0;
  try {
    ChildPipe pipe(write_end);
    step(pipe);
  } catch (...) {
    status = 2;
  }
  ::_exit(status);
}

// Waits for the child until the deadline, then kills it. The end as the
// child's status tells it; `killed` when the parent ended it.
ChildEnd Reap(pid_t child, Clock::time_point deadline, bool killed) {
  int status = 0;
  while (true) {
    const pid_t done = ::waitpid(child, &status, killed ? 0 : WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) return ChildEnd::kFailed;
    if (done == 0 && Clock::now() >= deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return ChildEnd::kTimedOut;
    }
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? ChildEnd::kCompleted : ChildEnd::kFailed;
  return ChildEnd::kCrashed;
}

}  // namespace

bool ChildPipe::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

ChildEnd ReadFromChildProcess(const std::function<void(ChildPipe&)>& step,
                              const std::function<bool(std::string_view)>& consume,
                              std::chrono::milliseconds time_limit) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return ChildEnd::kNotStarted;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return ChildEnd::kNotStarted;
  }
  if (child == 0) RunChild(ends[0], ends[1], step);
  ::close(ends[1]);

  const Clock::time_point deadline = Clock::now() + time_limit;
  std::array<char, 1 << 16> buffer;
  ChildEnd stopped = ChildEnd::kCompleted;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      stopped = ChildEnd::kTimedOut;
      break;
    }
    pollfd waiting{ends[0], POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) {
      stopped = ChildEnd::kFailed;
      break;
    }
    if (ready <= 0) continue;  // interrupted, or the deadline (checked above)
    const ssize_t got = ::read(ends[0], buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the child closed its end: it is ending
    if (!consume(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
      stopped = ChildEnd::kRefused;
      break;
    }
  }
  ::close(ends[0]);
  if (stopped != ChildEnd::kCompleted) {
    ::kill(child, SIGKILL);
    Reap(child, deadline, true);
    return stopped;
  }
  return Reap(child, deadline, false);
}
