#pragma once
// The inverse of a symmetric matrix that tells a singular one: the matrix is
// scaled to unit diagonal, factored by diagonal pivoting (LINPACK's
// symmetric indefinite routines) and refused when its reciprocal condition
// number is below 1e-12. Information matrices of effects, means and
// variances differ in scale by many powers of ten; the scaling keeps that
// from looking like singularity.

#include <vector>

class SymmetricInverse {
 public:
  // Replaces the n x n symmetric matrix a (row-major) by its inverse; false,
  // and a left in an undefined state, when it is numerically singular or
  // holds numbers that are not finite.
  bool Invert(int n, double* a);

 private:
  void Reserve(int n);

  int order_ = 0;
  std::vector<double> storage_;  // (order + 1)^2, 1-based columns
  std::vector<double*> columns_;
  std::vector<int> pivots_;
  std::vector<double> work_;
  std::vector<double> scale_;
};
