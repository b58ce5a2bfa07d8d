/*
 * Checks how the order of markers on a chromosome is improved, both through the single steps of
 * MarkerOrderSearch and through improve_order. A backcross with a known marker order is simulated,
 * load() writes chosen orders of its markers into the parameter block P, and a search then
 * rearranges map and genotypes together. Results are read back from P: names and intervals from
 * the map, codes from the individuals. A chromosome and its mirror image score alike, so the tests
 * that run improve_order on a shuffled chromosome accept either direction.
 */
#include "engine/core/run_setup.h"
#include "engine/modules/orderer_order_improvement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine_io_test_support.h"
#include "simulated_cross.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::SimulatedCross;
using testing::SimulatedMarker;
using testing::names_of;
using testing::reversed;
using Order = testing::MarkerOrder;

// The genotype code of a score; -3 (missing) for '-'.
int genotype_code(char score) {
  if (score == '-') return -3;
  return score == 'A' ? 1 : (score == 'H' ? 0 : -1);
}

// The backcross log-likelihood of a pair at its estimate, from the scores.
double backcross_loglik(const SimulatedMarker& a, const SimulatedMarker& b) {
  const double n = static_cast<double>(a.scores.size());
  const double r = testing::backcross_fraction(a, b);
  // The fraction times the number of individuals gives back the count of recombinants: 0.08 over
  // 200 individuals is 16, which leaves 184 non-recombinants.
  const double rec = r * n;
  // With no recombinant r is 0, and 0 times log(0) would be NaN, so that term is replaced by 0.
  return (n - rec) * std::log(1.0 - r) + (rec > 0 ? rec * std::log(r) : 0.0);
}


// Order holds pointers to markers, so a marker that a test makes itself must outlive the last
// comparison with its order.
class OrderImprovementTest : public testing::ParameterBlockTest {
 protected:
  void SetUp() override {
    testing::ParameterBlockTest::SetUp();
    // Three chromosomes of 6, 2 and 1 markers over 200 individuals; the two short ones are the
    // cases with nothing to rearrange. The fixed seed gives each test the same scores.
    cross_ = testing::simulate_cross("B1", 200, {6, 2, 1}, {0.08, 0.1, 0.1}, 20031201);
  }

  // P's map and backcross individuals with the chromosomes in these orders.
  void load(const std::vector<Order>& chromosomes) {
    const int C = static_cast<int>(chromosomes.size());
    int maximum = 0;
    // The map is made with room for the longest chromosome; the actual length of each is set in
    // the loop below.
    for (const Order& order : chromosomes) maximum = std::max(maximum, static_cast<int>(order.size()));
    P->cross = kBackcrossP1;
    P->crossgen = 1;
    P->nn = cross_.individuals;
    P->markermap = make_simple_map(C, maximum, maximum, 1, 0.1);
    markermap* map = P->markermap;
    P->individuals = indvector(P->nn, map, nullptr);
    // Runs on across chromosomes, so that each marker gets a name slot of its own: with 6, 2 and 1
    // markers, chromosome 2 uses slots 7 and 8. name_index leads from chromosome and position to
    // the slot.
    int index = 0;
    for (int c = 1; c <= C; ++c) {
      const Order& order = chromosomes[static_cast<std::size_t>(c - 1)];
      map->markers_per_chrom[c] = static_cast<int>(order.size());
      for (int j = 1; j <= map->markers_per_chrom[c]; ++j) {
        // Engine arrays count chromosomes, markers and individuals from 1, the vectors from 0;
        // hence the -1 in each vector index.
        const SimulatedMarker* marker = order[static_cast<std::size_t>(j - 1)];
        std::strncpy(map->marker_names[++index], marker->name.c_str(), 255);
        map->name_index[c][j] = index;
        for (int k = 1; k <= P->nn; ++k) {
          P->individuals[k].genotypes[c][j] = genotype_code(marker->scores[static_cast<std::size_t>(k - 1)]);
        }
      }
      // The last marker has no right neighbour, so the interval after it is 0.
      map->intervals[c][map->markers_per_chrom[c]] = 0.0;
    }
  }

  // The marker names of chromosome c in map order.
  std::vector<std::string> names(int c) const {
    std::vector<std::string> result;
    for (int j = 1; j <= P->markermap->markers_per_chrom[c]; ++j) result.push_back(marker_name(P->markermap, c, j));
    return result;
  }

  // True when every individual's genotypes on chromosome c are those of the
  // markers in this order.
  bool genotypes_follow(int c, const Order& order) const {
    for (std::size_t j = 0; j < order.size(); ++j) {
      for (int k = 1; k <= P->nn; ++k) {
        // Names and genotypes are stored apart, so a move that changed only the names would pass
        // names() and fail here.
        if (P->individuals[k].genotypes[c][j + 1] != genotype_code(order[j]->scores[static_cast<std::size_t>(k - 1)])) {
          return false;
        }
      }
    }
    return true;
  }

  Order chromosome(int c) const { return cross_.chromosome(c); }

  SimulatedCross cross_;
};

TEST_F(OrderImprovementTest, ObjectivesSumTheAdjacentPairs) {
  const Order a = chromosome(1);
  load({a});
  MarkerOrderSearch search(P);
  // The estimates are brought up to date before objective() is read. They do not depend on the
  // objective, so one update serves both checks below.
  search.update_chromosome_estimates(1);
  double sum_r = 0.0;
  double sum_loglik = 0.0;
  for (std::size_t j = 0; j + 1 < a.size(); ++j) {
    sum_r += testing::backcross_fraction(*a[j], *a[j + 1]);
    sum_loglik += backcross_loglik(*a[j], *a[j + 1]);
  }
  P->ordererobj = 0;
  // Both objectives are minimised, so the log-likelihood enters with its sign reversed.
  EXPECT_NEAR(search.objective(1), -sum_loglik, 1e-9);
  P->ordererobj = 1;
  EXPECT_NEAR(search.objective(1), sum_r, 1e-12);
}

TEST_F(OrderImprovementTest, ExchangeStepReportsTheNewPositionsAndMovesTheData) {
  Order a = chromosome(1);
  Order start = a;
  std::swap(start[1], start[4]);  // the markers at positions 2 and 5 exchanged
  load({start});
  MarkerOrderSearch search(P);
  // The step returns 1 for an exchange made and 0 once none improves the order. The second call
  // uses the same search, so its estimates must have followed the exchange.
  EXPECT_EQ(search.swap_markers_step(1), 1);
  EXPECT_THAT(output(), HasSubstr("\n 1st Mod: Swap markers 5 <-> 2. Chrom 1, minobj = "));
  EXPECT_EQ(names(1), names_of(a));
  EXPECT_TRUE(genotypes_follow(1, a));
  EXPECT_EQ(search.swap_markers_step(1), 0);
}

TEST_F(OrderImprovementTest, EveryStepRestoresTheTrueOrderOfShuffledChromosomes) {
  const Order a = chromosome(1);
  const Order b = chromosome(2);
  const Order c = chromosome(3);
  for (int objective : {0, 1}) {
    for (const Order& start : {Order{a[3], a[0], a[5], a[1], a[4], a[2]}, Order{a[1], a[0], a[2], a[4], a[3], a[5]}}) {
      // Frees the previous block and starts a new one, so that no map or estimate carries over
      // between cases. The objective has to be set again, since it belongs to the block.
      create_params(P, 0, nullptr);
      P = create_params(nullptr, 1, nullptr);
      P->ordererobj = objective;
      load({start, reversed(b), c});
      improve_order(P, 1, 3);
      const std::vector<std::string> result = names(1);
      // Reading a chromosome backwards leaves the same adjacent pairs and so the same sum; which
      // direction comes out depends on the start.
      EXPECT_TRUE(result == names_of(a) || result == names_of(reversed(a))) << objective;
      EXPECT_TRUE(genotypes_follow(1, result == names_of(a) ? a : reversed(a)));
      EXPECT_EQ(names(2), names_of(reversed(b)));  // a mirror image scores alike
      EXPECT_EQ(names(3), names_of(c));
    }
  }
}

TEST_F(OrderImprovementTest, IntervalsBecomeTheAdjacentFractions) {
  const Order a = chromosome(1);
  load({reversed(a), chromosome(2), chromosome(3)});
  improve_order(P, 1, 3);
  // The intervals follow whichever direction the map ended in, so the expected pairs must be taken
  // in that direction too.
  const Order result = names(1) == names_of(a) ? a : reversed(a);
  for (std::size_t j = 0; j + 1 < result.size(); ++j) {
    EXPECT_NEAR(P->markermap->intervals[1][j + 1], testing::backcross_fraction(*result[j], *result[j + 1]), 1e-12);
  }
  // Six markers have five intervals between them; entry 6 lies after the last marker and stays 0,
  // as does entry 1 of the one-marker chromosome.
  EXPECT_EQ(P->markermap->intervals[1][6], 0.0);
  EXPECT_EQ(P->markermap->intervals[3][1], 0.0);
}

TEST_F(OrderImprovementTest, AMovedUnscoredMarkerKeepsItsGivenDistancesToItsNewNeighbours) {
  // u, scored in no individual, is unlinked to every marker. Given at the end
  // of the chromosome, it is moved inside by either objective (no pair with u
  // counts in it); each pair with u then keeps the distance the given map put
  // between its two markers, not the interval given at its new place.
  SimulatedMarker unscored{"u", 1, 7,
                           std::string(static_cast<std::size_t>(cross_.individuals), '-')};
  Order given = chromosome(1);
  given.push_back(&unscored);
  // Entry j is the distance from marker j to the next, which puts the seven markers at 0, 3, 8,
  // 15, 26, 39 and 56 cM, with u at 56. If u moves between the markers at 8 and 15 cM, its
  // intervals become 48 and 41 cM.
  const std::vector<double> given_cm = {3.0, 5.0, 7.0, 11.0, 13.0, 17.0};
  for (int objective : {0, 1}) {
    SCOPED_TRACE(objective);
    create_params(P, 0, nullptr);
    P = create_params(nullptr, 1, nullptr);
    P->ordererobj = objective;
    load({given});
    for (std::size_t j = 0; j < given_cm.size(); ++j) {
      // Has to follow load(), which builds a new map; the map stores recombination fractions,
      // hence the conversion from cM.
      P->markermap->intervals[1][j + 1] = testing::haldane_fraction(given_cm[j]);
    }
    improve_order(P, 1, 3);
    const std::vector<std::string> result = names(1);
    const auto place = std::find(result.begin(), result.end(), "u") - result.begin();
    // A place strictly between the ends proves that u moved and that it has a neighbour on both
    // sides for the loop below.
    ASSERT_GT(place, 0);
    ASSERT_LT(place, 6);
    // The given distance of a marker from the first one, in cM.
    const auto given_position = [&](const std::string& name) {
      double cm = 0.0;
      // Stops at the named marker, so the name must be one of those in given.
      for (std::size_t j = 0; given[j]->name != name; ++j) cm += given_cm[j];
      return cm;
    };
    for (const auto neighbour : {place - 1, place + 1}) {
      const std::string& name = result[static_cast<std::size_t>(neighbour)];
      const double cm = std::abs(given_position(name) - given_position("u"));
      // An interval is stored under its left marker, counted from 1. With u at place 3, the
      // neighbours at 2 and 4 give intervals 3 and 4.
      EXPECT_NEAR(P->markermap->intervals[1][std::min(place, neighbour) + 1],
                  testing::haldane_fraction(cm), 1e-12)
          << name;
    }
  }
}

TEST_F(OrderImprovementTest, TheLastDigitChoosesTheSteps) {
  load({chromosome(1)});
  engine_state().debug_level = 1;
  // The last argument is the highest step to run: with 2, steps 1 and 2 are logged and step 3 is
  // not.
  improve_order(P, 1, 2);
  const std::string log = read_file(P->error);
  EXPECT_THAT(log, HasSubstr("\nChromosome 1, step 1:  objective function value "));
  EXPECT_THAT(log, HasSubstr("\nChromosome 1, step 2:  objective function value "));
  EXPECT_THAT(log, Not(HasSubstr("step 3:")));
  EXPECT_THAT(log, HasSubstr("\nAfter modifications,  objective function value "));
  EXPECT_THAT(log, HasSubstr("Markername Chr Mrk Distan Positi QTL mxo    pxo "));
}

TEST_F(OrderImprovementTest, ShortChromosomesAndEqualArrangementsStayAsTheyAre) {
  // A marker and its exact copy: exchanging them scores the same, so no step
  // takes it; one- and two-marker chromosomes have nothing to gain.
  SimulatedMarker copy = *chromosome(1)[0];
  copy.name = "copy";
  Order a = chromosome(1);
  // The copy stands beside its original, so exchanging the two changes no adjacent pair's score. A
  // step that accepted ties would return a nonzero count here.
  a.insert(a.begin() + 1, &copy);
  load({a, chromosome(2), chromosome(3)});
  MarkerOrderSearch search(P);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(search.swap_markers_step(c), 0) << c;
    EXPECT_EQ(search.shift_marker_step(c), 0) << c;
    EXPECT_EQ(search.relocate_marker_step(c), 0) << c;
  }
  EXPECT_EQ(names(1), names_of(a));
  EXPECT_EQ(names(2), names_of(chromosome(2)));
  // A step that moves nothing must also report nothing.
  EXPECT_EQ(output(), "");
}

}  // namespace
}  // namespace engine
