#include "analyses/mim/mim_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "analyses/mim/mim_scan_positions.h"
#include "mim_fixture.h"

namespace {

// Five traits of three individuals on one chromosome of two markers.
MimFixture FiveTraits() {
  MimFixture fixture;
  fixture.positions = {{0.0, 12.5}};
  fixture.genotypes = {{{"AA", "Aa", "--"}, {"Aa", "Aa", "AA"}}};
  for (int t = 0; t < 5; ++t) {
    fixture.traits.push_back({t + 0.1, t + 0.2, t + 0.3});
  }
  return fixture;
}

TEST(CountNonMissingTest, CountsValuesFartherThanOneMillionthFromTheMissingValue) {
  const double values[] = {kMissingValue + 5e-7, kMissingValue + 2e-6, kMissingValue, 0.0,
                           kMissingValue - 5e-7};
  EXPECT_EQ(CountNonMissing(5, values), 2);
  EXPECT_EQ(CountNonMissing(1, values), 0);
}

TEST(BuildMimDataTest, CopiesOneTraitTheMapAndTheGenotypes) {
  MimFixture fixture = FiveTraits();
  fixture.cross = "RI1";
  fixture.traits[2][1] = kMissingValue;
  auto source = fixture.Build();
  source->m_designIII = 1;
  source->m_generation = 4;
  CMimData data;
  EXPECT_EQ(BuildMimData(2, *source, data), 0);
  EXPECT_EQ(data.indnum, 3);
  EXPECT_EQ(data.traitval, (std::vector<double>{2.1, kMissingValue, 2.3}));
  EXPECT_TRUE(data.traitlist.empty());
  EXPECT_EQ(data.chrnum, 1);
  EXPECT_EQ(data.mknum, std::vector<int>{2});
  EXPECT_EQ(data.mkpos[0], (std::vector<double>{0.0, 12.5}));
  EXPECT_EQ(data.genotype[0][0], (std::vector<std::string>{"AA", "Aa", "--"}));
  EXPECT_EQ(data.crossname, "RI1");
  EXPECT_EQ(data.crosstype, 2);
  EXPECT_EQ(data.generation, 4);
  EXPECT_EQ(data.d3flag, 1);
  EXPECT_EQ(data.hsflag, 0);
  EXPECT_EQ(data.symbols[3], "A-");
  FreeMimData(data);
  EXPECT_TRUE(data.traitval.empty());
  EXPECT_TRUE(data.genotype.empty());
}

TEST(BuildMimDataTest, ReadsTraitListsAndFlagsNumbersOutOfRange) {
  const auto source = FiveTraits().Build();
  const struct {
    const char* list;
    int result;
    std::vector<double> firstIndividual;  // the listed traits' values of individual 1
  } cases[] = {
      {"2 2 9", 1, {1.1, 1.1, 0.1}},
      {"3 5 8", 1, {2.1, 4.1, 0.1}},
      {"5 0 1", 1, {4.1, 0.1, 0.1}},
      {"1 2 3 4 5 1 2", 0, {0.1, 1.1, 2.1, 3.1, 4.1}},  // no more than the traits
  };
  for (const auto& c : cases) {
    CMimData data;
    EXPECT_EQ(BuildMimData(0, *source, data, c.list), c.result) << c.list;
    EXPECT_EQ(data.traitcount, static_cast<int>(c.firstIndividual.size())) << c.list;
    EXPECT_EQ(data.traitlist[0], c.firstIndividual) << c.list;
    EXPECT_EQ(data.traitlist.size(), 3u);
    EXPECT_TRUE(data.traitval.empty());
  }
}

TEST(BuildMimDataTest, MapFunctionOneIsHaldaneAndAnyOtherKosambi) {
  for (const auto& [text, code] : {std::pair{"1", 1}, {"2", 2}, {"x", 2}, {"", 2}}) {
    MimFixture fixture = FiveTraits();
    fixture.mapFunction = text;
    CMimData data;
    BuildMimData(0, *fixture.Build(), data);
    EXPECT_EQ(data.mapfunc, code) << text;
  }
}

TEST(BuildMimDataTest, HalfSibRecordsPointToTheDataSetsProbabilityTables) {
  auto source = FiveTraits().Build();
  source->m_halfSib = 1;
  source->m_gridPointCounts = {3};
  CMimData data;
  BuildMimData(0, *source, data);
  EXPECT_EQ(data.hsflag, 1);
  EXPECT_EQ(data.probnum, &source->m_gridPointCounts);
  source->m_gridPointCounts[0] = 5;  // shared, not copied
  EXPECT_EQ((*data.probnum)[0], 5);
}

// The nearest point of the QTL's own chromosome's grid, on the second
// chromosome (points labelled 2) of a grid that begins at 10 cM, its last
// point labelled 0 as the reader labels the points of a codes line that
// ended early: before the first point, at and beyond the last of the
// chromosome's points, and between two points (the one above on a tie).
TEST(NearestHalfSibGridPointTest, TakesThePointOfTheQtlsChromosomeNearestTheQtl) {
  const std::vector<int> labels = {2, 2, 2, 2, 0};
  const std::vector<double> positions = {10.0, 10.5, 11.0, 11.5, 12.0};
  const struct {
    double x;
    int point;
  } cases[] = {
      {3.0, 0},   {10.0, 0}, {10.2, 0}, {10.25, 1}, {10.3, 1}, {11.1, 2},
      {11.5, 3},  // the chromosome's last point
      {11.9, 3},  {40.0, 3},  // beyond it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NearestHalfSibGridPoint(labels, positions, 5, 1, c.x), c.point) << c.x;
  }
  // Only the points counted are looked at; without a point of the
  // chromosome the first is taken.
  EXPECT_EQ(NearestHalfSibGridPoint(labels, positions, 2, 1, 40.0), 1);
  EXPECT_EQ(NearestHalfSibGridPoint(labels, positions, 5, 2, 10.5), 0);
  EXPECT_EQ(NearestHalfSibGridPoint({}, {}, 0, 0, 10.5), 0);
}

TEST(BuildMimDataTest, AnOutOfRangeSingleTraitSelectsTheFirst) {
  CMimData data;
  EXPECT_EQ(BuildMimData(7, *FiveTraits().Build(), data), 1);
  EXPECT_EQ(data.traitval[0], 0.1);
}

TEST(CountWalkPositionsTest, CountsTheWalkFromEachFirstMarkerToItsLastPlusAHundred) {
  MimFixture fixture;
  fixture.positions = {{0.0, 10.0}, {0.0, 0.01}, {5.0, 7.5}, {3.3, 13.3}, {1.7, 8.71}};
  fixture.genotypes.assign(5, {{"AA"}, {"AA"}});
  const auto source = fixture.Build();
  // The positions first + 0.01 + k step below the last marker, counted in
  // whole hundredths of a cM.
  const auto walked = [&](int hundredthsPerStep) {
    int count = 0;
    for (const std::vector<double>& chromosome : fixture.positions) {
      const long span = std::lround(100.0 * (chromosome.back() - chromosome.front()));
      for (long x = 1; x < span; x += hundredthsPerStep) ++count;
    }
    return count;
  };
  // 0.01 ... 9.01 on the first; none on the second; 5.01, 6.01, 7.01; 3.31
  // ... 12.31; 1.71 ... 7.71, and not 8.71 on its last marker.
  EXPECT_EQ(walked(100), 10 + 0 + 3 + 10 + 7);
  for (const auto& [step, hundredths] : {std::pair{1.0, 100}, {2.5, 250}, {0.5, 50}}) {
    SCOPED_TRACE(step);
    EXPECT_EQ(CountWalkPositions(*source, step), 100 + walked(hundredths));
    EXPECT_EQ(CountWalkPositions(*source, step),
              100 + static_cast<int>(GenomeWalk(*source, 0.01, step).size()));
  }
  EXPECT_EQ(CountWalkPositions(*source, 0.0), 100);
  MimFixture empty;
  EXPECT_EQ(CountWalkPositions(*empty.Build(), 1.0), 100);
}

}  // namespace
