// The QTL genotype probabilities against a brute-force sum over every
// genotype sequence of the chromosome's loci, under the textbook backcross
// and F2 transition matrices and those of later selfed and random-mated
// generations bred generation by generation.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../mim/ft_reference.h"
#include "analyses/multitrait_mim/mt_mim_model.h"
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
    MimFixture fixture = TypedFixture(positions, {}, intercross);
    fixture.genotypes[0].assign(positions.size(), std::vector<std::string>(individuals.size()));
    for (size_t i = 0; i < individuals.size(); ++i) {
      for (size_t k = 0; k < positions.size(); ++k) fixture.genotypes[0][k][i] = individuals[i][k];
    }
    fixture.traits = {{0.5, 1.5, 0.7}};
    MtMimTestData test = MakeMtMimData(fixture, {0});
    const int counts[] = {static_cast<int>(qtl.size())};
    CMtMimModel model(counts, &test.data, "unused.txt");
    const std::vector<int> chromosomes(qtl.size(), 0);
    model.SetQtlPositions(0, chromosomes.data(), qtl.data());
    model.FitQuiet();
    const int c = intercross ? 3 : 2;
    const int n = static_cast<int>(individuals.size());
    for (size_t q = 0; q < qtl.size(); ++q) {
      for (int i = 0; i < n; ++i) {
        const std::vector<double> expected =
            BruteForce(positions, individuals[i], qtl[q], intercross);
        for (int g = 0; g < c; ++g) {
          EXPECT_NEAR(model.Pop(0).qq[(q * n + i) * c + g], expected[g], 1e-12)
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
    fixture.genotypes[0].assign(positions.size(), std::vector<std::string>(individuals.size()));
    for (size_t i = 0; i < individuals.size(); ++i) {
      for (size_t k = 0; k < positions.size(); ++k) fixture.genotypes[0][k][i] = individuals[i][k];
    }
    fixture.traits = {{0.5, 1.5, 0.7}};
    MtMimTestData test = MakeMtMimData(fixture, {0});
    const int counts[] = {static_cast<int>(qtl.size())};
    CMtMimModel model(counts, &test.data, "unused.txt");
    const std::vector<int> chromosomes(qtl.size(), 0);
    model.SetQtlPositions(0, chromosomes.data(), qtl.data());
    model.FitQuiet();
    const int n = static_cast<int>(individuals.size());
    for (size_t q = 0; q < qtl.size(); ++q) {
      for (int i = 0; i < n; ++i) {
        const std::vector<double> expected =
            BruteForce(positions, individuals[i], qtl[q], true, &c.line);
        for (int g = 0; g < 3; ++g) {
          EXPECT_NEAR(model.Pop(0).qq[(q * n + i) * 3 + g], expected[g], 1e-12)
              << c.cross << " QTL at " << qtl[q] << " individual " << i << " class " << g;
        }
      }
    }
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
