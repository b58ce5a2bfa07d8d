/*
 * Fits an ordinal trait to a list of QTL positions. FitCategoryQtlModel checks the model, then
 * computes genotype probabilities from the flanking markers, lists each individual's
 * configurations and maximises the likelihood over the effects. Each step leaves its result in
 * CategoryWorkArrays for the next, so the steps must run in that order with the same m. Models
 * that cannot be fitted yield the null value with a status, and failedFits counts them.
 */
#include "analyses/category/category_kernel.h"

#include <algorithm>

#include "foundation/map_functions.h"

namespace {

// The interval of a QTL at x on the chromosome (QtlMarkerInterval); -1 on
// none of the block's chromosomes.
int FindQtlInterval(const CCategoryTraitData& block, int chromosome, int x) {
  if (chromosome < 0 || chromosome >= block.m_chromosomeCount) return -1;
  return QtlMarkerInterval(block.m_markerPositions[chromosome], block.m_markerCounts[chromosome],
                           x);
}

// One individual's genotype probabilities at a QTL in interval j of a
// chromosome, as CalcQtlGenotypeProbs describes them.
class QtlProbabilityWalk {
 public:
  // The walk keeps references to the transition matrices, so their vector must not be resized
  // while a walk is in use.
  QtlProbabilityWalk(const CCategoryTraitData& block, int chromosome, int j,
                     const std::vector<GenotypeMatrix>& intervals, const GenotypeMatrix& toLeft,
                     const GenotypeMatrix& toRight)
      : block_(block),
        firstMarker_(block.m_firstMarker[chromosome]),
        markers_(block.m_markerCounts[chromosome]),
        j_(j),
        classes_(block.m_crossKind + 1),
        prior_(CategoryGenotypePrior(block.m_crossKind)),
        intervals_(intervals),
        toLeft_(toLeft),
        toRight_(toRight) {}

  void Probabilities(int individual, double* p) const {
    double left[3];
    double right[3];
    LeftVector(individual, left);
    RightVector(individual, right);
    double sum = 0.0;
    // Given the QTL genotype the two sides are independent, so their likelihoods multiply. For
    // cross kind 1, left (0.9, 0.1) and right (0.8, 0.2) with prior 0.5 give 0.36 and 0.01,
    // normalised to 0.973 and 0.027.
    for (int g = 0; g < classes_; ++g) sum += p[g] = left[g] * right[g] * prior_[g];
    for (int g = 0; g < classes_; ++g) p[g] = sum > 0.0 ? p[g] / sum : prior_[g];
  }

 private:
  int Code(int individual, int marker) const {
    return block_.Genotype(individual, firstMarker_ + marker);
  }
  void StartAt(int code, double* v) const {
    for (int g = 0; g < classes_; ++g) v[g] = g == code ? 1.0 : 0.0;
  }
  // A side without a typed marker: the same likelihood for every class, so
  // that the prior enters the probabilities once, not once per such side.
  void CarryNoInformation(double* v) const { std::fill_n(v, classes_, 1.0); }
  // Searches outward from marker j, then carries the likelihood back. With j = 3 and marker 1 the
  // nearest observed, it passes intervals 1 and 2 to reach marker 3, and toLeft_ covers the rest
  // up to the QTL.
  void LeftVector(int individual, double* v) const {
    int at = j_;
    while (at >= 0 && !block_.IsObserved(Code(individual, at))) --at;
    if (at < 0) {
      CarryNoInformation(v);
      return;
    }
    StartAt(Code(individual, at), v);
    for (int k = at + 1; k <= j_; ++k) PropagateThrough(intervals_[k - 1], classes_, v);
    PropagateThrough(toLeft_, classes_, v);
  }
  // Mirror of LeftVector from marker j + 1, which exists because QtlMarkerInterval returns only
  // intervals with a right marker. With j = 3 and marker 6 observed, it passes intervals 5 and 4,
  // then toRight_.
  void RightVector(int individual, double* v) const {
    int at = j_ + 1;
    while (at < markers_ && !block_.IsObserved(Code(individual, at))) ++at;
    if (at == markers_) {
      CarryNoInformation(v);
      return;
    }
    StartAt(Code(individual, at), v);
    for (int k = at - 1; k >= j_ + 1; --k) PropagateThrough(intervals_[k], classes_, v);
    PropagateThrough(toRight_, classes_, v);
  }

  const CCategoryTraitData& block_;
  int firstMarker_;
  int markers_;
  int j_;
  int classes_;
  const double* prior_;
  const std::vector<GenotypeMatrix>& intervals_;
  const GenotypeMatrix& toLeft_;
  const GenotypeMatrix& toRight_;
};

}  // namespace

GenotypeMatrix KernelTransition(double r, int crossKind) {
  return crossKind == 1 ? BackcrossTransition(r, 1, CrossParent::kFirst) : RandomUnionTransition(r);
}

// The vectors are static, so the returned pointer stays valid after the call; QtlProbabilityWalk
// stores it.
const double* CategoryGenotypePrior(int crossKind) {
  static const GenotypeVector backcross = BackcrossFrequencies(1, CrossParent::kFirst);
  static const GenotypeVector intercross = SelfedFrequencies(2);
  return crossKind == 1 ? backcross.data() : intercross.data();
}

// The result is built in a separate buffer because every output entry reads all of v. That buffer
// limits classes to 3.
void PropagateThrough(const GenotypeMatrix& t, int classes, double* v) {
  double moved[3] = {0.0, 0.0, 0.0};
  for (int a = 0; a < classes; ++a) {
    for (int b = 0; b < classes; ++b) moved[a] += t[a][b] * v[b];
  }
  std::copy_n(moved, classes, v);
}

// The factor 0.01 turns centiMorgans into Morgans; 10 cM gives a fraction of about 0.091.
double HaldaneFraction(double centiMorgans) {
  return RecombinationFraction(0.01 * centiMorgans, true);
}

// A position on a shared marker belongs to the interval on its left: with markers at 0, 10 and 25,
// x = 10 gives 0, x = 11 gives 1 and x = 30 gives -1. A chromosome with fewer than two markers has
// no interval.
int QtlMarkerInterval(const std::vector<double>& positions, int markers, int x) {
  for (int j = 0; j + 1 < markers; ++j) {
    if (positions[j] <= x && x <= positions[j + 1]) return j;
  }
  return -1;
}

bool CalcQtlGenotypeProbs(int m, const int* positions, const int* chromosomes,
                          const CCategoryTraitData& block, CategoryWorkArrays& work) {
  const int n = block.m_sampleSize;
  const int kind = block.m_crossKind;
  // Each QTL takes three slots for either cross kind, so the index formula stays the same; cross
  // kind 1 leaves the third unwritten.
  work.genotypeProbabilities.resize(static_cast<std::size_t>(n) * m * 3);
  for (int q = 0; q < m; ++q) {
    const int c = chromosomes[q];
    const int x = positions[q];
    const int j = FindQtlInterval(block, c, x);
    if (j < 0) return false;
    const std::vector<double>& pos = block.m_markerPositions[c];
    const int markers = block.m_markerCounts[c];
    // The markers - 1 intervals come first and the QTL's own two sides take the last two entries:
    // with 5 markers, 0 to 3, then 4 and 5. The resize must precede the references below, which it
    // could invalidate.
    work.transitions.resize(markers + 1);
    for (int k = 0; k + 1 < markers; ++k) {
      work.transitions[k] = KernelTransition(HaldaneFraction(pos[k + 1] - pos[k]), kind);
    }
    GenotypeMatrix& toLeft = work.transitions[markers - 1];
    GenotypeMatrix& toRight = work.transitions[markers];
    toLeft = KernelTransition(HaldaneFraction(x - pos[j]), kind);
    toRight = KernelTransition(HaldaneFraction(pos[j + 1] - x), kind);
    const QtlProbabilityWalk walk(block, c, j, work.transitions, toLeft, toRight);
    for (int f = 0; f < n; ++f) {
      walk.Probabilities(f, &work.genotypeProbabilities[(static_cast<std::size_t>(f) * m + q) * 3]);
    }
  }
  return true;
}

void ListQtlConfigurations(int m, const CCategoryTraitData& block, CategoryWorkArrays& work) {
  const int kind = block.m_crossKind;
  work.configurations.Reset(m, kind * m);
  work.qtlProbabilities.resize(m);
  for (int f = 0; f < block.m_sampleSize; ++f) {
    for (int q = 0; q < m; ++q) {
      // These pointers lead into genotypeProbabilities, which must not be resized before the
      // individual is enumerated.
      work.qtlProbabilities[q] =
          &work.genotypeProbabilities[(static_cast<std::size_t>(f) * m + q) * 3];
    }
    work.enumerator.Enumerate(m, kind + 1, work.qtlProbabilities.data());
    AppendQtlConfigurations(work.enumerator, kind, work.configurations);
  }
}

double NullCategoryValue(const CCategoryTraitData& block) {
  return NullCategoryValue(block.m_categoryCounts.data(), block.m_categoryCount);
}

CategoryFitResult MaximizeCategoryLikelihood(int m, CCategoryTraitData& block,
                                             CategoryWorkArrays& work) {
  // Four categories have three thresholds. The lower bound of 1 keeps a count of 0 from turning
  // into a huge unsigned size.
  work.thresholds.resize(std::max(block.m_categoryCount - 1, 1));
  // On this early return the block's effects keep their previous values, since they are cleared
  // only further down.
  if (!CategoryThresholds(block.m_categoryCounts.data(), block.m_categoryCount,
                          work.thresholds.data())) {
    ++work.failedFits;
    return {NullCategoryValue(block), CategoryFitStatus::kEmptyCategory};
  }
  double* effects = block.m_effects.data();
  std::fill_n(effects, block.m_crossKind * m, 0.0);
  const CategoryMixture mixture{block.m_categoryCount, block.m_categories.data(),
                                work.thresholds.data(), &work.configurations};
  const CategoryFitResult result = work.fitter.Fit(mixture, effects);
  if (!result.ok()) ++work.failedFits;
  return result;
}

CategoryFitResult FitCategoryQtlModel(int m, const int* positions, const int* chromosomes,
                                      CCategoryTraitData& block, CategoryWorkArrays& work) {
  // The checks on m come first because m sizes the probability array. With m = 0 the model passes,
  // and each individual gets a single configuration of weight 1 without covariates.
  if (m < 0 || block.m_crossKind * m > kCategoryEffectCapacity ||
      !CalcQtlGenotypeProbs(m, positions, chromosomes, block, work)) {
    ++work.failedFits;
    return {NullCategoryValue(block), CategoryFitStatus::kInvalidModel};
  }
  ListQtlConfigurations(m, block, work);
  return MaximizeCategoryLikelihood(m, block, work);
}
