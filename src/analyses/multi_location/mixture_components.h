#pragma once
// The mixture components of the individuals of one cross: for each
// individual the combinations of QTL genotypes it may carry, each with its
// prior weight (from the QTL-genotype probabilities) and its posterior
// weight (from the fit).

#include <cstddef>
#include <vector>

namespace multi_location {

inline constexpr double kComponentThreshold = 0.001;

struct MixtureComponents {
  int qtlCount = 0;
  // The components of individual i (from 1) are first[i - 1] .. first[i] - 1.
  std::vector<int> first{0};
  std::vector<double> prior;
  std::vector<double> posterior;
  // genotype[k * qtlCount + q]: the genotype (from 1) of QTL q + 1 in
  // component k.
  std::vector<unsigned char> genotype;

  int Count(int individual) const { return first[individual] - first[individual - 1]; }
  int Total() const { return first.back(); }
  const unsigned char* Genotypes(int component) const {
    return genotype.data() + static_cast<size_t>(component) * qtlCount;
  }
};

// Appends the components of one individual, given probabilities[q *
// genotypes + g - 1], the probability of genotype g at QTL q + 1, and
// returns their number (at most kMaxComponents; 0 when no combination of
// genotypes keeps a prior of at least the threshold).
//
// The combinations grow QTL by QTL over the genotypes whose probability is
// above a threshold t (0.001 at first), the first such genotype extending
// every combination and each further one adding a copy of them; when more
// than 512 combinations stand before the last QTL, t doubles and the
// combinations are built again. Then, with t = 0.001 again, combinations
// whose prior (the product of their genotypes' probabilities) is below t
// are dropped, t doubling while more than 512 remain; the priors of the
// rest are scaled to sum to 1.
int AppendIndividualComponents(const double* probabilities, int qtlCount, int genotypes,
                               MixtureComponents& components);

}  // namespace multi_location
