#include "engine/modules/orderer_two_point.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/genotype_probs.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/modules/orderer_scores.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

// Class codes of the genotype columns: + 0, 0 1, - 2, not scored 3.
constexpr std::uint8_t kUnscored = 3;

std::uint8_t genotype_class(int code) {
  if (code < -2) return kUnscored;
  if (code > 0) return 0;
  return code == 0 ? 1 : 2;
}

// count x ln p, with 0 x ln 0 (and 0 x ln anything) counted as 0.
double loglik_term(double count, double p) { return count == 0.0 ? 0.0 : count * std::log(p); }

constexpr double kUnlinked = 0.5;

// The fraction of unlinked markers, with the log-likelihood of `scored`
// individuals at it.
double unlinked(double scored, double* loglik) {
  *loglik = loglik_term(scored, kUnlinked);
  return kUnlinked;
}

// A pair without an estimate: unlinked, over the individuals scored at both.
double no_estimate(const PairCounts& N, double* loglik) { return unlinked(N[0], loglik); }

// A pair of which no individual says anything (every one scored at both is
// in a class the cross cannot produce, or scored so that the cross cannot
// tell its classes apart): unlinked and scored as if it had no scores, so
// that such a marker weighs in the order search as a marker that is not
// scored at all.
double uninformed(double* loglik) { return unlinked(0.0, loglik); }

// A closed-form estimate beyond the range of recombination fractions (more
// recombinants than non-recombinants, as unlinked markers give by chance, or
// a formula without a value) means the pair is unlinked.
double within_range(double r) { return r >= 0.0 && r <= kUnlinked ? r : kUnlinked; }

// The log-likelihood of non non-recombinants of probability p_non and rec
// recombinants of probability p_rec. Where the two are equal (at 0.5), it is
// one term, so that every unlinked pair over the same individuals scores
// exactly alike in the order search.
double two_class_loglik(int non, double p_non, int rec, double p_rec) {
  if (p_non == p_rec) return loglik_term(non + rec, p_non);
  return loglik_term(non, p_non) + loglik_term(rec, p_rec);
}

// The closed form of a two-class pair: r = rec / (rec + non), at most 0.5,
// and its log-likelihood. An individual in a class the cross cannot produce
// counts as not scored.
double proportion_estimate(int rec, int non, double* loglik) {
  if (rec + non == 0) return uninformed(loglik);
  const double r = within_range(static_cast<double>(rec) / (rec + non));
  *loglik = two_class_loglik(non, 1.0 - r, rec, r);
  return r;
}

double ri_selfing_loglik(int rec, int non, double r) {
  return two_class_loglik(non, 1.0 / (2.0 * (1.0 + 2.0 * r)), rec, r / (1.0 + 2.0 * r));
}

double ri_sib_loglik(int rec, int non, double r) {
  return two_class_loglik(non, (1.0 + 2.0 * r) / (2.0 * (1.0 + 6.0 * r)), rec,
                          2.0 * r / (1.0 + 6.0 * r));
}

bool known_marker_type(int type) { return type == 0 || type == 1 || type == -1; }

// Recombinant inbred lines: rec = N3 + N7 (AA-bb, aa-BB), non = N1 + N9.
// A generation formula without a value (all scored lines recombinant) or
// beyond 0.5 (at least as many recombinant lines as non-recombinant ones)
// gives the estimate 0.5 of unlinked markers; a pair without a homozygous
// line at both is uninformed.
double recombinant_inbred_estimate(int generation, const PairCounts& N, double* loglik) {
  const int rec = N[3] + N[7];
  const int non = N[1] + N[9];
  if (rec + non == 0) return uninformed(loglik);
  switch (generation) {
    case 0:
      return proportion_estimate(rec, non, loglik);
    case 1: {
      const double r = within_range(static_cast<double>(rec) / (2.0 * non));
      *loglik = ri_selfing_loglik(rec, non, r);
      return r;
    }
    case 2: {
      const double r = within_range(static_cast<double>(rec) / (2.0 * (2.0 * non - rec)));
      *loglik = ri_sib_loglik(rec, non, r);
      return r;
    }
    default:
      return no_estimate(N, loglik);
  }
}

// The one-generation selfing matrix of the ten two-locus states AABB, AABb,
// AAbb, AaBB, AB/ab, Ab/aB, Aabb, aaBB, aaBb, aabb (0-based here), for the
// recombination fraction R of one meiosis.
using StateMatrix = std::array<std::array<double, 10>, 10>;

StateMatrix selfing_matrix(double R) {
  StateMatrix T{};
  for (int homozygote : {0, 2, 7, 9}) T[homozygote][homozygote] = 1.0;
  const auto single = [&T](int parent, int first, int last) {
    T[parent][first] = 0.25;
    T[parent][parent] = 0.5;
    T[parent][last] = 0.25;
  };
  single(1, 0, 2);  // AABb
  single(3, 0, 7);  // AaBB
  single(6, 2, 9);  // Aabb
  single(8, 7, 9);  // aaBb
  const double S = 1.0 - R;
  const auto double_heterozygote = [&T, R](int parent, double parental, double recombinant) {
    T[parent][0] = T[parent][9] = parental * parental / 4.0;
    T[parent][2] = T[parent][7] = recombinant * recombinant / 4.0;
    for (int single_heterozygote : {1, 3, 6, 8}) T[parent][single_heterozygote] = R * (1.0 - R) / 2.0;
    T[parent][4] = parental * parental / 2.0;
    T[parent][5] = recombinant * recombinant / 2.0;
  };
  double_heterozygote(4, S, R);  // coupling AB/ab
  double_heterozygote(5, R, S);  // repulsion Ab/aB
  return T;
}

// The observable class of a genotype class (0 +, 1 0, 2 -) under a marker
// type: type 1 merges + with 0, type -1 merges 0 with -.
int observable_class(int type, int cls) {
  if (type == 1) return cls == 2 ? 1 : 0;
  if (type == -1) return cls == 0 ? 0 : 1;
  return cls;
}

// The nine two-locus class probabilities AABB, AABb, AAbb, AaBB, AaBb, Aabb,
// aaBB, aaBb, aabb, in the order of N1 .. N9.
using ClassProbabilities = std::array<double, 9>;

// A selfed generation t: t - 1 rounds of selfing from the coupling F1, the
// state distribution being row 5 of T^(t-1) (one round for t below 2).
ClassProbabilities selfing_chain_classes(int t, double r) {
  const StateMatrix T = selfing_matrix(r);
  std::array<double, 10> state{};
  state[4] = 1.0;
  for (int round = 0; round < std::max(t - 1, 1); ++round) {
    std::array<double, 10> next{};
    for (int from = 0; from < 10; ++from) {
      if (state[from] == 0.0) continue;
      for (int to = 0; to < 10; ++to) next[to] += state[from] * T[from][to];
    }
    state = next;
  }
  return {state[0], state[1], state[2], state[3], state[4] + state[5],
          state[6], state[7], state[8], state[9]};
}

// Random-mated generations and the test crosses of selfed and random-mated
// lines to a parent are fitted with the genotype frequencies and the
// transition matrix that interval mapping uses for them: an F_t bred by
// random mating is the random union of two gametes of its accumulated
// fraction R_t, and a test cross's classes are the gametes of the tested
// line met by the tester's.
bool fits_interval_mapping_model(const params& P) {
  if (P.cross == kRandomMated) return true;
  return P.cross == kSelfed && (P.testcross == kTesterP1 || P.testcross == kTesterP2);
}

// P(class at i) x P(class at j | class at i) from interval mapping's model.
ClassProbabilities interval_mapping_classes(const params& P, double r) {
  GenotypeVector prior{};
  prior_genotype_probs(prior, &P);
  const GenotypeMatrix T = transition_matrix(&P, r);
  ClassProbabilities p{};
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) p[3 * a + b] = prior[a] * T[a][b];
  }
  return p;
}

// The pair counts and the class probabilities at r in the observable classes
// of the two marker types.
struct ObservableClasses {
  double counts[3][3] = {};
  double probs[3][3] = {};
};

ObservableClasses observable_classes(const params& P, int type_i, int type_j, const PairCounts& N,
                                     double r) {
  const ClassProbabilities p = fits_interval_mapping_model(P)
                                   ? interval_mapping_classes(P, r)
                                   : selfing_chain_classes(P.crossgen, r);
  ObservableClasses classes;
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      const int row = observable_class(type_i, a);
      const int column = observable_class(type_j, b);
      classes.counts[row][column] += N[1 + 3 * a + b];
      classes.probs[row][column] += p[3 * a + b];
    }
  }
  return classes;
}

// Some individual is scored at both markers in classes the cross produces.
// A class the cross cannot produce has probability 0 at every fraction; any
// fraction inside (0, 0.5) tells them.
bool has_producible_class(const params& P, int type_i, int type_j, const PairCounts& N) {
  const ObservableClasses classes = observable_classes(P, type_i, type_j, N, 0.25);
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      if (classes.probs[a][b] > 0.0 && classes.counts[a][b] > 0.0) return true;
    }
  }
  return false;
}

}  // namespace

double two_locus_loglik(const params* P, int type_i, int type_j, const PairCounts& N, double r) {
  const ObservableClasses classes = observable_classes(*P, type_i, type_j, N, r);
  // A class the cross cannot produce (a score of the tester's missing
  // homozygote in a test cross) says nothing about r: it is left out rather
  // than making every r impossible.
  double loglik = 0.0;
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      if (classes.probs[a][b] > 0.0) {
        loglik += loglik_term(classes.counts[a][b], classes.probs[a][b]);
      }
    }
  }
  return loglik;
}

double search_two_point_rf(const params* P, const PairCounts& N, double* r, int type_i,
                           int type_j) {
  double centre = 0.25;
  double step = 0.25;
  double best = 0.0;
  bool rose_to_top = false;
  for (int pass = 0; pass < 5; ++pass) {
    const double low = std::max(centre - step, 0.0);
    const double upper = std::min(centre + step, kUnlinked);
    step /= 10.0;
    double x = low + step;
    best = two_locus_loglik(P, type_i, type_j, N, x);
    double best_x = x;
    rose_to_top = false;
    for (;;) {
      x += step;
      if (x >= upper) {
        rose_to_top = upper == kUnlinked;
        break;
      }
      const double L = two_locus_loglik(P, type_i, type_j, N, x);
      if (!(L > best)) break;
      best = L;
      best_x = x;
    }
    centre = best_x;
  }
  // A likelihood still rising at the last grid point below 0.5 (which the
  // summed steps may place a rounding step below it) has its maximum at the
  // top of the range, within the last step: the pair is unlinked, as the
  // closed forms give it (within_range), not a fraction that a given map
  // writes as some 1,800 cM. Its log-likelihood is the one at 0.5 (the
  // likelihoods there differ in rounding only).
  if (rose_to_top) {
    *r = kUnlinked;
    return two_locus_loglik(P, type_i, type_j, N, kUnlinked);
  }
  *r = centre;
  return best;
}

double two_point_fraction(const params* P, const PairCounts& N, int type_i, int type_j,
                          double* loglik) {
  if (N[0] == 0) return no_estimate(N, loglik);
  switch (P->cross) {
    case kBackcrossP1:
      return proportion_estimate(N[2] + N[4], N[1] + N[5], loglik);
    case kBackcrossP2:
      return proportion_estimate(N[6] + N[8], N[5] + N[9], loglik);
    case kSelfed:
    case kRandomMated: {
      if (!known_marker_type(type_i) || !known_marker_type(type_j)) return no_estimate(N, loglik);
      if (uninformative_marker_type(*P, type_i) || uninformative_marker_type(*P, type_j) ||
          !has_producible_class(*P, type_i, type_j, N)) {
        return uninformed(loglik);
      }
      double r = 0.5;
      *loglik = search_two_point_rf(P, N, &r, type_i, type_j);
      return r;
    }
    case kRecombinantInbred:
      return recombinant_inbred_estimate(P->crossgen, N, loglik);
    default:
      return no_estimate(N, loglik);
  }
}

MarkerPairs::MarkerPairs(const params* P, genome_node** nodes, int M)
    : P_(P),
      nodes_(nodes),
      individuals_(P->individuals != nullptr ? P->nn : 0),
      classes_(static_cast<std::size_t>(M) * static_cast<std::size_t>(individuals_)),
      types_(static_cast<std::size_t>(M) + 1, 0) {
  const markermap* map = P->markermap;
  for (int i = 1; i <= M; ++i) {
    const genome_node* node = nodes[i];
    std::uint8_t* column = &classes_[column_start(i)];
    for (int k = 1; k <= individuals_; ++k) {
      const int code = P->individuals[k].genotypes[node->chromosome][node->marker];
      column[k - 1] = uninformative_score(*P, code) ? kUnscored : genotype_class(code);
    }
    if (map != nullptr && map->marker_types != nullptr && node->marker >= 1) {
      types_[i] = map->marker_types[node->chromosome][node->marker];
    }
  }
}

PairCounts MarkerPairs::counts(int i, int j) const {
  const std::uint8_t* a = &classes_[column_start(i)];
  const std::uint8_t* b = &classes_[column_start(j)];
  std::array<int, 16> tally{};
  for (int k = 0; k < individuals_; ++k) ++tally[4 * a[k] + b[k]];
  PairCounts N{};
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      const int count = tally[4 * x + y];
      N[1 + 3 * x + y] = count;
      N[0] += count;
    }
  }
  return N;
}

double MarkerPairs::estimate(int i, int j, double* loglik) const {
  const PairCounts N = counts(i, j);
  const double r = two_point_fraction(P_, N, type(i), type(j), loglik);
  const bool searched = P_->cross == kSelfed || P_->cross == kRandomMated;
  if (searched && engine_state().debug_level > 1 && r < 0.00006) {
    const char* name_i = nodes_[i]->name != nullptr ? nodes_[i]->name : "";
    const char* name_j = nodes_[j]->name != nullptr ? nodes_[j]->name : "";
    append_text_file(P_->error,
                     FormatText("\nNew: %s %s %3d %3d |%3d %3d %3d %3d %3d %3d %3d %3d %3d| %3d "
                                "%3d %8.6f %8.2f",
                                name_i, name_j, i, j, N[1], N[2], N[3], N[4], N[5], N[6], N[7],
                                N[8], N[9], type(i), type(j), r, *loglik));
  }
  return r;
}

}  // namespace engine
