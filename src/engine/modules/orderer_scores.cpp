#include "engine/modules/orderer_scores.h"

#include "engine/core/individual.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"

namespace engine {
namespace {

constexpr int kAMinus = 2;
constexpr int kaMinus = -2;
constexpr int kFewestTypedIndividuals = 10;
constexpr int kTooFewTyped = -99;

bool scored(int code) { return code >= kaMinus; }

// The cross produces no aa (no AA): its two classes are those of a
// backcross to P1 (to P2).
bool produces_no_aa(const params& P) {
  return (P.cross == kBackcrossP1 && P.testcross == kNoTester) ||
         ((P.cross == kSelfed || P.cross == kRandomMated) && P.testcross == kTesterP1);
}

bool produces_no_AA(const params& P) {
  return (P.cross == kBackcrossP2 && P.testcross == kNoTester) ||
         ((P.cross == kSelfed || P.cross == kRandomMated) && P.testcross == kTesterP2);
}

// The scored individuals of one marker: those whose score says something,
// those whose score does not, and the dominant scores among the first.
struct MarkerScores {
  int informative = 0;
  int uninformative = 0;
  bool a_minus = false;
  bool not_a_minus = false;
};

MarkerScores marker_scores(const params& P, int i, int j) {
  MarkerScores scores;
  for (int k = 1; k <= P.nn; ++k) {
    const int code = P.individuals[k].genotypes[i][j];
    if (!scored(code)) continue;
    if (uninformative_score(P, code)) {
      ++scores.uninformative;
      continue;
    }
    ++scores.informative;
    if (code == kAMinus) scores.a_minus = true;
    if (code == kaMinus) scores.not_a_minus = true;
  }
  return scores;
}

// The type of the informative scores: a cross leaves only one kind of
// dominant score informative.
int informative_type(const MarkerScores& scores) {
  if (scores.informative < kFewestTypedIndividuals) return kTooFewTyped;
  if (scores.not_a_minus) return -1;
  return scores.a_minus ? 1 : 0;
}

}  // namespace

bool uninformative_score(const params& P, int code) {
  return (code == kAMinus && produces_no_aa(P)) || (code == kaMinus && produces_no_AA(P));
}

bool uninformative_marker_type(const params& P, int type) {
  return (type == 1 && produces_no_aa(P)) || (type == -1 && produces_no_AA(P));
}

void read_orderer_marker_types(const params* P) {
  markermap* map = P->markermap;
  if (map == nullptr || map->marker_types == nullptr || P->individuals == nullptr) return;
  for (int i = 1; i <= map->chromosomes; ++i) {
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
      const MarkerScores scores = marker_scores(*P, i, j);
      if (scores.informative > 0 && scores.uninformative > 0) {
        map->marker_types[i][j] = informative_type(scores);
      }
    }
  }
}

}  // namespace engine
