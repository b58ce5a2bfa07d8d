#pragma once
// Tests that read or write files named relative to the working directory
// (population and probability files, saved data sets, tables) run inside a
// scratch folder that is removed afterwards.

#include <gtest/gtest.h>

#include <string>

#include "../foundation/scratch_directory.h"
#include "platform/current_directory.h"

class InScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::CurrentDirectory();
    ASSERT_TRUE(platform::ChangeCurrentDirectory(scratch_.File("")));
  }
  void TearDown() override { platform::ChangeCurrentDirectory(previous_); }

  ScratchDirectory scratch_;
  std::string previous_;
};
