#pragma once
// The analysis classes of a cross for the QTL mixture fits of the interval
// mapping scans (Intscan, Jointscan): two QTL genotypes for backcrosses,
// test crosses to a parent and recombinant inbred lines, three (QQ, Qq, qq)
// for F2-type crosses.

namespace engine {

struct params;

// Analysis classes of the fits: the tester code of a test cross to a parent,
// else the cross code.
enum MixtureClass : int {
  kClassBackcrossP1 = 1,
  kClassBackcrossP2 = 2,
  kClassIntercross = 3,  // selfed, random-mated and Design III crosses
  kClassRandomMated = 4,
  kClassRecombinantInbred = 5,
};

// The class of the result row and its column titles: the tester code when it
// is 1 or 2, else the cross code.
int result_class(const params* P);

// The class of the design and the fits: as result_class, with random-mated
// crosses and Design III test crosses counted as intercrosses (3).
int fit_class(const params* P);

}  // namespace engine
