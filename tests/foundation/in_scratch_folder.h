#pragma once
// A test fixture whose test runs with a fresh scratch folder as the process's
// current directory, for code that reads and writes files named relative to
// the working directory (engine inputs, population and probability files,
// saved data sets, tables). The folder is removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/current_directory.h"
#include "scratch_directory.h"

class InScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::CurrentDirectory();
    ASSERT_TRUE(platform::ChangeCurrentDirectory(folder_.File("")));
  }
  void TearDown() override { platform::ChangeCurrentDirectory(previous_); }

  const ScratchDirectory& folder() const { return folder_; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_.File(name)); }

 private:
  ScratchDirectory folder_;
  std::string previous_;
};
