#include "import_export/soft_platform_traits.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../foundation/in_scratch_folder.h"

namespace {

// The list, or why the platform's table cannot be read.
std::string Traits(const std::string& platform) {
  std::istringstream in(platform);
  std::ostringstream out;
  const std::string problem = WriteSoftPlatformTraits(in, out, "gpl.soft");
  return problem.empty() ? out.str() : problem;
}

TEST(SoftPlatformTraitsTest, TheRowsBehindSpotIdBecomePairsOfWords) {
  const std::string header =
      "^PLATFORM = GPL1\n!Platform_title = chip\n!Platform_data_row_count = 3\n"
      "#ID = \n!platform_table_begin\nID\tSPOT_ID\n";
  struct Case {
    std::string platform;
    std::string traits;
  } cases[] = {
      {header + "a b\nc d\ne f\n!platform_table_end\n",
       "a       b\nc       d\ne       f\n"},
      // The row count bounds the pairs.
      {header + "a b\nc d\ne f\ng h\n", "a       b\nc       d\ne       f\n"},
      // A row whose second column is empty keeps its line, and so do the
      // rows behind it; a line of several pairs gives them all; a blank
      // line is no row.
      {header + "a\t\nc\td\ne\tf\n", "a       a\nc       d\ne       f\n"},
      {header + "a b\nc d\ne", "a       b\nc       d\ne       e\n"},
      {header + "a b c d\r\ne f\r\n", "a       b\nc       d\ne       f\n"},
      {header + "a b\n\n \t\nc d\ne f\n", "a       b\nc       d\ne       f\n"},
      // Words behind the table are no rows.
      {header + "a b\nc d\ne f\n^SAMPLE = GSM1\n!Sample_title = x\n", "a       b\nc       d\ne       f\n"},
      // Without either word the list is empty.
      {"^PLATFORM = GPL1\nSPOT_ID\na b\n", ""},
      {"!Platform_data_row_count = 3\nID\ta b\n", ""},
      // A table that ends before its rows is refused, naming the line and
      // both counts; it once gave the rows it had.
      {header + "a b\n!platform_table_end\n",
       "gpl.soft, line 8: '!platform_table_end' is no row of the platform's table (a line that begins with "
       "'!' or '^'), and only 1 of its 3 rows (!Platform_data_row_count) stand before it"},
      {header + "a b\n^SAMPLE = GSM1\nc d\ne f\n",
       "gpl.soft, line 8: '^SAMPLE = GSM1' is no row of the platform's table (a line that begins with '!' or "
       "'^'), and only 1 of its 3 rows (!Platform_data_row_count) stand before it"},
      {header + "a b\nc",
       "gpl.soft: the file ends after 2 of the 3 rows of the platform's table (!Platform_data_row_count)"},
      // The row count is a whole number ("3x" was read as 3, "abc" as 0).
      {"!Platform_data_row_count = 3x\nID SPOT_ID a b c d e f\n",
       "gpl.soft, line 1: the platform's row count '3x' (!Platform_data_row_count) is not a whole number of "
       "at least 0"},
      {"\n!Platform_data_row_count = abc\nID SPOT_ID a b\n",
       "gpl.soft, line 2: the platform's row count 'abc' (!Platform_data_row_count) is not a whole number of "
       "at least 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Traits(c.platform), c.traits) << c.platform;
}

class SoftPlatformFiles : public InScratchFolder {};

TEST_F(SoftPlatformFiles, TheListIsWrittenOrTheFileThatFailedIsNamed) {
  folder().Write("gpl.soft", "!Platform_data_row_count = 1\nSPOT_ID x1 y1\n");
  EXPECT_EQ(ConvertSoftPlatformToTraits("gpl.soft", kSoftTraitListFile), "");
  EXPECT_EQ(folder().Read("Traits.txt"), "x1       y1\n");
  // A table that cannot be read leaves the list as it was.
  folder().Write("short.soft", "!Platform_data_row_count = 2\nSPOT_ID x1 y1\n");
  EXPECT_EQ(ConvertSoftPlatformToTraits("short.soft", kSoftTraitListFile),
            "short.soft: the file ends after 1 of the 2 rows of the platform's table (!Platform_data_row_count)");
  EXPECT_EQ(folder().Read("Traits.txt"), "x1       y1\n");
  EXPECT_EQ(ConvertSoftPlatformToTraits("none.soft", kSoftTraitListFile),
            "Veltrixpad cannot open the file <none.soft>. ");
  EXPECT_EQ(ConvertSoftPlatformToTraits("gpl.soft", "no/such/folder/Traits.txt"),
            "Veltrixpad cannot create the file <no/such/folder/Traits.txt>. ");
}

}  // namespace
