#include "analyses/mim_workbench/stepwise_marker_selection.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "dataset/scores_outside_cross.h"
#include "dataset/source_data.h"
#include "foundation/incomplete_beta.h"
#include "foundation/missing_value.h"

namespace {

constexpr double kConstantColumn = 10.0;
// Genotype codes of typed markers: a- 2 up to AA 6 (-- is 1, no symbol 0).
constexpr double kLowestTypedCode = 2.0;
// The share of a candidate column's sum of squares that must lie outside
// the model's columns for it to count as a new column.
constexpr double kNewShareLimit = 1e-9;

// The cross products of the kept individuals (trait value present), made
// once so that every regression of a selection needs only its columns'
// part: X'X, X'y, y'y, the number kept and the sum of their trait values.
class CrossProducts {
 public:
  CrossProducts(const CMatrix& y, const CMatrix& x)
      : p_(x.Cols()), xx_(p_ * p_), xy_(p_), typed_(p_, 0) {
    for (int i = 0; i < y.Rows(); ++i) {
      const double value = y(i, 0);
      if (value == kMissingValue) continue;
      ++kept_;
      sumY_ += value;
      yy_ += value * value;
      for (int a = 0; a < p_; ++a) {
        const double xa = x(i, a);
        xy_[a] += xa * value;
        if (xa >= kLowestTypedCode) ++typed_[a];
        for (int b = a; b < p_; ++b) xx_[a * p_ + b] += xa * x(i, b);
      }
    }
    for (int a = 0; a < p_; ++a) {
      for (int b = 0; b < a; ++b) xx_[a * p_ + b] = xx_[b * p_ + a];
    }
  }

  int Columns() const { return p_; }
  int Kept() const { return kept_; }
  // Whether column a holds a typed genotype of a kept individual.
  bool Typed(int a) const { return typed_[a] > 0; }
  double CrossProduct(int a, int b) const { return xx_[a * p_ + b]; }

  // The least-squares solution on the listed columns, in their order: the
  // coefficients and the residual variance (no p-values) and the inverse of
  // the columns' cross products, from which each p-value comes.
  struct Solution {
    MarkerRegression fit;
    CMatrix inverse;
  };
  Solution Solve(const std::vector<int>& columns) const {
    const int m = static_cast<int>(columns.size());
    CMatrix gram(m, m, 0.0);
    for (int a = 0; a < m; ++a) {
      for (int b = 0; b < m; ++b) gram(a, b) = xx_[columns[a] * p_ + columns[b]];
    }
    Solution solution{MarkerRegression{}, gram.PseudoInverse()};
    const CMatrix& inverse = solution.inverse;
    MarkerRegression& fit = solution.fit;
    fit.coefficients.assign(m, 0.0);
    double explained = 0.0;  // b'X'y
    for (int a = 0; a < m; ++a) {
      double b = 0.0;
      for (int c = 0; c < m; ++c) b += inverse(a, c) * xy_[columns[c]];
      fit.coefficients[a] = b;
      explained += b * xy_[columns[a]];
    }
    const double meanY = kept_ > 0 ? sumY_ / kept_ : 0.0;
    const double total = yy_ - kept_ * meanY * meanY;
    const double regression = explained - kept_ * meanY * meanY;
    fit.residualVariance = (total - regression) / (kept_ - m);
    return solution;
  }

  // The two-sided t-test p-value of coefficient a of a solution.
  double PValue(const Solution& solution, int a) const {
    const MarkerRegression& fit = solution.fit;
    const int df = kept_ - static_cast<int>(fit.coefficients.size());
    const double t =
        fit.coefficients[a] / std::sqrt(fit.residualVariance * solution.inverse(a, a));
    // A column without a standard error (all zero, or no degrees of
    // freedom left) is never taken for a significant one.
    if (df <= 0 || !std::isfinite(t)) return 1.0;
    return IncompleteBeta(df / 2.0, 0.5, df / (df + t * t));
  }

  // The fit on the listed columns, in their order, with every p-value.
  MarkerRegression Fit(const std::vector<int>& columns) const {
    Solution solution = Solve(columns);
    const int m = static_cast<int>(columns.size());
    solution.fit.pValues.resize(m);
    for (int a = 0; a < m; ++a) solution.fit.pValues[a] = PValue(solution, a);
    return std::move(solution.fit);
  }

 private:
  int p_;
  std::vector<double> xx_;
  std::vector<double> xy_;
  std::vector<int> typed_;  // per column: kept individuals with a typed genotype
  double yy_ = 0.0;
  double sumY_ = 0.0;
  int kept_ = 0;
};

// The columns of a growing model as the Cholesky factor of their cross
// products, so that the part of a candidate column that the model does not
// already hold is found without a fit: what is left of its sum of squares
// once the model's columns have explained what they can.
class ModelSpan {
 public:
  explicit ModelSpan(const CrossProducts& products) : products_(products) {}

  // The share of column j's sum of squares outside the model's columns: 1
  // for a column orthogonal to them, 0 (up to rounding) for one they span.
  double NewShare(int j) const {
    const double own = products_.CrossProduct(j, j);
    if (!(own > 0.0)) return 0.0;
    return Remainder(j, solved_) / own;
  }

  void Add(int j) {
    const double left = Remainder(j, solved_);
    const int m = static_cast<int>(columns_.size());
    for (int a = 0; a < m; ++a) factor_.push_back(solved_[a]);
    factor_.push_back(std::sqrt(std::max(left, 0.0)));
    columns_.push_back(j);
  }

 private:
  // Solves L z = X_M' x_j into z and returns x_j' x_j - z' z.
  double Remainder(int j, std::vector<double>& z) const {
    const int m = static_cast<int>(columns_.size());
    z.assign(m, 0.0);
    double explained = 0.0;
    for (int a = 0; a < m; ++a) {
      const int row = a * (a + 1) / 2;
      double sum = products_.CrossProduct(columns_[a], j);
      for (int b = 0; b < a; ++b) sum -= factor_[row + b] * z[b];
      z[a] = sum / factor_[row + a];
      explained += z[a] * z[a];
    }
    return products_.CrossProduct(j, j) - explained;
  }

  const CrossProducts& products_;
  std::vector<int> columns_;
  std::vector<double> factor_;       // the lower triangle, row by row
  mutable std::vector<double> solved_;  // scratch of Remainder
};

// The columns of a mask, in column order.
std::vector<int> ColumnsOf(const std::vector<int>& mask) {
  std::vector<int> columns;
  for (int c = 0; c < static_cast<int>(mask.size()); ++c) {
    if (mask[c] == 1) columns.push_back(c);
  }
  return columns;
}

int MarkersIn(const std::vector<int>& mask) {
  return static_cast<int>(std::count(mask.begin() + 1, mask.end(), 1));
}

// n ln((n - k) s2 / n): the BIC-type statistic without its penalty.
double CriterionStatistic(int n, int k, double residualVariance) {
  return n * std::log((n - k) * residualVariance / n);
}

class Selection {
 public:
  Selection(const SelectionDesign& design, SelectionProgress& progress)
      : products_(design.y, design.x),
        span_(products_),
        sites_(design.sites),
        n_(design.y.Rows()),
        p_(design.x.Cols()),
        progress_(progress),
        mask_(p_, 0) {
    mask_[0] = 1;
    span_.Add(0);
  }

  StepTrace Run(int mode) {
    switch (mode) {
      case 0:
      case 3:
        Forward(mode == 3);
        break;
      case 1:
      case 4:
        TakeEveryEligibleColumn();
        Backward(mode == 4);
        break;
      default:
        ForwardPhase();
        Backward(mode == 5);
        break;
    }
    return std::move(trace_);
  }

 private:
  struct Candidate {
    int column = 0;  // 0: none
    double pValue = 1.0;
  };

  // Whether marker column j may join the model: it has a typed genotype
  // among the individuals with a trait value, stands at no site of a
  // marker in the model, and adds a column that the model's columns do not
  // span (a marker whose codes equal a chosen one's, or that are the same
  // for everyone, adds none). A model of such columns can be estimated.
  bool Eligible(int j) const {
    if (mask_[j] == 1 || !products_.Typed(j)) return false;
    if (!sites_.empty()) {
      for (int c = 1; c < p_; ++c) {
        if (mask_[c] == 1 && sites_[c] == sites_[j]) return false;
      }
    }
    return span_.NewShare(j) > kNewShareLimit;
  }

  // The start of an elimination: every eligible column, taken in column
  // order.
  void TakeEveryEligibleColumn() {
    for (int j = 1; j < p_; ++j) {
      if (Eligible(j)) Take(j);
    }
  }

  void Take(int j) {
    mask_[j] = 1;
    span_.Add(j);
  }

  // The eligible column whose coefficient has the smallest p-value when it
  // joins the model; the first one on ties. Of each trial fit only the
  // candidate's own p-value is computed.
  Candidate BestCandidate() const {
    Candidate best;
    const std::vector<int> columns = ColumnsOf(mask_);
    std::vector<int> trial;
    trial.reserve(columns.size() + 1);
    for (int j = 1; j < p_; ++j) {
      if (!Eligible(j)) continue;
      trial.assign(columns.begin(), columns.end());
      const auto at = std::lower_bound(trial.begin(), trial.end(), j);
      const int position = static_cast<int>(at - trial.begin());
      trial.insert(at, j);
      const double pValue = products_.PValue(products_.Solve(trial), position);
      if (pValue < best.pValue) best = {j, pValue};
    }
    return best;
  }

  void Record(double statistic) {
    trace_.masks.push_back(mask_);
    trace_.statistics.push_back(statistic);
  }

  void PassDone() { progress_.passes.fetch_add(1); }
  bool Stopped() const { return progress_.stopRequested && progress_.stopRequested(); }

  void Forward(bool criterion) {
    for (int k = 1;; ++k) {
      const Candidate best = BestCandidate();
      if (criterion) {
        if (best.column > 0) Take(best.column);
        Record(CriterionStatistic(n_, k, products_.Solve(ColumnsOf(mask_)).fit.residualVariance));
      } else {
        Record(best.pValue);
        if (best.column > 0) Take(best.column);
      }
      PassDone();
      const bool more = criterion ? k < p_ && k < 0.8 * n_ : k + 1 <= p_ && k + 1 < 0.8 * n_;
      if (!more || Stopped()) return;
    }
  }

  // Adds the best candidates without recording, up to trunc(n / 2) or
  // trunc(0.8 p) markers.
  void ForwardPhase() {
    const int limit = std::min(n_ / 2, static_cast<int>(0.8 * p_));
    for (int i = 0; i < limit && i + 1 < p_; ++i) {
      const int best = BestCandidate().column;
      if (best > 0) Take(best);
      PassDone();
      if (Stopped()) return;
    }
    PassDone();  // the pass that reached the limit
  }

  // Removes the marker with the largest p-value, pass by pass, down to the
  // intercept-only model; the first one on ties.
  void Backward(bool criterion) {
    for (;;) {
      const std::vector<int> columns = ColumnsOf(mask_);
      const int m = static_cast<int>(columns.size());
      const MarkerRegression fit = products_.Fit(columns);
      int worst = 0;
      double largest = -1.0;
      for (int a = 1; a < m; ++a) {
        if (fit.pValues[a] > largest) {
          largest = fit.pValues[a];
          worst = columns[a];
        }
      }
      Record(criterion ? CriterionStatistic(n_, m, fit.residualVariance) : largest);
      PassDone();
      if (m <= 1 || Stopped()) return;
      mask_[worst] = 0;
    }
  }

  CrossProducts products_;
  ModelSpan span_;
  const std::vector<int>& sites_;
  int n_;
  int p_;
  SelectionProgress& progress_;
  std::vector<int> mask_;
  StepTrace trace_;
};

}  // namespace

int SelectionGenotypeCode(const CSourceData& data, const std::string& symbol) {
  constexpr int kCodes[] = {6, 5, 4, 3, 2, 1};  // AA, Aa, aa, A-, a-, --
  for (int k = 0; k < 6; ++k) {
    if (symbol == data.m_genotypeSymbols[k]) return kCodes[k];
  }
  return 0;
}

namespace {

// The code of a score of a chromosome whose cross produces the classes
// `produced`: a score in a class the cross cannot produce reads as missing
// (the code of "--"), as in every other analysis.
int ChromosomeScoreCode(const CSourceData& data, const GenotypeClasses& produced,
                        const std::string& symbol) {
  constexpr int kMissingScoreCode = 1;
  const int code = SelectionGenotypeCode(data, symbol);
  const int klass = 6 - code;  // AA 0, Aa 1, aa 2 for the codes 6, 5, 4
  if (klass >= 0 && klass <= 2 && !produced[static_cast<std::size_t>(klass)])
    return kMissingScoreCode;
  return code;
}

}  // namespace

SelectionDesign BuildSelectionDesign(const CSourceData& data, int trait) {
  const int n = data.m_sampleSize;
  const int p = 1 + data.GetTotalMarkerCount();
  SelectionDesign design{CMatrix(n, 1, 0.0), CMatrix(n, p, 0.0), std::vector<int>(p, -1)};
  const std::vector<double>& values = data.m_traits[trait].m_rawValues;
  for (int i = 0; i < n; ++i) {
    design.y(i, 0) = values[i];
    design.x(i, 0) = kConstantColumn;
  }
  const std::vector<GenotypeClasses> classes = ChromosomeClasses(data);
  int column = 1;
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    for (int k = 0; k < data.m_markerCounts[c]; ++k, ++column) {
      // Markers of one chromosome at one position share the site of the
      // first of them.
      const int first = column - k;
      design.sites[column] = column;
      for (int j = 0; j < k; ++j) {
        if (data.m_markers[c][j].m_position == data.m_markers[c][k].m_position) {
          design.sites[column] = first + j;
          break;
        }
      }
      const GenotypeColumn& genotypes = data.m_markers[c][k].m_genotypes;
      for (int i = 0; i < n; ++i)
        design.x(i, column) = ChromosomeScoreCode(data, classes[c], genotypes[i]);
    }
  }
  return design;
}

MarkerRegression RegressionCoefPValues(const CMatrix& y, const CMatrix& x) {
  std::vector<int> columns(x.Cols());
  for (int c = 0; c < x.Cols(); ++c) columns[c] = c;
  return CrossProducts(y, x).Fit(columns);
}

StepTrace StepwiseMarkerSelection(int mode, const SelectionDesign& design,
                                  SelectionProgress& progress) {
  return Selection(design, progress).Run(mode);
}

int SelectionProgressRange(int mode, int n, int p) {
  switch (mode) {
    case 0:
    case 3:
      return p < 0.8 * n ? p : static_cast<int>(0.8 * n);
    case 1:
    case 4:
      return p;
    case 2:
      return 2 * std::min(n / 2, static_cast<int>(0.8 * p));
    default:
      return n;
  }
}

int SelectStepByCriterion(int penalty, const StepTrace& trace, int n, double xOver10) {
  const double logN = std::log(static_cast<double>(n));
  double perMarker = logN;
  switch (penalty) {
    case 0:
      perMarker = 2.0;
      break;
    case 2:
      perMarker = logN * xOver10;
      break;
    case 3:
      perMarker = std::pow(n, 0.1);
      break;
    case 4:
      perMarker = std::sqrt(logN);
      break;
    case 5:
      perMarker = std::sqrt(static_cast<double>(n));
      break;
    default:
      break;
  }
  int chosen = 0;
  double smallest = 0.0;
  for (int s = 0; s < trace.Recorded(); ++s) {
    const double value = trace.statistics[s] + MarkersIn(trace.masks[s]) * perMarker;
    if (s == 0 || value < smallest) {
      chosen = s;
      smallest = value;
    }
  }
  return chosen;
}

MarkerLocus GlobalMarkerToLocus(const CSourceData& data, int global) {
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    if (global < data.m_markerCounts[c]) return {c, global};
    global -= data.m_markerCounts[c];
  }
  return {};
}

CMimQtlRow QtlRowAtMarker(const CSourceData& data, int global) {
  const MarkerLocus locus = GlobalMarkerToLocus(data, global);
  CMimQtlRow row;
  row.chromosome = locus.chromosome;
  row.position = data.m_markers[locus.chromosome][locus.marker].m_position;
  return row;
}

int ChooseSelectedStep(const SelectionRule& rule, const StepTrace& trace, int n) {
  const int recorded = trace.Recorded();
  if (recorded == 0) return 0;
  int step = 0;
  if (rule.criterionKind == 0) {
    step = SelectStepByCriterion(rule.penalty, trace, n, rule.xOver10);
  } else {
    for (int s = 0; s < recorded; ++s) {
      const double statistic = trace.statistics[s];
      if (rule.method == 0 ? statistic >= rule.level : statistic <= rule.level) {
        step = s;
        break;
      }
    }
  }
  // Later steps hold larger models in a forward trace, smaller ones in an
  // elimination's.
  const int larger = rule.method == 0 ? 1 : -1;
  const int count = MarkersIn(trace.masks[step]);
  if (count < rule.from) step += larger * (rule.from - count);
  else if (count > rule.to) step -= larger * (count - rule.to);
  return std::clamp(step, 0, recorded - 1);
}

std::vector<CMimQtlRow> QtlRowsOfMask(const CSourceData& data, const std::vector<int>& mask) {
  std::vector<CMimQtlRow> rows;
  for (int i = 1; i < static_cast<int>(mask.size()) && rows.size() < kMimMaxQtlRows; ++i) {
    if (mask[i] == 1) rows.push_back(QtlRowAtMarker(data, i - 1));
  }
  return rows;
}
