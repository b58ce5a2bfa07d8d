/*
 * Turns the per-QTL genotype probabilities of one individual into a short weighted list of
 * genotype configurations and gathers the lists of all individuals in one container.
 * ConfigurationEnumerator numbers each combination with a mixed-radix integer whose digits pick
 * one kept genotype per QTL, so only numbers and weights are stored and the genotypes are decoded
 * on request. Enumerate has to run before an individual's configurations are read.
 * AppendQtlConfigurations then copies them into the container with their coded covariates and
 * closes the individual.
 */
#include "analyses/category/category_configurations.h"

#include <algorithm>
#include <cmath>

#include "analyses/category/index_sort.h"

void CategoryConfigurations::Reset(int qtlCount, int covariateCount) {
  qtlCount_ = qtlCount;
  covariateCount_ = covariateCount;
  // The leading 0 is the start of individual 0, so First and Count need no special case and an
  // empty container has 0 individuals.
  first_.assign(1, 0);
  weight_.clear();
  genotypes_.clear();
  covariates_.clear();
}

int CategoryConfigurations::Add(double weight) {
  weight_.push_back(weight);
  // Growing the arrays may move them, so a pointer from Genotypes or Covariates must not be kept
  // across another Add.
  genotypes_.resize(genotypes_.size() + qtlCount_, 0);
  covariates_.resize(covariates_.size() + covariateCount_, 0.0);
  return static_cast<int>(weight_.size()) - 1;
}

int CategoryConfigurations::LargestCount() const {
  int largest = 0;
  for (int i = 0; i < Individuals(); ++i) largest = std::max(largest, Count(i));
  return largest;
}

void ConfigurationEnumerator::Enumerate(int qtlCount, int classes,
                                        const double* const* probabilities,
                                        ConfigurationChoice choice) {
  qtlCount_ = qtlCount;
  classes_ = classes;
  probabilities_ = probabilities;
  keptCount_.resize(qtlCount);
  keptGenotype_.resize(static_cast<std::size_t>(qtlCount) * classes);
  keptProbability_.resize(keptGenotype_.size());

  // 0 stands for "not counted yet" and sends kPruned straight to the threshold loop. Under
  // kAllUpTo256, five QTL of three classes give 243 combinations and are kept whole; six give 729
  // and are pruned.
  long long combinations = 0;
  if (choice == ConfigurationChoice::kAllUpTo256) {
    KeepEveryGenotype();
    combinations = CombinationCount();
  }
  if (combinations == 0 || combinations > kMaxConfigurations) {
    // The loop ends because a threshold of 1 or more exceeds every probability, which leaves one
    // genotype per QTL and a product of 1. Nine QTL with three genotypes each give 19683
    // combinations, so they are tried again at 0.04.
    for (double threshold = kFirstGenotypeThreshold;; threshold *= 2.0) {
      KeepGenotypes(threshold);
      combinations = CombinationCount();
      if (combinations <= kMaxCombinations) break;
    }
  }
  const int n = static_cast<int>(combinations);
  WeighCombinations(n);
  if (n <= kMaxConfigurations) {
    ChooseAll(n);
  } else {
    ChooseMostProbable(n);
  }
}

void ConfigurationEnumerator::KeepEveryGenotype() {
  for (int q = 0; q < qtlCount_; ++q) {
    keptCount_[q] = classes_;
    for (int g = 0; g < classes_; ++g) {
      keptGenotype_[q * classes_ + g] = g;
      keptProbability_[q * classes_ + g] = probabilities_[q][g];
    }
  }
}

void ConfigurationEnumerator::KeepGenotypes(double threshold) {
  for (int q = 0; q < qtlCount_; ++q) {
    const double* p = probabilities_[q];
    int* genotype = &keptGenotype_[q * classes_];
    double* kept = &keptProbability_[q * classes_];
    int count = 0;
    double sum = 0.0;
    for (int g = 0; g < classes_; ++g) {
      if (p[g] > threshold) {
        genotype[count] = g;
        kept[count++] = p[g];
        sum += p[g];
      }
    }
    if (count == 0) {
      // A threshold above every probability keeps the most probable
      // genotype, so that no individual is left without a configuration.
      genotype[0] = static_cast<int>(std::max_element(p, p + classes_) - p);
      kept[0] = sum = p[genotype[0]];
      count = 1;
    }
    // Rescaling makes each QTL's kept probabilities sum to 1, and so the combination weights too;
    // the 0.99 cut relies on that. Probabilities 0.01, 0.09, 0.90 at threshold 0.02 become 0.091
    // and 0.909.
    for (int k = 0; k < count; ++k) kept[k] /= sum;
    keptCount_[q] = count;
  }
}

long long ConfigurationEnumerator::CombinationCount() const {
  long long product = 1;
  for (int q = 0; q < qtlCount_; ++q) {
    product *= keptCount_[q];
    // Stopping here keeps the product from overflowing with many QTL. The value returned is then a
    // partial product, fit only for comparison with the limit.
    if (product > kMaxCombinations) return product;
  }
  return product;
}

void ConfigurationEnumerator::WeighCombinations(int combinations) {
  weight_.resize(combinations);
  for (int c = 0; c < combinations; ++c) {
    double w = 1.0;
    int rest = c;
    // The last QTL is the lowest digit. With kept counts 2 and 3, combination 4 takes entry 4 % 3
    // = 1 of QTL 1, then entry 1 % 2 = 1 of QTL 0.
    for (int q = qtlCount_ - 1; q >= 0; --q) {
      w *= keptProbability_[q * classes_ + rest % keptCount_[q]];
      rest /= keptCount_[q];
    }
    weight_[c] = w;
  }
}

void ConfigurationEnumerator::ChooseAll(int combinations) {
  chosen_.resize(combinations);
  chosenWeight_.resize(combinations);
  for (int c = 0; c < combinations; ++c) {
    chosen_[c] = c;
    chosenWeight_[c] = weight_[c];
  }
}

void ConfigurationEnumerator::ChooseMostProbable(int combinations) {
  order_.resize(combinations);
  IndexSortAscending(combinations, weight_.data(), order_.data());
  chosen_.clear();
  double sum = 0.0;
  // The sort is ascending, so the walk starts at the end. The configuration that brings the sum to
  // 0.99 is still included, and the division by the sum below makes the chosen weights add up to 1
  // again.
  for (int k = combinations - 1; k >= 0 && static_cast<int>(chosen_.size()) < kMaxConfigurations;
       --k) {
    chosen_.push_back(order_[k]);
    sum += weight_[order_[k]];
    if (sum >= kKeptConfigurationMass) break;
  }
  chosenWeight_.resize(chosen_.size());
  for (std::size_t c = 0; c < chosen_.size(); ++c) chosenWeight_[c] = weight_[chosen_[c]] / sum;
}

// Peels the digits in the same order as WeighCombinations; if the two differed, weights would
// belong to other genotypes.
void ConfigurationEnumerator::Genotypes(int c, int* out) const {
  int rest = chosen_[c];
  for (int q = qtlCount_ - 1; q >= 0; --q) {
    out[q] = keptGenotype_[q * classes_ + rest % keptCount_[q]];
    rest /= keptCount_[q];
  }
}

void CodeGenotype(int genotype, int crossKind, double* out) {
  if (crossKind == 1) {
    out[0] = genotype - 0.5;
  } else {
    out[0] = genotype - 1.0;
    out[1] = 0.5 - std::abs(genotype - 1);
  }
}

void AppendQtlConfigurations(const ConfigurationEnumerator& enumerator, int crossKind,
                             CategoryConfigurations& configurations) {
  const int qtlCount = configurations.QtlCount();
  for (int c = 0; c < enumerator.Count(); ++c) {
    const int l = configurations.Add(enumerator.Weight(c));
    int* genotypes = configurations.Genotypes(l);
    enumerator.Genotypes(c, genotypes);
    double* covariates = configurations.Covariates(l);
    // Each QTL takes crossKind covariates, so the container must have been Reset with at least
    // crossKind * qtlCount of them.
    for (int q = 0; q < qtlCount; ++q)
      CodeGenotype(genotypes[q], crossKind, covariates + crossKind * q);
  }
  configurations.CloseIndividual();
}

double GenotypeCorrelation(const CategoryConfigurations& configurations, int a, int b) {
  const int n = configurations.Individuals();
  double meanA = 0.0;
  double meanB = 0.0;
  for (int l = 0; l < configurations.Total(); ++l) {
    const int* g = configurations.Genotypes(l);
    meanA += configurations.Weight(l) * g[a];
    meanB += configurations.Weight(l) * g[b];
  }
  // Dividing by the number of individuals gives a mean only when each individual's weights sum to
  // 1.
  meanA /= n;
  meanB /= n;
  double ab = 0.0;
  double aa = 0.0;
  double bb = 0.0;
  for (int l = 0; l < configurations.Total(); ++l) {
    const int* g = configurations.Genotypes(l);
    const double w = configurations.Weight(l);
    const double da = g[a] - meanA;
    const double db = g[b] - meanB;
    ab += w * da * db;
    aa += w * da * da;
    bb += w * db * db;
  }
  // The sums are left undivided because their common factor cancels in the ratio.
  const double denominator = std::sqrt(aa * bb);
  return denominator > 0.0 ? ab / denominator : 0.0;
}
