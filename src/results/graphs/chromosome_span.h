#pragma once
// The stretch of a chromosome that its graph panels show: from the lowest to
// the highest position it holds, over its markers and the profile points of
// every trait. A map listed out of order (50, 90, 50, 50 cM) thus gets a panel
// from 50 to 90 cM, not one from its first marker to its last, and a profile
// that reaches past the markers stays on its own panel. The result graph, the
// one-page graph and the pictures of the headless chain all take it from here.

#include "results/mapping_result.h"

struct ChromosomeSpan {
  double start = 0.0;
  double end = 0.0;
};

// The span of chromosome k (0-based); 0 to 0 when it holds no position.
ChromosomeSpan ChromosomeSpanOf(const CMappingResult& result, int k);
