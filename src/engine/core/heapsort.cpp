/*
 * Builds a max-heap inside the vector, then repeatedly moves the largest value behind the
 * shrinking heap, so no second vector is needed.
 */
#include "engine/core/heapsort.h"

namespace engine {

void sort_dvector(int n, double* v) {
  if (n < 2) return;
  int l = n / 2 + 1;
  int ir = n;
  for (;;) {
    double rra = 0.0;
    if (l > 1) {
      rra = v[--l];
    } else {
      rra = v[ir];
      v[ir] = v[1];
      if (--ir == 1) {
        v[1] = rra;
        return;
      }
    }
    // Sift rra down from position l.
    int i = l;
    int j = l + l;
    while (j <= ir) {
      if (j < ir && v[j] < v[j + 1]) ++j;
      if (rra < v[j]) {
        v[i] = v[j];
        i = j;
        j += j;
      } else {
        // Ends the loop: rra is at least as large as its larger child.
        j = ir + 1;
      }
    }
    v[i] = rra;
  }
}

}  // namespace engine
