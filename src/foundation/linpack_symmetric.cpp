// Symmetric indefinite factorisation (Bunch-Kaufman diagonal pivoting), its
// condition estimate, and the inertia, determinant and inverse from it.
//
// The factors are U D U' with U unit upper triangular (a product of
// permutations and elementary transformations) and D block diagonal with
// 1 x 1 and 2 x 2 blocks. kpvt[k] = k for an unpermuted 1 x 1 block, the
// exchanged row for a permuted one; both entries of a 2 x 2 block hold 1 - k
// (k its second row) or minus the exchanged row.

#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/linpack.h"
#include "foundation/linpack_determinant.h"

namespace {

// Size of the pivot block that ends (factor, solves) or starts (inverse) at
// row k.
int BlockSize(const int* kpvt, int k) { return kpvt[k] < 0 ? 2 : 1; }

// Solves the 2 x 2 block system that ends at row k for z[k - 1], z[k].
void SolveTwoByTwo(double** a, int k, double* z) {
  const double offDiagonal = a[k][k - 1];
  const double ak = a[k][k] / offDiagonal;
  const double akm1 = a[k - 1][k - 1] / offDiagonal;
  const double bk = z[k] / offDiagonal;
  const double bkm1 = z[k - 1] / offDiagonal;
  const double denom = ak * akm1 - 1.0;
  z[k] = (akm1 * bk - bkm1) / denom;
  z[k - 1] = (ak * bkm1 - bk) / denom;
}

// Divides z[k] by the 1 x 1 pivot a(k, k), first rescaling z (and the
// running factor) when that would make z[k] grow.
void SolveOneByOne(double** a, int n, int k, double* z, double& factor) {
  if (std::fabs(z[k]) > std::fabs(a[k][k])) {
    const double s = std::fabs(a[k][k]) / std::fabs(z[k]);
    vector_scale(n, s, z, 1);
    factor *= s;
  }
  if (a[k][k] != 0.0) {
    z[k] /= a[k][k];
  } else {
    z[k] = 1.0;
  }
}

// Scales z to unit 1-norm; returns the factor used.
double NormalizeSumAbs(int n, double* z) {
  const double s = 1.0 / SumAbs(n, z, 1);
  vector_scale(n, s, z, 1);
  return s;
}

// Solves trans(U) y = z in place.
void SolveTransposedU(double** a, int n, const int* kpvt, double* z) {
  for (int k = 1; k <= n;) {
    const int ks = BlockSize(kpvt, k);
    if (k != 1) {
      z[k] += DotProduct(k - 1, a[k], 1, z, 1);
      if (ks == 2) z[k + 1] += DotProduct(k - 1, a[k + 1], 1, z, 1);
      const int kp = std::abs(kpvt[k]);
      if (kp != k) std::swap(z[k], z[kp]);
    }
    k += ks;
  }
}

// Interchange of rows and columns imax and k of the leading part of a
// during the factorisation (1 x 1 block at k).
void InterchangeForOneByOne(double** a, int imax, int k) {
  SwapVectors(imax, a[imax], 1, a[k], 1);
  for (int j = k; j >= imax; --j) std::swap(a[k][j], a[j][imax]);
}

// The same for a 2 x 2 block at k - 1, k: rows imax and k - 1 exchange.
void InterchangeForTwoByTwo(double** a, int imax, int k) {
  SwapVectors(imax, a[imax], 1, a[k - 1], 1);
  for (int j = k - 1; j >= imax; --j) std::swap(a[k - 1][j], a[j][imax]);
  std::swap(a[k][k - 1], a[k][imax]);
}

// Multiplies the part above the diagonal of the given column (count
// elements) by the inverse already formed in the leading count x count
// block, as the inverse's growth by one column requires; work holds the
// column's former values.
void InverseColumn(double** a, int column, int count, double* work) {
  vector_copy(count, a[column], 1, work, 1);
  for (int j = 1; j <= count; ++j) {
    a[column][j] = DotProduct(j, a[j], 1, work, 1);
    AddScaledVector(j - 1, work[j], a[j], 1, a[column], 1);
  }
}

}  // namespace

int SymFactor(double** a, int /*ld*/, int n, int* kpvt) {
  const double alpha = (std::sqrt(17.0) + 1.0) * 0.125;
  int info = 0;
  for (int k = n; k > 0;) {
    if (k == 1) {
      kpvt[1] = 1;
      if (a[1][1] == 0.0) info = 1;
      break;
    }
    // Choose the kind of elimination: block size and whether to exchange.
    const int km1 = k - 1;
    const double absakk = std::fabs(a[k][k]);
    const int imax = IndexOfMaxAbs(k - 1, a[k], 1);
    const double colmax = std::fabs(a[k][imax]);
    int kstep = 1;
    bool swap = false;
    if (absakk < alpha * colmax) {
      double rowmax = 0.0;
      for (int j = imax + 1; j <= k; ++j) rowmax = MaxOfTwo(rowmax, std::fabs(a[j][imax]));
      if (imax != 1) {
        const int jmax = IndexOfMaxAbs(imax - 1, a[imax], 1);
        rowmax = MaxOfTwo(rowmax, std::fabs(a[imax][jmax]));
      }
      if (std::fabs(a[imax][imax]) >= alpha * rowmax) {
        swap = true;
      } else if (absakk < alpha * colmax * (colmax / rowmax)) {
        kstep = 2;
        swap = imax != km1;
      }
    }
    if (MaxOfTwo(absakk, colmax) == 0.0) {
      // Column k is zero.
      kpvt[k] = k;
      info = k;
      k -= kstep;
      continue;
    }
    if (kstep == 1) {
      if (swap) InterchangeForOneByOne(a, imax, k);
      for (int j = km1; j >= 1; --j) {
        const double mulk = -a[k][j] / a[k][k];
        AddScaledVector(j, mulk, a[k], 1, a[j], 1);
        a[k][j] = mulk;
      }
      kpvt[k] = swap ? imax : k;
    } else {
      if (swap) InterchangeForTwoByTwo(a, imax, k);
      if (k > 2) {
        const double offDiagonal = a[k][k - 1];
        const double ak = a[k][k] / offDiagonal;
        const double akm1 = a[k - 1][k - 1] / offDiagonal;
        const double denom = 1.0 - ak * akm1;
        for (int j = k - 2; j >= 1; --j) {
          const double bk = a[k][j] / offDiagonal;
          const double bkm1 = a[k - 1][j] / offDiagonal;
          const double mulk = (akm1 * bk - bkm1) / denom;
          const double mulkm1 = (ak * bkm1 - bk) / denom;
          AddScaledVector(j, mulk, a[k], 1, a[j], 1);
          AddScaledVector(j, mulkm1, a[k - 1], 1, a[j], 1);
          a[k][j] = mulk;
          a[k - 1][j] = mulkm1;
        }
      }
      kpvt[k] = swap ? -imax : 1 - k;
      kpvt[k - 1] = kpvt[k];
    }
    k -= kstep;
  }
  return info;
}

void SymFactorCondition(double** a, int ld, int n, int* kpvt, double& rcond, double* z) {
  // 1-norm of A from its upper triangle.
  for (int j = 1; j <= n; ++j) {
    z[j] = SumAbs(j, a[j], 1);
    for (int i = 1; i < j; ++i) z[i] += std::fabs(a[j][i]);
  }
  double anorm = 0.0;
  for (int j = 1; j <= n; ++j) anorm = MaxOfTwo(anorm, z[j]);

  SymFactor(a, ld, n, kpvt);

  // Solve U D w = e, choosing the signs of e to make w large.
  double ek = 1.0;
  for (int j = 1; j <= n; ++j) z[j] = 0.0;
  for (int k = n; k != 0;) {
    const int ks = BlockSize(kpvt, k);
    const int kp = std::abs(kpvt[k]);
    const int kps = k + 1 - ks;
    if (kp != kps) std::swap(z[kps], z[kp]);
    if (z[k] != 0.0) ek = copy_sign(ek, z[k]);
    z[k] += ek;
    AddScaledVector(k - ks, z[k], a[k], 1, z, 1);
    if (ks == 2) {
      if (z[k - 1] != 0.0) ek = copy_sign(ek, z[k - 1]);
      z[k - 1] += ek;
      AddScaledVector(k - ks, z[k - 1], a[k - 1], 1, z, 1);
      SolveTwoByTwo(a, k, z);
    } else {
      SolveOneByOne(a, n, k, z, ek);
    }
    k -= ks;
  }
  NormalizeSumAbs(n, z);

  // Solve trans(U) y = w.
  SolveTransposedU(a, n, kpvt, z);
  NormalizeSumAbs(n, z);
  double ynorm = 1.0;

  // Solve U D v = y.
  for (int k = n; k != 0;) {
    const int ks = BlockSize(kpvt, k);
    if (k != ks) {
      const int kp = std::abs(kpvt[k]);
      const int kps = k + 1 - ks;
      if (kp != kps) std::swap(z[kps], z[kp]);
      AddScaledVector(k - ks, z[k], a[k], 1, z, 1);
      if (ks == 2) AddScaledVector(k - ks, z[k - 1], a[k - 1], 1, z, 1);
    }
    if (ks == 2) {
      SolveTwoByTwo(a, k, z);
    } else {
      SolveOneByOne(a, n, k, z, ynorm);
    }
    k -= ks;
  }
  ynorm *= NormalizeSumAbs(n, z);

  // Solve trans(U) z = v.
  SolveTransposedU(a, n, kpvt, z);
  ynorm *= NormalizeSumAbs(n, z);

  rcond = anorm != 0.0 ? ynorm / anorm : 0.0;
}

void SymDetInverse(double** a, int /*ld*/, int n, const int* kpvt, double* det, int* inert,
                   double* work, int job, DeterminantScaling scaling) {
  bool wantInertia = true;
  bool wantDet = true;
  bool wantInverse = true;
  switch (job) {
    case 1: case 10: case 11: case 100: case 101: case 110: case 111:
      wantInertia = job / 100 != 0;
      wantDet = (job % 100) / 10 != 0;
      wantInverse = job % 10 != 0;
      break;
    default:
      break;
  }

  if (wantInertia || wantDet) {
    if (wantInertia) inert[1] = inert[2] = inert[3] = 0;
    if (wantDet) {
      det[1] = 1.0;
      det[2] = 0.0;
    }
    // A 2 x 2 block (d s; s c) enters through its determinant, computed as
    // (d / t c - t) t with t = |s| to avoid overflow: the first row gives
    // (d / t) c - t, the second t.
    double t = 0.0;
    for (int k = 1; k <= n; ++k) {
      double d = a[k][k];
      if (kpvt[k] <= 0) {
        if (t == 0.0) {
          t = std::fabs(a[k + 1][k]);
          d = (d / t) * a[k + 1][k + 1] - t;
        } else {
          d = t;
          t = 0.0;
        }
      }
      if (wantInertia) {
        if (d > 0.0) ++inert[1];
        if (d < 0.0) ++inert[2];
        if (d == 0.0) ++inert[3];
      }
      if (wantDet) {
        det[1] = d * det[1];
        NormalizeDeterminant(det, scaling);
      }
    }
  }

  if (!wantInverse) return;
  for (int k = 1; k <= n;) {
    const int km1 = k - 1;
    int kstep = 1;
    if (kpvt[k] >= 0) {
      a[k][k] = 1.0 / a[k][k];
      if (km1 >= 1) {
        InverseColumn(a, k, km1, work);
        a[k][k] += DotProduct(km1, work, 1, a[k], 1);
      }
    } else {
      const double t = std::fabs(a[k + 1][k]);
      const double ak = a[k][k] / t;
      const double akp1 = a[k + 1][k + 1] / t;
      const double akkp1 = a[k + 1][k] / t;
      const double d = t * (ak * akp1 - 1.0);
      a[k][k] = akp1 / d;
      a[k + 1][k + 1] = ak / d;
      a[k + 1][k] = -akkp1 / d;
      if (km1 >= 1) {
        InverseColumn(a, k + 1, km1, work);
        a[k + 1][k + 1] += DotProduct(km1, work, 1, a[k + 1], 1);
        a[k + 1][k] += DotProduct(km1, a[k], 1, a[k + 1], 1);
        InverseColumn(a, k, km1, work);
        a[k][k] += DotProduct(km1, work, 1, a[k], 1);
      }
      kstep = 2;
    }
    // Undo the interchange of the factorisation.
    const int ks = std::abs(kpvt[k]);
    if (ks != k) {
      SwapVectors(ks, a[ks], 1, a[k], 1);
      for (int j = k; j >= ks; --j) std::swap(a[k][j], a[j][ks]);
      if (kstep != 1) std::swap(a[k + 1][ks], a[k + 1][k]);
    }
    k += kstep;
  }
}
