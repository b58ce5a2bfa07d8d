/*
 * Reads a regression data set and writes its whole analysis to one open report, from the
 * correlations through the full fit to the forward selection. Every regression goes through Fit,
 * which takes the independent variables without a constant column and returns the intercept as row
 * 0 of the coefficients. PressStatistic and ForwardSelection refit many times on parts of the
 * data, which Select cuts out by row or by column.
 */
#include "analyses/scan/ols_report.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include "dataset/multiple_regression.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"

namespace {

constexpr int kPrecision = 0;       // "%12.6f "
constexpr int kFlagPrecision = -2;  // "%8.0f "

// For k independent and q dependent variables, b is (k + 1) x q with the intercept first, r2 is q
// x q, log_rss is 1 x q and p is k x q.
struct FitResult {
  CMatrix b;
  CMatrix r2;
  CMatrix log_rss;
  CMatrix p;
};

FitResult Fit(const CMatrix& x, const CMatrix& y) {
  const int k = x.Cols();
  const int q = y.Cols();
  // The results are sized before the call, which fills them in place. With no independent
  // variable, p still gets one row so that the matrix is not empty.
  FitResult fit{CMatrix(k + 1, q, 0.0), CMatrix(q, q, 0.0), CMatrix(1, q, 0.0),
                CMatrix(k > 0 ? k : 1, q, 0.0)};
  MultipleRegressionTTest(x, y, fit.b, fit.r2, fit.log_rss, fit.p);
  return fit;
}

// The rows of a matrix without row `left_out` (-1: none) and with the
// columns whose flag is set (all when `columns` is empty).
CMatrix Select(const CMatrix& a, int left_out, const std::vector<int>& columns) {
  std::vector<int> rows;
  for (int i = 0; i < a.Rows(); ++i)
    if (i != left_out) rows.push_back(i);
  std::vector<int> cols;
  // An empty vector means every column, whereas a vector of zeros selects none, so callers must
  // not use the one for the other.
  for (int j = 0; j < a.Cols(); ++j)
    if (columns.empty() || columns[j] == 1) cols.push_back(j);
  CMatrix selected(static_cast<int>(rows.size()), static_cast<int>(cols.size()), 0.0);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < cols.size(); ++c)
      selected(static_cast<int>(r), static_cast<int>(c)) = a(rows[r], cols[c]);
  return selected;
}

CMatrix Column(const CMatrix& a, int j) {
  CMatrix column(a.Rows(), 1, 0.0);
  for (int i = 0; i < a.Rows(); ++i) column(i, 0) = a(i, j);
  return column;
}

// Lets a unique_ptr close the report on every return path. The pointer does not call it when fopen
// returned null.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string ReadRegressionData(const std::string& path, RegressionData& data) {
  std::ifstream file(path);
  if (!file) return FormatText("Veltrixpad cannot open the file <%s>. ", path.c_str());
  int n = 0;
  int q = 0;
  int p = 0;
  if (!(file >> n >> q >> p) || n < 1 || q < 1 || p < 1) {
    return FormatText(
        "The file <%s> does not begin with the numbers of observations, dependent and "
        "independent variables. ",
        path.c_str());
  }
  // The fit estimates p slopes and an intercept, and one more observation leaves a residual degree
  // of freedom: p = 3 needs at least n = 5.
  if (n < p + 2) {
    return FormatText(
        "The regression of %d observations on %d independent variables needs at "
        "least %d observations. ",
        n, p, p + 2);
  }
  data.y = CMatrix(n, q, 0.0);
  data.x = CMatrix(n, p, 0.0);
  for (int i = 0; i < n; ++i) {
    // Each row holds Y before X: with q = 2 and p = 3, value j = 4 goes to column 2 of X.
    for (int j = 0; j < q + p; ++j) {
      double value = 0.0;
      if (!(file >> value)) {
        return FormatText(
            "The file <%s> holds fewer values than its %d observations of %d "
            "variables need. ",
            path.c_str(), n, q + p);
      }
      (j < q ? data.y(i, j) : data.x(i, j - q)) = value;
    }
  }
  return {};
}

CMatrix CorrelationMatrix(const CMatrix& x) {
  const int n = x.Rows();
  const int p = x.Cols();
  std::vector<double> mean(static_cast<std::size_t>(p), 0.0);
  for (int j = 0; j < p; ++j) {
    for (int i = 0; i < n; ++i) mean[j] += x(i, j);
    mean[j] /= n;
  }
  // Sample covariance of two columns, and the variance when both are the same. It divides by n - 1
  // and so needs at least two rows, which ReadRegressionData ensures by demanding n of at least p
  // + 2.
  auto cross = [&](int a, int b) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += (x(i, a) - mean[a]) * (x(i, b) - mean[b]);
    return sum / (n - 1);
  };
  CMatrix c(p, p, 0.0);
  for (int a = 0; a < p; ++a) {
    // The matrix is symmetric, so only the upper triangle is computed and then mirrored.
    for (int b = a; b < p; ++b) {
      c(a, b) = cross(a, b) / (std::sqrt(cross(a, a)) * std::sqrt(cross(b, b)));
      c(b, a) = c(a, b);
    }
  }
  return c;
}

CMatrix PressStatistic(const CMatrix& x, const CMatrix& y) {
  const int n = x.Rows();
  const int p = x.Cols();
  CMatrix s(1, y.Cols(), 0.0);
  for (int i = 0; i < n; ++i) {
    // Row i is left out of both matrices, so the model that predicts it has never seen it. This
    // costs one full fit per observation.
    const FitResult fit = Fit(Select(x, i, {}), Select(y, i, {}));
    for (int j = 0; j < y.Cols(); ++j) {
      // Coefficient row 0 is the intercept, which shifts the slope of column k to row k + 1.
      double prediction = fit.b(0, j);
      for (int k = 0; k < p; ++k) prediction += fit.b(k + 1, j) * x(i, k);
      s(0, j) += (y(i, j) - prediction) * (y(i, j) - prediction);
    }
  }
  return s;
}

CMatrix ForwardSelection(const CMatrix& x, const CMatrix& y, std::FILE* report) {
  const int p = x.Cols();
  const int q = y.Cols();
  CMatrix flags(q, p, 0.0);
  CMatrix best_flags(q, p, 0.0);
  std::vector<double> best_r2(static_cast<std::size_t>(q), 0.0);
  // The column each dependent variable is trying at present, or -1 when it has no free column
  // left.
  std::vector<int> candidate(static_cast<std::size_t>(q), 0);
  auto row_flags = [&flags, p](int j) {
    std::vector<int> row(static_cast<std::size_t>(p));
    for (int k = 0; k < p; ++k) row[k] = flags(j, k) == 1.0 ? 1 : 0;
    return row;
  };
  auto next_free = [&flags, p](int j, int from) {
    for (int k = from; k < p; ++k)
      if (flags(j, k) == 0.0) return k;
    return -1;
  };
  for (int m = 1; m <= p; ++m) {
    for (int j = 0; j < q; ++j) {
      candidate[j] = next_free(j, 0);
      if (candidate[j] >= 0) flags(j, candidate[j]) = 1.0;
    }
    // With m - 1 columns already chosen, p - m + 1 are free, and each pass tries one: p = 4 and m
    // = 2 take three passes.
    for (int repetition = m; repetition <= p; ++repetition) {
      CMatrix r2(q, q, 0.0);
      for (int j = 0; j < q; ++j) {
        // Each dependent variable has its own set of columns, so it is fitted alone and its R2 is
        // the single element of that fit. Only the diagonal of the printed R2 matrix is filled.
        const FitResult fit = Fit(Select(x, -1, row_flags(j)), Column(y, j));
        r2(j, j) = fit.r2(0, 0);
        std::fprintf(report, "mknum = %d, p = %d, t = %d\n", m, repetition, j + 1);
        // The best R2 carries over from one model size to the next, so a larger model must beat
        // the smaller one too. On a tie the earlier columns stay.
        if (r2(j, j) > best_r2[j]) {
          best_r2[j] = r2(j, j);
          for (int k = 0; k < p; ++k) best_flags(j, k) = flags(j, k);
        }
      }
      flags.Print(report, "xflag", kFlagPrecision);
      r2.Print(report, "R2", kPrecision);
      // Flushing after each pass makes the finished passes readable in the file while a long
      // selection still runs.
      std::fflush(report);
      for (int j = 0; j < q; ++j) {
        if (candidate[j] < 0) continue;
        // The search starts right of the current candidate and skips chosen columns: with column 1
        // chosen, candidate 0 moves on to column 2. At the last free column the candidate stays
        // where it is.
        const int moved = next_free(j, candidate[j] + 1);
        if (moved < 0) continue;
        flags(j, candidate[j]) = 0.0;
        flags(j, moved) = 1.0;
        candidate[j] = moved;
      }
    }
    std::fputs("------------------\n", report);
    // The flags still hold the last column tried, so the best set must be restored before the next
    // size adds to it.
    for (int j = 0; j < q; ++j)
      for (int k = 0; k < p; ++k) flags(j, k) = best_flags(j, k);
    flags.Print(report, "xflag", kFlagPrecision);
    std::fputs("------------------\n", report);
  }
  return flags;
}

std::string WriteOlsReport(const std::string& data_path, const std::string& report_path) {
  RegressionData data;
  if (std::string failure = ReadRegressionData(data_path, data); !failure.empty()) return failure;
  std::unique_ptr<std::FILE, FileCloser> report(std::fopen(report_path.c_str(), "w"));
  if (!report) return CannotCreateFileMessage(report_path);
  std::FILE* out = report.get();
  const int n = data.x.Rows();
  const int q = data.y.Cols();
  // Counts the coefficients of the fit, the intercept included, as both criteria penalise each of
  // them.
  const int k = data.x.Cols() + 1;
  CorrelationMatrix(data.x).Print(out, "X correlation", kPrecision);
  const FitResult fit = Fit(data.x, data.y);
  fit.b.Print(out, "B Matrix", kPrecision);
  fit.p.Print(out, "Partial Probabitlities", kPrecision);
  fit.r2.Print(out, "R2 Matrix", kPrecision);
  CMatrix aic(1, q, 0.0);
  CMatrix bic(1, q, 0.0);
  for (int j = 0; j < q; ++j) {
    aic(0, j) = 2.0 * k + fit.log_rss(0, j);
    // The penalty per coefficient is ln(n) where AIC has 2, about 4.6 for n = 100, so BIC favours
    // smaller models once n exceeds 7.
    bic(0, j) = k * std::log(static_cast<double>(n)) + fit.log_rss(0, j);
  }
  aic.Print(out, "AIC Matrix", kPrecision);
  bic.Print(out, "BIC Matrix", kPrecision);
  PressStatistic(data.x, data.y).Print(out, "PRESS", kPrecision);
  ForwardSelection(data.x, data.y, out);
  // A stream's error indicator stays set after a failed write, so one check here still sees a
  // failure met in an earlier print.
  if (std::ferror(out)) return CannotCreateFileMessage(report_path);
  return {};
}
