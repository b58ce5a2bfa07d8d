/*
 * Turns one individual's genotype probabilities into weighted genotype combinations and appends
 * them to arrays shared by the whole cross. A first pass enumerates the combinations; a second
 * drops those of small prior and normalises the rest. Individuals must be appended in order,
 * because each call closes its range by pushing a new end onto `first`.
 */
#include "analyses/multi_location/mixture_components.h"

#include "analyses/multi_location/multi_location_model.h"

namespace multi_location {

namespace {

struct Combinations {
  std::vector<unsigned char> genotype;  // count combinations, qtlCount genotypes each
  size_t count = 0;
};

// The genotype combinations over all QTL built from the genotypes whose
// probability is above the threshold.
Combinations GenotypeCombinations(const double* probabilities, int qtlCount, int genotypes) {
  for (double threshold = kComponentThreshold;; threshold *= 2.0) {
    Combinations built{{}, 1};  // the empty combination
    bool tooMany = false;
    for (int q = 0; q < qtlCount && built.count > 0 && !tooMany; ++q) {
      Combinations next;
      for (int g = 1; g <= genotypes; ++g) {
        if (!(probabilities[q * genotypes + g - 1] > threshold)) continue;
        for (size_t c = 0; c < built.count; ++c) {
          // Before QTL q is added a combination holds q genotypes, so the stride is q: at q = 2,
          // combination 3 starts at 6.
          const auto from = built.genotype.begin() + static_cast<long>(c * q);
          next.genotype.insert(next.genotype.end(), from, from + q);
          next.genotype.push_back(static_cast<unsigned char>(g));
        }
        next.count += built.count;
      }
      built = std::move(next);
      // The count after the last QTL is not tested: 512 combinations times 2 genotypes may return
      // 1024, which the caller's prior filter cuts down.
      tooMany = q < qtlCount - 1 && built.count > static_cast<size_t>(kMaxComponents);
    }
    if (!tooMany) return built;
  }
}

}  // namespace

int AppendIndividualComponents(const double* probabilities, int qtlCount, int genotypes,
                               MixtureComponents& components) {
  const Combinations built = GenotypeCombinations(probabilities, qtlCount, genotypes);
  const std::vector<unsigned char>& combinations = built.genotype;
  const size_t count = built.count;
  std::vector<double> prior(count, 1.0);
  for (size_t c = 0; c < count; ++c) {
    for (int q = 0; q < qtlCount; ++q) {
      prior[c] *= probabilities[q * genotypes + combinations[c * qtlCount + q] - 1];
    }
  }
  double threshold = kComponentThreshold;
  std::vector<size_t> kept;
  for (;; threshold *= 2.0) {
    kept.clear();
    for (size_t c = 0; c < count; ++c) {
      if (!(prior[c] < threshold)) kept.push_back(c);
    }
    if (kept.size() <= static_cast<size_t>(kMaxComponents)) break;
  }
  // With nothing kept the sum stays 0 but divides nothing, and `first` repeats its last value,
  // giving the individual an empty range.
  double sum = 0.0;
  for (size_t c : kept) sum += prior[c];
  for (size_t c : kept) {
    components.prior.push_back(prior[c] / sum);
    components.posterior.push_back(prior[c] / sum);
    components.genotype.insert(components.genotype.end(),
                               combinations.begin() + static_cast<long>(c * qtlCount),
                               combinations.begin() + static_cast<long>((c + 1) * qtlCount));
  }
  components.first.push_back(components.first.back() + static_cast<int>(kept.size()));
  return static_cast<int>(kept.size());
}

}  // namespace multi_location
