#pragma once
// A matrix addressed m[j][i] with both indexes from 1, in the row-pointer
// form the LINPACK routines of foundation/linpack.h take: data() is the
// pointer vector, entry 0 unused. The matrix owns its storage; copies are
// deep.

#include <cstddef>
#include <vector>

namespace multi_location {

class OneBasedMatrix {
 public:
  OneBasedMatrix() = default;
  // rows x cols zeros.
  OneBasedMatrix(int rows, int cols) { Resize(rows, cols); }
  OneBasedMatrix(const OneBasedMatrix& other) : storage_(other.storage_) {
    Point(other.rows_, other.cols_);
  }
  OneBasedMatrix& operator=(const OneBasedMatrix& other) {
    if (this != &other) {
      storage_ = other.storage_;
      Point(other.rows_, other.cols_);
    }
    return *this;
  }
  OneBasedMatrix(OneBasedMatrix&&) noexcept = default;
  OneBasedMatrix& operator=(OneBasedMatrix&&) noexcept = default;

  // Reshapes to rows x cols zeros.
  void Resize(int rows, int cols) {
    storage_.assign(static_cast<size_t>(rows) * static_cast<size_t>(cols + 1), 0.0);
    Point(rows, cols);
  }

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  double** data() { return pointers_.data(); }
  double* const* data() const { return pointers_.data(); }
  double* operator[](int row) { return pointers_[row]; }
  const double* operator[](int row) const { return pointers_[row]; }

 private:
  // Row r (1..rows) starts one element before its first value, so that
  // m[r][1] is that value and m[r][0] is a spare slot of the row.
  void Point(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    pointers_.assign(static_cast<size_t>(rows) + 1, nullptr);
    for (int r = 1; r <= rows; ++r)
      pointers_[r] = storage_.data() + static_cast<size_t>(r - 1) * (cols + 1);
  }

  std::vector<double> storage_;
  std::vector<double*> pointers_{nullptr};
  int rows_ = 0;
  int cols_ = 0;
};

}  // namespace multi_location
