#include "analyses/category/category_model_criteria.h"

#include <algorithm>
#include <cmath>

CategoryModelCriteria FitCategoryModelWithCriteria(int m, const int* positions,
                                                   const int* chromosomes,
                                                   CCategoryTraitData& block,
                                                   CategoryWorkArrays& work) {
  CategoryModelCriteria criteria;
  criteria.fit = FitCategoryQtlModel(m, positions, chromosomes, block, work);
  const bool fitted = criteria.fit.status != CategoryFitStatus::kEmptyCategory &&
                      criteria.fit.status != CategoryFitStatus::kInvalidModel;
  if (fitted) {
    const CategoryMixture mixture{block.m_categoryCount, block.m_categories.data(),
                                  work.thresholds.data(), &work.configurations};
    criteria.logLikelihood = MixtureLogLikelihood(mixture, block.m_effects.data(), kNewtonFloor);
  } else {
    criteria.logLikelihood = -NullCategoryValue(block);
  }
  const int parameters = block.m_categoryCount - 1 + block.m_crossKind * m;
  criteria.bic = -2.0 * criteria.logLikelihood +
                 parameters * std::log(static_cast<double>(std::max(block.m_sampleSize, 1)));
  return criteria;
}
