#include "import_export/soft_platform_traits.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../foundation/in_scratch_folder.h"

namespace {

std::string Traits(const std::string& platform) {
  std::istringstream in(platform);
  std::ostringstream out;
  WriteSoftPlatformTraits(in, out);
  return out.str();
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
      // The row count bounds the pairs; a table that ends early gives what it has.
      {header + "a b\nc d\ne f\ng h\n", "a       b\nc       d\ne       f\n"},
      {header + "a b\n!platform_table_end\n", "a       b\n"},
      // A row whose second column is empty keeps its line, and so do the
      // rows behind it; a line of several pairs gives them all.
      {header + "a\t\nc\td\ne\tf\n", "a       a\nc       d\ne       f\n"},
      {header + "a b\nc", "a       b\nc       c\n"},
      {header + "a b c d\r\ne f\r\n", "a       b\nc       d\ne       f\n"},
      // Words behind the table are no rows.
      {header + "a b\n!platform_table_end\n^SAMPLE = GSM1\n", "a       b\n"},
      {header + "a b\n^SAMPLE = GSM1\n!Sample_title = x\n", "a       b\n"},
      // Without either word the list is empty.
      {"^PLATFORM = GPL1\nSPOT_ID\na b\n", ""},
      {"!Platform_data_row_count = 3\nID\ta b\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Traits(c.platform), c.traits) << c.platform;
}

class SoftPlatformFiles : public InScratchFolder {};

TEST_F(SoftPlatformFiles, TheListIsWrittenOrTheFileThatFailedIsNamed) {
  folder().Write("gpl.soft", "!Platform_data_row_count = 1\nSPOT_ID x1 y1\n");
  EXPECT_EQ(ConvertSoftPlatformToTraits("gpl.soft", kSoftTraitListFile), "");
  EXPECT_EQ(folder().Read("Traits.txt"), "x1       y1\n");
  EXPECT_EQ(ConvertSoftPlatformToTraits("none.soft", kSoftTraitListFile),
            "Veltrixpad cannot open the file <none.soft>. ");
  EXPECT_EQ(ConvertSoftPlatformToTraits("gpl.soft", "no/such/folder/Traits.txt"),
            "Veltrixpad cannot create the file <no/such/folder/Traits.txt>. ");
}

}  // namespace
