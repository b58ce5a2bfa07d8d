#pragma once
// The probabilities of the QTL genotypes of every individual of one cross at
// every integer cM position of every chromosome, the input of the mixture
// components.

#include <cstddef>
#include <vector>

namespace multi_location {

inline constexpr int kMaxChromosomes = 10;
inline constexpr int kMaxPosition = 200;  // cM; positions 0 .. 200

class QtlGenotypeGrid {
 public:
  QtlGenotypeGrid() = default;
  // Zeros for individuals 1..n, chromosomes 1..10, positions 0..200 and
  // genotypes 1..genotypes.
  QtlGenotypeGrid(int individuals, int genotypes)
      : individuals_(individuals),
        genotypes_(genotypes),
        values_(static_cast<size_t>(individuals) * kMaxChromosomes * (kMaxPosition + 1) * genotypes,
                0.0) {}

  int individuals() const { return individuals_; }
  int genotypes() const { return genotypes_; }

  // The probabilities of genotypes 1..genotypes, at [0 .. genotypes - 1].
  double* At(int individual, int chromosome, int position) {
    return values_.data() + Offset(individual, chromosome, position);
  }
  const double* At(int individual, int chromosome, int position) const {
    return values_.data() + Offset(individual, chromosome, position);
  }

 private:
  size_t Offset(int individual, int chromosome, int position) const {
    const size_t cell = (static_cast<size_t>(individual - 1) * kMaxChromosomes + (chromosome - 1)) *
                            (kMaxPosition + 1) +
                        static_cast<size_t>(position);
    return cell * static_cast<size_t>(genotypes_);
  }

  int individuals_ = 0;
  int genotypes_ = 2;
  std::vector<double> values_;
};

}  // namespace multi_location
