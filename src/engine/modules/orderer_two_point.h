#pragma once
// Two-point linkage of marker pairs for the map estimation: the counts of the
// genotype-class pairs of two markers, the maximum-likelihood recombination
// fraction for each cross with its log-likelihood, and the genotype classes
// of the markers of a node vector kept in one contiguous column per node.
//
// A genotype (engine genotype code) is scored when its code is at least -2;
// its class is its sign: + for AA and A-, 0 for Aa, - for aa and a-.

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

struct genome_node;
struct params;

// N[0]: individuals scored at both markers; N[1] .. N[9] by the pair of
// classes (class at i, class at j): (+,+), (+,0), (+,-), (0,+), (0,0), (0,-),
// (-,+), (-,0), (-,-).
using PairCounts = std::array<int, 10>;

// The recombination fraction of a pair with these counts and its
// log-likelihood. Backcrosses and recombinant inbred lines have closed forms,
// over the individuals in classes the cross produces; a closed form beyond
// 0.5, or without a value, gives 0.5 (unlinked) with the log-likelihood at
// 0.5. Selfed and random-mated generations use the grid search, which gives
// 0.5 likewise where the likelihood's maximum lies at 0.5. A pair of
// which no individual says anything (none scored at both in classes the
// cross produces, a marker that a test cross to a parent cannot read) gets
// 0.5 with log-likelihood 0, as a pair scored in no individual; a pair of an
// unknown cross, generation or marker type gets 0.5 with N0 ln 0.5. Terms
// 0 x ln 0 count as 0.
double two_point_fraction(const params* P, const PairCounts& N, int type_i, int type_j,
                          double* loglik);

// Five passes of a grid refinement of r in (0, 0.5) for the selfed (3) and
// random-mated (4) crosses of P; returns the largest log-likelihood found and
// leaves its r in *r (a multiple of 0.0000025 on the last grid). Where the
// likelihood still rises at the last grid point below 0.5, its maximum lies
// at the top of the range: *r is exactly 0.5, with the log-likelihood there.
double search_two_point_rf(const params* P, const PairCounts& N, double* r, int type_i,
                           int type_j);

// Log-likelihood of the pair counts at r under the two-locus genotype
// distribution of P's cross, with the classes that the marker types cannot
// tell apart merged (type 0 codominant, 1 AA and Aa merged, -1 Aa and aa
// merged). A selfed generation t is t - 1 rounds of selfing of the coupling
// double heterozygote (also when it is crossed to a later selfed generation
// or to the Design III backcrosses). A random-mated generation, and a
// selfed or random-mated line crossed to a parent, have the genotype
// frequencies and transition matrix of interval mapping
// (engine/core/genotype_probs.h): the random union of two gametes of the
// accumulated fraction R_t, and the gametes of the tested line met by the
// tester's. Classes the cross cannot produce are left out.
double two_locus_loglik(const params* P, int type_i, int type_j, const PairCounts& N, double r);

// The genotype classes of the markers of the nodes [1..M] of a node vector
// over the individuals of P, read once at each node's chromosome and marker
// (a score that says nothing in P's cross, orderer_scores.h, as not scored),
// and the marker types from P's map. A node's estimates follow its index.
class MarkerPairs {
 public:
  MarkerPairs(const params* P, genome_node** nodes, int M);

  int type(int i) const { return types_[static_cast<std::size_t>(i)]; }
  PairCounts counts(int i, int j) const;

  // The estimate for the markers of nodes i and j (two_point_estimate). At
  // debug level 2 and above a tight pair of a selfed or random-mated cross is
  // noted in P's log.
  double estimate(int i, int j, double* loglik) const;

 private:
  std::size_t column_start(int i) const {
    return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(individuals_);
  }

  const params* P_;
  genome_node** nodes_;
  int individuals_;
  std::vector<std::uint8_t> classes_;  // node-major: individuals_ entries per node
  std::vector<int> types_;             // [0..M]
};

}  // namespace engine
