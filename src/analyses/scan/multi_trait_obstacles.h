#pragma once
// What keeps the traits of a multi-trait mapping run from being mapped
// jointly, found before anything runs.
//
// Jointscan fits the traits of one run (all selected traits, or one pair)
// with a residual covariance matrix that they share, over the individuals
// that have a value of every one of them. Its fits fail at every position,
// and the result would hold nothing but failed fits, when a trait cannot be
// mapped on its own (the data set's obstacle or the trait's values, as the
// single-trait runs judge them: analysis_chain.h), or when that covariance
// is singular: fewer than two individuals with values of them all, a trait
// without variance among them, or a trait that is a linear function of the
// others there (two traits equal or proportional, for example). The
// covariance is judged by the engine's own rule
// (engine::covariance_det_inverse).

#include <string>

class CSourceData;
struct MultiTraitRun;

// The obstacles of the run's traits, a line each, trait by trait and then
// for each set of traits mapped jointly whose traits have none of their
// own:
//   "Trait 2 (B) cannot be mapped: its values do not vary.\n"
//   "Traits 1 (A) and 2 (B) cannot be mapped jointly: ...\n"
// Names are shown without the selection's "+" mark. Empty when nothing
// keeps the traits from being mapped.
std::string MultiTraitMappingObstacles(const CSourceData& data, const MultiTraitRun& run);
