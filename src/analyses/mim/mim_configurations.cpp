/*
 * Lists, for each individual, the QTL genotype combinations whose prior product exceeds a
 * threshold, and numbers equal combinations once across individuals. Enumerate goes through
 * EnumerateAll, which calls EnumerateIndividual per individual, takes ids from DistinctId and
 * normalises the priors, then copies them into the working arrays. Prior and working arrays share
 * the offsets in start_, so Prune can shorten a working list in place and RestorePriors can bring
 * it back by copying.
 */
#include "analyses/mim/mim_configurations.h"

#include <algorithm>
#include <new>

#include "foundation/process_exit.h"

namespace {

// The mask must be a table size that is a power of two, minus one. The product wraps modulo 2^64,
// and the shift takes higher bits of it, so that neighbouring keys spread over the table.
size_t SlotOf(uint64_t key, size_t mask) {
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & mask;
}

}  // namespace

int MimConfigurationCapacity(int classes, int qtlCount) {
  // Up to the limit the full count fits: 2^14 = 16384 or 3^8 = 6561. Beyond it the cap is fixed,
  // even for 3^9 = 19683.
  if (qtlCount > (classes == 2 ? 14 : 8)) return 30000;
  int capacity = 1;
  for (int q = 0; q < qtlCount; ++q) capacity *= classes;
  return capacity;
}

// The slots are emptied but keep their number, so the next enumeration starts with the table
// already grown.
void MimConfigurations::ClearDistinct() {
  distinctKeys_.clear();
  codes_.clear();
  std::fill(slots_.begin(), slots_.end(), -1);
}

int32_t MimConfigurations::DistinctId(uint64_t key, const int* codes) {
  // The empty slots that remain are what ends both probe loops. Sizes run 0, 64, 256, 1024, always
  // a power of two as the mask needs; with 32 keys held, 2 * 33 > 64 triggers the growth to 256.
  if (2 * (distinctKeys_.size() + 1) > slots_.size()) {
    // Grow the table to keep it at most half full and place the keys again.
    slots_.assign(std::max<size_t>(64, 4 * slots_.size()), -1);
    const size_t mask = slots_.size() - 1;
    for (size_t id = 0; id < distinctKeys_.size(); ++id) {
      size_t slot = SlotOf(distinctKeys_[id], mask);
      while (slots_[slot] >= 0) slot = (slot + 1) & mask;
      slots_[slot] = static_cast<int32_t>(id);
    }
  }
  const size_t mask = slots_.size() - 1;
  size_t slot = SlotOf(key, mask);
  while (slots_[slot] >= 0) {
    if (distinctKeys_[slots_[slot]] == key) return slots_[slot];
    slot = (slot + 1) & mask;
  }
  // An id is the key's index in distinctKeys_, and its codes go in at the same rank with a stride
  // of qtlCount_, which is how Codes finds them.
  const auto id = static_cast<int32_t>(distinctKeys_.size());
  slots_[slot] = id;
  distinctKeys_.push_back(key);
  for (int q = 0; q < qtlCount_; ++q) codes_.push_back(static_cast<uint8_t>(codes[q]));
  return id;
}

// A depth-first walk without recursion: level is the QTL being decided, while partial[level] and
// key[level] hold the product and the number formed by the codes of the QTL before it. Backing up
// therefore needs no division. The caller must ensure 1 <= m <= kMimMaxEnumeratedQtl, the size of
// these arrays.
int MimConfigurations::EnumerateIndividual(int individual, const double* probabilities,
                                           int individuals, double threshold, int capacity) {
  const int m = qtlCount_;
  const int top = classes_ - 1;
  int code[kMimMaxEnumeratedQtl];
  double partial[kMimMaxEnumeratedQtl + 1];
  uint64_t key[kMimMaxEnumeratedQtl + 1];
  // Probability of code g of QTL q for this individual.
  const auto p = [&](int q, int g) {
    return probabilities[(static_cast<size_t>(q) * individuals + individual) * classes_ + g];
  };
  const size_t first = priorWeight_.size();
  int kept = 0;
  int level = 0;
  code[0] = top;
  partial[0] = 1.0;
  key[0] = 0;
  for (;;) {
    const double w = partial[level] * p(level, code[level]);
    if (w > threshold) {
      // The codes become digits in base classes_: with three classes, codes 2, 0, 1 give (2 * 3 +
      // 0) * 3 + 1 = 19. Twenty base-3 digits fit easily in 64 bits.
      const uint64_t k = key[level] * classes_ + code[level];
      if (level == m - 1) {
        // On overflow the individual's entries are cut off again, but combinations already entered
        // in the distinct table stay there.
        if (++kept > capacity) {
          priorWeight_.resize(first);
          priorId_.resize(first);
          return -1;
        }
        priorWeight_.push_back(w);
        priorId_.push_back(DistinctId(k, code));
      } else {
        ++level;
        partial[level] = w;
        key[level] = k;
        code[level] = top;
        continue;
      }
    }
    // The next sibling, or back up to a level that has one.
    while (code[level] == 0) {
      if (level == 0) return kept;
      --level;
    }
    --code[level];
  }
}

void MimConfigurations::Enumerate(int qtlCount, int classes, int individuals,
                                  const double* probabilities, double threshold, int capacity) {
  try {
    EnumerateAll(qtlCount, classes, individuals, probabilities, threshold, capacity);
  } catch (const std::bad_alloc&) {
    // The lists of many QTL can outgrow the memory; the job that asked for
    // them ends, the program does not.
    EndProcess(1, "Not enough memory for the QTL genotype configurations");
  }
}

void MimConfigurations::EnumerateAll(int qtlCount, int classes, int individuals,
                                     const double* probabilities, double threshold, int capacity) {
  qtlCount_ = qtlCount;
  classes_ = classes;
  dropped_ = 0;
  start_.assign(individuals, 0);
  priorCount_.assign(individuals, 0);
  priorWeight_.clear();
  priorId_.clear();
  ClearDistinct();
  const bool enumerable = qtlCount >= 1 && qtlCount <= kMimMaxEnumeratedQtl;
  for (int i = 0; i < individuals; ++i) {
    // Set before the individual is enumerated, so one that keeps nothing still has a valid offset,
    // with a count of 0.
    start_[i] = static_cast<int>(priorWeight_.size());
    if (!enumerable) continue;
    const int kept = EnumerateIndividual(i, probabilities, individuals, threshold, capacity);
    if (kept < 0) {
      ++dropped_;
      continue;
    }
    priorCount_[i] = kept;
    double sum = 0.0;
    for (int k = 0; k < kept; ++k) sum += priorWeight_[start_[i] + k];
    for (int k = 0; k < kept; ++k) priorWeight_[start_[i] + k] /= sum;
  }
  // The working arrays must have their full size here, because RestorePriors writes into existing
  // elements.
  weight_.resize(priorWeight_.size());
  id_.resize(priorId_.size());
  count_.resize(individuals);
  RestorePriors();
}

void MimConfigurations::RestorePriors() {
  std::copy(priorWeight_.begin(), priorWeight_.end(), weight_.begin());
  std::copy(priorId_.begin(), priorId_.end(), id_.begin());
  std::copy(priorCount_.begin(), priorCount_.end(), count_.begin());
}

void MimConfigurations::RestorePriors(int i) {
  const int first = start_[i];
  const int count = priorCount_[i];
  std::copy_n(priorWeight_.begin() + first, count, weight_.begin() + first);
  std::copy_n(priorId_.begin() + first, count, id_.begin() + first);
  count_[i] = count;
}

void MimConfigurations::Prune(double below) {
  for (int i = 0; i < Individuals(); ++i) {
    // A single remaining configuration normalises to exactly 1; one below the limit falls through
    // and is removed.
    if (count_[i] == 1 && weight_[start_[i]] >= below) {
      weight_[start_[i]] = 1.0;
      continue;
    }
    double* w = weight_.data() + start_[i];
    int32_t* id = id_.data() + start_[i];
    int kept = 0;
    double sum = 0.0;
    // Survivors move down within the same slice; kept never passes k, so no unread entry is
    // overwritten. With limit 0.01, weights 0.6, 0.395, 0.005 become 0.6 / 0.995 and 0.395 /
    // 0.995. If none survive, the count is 0 and nothing is divided.
    for (int k = 0; k < count_[i]; ++k) {
      if (w[k] < below) continue;
      w[kept] = w[k];
      id[kept] = id[k];
      sum += w[k];
      ++kept;
    }
    count_[i] = kept;
    for (int k = 0; k < kept; ++k) w[k] /= sum;
  }
}
