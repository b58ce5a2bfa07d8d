#pragma once
// CMatrix: the window side's matrix of doubles.
//
// A CMatrix is a small handle on a storage record that copies share: copying
// or assigning a handle shares the record, and a write through any handle is
// seen through all of them (there is no copy on write). A caller that needs
// an independent matrix builds a new one and copies the values into it
// (CopyValues or Assign). Operators and most operations return a new matrix.
//
// Elements are stored densely (one contiguous block, row after row), or in
// the sparse form: a fixed array of linked items with one list per row and
// per column, used for large matrices of genotype-configuration
// probabilities. Only construction, copying, element access, SparseRef,
// SparseGet, Assign, Print, operator*, operator^, GetRowColumns and the row
// normalisations accept the sparse form; the other operations work on dense
// matrices and see a sparse one as the 0 x 1 error matrix.
//
// A size mismatch is not fatal: the operation returns the error matrix of
// 0 rows and 1 column, which callers recognise by its row count. An element
// holding the missing value (foundation/missing_value.h, exact bits) is
// skipped by the sums, means, cross products, subtraction and the dense
// product. The reference count is a plain integer: a matrix and its copies
// belong to one thread at a time.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// One element of the sparse form. Items 0 .. rows - 1 are the row heads
// (nextInRow: first item of the row, col: number of items in the row), items
// rows .. rows + cols - 1 the column heads (nextInCol: first item of the
// column, row: number of items in the column); real items follow. Rows and
// columns of real items count from 1; index 0 never names a real item, so a
// link of 0 ends a list.
struct CMatrixItem {
  int32_t row;
  int32_t col;
  double value;
  int32_t nextInRow;
  int32_t nextInCol;
};

// The record that every handle of one matrix shares.
struct CMatrixStorage {
  // Dense elements: element (i, j) at m_data[i * m_stride + j]. Always holds
  // at least one element, so element (0, 0) exists even for the 0 x 1 error
  // matrix and for the sparse form (where it is never used).
  std::unique_ptr<double[]> m_data;
  int32_t m_rows = 0;
  int32_t m_cols = 0;
  int32_t m_stride = 0;       // doubles allocated per row
  int32_t m_rowCapacity = 0;  // rows allocated
  int32_t m_refCount = 1;
  bool m_sparse = false;
  // Sparse form: heads then items; grows only when an insertion exceeds the
  // capacity given at construction.
  std::vector<CMatrixItem> m_items;
};

class CMatrix {
 public:
  struct SparseForm {};
  static constexpr SparseForm kSparse{};

  // 1 x 1 holding 0.
  CMatrix();
  // rows x cols, every element = fill (negative sizes count as 0).
  CMatrix(int32_t rows, int32_t cols, double fill);
  // Element (i, j) = source[first + i][first + j].
  CMatrix(int32_t rows, int32_t cols, const double* const* source, int32_t first);
  // n x n identity; the kind text is not examined.
  CMatrix(const char* kind, int32_t n);
  CMatrix(int32_t, int32_t) = delete;  // catches CMatrix(0, n) meant as a size
  // Empty sparse rows x cols matrix with room for extraCapacity items.
  CMatrix(SparseForm, int32_t rows, int32_t cols, int32_t extraCapacity);
  // Shares the other matrix's storage.
  CMatrix(const CMatrix& other);
  ~CMatrix();
  // This handle shares the other matrix's storage from now on.
  CMatrix& operator=(const CMatrix& other);

  int32_t Rows() const { return m_storage->m_rows; }
  int32_t Cols() const { return m_storage->m_cols; }
  bool IsSparse() const { return m_storage->m_sparse; }

  // Rebuilds this matrix's record in place as a dense rows x cols matrix of
  // fill; every handle of the record sees the new matrix.
  void Create(int32_t rows, int32_t cols, double fill);

  // Element (row, col), from 0. An index out of range refers to element
  // (0, 0). On the sparse form an absent element is made (value 0).
  double& operator()(int32_t row, int32_t col) {
    CMatrixStorage& s = *m_storage;
    if (s.m_sparse) return SparseRef(row + 1, col + 1);
    if (static_cast<uint32_t>(row) < static_cast<uint32_t>(s.m_rows) &&
        static_cast<uint32_t>(col) < static_cast<uint32_t>(s.m_cols)) {
      return s.m_data[static_cast<size_t>(row) * s.m_stride + col];
    }
    return s.m_data[0];
  }
  double operator()(int32_t row, int32_t col) const {
    const CMatrixStorage& s = *m_storage;
    if (static_cast<uint32_t>(row) >= static_cast<uint32_t>(s.m_rows) ||
        static_cast<uint32_t>(col) >= static_cast<uint32_t>(s.m_cols)) {
      row = col = 0;
    }
    if (s.m_sparse) return SparseGet(row + 1, col + 1);
    return s.m_data[static_cast<size_t>(row) * s.m_stride + col];
  }

  // Sparse form, 1-based: reference to the item's value, the item made (with
  // value 0) when absent; an index out of range refers to item (1, 1).
  double& SparseRef(int32_t row, int32_t col);
  // Sparse form, 1-based: the item's value, 0 when absent.
  double SparseGet(int32_t row, int32_t col) const;
  // Copies the source's elements into this matrix, which must be at least as
  // large; from a dense source into a sparse target every element, zeros
  // included, becomes an item.
  void Assign(CMatrix source);

  // Set the row or column count without moving the elements (callers lower
  // it to use the leading part of a larger matrix).
  void SetRows(int32_t rows);
  void SetCols(int32_t cols);
  CMatrix Fill(double value);
  // 1 when no element differs from the value, else 0.
  int AllEqual(double value) const;
  // Copies every element of from into to when their sizes agree.
  static void CopyValues(const CMatrix& from, CMatrix& to);
  // Column to of this matrix = column from of the source, when the row
  // counts agree and both columns exist.
  void CopyColumn(const CMatrix& source, int32_t from, int32_t to);
  void SwapColumns(int32_t a, int32_t b);
  // Removes the columns whose mask entry is 0 (one entry per column); at
  // least one column stays.
  void DeleteColumns(const int* mask);
  // This matrix becomes the source's columns whose mask entry is 1 (one
  // column of zeros when there is none).
  void SelectColumns(CMatrix source, const int* mask);

  // Element-wise difference; a missing element of this matrix gives 0.
  CMatrix operator-(const CMatrix& other) const;
  CMatrix operator-(double value) const;
  // Element-wise quotient (0 x 1 when the sizes differ); nothing is tested.
  CMatrix operator/(const CMatrix& other) const;
  CMatrix operator/(double value) const;
  CMatrix ElementProduct(const CMatrix& other) const;
  // n >= 2: element-wise n-th power; n < 0: element-wise square root;
  // 0 and 1: a copy. Missing elements stay missing.
  CMatrix Power(int32_t n) const;
  CMatrix Transpose() const;
  // A A' and A' A, leaving out products whose first (A A') or second (A' A)
  // factor is missing.
  CMatrix TimesTranspose() const;
  CMatrix TransposeTimes() const;
  // Matrix product, dense or sparse operands; missing elements of a dense
  // left operand are left out of the sums.
  CMatrix operator*(const CMatrix& other) const;
  // Row-wise direct product: element (i, j * other.cols + k) = A(i, j) B(i, k).
  // A sparse left operand with a dense right operand gives a sparse result
  // that keeps only products of magnitude above 0.0001.
  CMatrix operator^(const CMatrix& other) const;

  double Sum() const;
  double Mean() const;
  double Variance() const;
  double ColumnMean(int32_t col) const;

  // Writes the 1-based columns of the row's items (latest inserted first)
  // into out and returns their number; on a dense matrix every column.
  int32_t GetRowColumns(int32_t row, int* out) const;
  // Divide each row (its items, on the sparse form) by the row's sum.
  void NormalizeRows();
  double NormalizeRow(int32_t row);

  // Writes the matrix as text; precision -3 "%1.0f ", -2 "%8.0f ", -1 "%g ",
  // 0 "%12.6f ", n "%.nf ".
  void Print(std::FILE* out, const std::string& title, int precision) const;

  // Decompositions and solvers (matrix_solvers.cpp).

  // n x 1 column of 1 / (largest magnitude of column i), or 0 x 1.
  CMatrix ScaleVector() const;
  // LU factors of the transpose (Crout, implicit pivoting), or 0 x 1 for a
  // non-square matrix or one with an all-zero column.
  CMatrix LUDecompose(CMatrix& index, int& parity) const;
  // Called on the factors: solves A' x = b in place.
  void LUBackSubstitute(const CMatrix& index, CMatrix& b) const;
  double Determinant() const;
  CMatrix Inverse() const;
  CMatrix PseudoInverse() const;

  // Singular-value work on 1-based arrays (matrix_svd.cpp).

  // Pseudo-inverse (mode 1, n x max(m, n)) or square root (mode 0, n x n)
  // of the m x n matrix whose 0-based rows are a[0..m-1]; a new 1-based
  // array, freed with free_matrix (1, n, 1).
  static double** SvdInverse(const double* const* a, int m, int n, int mode);
  // V diag(1/w) U', singular values of magnitude 1e-10 or less dropped: a
  // new 1-based n x m array.
  static double** PinvFromSvd(double** u, const double* w, double** v, int m, int n);
  static double* vector(int nl, int nh);
  static void free_vector(double* v, int nl);
  static double** matrix(int nrl, int nrh, int ncl, int nch);
  static void free_matrix(double** m, int nrl, int nrh, int ncl);

 private:
  explicit CMatrix(CMatrixStorage* storage) : m_storage(storage) {}
  // A dense rows x cols matrix whose elements the caller sets.
  static CMatrix Uninitialised(int32_t rows, int32_t cols);
  static CMatrix ErrorMatrix();
  void Release();
  bool IsDense() const { return !m_storage->m_sparse; }
  int32_t DenseRows() const { return IsDense() ? m_storage->m_rows : 0; }
  int32_t DenseCols() const { return IsDense() ? m_storage->m_cols : 1; }
  double* Row(int32_t i) const {
    return m_storage->m_data.get() + static_cast<size_t>(i) * m_storage->m_stride;
  }
  int32_t RealItemCount() const;
  CMatrix SparseDirectProduct(const CMatrix& dense) const;
  CMatrix DenseTimesDense(const CMatrix& b) const;
  CMatrix DenseTimesSparse(const CMatrix& b) const;
  CMatrix SparseTimesDense(const CMatrix& b) const;
  CMatrix SparseTimesSparse(const CMatrix& b) const;

  CMatrixStorage* m_storage;
};
