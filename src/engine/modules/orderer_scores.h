#pragma once
// How the map estimation reads a marker's scores in the cross of its run. A
// dominant score that cannot tell apart the two classes the cross produces
// says nothing: A- (AA or Aa) where the cross produces no aa (backcrosses and
// test crosses to P1), a- (Aa or aa) where it produces no AA (backcrosses and
// test crosses to P2). Such a score is read as missing, in the marker's type,
// its segregation test and every pair, so that one stray call costs nothing.
// A marker without any other score keeps the type the data reader gave it
// and is rejected by the segregation tests, as a dominant marker that the
// cross cannot inform.
//
// Scores are engine genotype codes: 1 AA, 0 Aa, -1 aa, 2 A-, -2 a-, -3
// missing.

namespace engine {

struct params;

// The score says nothing in P's cross.
bool uninformative_score(const params& P, int code);

// A marker of this type (1 scored A-, -1 scored a-) says nothing in P's
// cross.
bool uninformative_marker_type(const params& P, int type);

// Gives the markers of P's map that have both informative and uninformative
// scores over P's individuals the type of their informative scores: -99 with
// fewer than 10 of them, -1 (1) when they include an a- (A-) score, else 0.
// Every other marker keeps its type.
void read_orderer_marker_types(const params* P);

}  // namespace engine
