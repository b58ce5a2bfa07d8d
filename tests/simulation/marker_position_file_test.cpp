/*
 * Checks how the text of a marker position file is turned into positions and labels inside the
 * simulation parameters. The marker counts set beforehand fix how many markers are expected, and
 * the number of words then decides whether the text holds positions alone or label and position
 * pairs. The reader returns an empty string on success and otherwise a message, while values
 * stored before the failure remain in the parameters.
 */
#include "simulation/marker_position_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two chromosomes of three markers each.
CSimulationParams TwoByThree() {
  CSimulationParams params;
  params.m_chromnum = 2;
  params.m_markernum[0] = params.m_markernum[1] = 3;
  return params;
}

TEST(MarkerPositionFileTest, WordsArePositionsOrLabelsAndPositionsByTheirCount) {
  struct Case {
    const char* text;
    bool complete;
    std::vector<double> first, second;  // positions read
    std::vector<std::string> firstLabels, secondLabels;
  };
  // With six markers expected, six words are plain positions, while eleven or twelve are taken in
  // pairs. In the eleven-word case label "f" is stored but its position keeps the initial 0, hence
  // {0, 3, 0}.
  const Case cases[] = {
      // Six words: positions only, default labels stay.
      {"0 10.5 22\n0 7 0", true, {0, 10.5, 22}, {0, 7, 0},
       {"MK-1-1", "MK-1-2", "MK-1-3"}, {"MK-2-1", "MK-2-2", "MK-2-3"}},
      // Twelve words: labels and positions; words after the last marker are
      // ignored.
      {"a 0 b 5 c 9\nd 0 e 3 f 4 extra 99", true, {0, 5, 9}, {0, 3, 4},
       {"a", "b", "c"}, {"d", "e", "f"}},
      // Eleven words: the sixth marker's position is missing; what was read
      // stays.
      {"a 0 b 5 c 9 d 0 e 3 f", false, {0, 5, 9}, {0, 3, 0},
       {"a", "b", "c"}, {"d", "e", "f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CSimulationParams params = TwoByThree();
    EXPECT_EQ(MarkersToRead(params), 6);
    EXPECT_EQ(ReadMarkerPositions(c.text, "m.txt", params),
              c.complete ? "" : kMarkerPositionsShort);
    // The whole vector is compared, so it must hold exactly three entries; of the names below only
    // the first three are looked at.
    EXPECT_EQ(params.m_markerpos[0], c.first);
    EXPECT_EQ(params.m_markerpos[1], c.second);
    EXPECT_EQ(std::vector<std::string>(params.m_markername[0].begin(),
                                       params.m_markername[0].begin() + 3),
              c.firstLabels);
    EXPECT_EQ(std::vector<std::string>(params.m_markername[1].begin(),
                                       params.m_markername[1].begin() + 3),
              c.secondLabels);
    EXPECT_EQ(params.m_markernum[0], 3);  // the counts stay
  }
}

// A position is read whole: "x" was read as 0 cM and "12.5cM" as 12.5.
TEST(MarkerPositionFileTest, APositionThatIsNotWhollyANumberIsRefusedNamingTheLine) {
  // Line, marker and chromosome count from 1 in the messages. Reading stops at the bad word: after
  // "12.5cM" the 22 is not stored, so the first chromosome shows {0, 0, 0}. "nan" is refused too,
  // although common number parsers accept it.
  const struct {
    const char* text;
    const char* message;
    std::vector<double> first;  // what was read before stays
  } cases[] = {
      {"0 10.5 22\n0 7 x",
       "m.txt, line 2: the position \"x\" of marker 3 of chromosome 2 is not a number",
       {0, 10.5, 22}},
      {"0 12.5cM 22\n0 7 9",
       "m.txt, line 1: the position \"12.5cM\" of marker 2 of chromosome 1 is not a number",
       {0, 0, 0}},
      {"a 0 b 5 c 9\nd 0 e 3 f 1-2",
       "m.txt, line 2: the position \"1-2\" of marker 3 of chromosome 2 is not a number",
       {0, 5, 9}},
      {"0 nan 22\n0 7 9",
       "m.txt, line 1: the position \"nan\" of marker 2 of chromosome 1 is not a number",
       {0, 0, 0}},
  };
  for (const auto& c : cases) {
    CSimulationParams params = TwoByThree();
    EXPECT_EQ(ReadMarkerPositions(c.text, "m.txt", params), c.message);
    EXPECT_EQ(params.m_markerpos[0], c.first) << c.text;
  }
}

TEST(MarkerPositionFileTest, CountsOutsideTheCapacitiesReadNoMoreThanTheRecordHolds) {
  CSimulationParams params;
  params.m_chromnum = 100000;
  // Negative counts add nothing to the total and an oversized one is cut to kSimMaxMarkers, so
  // only indexes 1 and 2 contribute: 2 + kSimMaxMarkers. The chromosome count of 100000 must not
  // lead to reads beyond the stored counts.
  params.m_markernum.assign(params.m_markernum.size(), -4);
  params.m_markernum[1] = 2;
  params.m_markernum[2] = 1000000;
  EXPECT_EQ(MarkersToRead(params), 2 + kSimMaxMarkers);
  EXPECT_EQ(ReadMarkerPositions("1 2 3", "m.txt", params), kMarkerPositionsShort);
  // Three words are too few for pairs, so they are read as positions and the first two fill index
  // 1 completely.
  EXPECT_EQ(params.m_markerpos[1], (std::vector<double>{1, 2}));
  EXPECT_EQ(params.m_markerpos[2].size(), static_cast<std::size_t>(kSimMaxMarkers));
}

}  // namespace
