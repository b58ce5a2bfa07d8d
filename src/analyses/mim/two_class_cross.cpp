#include "analyses/mim/two_class_cross.h"

#include "engine/core/genotype_probs.h"
#include "foundation/cross_type.h"

namespace {

// The side of a cross from the classes it produces; a cross that produces
// all three has no side.
TwoClassSide SideOfClasses(const GenotypeClasses& classes) {
  if (!classes[2]) return TwoClassSide::kFirstParent;
  if (!classes[0]) return TwoClassSide::kSecondParent;
  if (!classes[1]) return TwoClassSide::kHomozygotes;
  return TwoClassSide::kUnknown;
}

}  // namespace

TwoClassCross::TwoClassCross(const std::string& crossName, int t) {
  const CrossName name = ReadCrossName(crossName, CrossNameRules::kSourceData);
  // Names of the recombinant-inbred form keep their classes even where the
  // parser refuses the name; other refused names have none.
  if (!name.valid && name.form != CrossForm::kRecombinantInbred) return;
  side_ = SideOfClasses(ProducedGenotypeClasses(name));
  if (name.form != CrossForm::kTestCross || side_ == TwoClassSide::kUnknown) return;
  const bool first = side_ == TwoClassSide::kFirstParent;
  testCross_ = true;
  // The engine's fields of the test cross, as its cross reader sets them.
  cross_.cross = name.randomMatedLine ? engine::kRandomMated : engine::kSelfed;
  cross_.crossgen = t;
  cross_.testcross = first ? engine::kTesterP1 : engine::kTesterP2;
  cross_.testgen = 1;
  cross_.nclasses = 2;
  engine::prior_genotype_probs(frequencies_, &cross_);
}

GenotypeMatrix TwoClassCross::Transition(double r) const {
  return engine::transition_matrix(&cross_, r);
}
