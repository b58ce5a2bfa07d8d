#pragma once
// Sorts values into descending order and moves companion rows with them.

// Sorts values[0..n-1] into descending order, equal values keeping their
// order, and moves row k of doubleRows (doublesPerRow entries from
// doubleRows + k * doublesPerRow) and of intRows with value k. Nothing
// happens for n < 2.
void SortDescendingWithRows(int n, double* values, int doublesPerRow, double* doubleRows,
                            int intsPerRow, int* intRows);
