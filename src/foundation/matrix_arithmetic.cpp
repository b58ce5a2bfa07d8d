// Element-wise operations, dense products, summaries and printing of CMatrix.

#include <cmath>

#include "foundation/matrix.h"
#include "foundation/missing_value.h"

namespace {

// Applies f to every element of a dense matrix into a new one of its size.
template <typename F>
CMatrix MapElements(const CMatrix& a, int32_t rows, int32_t cols, F f) {
  // Callers pass DenseRows() and DenseCols(), so a sparse matrix skips the loops and yields the 0
  // x 1 error matrix.
  CMatrix result(rows, cols, 0.0);
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < cols; ++j) result(i, j) = f(a(i, j));
  }
  return result;
}

}  // namespace

CMatrix CMatrix::operator-(const CMatrix& other) const {
  // A sparse operand counts as 0 x 1 here, so it mismatches any dense matrix with rows, and two
  // sparse operands give an empty 0 x 1 result.
  if (DenseRows() != other.DenseRows() || DenseCols() != other.DenseCols()) return ErrorMatrix();
  CMatrix result = Uninitialised(DenseRows(), DenseCols());
  for (int32_t i = 0; i < DenseRows(); ++i) {
    const double* a = Row(i);
    const double* b = other.Row(i);
    double* c = result.Row(i);
    for (int32_t j = 0; j < DenseCols(); ++j) c[j] = IsMissingValue(a[j]) ? 0.0 : a[j] - b[j];
  }
  return result;
}

CMatrix CMatrix::operator-(double value) const {
  return MapElements(*this, DenseRows(), DenseCols(),
                     [value](double x) { return IsMissingValue(x) ? 0.0 : x - value; });
}

CMatrix CMatrix::operator/(const CMatrix& other) const {
  if (DenseRows() != other.DenseRows() || DenseCols() != other.DenseCols()) return ErrorMatrix();
  CMatrix result = Uninitialised(DenseRows(), DenseCols());
  for (int32_t i = 0; i < DenseRows(); ++i) {
    // Division follows floating-point rules: a zero divisor gives an infinity, or not a number for
    // 0 / 0.
    for (int32_t j = 0; j < DenseCols(); ++j) result.Row(i)[j] = Row(i)[j] / other.Row(i)[j];
  }
  return result;
}

CMatrix CMatrix::operator/(double value) const {
  return MapElements(*this, DenseRows(), DenseCols(), [value](double x) { return x / value; });
}

CMatrix CMatrix::ElementProduct(const CMatrix& other) const {
  // Density is tested before the sizes because Rows() and Cols() report a sparse matrix's real
  // size, while Row() addresses only the dense block.
  if (!IsDense() || !other.IsDense() || Rows() != other.Rows() || Cols() != other.Cols()) {
    return ErrorMatrix();
  }
  CMatrix result = Uninitialised(Rows(), Cols());
  for (int32_t i = 0; i < Rows(); ++i) {
    for (int32_t j = 0; j < Cols(); ++j) result.Row(i)[j] = other.Row(i)[j] * Row(i)[j];
  }
  return result;
}

CMatrix CMatrix::Power(int32_t n) const {
  return MapElements(*this, DenseRows(), DenseCols(), [n](double x) {
    if (x == kMissingValue) return x;
    if (n < 0) return std::sqrt(x);
    // The product starts at x and the loop at 1, so n = 3 with x = 2 goes 2, 4, 8, while n = 0 or
    // 1 returns x unchanged.
    double power = x;
    for (int32_t k = 1; k < n; ++k) power *= x;
    return power;
  });
}

CMatrix CMatrix::Transpose() const {
  // The block can start uninitialised because the loops write each element (j, i) exactly once.
  CMatrix result = Uninitialised(DenseCols(), DenseRows());
  for (int32_t i = 0; i < DenseRows(); ++i) {
    const double* a = Row(i);
    for (int32_t j = 0; j < DenseCols(); ++j) result.Row(j)[i] = a[j];
  }
  return result;
}

CMatrix CMatrix::TimesTranspose() const {
  const int32_t n = DenseRows();
  CMatrix result = Uninitialised(n, n);
  for (int32_t r = 0; r < n; ++r) {
    const double* a = Row(r);
    // The whole square is computed instead of mirroring one triangle: only the factor from row r
    // is tested for missing, so (r, c) and (c, r) can differ when elements are missing.
    for (int32_t c = 0; c < n; ++c) {
      const double* b = Row(c);
      double sum = 0.0;
      for (int32_t k = 0; k < DenseCols(); ++k) sum += IsMissingValue(a[k]) ? 0.0 : a[k] * b[k];
      result.Row(r)[c] = sum;
    }
  }
  return result;
}

CMatrix CMatrix::TransposeTimes() const {
  const int32_t n = DenseCols();
  // Unlike TimesTranspose, this adds into the result one source row at a time, so the elements
  // must start at 0. Walking by rows keeps the reads and writes contiguous.
  CMatrix result(n, n, 0.0);
  for (int32_t k = 0; k < DenseRows(); ++k) {
    const double* row = Row(k);
    for (int32_t r = 0; r < n; ++r) {
      const double a = row[r];
      double* c = result.Row(r);
      for (int32_t j = 0; j < n; ++j) c[j] += IsMissingValue(row[j]) ? 0.0 : a * row[j];
    }
  }
  return result;
}

// C(i, j) = sum over k of A(i, k) B(k, j), k ascending, missing A(i, k) left
// out. Rows of C are accumulated four terms at a time from contiguous rows
// of B; each element still receives its terms one by one in k order.
CMatrix CMatrix::DenseTimesDense(const CMatrix& b) const {
  // The caller must already have matched Cols() to b.Rows(), because the loop takes b.Row(k) for k
  // up to inner - 1 without a check.
  const int32_t inner = Cols();
  const int32_t width = b.Cols();
  CMatrix result(Rows(), width, 0.0);
  const double* terms[4];
  double factors[4];
  for (int32_t i = 0; i < Rows(); ++i) {
    const double* a = Row(i);
    double* c = result.Row(i);
    int32_t pending = 0;
    // The extra pass at k = inner flushes an incomplete group. With inner = 6 and nothing missing,
    // four terms are added at k = 3 and the last two at k = 6. Missing factors take no slot, so a
    // group may span non-adjacent k.
    for (int32_t k = 0; k <= inner; ++k) {
      if (k < inner) {
        if (IsMissingValue(a[k])) continue;
        factors[pending] = a[k];
        terms[pending] = b.Row(k);
        if (++pending < 4) continue;
      }
      if (pending == 4) {
        const double *b0 = terms[0], *b1 = terms[1], *b2 = terms[2], *b3 = terms[3];
        const double a0 = factors[0], a1 = factors[1], a2 = factors[2], a3 = factors[3];
        for (int32_t j = 0; j < width; ++j) {
          // Adding the products to the running value one at a time keeps the rounding of a plain
          // loop; summing the four products first could change the last digits.
          double sum = c[j];
          sum += a0 * b0[j];
          sum += a1 * b1[j];
          sum += a2 * b2[j];
          sum += a3 * b3[j];
          c[j] = sum;
        }
      } else {
        // Reached only on the final pass, with 0 to 3 terms left.
        for (int32_t t = 0; t < pending; ++t) {
          const double f = factors[t];
          const double* bt = terms[t];
          for (int32_t j = 0; j < width; ++j) c[j] += f * bt[j];
        }
      }
      pending = 0;
    }
  }
  return result;
}

double CMatrix::Sum() const {
  // An empty, sparse or entirely missing matrix gives 0.
  double sum = 0.0;
  for (int32_t i = 0; i < DenseRows(); ++i) {
    for (int32_t j = 0; j < DenseCols(); ++j) {
      if (!IsMissingValue(Row(i)[j])) sum += Row(i)[j];
    }
  }
  return sum;
}

double CMatrix::Mean() const {
  double sum = 0.0;
  int64_t count = 0;
  for (int32_t i = 0; i < DenseRows(); ++i) {
    for (int32_t j = 0; j < DenseCols(); ++j) {
      if (IsMissingValue(Row(i)[j])) continue;
      sum += Row(i)[j];
      ++count;
    }
  }
  // With no values to average this is 0 / 0, not a number, where ColumnMean gives 0. The 64-bit
  // count allows for more elements than an int32_t can hold.
  return sum / static_cast<double>(count);
}

double CMatrix::Variance() const {
  const double mean = Mean();
  double squares = 0.0;
  int64_t count = 0;
  for (int32_t i = 0; i < DenseRows(); ++i) {
    for (int32_t j = 0; j < DenseCols(); ++j) {
      const double x = Row(i)[j];
      if (IsMissingValue(x)) continue;
      squares += (x - mean) * (x - mean);
      ++count;
    }
  }
  // Divides by one less than the number of values present: 1, 2, 3 have mean 2 and squares summing
  // to 2, so the variance is 1. A single value gives 0 / 0, not a number.
  return squares / static_cast<double>(count - 1);
}

double CMatrix::ColumnMean(int32_t col) const {
  if (col < 0 || col >= DenseCols()) return 0.0;
  double sum = 0.0;
  int32_t count = 0;
  for (int32_t i = 0; i < DenseRows(); ++i) {
    const double x = Row(i)[col];
    if (IsMissingValue(x)) continue;
    sum += x;
    ++count;
  }
  // The divisor counts only present values, so a column of 2, missing, 4 averages to 3.
  return count == 0 ? 0.0 : sum / count;
}

void CMatrix::Print(std::FILE* out, const std::string& title, int precision) const {
  if (!title.empty()) std::fprintf(out, "%s: (%d x %d)\n", title.c_str(), Rows(), Cols());
  for (int32_t i = 0; i < Rows(); ++i) {
    for (int32_t j = 0; j < Cols(); ++j) {
      // In this const method the const access is chosen, so printing a sparse matrix reads absent
      // elements as 0 without inserting items.
      const double x = (*this)(i, j);
      if (x == kMissingValue) {
        std::fputs("  .  ", out);
      } else if (precision == -3) {
        std::fprintf(out, "%1.0f ", x);
      } else if (precision == -2) {
        std::fprintf(out, "%8.0f ", x);
      } else if (precision == -1) {
        std::fprintf(out, "%g ", x);
      } else if (precision == 0) {
        std::fprintf(out, "%12.6f ", x);
      } else {
        // The precision is passed as an argument, so 3 prints three decimals. Values below -3 also
        // arrive here, and printf treats a negative precision as omitted, giving six decimals.
        std::fprintf(out, "%.*f ", precision, x);
      }
    }
    std::fputs("\n", out);
  }
}
