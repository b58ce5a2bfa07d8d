#include "dataset/source_header_rewrite.h"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "../foundation/in_scratch_folder.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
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
// Units that become recombination fractions are no label: each interval is
// written as its fraction under the map function, which reads back as the
// same positions, so the half-sib grid still fits; fractions, which are not
// additive, are refused for the position type.
TEST_F(SourceHeaderRelabel, APositionTypeOrUnitsChangeKeepsAHalfSibGridOrIsRefused) {
  const std::string examples = std::string(VELTRIX_TEST_DATA) + "/../../examples/";
  folder().Write("halfsib.prob", ReadWholeFile(examples + "halfsib.prob"));
  const std::string refused = " is refused, and nothing is changed or written: ";
  const std::string grid =
      "the half-sib data set's probability file <halfsib.prob> gives "
      "chromosome 1 ";
  const std::string notAdditive =
      "recombination fractions are not additive, so they are given "
      "for the intervals between neighbouring markers, under the "
      "position type \"Interval\".  ";
  enum Outcome { kRelabelled, kFractions, kRefused };
  const struct {
    const char* name;
    int positionType;            // 0 position, 1 interval
    int units;                   // 0 cM, 1 M, 2 r
    std::string halfSibRefusal;  // how the half-sib refusal goes on, "" where written
    Outcome backcross;
  } cases[] = {
      {"Changing the position type to \"Interval\"", 1, 0, grid, kRelabelled},
      {"Changing the position units to \"Morgan\"", 0, 1, grid, kRelabelled},
      {"Changing the position units to \"Recombination\"", 0, 2, notAdditive, kRefused},
      {"Changing the position type to \"Interval\" and the position units to "
       "\"Recombination\"",
       1, 2, "", kFractions},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string halfSibText = ReadWholeFile(examples + "halfsib.mcd");
    const LoadedMcd halfSib = LoadMcdText(halfSibText, "halfsib.mcd");
    ASSERT_EQ(halfSib.result, 1) << halfSib.Failure();
    ASSERT_EQ(halfSib.data->m_warnings, "");
    const std::vector<double> positions = Positions(*halfSib.data);
    BasicInfoChoices choices = ReadBasicInfo(*halfSib.data, halfSibText);
    choices.position_type = c.positionType;
    choices.units = c.units;
    std::string refusal;
    const std::string rewritten = RewriteSourceHeader(halfSibText, *halfSib.data, choices, refusal);
    if (c.halfSibRefusal.empty()) {
      EXPECT_EQ(refusal, "");
      const LoadedMcd again = LoadMcdText(rewritten, "halfsib.mcd");
      ASSERT_EQ(again.result, 1) << again.Failure();
      EXPECT_FALSE(again.data->m_gridProbabilities.empty()) << again.data->m_warnings;
      const std::vector<double> read = Positions(*again.data);
      ASSERT_EQ(read.size(), positions.size());
      for (std::size_t j = 0; j < read.size(); ++j) EXPECT_NEAR(read[j], positions[j], 1e-4);
    } else {
      EXPECT_EQ(rewritten, "");
      EXPECT_THAT(refusal, testing::StartsWith(c.name + refused + c.halfSibRefusal));
      EXPECT_EQ(Positions(*halfSib.data), positions);
    }

    const std::string backcrossText = ReadWholeFile(examples + "backcross.mcd");
    const LoadedMcd backcross = LoadMcdText(backcrossText, "backcross.mcd");
    ASSERT_EQ(backcross.result, 1) << backcross.Failure();
    choices = ReadBasicInfo(*backcross.data, backcrossText);
    choices.position_type = c.positionType;
    choices.units = c.units;
    refusal.clear();
    const std::string text = RewriteSourceHeader(backcrossText, *backcross.data, choices, refusal);
    if (c.backcross == kRelabelled) {
      std::string relabelled = backcrossText;
      if (c.positionType == 1) relabelled = Replaced(relabelled, "-type ", "-type interval // ");
      if (c.units == 1) relabelled = Replaced(relabelled, "-Units ", "-Units M // ");
      EXPECT_EQ(text, relabelled);
      EXPECT_EQ(refusal, "");
    } else if (c.backcross == kFractions) {
      EXPECT_THAT(text, testing::HasSubstr("-Units r // "));
      // The first interval, 8.3731 cM, as its Haldane fraction to six digits.
      const double r = 0.5 * (1.0 - std::exp(-2.0 * 0.083731));
      EXPECT_THAT(text, testing::HasSubstr(FormatText("\nc1m1  %.6g // 0.0000\n", r)));
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_EQ(text, "");
      EXPECT_EQ(refusal, c.name + refused + notAdditive);
    }
  }
}

}  // namespace
