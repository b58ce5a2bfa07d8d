#pragma once
// What keeps the traits of a multi-trait mapping run from being mapped
// jointly, found before anything runs.
//
// Jointscan fits the traits of one run (all selected traits, or one pair)
// with a residual covariance matrix that they share, over the individuals
// that have a value of every one of them (and a category of every other
// trait chosen as a background variable). Its fits fail, at every position
// or at most, when a trait cannot be mapped on its own (the data set's
// obstacle or the trait's values, as the single-trait runs judge them:
// analysis_chain.h); when those individuals are fewer than the fit needs:
// the parameters of each trait (its mean, the effects of the chosen other
// traits and of the control markers that composite interval mapping may
// take, and the QTL effects that the hypothesis fits) and one more per
// trait for the residual covariance; or when that covariance is singular:
// a trait without variance among them, or a trait that is a linear function
// of the others there (two traits equal or proportional, for example). The
// covariance is judged by the engine's own rule
// (engine::covariance_det_inverse).

#include <string>
#include <utility>
#include <vector>

class CSourceData;
struct MultiTraitRun;

struct MultiTraitObstacles {
  // The obstacles of the run's traits, a line each, trait by trait and then
  // for each set of traits mapped jointly whose traits have none of their
  // own:
  //   "Trait 2 (B) cannot be mapped: its values do not vary.\n"
  //   "Traits 1 (A) and 2 (B) cannot be mapped jointly: ...\n"
  // Names are shown without the selection's "+" mark. Empty when nothing
  // keeps the traits from being mapped.
  std::string text;
  // Two traits at a time: the pairs that nothing keeps from being mapped,
  // in the run's order.
  std::vector<std::pair<int, int>> mappable_pairs;
};

MultiTraitObstacles MultiTraitMappingObstacles(const CSourceData& data, const MultiTraitRun& run);
