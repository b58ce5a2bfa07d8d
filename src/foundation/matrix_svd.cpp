// Singular value decomposition (Golub-Reinsch) on 1-based arrays, the
// pseudo-inverse and square root built from it, and the 1-based allocators
// that hold the work arrays.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "foundation/matrix.h"
#include "foundation/one_based_arrays.h"
#include "foundation/process_exit.h"

namespace {

constexpr int kMaxSweeps = 300;
constexpr double kSingularValueCut = 1e-10;

[[noreturn]] void Fail(const char* message) {
  std::printf("%s\n", message);
  std::fflush(stdout);
  EndProcess(1, message);
}

// Owns a 1-based array made by CMatrix::matrix or CMatrix::vector, so that
// the work arrays are released also when the decomposition ends the run.
class WorkMatrix {
 public:
  WorkMatrix(int rows, int cols) : rows_(rows), data_(CMatrix::matrix(1, rows, 1, cols)) {}
  ~WorkMatrix() { CMatrix::free_matrix(data_, 1, rows_, 1); }
  WorkMatrix(const WorkMatrix&) = delete;
  WorkMatrix& operator=(const WorkMatrix&) = delete;
  double** get() const { return data_; }
  double** release() { return std::exchange(data_, nullptr); }

 private:
  int rows_;
  double** data_;
};

class WorkVector {
 public:
  explicit WorkVector(int n) : data_(CMatrix::vector(1, n)) {}
  ~WorkVector() { CMatrix::free_vector(data_, 1); }
  WorkVector(const WorkVector&) = delete;
  WorkVector& operator=(const WorkVector&) = delete;
  double* get() const { return data_; }

 private:
  double* data_;
};

// sqrt(a^2 + b^2) with the larger magnitude factored out.
double Hypotenuse(double a, double b) {
  const double absA = std::fabs(a);
  const double absB = std::fabs(b);
  if (absA > absB) return absA * std::sqrt(1.0 + (absB / absA) * (absB / absA));
  return absB == 0.0 ? 0.0 : absB * std::sqrt(1.0 + (absA / absB) * (absA / absB));
}

double WithSignOf(double magnitude, double sign) {
  return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude);
}

// Householder reduction of a[1..m][1..n] (m >= n) to bidiagonal form: the
// diagonal goes to w, the superdiagonal to e (e[1] = 0). Returns the norm
// used by the negligibility tests.
double Bidiagonalize(double** a, int m, int n, double* w, double* e) {
  double g = 0.0, scale = 0.0, norm = 0.0;
  for (int i = 1; i <= n; ++i) {
    const int l = i + 1;
    e[i] = scale * g;
    g = scale = 0.0;
    double s = 0.0;
    for (int k = i; k <= m; ++k) scale += std::fabs(a[k][i]);
    if (scale != 0.0) {
      for (int k = i; k <= m; ++k) {
        a[k][i] /= scale;
        s += a[k][i] * a[k][i];
      }
      const double f = a[i][i];
      g = -WithSignOf(std::sqrt(s), f);
      const double h = f * g - s;
      a[i][i] = f - g;
      for (int j = l; j <= n; ++j) {
        double sum = 0.0;
        for (int k = i; k <= m; ++k) sum += a[k][i] * a[k][j];
        const double factor = sum / h;
        for (int k = i; k <= m; ++k) a[k][j] += factor * a[k][i];
      }
      for (int k = i; k <= m; ++k) a[k][i] *= scale;
    }
    w[i] = scale * g;
    g = s = scale = 0.0;
    if (i != n) {
      for (int k = l; k <= n; ++k) scale += std::fabs(a[i][k]);
      if (scale != 0.0) {
        for (int k = l; k <= n; ++k) {
          a[i][k] /= scale;
          s += a[i][k] * a[i][k];
        }
        const double f = a[i][l];
        g = -WithSignOf(std::sqrt(s), f);
        const double h = f * g - s;
        a[i][l] = f - g;
        for (int k = l; k <= n; ++k) e[k] = a[i][k] / h;
        for (int j = l; j <= m; ++j) {
          double sum = 0.0;
          for (int k = l; k <= n; ++k) sum += a[j][k] * a[i][k];
          for (int k = l; k <= n; ++k) a[j][k] += sum * e[k];
        }
        for (int k = l; k <= n; ++k) a[i][k] *= scale;
      }
    }
    norm = std::max(norm, std::fabs(w[i]) + std::fabs(e[i]));
  }
  return norm;
}

// Builds V[1..n][1..n] from the right-hand transformations left in a.
void AccumulateRight(double** a, int n, const double* e, double** v) {
  int l = n + 1;
  double g = 0.0;
  for (int i = n; i >= 1; --i) {
    if (i < n) {
      if (g != 0.0) {
        // Double division avoids a possible underflow.
        for (int j = l; j <= n; ++j) v[j][i] = (a[i][j] / a[i][l]) / g;
        for (int j = l; j <= n; ++j) {
          double sum = 0.0;
          for (int k = l; k <= n; ++k) sum += a[i][k] * v[k][j];
          for (int k = l; k <= n; ++k) v[k][j] += sum * v[k][i];
        }
      }
      for (int j = l; j <= n; ++j) v[i][j] = v[j][i] = 0.0;
    }
    v[i][i] = 1.0;
    g = e[i];
    l = i;
  }
}

// Turns a[1..m][1..n] into U from the left-hand transformations.
void AccumulateLeft(double** a, int m, int n, const double* w) {
  for (int i = n; i >= 1; --i) {
    const int l = i + 1;
    double g = w[i];
    for (int j = l; j <= n; ++j) a[i][j] = 0.0;
    if (g != 0.0) {
      g = 1.0 / g;
      for (int j = l; j <= n; ++j) {
        double sum = 0.0;
        for (int k = l; k <= m; ++k) sum += a[k][i] * a[k][j];
        const double factor = (sum / a[i][i]) * g;
        for (int k = i; k <= m; ++k) a[k][j] += factor * a[k][i];
      }
      for (int j = i; j <= m; ++j) a[j][i] *= g;
    } else {
      for (int j = i; j <= m; ++j) a[j][i] = 0.0;
    }
    a[i][i] += 1.0;
  }
}

// Applies the plane rotation (c, s) to columns p and q of x[1..rows].
void RotateColumns(double** x, int rows, int p, int q, double c, double s) {
  for (int j = 1; j <= rows; ++j) {
    const double y = x[j][p];
    const double z = x[j][q];
    x[j][p] = y * c + z * s;
    x[j][q] = z * c - y * s;
  }
}

// Diagonalises the bidiagonal form by implicitly shifted QR, singular value
// k from n down to 1; negative singular values are made positive by
// changing the sign of their column of V. Ends the run when a value does
// not converge within the allowed sweeps.
void Diagonalize(double** u, int m, int n, double* w, double* e, double** v, double norm) {
  auto negligible = [norm](double x) { return std::fabs(x) + norm == norm; };
  for (int k = n; k >= 1; --k) {
    for (int sweep = 0;; ++sweep) {
      // Find the start l of the unreduced block ending at k; e[1] is 0 by
      // construction, so the search always stops at l = 1.
      int l = k;
      bool cancel = true;
      for (; l >= 1; --l) {
        if (l == 1 || negligible(e[l])) {
          cancel = false;
          break;
        }
        if (negligible(w[l - 1])) break;
      }
      if (cancel) {
        // w[l - 1] is negligible: cancel e[l] by rotations.
        const int nm = l - 1;
        double c = 0.0, s = 1.0;
        for (int i = l; i <= k; ++i) {
          const double f = s * e[i];
          e[i] = c * e[i];
          if (negligible(f)) break;
          const double g = w[i];
          double h = Hypotenuse(f, g);
          w[i] = h;
          h = 1.0 / h;
          c = g * h;
          s = -f * h;
          RotateColumns(u, m, nm, i, c, s);
        }
      }
      const double z = w[k];
      if (l == k) {
        if (z < 0.0) {
          w[k] = -z;
          for (int j = 1; j <= n; ++j) v[j][k] = -v[j][k];
        }
        break;
      }
      if (sweep == kMaxSweeps) Fail("No convergence in 300 SVDCMP iteratiors");
      // Shift from the bottom 2 x 2 minor, then one QR sweep over l..k.
      double x = w[l];
      double y = w[k - 1];
      double g = e[k - 1];
      double h = e[k];
      double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
      g = Hypotenuse(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + WithSignOf(g, f))) - h)) / x;
      double c = 1.0, s = 1.0;
      for (int j = l; j <= k - 1; ++j) {
        const int i = j + 1;
        g = e[i];
        y = w[i];
        h = s * g;
        g = c * g;
        double zz = Hypotenuse(f, h);
        e[j] = zz;
        c = f / zz;
        s = h / zz;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        RotateColumns(v, n, j, i, c, s);
        zz = Hypotenuse(f, h);
        w[j] = zz;
        if (zz != 0.0) {
          zz = 1.0 / zz;
          c = f * zz;
          s = h * zz;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        RotateColumns(u, m, j, i, c, s);
      }
      e[l] = 0.0;
      e[k] = f;
      w[k] = x;
    }
  }
}

// a[1..m][1..n] (m >= n) becomes U of a = U diag(w) V'.
void SingularValueDecomposition(double** a, int m, int n, double* w, double** v) {
  WorkVector e(n);
  const double norm = Bidiagonalize(a, m, n, w, e.get());
  AccumulateRight(a, n, e.get(), v);
  AccumulateLeft(a, m, n, w);
  Diagonalize(a, m, n, w, e.get(), v, norm);
}

// U sqrt(diag(w)) V' of the leading n x n block of U, as a 1-based array.
double** SquareRootFromSvd(double** u, const double* w, double** v, int n) {
  WorkVector root(n);
  for (int k = 1; k <= n; ++k) {
    if (w[k] < 0.0) Fail("Can't get sqrt of CMatrix");
    root.get()[k] = std::sqrt(w[k]);
  }
  WorkMatrix result(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      double sum = 0.0;
      for (int k = 1; k <= n; ++k) sum += u[i][k] * root.get()[k] * v[j][k];
      result.get()[i][j] = sum;
    }
  }
  return result.release();
}

}  // namespace

double** CMatrix::SvdInverse(const double* const* a, int m, int n, int mode) {
  const int rows = std::max(m, n);
  WorkMatrix u(rows, n);
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= n; ++j) u.get()[i][j] = i <= m ? a[i - 1][j - 1] : 0.0;
  }
  WorkVector w(n);
  WorkMatrix v(n, n);
  SingularValueDecomposition(u.get(), rows, n, w.get(), v.get());
  if (mode == 0) return SquareRootFromSvd(u.get(), w.get(), v.get(), n);
  return PinvFromSvd(u.get(), w.get(), v.get(), rows, n);
}

double** CMatrix::PinvFromSvd(double** u, const double* w, double** v, int m, int n) {
  WorkMatrix q(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      q.get()[i][j] = std::fabs(w[j]) > kSingularValueCut ? v[i][j] / w[j] : 0.0;
    }
  }
  WorkMatrix result(n, m);
  for (int i = 1; i <= n; ++i) {
    const double* qi = q.get()[i];
    for (int j = 1; j <= m; ++j) {
      const double* uj = u[j];
      double sum = 0.0;
      for (int k = 1; k <= n; ++k) sum += uj[k] * qi[k];
      result.get()[i][j] = sum;
    }
  }
  return result.release();
}

double* CMatrix::vector(int nl, int nh) {
  auto* v = static_cast<double*>(AllocateOffsetBlock(nl, nh, sizeof(double)));
  if (v == nullptr) Fail("Allocation failure in vector()");
  return v;
}

void CMatrix::free_vector(double* v, int nl) { ReleaseOffsetBlock(v, nl, sizeof(double)); }

// The same row-pointer matrices as AllocDoubleMatrix, with its failure texts.
double** CMatrix::matrix(int nrl, int nrh, int ncl, int nch) {
  return AllocDoubleMatrix(nrl, nrh, ncl, nch);
}

void CMatrix::free_matrix(double** m, int nrl, int nrh, int ncl) {
  if (m != nullptr) FreeDoubleMatrix(m, nrl, nrh, ncl);
}
