/*
 * Counts each marker's scored individuals in three classes, hands the counts and the marker type
 * to segregation_test, and keeps the results in the node, where a failed marker's flag becomes
 * kRejectedMarker.
 */
#include "engine/modules/orderer_segregation.h"

#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/modules/orderer_scores.h"

namespace engine {
namespace {

// A dominant marker that this cross and tester leave without information;
// recombinant inbred lines with a tester count as test crosses here.
bool uninformative_dominant(const params* P, int flag) {
  if (uninformative_marker_type(*P, flag)) return true;
  if (P->cross != kRecombinantInbred) return false;
  return (flag == 1 && P->testcross == kTesterP1) || (flag == -1 && P->testcross == kTesterP2);
}

}  // namespace

void segregation_tests(const individual* individuals, const markermap* map, const params* P,
                       genome_node* first) {
  for (genome_node* node = first; node != nullptr; node = node->next) {
    if (map->marker_types == nullptr) {
      node->mxo = 0.0;
      node->pxo = 1.0;
    } else {
      int observed[3] = {0, 0, 0};
      for (int k = 1; k <= P->nn; ++k) {
        const int code = individuals[k].genotypes[node->chromosome][node->marker];
        if (code < -2 || uninformative_score(*P, code)) continue;
        // Dominant scores share the slot of the homozygote they include: 1 and 2 go to slot 0, 0
        // to slot 1, -1 and -2 to slot 2.
        ++observed[code > 0 ? 0 : (code == 0 ? 1 : 2)];
      }
      const SegregationTest test =
          segregation_test(P, map->marker_types[node->chromosome][node->marker], observed);
      node->mxo = test.chi_square;
      node->pxo = test.p_value;
    }
    // Written as a negated >= so that a p that is not a number also rejects. A flag of -99 matches
    // neither dominant type below, so a rejection stands.
    if (!(node->pxo >= P->ordererseg)) node->qtl_flag = kRejectedMarker;
    if (uninformative_dominant(P, node->qtl_flag)) node->qtl_flag = kRejectedMarker;
  }
}

}  // namespace engine
