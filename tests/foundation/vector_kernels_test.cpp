/*
 * Checks vector loops that take a count, an array and an increment and count elements from 1, so
 * that element 0 is never part of the data. The kernels report through their return values, and
 * several tests use one call's output as the next call's input, which makes the order of the lines
 * matter.
 */
#include "foundation/vector_kernels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Element 0 is a guard that no kernel may touch.
constexpr double kGuard = 999.0;

TEST(VectorKernels, CountsOfZeroOrLess) {
  const double x[] = {kGuard, 1, 2};
  double y[] = {kGuard, 3, 4};
  EXPECT_EQ(DotProduct(0, x, 1, y, 1), 0.0);
  EXPECT_EQ(DotProduct(-1, x, 1, y, 1), 0.0);
  // Kernels differ in what they return for an empty vector: the sum of magnitudes gives -1, the
  // dot product and the norm give 0, and the copying kernels give 1, against 0 when they did work.
  EXPECT_EQ(SumAbs(0, x, 1), -1.0);
  EXPECT_EQ(SumAbs(-2, x, 1), -1.0);
  EXPECT_EQ(vector_norm2(0, x, 1), 0.0);
  EXPECT_EQ(vector_norm2(2, x, 0), -1.0);
  EXPECT_EQ(IndexOfMaxAbs(0, x, 1), 0);
  EXPECT_EQ(IndexOfMaxAbs(1, x, 1), 1);
  EXPECT_EQ(AddScaledVector(0, 2.0, x, 1, y, 1), 1);
  EXPECT_EQ(vector_copy(0, x, 1, y, 1), 1);
  EXPECT_EQ(SwapVectors(0, y, 1, y, 1), 1);
  EXPECT_EQ(y[1], 3.0);
}

TEST(VectorKernels, StridedLoops) {
  // x visits 1, 3, 5 with increment 2; y visits 1, 2, 3.
  const double x[] = {kGuard, 1, 0, -2, 0, 3};
  double y[] = {kGuard, 4, 5, 6};
  EXPECT_EQ(DotProduct(3, x, 2, y, 1), 4 - 10 + 18);
  EXPECT_EQ(SumAbs(3, x, 2), 6.0);
  // The result is the index in the array, 5, and not the third element visited.
  EXPECT_EQ(IndexOfMaxAbs(3, x, 2), 5);
  // Adds twice x to y: 4 + 2, 5 - 4 and 6 + 6.
  EXPECT_EQ(AddScaledVector(3, 2.0, x, 2, y, 1), 0);
  EXPECT_EQ(y[1], 6.0);
  EXPECT_EQ(y[2], 1.0);
  EXPECT_EQ(y[3], 12.0);
  double z[] = {kGuard, 0, 0, 0, 0, 0};
  EXPECT_EQ(vector_copy(3, y, 1, z, 2), 0);
  EXPECT_EQ(z[3], 1.0);
  EXPECT_EQ(z[2], 0.0);
  EXPECT_EQ(SwapVectors(3, y, 1, z, 2), 0);
  EXPECT_EQ(y[3], 12.0);
  EXPECT_EQ(z[0], kGuard);
}

TEST(VectorKernels, ScaleIgnoresAZeroFactor) {
  double x[] = {kGuard, 1, 2};
  // A factor of 0 does not clear the vector: the call returns 1 and the elements keep their
  // values.
  EXPECT_EQ(vector_scale(2, 0.0, x, 1), 1);
  EXPECT_EQ(x[2], 2.0);
  EXPECT_EQ(vector_scale(2, -3.0, x, 1), 0);
  EXPECT_EQ(x[1], -3.0);
  EXPECT_EQ(x[2], -6.0);
  EXPECT_EQ(x[0], kGuard);
}

TEST(VectorKernels, IndexOfMaxAbsKeepsTheFirstOfEqualMagnitudes) {
  const double x[] = {kGuard, 1, -3, 3};
  EXPECT_EQ(IndexOfMaxAbs(3, x, 1), 2);
}

TEST(VectorKernels, NormAvoidsOverflowAndUnderflow) {
  const double huge[] = {kGuard, 3e200, 4e200};
  const double tiny[] = {kGuard, 3e-200, 4e-200};
  const double plain[] = {kGuard, 1, 2, 2};
  // Squaring 3e200 would overflow to infinity and squaring 3e-200 would vanish to 0, so a plain
  // sum of squares fails both cases.
  EXPECT_DOUBLE_EQ(vector_norm2(2, huge, 1), 5e200);
  EXPECT_DOUBLE_EQ(vector_norm2(2, tiny, 1), 5e-200);
  EXPECT_DOUBLE_EQ(vector_norm2(3, plain, 1), 3.0);
  const double zeros[] = {kGuard, 0, 0};
  EXPECT_EQ(vector_norm2(2, zeros, 1), 0.0);
}

TEST(VectorKernels, SmallUtilities) {
  // Negative zero counts as positive here, unlike in std::copysign.
  EXPECT_EQ(copy_sign(2, -0.0), 2.0);
  EXPECT_EQ(copy_sign(-2, -1), -2.0);
  EXPECT_EQ(copy_sign(-2, 1), 2.0);
  EXPECT_EQ(MaxOfTwo(1, 2), 2.0);
  EXPECT_EQ(MaxOfTwo(3, 2), 3.0);
  double a = 1, b = 2;
  SwapDoubles(&a, &b);
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(b, 1.0);
}

}  // namespace
