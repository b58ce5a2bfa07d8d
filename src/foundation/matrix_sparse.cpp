// The sparse form of CMatrix: item lists, Assign, the row operations and the
// products with a sparse operand.

#include <cmath>
#include <cstdio>

#include "foundation/matrix.h"

namespace {

// Puts a new item (row, col) at the front of its row and column lists and
// returns its index; the caller knows the item is absent.
int32_t InsertItem(CMatrixStorage& s, int32_t row, int32_t col, double value) {
  std::vector<CMatrixItem>& items = s.m_items;
  const int32_t index = static_cast<int32_t>(items.size());
  CMatrixItem& rowHead = items[row - 1];
  CMatrixItem& colHead = items[s.m_rows + col - 1];
  const CMatrixItem item{row, col, value, rowHead.nextInRow, colHead.nextInCol};
  rowHead.nextInRow = index;
  ++rowHead.col;
  colHead.nextInCol = index;
  ++colHead.row;
  items.push_back(item);
  return index;
}

// The row's (1-based) items in list order, as (column, value) pairs.
template <typename Visit>
void ForEachInRow(const CMatrixStorage& s, int32_t row, Visit visit) {
  for (int32_t k = s.m_items[row - 1].nextInRow; k != 0; k = s.m_items[k].nextInRow) {
    visit(s.m_items[k].col, s.m_items[k].value);
  }
}

// The column's (1-based) items in list order, as (row, value) pairs.
template <typename Visit>
void ForEachInColumn(const CMatrixStorage& s, int32_t col, Visit visit) {
  for (int32_t k = s.m_items[s.m_rows + col - 1].nextInCol; k != 0;
       k = s.m_items[k].nextInCol) {
    visit(s.m_items[k].row, s.m_items[k].value);
  }
}

struct Entry {
  int32_t index;  // 0-based row or column of the other dimension
  double value;
};

}  // namespace

double& CMatrix::SparseRef(int32_t row, int32_t col) {
  CMatrixStorage& s = *m_storage;
  if (!s.m_sparse) return (*this)(row - 1, col - 1);
  if (s.m_rows == 0 || s.m_cols == 0) return s.m_data[0];
  if (row < 1 || row > s.m_rows || col < 1 || col > s.m_cols) row = col = 1;
  for (int32_t k = s.m_items[row - 1].nextInRow; k != 0; k = s.m_items[k].nextInRow) {
    if (s.m_items[k].col == col) return s.m_items[k].value;
  }
  return s.m_items[InsertItem(s, row, col, 0.0)].value;
}

double CMatrix::SparseGet(int32_t row, int32_t col) const {
  const CMatrixStorage& s = *m_storage;
  if (!s.m_sparse) return (*this)(row - 1, col - 1);
  if (row < 1 || row > s.m_rows || col < 1 || col > s.m_cols) return 0.0;
  for (int32_t k = s.m_items[row - 1].nextInRow; k != 0; k = s.m_items[k].nextInRow) {
    if (s.m_items[k].col == col) return s.m_items[k].value;
  }
  return 0.0;
}

void CMatrix::Assign(CMatrix source) {
  const CMatrix& from = source;
  if (IsSparse() && from.IsSparse()) {
    for (int32_t i = 0; i < from.Rows(); ++i) {
      ForEachInRow(*from.m_storage, i + 1, [&](int32_t col, double value) {
        SparseRef(i + 1, col) = value;
      });
    }
    return;
  }
  for (int32_t i = 0; i < from.Rows(); ++i) {
    for (int32_t j = 0; j < from.Cols(); ++j) {
      const double value = from(i, j);
      (*this)(i, j) = value;
    }
  }
}

int32_t CMatrix::RealItemCount() const {
  const CMatrixStorage& s = *m_storage;
  return static_cast<int32_t>(s.m_items.size()) - s.m_rows - s.m_cols;
}

int32_t CMatrix::GetRowColumns(int32_t row, int* out) const {
  if (row < 0 || row >= Rows()) return 0;
  int32_t count = 0;
  if (IsDense()) {
    for (; count < Cols(); ++count) out[count] = count + 1;
    return count;
  }
  ForEachInRow(*m_storage, row + 1, [&](int32_t col, double) { out[count++] = col; });
  return count;
}

void CMatrix::NormalizeRows() {
  for (int32_t i = 0; i < Rows(); ++i) NormalizeRow(i);
}

double CMatrix::NormalizeRow(int32_t row) {
  if (row < 0 || row >= Rows()) return 0.0;
  double sum = 0.0;
  if (IsDense()) {
    double* values = Row(row);
    for (int32_t j = 0; j < Cols(); ++j) sum += values[j];
    for (int32_t j = 0; j < Cols(); ++j) values[j] /= sum;
    return sum;
  }
  CMatrixStorage& s = *m_storage;
  for (int32_t k = s.m_items[row].nextInRow; k != 0; k = s.m_items[k].nextInRow) {
    sum += s.m_items[k].value;
  }
  for (int32_t k = s.m_items[row].nextInRow; k != 0; k = s.m_items[k].nextInRow) {
    s.m_items[k].value /= sum;
  }
  return sum;
}

// C(i, j) = sum over the items (r, v) of B's column j + 1 of A(i, r - 1) v.
CMatrix CMatrix::DenseTimesSparse(const CMatrix& b) const {
  CMatrix result = Uninitialised(Rows(), b.Cols());
  std::vector<std::vector<Entry>> columns(b.Cols());
  for (int32_t j = 0; j < b.Cols(); ++j) {
    ForEachInColumn(*b.m_storage, j + 1, [&](int32_t row, double value) {
      columns[j].push_back({row - 1, value});
    });
  }
  for (int32_t i = 0; i < Rows(); ++i) {
    const double* a = Row(i);
    double* c = result.Row(i);
    for (int32_t j = 0; j < b.Cols(); ++j) {
      double sum = 0.0;
      for (const Entry& e : columns[j]) sum += a[e.index] * e.value;
      c[j] = sum;
    }
  }
  return result;
}

// C(i, j) = sum over the items (c, v) of A's row i + 1 of B(c - 1, j) v.
CMatrix CMatrix::SparseTimesDense(const CMatrix& b) const {
  CMatrix result(Rows(), b.Cols(), 0.0);
  for (int32_t i = 0; i < Rows(); ++i) {
    double* c = result.Row(i);
    ForEachInRow(*m_storage, i + 1, [&](int32_t col, double value) {
      const double* bRow = b.Row(col - 1);
      for (int32_t j = 0; j < b.Cols(); ++j) c[j] += bRow[j] * value;
    });
  }
  return result;
}

// Walks the operand with more real items along its list and looks the other
// operand's element up.
CMatrix CMatrix::SparseTimesSparse(const CMatrix& b) const {
  CMatrix result = Uninitialised(Rows(), b.Cols());
  const bool walkRight = b.RealItemCount() > RealItemCount();
  for (int32_t i = 0; i < Rows(); ++i) {
    for (int32_t j = 0; j < b.Cols(); ++j) {
      double sum = 0.0;
      if (walkRight) {
        ForEachInColumn(*b.m_storage, j + 1, [&](int32_t row, double value) {
          sum += SparseGet(i + 1, row) * value;
        });
      } else {
        ForEachInRow(*m_storage, i + 1, [&](int32_t col, double value) {
          sum += b.SparseGet(col, j + 1) * value;
        });
      }
      result.Row(i)[j] = sum;
    }
  }
  return result;
}

// Sparse A ^ dense B: keeps the products of magnitude above 0.0001.
CMatrix CMatrix::SparseDirectProduct(const CMatrix& dense) const {
  const int32_t width = dense.Cols();
  CMatrix result(kSparse, Rows(), Cols() * width, width * RealItemCount());
  CMatrixStorage& target = *result.m_storage;
  for (int32_t i = 0; i < Rows(); ++i) {
    const double* bRow = dense.Row(i);
    ForEachInRow(*m_storage, i + 1, [&](int32_t col, double value) {
      for (int32_t j = 0; j < width; ++j) {
        const double x = bRow[j] * value;
        // Each (row, column) of the result comes from one item of A, so the
        // item is known to be absent.
        if (std::fabs(x) > 0.0001) InsertItem(target, i + 1, (col - 1) * width + j + 1, x);
      }
    });
  }
  return result;
}

CMatrix CMatrix::operator*(const CMatrix& other) const {
  if (Cols() != other.Rows()) return ErrorMatrix();
  if (IsDense() && other.IsDense()) return DenseTimesDense(other);
  if (IsDense()) return DenseTimesSparse(other);
  if (other.IsDense()) return SparseTimesDense(other);
  return SparseTimesSparse(other);
}

CMatrix CMatrix::operator^(const CMatrix& other) const {
  if (Rows() != other.Rows()) {
    std::printf("(operator^) Must have equal rows for D-carer product!\n");
    return ErrorMatrix();
  }
  if (other.IsSparse()) return CMatrix(1, 1, 0.0);
  if (IsSparse()) return SparseDirectProduct(other);
  const int32_t width = other.Cols();
  CMatrix result = Uninitialised(Rows(), Cols() * width);
  for (int32_t i = 0; i < Rows(); ++i) {
    const double* a = Row(i);
    const double* b = other.Row(i);
    double* c = result.Row(i);
    for (int32_t j = 0; j < Cols(); ++j) {
      for (int32_t k = 0; k < width; ++k) c[j * width + k] = b[k] * a[j];
    }
  }
  return result;
}
