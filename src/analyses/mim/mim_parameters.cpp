/*
 * Maps pairs and parameter numbers onto each other by arithmetic alone, with no stored table, so
 * both directions must keep the same pair order.
 */
#include "analyses/mim/mim_parameters.h"

int CountActiveFlags(const std::vector<int>& flags) {
  int count = 0;
  for (int flag : flags) count += flag == 1 ? 1 : 0;
  return count;
}

std::vector<MimQtlPair> MimQtlPairs(int qtlCount) {
  std::vector<MimQtlPair> pairs;
  for (int i = 0; i < qtlCount; ++i) {
    for (int j = i + 1; j < qtlCount; ++j) pairs.push_back({i, j});
  }
  return pairs;
}

void PairNumberToQtls(int k, int m, int& i, int& j) {
  if (k < 0 || k >= m * (m - 1) / 2) return;
  int first = 0;
  int rest = k;
  // First QTL `first` owns m - 1 - first pairs; whole rows are skipped until the rest fits. With m
  // = 4, k = 4 leaves row 1, rest 1: pair (1,3).
  while (rest >= m - 1 - first) {
    rest -= m - 1 - first;
    ++first;
  }
  i = first;
  j = first + 1 + rest;
}

int QtlsToPairNumber(int i, int j, int m) {
  if (i < 0 || i >= j || j >= m) return 0;
  return MimPairNumber(i, j, m);
}

int QtlPairToParamIndex(int i, int j, int m) {
  if (j == 0) return i >= 0 && i <= m ? i : 0;
  if (i < 1 || i >= j || j > m) return 0;
  return m + 1 + MimPairNumber(i - 1, j - 1, m);
}

void ParamIndexToQtlPair(int t, int m, int* first, int* second) {
  if (t <= m) {
    *first = t;
    *second = 0;
    return;
  }
  // PairNumberToQtls leaves these at -1 for a number past the last pair, which the test below
  // relies on.
  int i = -1;
  int j = -1;
  PairNumberToQtls(t - m - 1, m, i, j);
  if (i < 0) return;
  *first = i + 1;
  *second = j + 1;
}
