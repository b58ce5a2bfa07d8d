// The refit through an orthonormal basis of the background design, against
// the residuals of the QR solve of the adjusted response.

#include "engine/modules/background_projection.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/offset_vector.h"
#include "foundation/linpack.h"

namespace engine {
namespace {

// Designs of an intercept and p - 1 covariates, one of them a copy of
// another (a singular design whose dropped column the QR still carries):
// the basis is orthonormal and r + H v equals the residuals of y - v on the
// design, plus v.
TEST(BackgroundProjectionTest, ProjectionEqualsTheRefitOfTheAdjustedResponse) {
  constexpr int n = 37;  // not a multiple of the eight lanes
  std::mt19937 random(5u);
  std::normal_distribution<double> normal(0.0, 1.0);
  struct Case {
    const char* name;
    int p;
    bool repeated_column;
  };
  for (const Case& c : {Case{"intercept", 1, false}, Case{"covariates", 4, false},
                        Case{"repeated covariate", 4, true}}) {
    SCOPED_TRACE(c.name);
    double** x = dmatrix(1, c.p, 1, n);
    double* qraux = dvector(1, c.p);
    double* work = dvector(1, c.p);
    int* jpvt = ivector(1, c.p);
    std::vector<double> y(n + 1), v(n + 1), r(n + 1), refit(n + 1), adjusted(n + 1),
        unit(n + 1), e(n + 1), basis(static_cast<std::size_t>(n) * c.p + 1);
    for (int i = 1; i <= n; ++i) {
      x[1][i] = 1.0;
      for (int j = 2; j <= c.p; ++j) x[j][i] = normal(random);
      if (c.repeated_column) x[c.p][i] = x[2][i];
      y[i] = 3.0 + normal(random);
      v[i] = 0.7 * normal(random);
      adjusted[i] = y[i] - v[i];
    }
    QrDecompose(x, n, n, c.p, qraux, jpvt, 0, work);
    QrSolve(x, n, n, c.p, c.p, qraux, y.data(), nullptr, r.data(), nullptr, r.data(), nullptr,
            10);
    QrSolve(x, n, n, c.p, c.p, qraux, adjusted.data(), nullptr, refit.data(), nullptr,
            refit.data(), nullptr, 10);
    form_projection_basis(x, qraux, n, c.p, unit.data(), basis.data(), n);
    for (int j = 1; j <= c.p; ++j) {
      for (int l = 1; l <= c.p; ++l) {
        const double product = dot_in_lanes(basis_column(basis.data(), n, j),
                                            basis_column(basis.data(), n, l), n);
        EXPECT_NEAR(product, j == l ? 1.0 : 0.0, 1e-12) << j << " " << l;
      }
    }
    project_onto_background(basis.data(), n, c.p, n, r.data(), v.data(), e.data());
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(e[i], refit[i] + v[i], 1e-12) << i;
    free_ivector(jpvt, 1, c.p);
    free_dvector(work, 1, c.p);
    free_dvector(qraux, 1, c.p);
    free_dmatrix(x, 1, c.p, 1, n);
  }
}

// The eight-lane dot product against the plain sum, across lengths that
// end inside and outside a block of eight.
TEST(BackgroundProjectionTest, LaneDotProductMatchesThePlainSum) {
  std::vector<double> x(20), y(20);
  for (int i = 1; i < 20; ++i) {
    x[i] = i;
    y[i] = 0.5 * i - 3.0;
  }
  for (int n : {0, 1, 7, 8, 9, 16, 19}) {
    double plain = 0.0;
    for (int i = 1; i <= n; ++i) plain += x[i] * y[i];
    EXPECT_DOUBLE_EQ(dot_in_lanes(x.data(), y.data(), n), plain) << n;
  }
}

}  // namespace
}  // namespace engine
