/*
 * Sorts an index array by the values it points to and leaves the values themselves untouched.
 * Ranges too long for insertion sort are split around a median-of-three pivot, and the halves
 * still to be done wait on a fixed local stack. The loop ends when a short range has been finished
 * and that stack is empty.
 */
#include "analyses/category/index_sort.h"

#include <array>
#include <utility>

#include "foundation/process_exit.h"

namespace {

constexpr int kInsertionRange = 7;
constexpr int kStackSize = 50;

void InsertionSort(const double* values, int* index, int l, int r) {
  for (int j = l + 1; j <= r; ++j) {
    const int moving = index[j];
    const double a = values[moving];
    int i = j - 1;
    for (; i >= l; --i) {
      if (values[index[i]] <= a) break;
      index[i + 1] = index[i];
    }
    index[i + 1] = moving;
  }
}

}  // namespace

void IndexSortAscending(int n, const double* values, int* index) {
  for (int j = 0; j < n; ++j) index[j] = j;
  std::array<int, kStackSize> stack{};
  int top = 0;
  int l = 0;
  int r = n - 1;
  const auto outOfOrder = [&](int x, int y) { return values[index[x]] > values[index[y]]; };
  for (;;) {
    // An empty input arrives here with r = -1, sorts nothing and returns at once.
    if (r - l < kInsertionRange) {
      InsertionSort(values, index, l, r);
      if (top == 0) return;
      r = stack[--top];
      l = stack[--top];
      continue;
    }
    // Median of three: the first, middle and last element end up ordered in
    // l, l + 1 and r; the middle one is the pivot.
    std::swap(index[(l + r) / 2], index[l + 1]);
    if (outOfOrder(l, r)) std::swap(index[l], index[r]);
    if (outOfOrder(l + 1, r)) std::swap(index[l + 1], index[r]);
    if (outOfOrder(l, l + 1)) std::swap(index[l], index[l + 1]);
    int i = l + 1;
    int j = r;
    const int pivot = index[l + 1];
    const double a = values[pivot];
    for (;;) {
      // Neither scan tests its bounds: the median step left a value >= a at r and the pivot itself
      // at l + 1, and these stop them.
      do ++i;
      while (values[index[i]] < a);
      do --j;
      while (values[index[j]] > a);
      if (j < i) break;
      std::swap(index[i], index[j]);
    }
    index[l + 1] = index[j];
    index[j] = pivot;
    if (top + 2 > kStackSize) EndProcess(1, "Index sort: stack too small");
    // Push the larger part, sort the smaller one first.
    if (r - i + 1 >= j - l) {
      // Deferring the larger part at least halves the range worked on next, so the stack depth
      // grows only with the logarithm of n.
      stack[top++] = i;
      stack[top++] = r;
      r = j - 1;
    } else {
      stack[top++] = l;
      stack[top++] = j - 1;
      l = i;
    }
  }
}
