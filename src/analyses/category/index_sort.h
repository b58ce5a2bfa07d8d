#pragma once
// An index sort of doubles: quicksort on the index array with the median of
// the first, middle and last element as pivot, insertion sort for ranges of
// at most 7 elements and an explicit stack of 50 entries. Equal values may
// come out in any order; the order is that of this algorithm, so the
// configurations kept among equally probable ones are always the same.

// Fills index[0..n-1] so that values[index[0]] <= values[index[1]] <= ...
// Ends the run (exit code 1) if the stack overflows, which takes far more
// values than the category fits ever sort.
void IndexSortAscending(int n, const double* values, int* index);
