/*
 * Turns a chain's parameters and the trait data into the numbers the sampler runs on: the prior of
 * the QTL count with its jump chances, the priors of mean, variance and effects, and the starting
 * state. ResolvePriors has to run first, since ResolveStart caps the starting QTL at the max_qtl
 * settled there. Both scale their defaults by the trait's own moments, used where a parameter is
 * not positive. Overruled choices are reported as notes, and the list for them may be null.
 */
#include "analyses/bayesian/model_priors.h"

#include <algorithm>
#include <cmath>

#include "analyses/bayesian/mapping_data.h"
#include "foundation/format_text.h"

namespace bayesian {
namespace {

// The birth and death chances together stay at or below this.
constexpr double kJumpShare = 0.9;

// Constants that do not depend on k are dropped, because the jump chances and the sampler's
// acceptance ratio use only differences between neighbouring counts.
double LogCountPrior(CountPrior prior, double lambda, int k) {
  switch (prior) {
    case CountPrior::kPoisson:
      return k * std::log(lambda) - std::lgamma(k + 1.0);
    case CountPrior::kGeometric:
      return k * std::log(1.0 - 1.0 / lambda);
    case CountPrior::kFastPoisson:
      // The Poisson term less log k, so k = 4 weighs a quarter of its Poisson value; max(k, 1)
      // keeps k = 0 finite.
      return k * std::log(lambda) - std::lgamma(k + 1.0) - std::log(std::max(k, 1));
    case CountPrior::kUniform:
    case CountPrior::kFixed:
      break;
  }
  return 0.0;
}

// Birth at k with chance c min(1, pi(k+1)/pi(k)) and death with chance
// c min(1, pi(k-1)/pi(k)), c = 0.45, so that the jumps follow the prior and
// their acceptance depends on the data alone wherever the prior falls.
void SetJumpChances(ModelPriors& priors) {
  const int K = priors.max_qtl;
  priors.birth.assign(static_cast<std::size_t>(K) + 1, 0.0);
  priors.death.assign(static_cast<std::size_t>(K) + 1, 0.0);
  // With a fixed count both tables stay at zero, so no jump has any chance.
  if (priors.count_prior == CountPrior::kFixed) return;
  const double c = kJumpShare / 2.0;
  const std::vector<double>& lp = priors.log_count_prior;
  for (int k = 0; k <= K; ++k) {
    const std::size_t s = static_cast<std::size_t>(k);
    // The chance stays 0 at k = K, which keeps the sampler from growing past its arrays; likewise
    // death at k = 0. For a Poisson prior with lambda 3 and k = 4 < K, birth is 0.45 * 3/5 = 0.27
    // and death, its ratio 4/3 capped at 1, is 0.45.
    if (k < K) priors.birth[s] = c * std::min(1.0, std::exp(lp[s + 1] - lp[s]));
    if (k > 0) priors.death[s] = c * std::min(1.0, std::exp(lp[s - 1] - lp[s]));
  }
}

// The effects of the architecture in this cross.
void SetEffects(const BimParameters& p, const GenotypeCoding& coding, ModelPriors& priors,
                std::vector<std::string>* notes) {
  const bool wants_additive = p.architecture != Architecture::kDominance;
  const bool wants_dominance = p.architecture == Architecture::kDominance ||
                               p.architecture == Architecture::kBoth ||
                               p.architecture == Architecture::kCrossDefault;
  priors.dominance = wants_dominance && coding.has_dominance;
  // Falls back to additive when dominance was asked for but the cross cannot show it, so each QTL
  // carries at least one effect.
  priors.additive = wants_additive || !priors.dominance;
  const bool asked_for_dominance =
      p.architecture == Architecture::kDominance || p.architecture == Architecture::kBoth;
  if (asked_for_dominance && !coding.has_dominance && notes != nullptr) {
    notes->push_back("The cross has two genotype classes: the QTL carry additive effects only");
  }
}

}  // namespace

TraitMoments MomentsOf(const std::vector<double>& values) {
  TraitMoments moments;
  // No values give mean and variance 0, and a single value gives variance 0, so neither divisor
  // below is ever zero.
  if (values.empty()) return moments;
  for (double v : values) moments.mean += v;
  moments.mean /= static_cast<double>(values.size());
  if (values.size() < 2) return moments;
  for (double v : values) moments.variance += (v - moments.mean) * (v - moments.mean);
  moments.variance /= static_cast<double>(values.size() - 1);
  return moments;
}

std::vector<double> LogPositionSets(const std::vector<int>& interval_points, int K) {
  std::vector<long double> sets(static_cast<std::size_t>(K) + 1, 0.0L);
  sets[0] = 1.0L;
  for (const int points : interval_points) {
    // k runs downwards so that sets[k - 1] still excludes this interval, which therefore gives at
    // most one point to a set. Intervals of 2 and 3 points turn {1, 0, 0} into {1, 2, 0} and then
    // {1, 5, 6}.
    for (std::size_t k = sets.size() - 1; k >= 1; --k) sets[k] += sets[k - 1] * points;
  }
  std::vector<double> logs;
  for (const long double count : sets) logs.push_back(static_cast<double>(std::log(count)));
  return logs;
}

ModelPriors ResolvePriors(const BimParameters& p, const MappingData& data,
                          std::vector<std::string>* notes) {
  const TraitMoments moments = MomentsOf(data.values);
  const double s2 = moments.variance;
  ModelPriors priors;
  priors.count_prior = p.count_prior;
  priors.count_mean = p.qtl_prior_mean;
  // With more QTL than intervals there would be no position set to count, and its logarithm would
  // be minus infinity.
  priors.max_qtl = std::min(kMaxQtl, static_cast<int>(data.interval_points.size()));
  priors.log_position_sets = LogPositionSets(data.interval_points, priors.max_qtl);
  for (int k = 0; k <= priors.max_qtl; ++k) {
    priors.log_count_prior.push_back(LogCountPrior(p.count_prior, p.qtl_prior_mean, k));
  }
  // Needs log_count_prior filled for 0 to max_qtl, as it reads the neighbours of each k.
  SetJumpChances(priors);

  if (p.mu_prior_sd > 0.0) {
    priors.mean_mean = p.mu_prior_mn;
    priors.mean_variance = p.mu_prior_sd * p.mu_prior_sd;
  } else {
    priors.mean_mean = moments.mean;
    // Without a positive standard deviation, mu_prior_mn is no longer a mean but a multiple of the
    // trait variance, 1 if not positive.
    priors.mean_variance = (p.mu_prior_mn > 0.0 ? p.mu_prior_mn : 1.0) * s2;
  }
  priors.variance_shape = p.sigsq_prior_a;
  priors.variance_scale = p.sigsq_prior_b > 0.0 ? p.sigsq_prior_b : s2;

  SetEffects(p, data.coding, priors, notes);
  priors.additive_mean = p.add_prior_mn;
  // By default an effect of one prior standard deviation explains as much variance as the whole
  // trait has: with s2 = 4 and a coding variance of 0.5 the prior variance is 8.
  priors.additive_variance =
      p.add_prior_sd > 0.0 ? p.add_prior_sd * p.add_prior_sd : s2 / data.coding.additive_variance;
  priors.dominance_mean = p.dom_prior_mn;
  // The final 1.0 avoids dividing by zero where the coding has no dominance variance.
  priors.dominance_variance = p.dom_prior_sd > 0.0 ? p.dom_prior_sd * p.dom_prior_sd
                              : data.coding.dominance_variance > 0.0
                                  ? s2 / data.coding.dominance_variance
                                  : 1.0;
  priors.long_range_moves = p.long_range_moves;
  return priors;
}

StartingState ResolveStart(const BimParameters& p, const ModelPriors& priors,
                           const MappingData& data, std::vector<std::string>* notes) {
  const TraitMoments moments = MomentsOf(data.values);
  StartingState start;
  if (p.start_sigmasq > 0.0) {
    start.mean = p.start_mu;
    start.variance = p.start_sigmasq;
  } else {
    start.mean = moments.mean;
    // Here start_mu serves as the share of the trait variance to start from, one half if not
    // positive.
    start.variance = (p.start_mu > 0.0 ? p.start_mu : 0.5) * moments.variance;
  }
  const int count = std::min(p.nqtl, priors.max_qtl);
  if (count < p.nqtl && notes != nullptr) {
    notes->push_back(FormatText("The chain starts with %d QTL, as many as the grid holds", count));
  }
  for (int q = 0; q < count; ++q) {
    int point = -1;
    const std::size_t s = static_cast<std::size_t>(q);
    if (s < p.start_chromosomes.size() && s < p.start_positions.size()) {
      const double position = p.start_positions[s];
      // Stops at the chromosome's first grid point, which already knows the chromosome's range; if
      // the chromosome is not in the grid, point stays -1.
      for (int g = 0; g < data.points(); ++g) {
        const GridPoint& at = data.grid[static_cast<std::size_t>(g)];
        if (at.chromosome != p.start_chromosomes[s]) continue;
        // A position beyond the chromosome's last grid point (1 cM apart)
        // starts at random, as one without a position.
        if (position <= at.last - at.first + 0.5) {
          // The cap matters at the upper edge: on a chromosome of 80 cM, 80.5 passes the test but
          // rounds to 81, and is brought back to 80.
          point = std::min(at.first + static_cast<int>(std::lround(position)), at.last);
        } else if (notes != nullptr) {
          notes->push_back(FormatText(
              "Starting QTL %d at %g cM lies beyond chromosome %d (%d cM); it starts at random",
              q + 1, position, at.chromosome, at.last - at.first));
        }
        break;
      }
    }
    // Two starting QTL on one point: the later one starts at random.
    if (std::find(start.points.begin(), start.points.end(), point) != start.points.end())
      point = -1;
    // Every starting QTL gets an entry, -1 included, since the sampler creates one QTL per entry;
    // it also redraws a point whose interval is already taken.
    start.points.push_back(point);
  }
  return start;
}

}  // namespace bayesian
