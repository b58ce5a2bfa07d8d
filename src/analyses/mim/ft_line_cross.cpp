/*
 * Translates a cross name and generation into the engine's cross parameters, from which the engine
 * derives the frequencies once, at construction, and a transition matrix on each request.
 */
#include "analyses/mim/ft_line_cross.h"

#include "engine/core/genotype_probs.h"
#include "foundation/cross_type.h"

FtLineCross::FtLineCross(const std::string& crossName, int t) {
  const CrossName name = ReadCrossName(crossName, CrossNameRules::kSourceData);
  const bool randomMated = name.valid && name.form == CrossForm::kRandomMated;
  cross_.cross = randomMated ? engine::kRandomMated : engine::kSelfed;
  cross_.crossgen = t;
  cross_.testcross = engine::kNoTester;
  cross_.testgen = 0;
  cross_.nclasses = 3;
  // Must come last, since the engine reads the cross fields set above.
  engine::prior_genotype_probs(frequencies_, &cross_);
}

bool FtLineCross::RandomMated() const { return cross_.cross == engine::kRandomMated; }

GenotypeMatrix FtLineCross::Transition(double r) const {
  return engine::transition_matrix(&cross_, r);
}
