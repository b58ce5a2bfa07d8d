#pragma once
// A test fixture for code that shows message boxes: the headless backend is
// cleared before and after each test, and the texts of the boxes it showed
// can be read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless_services.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::HeadlessDesktop().Reset(); }
  void TearDown() override { platform::HeadlessDesktop().Reset(); }

  static std::vector<std::string> MessageTexts() {
    std::vector<std::string> texts;
    for (const auto& box : platform::HeadlessDesktop().MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
};
