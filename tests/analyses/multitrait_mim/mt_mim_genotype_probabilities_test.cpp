// The QTL genotype probabilities against a brute-force sum over every
// genotype sequence of the chromosome's loci, under the textbook backcross
// and F2 transition matrices and those of later selfed and random-mated
// generations and their test crosses bred generation by generation.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../mim/ft_reference.h"
#include "analyses/multitrait_mim/mt_mim_model.h"
#include "analyses/multitrait_mim/mt_mim_model_fits.h"
#include "mt_mim_fixture.h"

namespace {

using Matrix = std::vector<std::vector<double>>;

double Haldane(double cM) { return 0.5 * (1.0 - std::exp(-0.02 * cM)); }

Matrix Textbook(bool intercross, double r) {
  if (!intercross) return {{1 - r, r}, {r, 1 - r}};
  const double s = 1 - r;
  return {{s * s, 2 * r * s, r * r}, {r * s, s * s + r * r, r * s}, {r * r, 2 * r * s, s * s}};
}

// The classes a symbol allows: backcross class 0 = Aa, 1 = AA; F2 0 = AA,
// 1 = Aa, 2 = aa.
std::vector<double> Allowed(const std::string& symbol, bool intercross) {
  if (!intercross) {
    if (symbol == "Aa") return {1, 0};
    if (symbol == "AA") return {0, 1};
    return {1, 1};
  }
  if (symbol == "AA") return {1, 0, 0};
  if (symbol == "Aa") return {0, 1, 0};
  if (symbol == "aa") return {0, 0, 1};
  if (symbol == "A-") return {1, 1, 0};
  if (symbol == "a-") return {0, 1, 1};
  return {1, 1, 1};
}

// P(QTL class | every marker) by enumerating the classes of every locus;
// three classes in the given line (the F2's textbook matrices when none).
std::vector<double> BruteForce(const std::vector<double>& positions,
                               const std::vector<std::string>& symbols, double x, bool intercross,
                               const ReferenceLine* line = nullptr) {
  const int c = intercross ? 3 : 2;
  std::vector<double> loci = positions;
  std::vector<std::vector<double>> allowed;
  for (const auto& symbol : symbols) allowed.push_back(Allowed(symbol, intercross));
  size_t at = 0;
  while (at < loci.size() && loci[at] <= x) ++at;
  loci.insert(loci.begin() + at, x);
  allowed.insert(allowed.begin() + at, std::vector<double>(c, 1.0));
  std::vector<double> prior =
      intercross ? std::vector<double>{0.25, 0.5, 0.25} : std::vector<double>{0.5, 0.5};
  if (line != nullptr) {
    const std::array<double, 3> frequencies = line->Frequencies();
    prior.assign(frequencies.begin(), frequencies.end());
  }
  // A score that allows none of the cross's classes says nothing.
  for (auto& classes : allowed) {
    double possible = 0.0;
    for (int h = 0; h < c; ++h) possible += classes[h] * prior[h];
    if (possible == 0.0) classes.assign(c, 1.0);
  }
  const auto transition = [&](double cM, int from, int to) {
    if (line == nullptr) return Textbook(intercross, Haldane(cM))[from][to];
    return line->Transition(Haldane(cM))[from * 3 + to];
  };
  std::vector<double> result(c, 0.0);
  std::vector<int> g(loci.size(), 0);
  std::function<void(size_t, double)> walk = [&](size_t k, double weight) {
    if (k == loci.size()) {
      result[g[at]] += weight;
      return;
    }
    for (int h = 0; h < c; ++h) {
      g[k] = h;
      const double step = k == 0 ? prior[h] : transition(loci[k] - loci[k - 1], g[k - 1], h);
      if (step * allowed[k][h] > 0) walk(k + 1, weight * step * allowed[k][h]);
    }
  };
  walk(0, 1.0);
  double sum = 0.0;
  for (double value : result) sum += value;
  for (double& value : result) value /= sum;
  return result;
}

// The "QQ" probabilities [qtl][individual][class] of a fit with QTL at the
// positions on the fixture's first chromosome, whose markers are scored by
// the rows of texts (one row per individual).
std::vector<double> FittedQtlProbabilities(MimFixture fixture,
                                           const std::vector<std::vector<std::string>>& individuals,
                                           const std::vector<double>& qtl) {
  const size_t n = individuals.size();
  fixture.genotypes[0].assign(fixture.positions[0].size(), std::vector<std::string>(n));
  fixture.traits = {std::vector<double>(n)};
  for (size_t i = 0; i < n; ++i) {
    for (size_t k = 0; k < fixture.positions[0].size(); ++k) {
      fixture.genotypes[0][k][i] = individuals[i][k];
    }
    fixture.traits[0][i] = 0.5 + 0.7 * static_cast<double>(i);
  }
  MtMimTestData test = MakeMtMimData(fixture, {0});
  const int counts[] = {static_cast<int>(qtl.size())};
  CMtMimModel model(counts, &test.data, "unused.txt");
  const std::vector<int> chromosomes(qtl.size(), 0);
  model.SetQtlPositions(0, chromosomes.data(), qtl.data());
  model.FitQuiet();
  return model.Pop(0).qq;
}

TEST(MtMimGenotypeProbabilitiesTest, MatchTheEnumeratedChainForBackcrossAndF2) {
  const std::vector<double> positions = {0.0, 10.0, 12.0, 25.0, 40.0, 41.0};
  const std::vector<double> qtl = {0.0, 5.0, 10.0, 11.0, 30.0, 41.0};
  for (const bool intercross : {false, true}) {
    const std::vector<std::vector<std::string>> individuals =
        intercross ? std::vector<std::vector<std::string>>{{"AA", "--", "Aa", "A-", "aa", "a-"},
                                                           {"--", "A-", "a-", "--", "Aa", "AA"},
                                                           {"aa", "aa", "--", "--", "--", "AA"}}
                   : std::vector<std::vector<std::string>>{{"AA", "--", "Aa", "A-", "AA", "Aa"},
                                                           {"--", "A-", "AA", "--", "Aa", "AA"},
                                                           {"Aa", "--", "--", "--", "--", "AA"}};
    const std::vector<double> qq =
        FittedQtlProbabilities(TypedFixture(positions, {}, intercross), individuals, qtl);
    const int c = intercross ? 3 : 2;
    const int n = static_cast<int>(individuals.size());
    for (size_t q = 0; q < qtl.size(); ++q) {
      for (int i = 0; i < n; ++i) {
        const std::vector<double> expected =
            BruteForce(positions, individuals[i], qtl[q], intercross);
        for (int g = 0; g < c; ++g) {
          EXPECT_NEAR(qq[(q * n + i) * c + g], expected[g], 1e-12)
              << "F2 " << intercross << " QTL at " << qtl[q] << " individual " << i << " class "
              << g;
        }
      }
    }
  }
}

TEST(MtMimGenotypeProbabilitiesTest, LaterGenerationsWalkTheirOwnLine) {
  // Selfed generations keep their own generation; random-mated ones
  // recombine over theirs and keep the F2 frequencies.
  const std::vector<double> positions = {0.0, 10.0, 25.0, 40.0};
  const std::vector<double> qtl = {5.0, 10.0, 31.0};
  const std::vector<std::vector<std::string>> individuals = {
      {"AA", "--", "Aa", "a-"}, {"--", "A-", "--", "aa"}, {"--", "--", "--", "--"}};
  const struct {
    const char* cross;
    ReferenceLine line;
  } crosses[] = {{"SF3", {false, 3}}, {"RF3", {true, 3}}, {"RF5", {true, 5}}};
  for (const auto& c : crosses) {
    MimFixture fixture = TypedFixture(positions, {}, true);
    fixture.cross = c.cross;
    fixture.generation = c.line.t;
    const std::vector<double> qq = FittedQtlProbabilities(fixture, individuals, qtl);
    const int n = static_cast<int>(individuals.size());
    for (size_t q = 0; q < qtl.size(); ++q) {
      for (int i = 0; i < n; ++i) {
        const std::vector<double> expected =
            BruteForce(positions, individuals[i], qtl[q], true, &c.line);
        for (int g = 0; g < 3; ++g) {
          EXPECT_NEAR(qq[(q * n + i) * 3 + g], expected[g], 1e-12)
              << c.cross << " QTL at " << qtl[q] << " individual " << i << " class " << g;
        }
      }
    }
  }
}

TEST(MtMimGenotypeProbabilitiesTest, TwoClassTestCrossesWalkTheirOwnPopulation) {
  // Class 0 is the heterozygote, class 1 the tester's homozygote. Scores the
  // cross cannot produce (aa with the first parent, AA with the second), its
  // uninformative dominant score and a missing one say nothing.
  const std::vector<double> positions = {0.0, 10.0, 25.0, 40.0};
  const std::vector<double> qtl = {0.0, 5.0, 10.0, 31.0, 40.0};
  const struct {
    const char* cross;
    ReferenceLine line;
    std::vector<std::vector<std::string>> individuals;
  } crosses[] = {
      {"T(B1)SF3",
       {false, 3, 1},
       {{"AA", "--", "Aa", "Aa"}, {"--", "A-", "aa", "AA"}, {"Aa", "aa", "--", "--"}}},
      {"T(B2)SF3",
       {false, 3, 2},
       {{"aa", "--", "Aa", "aa"}, {"--", "a-", "AA", "Aa"}, {"Aa", "AA", "--", "--"}}},
      {"T(B1)RF3",
       {true, 3, 1},
       {{"AA", "Aa", "--", "AA"}, {"--", "aa", "AA", "Aa"}, {"Aa", "--", "--", "A-"}}},
      {"T(B2)RF5",
       {true, 5, 2},
       {{"aa", "Aa", "--", "aa"}, {"--", "AA", "aa", "Aa"}, {"Aa", "--", "--", "a-"}}},
  };
  for (const auto& c : crosses) {
    MimFixture fixture = TypedFixture(positions, {}, false);
    fixture.cross = c.cross;
    fixture.generation = c.line.t;
    const std::vector<double> qq = FittedQtlProbabilities(fixture, c.individuals, qtl);
    const int n = static_cast<int>(c.individuals.size());
    const int homozygote = c.line.tester == 1 ? 0 : 2;
    for (size_t q = 0; q < qtl.size(); ++q) {
      for (int i = 0; i < n; ++i) {
        const std::vector<double> expected =
            BruteForce(positions, c.individuals[i], qtl[q], true, &c.line);
        const double* row = &qq[(q * n + i) * 2];
        EXPECT_NEAR(row[0], expected[1], 1e-12) << c.cross << " QTL at " << qtl[q] << " " << i;
        EXPECT_NEAR(row[1], expected[homozygote], 1e-12)
            << c.cross << " QTL at " << qtl[q] << " " << i;
      }
    }
  }
}

constexpr double kTwoPi = 6.283185307179586;

// -n/2 (ln det 2 pi V + T) for residuals [trait][individual], V their
// cross products over n: the log-likelihood of a normal regression at its
// maximum.
double RegressionLogLikelihood(const std::vector<std::vector<double>>& residuals) {
  const size_t traits = residuals.size();
  const double n = static_cast<double>(residuals[0].size());
  double v[2][2] = {};
  for (size_t a = 0; a < traits; ++a) {
    for (size_t b = 0; b < traits; ++b) {
      for (size_t i = 0; i < residuals[a].size(); ++i) v[a][b] += residuals[a][i] * residuals[b][i] / n;
    }
  }
  const double det = traits == 1 ? v[0][0] : v[0][0] * v[1][1] - v[0][1] * v[1][0];
  return -0.5 * n * (std::log(det) + traits * std::log(kTwoPi) + traits);
}

// The residuals of y on a marker of two classes (x two values): each class's
// mean removed; with one class, the overall mean.
std::vector<double> ClassResiduals(const std::vector<double>& y, const std::vector<double>& x) {
  std::vector<double> e(y.size());
  for (size_t i = 0; i < y.size(); ++i) {
    double sum = 0.0;
    double count = 0.0;
    for (size_t j = 0; j < y.size(); ++j) {
      if (x[j] == x[i]) {
        sum += y[j];
        ++count;
      }
    }
    e[i] = y[i] - sum / count;
  }
  return e;
}

// a less its projection on b.
std::vector<double> Without(std::vector<double> a, const std::vector<double>& b) {
  double ab = 0.0;
  double bb = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += a[i] * b[i];
    bb += b[i] * b[i];
  }
  for (size_t i = 0; i < a.size(); ++i) a[i] -= ab / bb * b[i];
  return a;
}

TEST(MtMimGenotypeProbabilitiesTest, AQtlOnATypedMarkerOfATwoClassCrossIsTheTwoTraitRegression) {
  // A backcross simulated along the markers, written in each cross's two
  // classes (the tester's homozygote, the heterozygote). Two traits depend on
  // the marker at 20 cM; their residuals there are made orthogonal, so that
  // with one trait's effect held at 0 the maximum is each trait's own least
  // squares, however the fit weighs the other trait.
  const struct {
    const char* cross;
    int generation;
    const char* symbols[2];
  } cases[] = {{"B1", 1, {"AA", "Aa"}},       {"T(B1)SF3", 3, {"AA", "Aa"}},
               {"T(B2)SF3", 3, {"aa", "Aa"}}, {"T(B1)RF3", 3, {"AA", "Aa"}},
               {"T(B2)RF3", 3, {"aa", "Aa"}}};
  for (const auto& c : cases) {
    SimulatedMimCross cross;
    cross.individuals = 200;
    cross.chromosomes = 1;
    cross.markers = 5;
    cross.spacing = 20.0;
    TestRandom random(31);
    cross.DrawGenotypes(random);
    const int n = cross.individuals;
    std::vector<double> x(n);
    std::vector<double> genetic(n);
    for (int i = 0; i < n; ++i) {
      x[i] = cross.codes[0][1][i] == 0 ? 0.5 : -0.5;
      genetic[i] = 0.9 * x[i];
    }
    MimFixture fixture = cross.Fixture(genetic, random);
    fixture.cross = c.cross;
    fixture.generation = c.generation;
    for (size_t k = 0; k < fixture.genotypes[0].size(); ++k) {
      for (int i = 0; i < n; ++i) fixture.genotypes[0][k][i] = c.symbols[cross.codes[0][k][i]];
    }
    const std::vector<double> one(n, 1.0);
    std::vector<double> z(n);
    for (double& value : z) value = random.Normal();
    const std::vector<double> e2 = Without(ClassResiduals(z, x), ClassResiduals(fixture.traits[0], x));
    fixture.traits.push_back(std::vector<double>(n));
    for (int i = 0; i < n; ++i) fixture.traits[1][i] = 10.0 - 0.6 * x[i] + e2[i];

    // The regression on the marker and each restricted maximum: trait t on
    // the mean alone, the other trait on the marker and trait t (its
    // residuals on the marker less their projection on trait t's).
    std::vector<std::vector<double>> residuals;
    for (const std::vector<double>& y : fixture.traits) residuals.push_back(ClassResiduals(y, x));
    const double full = RegressionLogLikelihood(residuals);
    // The fit's LR counts from its start, the trait means and covariance
    // with divisor n - 1, whose log-likelihood lies (T/2) (n ln(n/(n-1)) - 1)
    // below the maximum of the model without QTL.
    std::vector<std::vector<double>> centred;
    for (const std::vector<double>& y : fixture.traits) centred.push_back(ClassResiduals(y, one));
    const double start = RegressionLogLikelihood(centred) - (n * std::log(n / (n - 1.0)) - 1.0);
    double effectLr[2];
    for (int t = 0; t < 2; ++t) {
      const double restricted =
          RegressionLogLikelihood({ClassResiduals(fixture.traits[t], one)}) +
          RegressionLogLikelihood({Without(residuals[1 - t], residuals[t])});
      effectLr[t] = 2 * (full - restricted);
    }

    MtMimTestData test = MakeMtMimData(fixture, {0, 1});
    const int counts[] = {1};
    CMtMimModel model(counts, &test.data, "unused.txt");
    const int chromosome = 0;
    const double position = 20.0;
    model.SetQtlPositions(0, &chromosome, &position);
    const double logL = model.Fit(0, "");
    ASSERT_FALSE(model.FitFailed()) << c.cross << " " << model.FitMessage();
    EXPECT_NEAR(logL, full, 1e-6) << c.cross;
    EXPECT_NEAR(model.m_lr, 2 * (full - start), 1e-5) << c.cross;
    ForEachEffectHeldAtZero(model, nullptr, {}, [&](int, int t, int, double restricted) {
      EXPECT_NEAR(2 * (logL - restricted), effectLr[t], 1e-5) << c.cross << " trait " << t;
    });
  }
}

TEST(MtMimGenotypeProbabilitiesTest, SkipsAMarkerOnThePreviousOne) {
  // The walk to the right passes the untyped marker at 20 cM and skips the
  // typed one at the same place, so it ends at the marker at 30 cM.
  MimFixture fixture = TypedFixture({0.0, 10.0, 20.0, 20.0, 30.0}, {}, false);
  fixture.genotypes[0] = {{"--", "--"}, {"--", "--"}, {"--", "--"}, {"AA", "Aa"}, {"AA", "AA"}};
  fixture.traits = {{0.5, 1.5}};
  MtMimTestData test = MakeMtMimData(fixture, {0});
  const int counts[] = {1};
  CMtMimModel model(counts, &test.data, "unused.txt");
  const int chromosome = 0;
  const double position = 15.0;
  model.SetQtlPositions(0, &chromosome, &position);
  model.FitQuiet();
  const std::vector<double>& qq = model.Pop(0).qq;
  const std::vector<double> expected =
      BruteForce({0.0, 10.0, 20.0, 30.0}, {"--", "--", "--", "AA"}, 15.0, false);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(qq[i * 2 + 1], expected[1], 1e-12) << i;
}

TEST(MtMimGenotypeProbabilitiesTest, AQtlOffTheMapFailsTheFit) {
  MimFixture fixture = TypedFixture({0.0, 10.0, 20.0}, {{0, 1}, {0, 0}, {1, 1}}, false);
  fixture.traits = {{0.5, 1.5}};
  MtMimTestData test = MakeMtMimData(fixture, {0});
  const struct {
    int chromosome;
    double position;
    const char* message;
  } cases[] = {
      {0, 20.5, "QTL 2 of population 1 at 20.5 cM is not on chromosome 1 (0 to 20 cM)"},
      {0, -1.0, "QTL 2 of population 1 at -1 cM is not on chromosome 1 (0 to 20 cM)"},
      {0, std::nan(""), "QTL 2 of population 1 at nan cM is not on chromosome 1 (0 to 20 cM)"},
      {1, 5.0, "QTL 2 of population 1 is on chromosome 2, which the map does not have"},
      {-1, 5.0, "QTL 2 of population 1 is on chromosome 0, which the map does not have"},
  };
  for (const auto& c : cases) {
    const int counts[] = {2};
    CMtMimModel model(counts, &test.data, "unused.txt");
    const int chromosomes[] = {0, c.chromosome};
    const double positions[] = {5.0, c.position};
    model.SetQtlPositions(0, chromosomes, positions);
    EXPECT_TRUE(std::isnan(model.FitQuiet())) << c.message;
    EXPECT_TRUE(model.FitFailed()) << c.message;
    EXPECT_EQ(model.FitMessage(), std::string("Fit failed: ") + c.message);
  }
}

}  // namespace
