// A reading step run in a child process: its output arrives whole, and every
// way the child can end badly (a crash, an exception, a hang, output the
// parent refuses) ends with the reason instead of bringing the parent down.

#include "import_export/child_process_reader.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(ChildProcessReaderTest, TheChildsOutputArrivesWhole) {
  std::string received;
  const ChildEnd end = ReadFromChildProcess(
      [](ChildPipe& pipe) {
        for (int k = 0; k < 1000; ++k) pipe.Write(std::string(300, static_cast<char>('a' + k % 26)));
      },
      [&](std::string_view bytes) {
        received.append(bytes);
        return true;
      },
      10s);
  EXPECT_EQ(end, ChildEnd::kCompleted);
  ASSERT_EQ(received.size(), 300000u);
  EXPECT_EQ(received.substr(299 * 300, 300), std::string(300, 'a' + 299 % 26));
}

TEST(ChildProcessReaderTest, AChildThatEndsBadlyGivesTheReason) {
  struct Case {
    const char* what;
    std::function<void(ChildPipe&)> step;
    bool refuse;
    ChildEnd end;
    std::chrono::milliseconds limit;
  };
  // Only the hang waits for its time limit; the other children end by
  // themselves, so their limit is wide enough for a loaded machine.
  const Case cases[] = {
      {"killed by a signal", [](ChildPipe&) { ::kill(::getpid(), SIGKILL); }, false,
       ChildEnd::kCrashed, 60s},
      {"an exception", [](ChildPipe&) { throw std::runtime_error("no"); }, false, ChildEnd::kFailed,
       60s},
      {"a hang", [](ChildPipe&) { std::this_thread::sleep_for(60s); }, false, ChildEnd::kTimedOut,
       300ms},
      {"endless output, refused",
       [](ChildPipe& pipe) {
         while (pipe.Write(std::string(4096, 'x'))) {
         }
       },
       true, ChildEnd::kRefused, 60s},
  };
  for (const Case& c : cases) {
    const ChildEnd end = ReadFromChildProcess(
        c.step, [&](std::string_view) { return !c.refuse; }, c.limit);
    EXPECT_EQ(end, c.end) << c.what;
  }
}

}  // namespace
