#pragma once
// Conditional QTL genotype probabilities: for an individual, the
// probabilities of the three QTL genotypes QQ, Qq and qq at a point of the
// genome given its marker genotypes on the same chromosome.
//
// From the point, a left and a right sweep multiply the transition matrices
// of the cross interval by interval, each restricted to the classes the next
// marker's genotype code allows, and stop after a fully informative marker
// (code 1, 0 or -1). The two sweeps and the genotype frequencies of the cross
// give the posterior (cond_prob); test crosses and Design III adjust it.
//
// Classes are indexed 0 QQ, 1 Qq, 2 qq (genotype codes 1, 0 and -1 of the
// analyses). Row i of a transition matrix gives the class probabilities at
// the next locus outward when the class at the nearer locus is i.

#include <array>

#include "engine/core/genome_node.h"
#include "foundation/genotype_transitions.h"

namespace engine {

struct params;
struct individual;

using GenotypeVector = ::GenotypeVector;
using GenotypeMatrix = ::GenotypeMatrix;

enum GenotypeClass : int { kQQ = 0, kQq = 1, kqq = 2 };

// The marker number of a test position node.
inline constexpr int kTestPositionMarker = -10;

// The probabilities of QQ and Qq of every individual in use at a test
// position d1 Morgans right of `node` (a marker or a left telomere interval)
// and d2 Morgans left of the next node: A[k] = P(QQ) (P(qq) when the cross is
// effectively a backcross to P2) and B[k] = P(Qq) for the k-th individual of
// individuals[1..n] whose `in_use` is 'y'. The list is only read.
void qtl_genotype_probs(const params* P, double* A, double* B, int n,
                        const individual* individuals, const genome_node* node, double d1,
                        double d2);

// P(QQ) - P(qq) of individual i at the marker's node: what the analyses use
// in place of a marker genotype that is missing or scored dominantly.
double expected_genotype_value(const params* P, const individual* individuals, int i,
                               const genome_node* node);

// The three probabilities of individual i at the node.
void genotype_probs_at(const params* P, const genome_node* node, const individual* individuals,
                       int i, double* pQQ, double* pQq, double* pqq);

// The posterior from the prior and the two sweep vectors, then M applied:
// prior := M (prior x right x left / its sum). right and left are overwritten.
// A sum of 0 gives zeros (with a message on the console when Verbosity is 1).
void cond_prob(const params* P, const GenotypeMatrix& M, GenotypeVector& prior,
               GenotypeVector& right, GenotypeVector& left);

// The genotype frequencies of the cross.
void prior_genotype_probs(GenotypeVector& prior, const params* P);

// A test position d1 Morgans right of a node and d2 Morgans left of the
// next one, for the probability sweeps: t1 (a copy of the node's place, d1
// long) and t2 (the test position, d2 long) lead outward to the node's
// neighbours, while the list itself is left as it is, so that any number of
// threads may place test positions on one list at the same time.
class SplicedTestPosition {
 public:
  SplicedTestPosition(const genome_node* node, double d1, double d2);
  SplicedTestPosition(const SplicedTestPosition&) = delete;
  SplicedTestPosition& operator=(const SplicedTestPosition&) = delete;

  const genome_node* point() const { return &t2_; }

 private:
  genome_node t1_{};
  genome_node t2_{};
};

// The cross's transition matrix T over an interval of recombination fraction
// r, its columns restricted by the genotype code; then A := A T.
void transition_step(const params* P, GenotypeMatrix& A, double r, int code);

// The cross's transition matrix over an interval of recombination fraction r
// (foundation/genotype_transitions.h by the cross fields of the block).
GenotypeMatrix transition_matrix(const params* P, double r);

// The two-locus transition matrix of an F_t line derived by selfing from the
// F1 (generation 1, the F1 itself, has no segregation: the identity).
void selfed_transition(GenotypeMatrix& T, double r, int t);

// The transition matrix of the test cross of a selfed generation t to tester
// 1 (P1) or 2 (P2); zeros for any other tester.
void testcross_transition(GenotypeMatrix& T, double r, int t, int tester);

// 3 x 3 helpers: to := from; C := C + A B; w := M v.
void copy_matrix3(GenotypeMatrix& to, const GenotypeMatrix& from);
void add_product3(GenotypeMatrix& C, const GenotypeMatrix& A, const GenotypeMatrix& B);
void matrix_vector3(GenotypeVector& w, const GenotypeMatrix& M, const GenotypeVector& v);

}  // namespace engine
