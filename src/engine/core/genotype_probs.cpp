#include "engine/core/genotype_probs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/map_function.h"
#include "engine/core/params.h"

namespace engine {
namespace {

constexpr GenotypeMatrix kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr GenotypeVector kOnes = {1, 1, 1};

bool fully_informative(int code) { return code == 1 || code == 0 || code == -1; }

// Which classes a genotype code allows: 1 QQ; 0 Qq; -1 qq; 2 QQ or Qq; -2 Qq
// or qq; anything else all three.
std::array<bool, 3> allowed_classes(int code) {
  switch (code) {
    case 1:
      return {true, false, false};
    case 0:
      return {false, true, false};
    case -1:
      return {false, false, true};
    case 2:
      return {true, true, false};
    case -2:
      return {false, true, true};
    default:
      return {true, true, true};
  }
}

// The genotype code of the node's marker in the individual, or a code that
// restricts nothing for a telomere interval or a test position.
int code_at(const individual& one, const genome_node* node) {
  constexpr int kNoCode = -3;
  return node->marker >= 1 ? one.genotypes[node->chromosome][node->marker] : kNoCode;
}

// A := A T with the columns the code excludes left at 0.
void multiply_masked(GenotypeMatrix& A, const GenotypeMatrix& T, int code) {
  const std::array<bool, 3> allowed = allowed_classes(code);
  GenotypeMatrix product{};
  for (int j = 0; j < 3; ++j) {
    if (!allowed[j]) continue;
    for (int i = 0; i < 3; ++i) {
      product[i][j] = A[i][0] * T[0][j] + A[i][1] * T[1][j] + A[i][2] * T[2][j];
    }
  }
  A = product;
}

// The recombination fraction over a distance. A distance whose fraction the
// map function takes beyond 0.5 (Morgan's beyond 50 cM, in an interval it
// leaves unlinked) is unlinked: 0.5.
double fraction_of(double morgans) {
  return std::min(mapfunc_convert(morgans, kMorgansToFraction), 0.5);
}

// The tester of a test cross as a parent, when it is one.
bool tester_parent(int testcross, CrossParent& parent) {
  if (testcross != kTesterP1 && testcross != kTesterP2) return false;
  parent = testcross == kTesterP1 ? CrossParent::kFirst : CrossParent::kSecond;
  return true;
}

GenotypeMatrix random_mated_transition(const params& P, double r) {
  if (P.testcross == kNoTester) {
    return RandomUnionTransition(RandomMatedGameteFraction(r, P.crossgen));
  }
  CrossParent tester;
  if (!tester_parent(P.testcross, tester)) return GenotypeMatrix{};
  return RandomMatedTestcrossTransition(r, P.crossgen, tester);
}

GenotypeMatrix selfed_cross_transition(const params& P, double r) {
  GenotypeMatrix T{};
  const int t = P.crossgen;
  if (P.testcross == kNoTester || P.testcross == kDesignIII || t < P.testgen) {
    selfed_transition(T, r, t);
  } else if (P.testcross == kTesterP1 || P.testcross == kTesterP2) {
    testcross_transition(T, r, t, P.testcross);
  }
  return T;  // a selfed tester of a generation at or before the line's: no matrix
}

// The test-cross and Design III adjustment: the matrix applied to the
// posterior and the vector that closes the sweeps.
struct Adjustment {
  GenotypeMatrix M = kIdentity;
  GenotypeVector c = kOnes;
};

// G of a Design III individual's backcross group.
GenotypeMatrix design_iii_group(int group) {
  switch (group) {
    case 1:
      return {{{1, 0, 0}, {0.5, 0.5, 0}, {0, 1, 0}}};
    case 2:
      return {{{0, 1, 0}, {0, 0.5, 0.5}, {0, 0, 1}}};
    default:
      return kIdentity;
  }
}

Adjustment adjustment_for(const params& P, int group) {
  Adjustment a;
  const int t = P.crossgen;
  const int t2 = P.testgen;
  if (P.cross != kSelfed || (P.testcross != kSelfedTester && P.testcross != kDesignIII) ||
      t >= t2) {
    return a;
  }
  a.M = FurtherSelfing(t2 - t);
  if (P.testcross == kDesignIII) {
    // Row i of G is the class distribution of the backcross progeny of class
    // i; followed by the selfing, the posterior goes through M G^T, whose
    // columns are distributions, so the probabilities keep their sum of 1.
    const GenotypeMatrix G = design_iii_group(group);
    GenotypeMatrix product{};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k) product[i][j] += a.M[i][k] * G[j][k];
      }
    }
    a.M = product;
    a.c = SelfedFrequencies(t);
  }
  return a;
}

bool is_identity(const GenotypeMatrix& M) { return M == kIdentity; }

// Transition matrices of the intervals the sweeps cross, by step outward from
// the point: computed on demand, and kept for the first kSteps steps on
// either side so that one test position serves all individuals with one
// computation per interval.
template <bool kMemo>
class Transitions {
 public:
  explicit Transitions(const params& P) : P_(P) {}

  const GenotypeMatrix& left(int step, const genome_node* node) {
    return at(left_, left_ready_, step, node->distance);
  }
  // `before` is the node whose interval leads to the step's node.
  const GenotypeMatrix& right(int step, const genome_node* before) {
    return at(right_, right_ready_, step, before->distance);
  }

 private:
  static constexpr int kSteps = kMemo ? 32 : 0;

  const GenotypeMatrix& at(std::array<GenotypeMatrix, kSteps>& kept,
                           std::array<bool, kSteps>& ready, int step, double distance) {
    if constexpr (kMemo) {
      if (step < kSteps) {
        if (!ready[step]) {
          kept[step] = transition_matrix(&P_, fraction_of(distance));
          ready[step] = true;
        }
        return kept[step];
      }
    }
    scratch_ = transition_matrix(&P_, fraction_of(distance));
    return scratch_;
  }

  const params& P_;
  std::array<GenotypeMatrix, kSteps> left_{};
  std::array<GenotypeMatrix, kSteps> right_{};
  std::array<bool, kSteps> left_ready_{};
  std::array<bool, kSteps> right_ready_{};
  GenotypeMatrix scratch_{};
};

// The probabilities of one individual at the point, in `prior` on return.
template <class Sweeps>
void probabilities_at(const params& P, const genome_node* point, const individual& one,
                      const Adjustment& adjustment, const GenotypeVector& cross_prior,
                      Sweeps& transitions, GenotypeVector& result) {
  const int point_code = code_at(one, point);
  if (fully_informative(point_code)) {
    result = {0, 0, 0};
    result[1 - point_code] = 1.0;  // code 1 is QQ, 0 Qq, -1 qq
    return;
  }
  GenotypeMatrix L = kIdentity;
  GenotypeMatrix R = kIdentity;
  if (point_code == 2) L[kqq][kqq] = 0.0;
  if (point_code == -2) L[kQQ][kQQ] = 0.0;

  int step = 0;
  for (const genome_node* n = point->prev; n != nullptr && n->chromosome == point->chromosome;
       n = n->prev, ++step) {
    const int code = code_at(one, n);
    multiply_masked(L, transitions.left(step, n), code);
    if (fully_informative(code)) break;
  }
  // The right sweep follows the links from the point outward and takes each
  // interval from the node it came from, not from n->prev: a test position
  // is not linked into the list from its neighbours.
  step = 0;
  const genome_node* before = point;
  for (const genome_node* n = point->next; n != nullptr && n->chromosome == point->chromosome;
       before = n, n = n->next, ++step) {
    const int code = code_at(one, n);
    multiply_masked(R, transitions.right(step, before), code);
    if (fully_informative(code)) break;
  }
  GenotypeVector left{};
  GenotypeVector right{};
  matrix_vector3(left, L, adjustment.c);
  matrix_vector3(right, R, adjustment.c);
  result = cross_prior;
  cond_prob(&P, adjustment.M, result, right, left);
}

// The cross as the first output of qtl_genotype_probs sees it: a test cross
// counts as a backcross to its tester; Design III and random-mated
// generations count as selfed ones.
int effective_cross(const params& P) {
  int cross = P.cross;
  if (P.testcross == kTesterP1 || P.testcross == kTesterP2) cross = P.testcross;
  if (P.testcross == kDesignIII || cross == kRandomMated) cross = kSelfed;
  return cross;
}

}  // namespace

void qtl_genotype_probs(const params* P, double* A, double* B, int n,
                        const individual* individuals, const genome_node* node, double d1,
                        double d2) {
  const bool first_is_qq = effective_cross(*P) == kBackcrossP2;
  GenotypeVector cross_prior{};
  prior_genotype_probs(cross_prior, P);
  const std::array<Adjustment, 3> adjustments = {adjustment_for(*P, 0), adjustment_for(*P, 1),
                                                 adjustment_for(*P, 2)};
  Transitions<true> transitions(*P);
  const SplicedTestPosition spliced(node, d1, d2);
  GenotypeVector p{};
  for (int i = 1, k = 0; i <= n; ++i) {
    const individual& one = individuals[i];
    if (one.in_use != 'y') continue;
    const int group = one.group == 1 || one.group == 2 ? one.group : 0;
    probabilities_at(*P, spliced.point(), one, adjustments[group], cross_prior, transitions, p);
    ++k;
    A[k] = first_is_qq ? p[kqq] : p[kQQ];
    B[k] = p[kQq];
  }
}

double expected_genotype_value(const params* P, const individual* individuals, int i,
                               const genome_node* node) {
  double pQQ = 0.0;
  double pQq = 0.0;
  double pqq = 0.0;
  genotype_probs_at(P, node, individuals, i, &pQQ, &pQq, &pqq);
  return pQQ - pqq;
}

void genotype_probs_at(const params* P, const genome_node* node, const individual* individuals,
                       int i, double* pQQ, double* pQq, double* pqq) {
  const individual& one = individuals[i];
  GenotypeVector cross_prior{};
  prior_genotype_probs(cross_prior, P);
  Transitions<false> transitions(*P);
  GenotypeVector p{};
  probabilities_at(*P, node, one, adjustment_for(*P, one.group), cross_prior, transitions, p);
  *pQQ = p[kQQ];
  *pQq = p[kQq];
  *pqq = p[kqq];
}

void cond_prob(const params* P, const GenotypeMatrix& M, GenotypeVector& prior,
               GenotypeVector& right, GenotypeVector& left) {
  double sum = 0.0;
  for (int k = 0; k < 3; ++k) {
    right[k] = prior[k] * right[k] * left[k];
    sum += right[k];
  }
  if (sum == 0.0) {
    if (P->Verbosity == 1) console_printf("\ndenom = 0.0 in cond_prob...");
    sum = 1.0;
  }
  for (int k = 0; k < 3; ++k) left[k] = right[k] / sum;
  if (is_identity(M)) {
    prior = left;
  } else {
    matrix_vector3(prior, M, left);
  }
}

void prior_genotype_probs(GenotypeVector& prior, const params* P) {
  const int t = P->crossgen;
  prior = {0, 0, 0};
  switch (P->cross) {
    case kBackcrossP1:
      prior = BackcrossFrequencies(t, CrossParent::kFirst);
      break;
    case kBackcrossP2:
      prior = BackcrossFrequencies(t, CrossParent::kSecond);
      break;
    case kSelfed:
    case kRandomMated:
      if (P->testcross == kTesterP1) {
        prior = {0.5, 0.5, 0.0};
      } else if (P->testcross == kTesterP2) {
        prior = {0.0, 0.5, 0.5};
      } else if (P->cross == kRandomMated) {
        prior = {0.25, 0.5, 0.25};
      } else {
        prior = SelfedFrequencies(t);
      }
      break;
    case kRecombinantInbred:
      prior = {0.5, 0.0, 0.5};
      break;
    default:
      break;
  }
}

SplicedTestPosition::SplicedTestPosition(const genome_node* node, double d1, double d2) {
  t1_.chromosome = t2_.chromosome = node->chromosome;
  t1_.marker = node->marker;
  t2_.marker = kTestPositionMarker;
  t1_.distance = d1;
  t2_.distance = d2;
  t1_.prev = node->prev;
  t1_.next = &t2_;
  t2_.prev = &t1_;
  t2_.next = node->next;
}

GenotypeMatrix transition_matrix(const params* P, double r) {
  switch (P->cross) {
    case kBackcrossP1:
      return BackcrossTransition(r, P->crossgen, CrossParent::kFirst);
    case kBackcrossP2:
      return BackcrossTransition(r, P->crossgen, CrossParent::kSecond);
    case kSelfed:
      return selfed_cross_transition(*P, r);
    case kRandomMated:
      return random_mated_transition(*P, r);
    case kRecombinantInbred:
      return RecombinantInbredTransition(r, P->crossgen);
    default:
      return GenotypeMatrix{};
  }
}

void transition_step(const params* P, GenotypeMatrix& A, double r, int code) {
  multiply_masked(A, transition_matrix(P, r), code);
}

void selfed_transition(GenotypeMatrix& T, double r, int t) { T = SelfedTransition(r, t); }

void testcross_transition(GenotypeMatrix& T, double r, int t, int tester) {
  CrossParent parent;
  T = tester_parent(tester, parent) ? SelfedTestcrossTransition(r, t, parent) : GenotypeMatrix{};
}

void copy_matrix3(GenotypeMatrix& to, const GenotypeMatrix& from) { to = from; }

void add_product3(GenotypeMatrix& C, const GenotypeMatrix& A, const GenotypeMatrix& B) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      C[i][j] += A[i][0] * B[0][j] + A[i][1] * B[1][j] + A[i][2] * B[2][j];
    }
  }
}

void matrix_vector3(GenotypeVector& w, const GenotypeMatrix& M, const GenotypeVector& v) {
  for (int i = 0; i < 3; ++i) w[i] = M[i][0] * v[0] + M[i][1] * v[1] + M[i][2] * v[2];
}

}  // namespace engine
