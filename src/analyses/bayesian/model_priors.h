#pragma once
// The priors and starting values of a chain in numbers: the values of the
// parameter file resolved against the trait's mean and variance and the
// cross's genotype coding (bayscan.h says how).

#include <string>
#include <vector>

#include "analyses/bayesian/bim_parameters.h"

namespace bayesian {

struct MappingData;

struct ModelPriors {
  CountPrior count_prior = CountPrior::kPoisson;
  double count_mean = 3.0;  // lambda
  int max_qtl = 0;          // K: at most 20, and one per marker interval
  // log of the number of sets of k = 0 .. K grid points with at most one per
  // marker interval: the positions of k QTL are uniform over these sets.
  std::vector<double> log_position_sets;
  // log prior of k = 0 .. K QTL (up to a constant) and the chances of
  // proposing a birth or a death at k QTL.
  std::vector<double> log_count_prior;
  std::vector<double> birth;
  std::vector<double> death;

  double mean_mean = 0.0;  // mu ~ N(mean_mean, mean_variance)
  double mean_variance = 1.0;
  double variance_shape = 3.0;  // sigma^2 ~ inverse gamma (shape, scale)
  double variance_scale = 1.0;

  bool additive = true;  // the effects each QTL carries
  bool dominance = false;
  double additive_mean = 0.0;  // a ~ N(additive_mean, additive_variance)
  double additive_variance = 1.0;
  double dominance_mean = 0.0;
  double dominance_variance = 1.0;

  bool long_range_moves = true;
};

// Where the chain starts.
struct StartingState {
  double mean = 0.0;
  double variance = 1.0;
  std::vector<int> points;  // grid points of the starting QTL; -1: drawn at random
};

// The sample mean and variance (divisor n - 1) of the values.
struct TraitMoments {
  double mean = 0.0;
  double variance = 0.0;
};
TraitMoments MomentsOf(const std::vector<double>& values);

// log N_k, k = 0 .. K, for intervals of the given numbers of grid points:
// N_k is the k-th elementary symmetric sum of the numbers.
std::vector<double> LogPositionSets(const std::vector<int>& interval_points, int K);

// The priors of the parameters for the data. Choices the data overrule
// (dominance in a cross with two genotype classes) are noted.
ModelPriors ResolvePriors(const BimParameters& p, const MappingData& data,
                          std::vector<std::string>* notes);

// The starting state: starting QTL placed at the grid point nearest their
// position on their chromosome; those without a position, or on a
// chromosome that is not analysed, start at random points (-1).
StartingState ResolveStart(const BimParameters& p, const ModelPriors& priors,
                           const MappingData& data, std::vector<std::string>* notes);

}  // namespace bayesian
