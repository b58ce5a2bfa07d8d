#pragma once
// The genotype configurations of the category-trait fits. The genotypes of
// an individual's QTL are not observed; its likelihood is a mixture over the
// configurations (one genotype per QTL) it may carry, each with a prior
// weight from the QTL genotype probabilities. To keep the mixture small, a
// QTL keeps only its genotypes above a threshold (0.02, doubled while the
// product of the kept counts exceeds 7000; a QTL left with none keeps its
// most probable genotype), and an individual keeps at most
// 256 configurations: all of them when there are no more, else the most
// probable ones up to 99 % of their summed weight.

#include <cstddef>
#include <vector>

inline constexpr int kMaxConfigurations = 256;
inline constexpr int kMaxCombinations = 7000;
inline constexpr double kFirstGenotypeThreshold = 0.02;
inline constexpr double kKeptConfigurationMass = 0.99;

// Every individual's configurations, stored back to back: individual i owns
// configurations First(i) .. First(i + 1) - 1. Each has a weight, one
// genotype per QTL and the covariates of the fit's effects. Clearing keeps
// the storage, so a container reused from fit to fit stops allocating.
class CategoryConfigurations {
 public:
  // Empties the container for configurations of `qtlCount` genotypes and
  // `covariateCount` covariates.
  void Reset(int qtlCount, int covariateCount);
  // Appends a configuration to the current individual; its genotypes and
  // covariates start at 0. Returns its index.
  int Add(double weight);
  // Ends the current individual.
  void CloseIndividual() { first_.push_back(static_cast<int>(weight_.size())); }

  int Individuals() const { return static_cast<int>(first_.size()) - 1; }
  int QtlCount() const { return qtlCount_; }
  int CovariateCount() const { return covariateCount_; }
  int Total() const { return static_cast<int>(weight_.size()); }
  int First(int individual) const { return first_[individual]; }
  int Count(int individual) const { return first_[individual + 1] - first_[individual]; }
  // The largest configuration count of any individual.
  int LargestCount() const;

  double& Weight(int l) { return weight_[l]; }
  double Weight(int l) const { return weight_[l]; }
  int* Genotypes(int l) { return genotypes_.data() + Offset(l, qtlCount_); }
  const int* Genotypes(int l) const { return genotypes_.data() + Offset(l, qtlCount_); }
  double* Covariates(int l) { return covariates_.data() + Offset(l, covariateCount_); }
  const double* Covariates(int l) const { return covariates_.data() + Offset(l, covariateCount_); }

 private:
  static std::size_t Offset(int l, int stride) { return static_cast<std::size_t>(l) * stride; }

  int qtlCount_ = 0;
  int covariateCount_ = 0;
  std::vector<int> first_{0};
  std::vector<double> weight_;
  std::vector<int> genotypes_;
  std::vector<double> covariates_;
};

// How the configurations of one individual are chosen.
enum class ConfigurationChoice {
  // Genotypes above the threshold, then at most 256 configurations.
  kPruned,
  // Every combination when there are at most 256 of them (weights the
  // plain products); more are pruned as kPruned prunes them.
  kAllUpTo256,
};

// Enumerates the configurations of one individual at a time, into scratch
// storage that it keeps from call to call.
class ConfigurationEnumerator {
 public:
  // `probabilities[q]` holds the `classes` genotype probabilities of QTL q.
  // Afterwards Count() configurations are available, QTL 0 varying slowest
  // and genotypes ascending (or, after the 256 cut, most probable first).
  void Enumerate(int qtlCount, int classes, const double* const* probabilities,
                 ConfigurationChoice choice = ConfigurationChoice::kPruned);

  int Count() const { return static_cast<int>(chosen_.size()); }
  double Weight(int c) const { return chosenWeight_[c]; }
  // The genotypes of every QTL in configuration c, into `out`.
  void Genotypes(int c, int* out) const;

 private:
  void KeepGenotypes(double threshold);
  void KeepEveryGenotype();
  long long CombinationCount() const;
  void WeighCombinations(int combinations);
  void ChooseAll(int combinations);
  void ChooseMostProbable(int combinations);

  int qtlCount_ = 0;
  int classes_ = 0;
  const double* const* probabilities_ = nullptr;
  std::vector<int> keptCount_;           // [qtl]
  std::vector<int> keptGenotype_;        // [qtl * classes + k]
  std::vector<double> keptProbability_;  // [qtl * classes + k]
  std::vector<double> weight_;           // [combination]
  std::vector<int> order_;               // index sort of the weights
  std::vector<int> chosen_;              // [configuration]: its combination
  std::vector<double> chosenWeight_;     // [configuration]
};

// Appends one individual's enumerated configurations to the container with
// their genotypes and, in the first covariates, the coded genotypes of each
// QTL: g - 0.5 for cross kind 1; g - 1 and 0.5 - |g - 1| for cross kind 2.
void AppendQtlConfigurations(const ConfigurationEnumerator& enumerator, int crossKind,
                             CategoryConfigurations& configurations);

// The coded genotype g - 0.5 (cross kind 1) or the pair g - 1, 0.5 - |g - 1|
// (cross kind 2), written to `out`.
void CodeGenotype(int genotype, int crossKind, double* out);

// The weighted correlation of the genotypes of QTL a and b over every
// individual and configuration (means taken over the individuals); 0 when
// either genotype does not vary.
double GenotypeCorrelation(const CategoryConfigurations& configurations, int a, int b);
