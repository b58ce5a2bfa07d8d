#include "analyses/category/category_model_criteria.h"

#include <algorithm>
#include <cmath>

CategoryModelCriteria FitCategoryModelWithCriteria(int m, const int* positions,
                                                   const int* chromosomes,
                                                   CCategoryTraitData& block,
                                                   CategoryWorkArrays& work) {
  CategoryModelCriteria criteria;
  // The fit's value is the negative log-likelihood; a fit that fitted
  // nothing has the null value, the categories' own.
  criteria.fit = FitCategoryQtlModel(m, positions, chromosomes, block, work);
  criteria.logLikelihood = -criteria.fit.value;
  const int parameters = block.m_categoryCount - 1 + block.m_crossKind * m;
  criteria.bic = -2.0 * criteria.logLikelihood +
                 parameters * std::log(static_cast<double>(std::max(block.m_sampleSize, 1)));
  return criteria;
}
