#pragma once
// The QTL-genotype probabilities of an individual at every integer cM
// position of the map, from its marker codes, for crosses of two genotypes
// (type 1, backcross) or three (type 2, intercross).
//
// Marker codes: type 1: 1 genotype 1, 2 genotype 2, 3 either; type 2: 1, 2,
// 3 one genotype each, 4 genotypes 1 or 2, 5 genotypes 2 or 3, 6 any. A
// code above the genotype count is not fully informative.
//
// Each marker has a left and a right vector: from the marker, a walk goes
// outward while the markers are not fully informative and the chromosome
// goes on with a recombination fraction below 0.5; from the marker reached
// (its compatibility: 1 for each genotype its code allows) the vector is
// carried back one interval at a time through the transition matrix and
// the compatibility of each marker on the way. At a position x, the left
// vector of the interval's left marker and the right vector of its right
// marker are carried to x over the Haldane fractions of their integer
// distances, and the probability of genotype g is proportional to its
// prior times both.

#include <array>
#include <vector>

#include "analyses/multi_location/marker_map.h"
#include "analyses/multi_location/qtl_genotype_grid.h"

namespace multi_location {

class MarkerGenotypeProbabilities {
 public:
  // type 1 or 2; priors[g - 1] of each genotype.
  MarkerGenotypeProbabilities(const MarkerMap& map, int type, const std::vector<double>& priors);

  // Fills individual i of the grid from its codes[1..markers] (index 0
  // unused). Where the codes contradict each other (a sum of 0) the
  // probabilities stay 0.
  void Fill(int individual, const std::vector<int>& codes, QtlGenotypeGrid& grid) const;

 private:
  using Vector = std::array<double, 3>;
  using Transition = std::array<Vector, 3>;

  Transition TransitionOver(double fraction) const;
  Vector Compatibility(int code) const;
  bool FullyInformative(int code) const { return code <= genotypes_; }
  // v := T v, element by element times the compatibility c.
  Vector Carry(const Transition& t, const Vector& v, const Vector& c) const;
  void SideVectors(const std::vector<int>& codes, int chromosome, std::vector<Vector>& left,
                   std::vector<Vector>& right) const;

  const MarkerMap& map_;
  int type_;
  int genotypes_;
  std::vector<double> priors_;
  std::vector<Transition> markerInterval_;  // [m]: between markers m and m + 1
  std::vector<Transition> overDistance_;    // [d]: over d cM, d = 0..kMaxPosition
};

}  // namespace multi_location
