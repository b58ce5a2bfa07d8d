#pragma once
// The fits of a library job on half-sib data (the data set's half-sib flag
// is 1): one trait of population 0 on the multi-trait MIM models, with the
// effect list of a two-genotype model (an additive effect per QTL, an AA
// effect per epistatic pair). The model without QTL is the trait's normal
// as the models fit it. The variance-covariance matrix of the estimates is
// not formed (empty).

#include <atomic>
#include <memory>

#include "analyses/mim_library/model_fitter.h"

namespace mim_library {

// The fits of trait `trait` (0-based) of the half-sib data set.
std::unique_ptr<ModelFitter> MakeHalfSibModelFitter(const CSourceData& source, int trait,
                                                    const std::atomic<bool>* cancel);

}  // namespace mim_library
