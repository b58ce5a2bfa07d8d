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
  ASSERT_EQ(AverageReplicateLods(
                SummaryInput([](int r, int l, int c) { return l + 1 + c * 0.01 + r % 2; }),
                "lods.txt", averages),
            "");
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
  ASSERT_EQ(
      AverageReplicateLods(SummaryInput([](int, int, int) { return 1.0; }), "lods.txt", averages),
      "");
  const std::string text = SumQtlText(averages);
  int lines = 0;
  for (std::string_view line : SplitLines(text)) {
    if (line.size() > 30 && line.substr(19, 10) == "    4.6083") ++lines;
  }
  EXPECT_EQ(lines, 1000);
}

TEST(ReplicateLodSummaryTest, NumbersThatEndEarlyGiveNoSummary) {
  LodSummaryAverages averages{};
  EXPECT_EQ(AverageReplicateLods(SummaryInput([](int, int, int) { return 1.0; }, 1), "lods.txt",
                                 averages),
            kLodSummaryShortFile);
  EXPECT_EQ(AverageReplicateLods("1 2 3", "lods.txt", averages), kLodSummaryShortFile);
}

// Every word is read whole: "1-2" was read as the two scores 1 and -2 and
// shifted every later score by one place; "nan" and "0x10" were taken.
TEST(ReplicateLodSummaryTest, AWordThatIsNotWhollyANumberIsRefusedNamingTheLine) {
  const std::string good = SummaryInput([](int, int, int) { return 1.0; });
  // The first line holds the million numbers passed over and ten scores;
  // ten scores stand on each line after it.
  const std::size_t second = good.find('\n', good.find("1.00")) + 1;
  for (const char* word : {"1-2", "nan", "0x10", "1.0x"}) {
    std::string text = good;
    text.replace(second, 4, word);
    LodSummaryAverages averages{};
    EXPECT_EQ(AverageReplicateLods(text, "lods.txt", averages),
              "lods.txt, line 2: the LOD score \"" + std::string(word) + "\" is not a number");
  }
}

}  // namespace
