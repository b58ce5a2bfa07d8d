#pragma once
// The Design III path of the MIM window, run on its worker (D3MimThreadProc)
// one phase at a time on the record's model table through the working QTL
// layout (places and effect flags). Models are compared by an information criterion; a new
// main QTL is found by genome scans over the gaps between the QTL of the
// model, epistatic effects by trying every free pair, and QTL and epistatic
// effects are dropped one at a time.
//
//   phase 1  New Model: the first QTL by a genome scan
//         2  Estimate Model: one fit
//         3  QTL Effects: every effect group left out in turn ("qtltestall.txt")
//         4  Refine: each QTL moved to its best place between its neighbours
//         5  Refine: a new main QTL, kept when it gains enough
//         6  Refine: epistatic effects added while one gains
//         7  Refine: the first QTL whose removal costs too little is removed
//         8  Refine: epistatic effects removed while that lowers the criterion
//         9  Summary: a full fit, "DiiiMimSum.txt", and with d3ProduceGraph
//            the profile of each QTL in "DiiiMimGrap.txt"
//
// The phases write their search logs ("new-inter-result.txt",
// "inter-result.txt", "new-main-qtl-%d.txt", "epi-123.txt") and the graph
// file "DiiiMimGrap.txt" in the current directory (design3_reports.h).
//
// A phase ends at the first fit after the stop flag was set. A stopped
// phase leaves the working layout as the phase found it only where
// it says so (the position scans); the window restores d3QtlCount and the
// working layout from its own copy after every stopped phase.
//
// With a permutation criterion (mimCriterion 7 to 11) a gain must reach the
// threshold of "D3ThresholdVals.txt", which holds LOD values: the gain, a
// difference of -2 ln L, is compared with 2 ln 10 times the threshold.

#include "analyses/mim_workbench/design3_job_record.h"

// Runs the phase d3Phase (1 to 9; any other runs nothing). Phase 3 throws
// FileError when it cannot create its report.
void RunD3Phase(D3JobRecord& record);

// -2 ln L plus the penalty of every active effect of the model of
// d3QtlCount QTL after its last fit.
double D3Criterion(const D3JobRecord& record, double logLikelihood);

// The threshold a gain must reach: 0 without a permutation criterion.
double D3GainThreshold(const D3JobRecord& record);

// Copies QTL 0 .. m-1 (chromosome, position, main-effect flags) and the
// first m(m-1)/2 pair flags of each kind from the working layout to the
// saved one, or back.
void SaveD3Spec(D3JobRecord& record, int m);
void RestoreD3Spec(D3JobRecord& record, int m);

// Removes QTL i from the working layout: the later QTL move down,
// the pair flags of pairs without i move to the same QTL's pair among m - 1,
// those of i's pairs go; d3QtlCount decreases by 1.
void RemoveD3Qtl(D3JobRecord& record, int i);
