#include "analyses/mim/two_class_cross.h"

#include "engine/core/genotype_probs.h"
#include "foundation/cross_type.h"

namespace {

TwoClassSide SideOfParent(bool first) {
  return first ? TwoClassSide::kFirstParent : TwoClassSide::kSecondParent;
}

}  // namespace

TwoClassCross::TwoClassCross(const std::string& crossName, int t) {
  const CrossName name = ReadCrossName(crossName, CrossNameRules::kSourceData);
  if (name.form == CrossForm::kRecombinantInbred) side_ = TwoClassSide::kHomozygotes;
  if (!name.valid) return;
  if (name.form == CrossForm::kBackcross) {
    side_ = SideOfParent(name.parent == CrossParent::kFirst);
    return;
  }
  const bool toParent = name.tester == CrossTester::kFirstParent ||
                        name.tester == CrossTester::kSecondParent;
  if (name.form != CrossForm::kTestCross || !toParent) return;
  const bool first = name.tester == CrossTester::kFirstParent;
  side_ = SideOfParent(first);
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
