// CMatrix storage, sharing, element access and the column operations.

#include "foundation/matrix.h"

#include <algorithm>
#include <cstring>

namespace {

// Gives the record a dense block of rows x cols elements (not initialised,
// except the spare element of an empty block) and drops any sparse items.
void AllocateDense(CMatrixStorage& s, int32_t rows, int32_t cols) {
  // Negative sizes are clamped before the multiplication, so the element count cannot wrap to a
  // huge unsigned value.
  rows = std::max(rows, 0);
  cols = std::max(cols, 0);
  const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(cols);
  // At least one element is allocated because out-of-range access on a dense matrix falls back to
  // m_data[0]. The block starts with indeterminate values, so callers must write every element
  // before reading it.
  s.m_data = std::make_unique_for_overwrite<double[]>(std::max<size_t>(count, 1));
  if (count == 0) s.m_data[0] = 0.0;
  s.m_rows = rows;
  s.m_cols = cols;
  s.m_stride = cols;
  s.m_rowCapacity = rows;
  s.m_sparse = false;
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  std::vector<CMatrixItem>().swap(s.m_items);
}

// Enlarges the dense block to at least rows x cols, keeping the elements
// and counts and zero-filling the new space.
void GrowDense(CMatrixStorage& s, int32_t rows, int32_t cols) {
  // Neither dimension shrinks here: a request for more columns keeps spare rows, and the reverse.
  // For example, a 3 x 4 block grown to 6 columns gets stride 6, row 1 moves from offset 4 to
  // offset 6, and offsets 10 and 11 are zero.
  const int32_t rowCapacity = std::max(s.m_rowCapacity, rows);
  const int32_t stride = std::max(s.m_stride, cols);
  const size_t count = static_cast<size_t>(rowCapacity) * static_cast<size_t>(stride);
  auto data = std::make_unique<double[]>(std::max<size_t>(count, 1));
  // Rows up to the capacity are copied, not just m_rows, so elements hidden by a lowered count
  // survive growth.
  for (int32_t i = 0; i < s.m_rowCapacity; ++i) {
    std::copy_n(s.m_data.get() + static_cast<size_t>(i) * s.m_stride, s.m_stride,
                data.get() + static_cast<size_t>(i) * stride);
  }
  s.m_data = std::move(data);
  s.m_rowCapacity = rowCapacity;
  s.m_stride = stride;
}

}  // namespace

CMatrix::CMatrix() : CMatrix(1, 1, 0.0) {}

CMatrix::CMatrix(int32_t rows, int32_t cols, double fill) : m_storage(new CMatrixStorage) {
  AllocateDense(*m_storage, rows, cols);
  Fill(fill);
}

CMatrix::CMatrix(int32_t rows, int32_t cols, const double* const* source, int32_t first)
    : m_storage(new CMatrixStorage) {
  AllocateDense(*m_storage, rows, cols);
  for (int32_t i = 0; i < Rows(); ++i) {
    // The offset applies to both indices, so first = 1 reads a 1-based array from source[1][1].
    std::copy_n(source[first + i] + first, Cols(), Row(i));
  }
}

CMatrix::CMatrix(const char* /*kind*/, int32_t n) : CMatrix(n, n, 0.0) {
  for (int32_t i = 0; i < Rows(); ++i) Row(i)[i] = 1.0;
}

CMatrix::CMatrix(SparseForm, int32_t rows, int32_t cols, int32_t extraCapacity)
    : m_storage(new CMatrixStorage) {
  // Provides the spare dense element; the real sizes are set afterwards, since this call resets
  // them to 0.
  AllocateDense(*m_storage, 0, 0);
  CMatrixStorage& s = *m_storage;
  s.m_rows = std::max(rows, 0);
  s.m_cols = std::max(cols, 0);
  s.m_sparse = true;
  const size_t heads = static_cast<size_t>(s.m_rows) + static_cast<size_t>(s.m_cols);
  // Reserving up front keeps insertions within extraCapacity from moving the items. A 3 x 4 matrix
  // starts with 7 heads, all with empty lists.
  s.m_items.reserve(heads + static_cast<size_t>(std::max(extraCapacity, 0)));
  s.m_items.resize(heads, CMatrixItem{0, 0, 0.0, 0, 0});
}

CMatrix::CMatrix(const CMatrix& other) : m_storage(other.m_storage) { ++m_storage->m_refCount; }

CMatrix::~CMatrix() { Release(); }

CMatrix& CMatrix::operator=(const CMatrix& other) {
  // Counting the new reference before releasing the old one keeps self-assignment from deleting
  // the record still in use.
  ++other.m_storage->m_refCount;
  Release();
  m_storage = other.m_storage;
  return *this;
}

void CMatrix::Release() {
  if (--m_storage->m_refCount == 0) delete m_storage;
}

CMatrix CMatrix::Uninitialised(int32_t rows, int32_t cols) {
  auto* storage = new CMatrixStorage;
  AllocateDense(*storage, rows, cols);
  // The new record already has a count of 1, which this handle takes over without incrementing.
  return CMatrix(storage);
}

CMatrix CMatrix::ErrorMatrix() { return CMatrix(0, 1, 0.0); }

void CMatrix::Create(int32_t rows, int32_t cols, double fill) {
  AllocateDense(*m_storage, rows, cols);
  Fill(fill);
}

void CMatrix::SetRows(int32_t rows) {
  if (!IsDense()) return;
  rows = std::max(rows, 0);
  // Raising the count within the capacity exposes whatever those rows last held; only newly
  // allocated space is zero.
  if (rows > m_storage->m_rowCapacity) GrowDense(*m_storage, rows, m_storage->m_cols);
  m_storage->m_rows = rows;
}

void CMatrix::SetCols(int32_t cols) {
  if (!IsDense()) return;
  cols = std::max(cols, 0);
  if (cols > m_storage->m_stride) GrowDense(*m_storage, m_storage->m_rowCapacity, cols);
  // The stride stays as it was, so lowering 5 columns to 3 still leaves row 1 at offset 5.
  m_storage->m_cols = cols;
}

CMatrix CMatrix::Fill(double value) {
  for (int32_t i = 0; i < DenseRows(); ++i) std::fill_n(Row(i), DenseCols(), value);
  // The returned handle shares this record; it is not an independent copy.
  return *this;
}

int CMatrix::AllEqual(double value) const {
  // An empty or sparse matrix has nothing to compare here and gives 1.
  for (int32_t i = 0; i < DenseRows(); ++i) {
    const double* row = Row(i);
    for (int32_t j = 0; j < DenseCols(); ++j) {
      if (row[j] != value) return 0;
    }
  }
  return 1;
}

void CMatrix::CopyValues(const CMatrix& from, CMatrix& to) {
  if (!from.IsDense() || !to.IsDense()) return;
  if (from.Rows() != to.Rows() || from.Cols() != to.Cols()) return;
  for (int32_t i = 0; i < from.Rows(); ++i) std::copy_n(from.Row(i), from.Cols(), to.Row(i));
}

void CMatrix::CopyColumn(const CMatrix& source, int32_t from, int32_t to) {
  if (DenseRows() != source.DenseRows()) return;
  if (from < 0 || from >= source.DenseCols() || to < 0 || to >= DenseCols()) return;
  for (int32_t i = 0; i < DenseRows(); ++i) Row(i)[to] = source.Row(i)[from];
}

void CMatrix::SwapColumns(int32_t a, int32_t b) {
  if (a == b || a < 0 || b < 0 || a >= DenseCols() || b >= DenseCols()) return;
  for (int32_t i = 0; i < DenseRows(); ++i) std::swap(Row(i)[a], Row(i)[b]);
}

void CMatrix::DeleteColumns(const int* mask) {
  if (!IsDense()) return;
  int32_t& cols = m_storage->m_cols;
  // Going from right to left keeps mask[c] matched to its original column, since removals shift
  // only columns already visited. With mask 1, 0, 1, 0 column 3 goes first, then column 1.
  for (int32_t c = cols - 1; c >= 0; --c) {
    if (mask[c] != 0) continue;
    for (int32_t i = 0; i < Rows(); ++i) {
      double* row = Row(i);
      std::memmove(row + c, row + c + 1, sizeof(double) * static_cast<size_t>(cols - c - 1));
    }
    --cols;
  }
  // If the mask removes everything, the first column was never overwritten, so it reappears with
  // its old elements.
  if (cols == 0) cols = 1;
}

void CMatrix::SelectColumns(CMatrix source, const int* mask) {
  if (!IsDense() || !source.IsDense()) return;
  int32_t selected = 0;
  // Only an entry of exactly 1 selects a column, whereas DeleteColumns keeps any non-zero entry.
  for (int32_t c = 0; c < source.Cols(); ++c) selected += mask[c] == 1 ? 1 : 0;
  // Built apart first: the source may share this matrix's record.
  CMatrix result(source.Rows(), std::max(selected, 1), 0.0);
  for (int32_t i = 0; i < source.Rows(); ++i) {
    const double* from = source.Row(i);
    double* to = result.Row(i);
    for (int32_t c = 0; c < source.Cols(); ++c) {
      if (mask[c] == 1) *to++ = from[c];
    }
  }
  // The block is exchanged inside the existing record, so other handles see the selection too. The
  // stride and capacity must follow the block, or Row() would compute wrong addresses.
  std::swap(m_storage->m_data, result.m_storage->m_data);
  m_storage->m_rows = result.Rows();
  m_storage->m_cols = result.Cols();
  m_storage->m_stride = result.m_storage->m_stride;
  m_storage->m_rowCapacity = result.m_storage->m_rowCapacity;
}
