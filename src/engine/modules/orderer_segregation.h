#pragma once
// Mendelian segregation tests of the markers for the map estimation.

namespace engine {

struct genome_node;
struct individual;
struct markermap;
struct params;

// The flag a rejected marker gets.
inline constexpr int kRejectedMarker = -99;

// The chi-square statistic of one marker's observed classes against the
// class frequencies of the cross, by the marker type, and its degrees of
// freedom (the observable classes with a positive expectation, less one).
struct SegregationTest {
  double chi_square = 0.0;
  int degrees_of_freedom = 0;
  double p_value = 1.0;
};

// The test of a marker of type `type` with o[0] individuals in class +, o[1]
// in class 0 and o[2] in class -. A type other than 0, 1 and -1 gives
// chi-square -1 and p 1.
SegregationTest segregation_test(const params* P, int type, const int observed[3]);

// Tests every marker node from `first` on: stores chi-square in mxo and p in
// pxo, and sets the node's flag (its marker type on entry) to kRejectedMarker
// when p is below P->ordererseg, or when the marker is a dominant marker that
// the cross cannot inform. A map without a type table gives chi-square 0.
void segregation_tests(const individual* individuals, const markermap* map, const params* P,
                       genome_node* first);

}  // namespace engine
