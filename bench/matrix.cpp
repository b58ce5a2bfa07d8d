// Dense CMatrix product, QR least-squares solve and Cholesky factorisation
// at sizes 10, 100 and 500.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "foundation/linpack.h"
#include "foundation/matrix.h"

namespace {

// The same seed gives the same values, so repeated runs work on identical input; each caller
// passes a different seed.
std::vector<double> RandomValues(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<double> values(count);
  for (double& x : values) x = value(random);
  return values;
}

CMatrix RandomMatrix(int n, unsigned seed) {
  const std::vector<double> values = RandomValues(static_cast<size_t>(n) * n, seed);
  CMatrix m(n, n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) m(i, j) = values[static_cast<size_t>(i) * n + j];
  }
  return m;
}

// 1-based columns of a matrix in the layout of the LINPACK routines.
struct Columns {
  // Slot 0 of both dimensions is unused, hence the + 1. The pointers refer to the buffers inside
  // data: assigning same-sized data keeps them valid, while resizing a column, or copying the
  // whole struct, would leave pointers to other storage.
  Columns(int rows, int cols) : data(cols + 1, std::vector<double>(rows + 1)), pointers(cols + 1) {
    for (int j = 0; j <= cols; ++j) pointers[j] = data[j].data();
  }
  std::vector<std::vector<double>> data;
  std::vector<double*> pointers;
};

void DenseProduct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const CMatrix a = RandomMatrix(n, 1);
  const CMatrix b = RandomMatrix(n, 2);
  for (auto _ : state) {
    CMatrix c = a * b;
    // Reading one element keeps the product from being optimised away. The timing includes
    // creating and destroying the result matrix.
    benchmark::DoNotOptimize(c(0, 0));
  }
}

// Least squares of 2n observations on n columns with column pivoting: the
// fit the scans repeat per test position.
void QrLeastSquares(benchmark::State& state) {
  const int p = static_cast<int>(state.range(0));
  const int n = 2 * p;
  Columns original(n, p);
  const std::vector<double> values = RandomValues(static_cast<size_t>(n) * p, 3);
  for (int j = 1; j <= p; ++j) {
    // The flat values are taken column by column: with n = 20, element (1, 1) comes from index 0
    // and (1, 2) from index 20.
    for (int i = 1; i <= n; ++i) original.data[j][i] = values[static_cast<size_t>(j - 1) * n + i - 1];
  }
  std::vector<double> y = RandomValues(static_cast<size_t>(n) + 1, 4);
  Columns x(n, p);
  std::vector<double> qraux(p + 1), b(p + 1), rsd(n + 1);
  std::vector<int> jpvt(p + 1);
  for (auto _ : state) {
    x.data = original.data;  // same sizes: copies in place, pointers stay valid
    // In LINPACK's convention a zero marks a column as free to be pivoted. The decomposition
    // writes the chosen order into jpvt, so it must be cleared before each run.
    std::fill(jpvt.begin(), jpvt.end(), 0);
    QrDecompose(x.pointers.data(), n, n, p, qraux.data(), jpvt.data(), 1);
    // Several arguments share the buffer rsd, so its contents are not kept apart; only the
    // coefficients in b are read afterwards.
    QrSolve(x.pointers.data(), n, n, p, p, qraux.data(), y.data(), rsd.data(), rsd.data(),
            b.data(), rsd.data(), rsd.data(), 110);
    benchmark::DoNotOptimize(b[1]);
  }
}

void Cholesky(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> values = RandomValues(static_cast<size_t>(n) * n, 5);
  // A = B B' + n I, positive definite.
  Columns original(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      double sum = i == j ? n : 0.0;
      for (int k = 0; k < n; ++k) {
        // Dot product of rows i and j of B. The diagonal also starts at n, so it is at least 10
        // for n = 10. This cubic setup, 125 million products at n = 500, stays outside the timed
        // loop.
        sum += values[static_cast<size_t>(i - 1) * n + k] * values[static_cast<size_t>(j - 1) * n + k];
      }
      original.data[j][i] = sum;
    }
  }
  Columns a(n, n);
  for (auto _ : state) {
    // The factor overwrites its input, so each pass restores the matrix first; that copy is part
    // of the measured time.
    a.data = original.data;
    benchmark::DoNotOptimize(CholeskyFactor(a.pointers.data(), n, n));
  }
}

BENCHMARK(DenseProduct)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(QrLeastSquares)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(Cholesky)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
