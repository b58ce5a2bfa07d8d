/*
 * Turns one marker's three genotype counts into fit statistics against the frequencies the cross
 * predicts. The marker type decides which counts are pooled, and add_class then gathers each
 * class's terms and counts the classes in degrees_of_freedom.
 */
#include "engine/modules/marker_segregation.h"

#include <cmath>

#include "engine/core/genotype_probs.h"
#include "engine/core/special_functions.h"

namespace engine {
namespace {

// Adds the terms of one observable class (or pool of classes) with a positive
// expectation.
void add_class(SegregationTest& test, double& g, double observed, double expected) {
  // A class the cross cannot produce adds no term and no degree of freedom, and the division below
  // never meets zero.
  if (expected <= 0.0) return;
  const double difference = observed - expected;
  test.chi_square += difference * difference / expected;
  if (observed > 0) g += observed * std::log(observed / expected);
  ++test.degrees_of_freedom;
}

}  // namespace

SegregationTest segregation_test(const params* P, int type, const int observed[3]) {
  GenotypeVector prior{};
  prior_genotype_probs(prior, P);
  const double n = observed[0] + observed[1] + observed[2];
  // With expectations 25, 50, 25 and counts 30, 50, 20, type 0 gives chi-square 1 + 0 + 1 = 2 on 2
  // degrees of freedom and p = exp(-1), about 0.368.
  const double expected[3] = {n * prior[kQQ], n * prior[kQq], n * prior[kqq]};
  SegregationTest test;
  double g = 0.0;
  switch (type) {
    case 0:
      for (int c = 0; c < 3; ++c) add_class(test, g, observed[c], expected[c]);
      break;
    case 1:
      add_class(test, g, observed[0] + observed[1], expected[0] + expected[1]);
      add_class(test, g, observed[2], expected[2]);
      break;
    case -1:
      add_class(test, g, observed[1] + observed[2], expected[1] + expected[2]);
      add_class(test, g, observed[0], expected[0]);
      break;
    default:
      test.chi_square = -1.0;
      test.likelihood_ratio = -1.0;
      test.degrees_of_freedom = 0;
      return test;
  }
  test.likelihood_ratio = 2.0 * g;
  --test.degrees_of_freedom;
  if (test.chi_square > 0.0 && test.degrees_of_freedom > 0) {
    test.p_value = GAMMQ(test.degrees_of_freedom / 2.0, test.chi_square / 2.0);
  }
  return test;
}

}  // namespace engine
