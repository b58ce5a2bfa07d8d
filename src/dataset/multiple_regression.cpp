/*
 * Fits every response at once with matrix algebra: predictors and responses are centred on their
 * column means, the slopes come from the centred cross products, and the means then give the
 * intercepts. The residual cross products feed the R2, log and p-value outputs alike.
 */
#include "dataset/multiple_regression.h"

#include <cmath>

#include "foundation/incomplete_beta.h"

namespace {

// 1 x cols row of the column means.
CMatrix ColumnMeans(const CMatrix& a) {
  const int rows = a.Rows();
  CMatrix means(1, a.Cols(), 0.0);
  for (int c = 0; c < a.Cols(); ++c) {
    double sum = 0.0;
    for (int i = 0; i < rows; ++i) sum += a(i, c);
    means(0, c) = sum / rows;
  }
  return means;
}

CMatrix Centred(const CMatrix& a, const CMatrix& means) {
  CMatrix centred(a.Rows(), a.Cols(), 0.0);
  for (int i = 0; i < a.Rows(); ++i) {
    for (int c = 0; c < a.Cols(); ++c) centred(i, c) = a(i, c) - means(0, c);
  }
  return centred;
}

}  // namespace

void MultipleRegressionTTest(const CMatrix& X, const CMatrix& Y, CMatrix& B, CMatrix& R2,
                             CMatrix& LogRss, CMatrix& P) {
  const int n = Y.Rows();
  const int m = Y.Cols();
  const int k = X.Cols();

  const CMatrix ybar = ColumnMeans(Y);
  const CMatrix xbar = ColumnMeans(X);
  const CMatrix yc = Centred(Y, ybar);
  const CMatrix xc = Centred(X, xbar);

  const CMatrix s = xc.TransposeTimes();
  const CMatrix g = s.PseudoInverse();
  const CMatrix beta = (g * xc.Transpose()) * yc;

  // The fit passes through the means: with ybar 10, xbar 2 and slope 3, the intercept is 10 - 2 *
  // 3 = 4.
  const CMatrix intercepts = xbar * beta;
  for (int c = 0; c < m; ++c) {
    B(0, c) = ybar(0, c) - intercepts(0, c);
    for (int r = 0; r < k; ++r) B(r + 1, c) = beta(r, c);
  }

  const CMatrix sst = yc.TransposeTimes();
  // Explained cross products are taken from the total ones, so no n x m matrix of residuals is
  // formed.
  const CMatrix sse = (yc.Transpose() * yc) - ((beta.Transpose() * s) * beta);
  const CMatrix r2 = (sst - sse) / sst;
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) R2(i, j) = r2(i, j);
  }

  // The k slopes and the intercept are all estimated: n = 50 and k = 3 leave 46.
  const double df = n - k - 1;
  const CMatrix w = sse / df;
  for (int c = 0; c < m; ++c) LogRss(0, c) = n * std::log(sse(c, c) / n);

  const CMatrix rootG = g.Power(-1);
  const CMatrix rootW = w.Power(-1);
  for (int c = 0; c < m; ++c) {
    for (int r = 0; r < k; ++r) {
      const double t = beta(r, c) / (rootG(r, r) * rootW(c, c));
      // Squaring t makes the test two-sided: t = 0 gives a last argument of 1 and p = 1, and a
      // large t of either sign brings both towards 0.
      P(r, c) = IncompleteBeta(df / 2.0, 0.5, df / (df + t * t));
    }
  }
}
