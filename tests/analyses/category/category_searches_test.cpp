// Moving, adding and dropping QTL of a category trait, and the profile
// scan's result lines.

#include "analyses/category/category_searches.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../foundation/scratch_directory.h"
#include "foundation/whole_file.h"
#include "ordinal_cross.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Simulated crosses with QTL at known positions are run through the scan, add, drop and optimise
// searches, and the answers are compared with what was simulated. The scan tests read the result
// file back, split it into lines and check the positions and numbers in it, while the other
// searches are judged by the QTL count, the position and chromosome arrays and the returned fit
// value, where lower is better. Those arrays, the work arrays and the progress record belong to
// the caller and carry over from one call to the next, so a test that makes several searches
// depends on their order.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// A backcross on one chromosome with markers at 0 and 50 cM.
CCategoryTraitData TwoMarkerBlock() {
  // Markers at 0 and 50 give 51 whole-cM positions, both ends included, which is the count of
  // profile lines expected from a scan.
  OrdinalCrossSpec spec;
  spec.individuals = 60;
  spec.markers = 2;
  spec.spacing = 50.0;
  spec.qtl = {{0, 10.0, 1.0}};
  return OrdinalCrossBlock(SimulateOrdinalCross(spec));
}

TEST(ScanCategoryTraitQtl, WritesOneLinePerWholeCentiMorganUpToTheLastMarker) {
  ScratchDirectory folder;
  const std::string path = folder.File("scan.qrt");
  CategoryWorkArrays work;
  CategoryScanProgress progress;
  // The third argument chooses the chromosome, counted from 1; the tests that pass 0 scan them
  // all.
  const CategoryScanResult result = ScanOneQtl(TwoMarkerBlock(), path, 1, work, progress);
  ASSERT_TRUE(result.error.empty());
  const std::vector<std::string> lines = Lines(ReadWholeFile(path));
  ASSERT_EQ(lines.size(), 4u + 51u + 1u);  // head, profile, "-e"
  EXPECT_EQ(lines[0], "#=# Graphic Format of Mapping Result #=#");
  EXPECT_EQ(lines[1], "#=# Used by Davozar AVI Veltrixian V2.5 #=#");
  EXPECT_EQ(lines[2], "-s");
  EXPECT_EQ(lines[3],
            "======================================= QTL-1 ======================================");
  EXPECT_EQ(lines.back(), "-e");
  double largest = 0.0;
  for (int p = 0; p <= 50; ++p) {
    const std::string& line = lines[4 + p];
    int c = 0;
    int marker = 0;
    double morgans = 0.0;
    double lr = 0.0;
    double additive = 0.0;
    double dominance = 0.0;
    // The zeros in the pattern are literal text. If one of them fails to match, sscanf stops there
    // and returns fewer than 6, so this also checks the fixed columns between the values.
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %lf %lf 0 0 %lf 0 %lf", &c, &marker, &morgans, &lr,
                          &additive, &dominance),
              6)
        << line;
    // The second column is the marker to the right of the position. At 50 cM, the last marker,
    // there is none beyond it and the column is 0.
    EXPECT_EQ(line.substr(0, 8), p < 50 ? "  1   1 " : "  1   0 ");
    EXPECT_THAT(line, HasSubstr(FormatText(" %.4f ", p * 0.01)));
    // A backcross has no dominance effect to fit, so that column must read 0.0000 whatever the
    // additive effect is.
    EXPECT_THAT(line, HasSubstr(FormatText(" 0 0 %10.4f 0     0.0000 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                                           additive)));
    EXPECT_GE(lr, 0.0);
    largest = std::max(largest, lr);
  }
  // The maximum found here comes from printed text and result.largestLr from the scan itself,
  // hence a tolerance rather than equality.
  EXPECT_NEAR(result.largestLr, largest, 1e-4);
  EXPECT_EQ(progress.current, 1);  // the chromosome
  EXPECT_EQ(progress.total, 50);   // the last position
}

// The chromosome and position (cM) of each profile line of a scan file, by
// QTL.
std::vector<std::vector<std::pair<int, int>>> ScannedPositions(const std::string& text) {
  std::vector<std::vector<std::pair<int, int>>> scanned;
  for (const std::string& line : Lines(text)) {
    // A heading of equals signs opens a new QTL. It then falls through to the sscanf below, which
    // finds no number in it and skips it.
    if (line.starts_with("=====")) scanned.emplace_back();
    int c = 0;
    int marker = 0;
    double morgans = 0.0;
    // The emptiness test comes first so that scanned.back() is not reached before a heading has
    // been seen.
    if (scanned.empty() || std::sscanf(line.c_str(), "%d %d %lf", &c, &marker, &morgans) != 3) {
      continue;
    }
    // Rounding is needed because the product can fall just short of a whole number: 0.29 * 100.0
    // is slightly below 29 and a plain cast would give 28.
    scanned.back().emplace_back(c, static_cast<int>(std::lround(morgans * 100.0)));
  }
  return scanned;
}

TEST(ScanCategoryTraitQtl, ScansFromTheFirstMarkerToTheLastAtMapPositions) {
  // Two chromosomes whose markers lie at 3, 13, ..., 53 cM and 0, ...,
  // 50 cM.
  OrdinalCrossSpec spec;
  spec.individuals = 60;
  spec.chromosomes = 2;
  spec.markers = 6;
  spec.qtl = {{0, 20.0, 1.0}};
  CCategoryTraitData block = OrdinalCrossBlock(SimulateOrdinalCross(spec));
  // Only the map of the first chromosome moves, after the genotypes are simulated, so a scan that
  // assumed a start at 0 cM would show up here.
  for (double& position : block.m_markerPositions[0]) position += 3.0;
  const auto expectRun = [](const std::vector<std::pair<int, int>>& lines, int c, int from,
                            int to) {
    // Both ends count, so 3 to 34 needs 32 lines. A failed ASSERT leaves only this lambda, which
    // is enough to keep the loop from reading past the end.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(to - from + 1));
    for (int k = 0; k <= to - from; ++k) {
      EXPECT_EQ(lines[k], std::make_pair(c, from + k)) << k;
    }
  };
  ScratchDirectory folder;
  CategoryWorkArrays work;
  CategoryScanProgress progress;
  ASSERT_TRUE(ScanOneQtl(block, folder.File("one.qrt"), 0, work, progress).error.empty());
  const auto one = ScannedPositions(ReadWholeFile(folder.File("one.qrt")));
  ASSERT_EQ(one.size(), 1u);
  // One QTL gives one section, with the lines of both chromosomes one after the other: 51 for 3 to
  // 53 cM, then 51 for 0 to 50 cM.
  ASSERT_EQ(one[0].size(), 51u + 51u);
  expectRun({one[0].begin(), one[0].begin() + 51}, 1, 3, 53);
  expectRun({one[0].begin() + 51, one[0].end()}, 2, 0, 50);

  // Two QTL of chromosome 1 at 20 and 40 cM: the first from the first marker
  // up to 34 cM, the second from 25 cM to the last marker.
  int positions[2] = {20, 40};
  int chromosomes[2] = {0, 0};
  ASSERT_TRUE(ScanCategoryTraitQtl(2, positions, chromosomes, block, work, folder.File("two.qrt"),
                                   1, 0, progress)
                  .error.empty());
  const auto two = ScannedPositions(ReadWholeFile(folder.File("two.qrt")));
  ASSERT_EQ(two.size(), 2u);
  // The limits come from the other QTL's position: the first stops at 40 - 6 = 34 and the second
  // starts at 20 + 5 = 25.
  expectRun(two[0], 1, 3, 34);
  expectRun(two[1], 1, 25, 53);
  // The scan tries other positions but must hand back the caller's array unchanged.
  EXPECT_THAT(positions, ElementsAre(20, 40));
}

TEST(ScanCategoryTraitQtl, RefusesWhatItCannotScan) {
  ScratchDirectory folder;
  CategoryWorkArrays work;
  CategoryScanProgress progress;
  int position = 0;
  int chromosome = 0;
  struct Case {
    std::string path;
    int step;
    int choice;
    const char* message;
  };
  // The bad step and the bad chromosome use paths that could be written, so the missing file
  // checked below shows that both are refused before anything is created. In the third case the
  // folder does not exist.
  const Case cases[] = {
      {folder.File("a.qrt"), 0, 0, "The scan step must be at least 1 cM, not 0. "},
      {folder.File("b.qrt"), 1, 2, "The data set has no chromosome 2. "},
      {folder.File("missing/c.qrt"), 1, 0, "Veltrixpad cannot write the file <"},
  };
  for (const Case& c : cases) {
    const CategoryScanResult result = ScanCategoryTraitQtl(
        1, &position, &chromosome, TwoMarkerBlock(), work, c.path, c.step, c.choice, progress);
    EXPECT_THAT(result.error, HasSubstr(c.message));
    EXPECT_FALSE(std::filesystem::exists(c.path)) << c.path;
  }
}

TEST(FindRightFlankingMarker, IsTheFirstMarkerBeyondThePosition) {
  OrdinalCrossSpec spec;
  spec.individuals = 4;
  spec.markers = 3;
  const CCategoryTraitData block = OrdinalCrossBlock(SimulateOrdinalCross(spec));
  std::vector<int> markers;
  for (int p : {0, 9, 10, 19, 20, 25}) markers.push_back(FindRightFlankingMarker(p, 0, block));
  // A marker exactly at the position is not beyond it: with markers at 0, 10 and 20, position 9
  // gives marker 1 but 10 gives marker 2. From the last marker on, the answer is 0.
  EXPECT_THAT(markers, ElementsAre(1, 1, 2, 2, 0, 0));
}

// Two QTL on two chromosomes of a backcross.
class TwoQtlSearch : public ::testing::Test {
 protected:
  // The effects have opposite signs so that a test can tell from the fitted effects which QTL is
  // which. GoogleTest builds a new fixture for each test, so changes to the block or arrays do not
  // leak between them.
  TwoQtlSearch() {
    OrdinalCrossSpec spec;
    spec.individuals = 300;
    spec.chromosomes = 2;
    spec.qtl = {{0, 25.0, 1.8}, {1, 70.0, -1.8}};
    block_ = OrdinalCrossBlock(SimulateOrdinalCross(spec));
  }

  CCategoryTraitData block_;
  CategoryWorkArrays work_;
  CategoryScanProgress progress_;
  int m_ = 0;
  int positions_[4] = {};
  int chromosomes_[4] = {};
};

TEST_F(TwoQtlSearch, AddingFindsBothQtl) {
  const double null = NullCategoryValue(block_);
  const double first = AddBestCategoryQtl(m_, positions_, chromosomes_, block_, work_, progress_);
  // This call starts from the model left by the first one: m_ and both arrays are input as well as
  // output, and need room for one more QTL.
  const double second = AddBestCategoryQtl(m_, positions_, chromosomes_, block_, work_, progress_);
  ASSERT_EQ(m_, 2);
  EXPECT_EQ(chromosomes_[0], 0);
  EXPECT_EQ(chromosomes_[1], 1);
  EXPECT_NEAR(positions_[0], 25, 5);
  EXPECT_NEAR(positions_[1], 70, 5);
  // A better fit has a lower value, so the value must fall with each QTL added.
  EXPECT_LT(first, null);
  EXPECT_LT(second, first);
  EXPECT_GT(block_.m_effects[0], 0.5);  // effects of the final fit, in QTL order
  EXPECT_LT(block_.m_effects[1], -0.5);
  // Progress counts chromosomes from 1, unlike chromosomes_, which counts from 0.
  EXPECT_EQ(progress_.chromosome, 2);
  EXPECT_EQ(work_.failedFits, 0);
}

TEST_F(TwoQtlSearch, DroppingRemovesTheQtlThatExplainsNothing) {
  m_ = 3;
  // The QTL at 85 cM of the first chromosome is the extra one; nothing was simulated there. It
  // sits in the middle so that dropping it must also close the gap in the arrays.
  const int positions[3] = {25, 85, 70};
  const int chromosomes[3] = {0, 0, 1};
  std::copy_n(positions, 3, positions_);
  std::copy_n(chromosomes, 3, chromosomes_);
  double dropValues[3];
  const double reduced =
      DropWeakestCategoryQtl(m_, positions_, chromosomes_, block_, work_, dropValues, progress_);
  ASSERT_EQ(m_, 2);
  EXPECT_EQ(positions_[0], 25);
  EXPECT_EQ(positions_[1], 70);
  EXPECT_EQ(chromosomes_[1], 1);
  // dropValues[i] is the value of the model without QTL i, indexed as before the drop. The lowest
  // one names the QTL least missed, and it is also the value returned.
  EXPECT_EQ(reduced, dropValues[1]);
  EXPECT_LT(dropValues[1], dropValues[0]);
  EXPECT_LT(dropValues[1], dropValues[2]);

  // From one QTL the comparison is with the null value, and none is left.
  m_ = 1;
  // The array of drop values is optional, so a null pointer is accepted here.
  EXPECT_NEAR(
      DropWeakestCategoryQtl(m_, positions_, chromosomes_, block_, work_, nullptr, progress_),
      NullCategoryValue(block_), 1e-12);
  EXPECT_EQ(m_, 0);
}

TEST_F(TwoQtlSearch, OptimisingMovesQtlToTheirPeaksKeepingThemApart) {
  const int positions[2] = {5, 95};
  const int chromosomes[2] = {0, 1};
  std::copy_n(positions, 2, positions_);
  std::copy_n(chromosomes, 2, chromosomes_);
  OptimizeCategoryQtlPositions(2, positions_, chromosomes_, block_, work_, progress_);
  EXPECT_NEAR(positions_[0], 25, 5);
  EXPECT_NEAR(positions_[1], 70, 5);
  EXPECT_EQ(progress_.total, 4);
  EXPECT_EQ(progress_.current, 4);
  // Still the value the block was filled with, whereas adding a QTL leaves its fitted effects in
  // the caller's block.
  EXPECT_EQ(block_.m_effects[0], 0.1);  // the block was a copy

  // Two QTL of one chromosome stay at least 5 cM apart, the first at least
  // 6 cM before the second's earlier position.
  positions_[0] = 20;
  positions_[1] = 30;
  chromosomes_[1] = 0;
  OptimizeCategoryQtlPositions(2, positions_, chromosomes_, block_, work_, progress_);
  EXPECT_GE(positions_[1] - positions_[0], 5);
}

TEST(CategoryQtlSearches, AddingAndOptimisingReachTheLastMarker) {
  // Markers at 0 and 1 cM (no whole cM between them) and a strong QTL at
  // the last one, which types it.
  OrdinalCrossSpec spec;
  spec.individuals = 300;
  spec.markers = 2;
  spec.spacing = 1.0;
  spec.qtl = {{0, 1.0, 2.0}};
  CCategoryTraitData block = OrdinalCrossBlock(SimulateOrdinalCross(spec));
  CategoryWorkArrays work;
  CategoryScanProgress progress;
  int m = 0;
  int positions[1] = {};
  int chromosomes[1] = {};
  AddBestCategoryQtl(m, positions, chromosomes, block, work, progress);
  ASSERT_EQ(m, 1);
  EXPECT_EQ(positions[0], 1);
  EXPECT_EQ(progress.current, progress.total);
  // Starting again from the opposite end shows that optimising, too, tries the last marker.
  positions[0] = 0;
  OptimizeCategoryQtlPositions(1, positions, chromosomes, block, work, progress);
  EXPECT_EQ(positions[0], 1);
}

TEST(AddBestCategoryQtl, TakesChromosome1AtItsFirstMarkerWhenEveryPositionIsTaken) {
  // Markers at 0 and 10 cM, or at 3.3 and 13.3 cM (3 and 13 in the block's
  // whole cM), and a QTL 5 cM past the first marker.
  for (const double start : {0.0, 3.3}) {
    SCOPED_TRACE(start);
    OrdinalCrossSpec spec;
    spec.individuals = 40;
    spec.markers = 2;
    spec.start = start;
    CCategoryTraitData block = OrdinalCrossBlock(SimulateOrdinalCross(spec));
    // Truncation matches the block's whole cM: a start of 3.3 gives 3, so the existing QTL is at
    // 8.
    const int first = static_cast<int>(start);
    CategoryWorkArrays work;
    CategoryScanProgress progress;
    int m = 1;
    int positions[2] = {first + 5, 0};
    int chromosomes[2] = {0, 0};
    AddBestCategoryQtl(m, positions, chromosomes, block, work, progress);
    EXPECT_EQ(m, 2);
    // The new QTL goes in front of the existing one, since the arrays stay in map order: from {8,
    // 0} with m = 1 to {3, 8} when the map starts at 3.3.
    EXPECT_THAT(positions, ElementsAre(first, first + 5));
    EXPECT_THAT(chromosomes, ElementsAre(0, 0));
    EXPECT_EQ(work.failedFits, 0);  // the model is fitted at map positions
  }
}

}  // namespace
