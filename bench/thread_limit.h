#pragma once
// Limits the engine's worker threads to a given number (0: all) for as long
// as the object lives, through the VELTRIX_THREADS setting the engine reads.

#include <stdlib.h>

#include <cstdint>
#include <string>

class ThreadLimit {
 public:
  explicit ThreadLimit(int64_t threads) {
    if (threads > 0) {
      ::setenv("VELTRIX_THREADS", std::to_string(threads).c_str(), 1);
    } else {
      ::unsetenv("VELTRIX_THREADS");
    }
  }
  ~ThreadLimit() { ::unsetenv("VELTRIX_THREADS"); }
  ThreadLimit(const ThreadLimit&) = delete;
  ThreadLimit& operator=(const ThreadLimit&) = delete;
};
