/*
 * Checks the type tag that output files carry in their header: write_output_header puts a word for
 * the numeric type there, and detect_file_type finds the word and turns it back into the number.
 * Most tests write a file and detect it again, so the table of words is checked in both
 * directions. Others use hand-written files for the places where a tag counts and where it is
 * passed over.
 */
#include "engine/core/file_types.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/params.h"
#include "engine_io_test_support.h"

namespace engine {
namespace {

class FileTypesTest : public testing::ParameterBlockTest {
 protected:
  void SetUp() override {
    ParameterBlockTest::SetUp();
    // The first header line prints the seed, so the expected texts need a fixed one.
    P->seed = 1234567;
  }
  const std::string start = "10:11:12 on Monday, 01 December 2003\n";
};

// The last hash has no newline after it, so whatever is written next continues on that line unless
// it begins with a newline of its own.
TEST_F(FileTypesTest, OutputHeaderIsEightLinesEndingInALoneHash) {
  write_output_header("Linkgen", "tmp.00m", start, 0, 10, P);
  EXPECT_EQ(read_file("tmp.00m"),
            "#        1234567   -filetype Linkgen.out \n"
            "#\n"
            "#\tQTL Veltrixian v. 1.17e, 27 August 2003\n"
            "#\tThis output file (tmp.00m) was created by Linkgen...\n"
            "#\n"
            "#\tIt is 10:11:12 on Monday, 01 December 2003\n"
            "#\n"
            "#");
  EXPECT_EQ(detect_file_type("tmp.00m"), 10);
}

TEST_F(FileTypesTest, EveryTypeWrittenInAHeaderIsDetectedAgain) {
  const std::pair<int, const char*> types[] = {
      {0, "unknown"},        {1, "Veltrix.log"},    {2, "veltrix.rc"},    {3, "veltrix.hlp"},
      {4, "veltrix.mcd"},    {10, "Linkgen.out"},   {11, "map.inp"},      {12, "mapmaker.maps"},
      {13, "Chrom.plt"},     {20, "Locigen.out"},   {21, "qtls.inp"},     {30, "Popugen.out"},
      {31, "cross.inp"},     {32, "mapmaker.raw"},  {33, "RSplus.inp"},   {34, "veltrix.sas"},
      {35, "plabqtl0.qdt"},  {36, "plabqtl1.qdt"},  {40, "Tallyer.out"},  {50, "Slopescan.out"},
      {51, "Stepscan.out"},  {52, "Binscan.out"},   {60, "Intscan.out"},  {61, "IspermE.out"},
      {62, "IspermC.out"},   {63, "Isboot.out"},    {64, "Isjack.out"},   {65, "Jointscan.out"},
      {66, "Jointscan.zr"},  {67, "Multifit.out"},  {70, "Estsum.out"},   {71, "Estsum.tex"},
      {72, "Estsum.html"},   {73, "Isboots.out"},   {74, "Isjacks.out"},  {80, "Figprep.plt"},
      {81, "c#t#.?#"},       {90, "Rgscan.out"},    {91, "RgpermE.out"},  {92, "RgpermC.out"},
      {93, "Rgboot.out"},    {100, "Mulscan.out"},  {110, "Bayscan.out"},
  };
  for (const auto& [code, word] : types) {
    SCOPED_TRACE(word);
    // The 0 before the code replaces the file, so each round sees only its own header.
    write_output_header("Popugen", "out.txt", start, 0, code, P);
    const std::string text = read_file("out.txt");
    // Only the first line differs between types; the word stands there followed by one blank.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              std::string("#        1234567   -filetype ") + word + " ");
    EXPECT_EQ(detect_file_type("out.txt"), code);
    EXPECT_EQ(file_type_code(word), code);
  }
}

TEST_F(FileTypesTest, CodeWithoutAWordWritesAnEmptyTag) {
  write_output_header("Popugen", "out.txt", start, 0, 37, P);
  const std::string text = read_file("out.txt");
  EXPECT_EQ(text.substr(0, text.find('\n')), "#        1234567   -filetype  ");
  // The word read after "-filetype" is then the next word of the file.
  EXPECT_EQ(detect_file_type("out.txt"), 0);
}

// Appending adds no newline, so the header starts right behind "before", and the tag is still
// found because it is a separate word further along the line. If the file can't be opened for
// appending, opening it for writing is tried next, hence two messages.
TEST_F(FileTypesTest, AppendedHeaderFollowsTheContents) {
  write_file("log.txt", "before");
  write_output_header("Intscan", "log.txt", start, 1, 60, P);
  const std::string text = read_file("log.txt");
  EXPECT_EQ(text.substr(0, 10), "before#   ");
  EXPECT_EQ(detect_file_type("log.txt"), 60);
  write_output_header("Intscan", "no/such/dir/x.txt", start, 1, 60, P);
  EXPECT_EQ(output(),
            "Can't open no/such/dir/x.txt for appending\nCan't open no/such/dir/x.txt for writing\n");
}

TEST_F(FileTypesTest, DetectionCases) {
  // The word must match in case, so Map.inp is unknown, and it must stand on the same line as its
  // tag. A carriage return at the end of the line does no harm.
  const std::pair<std::string, int> cases[] = {
      {"#FileID 1234\n#bychromosome\n", 4},
      {"#FileID\n1234\n", 0},  // a tag word that ends its line is not looked at
      {"-filetype map.inp", 11},
      {"\n\n\n  -filetype   Map.inp \n", 0},
      {"-filetype\nmap.inp\n", 0},
      {"", 0},
      {"words only\n", 0},
      {"a -filetype cross.inp\r\n", 31},
  };
  for (const auto& [text, code] : cases) {
    SCOPED_TRACE(text);
    write_file("file.txt", text);
    EXPECT_EQ(detect_file_type("file.txt"), code);
  }
  // No name or no file gives -1, unlike the 0 of a file that exists but has no known tag. Neither
  // case prints a message.
  EXPECT_EQ(detect_file_type(""), -1);
  EXPECT_EQ(detect_file_type("missing.txt"), -1);
  EXPECT_EQ(output(), "");
}

TEST_F(FileTypesTest, TagMustStandWithinTheFirstHundredLinesThatHoldWords) {
  std::string text;
  // The blank line after each word isn't counted. The tag is first on the 100th line with words
  // and is found; one more line makes it the 101st, and the result is 0.
  for (int line = 1; line <= 99; ++line) text += "word\n\n";
  write_file("file.txt", text + "-filetype qtls.inp \n");
  EXPECT_EQ(detect_file_type("file.txt"), 21);
  write_file("file.txt", text + "word\n-filetype qtls.inp \n");
  EXPECT_EQ(detect_file_type("file.txt"), 0);
}

TEST_F(FileTypesTest, WordsAndCodes) {
  // The tag #FileID stands for the same code as the word veltrix.mcd.
  EXPECT_EQ(file_type_code("#FileID"), 4);
  EXPECT_EQ(file_type_code("Map.inp"), 0);
  EXPECT_EQ(file_type_word(37), nullptr);
  std::FILE* stream = std::fopen("tag.txt", "w");
  write_file_type(13, stream);
  write_file_type(0, stream);
  std::fclose(stream);
  EXPECT_EQ(read_file("tag.txt"), " -filetype Chrom.plt  -filetype unknown ");
}

}  // namespace
}  // namespace engine
