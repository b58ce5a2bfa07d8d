/*
 * Sorts an index list rather than the values, so that one order can rearrange the values and both
 * sets of companion rows alike.
 */
#include "analyses/mim/sort_descending_with_rows.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Row k of the rows becomes old row order[k].
template <typename T>
void PermuteRows(const std::vector<int>& order, int perRow, T* rows) {
  if (perRow <= 0 || rows == nullptr) return;
  const size_t width = static_cast<size_t>(perRow);
  // Rows are read from a copy because writing in place would overwrite rows still to be moved.
  const std::vector<T> old(rows, rows + order.size() * width);
  for (size_t k = 0; k < order.size(); ++k) {
    std::copy_n(old.begin() + order[k] * width, width, rows + k * width);
  }
}

}  // namespace

void SortDescendingWithRows(int n, double* values, int doublesPerRow, double* doubleRows,
                            int intsPerRow, int* intRows) {
  if (n < 2) return;
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // order[k] is the old place of the value that ends up at k: values 1, 3, 2 give the order 1, 2,
  // 0.
  std::stable_sort(order.begin(), order.end(),
                   [values](int a, int b) { return values[a] > values[b]; });
  const std::vector<double> old(values, values + n);
  for (int k = 0; k < n; ++k) values[k] = old[order[k]];
  PermuteRows(order, doublesPerRow, doubleRows);
  PermuteRows(order, intsPerRow, intRows);
}
