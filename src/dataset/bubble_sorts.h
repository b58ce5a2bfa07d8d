#pragma once
// The sorts of permutation thresholds and QTL lists: bubble sorts, so that
// equal keys keep their order and values that are not numbers move as the
// comparisons below move them.

// Descending (a pair is exchanged when not a[i] >= a[i + 1]).
void SortDescending(double* a, int n);
void SortIntsAscending(int* a, int n);

// Sorts each of the columns first..last of the table's rows 0..n-1 in
// descending order on its own (rows do not stay together). A last column
// of -1 sorts nothing.
void SortColumnsDescending(double** table, int n, int first, int last);

// Every column 0..columns-1 of each of `count` tables of n rows.
void SortTableColumnsDescending(double*** tables, int count, int n, int columns);

// Epistatic pairs of QTL indexes, by ascending second + 1000 x first.
void SortQtlPairs(int n, int* first, int* second);

// QTL by ascending 1000 x chromosome + position; the pair lists, which hold
// QTL indexes, are renumbered to the new order.
void SortQtlsWithEpistasis(int n, int* chromosomes, double* positions, int pairCount, int* first,
                           int* second);
