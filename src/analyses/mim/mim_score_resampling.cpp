/*
 * Draws one set of normal weights and turns the candidates' per-individual score contributions
 * into resampled statistics, one per candidate and replicate. These are folded into running
 * maxima, which must be sorted in descending order before a p-value or percentile is looked up.
 * The weights stay fixed after construction, so candidates given the same object are compared on
 * the same draws.
 */
#include "analyses/mim/mim_score_resampling.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "foundation/random_numbers.h"

// Negative sizes become 0; weights_ is declared after the two sizes, so it is allocated from the
// clamped values.
MimResamplingWeights::MimResamplingWeights(int replicates, int individuals, std::int32_t* seed,
                                           const std::function<void(int)>& beforeReplicate)
    : replicates_(replicates < 0 ? 0 : replicates),
      individuals_(individuals < 0 ? 0 : individuals),
      weights_(static_cast<size_t>(replicates_) * individuals_) {
  // Drawn replicate by replicate, kept individual by individual so that the
  // sums of all replicates run along contiguous rows.
  for (int r = 0; r < replicates_; ++r) {
    if (beforeReplicate) beforeReplicate(r);
    for (int i = 0; i < individuals_; ++i) {
      weights_[static_cast<size_t>(i) * replicates_ + r] = RandomNormal(seed);
    }
  }
}

MimResamplingWeights MimResamplingWeights::FromSeed(
    int replicates, int individuals, std::int32_t seed,
    const std::function<void(int)>& beforeReplicate) {
  ResetRandomNormal();
  return MimResamplingWeights(replicates, individuals, &seed, beforeReplicate);
}

void MimResamplingWeights::BatchStatistics(int candidates, int d, int count,
                                           const double* const* contributions,
                                           const double* weights, double* sums,
                                           double* out) const {
  // Blocks of replicates small enough that the sums of every row of the
  // batch stay in the first-level cache while the individuals pass.
  constexpr int kReplicateBlock = 128;
  const int replicates = replicates_;
  const int rows = candidates * d;
  // A larger count would read past the last individual's weights.
  count = std::min(count, individuals_);
  std::fill(sums, sums + static_cast<size_t>(rows) * replicates, 0.0);
  for (int block = 0; block < replicates; block += kReplicateBlock) {
    const int end = std::min(replicates, block + kReplicateBlock);
    for (int i = 0; i < count; ++i) {
      const double* g = weights_.data() + static_cast<size_t>(i) * replicates;
      for (int l = 0; l < rows; ++l) {
        const double ui = contributions[l][i];
        double* s = sums + static_cast<size_t>(l) * replicates;
        // For each replicate the individuals still pass in ascending order, so the block size does
        // not change the rounding of a sum.
        for (int r = block; r < end; ++r) s[r] += ui * g[r];
      }
    }
  }
  for (int c = 0; c < candidates; ++c) {
    // Candidate c owns d consecutive rows of sums and one d x d matrix: with d = 2, candidate 3
    // starts at row 6 and weight entry 12.
    const double* weight = weights + static_cast<size_t>(c) * d * d;
    const double* own = sums + static_cast<size_t>(c) * d * replicates;
    for (int r = 0; r < replicates; ++r) {
      double statistic = 0.0;
      for (int l = 0; l < d; ++l) {
        const double sl = own[static_cast<size_t>(l) * replicates + r];
        for (int k = 0; k < d; ++k) {
          statistic += sl * weight[l * d + k] * own[static_cast<size_t>(k) * replicates + r];
        }
      }
      out[static_cast<size_t>(c) * replicates + r] = statistic;
    }
  }
}

void KeepReplicateMaxima(const double* statistics, std::vector<double>& maxima) {
  for (size_t r = 0; r < maxima.size(); ++r) {
    // A NaN statistic compares false and leaves the maximum as it is.
    if (statistics[r] > maxima[r]) maxima[r] = statistics[r];
  }
}

void SortDescendingValues(std::vector<double>& values) {
  std::stable_sort(values.begin(), values.end(), std::greater<double>());
}

double EmpiricalPValue(int replicates, double statistic, const double* maxima) {
  for (int i = 0; i < replicates; ++i) {
    // With maxima 9, 7, 4, 2 a statistic of 5 first exceeds the third and gives 2 / 4 = 0.5; a tie
    // does not count as exceeding.
    if (statistic > maxima[i]) return static_cast<double>(i) / replicates;
  }
  return 1.0;
}

double PercentileColumn(int k, int replicates, const double* maxima) {
  if (replicates < 1) return std::numeric_limits<double>::quiet_NaN();
  // R = 1000 and k = 5 give 49.5, cut to index 49, the 50th largest value.
  const int index = static_cast<int>(k * replicates * 0.01 - 0.5);
  return maxima[std::clamp(index, 0, replicates - 1)];
}
