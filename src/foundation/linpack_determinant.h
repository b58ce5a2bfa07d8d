#pragma once
// Scaling of a determinant held as det[1] x 10^det[2] (used by the Cholesky
// and symmetric inverses).

#include <cmath>

#include "foundation/linpack.h"

// Brings det[1] into 1 <= |det[1]| < 10, moving the power of ten into
// det[2]. A zero, infinite or undefined det[1] is left as it is.
inline void NormalizeDeterminant(double* det, DeterminantScaling scaling) {
  if (det[1] == 0.0 || !std::isfinite(det[1])) return;
  while (std::fabs(det[1]) < 1.0) {
    det[1] *= 10.0;
    det[2] -= 1.0;
  }
  while (std::fabs(det[1]) >= 10.0) {
    if (scaling == DeterminantScaling::kDivideByTen) {
      det[1] /= 10.0;
    } else {
      det[1] *= 0.1;
    }
    det[2] += 1.0;
  }
}
