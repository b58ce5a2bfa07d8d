#pragma once
// Exchanges of two rows, planes or blocks of 1-based arrays (the indexes
// they loop over start at 1), used to exchange two individuals' or two
// QTL's data.

void SwapInt(int* a, int* b);
// m[r1][k] <-> m[r2][k] for k = 1..n.
void SwapIntRows(int** m, int r1, int r2, int n);
// a[r1][i][j][k] <-> a[r2][i][j][k] for i = 1..na, j = 1..nb, k = 1..nc.
void SwapIntBlocks(int**** a, int r1, int r2, int na, int nb, int nc);
// a[r1][i][j] <-> a[r2][i][j] for i = 1..na, j = 1..nb.
void SwapDoublePlanes(double*** a, int r1, int r2, int na, int nb);
