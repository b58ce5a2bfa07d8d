#pragma once
// Where the MIM searches put candidate QTL: the walks over the genome and
// the test whether a position is free for a new QTL (the range in which one
// QTL of a list may move between its neighbours is GetQtlScanPositions,
// qtl_scan_positions.h).

#include <vector>

class CSourceData;

struct MimWalkPosition {
  int chromosome;   // 0-based
  double position;  // cM
};

// The positions of a genome walk at `step` cM (none for a step that is not
// positive): on each chromosome in order, from `start` cM right of its first
// marker in steps of the walk step while below its last marker, so that a
// chromosome whose first marker lies above 0 cM is walked to its end too.
std::vector<MimWalkPosition> GenomeWalk(const CSourceData& source, double start, double step);

// IsQtlPositionFree for position x of chromosome c against the `count` QTL
// of the list, leaving the QTL with index `excluded` out of the comparison
// (-1 compares with every one).
int IsValidNewPosition(int c, double x, int count, const int* chromosomes, const double* positions,
                       double window, int widen, const CSourceData& source, int excluded);
