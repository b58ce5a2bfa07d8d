/*
 * Exchanges entries in place, pair by pair, with both ends of each range included, so index 0 is
 * left untouched. Only the pointed-to values move; the row pointers themselves stay where they
 * are.
 */
#include "dataset/array_swaps.h"

#include "foundation/vector_kernels.h"

void SwapInt(int* a, int* b) {
  const int t = *a;
  *a = *b;
  *b = t;
}

void SwapIntRows(int** m, int r1, int r2, int n) {
  for (int k = 1; k <= n; ++k) SwapInt(&m[r1][k], &m[r2][k]);
}

void SwapIntBlocks(int**** a, int r1, int r2, int na, int nb, int nc) {
  for (int i = 1; i <= na; ++i) {
    for (int j = 1; j <= nb; ++j) {
      for (int k = 1; k <= nc; ++k) SwapInt(&a[r1][i][j][k], &a[r2][i][j][k]);
    }
  }
}

void SwapDoublePlanes(double*** a, int r1, int r2, int na, int nb) {
  for (int i = 1; i <= na; ++i) {
    for (int j = 1; j <= nb; ++j) SwapDoubles(&a[r1][i][j], &a[r2][i][j]);
  }
}
