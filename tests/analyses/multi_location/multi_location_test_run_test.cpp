/*
 * Simulates crosses with known QTL effects, runs the whole multi-location analysis once on them
 * and checks the numbers printed in its report. The suite set-up writes the inputs, runs the
 * analysis and loads the report into a string that the tests only read. Expected values come by a
 * second route: FitCross solves least squares on the simulated genotypes, and Criteria pools its
 * fits over the crosses, for the full model or with one QTL left out. The tests cut the report at
 * fixed headings and parse what follows.
 */
#include "analyses/multi_location/multi_location_test_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../../foundation/scratch_directory.h"
#include "analyses/multi_location/evaluate.h"
#include "reference_algebra.h"
#include "test_run_fixture.h"

namespace multi_location {
namespace {

// In the truth arrays individuals count from 1, with slot 0 unused; crosses, locations and QTL
// count from 0.
constexpr int kN = TestRunTruth::kIndividuals;
constexpr int kL = TestRunTruth::kLocations;
constexpr int kU = TestRunTruth::kQtl;

void WriteInputs(const ScratchDirectory& folder, const std::map<std::string, std::string>& files) {
  std::filesystem::create_directory(folder.File("txt"));
  for (const auto& [name, text] : files) folder.Write("txt/" + name, text);
}

// The text of the report after the first occurrence of `marker`.
std::string After(const std::string& text, const std::string& marker, size_t from = 0) {
  const size_t at = text.find(marker, from);
  EXPECT_NE(at, std::string::npos) << marker;
  return at == std::string::npos ? std::string() : text.substr(at + marker.size());
}

std::vector<double> Numbers(const std::string& line) {
  std::vector<double> values;
  std::istringstream in(line);
  // Reading stops at the first text that is no number, so callers blank separators first: "1.5,3"
  // gives one value, "1.5 3" gives two.
  for (double v; in >> v;) values.push_back(v);
  return values;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The text from the next line holding a comma: the reduced fits write
// their iteration lines before each result line.
std::string FromNextResultLine(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && FirstLine(text.substr(at)).find(',') == std::string::npos) {
    at = text.find('\n', at) + 1;
  }
  return text.substr(at);
}

// What the report must show, computed straight from the simulated data: with
// every QTL on a scored marker each individual has one component, so the
// maximum-likelihood fit of a cross is least squares at each location with
// the residual covariance of divisor n.
struct DirectFit {
  std::vector<std::vector<double>> beta;  // [l][0] mean, [l][q + 1] effects
  Matrix sigma;                           // maximum-likelihood residual covariance
  Matrix vp;                              // sample covariance of the phenotypes
  double logL = 0.0;                      // without the constant, as the report's fits
};

// `dropped` is the zero-based index of the QTL to leave out, or -1 for the full model. All
// locations share one design, so fitting them one by one gives the same coefficients as a joint
// fit with correlated residuals.
DirectFit FitCross(const TestRunTruth& t, int c, int dropped) {
  DirectFit fit;
  Matrix x;
  for (int i = 1; i <= kN; ++i) {
    std::vector<double> row{1.0};
    for (int q = 0; q < kU; ++q) {
      if (q != dropped) row.push_back(t.genotype[c][i][t.qtlMarker[q]] == 1 ? -0.5 : 0.5);
    }
    x.push_back(row);
  }
  Matrix residual(kL);
  for (int l = 0; l < kL; ++l) {
    const std::vector<double> y(t.phenotype[c][l].begin() + 1, t.phenotype[c][l].end());
    std::vector<double> beta = LeastSquares(x, y);
    for (int i = 0; i < kN; ++i) {
      double fitted = 0.0;
      for (size_t a = 0; a < beta.size(); ++a) fitted += x[i][a] * beta[a];
      residual[l].push_back(y[i] - fitted);
    }
    // Puts a zero back so that beta[l][q + 1] belongs to QTL q in both models: with dropped = 2 it
    // goes in at index 3. This must follow the residual loop, which pairs beta with the narrower
    // rows of x.
    if (dropped >= 0) beta.insert(beta.begin() + dropped + 1, 0.0);
    fit.beta.push_back(beta);
  }
  fit.sigma.assign(kL, std::vector<double>(kL, 0.0));
  fit.vp.assign(kL, std::vector<double>(kL, 0.0));
  for (int l = 0; l < kL; ++l) {
    for (int m = 0; m < kL; ++m) {
      double mean[2] = {0.0, 0.0};
      for (int i = 1; i <= kN; ++i) {
        mean[0] += t.phenotype[c][l][i] / kN;
        mean[1] += t.phenotype[c][m][i] / kN;
      }
      for (int i = 0; i < kN; ++i) {
        fit.sigma[l][m] += residual[l][i] * residual[m][i] / kN;
        fit.vp[l][m] +=
            (t.phenotype[c][l][i + 1] - mean[0]) * (t.phenotype[c][m][i + 1] - mean[1]) / (kN - 1);
      }
    }
  }
  double det = 0.0;
  Invert(fit.sigma, &det);
  // At the maximum-likelihood covariance the quadratic form sums to n times the number of
  // locations, so half of it is the constant 128 * 4 / 2 = 256.
  fit.logL = -0.5 * kN * std::log(det) - 0.5 * kN * kL;
  return fit;
}

struct DirectCriteria {
  double minusTwoLogL = 0.0;
  double varianceExplained = 0.0;
  std::vector<double> logL;
};

DirectCriteria Criteria(const TestRunTruth& t, int dropped) {
  DirectCriteria criteria;
  for (int c = 0; c < TestRunTruth::kCrosses; ++c) {
    const DirectFit fit = FitCross(t, c, dropped);
    criteria.logL.push_back(fit.logL);
    criteria.minusTwoLogL -= 2.0 * fit.logL;
    double explained = 0.0;
    // Each location adds 1 - sigma / Vp with equal weight: a residual variance of 2 against a
    // phenotypic variance of 8 counts as 0.75.
    for (int l = 0; l < kL; ++l) explained += (fit.vp[l][l] - fit.sigma[l][l]) / fit.vp[l][l] / kL;
    criteria.varianceExplained += explained / TestRunTruth::kCrosses;
  }
  return criteria;
}

class MultiLocationTestRun : public ::testing::Test {
 protected:
  // Runs once, before the first test. The inputs must be on disk before the run and the report is
  // read after it. Each test first asserts that the run completed, so a refused run shows its
  // message there.
  static void SetUpTestSuite() {
    truth_ = new TestRunTruth(SimulateTestRun());
    folder_ = new ScratchDirectory;
    WriteInputs(*folder_, TestRunFiles(*truth_));
    outcome_ =
        new MultiLocationTestOutcome(RunMultiLocationTest(folder_->File("txt"), folder_->File("")));
    report_ = new std::string(folder_->Read(kTestReportName));
  }
  static void TearDownTestSuite() {
    delete report_;
    delete outcome_;
    delete folder_;
    delete truth_;
  }

  static TestRunTruth* truth_;
  static ScratchDirectory* folder_;
  static MultiLocationTestOutcome* outcome_;
  static std::string* report_;
};

TestRunTruth* MultiLocationTestRun::truth_ = nullptr;
ScratchDirectory* MultiLocationTestRun::folder_ = nullptr;
MultiLocationTestOutcome* MultiLocationTestRun::outcome_ = nullptr;
std::string* MultiLocationTestRun::report_ = nullptr;

TEST_F(MultiLocationTestRun, WritesTheMapAndStatisticsOfTheInputs) {
  ASSERT_TRUE(outcome_->completed) << outcome_->message;
  EXPECT_EQ(outcome_->reportPath, folder_->File(kTestReportName));
  const std::string& report = *report_;
  EXPECT_EQ(report.substr(0, 34), "dismap\n100.0000  10.3700  10.3700 ");
  // r = 0.45 is -50 ln 0.1 cM: a new chromosome as well.
  EXPECT_THAT(report, ::testing::HasSubstr("  115.1293  10.3700  "));
  EXPECT_THAT(report, ::testing::HasSubstr(
                          "\n\nnumint\n13  13  13  13  13  13  13  0  0  0  \n\nnchrom\n7\n"));
  // Positions are cut to whole cM, not rounded (5 * 10.37 = 51.85 shows as 51), and start again
  // from 0 on the next chromosome.
  EXPECT_THAT(
      report,
      ::testing::HasSubstr(
          "\nmarkposi\n0  10  20  31  41  51  62  72  82  93  103  114  124  134  0  10  "));
  EXPECT_THAT(report, ::testing::HasSubstr("\n\nnmarkers,maxmarkm,maxc\n98  20  10\n"));
  EXPECT_THAT(report,
              ::testing::HasSubstr("\n\n---------------------\nsample size:  128   128   128   \n"
                                   "nchrom = 7\nnumint:  13   13   13   13   13   13   13   \n"
                                   "size:   134.81    134.81    134.81 "));

  // The moments of the phenotypes of cross 2 at location 3.
  const std::vector<double>& y = truth_->phenotype[1][2];
  // The files hold ten times these phenotypes in replicate 1 and random values in replicate 2, so
  // agreement also shows that the factor is undone and the second replicate ignored.
  double mean = 0.0;
  for (int i = 1; i <= kN; ++i) mean += y[i] / kN;
  double squares = 0.0, cubes = 0.0, absolute = 0.0;
  for (int i = 1; i <= kN; ++i) {
    squares += (y[i] - mean) * (y[i] - mean);
    cubes += std::pow(y[i] - mean, 3);
    absolute += std::fabs(y[i] - mean);
  }
  const double variance = squares / (kN - 1);
  double ave, var, skew, curt, adev, sdev;
  ASSERT_EQ(std::sscanf(After(report, "Cross= 2,Location= 3,sample= 128,").c_str(),
                        "ave= %lf,var= %lf,skew= %lf,curt = %lf,adev= %lf,sdev = %lf", &ave, &var,
                        &skew, &curt, &adev, &sdev),
            6);
  EXPECT_NEAR(ave, mean, 1e-4);
  EXPECT_NEAR(var, variance, 1e-4);
  EXPECT_NEAR(skew, cubes / (kN * std::pow(variance, 1.5)), 1e-4);
  EXPECT_NEAR(adev, absolute / kN, 1e-4);
  EXPECT_NEAR(sdev, std::sqrt(variance), 1e-4);
}

TEST_F(MultiLocationTestRun, EvaluateMatchesLeastSquaresFitsOfTheFullAndReducedModels) {
  ASSERT_TRUE(outcome_->completed) << outcome_->message;
  const std::string evaluate = After(*report_, "***** Output from EVALUATE subroutine *****\n");
  EXPECT_EQ(FirstLine(evaluate), "nqtl,neffect,nepis = 19, 19, 0");
  const int N = TestRunTruth::kCrosses * kN;
  const DirectCriteria full = Criteria(*truth_, -1);
  // The coefficients number 3 crosses * 4 locations * (1 mean + 19 effects) = 240. Each costs 2 ln
  // 384, so the penalty is about 2856.3.
  const double fullBic2 = full.minusTwoLogL + 2.0 * 240 * std::log(N);
  const std::vector<double> fullLine =
      Numbers(FirstLine(After(evaluate, "variance explained and BIC2 under the full model = "))
                  .replace(9, 1, " "));
  ASSERT_EQ(fullLine.size(), 2u);
  EXPECT_NEAR(fullLine[0], full.varianceExplained, 2e-3);
  EXPECT_NEAR(fullLine[1], fullBic2, 0.02);

  std::string rows =
      After(evaluate, "QTL   #    Ch.  Posi Effect     LOD       Var exp.     BIC2\n");
  double smallest = 1e300;
  for (int e = 1; e <= kU; ++e) {
    SCOPED_TRACE(e);
    const DirectCriteria reduced = Criteria(*truth_, e - 1);
    // The factor 0.4342944 is 1 / ln 10: a natural-log likelihood difference of 10, summed over
    // the crosses, is a LOD of 4.34.
    double lod = 0.0;
    for (int c = 0; c < TestRunTruth::kCrosses; ++c)
      lod += (full.logL[c] - reduced.logL[c]) * 0.4342944;
    // One QTL fewer removes an effect per cross and location, 240 - 12 = 228. The penalty falls by
    // 24 ln 384 = 142.8, so BIC2 rises only if -2 logL grows by more than that.
    const double bic2 = reduced.minusTwoLogL + 2.0 * 228 * std::log(N);
    smallest = std::min(smallest, bic2);
    int number, qtl, chromosome, position, type;
    double shownLod, explained, shownBic2;
    char mark[8];
    rows = FromNextResultLine(rows);
    ASSERT_EQ(std::sscanf(rows.c_str(), "%d %d %d %d %d,%lf,%7[ *],%lf,%lf", &number, &qtl,
                          &chromosome, &position, &type, &shownLod, mark, &explained, &shownBic2),
              9);
    EXPECT_EQ(number, e);
    EXPECT_EQ(qtl, e);
    EXPECT_EQ(chromosome, truth_->qtlChromosome[e - 1]);
    EXPECT_EQ(position, truth_->qtlPosition[e - 1]);
    EXPECT_EQ(type, 1);
    EXPECT_NEAR(shownLod, lod, 0.01);
    // The mark is checked against the printed LOD, since the computed one may differ by up to 0.01
    // and fall on the other side of a threshold.
    EXPECT_STREQ(mark, SignificanceMark(shownLod));
    EXPECT_NEAR(explained, reduced.varianceExplained, 2e-3);
    EXPECT_NEAR(shownBic2, bic2, 0.02);
    rows = rows.substr(rows.find('\n') + 1);
  }
  // The closing line holds commas too, so the same search finds it after the last row.
  rows = FromNextResultLine(rows);
  double smallestShown = 0.0, fullShown = 0.0;
  ASSERT_EQ(std::sscanf(rows.c_str(), "nqtl=19,bic2(nqtl-1)=%lf,bic2(nqtl)=%lf", &smallestShown,
                        &fullShown),
            2);
  EXPECT_NEAR(smallestShown, smallest, 0.02);
  EXPECT_NEAR(fullShown, fullBic2, 0.02);
}

TEST_F(MultiLocationTestRun, EstimateRecoversTheEffectsAndItsVarianceComponentsMatchTheData) {
  ASSERT_TRUE(outcome_->completed) << outcome_->message;
  const std::string estimate = After(*report_, "***** Output from ESTIMATE subroutine *****\n");
  EXPECT_EQ(FirstLine(estimate), "QTL effect #, Chro., Posi, effect= 1, 1, 10, 1");
  EXPECT_THAT(estimate,
              ::testing::HasSubstr(
                  "nqtl,neffect,nepis,nqpara=19, 19, 0, 19\n  Estimates of QTL parameters:\n"));
  for (int c = 0; c < TestRunTruth::kCrosses; ++c) {
    const DirectFit fit = FitCross(*truth_, c, -1);
    for (int l = 0; l < kL; ++l) {
      SCOPED_TRACE(testing::Message() << "cross " << c + 1 << ", location " << l + 1);
      const std::string block = After(estimate, FormatText(" je= %d jt= %d\n", c + 1, l + 1));
      const std::vector<double> effects = Numbers(FirstLine(block));
      ASSERT_EQ(effects.size(), static_cast<size_t>(kU));
      // Sampling error of an effect: sd / sqrt(n var(x)), var(x) = 1/4.
      const double sd = std::sqrt(fit.sigma[l][l]);
      // The first limit checks the arithmetic against least squares, the second the recovery of
      // the simulated effect. With n = 128 the second is 4.5 / sqrt(32) = 0.80 residual standard
      // deviations, wide enough for 228 comparisons.
      for (int q = 0; q < kU; ++q) {
        EXPECT_NEAR(effects[q], fit.beta[l][q + 1], 2e-3) << "effect " << q + 1;
        EXPECT_NEAR(effects[q], truth_->effect[c][l][q], 4.5 * sd / std::sqrt(0.25 * kN))
            << "effect " << q + 1;
      }
      // mu, Vp, Vt, Vg, Ve and Vg/Vt.
      double t = 0.0, a = 0.0, b = 0.0;
      for (int i = 1; i <= kN; ++i) {
        double g = 0.0;
        for (int q = 0; q < kU; ++q) {
          g +=
              (truth_->genotype[c][i][truth_->qtlMarker[q]] == 1 ? -0.5 : 0.5) * fit.beta[l][q + 1];
        }
        // d is the deviation from the fitted mean, g the fitted genetic value. As 2dg - g*g = d*d
        // - (d - g)^2, a - b is the total sum of squares less the residual one: d = 3, g = 2 gives
        // 12 - 4 = 9 - 1.
        const double d = truth_->phenotype[c][l][i] - fit.beta[l][0];
        t += d * d;
        a += 2.0 * d * g;
        b += g * g;
      }
      // The eight characters blanked from index 50 would otherwise end the parsing before the
      // sixth value.
      const std::vector<double> shown = Numbers(
          After(FirstLine(After(block, "\n")), " mu, Vp, Vt, Vg, Ve= ").replace(50, 8, "        "));
      ASSERT_EQ(shown.size(), 6u);
      // Vt is taken about the fitted mean, Vp about the sample mean. Ve scales the residual
      // variance by 108 / 127.
      const double expected[] = {fit.beta[l][0],
                                 fit.vp[l][l],
                                 t / (kN - 1),
                                 (a - b) / (kN - 1),
                                 (kN - kU - 1) * fit.sigma[l][l] / (kN - 1),
                                 (a - b) / t};
      // The tolerance is relative above 1 and absolute below: 12 allows 0.012, 0.3 allows 0.001.
      for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(shown[k], expected[k], 1e-3 * std::max(1.0, std::fabs(expected[k]))) << k;
    }
  }
  EXPECT_THAT(estimate, ::testing::HasSubstr("Partition of genetic correlation:\n"));
}

}  // namespace
}  // namespace multi_location
