#pragma once
// The two genotype classes of a two-class cross, as the cross-type parser
// reads its name (source-data rules, any letter case): backcrosses and test
// crosses of a selfed or random-mated line to the first parent hold AA and
// Aa, those to the second parent Aa and aa, recombinant inbred lines AA and
// aa (the classes ProducedGenotypeClasses gives the name). Every model that
// codes the classes of a two-class cross reads the name here, so that all of
// them give a name the same classes.
//
// A test cross also brings the transitions and class frequencies of its own
// population, interval mapping's (engine/core/genotype_probs.h): the tester's
// gamete is fixed and the line's gamete carries the recombination its selfed
// or random-mated generations accumulated.

#include <string>

#include "engine/core/params.h"
#include "foundation/genotype_transitions.h"

enum class TwoClassSide {
  kFirstParent,   // AA and Aa
  kSecondParent,  // Aa and aa
  kHomozygotes,   // AA and aa: names of recombinant inbred lines
  kUnknown,       // every other name (half-sib data, names the parser refuses)
};

class TwoClassCross {
 public:
  // The cross of the name; t is the generation of a test cross's line.
  TwoClassCross(const std::string& crossName, int t);

  TwoClassSide Side() const { return side_; }
  // A test cross of a selfed or random-mated line to a parent.
  bool TestCross() const { return testCross_; }
  // A test cross's T(r): row g holds the class probabilities of a locus at
  // fraction r from one of class g (0 QQ, 1 Qq, 2 qq; the homozygote the
  // cross lacks keeps row and column 0).
  GenotypeMatrix Transition(double r) const;
  // A test cross's class frequencies (1/2 for each of its two classes).
  const GenotypeVector& Frequencies() const { return frequencies_; }

 private:
  TwoClassSide side_ = TwoClassSide::kUnknown;
  bool testCross_ = false;
  engine::params cross_;  // a test cross's fields only
  GenotypeVector frequencies_{};
};
