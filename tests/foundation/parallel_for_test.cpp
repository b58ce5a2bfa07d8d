#include "foundation/parallel_for.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

TEST(WorkerThreadCountTest, FollowsTheEnvironmentVariable) {
  const char* saved = std::getenv("VELTRIX_THREADS");
  const std::string kept = saved ? saved : "";
  struct Case {
    const char* value;
    int expected;  // 0: the machine's count
  };
  const Case cases[] = {{"1", 1}, {"8", 8}, {"0", 0}, {"-3", 0}, {"4x", 0}, {"", 0}};
  unsetenv("VELTRIX_THREADS");
  const int machine = WorkerThreadCount();
  EXPECT_GE(machine, 1);
  for (const Case& c : cases) {
    setenv("VELTRIX_THREADS", c.value, 1);
    EXPECT_EQ(WorkerThreadCount(), c.expected ? c.expected : machine) << c.value;
  }
  if (saved) {
    setenv("VELTRIX_THREADS", kept.c_str(), 1);
  } else {
    unsetenv("VELTRIX_THREADS");
  }
}

TEST(ParallelForTest, RunsEveryIndexOnceWithValidWorkerNumbers) {
  for (int workers : {1, 3, 8}) {
    std::vector<std::atomic<int>> runs(100);
    std::atomic<bool> badWorker{false};
    EXPECT_TRUE(ParallelFor(100, workers, [&](int worker, int index) {
      if (worker < 0 || worker >= workers) badWorker = true;
      ++runs[index];
    }));
    EXPECT_FALSE(badWorker);
    for (const auto& count : runs) EXPECT_EQ(count.load(), 1);
  }
  EXPECT_TRUE(ParallelFor(0, 4, [](int, int) { FAIL(); }));
}

TEST(ParallelForTest, OneWorkerRunsInOrderOnTheCallingThread) {
  std::vector<int> order;
  ParallelFor(5, 1, [&](int worker, int index) {
    EXPECT_EQ(worker, 0);
    order.push_back(index);
  });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ParallelForTest, StopFlagEndsTheHandingOut) {
  // One worker: exactly the indexes up to the one that sets the flag.
  std::atomic<bool> stop{false};
  std::vector<int> order;
  EXPECT_FALSE(ParallelFor(
      1000, 1,
      [&](int, int index) {
        order.push_back(index);
        if (index == 10) stop = true;
      },
      &stop));
  EXPECT_EQ(order.size(), 11u);
  // Several workers: the indexes running when the flag is set end, no
  // further one starts.
  std::atomic<bool> halt{false};
  std::atomic<int> started{0};
  EXPECT_FALSE(ParallelFor(
      1000, 4,
      [&](int, int index) {
        ++started;
        if (index == 0) halt = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      },
      &halt));
  EXPECT_LT(started.load(), 100);
  // A flag set only after the last index leaves the run complete.
  std::atomic<bool> late{false};
  EXPECT_TRUE(ParallelFor(
      3, 2,
      [&](int, int index) {
        if (index == 2) late = true;
      },
      &late));
}

TEST(ParallelForTest, RethrowsTheFirstExceptionOnTheCallingThread) {
  for (int workers : {1, 4}) {
    std::atomic<int> started{0};
    EXPECT_THROW(ParallelFor(1000, workers,
                             [&](int, int index) {
                               ++started;
                               if (index == 3) throw std::runtime_error("candidate 3");
                               std::this_thread::sleep_for(std::chrono::milliseconds(1));
                             }),
                 std::runtime_error);
    EXPECT_LT(started.load(), workers == 1 ? 5 : 100);
  }
}

// The helper threads serve one call at a time: a call from within a task,
// and calls from two threads at once, get threads of their own.
TEST(ParallelForTest, NestedAndSimultaneousCallsEachRunEveryIndexOnce) {
  std::vector<std::atomic<int>> runs(8 * 50);
  EXPECT_TRUE(ParallelFor(8, 4, [&](int, int outer) {
    EXPECT_TRUE(ParallelFor(50, 3, [&](int worker, int inner) {
      EXPECT_LT(worker, 3);
      ++runs[outer * 50 + inner];
    }));
  }));
  for (const auto& count : runs) EXPECT_EQ(count.load(), 1);

  std::vector<std::atomic<int>> first(2000);
  std::vector<std::atomic<int>> second(2000);
  std::thread other([&] {
    for (int round = 0; round < 20; ++round) {
      ParallelFor(100, 4, [&](int, int index) { ++second[round * 100 + index]; });
    }
  });
  for (int round = 0; round < 20; ++round) {
    ParallelFor(100, 4, [&](int, int index) { ++first[round * 100 + index]; });
  }
  other.join();
  for (std::size_t k = 0; k < first.size(); ++k) {
    EXPECT_EQ(first[k].load(), 1);
    EXPECT_EQ(second[k].load(), 1);
  }
}

// A machine that cannot start another thread (memory or a thread limit
// reached) runs every index on the threads it has: the pool's and, for a
// call made while the pool is in use, the calling thread. Threads are made
// unstartable here by a default stack no memory holds.
TEST(ParallelForTest, ThreadsThatCannotStartLeaveTheWorkToThoseThatRun) {
  pthread_attr_t saved;
  ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
  size_t savedStack = 0;
  pthread_attr_getstacksize(&saved, &savedStack);
  pthread_attr_t huge;
  pthread_attr_init(&huge);
  pthread_attr_setstacksize(&huge, size_t{1} << 46);
  ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
  bool threadStarts = true;
  try {
    std::thread([] {}).join();
  } catch (const std::system_error&) {
    threadStarts = false;
  }
  std::vector<std::atomic<int>> outer(50);
  std::vector<std::atomic<int>> inner(50 * 20);
  std::exception_ptr failure;
  try {
    ParallelFor(50, 1000, [&](int, int index) {
      ++outer[index];
      ParallelFor(20, 8, [&](int, int k) { ++inner[index * 20 + k]; });
    });
  } catch (...) {
    failure = std::current_exception();
  }
  pthread_attr_t restored;
  pthread_attr_init(&restored);
  pthread_attr_setstacksize(&restored, savedStack);
  ASSERT_EQ(pthread_setattr_default_np(&restored), 0);
  pthread_attr_destroy(&huge);
  pthread_attr_destroy(&restored);
  pthread_attr_destroy(&saved);
  if (threadStarts) GTEST_SKIP() << "this machine starts a thread with any stack";
  EXPECT_FALSE(failure) << "a thread that could not start ended the call";
  for (const auto& runs : outer) EXPECT_EQ(runs.load(), 1);
  for (const auto& runs : inner) EXPECT_EQ(runs.load(), 1);
}

}  // namespace
