#include "simulation/replicate_lod_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/format_text.h"
#include "foundation/text_scan.h"

namespace {

// The numbers of a summary file: 1,000,000 to pass over (all 9), then per
// replicate, position and chromosome the LOD score of `lod`.
template <typename Lod>
std::string SummaryInput(Lod lod, long missing = 0) {
  std::string text;
  text.reserve(8000000);
  for (long k = 0; k < kLodSummarySkipped; ++k) text += "9 ";
  long left = static_cast<long>(kLodSummaryReplicates) * kLodSummaryPositions *
                  kLodSummaryChromosomes - missing;
  for (int r = 0; r < kLodSummaryReplicates; ++r) {
    for (int c = 0; c < kLodSummaryPositions; ++c) {
      for (int l = 0; l < kLodSummaryChromosomes && left > 0; ++l, --left) {
        text += FormatText("%.2f%c", lod(r, l, c), l == 9 ? '\n' : ' ');
      }
    }
  }
  return text;
}

TEST(ReplicateLodSummaryTest, ReplicatesAreAveragedAsLikelihoodRatiosOnTheFixedMap) {
  // Chromosome l (from 0) at position c: l + 1 + c / 100, and 1 more in
  // every second replicate.
  LodSummaryAverages averages{};
  ASSERT_TRUE(AverageReplicateLods(
      SummaryInput([](int r, int l, int c) { return l + 1 + c * 0.01 + r % 2; }), averages));
  const std::string text = SumQtlText(averages);
  const std::vector<std::string_view> lines = SplitLines(text);
  ASSERT_EQ(lines.size(), 6u + 1000 + 6 + 10 + 4);
  const std::string head =
      "#=# Graphic Format of Mapping Result #=#\n"
      "#=# Used by Davozar AVI Veltrixian V2.5 #=#\n"
      "\n"
      "\n"
      "\n"
      "-s\n"
      "  1    1    0.0001     6.9124 0 0 0.1";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // Chromosome 3, position 45: marker 5 at 0.45 M, (3.45 + 0.5) / 0.217.
  EXPECT_EQ(lines[6 + 2 * 100 + 45],
            "  3    5    0.4501    18.2028 0 0 0.1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(lines[6 + 999], " 10   10    0.9901    52.9493 0 0 0.1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  const std::string tail = text.substr(text.find("\n\n-e"));
  const std::string map = "\n\n-e\n\n-tnum 1 Trait1 1.0\n-cnum 10\nC1 11 mk-1-1              0.0000 ";
  EXPECT_EQ(tail.substr(0, map.size()), map);
  EXPECT_NE(tail.find("C10 11 mk-10-1              0.0000 mk-10-2             10.0000 "),
            std::string::npos);
  EXPECT_NE(tail.find("mk-10-11            100.0000 \n"), std::string::npos);
  const std::string end = "100.0000 \n\n-threshold  10.83\n-otrait 0\n-cross B1\n";
  EXPECT_EQ(tail.substr(tail.size() - end.size()), end);
}

TEST(ReplicateLodSummaryTest, OnesAverageToOneOverTheLodFactor) {
  LodSummaryAverages averages{};
  ASSERT_TRUE(AverageReplicateLods(SummaryInput([](int, int, int) { return 1.0; }), averages));
  const std::string text = SumQtlText(averages);
  int lines = 0;
  for (std::string_view line : SplitLines(text)) {
    if (line.size() > 30 && line.substr(19, 10) == "    4.6083") ++lines;
  }
  EXPECT_EQ(lines, 1000);
}

TEST(ReplicateLodSummaryTest, NumbersThatEndEarlyGiveNoSummary) {
  LodSummaryAverages averages{};
  EXPECT_FALSE(AverageReplicateLods(SummaryInput([](int, int, int) { return 1.0; }, 1), averages));
  EXPECT_FALSE(AverageReplicateLods("1 2 3", averages));
  std::string cut = SummaryInput([](int, int, int) { return 1.0; });
  cut.replace(cut.size() / 2, 1, "x");
  EXPECT_FALSE(AverageReplicateLods(cut, averages));
}

}  // namespace
