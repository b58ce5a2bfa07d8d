#include "analyses/mim/mim_parameters.h"

std::vector<MimQtlPair> MimQtlPairs(int qtlCount) {
  std::vector<MimQtlPair> pairs;
  for (int i = 0; i < qtlCount; ++i) {
    for (int j = i + 1; j < qtlCount; ++j) pairs.push_back({i, j});
  }
  return pairs;
}

void ParamIndexToQtlPair(int t, int m, int* first, int* second) {
  if (t <= m) {
    *first = t;
    *second = 0;
    return;
  }
  const int k = t - m - 1;  // 0-based pair number
  if (k >= m * (m - 1) / 2) return;
  int i = 0;
  int rest = k;
  while (rest >= m - 1 - i) {
    rest -= m - 1 - i;
    ++i;
  }
  *first = i + 1;
  *second = i + 1 + rest + 1;
}
