#pragma once
// The refit of a mixture fit's adjusted response on the background design of
// its interval, done through an orthonormal basis of the design's columns:
// formed once from the design's QR factors, it turns the two Householder
// sweeps of every pass into p dot products and p vector updates, and the
// residuals follow as e = r + H v (r the background residuals of the
// response, v the QTL effects of the pass, H the projection on the design).

#include <cstddef>

namespace engine {

// The dot product of x and y [1..n] in eight independent sums, joined in a
// fixed order: the same result on every processor.
double dot_in_lanes(const double* x, const double* y, int n);

// Column j (1..p) of a basis kept `stride` values apart: its values at
// [1..n] of the returned pointer.
inline double* basis_column(double* basis, int stride, int j) {
  return basis + static_cast<std::size_t>(j - 1) * stride;
}
inline const double* basis_column(const double* basis, int stride, int j) {
  return basis + static_cast<std::size_t>(j - 1) * stride;
}

// Forms the first p columns of Q from the QR factors (x, qraux) of an n x p
// design, p < n: an orthonormal basis of its column space. unit[1..n] is
// working storage.
void form_projection_basis(double** x, const double* qraux, int n, int p, double* unit,
                           double* basis, int stride);

// e[1..n] := r + H v, the residuals of the response less v refitted on the
// design, plus v.
void project_onto_background(const double* basis, int stride, int p, int n, const double* r,
                             const double* v, double* e);

}  // namespace engine
