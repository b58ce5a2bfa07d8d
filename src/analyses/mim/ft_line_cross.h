#pragma once
// The F_t line whose genotypes the three-class MIM models walk: bred by
// random mating from the F1 for a cross named "RFn", by selfing for every
// other name (the selfed generations "SFn", and what else reaches these
// models). Its two-locus transitions and single-locus genotype frequencies
// are interval mapping's own (engine/core/genotype_probs.h), so that both
// analyses model the same population: a random-mated F_t recombines with the
// fraction its generations accumulated and keeps the F2 frequencies (1/4,
// 1/2, 1/4); a selfed F_t has the selfed transitions and frequencies of its
// generation.

#include <string>

#include "engine/core/params.h"
#include "foundation/genotype_transitions.h"

class FtLineCross {
 public:
  // The line of the cross name (any letter case) at generation t.
  FtLineCross(const std::string& crossName, int t);

  bool RandomMated() const;
  // T_t(r): row g holds the genotype probabilities of a locus at fraction r
  // from one of genotype g (0 QQ, 1 Qq, 2 qq).
  GenotypeMatrix Transition(double r) const;
  // The single-locus frequencies of QQ, Qq, qq.
  const GenotypeVector& Frequencies() const { return frequencies_; }

 private:
  engine::params cross_;  // only the cross fields are set and read
  GenotypeVector frequencies_{};
};
