#include "engine/modules/orderer_segregation.h"

#include "engine/core/genome_node.h"
#include "engine/core/genotype_probs.h"
#include "engine/core/individual.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/special_functions.h"

namespace engine {
namespace {

// Adds (observed - expected)^2 / expected of one observable class when its
// expectation is positive.
void add_class(SegregationTest& test, double observed, double expected) {
  if (expected <= 0.0) return;
  const double difference = observed - expected;
  test.chi_square += difference * difference / expected;
  ++test.degrees_of_freedom;
}

// A dominant marker that this cross and tester leave without information.
bool uninformative_dominant(const params* P, int flag) {
  const int cross = P->cross;
  const int tester = P->testcross;
  if (flag == 1) {
    return (cross == kBackcrossP1 && tester == 0) || (cross == kRandomMated && tester == 1) ||
           (cross == kRecombinantInbred && tester == 1);
  }
  if (flag == -1) {
    return (cross == kBackcrossP2 && tester == 0) || (cross == kRandomMated && tester == 2) ||
           (cross == kRecombinantInbred && tester == 2);
  }
  return false;
}

}  // namespace

SegregationTest segregation_test(const params* P, int type, const int observed[3]) {
  GenotypeVector prior{};
  prior_genotype_probs(prior, P);
  const double n = observed[0] + observed[1] + observed[2];
  const double expected[3] = {n * prior[kQQ], n * prior[kQq], n * prior[kqq]};
  SegregationTest test;
  switch (type) {
    case 0:
      for (int c = 0; c < 3; ++c) add_class(test, observed[c], expected[c]);
      break;
    case 1:
      add_class(test, observed[0] + observed[1], expected[0] + expected[1]);
      add_class(test, observed[2], expected[2]);
      break;
    case -1:
      add_class(test, observed[1] + observed[2], expected[1] + expected[2]);
      add_class(test, observed[0], expected[0]);
      break;
    default:
      test.chi_square = -1.0;
      test.degrees_of_freedom = 0;
      return test;
  }
  --test.degrees_of_freedom;
  if (test.chi_square > 0.0 && test.degrees_of_freedom > 0) {
    test.p_value = GAMMQ(test.degrees_of_freedom / 2.0, test.chi_square / 2.0);
  }
  return test;
}

void segregation_tests(const individual* individuals, const markermap* map, const params* P,
                       genome_node* first) {
  for (genome_node* node = first; node != nullptr; node = node->next) {
    if (map->marker_types == nullptr) {
      node->mxo = 0.0;
      node->pxo = 1.0;
    } else {
      int observed[3] = {0, 0, 0};
      for (int k = 1; k <= P->nn; ++k) {
        const int code = individuals[k].genotypes[node->chromosome][node->marker];
        if (code < -2) continue;
        ++observed[code > 0 ? 0 : (code == 0 ? 1 : 2)];
      }
      const SegregationTest test =
          segregation_test(P, map->marker_types[node->chromosome][node->marker], observed);
      node->mxo = test.chi_square;
      node->pxo = test.p_value;
    }
    if (!(node->pxo >= P->ordererseg)) node->qtl_flag = kRejectedMarker;
    if (uninformative_dominant(P, node->qtl_flag)) node->qtl_flag = kRejectedMarker;
  }
}

}  // namespace engine
