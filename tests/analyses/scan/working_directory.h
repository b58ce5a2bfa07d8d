#pragma once
// A test fixture whose test runs with a fresh scratch folder as the process's
// current directory, as the engine drivers expect their working directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../foundation/scratch_directory.h"

class InWorkingDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.File(""));
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  const ScratchDirectory& folder() const { return folder_; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_.File(name)); }

 private:
  ScratchDirectory folder_;
  std::filesystem::path previous_;
};
