#pragma once
// Mendelian segregation tests of the markers for the map estimation.

#include "engine/modules/marker_segregation.h"

namespace engine {

struct genome_node;
struct individual;
struct markermap;
struct params;

// The flag a rejected marker gets.
inline constexpr int kRejectedMarker = -99;

// Tests every marker node from `first` on: stores chi-square in mxo and p in
// pxo, and sets the node's flag (its marker type on entry) to kRejectedMarker
// when p is below P->ordererseg, or when the marker is a dominant marker that
// the cross cannot inform. A score that says nothing in the cross
// (orderer_scores.h) is not counted. A map without a type table gives
// chi-square 0.
void segregation_tests(const individual* individuals, const markermap* map, const params* P,
                       genome_node* first);

}  // namespace engine
