#include "engine/core/least_squares.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/offset_vector.h"

namespace engine {
namespace {

constexpr int kNoUsableColumn = -1;

// Number of leading pivoted columns whose diagonal element of R passes the
// tolerance.
int leading_rank(double** X, int n, int p, double tol) {
  const int steps = std::min(n, p);
  if (steps < 1) return 0;
  const double threshold = tol * std::fabs(X[1][1]);
  int k = 0;
  while (k < steps && std::fabs(X[k + 1][k + 1]) > threshold) ++k;
  return k;
}

// Moves the coefficient of pivot position j to index jpvt[j] for every j,
// cycle by cycle; entries of jpvt are negated while their position is
// visited and restored afterwards.
void unpivot_coefficients(int p, double* b, int* jpvt) {
  for (int start = 1; start <= p; ++start) {
    if (jpvt[start] < 0) continue;
    double carried = b[start];
    int at = start;
    do {
      const int target = jpvt[at];
      jpvt[at] = -target;
      std::swap(carried, b[target]);
      at = target;
    } while (at != start);
  }
  for (int j = 1; j <= p; ++j) jpvt[j] = -jpvt[j];
}

}  // namespace

int least_squares_qr(double** X, int ld, int n, int p, const double* y, double tol, double* b,
                     double* rsd, int* rank, int* jpvt, double* qraux) {
  double* work = dvector(1, p);
  const int result = least_squares_qr(X, ld, n, p, y, tol, b, rsd, rank, jpvt, qraux, work);
  free_dvector(work, 1, p);
  return result;
}

int least_squares_qr(double** X, int ld, int n, int p, const double* y, double tol, double* b,
                     double* rsd, int* rank, int* jpvt, double* qraux, double* work) {
  std::fill(jpvt + 1, jpvt + p + 1, 0);
  QrDecompose(X, ld, n, p, qraux, jpvt, 1, work);
  *rank = leading_rank(X, n, p, tol);
  const int k = *rank;
  if (k == 0) return kNoUsableColumn;
  const int info = QrSolve(X, ld, n, p, k, qraux, y, rsd, rsd, b, rsd, rsd, 110);
  if (info != 0) return info;
  std::fill(b + k + 1, b + p + 1, 0.0);
  unpivot_coefficients(p, b, jpvt);
  return 0;
}

double vector_sum(int n, const double* x, int inc) {
  if (n <= 0) return -1.0;
  double sum = 0.0;
  for (int k = 0, ix = 1; k < n; ++k, ix += inc) sum += x[ix];
  return sum;
}

}  // namespace engine
