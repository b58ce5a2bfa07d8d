#include "foundation/text_line_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scratch_directory.h"

namespace {

std::vector<std::string> StreamLines(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> lines;
  for (std::string line; ReadTextLine(stream, line);) lines.push_back(line);
  return lines;
}

// "\n", "\r\n" and a "\r" alone each end a line, so that a file made on
// Windows or an older Mac reads as the one made here.
TEST(TextLineFileTest, EveryLineEndEndsALine) {
  using Lines = std::vector<std::string>;
  const Lines expected = {"a b", "", "c", "d"};
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string text = std::string("a b") + end + end + "c" + end + "d";
    EXPECT_EQ(StreamLines(text), expected) << "ended by " << (end[0] == '\n' ? "LF" : end[1] ? "CR LF" : "CR");
    EXPECT_EQ(StreamLines(text + end), expected) << "with a last line end";
  }
  EXPECT_EQ(StreamLines("x\r\r\ny\n\rz"), (Lines{"x", "", "y", "", "z"}));
  EXPECT_EQ(StreamLines(""), Lines{});

  ScratchDirectory folder;
  TextLineFile file;
  ASSERT_TRUE(file.Open(folder.Write("mac.txt", "one\rtwo\r")));
  std::string line;
  for (const char* wanted : {"one", "two"}) {
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, wanted);
  }
  EXPECT_FALSE(file.ReadLine(line));
  EXPECT_EQ(line, "");
  file.Rewind();
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, "one");
}

}  // namespace
