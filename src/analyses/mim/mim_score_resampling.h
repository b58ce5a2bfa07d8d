#pragma once
// Thresholds of the MIM searches from resampled score statistics. A
// candidate's efficient-score test leaves per-individual contributions u_i
// of its d tested effects and the weight V^-1 of its statistic
// W = U' V^-1 U (U = sum u_i, V = sum u_i u_i'). One replicate draws a
// standard normal weight g_i per individual and gives every candidate
// W* = (sum g_i u_i)' V^-1 (sum g_i u_i), with the same weights for all
// candidates; the maximum of W* over the candidates, sorted over R
// replicates, is the distribution against which the best W is judged.

#include <cstdint>
#include <functional>
#include <vector>

// The fixed seeds of the searches' normal weights: the scans and the
// three-genotype effect tests start from the first, the resampling of the
// stored candidates of the other searches from the second, at every call,
// so repeated runs on the same data give the same thresholds.
inline constexpr std::int32_t kMimScanSeed = 133423789;
inline constexpr std::int32_t kMimResampleSeed = 163423789;

// The normal weights of R replicates for n individuals.
class MimResamplingWeights {
 public:
  // Draws R x n weights with RandomNormal from the stream at *seed, which
  // moves on; replicate by replicate, calling beforeReplicate(r) (when
  // given) before replicate r is drawn.
  MimResamplingWeights(int replicates, int individuals, std::int32_t* seed,
                       const std::function<void(int replicate)>& beforeReplicate = {});
  // Draws from a new stream at `seed`, after dropping the deviate that
  // RandomNormal keeps, so that the weights depend on the seed alone.
  static MimResamplingWeights FromSeed(
      int replicates, int individuals, std::int32_t seed,
      const std::function<void(int replicate)>& beforeReplicate = {});

  int Replicates() const { return replicates_; }
  int Individuals() const { return individuals_; }

  // out[r] = W* of replicate r for a candidate with d contribution rows of
  // `count` <= n entries each (the weights of the first `count` individuals
  // are used) and the d x d weight (row-major); `sums` is scratch of d x R
  // entries. Each weighted sum runs over the individuals in order.
  void Statistics(int d, int count, const double* const* contributions, const double* weight,
                  double* sums, double* out) const {
    BatchStatistics(1, d, count, contributions, weight, sums, out);
  }
  // The same for `candidates` candidates at once (their d rows one after
  // the other, their weights likewise, out[candidate x R + r]; sums of
  // candidates x d x R entries), reading the weights once for all of them.
  // Every statistic equals the one Statistics gives.
  void BatchStatistics(int candidates, int d, int count, const double* const* contributions,
                       const double* weights, double* sums, double* out) const;

 private:
  int replicates_;
  int individuals_;
  std::vector<double> weights_;  // [individual][replicate]
};

// maxima[r] = the larger of maxima[r] and statistics[r].
void KeepReplicateMaxima(const double* statistics, std::vector<double>& maxima);

// Sorts into descending order.
void SortDescendingValues(std::vector<double>& values);

// The empirical p-value of a statistic among R maxima sorted in descending
// order: i / R for the first maximum i that the statistic exceeds, 1 when it
// exceeds none (also for a statistic that is not a number).
double EmpiricalPValue(int replicates, double statistic, const double* maxima);

// Percentile column k (1-based) of R sorted maxima: the upper k-percent
// point maxima[trunc(k R 0.01 - 0.5)]; NaN without replicates (R < 1).
double PercentileColumn(int k, int replicates, const double* maxima);
