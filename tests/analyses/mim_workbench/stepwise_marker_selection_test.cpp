// Stepwise marker selection against least squares computed here another
// way (normal equations by Gauss-Jordan elimination, residuals summed one by
// one, p-values from the closed form of Student's t for whole degrees of
// freedom), on a simulated backcross of two chromosomes with four markers
// each, two QTL, missing trait values and missing genotypes.

#include "analyses/mim_workbench/stepwise_marker_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "../mim_library/library_cross.h"
#include "../mim_library/library_fixture.h"
#include "dataset/source_data.h"
#include "foundation/missing_value.h"

namespace {

// Two-sided p-value of t with df degrees of freedom: 1 - A(t | df) by the
// finite series of the t distribution for whole df.
double StudentTwoSided(double t, int df) {
  const double theta = std::atan(std::fabs(t) / std::sqrt(static_cast<double>(df)));
  const double c2 = std::cos(theta) * std::cos(theta);
  double a = 0.0;
  if (df % 2 == 1) {
    double sum = df > 1 ? 1.0 : 0.0;
    double term = 1.0;
    for (int k = 3; k <= df - 2; k += 2) {
      term *= c2 * (k - 1) / k;
      sum += term;
    }
    a = 2.0 / std::numbers::pi * (theta + std::sin(theta) * std::cos(theta) * sum);
  } else {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 2; k <= df - 2; k += 2) {
      term *= c2 * (k - 1) / k;
      sum += term;
    }
    a = std::sin(theta) * sum;
  }
  return 1.0 - a;
}

struct ReferenceFit {
  std::vector<double> b;
  std::vector<double> p;
  double s2 = 0.0;
  double rss = 0.0;
};

// Least squares of y on the listed columns of x, individuals with a missing
// trait left out.
ReferenceFit Fit(const CMatrix& y, const CMatrix& x, const std::vector<int>& columns) {
  const int m = static_cast<int>(columns.size());
  std::vector<std::vector<double>> a(m, std::vector<double>(2 * m, 0.0));
  std::vector<double> xy(m, 0.0);
  std::vector<int> kept;
  for (int i = 0; i < y.Rows(); ++i) {
    if (y(i, 0) == kMissingValue) continue;
    kept.push_back(i);
    for (int r = 0; r < m; ++r) {
      xy[r] += x(i, columns[r]) * y(i, 0);
      for (int c = 0; c < m; ++c) a[r][c] += x(i, columns[r]) * x(i, columns[c]);
    }
  }
  for (int r = 0; r < m; ++r) a[r][m + r] = 1.0;
  for (int col = 0; col < m; ++col) {  // Gauss-Jordan with partial pivoting
    int pivot = col;
    for (int r = col + 1; r < m; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    std::swap(a[col], a[pivot]);
    const double d = a[col][col];
    for (double& v : a[col]) v /= d;
    for (int r = 0; r < m; ++r) {
      if (r == col) continue;
      const double f = a[r][col];
      for (int c = 0; c < 2 * m; ++c) a[r][c] -= f * a[col][c];
    }
  }
  ReferenceFit fit;
  fit.b.assign(m, 0.0);
  for (int r = 0; r < m; ++r) {
    for (int c = 0; c < m; ++c) fit.b[r] += a[r][m + c] * xy[c];
  }
  for (int i : kept) {
    double residual = y(i, 0);
    for (int r = 0; r < m; ++r) residual -= fit.b[r] * x(i, columns[r]);
    fit.rss += residual * residual;
  }
  const int df = static_cast<int>(kept.size()) - m;
  fit.s2 = fit.rss / df;
  for (int r = 0; r < m; ++r) {
    fit.p.push_back(StudentTwoSided(fit.b[r] / std::sqrt(fit.s2 * a[r][m + r]), df));
  }
  return fit;
}

std::vector<int> Columns(const std::vector<int>& mask) {
  std::vector<int> columns;
  for (int c = 0; c < static_cast<int>(mask.size()); ++c) {
    if (mask[c]) columns.push_back(c);
  }
  return columns;
}

// The selections as the dialog describes them, on the reference fit.
class ReferenceSelection {
 public:
  ReferenceSelection(const CMatrix& y, const CMatrix& x) : y_(y), x_(x), n_(y.Rows()), p_(x.Cols()) {}

  StepTrace Run(int mode) {
    trace_ = {};
    mask_.assign(p_, 0);
    mask_[0] = 1;
    if (mode == 0 || mode == 3) {
      for (int k = 1;; ++k) {
        const auto [j, pj] = Best();
        if (mode == 0) {
          Record(pj);
          mask_[j] = 1;
        } else {
          mask_[j] = 1;
          Record(n_ * std::log((n_ - k) * Fit(y_, x_, Columns(mask_)).s2 / n_));
        }
        if (mode == 0 ? !(k + 1 <= p_ && k + 1 < 0.8 * n_) : !(k < p_ && k < 0.8 * n_)) break;
      }
      return trace_;
    }
    if (mode == 1 || mode == 4) {
      mask_.assign(p_, 1);
    } else {
      for (int i = 0;; ++i) {
        const int j = Best().first;
        if (i == n_ / 2 || i == static_cast<int>(0.8 * p_)) break;
        mask_[j] = 1;
        if (!(i + 1 < p_)) break;
      }
    }
    for (;;) {
      const std::vector<int> columns = Columns(mask_);
      const ReferenceFit fit = Fit(y_, x_, columns);
      const int m = static_cast<int>(columns.size());
      int worst = 0;
      double largest = -1.0;
      for (int r = 1; r < m; ++r) {
        if (fit.p[r] > largest) {
          largest = fit.p[r];
          worst = columns[r];
        }
      }
      Record(mode == 1 || mode == 2 ? largest : n_ * std::log((n_ - m) * fit.s2 / n_));
      if (m == 1) break;
      mask_[worst] = 0;
    }
    return trace_;
  }

 private:
  std::pair<int, double> Best() {
    int best = 0;
    double smallest = 1.0;
    for (int j = 1; j < p_; ++j) {
      if (mask_[j]) continue;
      std::vector<int> trial = mask_;
      trial[j] = 1;
      const std::vector<int> columns = Columns(trial);
      const ReferenceFit fit = Fit(y_, x_, columns);
      for (int r = 0; r < static_cast<int>(columns.size()); ++r) {
        if (columns[r] == j && fit.p[r] < smallest) {
          smallest = fit.p[r];
          best = j;
        }
      }
    }
    return {best, smallest};
  }
  void Record(double statistic) {
    trace_.masks.push_back(mask_);
    trace_.statistics.push_back(statistic);
  }

  const CMatrix& y_;
  const CMatrix& x_;
  int n_;
  int p_;
  std::vector<int> mask_;
  StepTrace trace_;
};

class StepwiseSelectionTest : public ::testing::Test {
 protected:
  StepwiseSelectionTest()
      : loaded_(LoadMcdText(Cross(0.05).McdText())), typed_(LoadMcdText(Cross(0.0).McdText())) {}

  // Missing genotypes, coded 1 beside 5 and 6, weigh heavily in a
  // regression; the selection's choices are shown on fully typed markers.
  static LibraryCross Cross(double missingMarkerRate) {
    LibraryCross cross;
    cross.individuals = 40;
    cross.chromosomes = 2;
    cross.markers = 4;
    cross.spacing = 30.0;
    cross.missingMarkerRate = missingMarkerRate;
    cross.qtl = {{0, 1, 2.0}, {1, 2, -2.0}};
    cross.missingTrait = {3, 17};
    return cross;
  }
  const CSourceData& Data() const { return *loaded_.data; }
  const CSourceData& Typed() const { return *typed_.data; }

  LoadedMcd loaded_;
  LoadedMcd typed_;
};

TEST_F(StepwiseSelectionTest, TheDesignCodesGenotypesAndKeepsMissingTraitValues) {
  const SelectionDesign design = BuildSelectionDesign(Data(), 0);
  ASSERT_EQ(design.x.Rows(), 40);
  ASSERT_EQ(design.x.Cols(), 9);
  EXPECT_EQ(design.y(3, 0), kMissingValue);
  int missingCodes = 0;
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(design.x(i, 0), 10.0);
    // Column 1 + 5 is chromosome 2's second marker.
    const std::string& symbol = Data().m_markers[1][1].m_genotypes[i];
    EXPECT_EQ(design.x(i, 6), symbol == "2" ? 6.0 : symbol == "1" ? 5.0 : 1.0) << symbol;
    for (int c = 1; c < 9; ++c) missingCodes += design.x(i, c) == 1.0;
  }
  EXPECT_GT(missingCodes, 0);
  // A symbol of no genotype class is coded 0, the missing symbol 1.
  EXPECT_EQ(SelectionGenotypeCode(Data(), "7"), 0);
  EXPECT_EQ(SelectionGenotypeCode(Data(), "-"), 1);
  EXPECT_EQ(SelectionGenotypeCode(Data(), "0"), 4);
}

// A backcross to the first parent cannot produce aa: such a score reads as
// missing, so the design equals that of the same data with the score missing.
TEST_F(StepwiseSelectionTest, AScoreTheCrossCannotProduceIsCodedAsMissing) {
  ASSERT_EQ(Typed().m_crossType, "B1");
  LoadedMcd scored = LoadMcdText(Cross(0.0).McdText());
  LoadedMcd missing = LoadMcdText(Cross(0.0).McdText());
  const std::string& aa = Typed().m_genotypeSymbols[2];
  const std::string& unscored = Typed().m_genotypeSymbols[5];
  for (int i : {0, 7, 39}) {
    scored.data->m_markers[1][1].m_genotypes.Set(i, aa);
    missing.data->m_markers[1][1].m_genotypes.Set(i, unscored);
  }
  const SelectionDesign withScores = BuildSelectionDesign(*scored.data, 0);
  const SelectionDesign withoutThem = BuildSelectionDesign(*missing.data, 0);
  for (int i = 0; i < 40; ++i) {
    for (int c = 0; c < 9; ++c) EXPECT_EQ(withScores.x(i, c), withoutThem.x(i, c)) << i << " " << c;
  }
  EXPECT_EQ(withScores.x(7, 6), 1.0);
}

TEST_F(StepwiseSelectionTest, TheRegressionEqualsLeastSquaresWithoutMissingTraitValues) {
  for (const CSourceData* data : {&Data(), &Typed()}) {
    const SelectionDesign design = BuildSelectionDesign(*data, 0);
    const MarkerRegression fit = RegressionCoefPValues(design.y, design.x);
    const ReferenceFit reference = Fit(design.y, design.x, Columns(std::vector<int>(9, 1)));
    ASSERT_EQ(fit.pValues.size(), 9u);
    EXPECT_NEAR(fit.residualVariance, reference.s2, 1e-8);
    for (int c = 0; c < 9; ++c) {
      EXPECT_NEAR(fit.coefficients[c], reference.b[c], 1e-8) << c;
      EXPECT_NEAR(fit.pValues[c], reference.p[c], 1e-8) << c;
    }
  }
}

TEST_F(StepwiseSelectionTest, EveryModeRecordsTheStepsOfTheReferenceSelection) {
  for (const CSourceData* data : {&Data(), &Typed()}) {
    const SelectionDesign design = BuildSelectionDesign(*data, 0);
    ReferenceSelection reference(design.y, design.x);
    for (int mode = 0; mode <= 5; ++mode) {
      SelectionProgress progress;
      const StepTrace trace = StepwiseMarkerSelection(mode, design, progress);
      const StepTrace expected = reference.Run(mode);
      ASSERT_EQ(trace.Recorded(), expected.Recorded()) << "mode " << mode;
      EXPECT_GE(progress.passes.load(), trace.Recorded()) << mode;
      for (int s = 0; s < trace.Recorded(); ++s) {
        EXPECT_EQ(trace.masks[s], expected.masks[s]) << "mode " << mode << " step " << s;
        EXPECT_NEAR(trace.statistics[s], expected.statistics[s], 1e-8)
            << "mode " << mode << " step " << s;
      }
    }
  }
}

TEST_F(StepwiseSelectionTest, TheChosenStepHoldsTheQtlMarkersWithinTheRange) {
  const SelectionDesign design = BuildSelectionDesign(Typed(), 0);
  struct Case {
    int mode;
    SelectionRule rule;
    int markers;
  };
  const Case cases[] = {
      {0, {.method = 0, .criterionKind = 1, .level = 0.01}, 2},
      {1, {.method = 1, .criterionKind = 1, .level = 0.01}, 2},
      {2, {.method = 2, .criterionKind = 1, .level = 0.01}, 2},
      {4, {.method = 1, .criterionKind = 0, .penalty = 1}, 2},
      {5, {.method = 2, .criterionKind = 0, .penalty = 1}, 2},
      // A range of 3 to 3 gives three markers whatever the rule chose.
      {0, {.method = 0, .criterionKind = 1, .level = 0.01, .from = 3, .to = 3}, 3},
      {1, {.method = 1, .criterionKind = 1, .level = 0.01, .from = 3, .to = 3}, 3},
      // and 1 to 1 one marker.
      {2, {.method = 2, .criterionKind = 1, .level = 0.01, .from = 1, .to = 1}, 1},
  };
  for (const Case& c : cases) {
    SelectionProgress progress;
    const StepTrace trace = StepwiseMarkerSelection(c.mode, design, progress);
    const int step = ChooseSelectedStep(c.rule, trace, 40);
    const std::vector<CMimQtlRow> rows = QtlRowsOfMask(Typed(), trace.masks[step]);
    ASSERT_EQ(static_cast<int>(rows.size()), c.markers) << "mode " << c.mode;
    if (c.markers == 2) {
      EXPECT_EQ(rows[0].chromosome, 0);
      EXPECT_DOUBLE_EQ(rows[0].position, 30.0);
      EXPECT_EQ(rows[1].chromosome, 1);
      EXPECT_DOUBLE_EQ(rows[1].position, 60.0);
    }
  }
}

TEST(StepSelectionByCriterion, PenaltiesAndTiesPickTheFirstSmallestStep) {
  // Three steps of 0, 1 and 2 markers; n = 100.
  StepTrace trace;
  trace.masks = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
  trace.statistics = {10.0, 5.0, 1.0};
  const double ln100 = std::log(100.0);
  struct Case {
    int penalty;
    double xOver10;
    int step;
  } const cases[] = {
      {0, 1.0, 2},  // 10, 7, 5
      {1, 1.0, 1},  // 10, 5 + 4.6, 1 + 9.2
      {2, 2.0, 0},  // 10, 5 + 9.2, ...
      {3, 1.0, 2},  // n^0.1 = 1.58
      {4, 1.0, 2},  // sqrt(ln n) = 2.15
      {5, 1.0, 0},  // sqrt(n) = 10: 10, 15, 21
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectStepByCriterion(c.penalty, trace, 100, c.xOver10), c.step) << c.penalty;
  }
  // Equal criteria: the earlier step.
  trace.statistics = {10.0, 10.0 - ln100, 10.0 - 2 * ln100};
  EXPECT_EQ(SelectStepByCriterion(1, trace, 100, 1.0), 0);
}

TEST_F(StepwiseSelectionTest, GlobalMarkerNumbersCountChromosomeByChromosome) {
  EXPECT_EQ(GlobalMarkerToLocus(Data(), 0).chromosome, 0);
  EXPECT_EQ(GlobalMarkerToLocus(Data(), 3).marker, 3);
  EXPECT_EQ(GlobalMarkerToLocus(Data(), 4).chromosome, 1);
  EXPECT_EQ(GlobalMarkerToLocus(Data(), 4).marker, 0);
  EXPECT_EQ(GlobalMarkerToLocus(Data(), 7).marker, 3);
}

TEST(StepwiseSelection, AnAllZeroColumnIsNeverTheBestCandidate) {
  // y depends on column 2; column 1 is all zero (no standard error).
  CMatrix y(12, 1, 0.0);
  CMatrix x(12, 3, 10.0);
  for (int i = 0; i < 12; ++i) {
    x(i, 1) = 0.0;
    x(i, 2) = 4.0 + i % 3;
    y(i, 0) = 0.5 * x(i, 2) + (i % 2 ? 0.1 : -0.1);
  }
  SelectionProgress progress;
  const StepTrace trace = StepwiseMarkerSelection(0, {y, x, {}}, progress);
  ASSERT_GE(trace.Recorded(), 2);
  EXPECT_EQ(trace.masks[1], (std::vector<int>{1, 0, 1}));
  EXPECT_LT(trace.statistics[0], 1e-6);
}

// A backcross whose trait lies far from 0 (which makes a column of equal
// codes look like a strong marker to a pseudo-inverse), with QTL on c1m3
// and c2m4, an untyped marker c3m3, and c1m4 moved onto c1m3's place with
// c1m3's genotypes: the selection must take neither of the last two.
class SelectedModelTest : public LibraryTest {
 protected:
  static std::string CrossText() {
    LibraryCross cross;
    cross.qtl = {{0, 2, 1.0}, {1, 3, -1.0}};
    cross.traitMean = 100.0;
    const std::string text =
        WithGenotypesCopied(Replaced(cross.McdText(), "c1m4 30.00", "c1m4 20.00"), "c1m3", "c1m4");
    std::string untyped;
    for (int i = 0; i < cross.individuals; ++i) untyped += " -";
    return WithMarkerGenotypes(text, "c3m3", untyped);
  }
};

TEST_F(SelectedModelTest, TheSelectedModelIsEstimableAndItsLrIsLeastSquares) {
  PrepareText(CrossText());
  const SelectionDesign design = BuildSelectionDesign(Data(), 0);
  SelectionProgress progress;
  const StepTrace trace = StepwiseMarkerSelection(2, design, progress);
  const SelectionRule rule{.method = 2, .criterionKind = 1, .level = 0.01};
  const std::vector<int>& mask = trace.masks[ChooseSelectedStep(rule, trace, 200)];
  // Columns 1 + marker: c1m3 is 3, c1m4 4, c2m4 10, c3m3 15.
  EXPECT_EQ(Columns(mask), (std::vector<int>{0, 3, 10}));

  // The model of the selected markers, the QTL on them, estimated by the
  // library on the engine's files.
  std::string model = "-k " + std::to_string(Columns(mask).size() - 1) + "\n";
  for (size_t q = 1; q < Columns(mask).size(); ++q) {
    const MarkerLocus locus = GlobalMarkerToLocus(Data(), Columns(mask)[q] - 1);
    model += FormatText("-l %zu %d %d 0.000000 0.095163 0.1 0.1\n", q, locus.chromosome + 1,
                        locus.marker + 1);
  }
  folder().Write("mimrlt.eqt", model + "#\n-end model\n");
  Call(Command("sMPrtseC"));
  ASSERT_EQ(Mulvix::LastOutcome().ending, Mulvix::Ending::kDone) << Mulvix::LastOutcome().message;

  // LR = n ln(RSS without markers / RSS with them), n the individuals with a
  // trait value: least squares on the markers' codes.
  const double n = 200.0;
  const double lr = n * std::log(Fit(design.y, design.x, {0}).rss /
                                 Fit(design.y, design.x, Columns(mask)).rss);
  const std::string report = folder().Read("mimrlt.txt");
  const size_t at = report.find("LR = ");
  ASSERT_NE(at, std::string::npos) << report;
  EXPECT_NEAR(std::atof(report.c_str() + at + 5), lr, 1e-3);
}

}  // namespace
