#pragma once
// The candidate positions for moving one QTL of a list along its chromosome
// without passing its neighbours.

#include <vector>

class CSourceData;

// The test positions of QTL q of a list of `count` QTL (0-based chromosome
// indexes and positions in cM): start, start + step, start + 2 step, ...,
// each below the end. The range runs from the first marker of q's chromosome
// over the chromosome's length; a listed QTL on the same chromosome left of
// q (and right of the start so far) moves the start to the right flanking
// marker of its interval, one right of q (and left of the end so far) moves
// the end to its left flanking marker. Empty when the range leaves no room,
// q's chromosome is not one of the data set or the step is not positive.
std::vector<double> GetQtlScanPositions(int q, const CSourceData& source, int count,
                                        const int* chromosomes, const double* positions,
                                        double step);
