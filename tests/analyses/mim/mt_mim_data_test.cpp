/*
 * Checks how a data set is turned into the block the multi-trait analysis reads, how traits are
 * looked up by name, and which positions are scanned for one QTL. The block tests build a
 * two-population source, describe the wanted populations and traits as a selection, and compare
 * the filled block with values worked out by hand. Genotype texts and half-sib probabilities are
 * referred to rather than copied, so the source has to outlive the block. Several tests change the
 * source after it is built, so each test builds its own.
 */
#include "analyses/mim/mt_mim_data.h"

#include <gtest/gtest.h>

#include "analyses/mim/qtl_scan_positions.h"
#include "mim_fixture.h"

namespace {

// Two populations: the data set's own (three individuals, three traits, one
// chromosome of two markers) and a second one of two individuals and two
// traits read from a population file.
std::unique_ptr<CSourceData> TwoPopulations() {
  MimFixture fixture;
  fixture.positions = {{0.0, 12.5}};
  fixture.genotypes = {{{"AA", "Aa", "--"}, {"Aa", "Aa", "AA"}}};
  // One row per trait here, one entry per individual.
  fixture.traits = {{0.1, 0.2, 0.3}, {1.1, kMissingValue, 1.3}, {2.1, 2.2, 2.3}};
  fixture.traitNames = {"height", "Weight", "weight"};
  auto source = fixture.Build();
  source->m_populationCount = 2;
  source->m_populations.resize(2);
  CPopulationInfo& second = source->m_populations[1];
  second.m_sampleSize = 2;
  second.m_traitCount = 2;
  // One row per individual, the other way round from the fixture's table: trait 1 of this
  // population is 20.0 and 21.0.
  second.m_traitValues = {{10.0, 20.0}, {11.0, 21.0}};
  second.m_genotypes = {{GenotypeColumn({"aa", "AA"}), GenotypeColumn({"Aa", "aa"})}};
  return source;
}

// Derives the counts from the lists, so a refused selection fails on its indices or an empty list
// and not on a count that disagrees.
CMtMimSelection Select(std::vector<int> populations, std::vector<std::vector<int>> traits) {
  CMtMimSelection selection;
  selection.popnum = static_cast<int>(populations.size());
  selection.popindex = populations;
  for (const auto& list : traits) selection.traitnum.push_back(static_cast<int>(list.size()));
  selection.traitindex = traits;
  return selection;
}

TEST(BuildMtMimDataTest, IndexesEveryTableBySelectionOrder) {
  const auto source = TwoPopulations();
  source->m_crossType = "SF3";
  source->m_genotypeClassCount = 3;
  source->m_generation = 3;
  CMtMimData data;
  // Both orders are reversed on purpose: slot 0 is population 1 with trait 1, slot 1 is population
  // 0 with traits 2 and then 0. Code that indexed by population number instead of slot would fail
  // below.
  ASSERT_EQ(BuildMtMimData(*source, data, Select({1, 0}, {{1}, {2, 0}})), 0);
  EXPECT_EQ(data.popnum, 2);
  EXPECT_EQ(data.popindex, (std::vector<int>{1, 0}));
  EXPECT_EQ(data.indnum, (std::vector<int>{2, 3}));
  EXPECT_EQ(data.mtnum, (std::vector<int>{1, 2}));
  EXPECT_EQ(data.traitval[0], (std::vector<std::vector<double>>{{20.0}, {21.0}}));
  EXPECT_EQ(data.traitval[1],
            (std::vector<std::vector<double>>{{2.1, 0.1}, {2.2, 0.2}, {2.3, 0.3}}));
  // The arguments are slot, chromosome, marker and individual.
  EXPECT_EQ(data.Genotype(0, 0, 1, 1), "aa");
  EXPECT_EQ(data.Genotype(1, 0, 0, 2), "--");
  // The genotype texts are the data set's own.
  EXPECT_EQ(&data.Genotype(1, 0, 1, 0), &source->m_markers[0][1].m_genotypes[0]);
  EXPECT_EQ(data.chrnum, 1);
  EXPECT_EQ(data.mknum, std::vector<int>{2});
  EXPECT_EQ(data.mkpos[0], (std::vector<double>{0.0, 12.5}));
  EXPECT_EQ(data.crossname, "SF3");
  EXPECT_EQ(data.crosstype, 3);
  EXPECT_EQ(data.generation, 3);
  EXPECT_EQ(data.symbols[4], "a-");
  EXPECT_EQ(data.hsflag, 0);
  EXPECT_EQ(data.prob, nullptr);
}

TEST(BuildMtMimDataTest, RefusesASelectionOutsideTheDataSet) {
  const auto source = TwoPopulations();
  // Trait 2 exists in population 0 but not in population 1, which has two traits, so the bound has
  // to be taken per population.
  const struct {
    const char* what;
    CMtMimSelection selection;
  } cases[] = {
      {"no population", Select({}, {})},
      {"population beyond the data set", Select({2}, {{0}})},
      {"negative population", Select({-1}, {{0}})},
      {"no trait", Select({0}, {{}})},
      {"trait beyond its own population", Select({0, 1}, {{0}, {2}})},
      {"negative trait", Select({0}, {{-1}})},
  };
  for (const auto& c : cases) {
    CMtMimData data;
    // A stale count shows that a refusal also clears the block.
    data.popnum = 7;
    EXPECT_EQ(BuildMtMimData(*source, data, c.selection), 1) << c.what;
    EXPECT_EQ(data.popnum, 0) << c.what;
    EXPECT_TRUE(data.traitval.empty()) << c.what;
  }
  // A population whose genotype table is shorter than the map.
  source->m_populations[1].m_genotypes[0].pop_back();
  CMtMimData data;
  EXPECT_EQ(BuildMtMimData(*source, data, Select({1}, {{0}})), 1);
}

TEST(BuildMtMimDataTest, MapFunctionOneIsHaldaneAndAnyOtherKosambi) {
  for (const auto& [text, code] : {std::pair{"1", 1}, {"2", 2}, {"3", 2}, {"", 2}}) {
    const auto source = TwoPopulations();
    source->m_mapFunction = text;
    CMtMimData data;
    ASSERT_EQ(BuildMtMimData(*source, data, Select({0}, {{0}})), 0);
    EXPECT_EQ(data.mapfunc, code) << text;
  }
}

TEST(BuildMtMimDataTest, SharesTheHalfSibTablesAndReadsALargeTraitSetFromItsBlock) {
  const auto source = TwoPopulations();
  source->m_halfSib = 1;
  source->m_gridProbabilities = {{{0.25, 0.5, 0.75}}};
  source->m_largeTraitSet = 1;
  source->m_traitCount = 4;
  source->m_allTraitNames = {"a", "b", "c", "d"};
  // One row per trait, so selecting traits 3 and 1 gives individual 0 the pair -1, 4.
  source->m_allTraitValues = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, -2, -3}};
  CMtMimData data;
  ASSERT_EQ(BuildMtMimData(*source, data, Select({0}, {{3, 1}})), 0);
  EXPECT_EQ(data.traitval[0], (std::vector<std::vector<double>>{{-1, 4}, {-2, 5}, {-3, 6}}));
  EXPECT_EQ(data.hsflag, 1);
  ASSERT_EQ(data.prob, &source->m_gridProbabilities);
  source->m_gridProbabilities[0][0][1] = 0.9;  // seen through the block
  EXPECT_EQ((*data.prob)[0][0][1], 0.9);
  // This name is only in the large set's own list, so the lookup has to switch tables too.
  EXPECT_EQ(FindTraitByName(*source, "d"), 3);
}

TEST(FindTraitByNameTest, MatchesExactlyAndTakesTheFirst) {
  const auto source = TwoPopulations();
  source->m_traits[1].m_name = "weight";  // now traits 1 and 2 share the name
  EXPECT_EQ(FindTraitByName(*source, "weight"), 1);
  EXPECT_EQ(FindTraitByName(*source, "Height"), -1);
  EXPECT_EQ(FindTraitByName(*source, "height "), -1);
  EXPECT_EQ(FindTraitByName(*source, "height"), 0);
}

TEST(GetQtlScanPositionsTest, StaysBetweenTheNeighboursIntervals) {
  MimFixture fixture;
  fixture.positions = {{5.0, 15.0, 25.0, 35.0, 45.0}, {0.0, 10.0}};
  fixture.genotypes = {std::vector<std::vector<std::string>>(5, {"AA"}),
                       std::vector<std::vector<std::string>>(2, {"AA"})};
  const auto source = fixture.Build();
  // With neighbours at 12 and 38, the scan starts at 15, the marker right of the first, and stops
  // before 35, the marker left of the second. The end is exclusive: 15 + 5 * 4 = 35 is left out.
  // Neighbours at 16 and 20 share an interval, so the start, 25, lies past the end, 15, and
  // nothing is returned.
  const struct {
    const char* what;
    std::vector<int> chromosomes;
    std::vector<double> positions;
    int q;
    double step;
    std::vector<double> expected;
  } cases[] = {
      {"alone: the whole chromosome", {1}, {3.0}, 0, 2.5, {0.0, 2.5, 5.0, 7.5}},
      {"neighbours on both sides",
       {0, 0, 0},
       {12.0, 27.0, 38.0},
       1,
       4.0,
       {15.0, 19.0, 23.0, 27.0, 31.0}},
      {"a neighbour on another chromosome", {1, 0}, {5.0, 40.0}, 1, 10.0, {5.0, 15.0, 25.0, 35.0}},
      {"neighbours in one interval", {0, 0, 0}, {16.0, 18.0, 20.0}, 1, 1.0, {}},
      {"no step", {0}, {10.0}, 0, 0.0, {}},
      {"no chromosome", {-1}, {10.0}, 0, 1.0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetQtlScanPositions(c.q, *source, static_cast<int>(c.chromosomes.size()),
                                  c.chromosomes.data(), c.positions.data(), c.step),
              c.expected)
        << c.what;
  }
}

}  // namespace
