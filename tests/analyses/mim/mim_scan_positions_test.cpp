#include "analyses/mim/mim_scan_positions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mim_fixture.h"

namespace {

// Chromosome 1: markers 0, 10, ..., 100; chromosome 2: markers 5 and 5.005
// (length 0.005 cM); chromosome 3: markers 2 and 11.7 (length 9.7 cM).
std::unique_ptr<CSourceData> ThreeChromosomes() {
  MimFixture fixture;
  fixture.positions = {{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, {5.0, 5.005}, {2.0, 11.7}};
  for (const auto& chromosome : fixture.positions) {
    fixture.genotypes.push_back(std::vector<std::vector<std::string>>(
        chromosome.size(), std::vector<std::string>(2, "AA")));
  }
  fixture.traits = {{1.0, 2.0}};
  return fixture.Build();
}

TEST(ScanPositionsTest, GenomeWalkRunsFromEachChromosomesFirstMarkerToItsLast) {
  const auto source = ThreeChromosomes();
  const std::vector<MimWalkPosition> walk = GenomeWalk(*source, 0.01, 1.0);
  // 100 positions on chromosome 1, none on the short chromosome 2 (its
  // last marker is not above 5 + 0.01), and on chromosome 3, which begins
  // at 2 cM, from 2.01 while below its last marker at 11.7: 2.01 .. 11.01.
  ASSERT_EQ(walk.size(), 110u);
  EXPECT_DOUBLE_EQ(walk[99].position, 99.01);
  EXPECT_EQ(walk[100].chromosome, 2);
  EXPECT_DOUBLE_EQ(walk[100].position, 2.01);
  EXPECT_DOUBLE_EQ(walk.back().position, 11.01);
  // The 5 cM grid likewise: 2.01 and 7.01 on chromosome 3.
  const std::vector<MimWalkPosition> grid = GenomeWalk(*source, 0.01, 5.0);
  ASSERT_EQ(grid.size(), 20u + 2u);
  EXPECT_DOUBLE_EQ(grid[20].position, 2.01);
  EXPECT_DOUBLE_EQ(grid.back().position, 7.01);
  EXPECT_TRUE(GenomeWalk(*source, 0.01, 0.0).empty());
}

TEST(ScanPositionsTest, ExcludedQtlIsLeftOutOfTheComparison) {
  const auto source = ThreeChromosomes();
  const int chromosomes[] = {0, 0};
  const double positions[] = {25.0, 70.0};
  // 35 lies in the window of QTL 0 only.
  EXPECT_EQ(IsValidNewPosition(0, 33.0, 2, chromosomes, positions, 10.0, 0, *source, -1), 0);
  EXPECT_EQ(IsValidNewPosition(0, 33.0, 2, chromosomes, positions, 10.0, 0, *source, 0), 1);
  EXPECT_EQ(IsValidNewPosition(0, 33.0, 2, chromosomes, positions, 10.0, 0, *source, 1), 0);
  EXPECT_EQ(IsValidNewPosition(0, 100.0, 2, chromosomes, positions, 10.0, 0, *source, 0), 0);
  EXPECT_EQ(IsValidNewPosition(5, 10.0, 2, chromosomes, positions, 10.0, 0, *source, 0), 0);
}

}  // namespace
