// The library's data and fits against independent computations: the
// engine's files read back as the data set they were written from, and the
// estimate and the effect tests of a model whose QTL sit on fully typed
// markers against ordinary least squares on those markers.

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "analyses/mim/mim_data.h"
#include "analyses/mim_library/engine_data_set.h"
#include "dataset/source_data.h"
#include "engine/core/module_run.h"
#include "library_fixture.h"

namespace {

using mim_library::EngineDataSet;

EngineDataSet* loading = nullptr;
std::string load_problem;

int LoadInEngineRun(int, char**) {
  load_problem = mim_library::LoadEngineDataSet("tmp.00m", "tmp.00c", "", loading);
  return 1;
}

// The class (0 AA, 1 Aa, 2 aa, 3 A-, 4 a-, 5 other) of each genotype symbol.
int GenotypeClass(const CMimData& data, const std::string& symbol) {
  for (int s = 0; s < 5; ++s) {
    if (symbol == data.symbols[s]) return s;
  }
  return 5;
}

// The last markers of chromosome 2 lie far behind the others: in the
// intercross 2500 cM, an interval whose fraction under Haldane's function
// is 0.5, in the backcross 390 cM under the arctangent form, whose search
// gives that interval the fraction 0.49999 of 327.09 cM. The engine's map
// keeps their length, and the positions behind them are the data set's
// (the first had no distance, and they lay 2500 cM too early; the second
// was cut to 327.09 cM).
TEST_F(LibraryTest, EngineFilesReadBackAsTheDataSetTheyWereWrittenFrom) {
  for (const bool intercross : {false, true}) {
    SCOPED_TRACE(intercross ? "F2" : "backcross");
    LibraryCross cross;
    cross.intercross = intercross;
    cross.missingMarkerRate = 0.05;
    cross.missingTrait = {3, 17};
    std::string text = cross.McdText();
    const double moved = intercross ? 2500.0 : 390.0;
    if (!intercross) text = Replaced(text, "-function 1\n", "-function 4\n");
    for (int m = 4; m <= cross.markers; ++m)
      text = Replaced(text, FormatText("c2m%d %.2f\n", m, (m - 1) * cross.spacing),
                      FormatText("c2m%d %.2f\n", m, (m - 1) * cross.spacing + moved));
    PrepareText(text);
    ASSERT_EQ(Data().m_markers[1][cross.markers - 1].m_position, 50.0 + moved);
    EngineDataSet read;
    loading = &read;
    char name[] = "load";
    char* argv[] = {name, nullptr};
    engine::run_module(1, argv, LoadInEngineRun);
    ASSERT_EQ(load_problem, "");
    ASSERT_EQ(read.TraitCount(), 2);
    EXPECT_EQ(read.trait_names[1], "noise");

    CMimData window;
    CMimData library;
    BuildMimData(0, Data(), window);
    BuildMimData(mim_library::SelectTrait(read, 0), *read.source, library);
    EXPECT_EQ(library.crossname, window.crossname);
    EXPECT_EQ(library.crosstype, window.crosstype);
    EXPECT_EQ(library.generation, window.generation);
    EXPECT_EQ(library.mapfunc, window.mapfunc);
    ASSERT_EQ(library.indnum, window.indnum);
    ASSERT_EQ(library.mknum, window.mknum);
    // The arctangent form's search gives each interval of 10 cM its length
    // to within 0.001 cM.
    const double within = intercross ? 1e-3 : 0.01;
    for (int c = 0; c < window.chrnum; ++c) {
      for (int k = 0; k < window.mknum[c]; ++k) {
        EXPECT_NEAR(library.mkpos[c][k], window.mkpos[c][k], within);
        for (int i = 0; i < window.indnum; ++i) {
          ASSERT_EQ(GenotypeClass(library, library.genotype[c][k][i]),
                    GenotypeClass(window, window.genotype[c][k][i]))
              << c << " " << k << " " << i;
        }
      }
    }
    for (int i = 0; i < window.indnum; ++i) {
      EXPECT_EQ(IsPresentTraitValue(library.traitval[i]), IsPresentTraitValue(window.traitval[i]));
      if (IsPresentTraitValue(window.traitval[i])) {
        EXPECT_NEAR(library.traitval[i], window.traitval[i], 1e-9);
      }
    }
  }
}

// Least squares of y on an intercept and the columns: the coefficients
// (intercept first) and the residual sum of squares, by the normal
// equations with Gauss-Jordan elimination.
struct LeastSquares {
  std::vector<double> beta;
  double rss = 0.0;
};

LeastSquares FitLeastSquares(const std::vector<double>& y,
                             const std::vector<std::vector<double>>& columns) {
  const size_t p = columns.size() + 1;
  const size_t n = y.size();
  const auto x = [&](size_t i, size_t j) { return j == 0 ? 1.0 : columns[j - 1][i]; };
  std::vector<std::vector<double>> a(p, std::vector<double>(p + 1, 0.0));
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < p; ++j) {
      for (size_t k = 0; k < p; ++k) a[j][k] += x(i, j) * x(i, k);
      a[j][p] += x(i, j) * y[i];
    }
  }
  for (size_t j = 0; j < p; ++j) {
    for (size_t r = 0; r < p; ++r) {
      if (r == j) continue;
      const double f = a[r][j] / a[j][j];
      for (size_t k = j; k <= p; ++k) a[r][k] -= f * a[j][k];
    }
  }
  LeastSquares fit;
  for (size_t j = 0; j < p; ++j) fit.beta.push_back(a[j][p] / a[j][j]);
  for (size_t i = 0; i < n; ++i) {
    double e = y[i];
    for (size_t j = 0; j < p; ++j) e -= fit.beta[j] * x(i, j);
    fit.rss += e * e;
  }
  return fit;
}

// A model text of QTL exactly on markers (no recombination to the left
// marker): chromosome and marker 1-based.
std::string ModelOnMarkers(const std::vector<std::pair<int, int>>& markers) {
  std::string text = FormatText("-k %zu\n", markers.size());
  for (size_t q = 0; q < markers.size(); ++q) {
    text += FormatText("-l %zu %d %d 0.000000 0.095163 0.1000 0.1000\n", q + 1,
                       markers[q].first, markers[q].second);
  }
  return text + "#\n-end model\n";
}

// The first number behind "LR =" in the report's sixth line.
double ReportedLr(const std::string& report) {
  const size_t at = report.find("LR = ");
  return at == std::string::npos ? -1.0 : std::atof(report.c_str() + at + 5);
}

TEST_F(LibraryTest, TheEstimateOfQtlOnTypedMarkersIsLeastSquaresAndEffectTestsTheirRatio) {
  for (const bool intercross : {false, true}) {
    SCOPED_TRACE(intercross ? "F2" : "backcross");
    LibraryCross cross;
    cross.intercross = intercross;
    cross.qtl = {{0, 2, 0.8, 0.3}, {1, 3, -0.6, 0.0}};
    cross.missingTrait = {5};
    Prepare(cross);
    folder().Write("mimrlt.eqt", ModelOnMarkers({{1, 3}, {2, 4}}));
    Call(Command("sMPrtseC"));
    ASSERT_EQ(Mulvix::LastOutcome().ending, Mulvix::Ending::kDone) << Mulvix::LastOutcome().message;

    // Design columns of the markers: additive 0.5 for AA and -0.5 for Aa in
    // a backcross; 1, 0, -1 and dominance -0.5, 0.5, -0.5 in an F2.
    CMimData data;
    BuildMimData(0, Data(), data);
    std::vector<double> y;
    std::vector<std::vector<double>> columns(intercross ? 4 : 2);
    for (int i = 0; i < data.indnum; ++i) {
      if (!IsPresentTraitValue(data.traitval[i])) continue;
      y.push_back(data.traitval[i]);
      int q = 0;
      for (const auto& [c, m] : {std::pair{0, 2}, std::pair{1, 3}}) {
        const std::string& g = data.genotype[c][m][i];
        const int code = g == data.symbols[0] ? 0 : g == data.symbols[1] ? 1 : 2;
        if (intercross) {
          columns[q++].push_back(1.0 - code);
          columns[q++].push_back(code == 1 ? 0.5 : -0.5);
        } else {
          columns[q++].push_back(code == 0 ? 0.5 : -0.5);
        }
      }
    }
    const double n = static_cast<double>(y.size());
    const LeastSquares full = FitLeastSquares(y, columns);
    const LeastSquares none = FitLeastSquares(y, {});
    const ReadModel model = ReadNewModel();
    ASSERT_EQ(model.result, 1);
    ASSERT_EQ(model.qtl.size(), 2u);
    // The model text keeps a QTL on a marker 0.1 cM inside its interval.
    EXPECT_NEAR(model.qtl[0].position, Data().m_markers[0][2].m_position + 0.1, 1e-6);
    EXPECT_NEAR(model.qtl[1].position, Data().m_markers[1][3].m_position + 0.1, 1e-6);
    const int stride = intercross ? 2 : 1;
    EXPECT_NEAR(model.qtl[0].additive, full.beta[1], 1e-4);
    EXPECT_NEAR(model.qtl[1].additive, full.beta[1 + stride], 1e-4);
    if (intercross) {
      EXPECT_NEAR(model.qtl[0].dominance, full.beta[2], 1e-4);
      EXPECT_NEAR(model.qtl[1].dominance, full.beta[4], 1e-4);
    }
    EXPECT_NEAR(model.loglik, -0.5 * n * (std::log(2.0 * M_PI * full.rss / n) + 1.0), 1e-4);
    EXPECT_NEAR(ReportedLr(folder().Read("mimrlt.txt")), n * std::log(none.rss / full.rss), 1e-3);

    // The LR of the first QTL's additive effect: least squares without it.
    std::vector<std::vector<double>> without = columns;
    without.erase(without.begin());
    const double expected = n * std::log(FitLeastSquares(y, without).rss / full.rss);
    const std::array<std::string, 8> words = Call(Command("sMpTtsec"), "1 1 1 ");
    EXPECT_NEAR(std::atof(words[0].c_str()), expected, 1e-4);
    // A pair that has no epistatic effect in the model: every type "0".
    const std::array<std::string, 8> pair = Call(Command("sMpTtsec"), "3 1 2 ");
    EXPECT_EQ(pair[0] + pair[1] + pair[2] + pair[3], "0000");
  }
}

// The number behind "R2 = " in the report's heading.
double ReportedR2(const std::string& report) {
  const size_t at = report.find("R2 = ");
  return at == std::string::npos ? -1.0 : std::atof(report.c_str() + at + 5);
}

TEST_F(LibraryTest, AQtlOnATypedMarkerOfATestCrossGetsTheRegressionOnThatMarker) {
  // Test crosses to the first parent hold AA and Aa, to the second Aa and
  // aa; the first of the two classes has the design value +0.5.
  const struct {
    const char* cross;
    bool secondParent;
  } cases[] = {{"T(B1)SF3", false}, {"T(B2)SF3", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cross);
    LibraryCross cross;
    cross.crossName = c.cross;
    cross.secondParent = c.secondParent;
    cross.qtl = {{0, 2, 0.8}};
    Prepare(cross);
    folder().Write("mimrlt.eqt", ModelOnMarkers({{1, 3}}));
    Call(Command("sMPrtseC"));
    ASSERT_EQ(Mulvix::LastOutcome().ending, Mulvix::Ending::kDone) << Mulvix::LastOutcome().message;

    CMimData data;
    BuildMimData(0, Data(), data);
    const std::string& first = data.symbols[c.secondParent ? 1 : 0];
    std::vector<double> y;
    std::vector<std::vector<double>> columns(1);
    for (int i = 0; i < data.indnum; ++i) {
      y.push_back(data.traitval[i]);
      columns[0].push_back(data.genotype[0][2][i] == first ? 0.5 : -0.5);
    }
    const double n = static_cast<double>(y.size());
    const LeastSquares full = FitLeastSquares(y, columns);
    const LeastSquares none = FitLeastSquares(y, {});
    const ReadModel model = ReadNewModel();
    ASSERT_EQ(model.qtl.size(), 1u);
    EXPECT_NEAR(model.qtl[0].additive, full.beta[1], 1e-4);
    const std::string report = folder().Read("mimrlt.txt");
    EXPECT_NEAR(ReportedLr(report), n * std::log(none.rss / full.rss), 1e-3);
    EXPECT_NEAR(ReportedR2(report), 1.0 - full.rss / none.rss, 1e-4);
  }
}

// The cross's text with every value of the trait "size" multiplied by the
// factor, each written with all its digits.
std::string WithTraitScaled(const std::string& text, double factor) {
  const size_t start = text.find("\nsize ") + 6;
  const size_t end = text.find('\n', start);
  std::istringstream words(text.substr(start, end - start));
  std::string scaled;
  for (std::string word; words >> word;) {
    scaled += word == "." ? " ." : FormatText(" %.17g", std::atof(word.c_str()) * factor);
  }
  return text.substr(0, start - 1) + scaled + text.substr(end);
}

// A likelihood ratio does not change when the trait is multiplied by a
// constant: the library must see every value the data set holds.
TEST_F(LibraryTest, TheModelsLikelihoodRatioDoesNotChangeWithTheTraitsUnit) {
  LibraryCross cross;
  cross.traitMean = 110.0;
  cross.qtl = {{0, 2, 0.8}, {1, 3, -0.6}};
  cross.missingTrait = {5};
  const std::string text = cross.McdText();
  std::vector<double> lrs;
  for (const double factor : {1.0, 1e-11, 1e7}) {
    SCOPED_TRACE(factor);
    PrepareText(WithTraitScaled(text, factor));
    folder().Write("mimrlt.eqt", ModelOnMarkers({{1, 3}, {2, 4}}));
    Call(Command("sMPrtseC"));
    ASSERT_EQ(Mulvix::LastOutcome().ending, Mulvix::Ending::kDone) << Mulvix::LastOutcome().message;
    lrs.push_back(ReportedLr(folder().Read("mimrlt.txt")));
  }
  EXPECT_GT(lrs[0], 20.0);
  EXPECT_NEAR(lrs[1], lrs[0], 1e-3);
  EXPECT_NEAR(lrs[2], lrs[0], 1e-3);
}

TEST_F(LibraryTest, AModelWhoseEffectsCannotBeToldApartIsNoEstimate) {
  for (const bool intercross : {false, true}) {
    SCOPED_TRACE(intercross ? "F2" : "backcross");
    LibraryCross cross;
    cross.intercross = intercross;
    cross.qtl = {{0, 2, 0.8, 0.3}};
    // Marker 3 of chromosome 2 carries the genotypes of marker 3 of
    // chromosome 1.
    PrepareText(WithGenotypesCopied(cross.McdText(), "c1m3", "c2m3"));
    const struct {
      std::vector<std::pair<int, int>> markers;
      const char* message;
    } cases[] = {
        {{{1, 3}, {1, 3}, {3, 4}},
         "The model cannot be estimated: QTL 1 and QTL 2 are at one place (chromosome 1, 20.0 "
         "cM), so that their effects cannot be told apart."},
        {{{1, 3}, {2, 3}},
         "The model cannot be estimated: its fit is singular, so that its effects cannot be told "
         "apart (a QTL whose genotypes nothing tells, or QTL that nothing tells apart)."},
    };
    for (const auto& c : cases) {
      folder().Write("mimrlt.eqt", ModelOnMarkers(c.markers));
      Call(Command("sMPrtseC"));
      EXPECT_EQ(Mulvix::LastOutcome().ending, Mulvix::Ending::kFailed);
      EXPECT_EQ(Mulvix::LastOutcome().message, c.message);
      EXPECT_FALSE(Exists("mimrlt.txt"));
      EXPECT_EQ(ReadNewModel().loglik, 0.0);  // the model the job started from
    }
  }
}

}  // namespace
