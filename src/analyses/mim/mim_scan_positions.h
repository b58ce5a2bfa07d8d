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
// positive): on each chromosome in order, from `start` cM in steps of the
// walk step while below the chromosome's length; with fromFirstMarker the
// start counts from the chromosome's first marker.
std::vector<MimWalkPosition> GenomeWalk(const CSourceData& source, double start, double step,
                                        bool fromFirstMarker);

// IsQtlPositionFree for position x of chromosome c against the `count` QTL
// of the list, leaving the QTL with index `excluded` out of the comparison
// (-1 compares with every one).
int IsValidNewPosition(int c, double x, int count, const int* chromosomes, const double* positions,
                       double window, int widen, const CSourceData& source, int excluded);
