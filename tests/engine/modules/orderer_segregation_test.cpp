#include "engine/core/run_setup.h"
#include "engine/modules/orderer_segregation.h"
#include "engine/modules/orderer_scores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine_test_support.h"

namespace engine {
namespace {

// Upper chi-square tails in closed form: 1 and 2 degrees of freedom.
double tail_1df(double x) { return std::erfc(std::sqrt(x / 2.0)); }
double tail_2df(double x) { return std::exp(-x / 2.0); }

params cross_block(int cross, int generation, int tester = 0) {
  params P;
  P.cross = cross;
  P.crossgen = generation;
  P.testcross = tester;
  return P;
}

TEST(SegregationTest, ChiSquareHasOneDegreeOfFreedomLessThanItsClasses) {
  struct Case {
    params P;
    int type;
    int observed[3];
    double chi_square;
    int df;
  };
  const Case cases[] = {
      {cross_block(kBackcrossP1, 1), 0, {60, 40, 0}, 4.0, 1},  // E = 50, 50
      {cross_block(kBackcrossP2, 1), 0, {0, 45, 55}, 1.0, 1},
      {cross_block(kSelfed, 2), 0, {30, 40, 30}, 4.0, 2},      // E = 25, 50, 25
      {cross_block(kSelfed, 2), 1, {70, 0, 30}, 25.0 / 75.0 + 25.0 / 25.0, 1},  // A- marker
      {cross_block(kSelfed, 2), -1, {20, 80, 0}, 25.0 / 75.0 + 25.0 / 25.0, 1},  // a- marker
      {cross_block(kRecombinantInbred, 1), 0, {45, 0, 55}, 1.0, 1},
      {cross_block(kSelfed, 3, 1), 0, {55, 45, 0}, 1.0, 1},  // test cross: two classes
  };
  for (const Case& c : cases) {
    const SegregationTest test = segregation_test(&c.P, c.type, c.observed);
    EXPECT_NEAR(test.chi_square, c.chi_square, 1e-12) << c.P.cross << ' ' << c.type;
    EXPECT_EQ(test.degrees_of_freedom, c.df) << c.P.cross << ' ' << c.type;
    const double expected = c.df == 1 ? tail_1df(c.chi_square) : tail_2df(c.chi_square);
    EXPECT_NEAR(test.p_value, expected, 2e-6) << c.P.cross << ' ' << c.type;
  }
  const params f2 = cross_block(kSelfed, 2);
  const int observed[3] = {10, 10, 10};
  const SegregationTest unknown = segregation_test(&f2, 5, observed);
  EXPECT_EQ(unknown.chi_square, -1.0);
  EXPECT_EQ(unknown.p_value, 1.0);
}

class SegregationFlagsTest : public testing::EngineTest {};

TEST_F(SegregationFlagsTest, RejectsDistortedSparseAndUninformativeMarkers) {
  // Four markers of a B1 of 40 individuals: balanced; distorted 30:10
  // (chi-square 10); an A- marker (all A-: it fits, but a B1 cannot inform it);
  // a marker that came in with too few scores (type -99).
  params* P = create_params(nullptr, 1, nullptr);
  P->cross = kBackcrossP1;
  P->crossgen = 1;
  P->nn = 40;
  P->markermap = make_simple_map(1, 4, 4, 1, 0.1);
  markermap* map = P->markermap;
  map->marker_types[1][3] = 1;
  map->marker_types[1][4] = -99;
  P->individuals = indvector(P->nn, map, nullptr);
  for (int k = 1; k <= P->nn; ++k) {
    int* g = P->individuals[k].genotypes[1];
    g[1] = k % 2;
    g[2] = k <= 30 ? 1 : 0;
    g[3] = 2;
    g[4] = k % 2;
  }
  P->genome = map_to_genome(map);
  for (genome_node* node = P->genome; node != nullptr; node = node->next) {
    node->qtl_flag = map->marker_types[1][node->marker];
  }
  segregation_tests(P->individuals, map, P, P->genome);
  std::vector<int> flags;
  for (genome_node* node = P->genome; node != nullptr; node = node->next) flags.push_back(node->qtl_flag);
  EXPECT_EQ(flags, (std::vector<int>{0, kRejectedMarker, kRejectedMarker, kRejectedMarker}));
  EXPECT_NEAR(P->genome->next->mxo, 10.0, 1e-12);
  EXPECT_NEAR(P->genome->next->pxo, tail_1df(10.0), 1e-6);
  EXPECT_EQ(P->genome->pxo, 1.0);

  // At a size of 0.001 the 30:10 marker (p = 0.0016) passes.
  for (genome_node* node = P->genome; node != nullptr; node = node->next) {
    node->qtl_flag = map->marker_types[1][node->marker];
  }
  P->ordererseg = 0.001;
  segregation_tests(P->individuals, map, P, P->genome);
  EXPECT_EQ(P->genome->next->qtl_flag, 0);
  create_params(P, 0, nullptr);
}

TEST_F(SegregationFlagsTest, DominantScoresThatSayNothingAreReadAsMissing) {
  // Two markers over 40 individuals of crosses with two classes: one scored
  // only with the dominant score that cannot tell them apart (rejected), one
  // scored 26:13 in the two classes and once with that score (tested as the
  // 39 it tells, and kept).
  struct Case {
    const char* name;
    int cross;
    int tester;
    int first;     // the code of the first class
    int second;    // the code of the second class
    int dominant;  // A- (2) or a- (-2)
  };
  const Case cases[] = {
      {"B1", kBackcrossP1, kNoTester, 1, 0, 2},
      {"T(B1)SF3", kSelfed, kTesterP1, 1, 0, 2},
      {"T(B1)RF3", kRandomMated, kTesterP1, 1, 0, 2},
      {"B2", kBackcrossP2, kNoTester, 0, -1, -2},
      {"T(B2)SF3", kSelfed, kTesterP2, 0, -1, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    params* P = create_params(nullptr, 1, nullptr);
    P->cross = c.cross;
    P->crossgen = c.tester == kNoTester ? 1 : 3;
    P->testcross = c.tester;
    P->nn = 40;
    P->markermap = make_simple_map(1, 2, 2, 1, 0.1);
    markermap* map = P->markermap;
    // The types the data reader gives: any dominant score types the marker.
    const int dominant_type = c.dominant > 0 ? 1 : -1;
    map->marker_types[1][1] = dominant_type;
    map->marker_types[1][2] = dominant_type;
    P->individuals = indvector(P->nn, map, nullptr);
    for (int k = 1; k <= P->nn; ++k) {
      int* g = P->individuals[k].genotypes[1];
      g[1] = c.dominant;
      g[2] = k == 40 ? c.dominant : (k <= 26 ? c.first : c.second);
    }
    read_orderer_marker_types(P);
    EXPECT_EQ(map->marker_types[1][1], dominant_type);
    EXPECT_EQ(map->marker_types[1][2], 0);
    P->genome = map_to_genome(map);
    for (genome_node* node = P->genome; node != nullptr; node = node->next) {
      node->qtl_flag = map->marker_types[1][node->marker];
    }
    segregation_tests(P->individuals, map, P, P->genome);
    const genome_node* only_dominant = P->genome;
    const genome_node* stray = P->genome->next;
    EXPECT_EQ(only_dominant->qtl_flag, kRejectedMarker);
    EXPECT_EQ(only_dominant->mxo, 0.0);
    EXPECT_EQ(only_dominant->pxo, 1.0);
    const double chi_square = 2.0 * 6.5 * 6.5 / 19.5;  // 26:13 against 19.5 each
    EXPECT_EQ(stray->qtl_flag, 0);
    EXPECT_NEAR(stray->mxo, chi_square, 1e-12);
    EXPECT_NEAR(stray->pxo, tail_1df(chi_square), 1e-6);
    create_params(P, 0, nullptr);
  }
}

}  // namespace
}  // namespace engine
