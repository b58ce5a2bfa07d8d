// The window of the background markers, the test positions of an interval and
// the QTL marks of a QTL model on the genome list.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/genome_node.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/qtl_record.h"
#include "engine/modules/cofactor_window.h"
#include "engine/modules/test_positions.h"
#include "engine/modules/trait_qtl_marks.h"
#include "engine_test_support.h"
#include "haldane.h"

namespace engine {
namespace {

using testing::haldane_fraction_of_morgans;

// Positions in these tests are in Morgans from the start of a chromosome, while the map stores
// recombination fractions. Chromosome 1 has its markers at 0.05, 0.15, 0.25 and 0.35; chromosome 2
// has no telomere, so its markers lie at 0, 0.1, 0.2 and 0.3.
class ScanGeometryTest : public testing::EngineTest {
 protected:
  // Two chromosomes of four markers 0.1 Morgans apart, with telomeres of
  // 0.05 Morgans on chromosome 1.
  void SetUp() override {
    EngineTest::SetUp();
    map = make_simple_map(2, 4, 4, 1, haldane_fraction_of_morgans(0.1));
    // Entry 0 is the stretch before the first marker and entry 4 the one after the last.
    map->intervals[1][0] = haldane_fraction_of_morgans(0.05);
    map->intervals[1][4] = haldane_fraction_of_morgans(0.05);
    map->mean_telomere = 2.5;
    genome = map_to_genome(map);
  }
  void TearDown() override {
    free_genome(genome);
    deallocate_markermap(map);
    EngineTest::TearDown();
  }
  // The node of marker m is the interval to its right, and marker 0 the left telomere. The tests
  // use the result unchecked, so they must ask for nodes that exist.
  genome_node* node(int chromosome, int marker) {
    for (genome_node* n = genome; n != nullptr; n = n->next) {
      if (n->chromosome == chromosome && n->marker == marker) return n;
    }
    return nullptr;
  }
  markermap* map = nullptr;
  genome_node* genome = nullptr;
};

TEST_F(ScanGeometryTest, WindowReachesWBeyondBothFlankingMarkers) {
  // The interval runs from 0.15 to 0.25, and 10 cM are 0.1 Morgans.
  const CofactorWindow window = cofactor_window(node(1, 2), 10.0);
  EXPECT_EQ(window.chromosome, 1);
  EXPECT_NEAR(window.left, 0.15 - 0.1, 1e-12);
  EXPECT_NEAR(window.right, 0.25 + 0.1, 1e-12);
  // The probes stay a little off the edges 0.05 and 0.35, where rounding would decide the answer.
  EXPECT_FALSE(outside_window(window, 1, 0.0501));
  EXPECT_TRUE(outside_window(window, 1, 0.049));
  EXPECT_TRUE(outside_window(window, 1, 0.351));
  // 0.2 is within the edges, but another chromosome counts as outside.
  EXPECT_TRUE(outside_window(window, 2, 0.2));

  // A window of 0 cM counts as 10 cM; the last marker has nothing to its right.
  EXPECT_NEAR(cofactor_window(node(2, 1), 0.0).left, -0.1, 1e-12);
  EXPECT_EQ(cofactor_window(node(2, 4), 5.0).right, 10000.0);
}

TEST_F(ScanGeometryTest, TestPositionsStartJustInsideTheIntervalAndStayBelowItsEnd) {
  std::vector<double> offsets;
  // The next offset, 0.0601, is no longer below 0.05: it is returned without a call.
  const double end = for_each_test_offset(0.05, 0.02, [&](double x) { offsets.push_back(x); });
  ASSERT_EQ(offsets.size(), 3u);
  EXPECT_NEAR(offsets[0], 0.0001, 1e-15);
  EXPECT_NEAR(offsets[1], 0.0201, 1e-15);
  EXPECT_NEAR(offsets[2], 0.0401, 1e-15);
  EXPECT_NEAR(end, 0.0601, 1e-15);

  offsets.clear();
  // The first offset equals the length of the interval, so nothing is visited.
  EXPECT_EQ(for_each_test_offset(0.0001, 0.01, [&](double x) { offsets.push_back(x); }), 0.0001);
  EXPECT_TRUE(offsets.empty());
}

TEST_F(ScanGeometryTest, TelomereSidesTakeTheDistanceMinusTwo) {
  const FlankingDistances telomere = flanking_distances(node(1, 0), map, 0.02);
  EXPECT_EQ(telomere.left, kTelomereDistance);
  // The node is 0.05 long, which leaves 0.05 - 0.02 to the right.
  EXPECT_NEAR(telomere.right, 0.03, 1e-12);
  const FlankingDistances inner = flanking_distances(node(1, 2), map, 0.04);
  EXPECT_EQ(inner.left, 0.04);
  EXPECT_NEAR(inner.right, 0.06, 1e-12);
  const FlankingDistances last = flanking_distances(node(1, 4), map, 0.01);
  EXPECT_EQ(last.left, 0.01);
  EXPECT_EQ(last.right, kTelomereDistance);
}

TEST_F(ScanGeometryTest, QtlOfTheTraitGetTheirNumbersOthersCountDown) {
  params P;
  P.markermap = map;
  // qtlvector is given only the map, so the count has to be set before the call.
  map->qtls_per_trait[1] = 3;
  P.qtls = qtlvector(map);
  // Record 2 belongs to another trait.
  const int traits[] = {1, 2, 1};
  const int chromosomes[] = {1, 2, 2};
  const int markers[] = {2, 1, 3};
  for (int i = 1; i <= 3; ++i) {
    P.qtls[i].trait = traits[i - 1];
    P.qtls[i].chromosome = chromosomes[i - 1];
    P.qtls[i].marker = markers[i - 1];
    P.qtls[i].c1 = haldane_fraction_of_morgans(0.03);
  }
  EXPECT_EQ(qtl_model_size(&P), 3);
  const std::vector<double> positions = mark_trait_qtl_nodes(&P, genome, 1);
  // The flag is the record's number in P.qtls, not a count within the trait: the second QTL of
  // trait 1 gets 3.
  EXPECT_EQ(node(1, 2)->qtl_flag, 1);
  EXPECT_EQ(node(2, 1)->qtl_flag, -1);
  EXPECT_EQ(node(2, 3)->qtl_flag, 3);
  EXPECT_EQ(node(1, 3)->qtl_flag, 0);
  EXPECT_NEAR(positions[1], 0.15 + 0.03, 1e-12);
  // Positions are indexed by record number too.
  EXPECT_NEAR(positions[3], 0.2 + 0.03, 1e-12);
  free_qtlvector(P.qtls, map);
  // The fixture still owns the map and frees it in TearDown.
  P.qtls = nullptr;
  P.markermap = nullptr;
}

}  // namespace
}  // namespace engine
