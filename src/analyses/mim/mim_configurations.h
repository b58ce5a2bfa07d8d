#pragma once
// The QTL-genotype configurations that each individual keeps in a MIM
// likelihood: every combination of the m QTL's genotype codes whose prior
// product exceeds a threshold, with its weight.
//
// An enumeration visits the configurations with QTL 0 in the outermost loop
// and each code running from the highest to 0, skipping every subtree whose
// partial product is already at or below the threshold (the remaining
// factors are at most 1). It keeps the normalised prior weights of each
// individual. Identical configurations of different individuals share one
// entry in a table of distinct configurations, so that per-configuration
// work (design rows, genetic values, the sums of the M-step) is done once per
// distinct configuration.
//
// The working weights (priors, posteriors after an E-step, pruned lists) are
// kept apart from the priors, which stay as enumerated until the next
// enumeration; going back to the priors is a copy. Storage grows to the
// largest enumeration and is reused, so fits allocate nothing once warm.

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kMimMaxEnumeratedQtl = 20;

// Configurations one individual may keep: every one of the classes^m while
// m is at most 14 (two genotype classes) or 8 (three), else 30000.
int MimConfigurationCapacity(int classes, int qtlCount);

class MimConfigurations {
 public:
  // Enumerates the configurations of m QTL with `classes` genotype codes for
  // each of `individuals` individuals from probabilities[(q * individuals +
  // i) * classes + g]. An individual keeps the configurations whose prior
  // product exceeds `threshold`; one with more than `capacity` of them keeps
  // none (counted in Dropped()). With m outside 1..20 nobody keeps any.
  // Lists that do not fit in memory end the run through the fatal-error
  // path (ProcessExit).
  void Enumerate(int qtlCount, int classes, int individuals, const double* probabilities,
                 double threshold, int capacity);

  // Working weights back to the normalised priors.
  void RestorePriors();
  // Removes every working configuration of weight below `below`, keeping the
  // order of the others, and divides the rest by their sum.
  void Prune(double below);

  int Individuals() const { return static_cast<int>(start_.size()); }
  int QtlCount() const { return qtlCount_; }
  int Dropped() const { return dropped_; }

  // The working list of individual i: its count, weights and distinct ids.
  int Count(int i) const { return count_[i]; }
  double* Weights(int i) { return weight_.data() + start_[i]; }
  const double* Weights(int i) const { return weight_.data() + start_[i]; }
  const int32_t* Ids(int i) const { return id_.data() + start_[i]; }
  // The prior list of individual i, as enumerated.
  int PriorCount(int i) const { return priorCount_[i]; }
  const double* PriorWeights(int i) const { return priorWeight_.data() + start_[i]; }
  const int32_t* PriorIds(int i) const { return priorId_.data() + start_[i]; }
  // The working list of individual i back to its prior list.
  void RestorePriors(int i);

  // Distinct configurations: their number and the m codes of each.
  int Distinct() const { return static_cast<int>(distinctKeys_.size()); }
  const uint8_t* Codes(int id) const {
    return codes_.data() + static_cast<std::size_t>(id) * qtlCount_;
  }

 private:
  void EnumerateAll(int qtlCount, int classes, int individuals, const double* probabilities,
                    double threshold, int capacity);
  // Appends the kept configurations of one individual; returns their number,
  // or -1 when they exceed the capacity.
  int EnumerateIndividual(int individual, const double* probabilities, int individuals,
                          double threshold, int capacity);
  int32_t DistinctId(uint64_t key, const int* codes);
  void ClearDistinct();

  int qtlCount_ = 0;
  int classes_ = 2;
  int dropped_ = 0;
  std::vector<int> start_;
  std::vector<int> priorCount_;
  std::vector<int> count_;
  std::vector<double> priorWeight_;
  std::vector<int32_t> priorId_;
  std::vector<double> weight_;
  std::vector<int32_t> id_;
  // Distinct configurations: keys (the codes as a number in base `classes`),
  // codes, and an open-addressing table of ids by key (-1 empty).
  std::vector<uint64_t> distinctKeys_;
  std::vector<uint8_t> codes_;
  std::vector<int32_t> slots_;
};
