#pragma once
// The parameter layout that the MIM models share: m QTL, their pairs (i, j),
// i < j, in the order (0,1), (0,2), ..., (0,m-1), (1,2), ..., (m-2,m-1), and
// 1-based parameter numbers of which t <= m is the main effect of QTL t and
// t > m pair t - m.

#include <vector>

struct MimQtlPair {
  int first;
  int second;
};

// The number of flags equal to 1 (any other value leaves an effect out).
int CountActiveFlags(const std::vector<int>& flags);

// The pairs of m QTL in pair order.
std::vector<MimQtlPair> MimQtlPairs(int qtlCount);

// The 0-based number of pair (i, j), 0 <= i < j < m, in pair order.
inline int MimPairNumber(int i, int j, int m) { return i * (2 * m - i - 1) / 2 + (j - i - 1); }

// The 1-based parameter number of 1-based QTL (i, j) among m QTL: 0 for
// (0, 0), i for (i, 0), m + 1 + the pair's number for a pair i < j, and 0
// when (i, j) is not a pair of m QTL.
int QtlPairToParamIndex(int i, int j, int m);

// The 0-based QTL (i, j) of pair number k among m QTL; i and j are left
// alone when k is not a pair number.
void PairNumberToQtls(int k, int m, int& i, int& j);

// The pair number of 0-based QTL i < j among m QTL; 0 when (i, j) is not a
// pair.
int QtlsToPairNumber(int i, int j, int m);

// The 1-based QTL of 1-based parameter number t among m QTL: (t, 0) for a
// main effect, the pair's two QTL for t > m; nothing is written when t lies
// beyond the last pair.
void ParamIndexToQtlPair(int t, int m, int* first, int* second);
