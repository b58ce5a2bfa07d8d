#include "results/qrt_format.h"

#include <gtest/gtest.h>

#include "result_files.h"

namespace {

TEST(FindTokenAtLineStart, FindsKeysThatBeginALine) {
  const std::string text = "-cross B1\r\n-tnum 2\r\n  \t-cross SF2\r\nx -mtraits 210\r\n";
  // The key on the first line has no line feed before it and is never found.
  EXPECT_EQ(FindTokenAtLineStart(text, "-tnum", 0, 0), static_cast<int>(text.find("-tnum")) - 1);
  const int cross = FindTokenAtLineStart(text, "-cross", 0, 0);
  EXPECT_EQ(cross, static_cast<int>(text.find("-cross SF2")) - 1);
  // Not at a line start: another character stands before it.
  EXPECT_EQ(FindTokenAtLineStart(text, "-mtraits", 0, 0), -1);
  // A start behind an occurrence finds the next one, or none.
  EXPECT_EQ(FindTokenAtLineStart(text, "-cross", cross + 2, 0), -1);
  EXPECT_EQ(FindTokenAtLineStart(text, "-tnum", -5, 0), FindTokenAtLineStart(text, "-tnum", 0, 0));
}

TEST(FindTokenAtLineStart, CountsAtMost99BlanksBeforeAKey) {
  const std::string near = "x\n" + std::string(99, ' ') + "-cross B1";
  const std::string far = "x\n" + std::string(100, '\t') + "-cross B1";
  EXPECT_EQ(FindTokenAtLineStart(near, "-cross", 0, 0), 100);
  EXPECT_EQ(FindTokenAtLineStart(far, "-cross", 0, 0), -1);
}

TEST(FindTokenAtLineStart, FlagFoldsTheSecondCharacterAndGivesTheTokenStart) {
  const std::string text = "x\n-Cross B1\n";
  EXPECT_EQ(FindTokenAtLineStart(text, "-cross", 0, 0), -1);
  EXPECT_EQ(FindTokenAtLineStart(text, "-cross", 0, 1), 2);
}

TEST(ReadQrtInfoBlock, TakesTheLinesFromTnumUpToTheEndToken) {
  ScratchDirectory folder;
  const std::string top = folder.Write(
      "top.qrt", std::string(kTitle) + "\n-tnum 1 a\n-cnum 1\n\nC1 1 m 0\n# engine\n-s\n1 1 0 1\n-e\n");
  EXPECT_EQ(ReadQrtInfoBlock(top, "-s"), "-tnum 1 a\r\n-cnum 1\r\n\r\nC1 1 m 0\r\n# engine\r\n");

  // A block at the end of the file runs to the end.
  const std::string end = folder.Write(
      "end.qrt", std::string(kTitle) + "-s\r\n1 1 0 1\r\n-e\r\n-tnum 1 a\r\n-cross  B1\r\n");
  EXPECT_EQ(ReadQrtInfoBlock(end, "-s"), "-tnum 1 a\r\n-cross  B1\r\n");

  const std::string none = folder.Write("none.qrt", std::string(kTitle) + "-s\n-e\n");
  EXPECT_EQ(ReadQrtInfoBlock(none, "-s"), "\r\n");
  EXPECT_EQ(ReadQrtInfoBlock(folder.File("missing.qrt"), "-s"), "\r\n");
}

}  // namespace
