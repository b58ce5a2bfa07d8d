#pragma once
// What a window shows of a fitted category-trait QTL model besides the
// fit's value: the log-likelihood of the categories under the fitted
// model and the model's Bayesian information criterion.

#include "analyses/category/category_kernel.h"

struct CategoryModelCriteria {
  CategoryFitResult fit;       // the value (-ln L) and how the fit ended
  double logLikelihood = 0.0;  // ln L, never positive
  double bic = 0.0;            // -2 ln L + (parameters) ln n
};

// Fits the model (FitCategoryQtlModel) and gives its criteria. ln L is the
// sum over individuals of ln(sum over configurations of weight x P(category))
// at the fit's configurations, thresholds and effects; a fit that fitted
// nothing (an empty category, a model the block cannot hold) has the
// categories' own ln L, sum over categories of n(c) ln(n(c) / n). The BIC
// counts the C - 1 thresholds and the effects of the m QTL (one each for
// cross kind 1, two for cross kind 2).
CategoryModelCriteria FitCategoryModelWithCriteria(int m, const int* positions,
                                                   const int* chromosomes,
                                                   CCategoryTraitData& block,
                                                   CategoryWorkArrays& work);
