/*
 * Builds an orthonormal basis from QR factors and uses it to add the projection of v to the
 * residuals r.
 */
#include "engine/modules/background_projection.h"

#include <algorithm>

#include "foundation/linpack.h"

namespace engine {

double dot_in_lanes(const double* x, const double* y, int n) {
  double lane[8] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  int k = 1;
  // With n = 10 the lanes take elements 1 to 8 and the tail takes 9 and 10.
  for (; k + 7 <= n; k += 8) {
    for (int l = 0; l < 8; ++l) lane[l] += x[k + l] * y[k + l];
  }
  double tail = 0.0;
  for (; k <= n; ++k) tail += x[k] * y[k];
  return (((lane[0] + lane[4]) + (lane[1] + lane[5])) + ((lane[2] + lane[6]) + (lane[3] + lane[7]))) +
         tail;
}

void form_projection_basis(double** x, const double* qraux, int n, int p, double* unit,
                           double* basis, int stride) {
  std::fill(unit + 1, unit + n + 1, 0.0);
  for (int j = 1; j <= p; ++j) {
    unit[j] = 1.0;
    // Job 10000 asks only for Q times the unit vector, which is column j of Q.
    QrSolve(x, n, n, p, p, qraux, unit, basis_column(basis, stride, j), nullptr, nullptr, nullptr,
            nullptr, 10000);
    unit[j] = 0.0;
  }
}

void project_onto_background(const double* basis, int stride, int p, int n, const double* r,
                             const double* v, double* e) {
  std::copy(r + 1, r + n + 1, e + 1);
  for (int j = 1; j <= p; ++j) {
    const double* q = basis_column(basis, stride, j);
    // The weight comes from v, which is read after e has been written, so the two must not
    // overlap.
    const double c = dot_in_lanes(q, v, n);
    for (int k = 1; k <= n; ++k) e[k] += c * q[k];
  }
}

}  // namespace engine
