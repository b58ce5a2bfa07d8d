#pragma once
// Lookups and edits of the epistasis flags that the searches and the
// refinement keep per pair of QTL, in the pair order (0,1), (0,2), ...,
// (0,n-1), (1,2), ..., (n-2,n-1) of n QTL, and of the pair lists (first QTL,
// second QTL) of the refinement.

#include <vector>

#include "analyses/mim/mim_parameters.h"

// The 0-based place of pair (i, j), i < j, among the pairs of n QTL; -1 when
// (i, j) is not such a pair.
int GetEqpos(int n, int i, int j);

// The number of flagged pairs (flag 1) before pair k of n QTL, so that the
// active effect of pair k follows that many active pairs; -1 when k is not a
// pair of n QTL.
int GetZEqpos(int n, const int* flags, int k);

// GetEqpos and GetZEqpos for lookups that the caller's layout guarantees: a
// failed lookup ends the job with exit code 1 (ProcessExit) and the message
// "Error on excute GetEqpos function " (or "... GetZEqpos ..."), which the
// window that ran the job shows.
int RequireEqpos(int n, int i, int j);
int RequireZEqpos(int n, const int* flags, int k);

// Rewrites flags in place from the layout of `oldCount` QTL to that of
// `newCount` >= oldCount QTL: every pair of the old QTL keeps its flag,
// every pair with a new QTL gets 0. flags holds room for the new layout.
void RelayPairFlags(int oldCount, int* flags, int newCount);

// The flags of the pairs of qtlCount QTL from a pair list: the flag of pair
// (i, j) is 1 exactly when the list holds (i, j).
void PairListToFlags(const std::vector<MimQtlPair>& pairs, int* flags, int qtlCount);

// The index of the epistatic effect (kind, pair k) among the active
// epistatic effects of n QTL, counted kind by kind (AA, AD, DA, DD) and in
// pair order within a kind; -1 when it is not flagged.
int EpistasisIndex3G(int n, const int* const* kindFlags, int kind, int k);
