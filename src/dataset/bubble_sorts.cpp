/*
 * Sorts arrays in place through one shared bubble sort that knows the data only by two callbacks,
 * a test and an exchange of neighbours i and i + 1. Parallel arrays stay in step because one
 * callback exchanges all of them. The QTL sort also tracks where each item came from, then
 * rewrites the pair lists' indexes to match.
 */
#include "dataset/bubble_sorts.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace {

// Bubble sort over indexes 0..n-1: `outOfOrder(i)` tells whether items i and
// i + 1 are to be exchanged, `exchange(i)` exchanges them.
template <typename OutOfOrder, typename Exchange>
void BubbleSort(int n, OutOfOrder outOfOrder, Exchange exchange) {
  // Each pass carries the item that sorts last to index `pass`, so the next pass can stop one
  // short. With n of 0 or 1 nothing runs.
  for (int pass = n - 1; pass >= 1; --pass) {
    bool exchanged = false;
    for (int i = 0; i < pass; ++i) {
      if (outOfOrder(i)) {
        exchange(i);
        exchanged = true;
      }
    }
    if (!exchanged) return;
  }
}

}  // namespace

void SortDescending(double* a, int n) {
  // Written as a negated >= so that a NaN on either side counts as out of order; a[i] < a[i + 1]
  // would leave it in place.
  BubbleSort(n, [&](int i) { return !(a[i] >= a[i + 1]); },
             [&](int i) { std::swap(a[i], a[i + 1]); });
}

void SortIntsAscending(int* a, int n) {
  BubbleSort(n, [&](int i) { return a[i] > a[i + 1]; }, [&](int i) { std::swap(a[i], a[i + 1]); });
}

void SortColumnsDescending(double** table, int n, int first, int last) {
  if (last == -1) return;
  for (int c = first; c <= last; ++c) {
    BubbleSort(n, [&](int i) { return !(table[i][c] >= table[i + 1][c]); },
               [&](int i) { std::swap(table[i][c], table[i + 1][c]); });
  }
}

void SortTableColumnsDescending(double*** tables, int count, int n, int columns) {
  for (int t = 0; t < count; ++t) SortColumnsDescending(tables[t], n, 0, columns - 1);
}

void SortQtlPairs(int n, int* first, int* second) {
  // Orders by first, then second, while second stays within 0..999: (1, 7) gives 1007 and comes
  // before (2, 5) with 2005.
  const auto key = [&](int i) { return second[i] + 1000 * first[i]; };
  BubbleSort(n, [&](int i) { return key(i) > key(i + 1); },
             [&](int i) {
               std::swap(first[i], first[i + 1]);
               std::swap(second[i], second[i + 1]);
             });
}

void SortQtlsWithEpistasis(int n, int* chromosomes, double* positions, int pairCount, int* first,
                           int* second) {
  if (n < 1) return;
  std::vector<double> keys(static_cast<size_t>(n));
  std::vector<int> formerIndex(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    keys[i] = 1000.0 * chromosomes[i] + positions[i];
    formerIndex[i] = i;
  }
  BubbleSort(n, [&](int i) { return keys[i] > keys[i + 1]; },
             [&](int i) {
               std::swap(keys[i], keys[i + 1]);
               std::swap(positions[i], positions[i + 1]);
               std::swap(chromosomes[i], chromosomes[i + 1]);
               std::swap(formerIndex[i], formerIndex[i + 1]);
             });
  std::vector<int> newIndex(static_cast<size_t>(n));
  // Inverts the permutation: formerIndex {2, 0, 1} gives newIndex {1, 2, 0}, so a pair (0, 2)
  // becomes (1, 0).
  for (int i = 0; i < n; ++i) newIndex[formerIndex[i]] = i;
  const auto renumber = [&](int& index) {
    // An index outside 0..n-1 names no QTL of the list and is kept as it is.
    if (index >= 0 && index < n) index = newIndex[index];
  };
  for (int p = 0; p < pairCount; ++p) {
    renumber(first[p]);
    renumber(second[p]);
  }
}
