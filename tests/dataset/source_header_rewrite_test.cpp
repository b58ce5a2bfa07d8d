#include "dataset/source_header_rewrite.h"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "../foundation/in_scratch_folder.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"
#include "mcd_test_support.h"

namespace {

// The basic information shows the map function the reader converts with:
// "1" is Haldane and "2" Kosambi, and a value that is no whole number
// neither ("1.5" and "1x" showed Haldane, which the reader does not take
// them for).
TEST(SourceHeaderRewrite, TheMapFunctionChoiceIsAWholeNumber) {
  const struct {
    const char* function;
    int choice;
  } cases[] = {{"1", 0}, {"2", 1}, {"1.5", -1}, {"1x", -1}, {"Kosambi", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    const std::string text = Replaced(McdFixture("backcross.mcd"), "-function 1",
                                      std::string("-function ") + c.function);
    const LoadedMcd loaded = LoadMcdText(text);
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(ReadBasicInfo(*loaded.data, text).map_function, c.choice);
  }
}

using SourceHeaderRelabel = InScratchFolder;

std::vector<double> Positions(const CSourceData& d) {
  std::vector<double> positions;
  for (int c = 0; c < d.m_chromosomeCount; ++c)
    for (int j = 0; j < d.m_markerCounts[c]; ++j) positions.push_back(d.m_markers[c][j].m_position);
  return positions;
}

// A change of the position type or units alone relabels the marker values
// (the header value is rewritten, the values stay), so the file read again
// gives other positions. The half-sib example's grid stands for the
// positions as they are: such a change was written, and the data set then
// read without its grid (under "-Units r", not at all); it is now refused
// before anything changes. The backcross example is relabelled as before.
TEST_F(SourceHeaderRelabel, APositionTypeOrUnitsChangeKeepsAHalfSibGridOrIsRefused) {
  const std::string examples = std::string(VELTRIX_TEST_DATA) + "/../../examples/";
  folder().Write("halfsib.prob", ReadWholeFile(examples + "halfsib.prob"));
  const std::string grid = "the half-sib data set's probability file <halfsib.prob> gives "
                           "chromosome 1 ";
  const auto unread = [](const std::string& why) {
    return "the marker values would stay as they are, and the data set's file would then no "
           "longer be read (" +
           why + "), nor the half-sib data set's probability grid.  ";
  };
  const struct {
    const char* name;
    int positionType;  // 0 position, 1 interval
    int units;         // 0 cM, 1 M, 2 r
    std::string halfSibRefusal;  // how the half-sib refusal starts after "... is refused, ..."
  } cases[] = {
      {"Changing the position type", 1, 0, grid},
      {"Changing the position units", 0, 1, grid},
      // The example's "-type positions" takes no fractions.
      {"Changing the position units", 0, 2,
       unread("Map unit 'r' (recombination frequency) is not additive, therefore map type cann't "
              "be 'position'")},
      {"Changing the position type and units", 1, 2,
       unread("Marker position data are not correct")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.positionType << " " << c.units);
    const std::string halfSibText = ReadWholeFile(examples + "halfsib.mcd");
    const LoadedMcd halfSib = LoadMcdText(halfSibText, "halfsib.mcd");
    ASSERT_EQ(halfSib.result, 1) << halfSib.Failure();
    ASSERT_EQ(halfSib.data->m_warnings, "");
    const std::vector<double> positions = Positions(*halfSib.data);
    BasicInfoChoices choices = ReadBasicInfo(*halfSib.data, halfSibText);
    choices.position_type = c.positionType;
    choices.units = c.units;
    std::string refusal;
    EXPECT_EQ(RewriteSourceHeader(halfSibText, *halfSib.data, choices, refusal), "");
    EXPECT_THAT(refusal, testing::StartsWith(std::string(c.name) +
                                             " is refused, and nothing is changed or written: " +
                                             c.halfSibRefusal));
    EXPECT_EQ(Positions(*halfSib.data), positions);

    const std::string backcrossText = ReadWholeFile(examples + "backcross.mcd");
    const LoadedMcd backcross = LoadMcdText(backcrossText, "backcross.mcd");
    ASSERT_EQ(backcross.result, 1) << backcross.Failure();
    choices = ReadBasicInfo(*backcross.data, backcrossText);
    choices.position_type = c.positionType;
    choices.units = c.units;
    std::string relabelled = backcrossText;
    if (c.positionType == 1) relabelled = Replaced(relabelled, "-type ", "-type interval // ");
    if (c.units > 0)
      relabelled = Replaced(relabelled, "-Units ", c.units == 1 ? "-Units M // " : "-Units r // ");
    refusal.clear();
    EXPECT_EQ(RewriteSourceHeader(backcrossText, *backcross.data, choices, refusal), relabelled);
    EXPECT_EQ(refusal, "");
  }
}

}  // namespace
