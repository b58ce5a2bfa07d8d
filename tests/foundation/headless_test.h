#pragma once
// A test fixture for code that shows message boxes: the headless backend is
// cleared before and after each test, and the texts of the boxes it showed
// can be read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless_backend.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Headless().Reset(); }
  void TearDown() override { platform::Headless().Reset(); }

  static std::vector<std::string> MessageTexts() {
    std::vector<std::string> texts;
    for (const auto& box : platform::Headless().MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
};
