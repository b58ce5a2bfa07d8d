#pragma once
// The fits of the category-trait MIM engine.
//
// FitMarkerModel fits the marker model (QTL on the model's markers) by
// Fisher scoring on the thresholds and effects together and stores its
// log-likelihood (larger is better) in the model. FitQtlModel fits the QTL
// model's effects by Newton steps with the thresholds fixed at the logits
// of the cumulative category proportions (steps on V = -sum over
// individuals and configurations of posterior x ln p) and returns the
// negative mixture log-likelihood, -sum over individuals of ln(sum over
// configurations of weight x p), at the fitted effects (smaller is better);
// FitQtlModelFallback is its coordinate search, used when the effects'
// information matrix is not positive definite and as the whole fit when
// the design's fit method is 1. The QTL-model fits read the configurations
// that BuildQtlConfigurations made for the model's current QTL and pairs.

#include "analyses/category/category_mim_model.h"

// The marker-model fit's iteration limit.
inline constexpr int kMarkerFitIterations = 26;

struct MarkerFitResult {
  int iterations = 0;
  CategoryFitStatus status = CategoryFitStatus::kConverged;
};

// Configurations: every combination of genotypes of an individual's
// unknown model markers, weighted by the product of their marker genotype
// probabilities (pruned as the QTL configurations are when there would be
// more than 256). Each iteration takes a scoring step d = I^-1 g from the
// start parameters, shrunk by 0.8 until the log-likelihood does not fall
// (at 2e-6 the start comes back and the fit ends); the fit ends when
// g.d / (|log-likelihood| + 1e-6) <= 1e-8, when the gain is below 1e-8, or
// after 26 iterations. The stored log-likelihood is that of the last
// iteration's start, or after the last step at the iteration limit. An
// information matrix that is not positive definite ends the fit with the
// start parameters (kNotPositiveDefinite).
MarkerFitResult FitMarkerModel(const CCategoryData& data, const CCategoryDesign& design,
                               CCategoryModel& model, CategoryMimWork& work);

// The Newton fit of the effects (cumulative_logit_fit.h), the thresholds
// reset first; on an information matrix that is not positive definite it
// runs the fallback once and goes on. Returns the negative mixture
// log-likelihood and stores it in the model.
CategoryFitResult FitQtlModel(const CCategoryData& data, const CCategoryDesign& design,
                              CCategoryModel& model, CategoryMimWork& work);

// R + 1 passes (R the design's fallback passes) over the effects, main
// effects first, then the pairs: each effect u moves, the others fixed,
// within +-sqrt(|S'^2 - sum of the others' squares|), S' = (1/(q + 1) + 1)
// S, by a Newton move and then secant moves, a move that makes V worse
// halved until it does not (at a factor of 0.01 u returns to where it
// started). The passes end when V changes by less than 1e-5. Category
// probabilities are floored at 1e-50. Returns the negative mixture
// log-likelihood of the final effects.
double FitQtlModelFallback(const CCategoryData& data, const CCategoryDesign& design,
                           CCategoryModel& model, CategoryMimWork& work);

// The QTL-model fit the design's fit method names (0 FitQtlModel, 1 the
// fallback); returns the negative mixture log-likelihood.
double FitQtlModelByMethod(const CCategoryData& data, const CCategoryDesign& design,
                           CCategoryModel& model, CategoryMimWork& work);
