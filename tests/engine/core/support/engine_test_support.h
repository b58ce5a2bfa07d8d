#pragma once
// A fixture for engine tests: each test runs in a fresh temporary directory
// with a fresh engine state, its console captured and its clock fixed at
// 10:11:12 on Monday, 01 December 2003 (local time).

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/core/module_run.h"

namespace engine {

// How a test prints a run's ending.
inline void PrintTo(const RunEnding& ending, std::ostream* out) {
  *out << (ending.early ? "ended early with exit code " : "ran to its end with result ")
       << ending.code;
}

}  // namespace engine

namespace engine::testing {

// The endings a test expects of a module run.
inline RunEnding ran_to_end(int result) { return {false, result, {}, {}}; }
inline RunEnding ended_early(int exit_code) { return {true, exit_code, {}, {}}; }

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // What the engine wrote to its standard output and error streams so far.
  std::string output() const;
  std::string errors() const;
  void clear_output();

  // Makes the text the engine's standard input.
  void set_input(const std::string& text);

  static std::time_t fixed_time();
  static std::string read_file(const std::string& path);
  static void write_file(const std::string& path, const std::string& text);

 private:
  std::filesystem::path previous_directory_;
  std::filesystem::path directory_;
  FILE* output_ = nullptr;
  FILE* errors_ = nullptr;
  FILE* input_ = nullptr;
};

}  // namespace engine::testing
