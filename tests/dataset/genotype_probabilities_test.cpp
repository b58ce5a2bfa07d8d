#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "dataset/genotype_probabilities.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"
#include "../foundation/two_locus_population.h"

namespace {

struct ParsedCross {
  int code;
  int first;
  int second;
  int classes;
};

ParsedCross Parse(const std::string& text) {
  ParsedCross parsed{-7, -7, -7, -7};
  ParseCrossCode(text, parsed.code, parsed.first, parsed.second, parsed.classes);
  return parsed;
}

std::vector<double> Frequencies(const std::string& cross) {
  const ParsedCross p = Parse(cross);
  CMatrix f(p.classes, 1, 0.0);
  CGenoProbTest().SetInitialFrequencies(f, p.code, p.first);
  std::vector<double> values;
  for (int k = 0; k < p.classes; ++k) values.push_back(f(k, 0));
  return values;
}

TEST(GenotypeProbabilities, GivesTheFrequenciesOfEachCross) {
  using ::testing::ElementsAre;
  EXPECT_THAT(Frequencies("sf3"), ElementsAre(0.375, 0.25, 0.375));
  EXPECT_THAT(Frequencies("B1"), ElementsAre(0.5, 0.5));
  // Three generations of backcrossing to the first parent leave 1/8
  // heterozygotes; to the second parent, classes Aa and aa.
  EXPECT_THAT(Frequencies("B13"), ElementsAre(0.875, 0.125));
  EXPECT_THAT(Frequencies("B23"), ElementsAre(0.125, 0.875));
  EXPECT_THAT(Frequencies("RF3"), ElementsAre(0.25, 0.5, 0.25));
  EXPECT_THAT(Frequencies("RI1"), ElementsAre(0.5, 0.0, 0.5));
  EXPECT_THAT(Frequencies("RI2"), ElementsAre(0.5, 0.0, 0.5));
  EXPECT_THAT(Frequencies("T(B2)SF3"), ElementsAre(0.5, 0.5));
}

TEST(GenotypeProbabilities, ConvertsDistancesToRecombinationFractions) {
  EXPECT_NEAR(DistanceToRecombination(10, "1"), 0.0906346, 1e-7);
  EXPECT_NEAR(DistanceToRecombination(10, "2"), 0.0986877, 1e-7);
  EXPECT_NEAR(DistanceToRecombination(10, "x"), 0.0986877, 1e-7);
}

CMatrix Transition(int code, int first, double r, int classes) {
  CMatrix m(classes, classes, 0.0);
  FillTransitionMatrices(m, code, first, r);
  return m;
}

void ExpectMatrix(const CMatrix& m, const std::vector<std::vector<double>>& rows, double tolerance) {
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows[i].size(); ++j) {
      EXPECT_NEAR(m(static_cast<int>(i), static_cast<int>(j)), rows[i][j], tolerance) << i << "," << j;
    }
  }
}

// Two-locus transition matrix after selfing from the F1 to generation t,
// by following the 16 ordered haplotype pairs (haplotype bits: allele of
// locus 1, allele of locus 2; 1 for the first parent's allele) through the
// generations.
std::vector<std::vector<double>> SelfedByEnumeration(int t, double r) {
  std::array<double, 16> pairs{};
  pairs[3 * 4 + 0] = 1.0;  // F1: AB / ab
  const auto locus1 = [](int h) { return (h >> 1) & 1; };
  const auto locus2 = [](int h) { return h & 1; };
  for (int generation = 1; generation < t; ++generation) {
    std::array<double, 16> next{};
    for (int pair = 0; pair < 16; ++pair) {
      const int h1 = pair / 4;
      const int h2 = pair % 4;
      std::array<double, 4> gametes{};
      gametes[h1] += (1 - r) / 2;
      gametes[h2] += (1 - r) / 2;
      gametes[locus1(h1) * 2 + locus2(h2)] += r / 2;
      gametes[locus1(h2) * 2 + locus2(h1)] += r / 2;
      for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) next[a * 4 + b] += pairs[pair] * gametes[a] * gametes[b];
      }
    }
    pairs = next;
  }
  std::vector<std::vector<double>> joint(3, std::vector<double>(3, 0.0));
  for (int pair = 0; pair < 16; ++pair) {
    const int h1 = pair / 4;
    const int h2 = pair % 4;
    joint[2 - locus1(h1) - locus1(h2)][2 - locus2(h1) - locus2(h2)] += pairs[pair];
  }
  for (auto& row : joint) {
    const double sum = row[0] + row[1] + row[2];
    for (double& p : row) p /= sum;
  }
  return joint;
}

TEST(GenotypeProbabilities, SelfedTransitionsAgreeWithEnumeratedSelfing) {
  for (int t : {2, 3, 5}) {
    for (double r : {0.0, 0.05, 0.3}) {
      SCOPED_TRACE(FormatText("generation %d, r %g", t, r));
      ExpectMatrix(Transition(1, t, r, 3), SelfedByEnumeration(t, r), 1e-12);
    }
  }
  // Generations below 2 are read as 2.
  ExpectMatrix(Transition(9, 1, 0.2, 3), SelfedByEnumeration(2, 0.2), 1e-12);
}

// The two-locus population of a cross of the grammar, built generation by
// generation, and the classes (0 AA, 1 Aa, 2 aa) the object keeps of it.
struct CrossPopulation {
  const char* cross;
  std::function<two_locus::Population(double)> population;
  std::vector<int> classes;
};

two_locus::Population Repeated(two_locus::Population p, int times,
                               two_locus::Population (*step)(const two_locus::Population&,
                                                             double),
                               double r) {
  for (int i = 0; i < times; ++i) p = step(p, r);
  return p;
}

two_locus::Population Backcrossed(int t, int parent, double r) {
  two_locus::Population p = two_locus::f1();
  for (int g = 0; g < t; ++g) p = two_locus::crossed_to(p, r, parent);
  return p;
}

TEST(GenotypeProbabilities, TransitionsAndFrequenciesMatchTheTwoLocusGenetics) {
  using namespace two_locus;
  const std::vector<CrossPopulation> crosses = {
      {"SF3", [](double r) { return Repeated(f1(), 2, selfed, r); }, {0, 1, 2}},
      {"RF4", [](double r) { return Repeated(f1(), 3, random_mated, r); }, {0, 1, 2}},
      {"B1", [](double r) { return Backcrossed(1, kP1Haplotype, r); }, {0, 1}},
      {"B13", [](double r) { return Backcrossed(3, kP1Haplotype, r); }, {0, 1}},
      {"B2", [](double r) { return Backcrossed(1, kP2Haplotype, r); }, {1, 2}},
      {"B22", [](double r) { return Backcrossed(2, kP2Haplotype, r); }, {1, 2}},
      {"T(B1)SF3",
       [](double r) { return crossed_to(Repeated(f1(), 2, selfed, r), r, kP1Haplotype); },
       {0, 1}},
      {"T(B2)SF2",
       [](double r) { return crossed_to(Repeated(f1(), 1, selfed, r), r, kP2Haplotype); },
       {1, 2}},
      {"T(B1)RF3",
       [](double r) { return crossed_to(Repeated(f1(), 2, random_mated, r), r, kP1Haplotype); },
       {0, 1}},
      {"T(B2)RF4",
       [](double r) { return crossed_to(Repeated(f1(), 3, random_mated, r), r, kP2Haplotype); },
       {1, 2}},
      {"RI0", doubled_haploids, {0, 2}},
      {"RI1", [](double r) { return Repeated(f1(), 80, selfed, r); }, {0, 1, 2}},
      {"RI2", [](double r) { return sib_mated_lines(r); }, {0, 1, 2}},
  };
  for (const CrossPopulation& c : crosses) {
    const ParsedCross p = Parse(c.cross);
    const int classes = static_cast<int>(c.classes.size());
    ASSERT_EQ(p.classes, classes) << c.cross;
    for (double r : {0.0, 0.1, 0.35}) {
      SCOPED_TRACE(FormatText("%s, r %g", c.cross, r));
      const Joint joint = joint_classes(c.population(r));
      const CMatrix m = Transition(p.code, p.first, r, classes);
      CMatrix frequencies(classes, 1, 0.0);
      CGenoProbTest().SetInitialFrequencies(frequencies, p.code, p.first);
      for (int i = 0; i < classes; ++i) {
        const auto& row = joint[c.classes[i]];
        const double mass = row[0] + row[1] + row[2];
        EXPECT_NEAR(frequencies(i, 0), mass, 1e-9) << "class " << i;
        if (mass < 1e-6) continue;  // a class the cross (practically) lacks
        for (int j = 0; j < classes; ++j) {
          EXPECT_NEAR(m(i, j), row[c.classes[j]] / mass, 1e-9) << i << "," << j;
        }
      }
    }
  }
}

TEST(GenotypeProbabilities, FillsTheTransitionMatricesOfTheOtherCrosses) {
  ExpectMatrix(Transition(2, 2, 0.1, 3), {{0.81, 0.18, 0.01}, {0.09, 0.82, 0.09}, {0.01, 0.18, 0.81}},
               1e-12);
  ExpectMatrix(Transition(6, 1, 0.1, 2), {{0.9, 0.1}, {0.1, 0.9}}, 1e-12);
  // A negative fraction counts as 0.
  ExpectMatrix(Transition(3, -1, -0.5, 3), {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}, 1e-12);
  // A code the grammar does not give writes nothing.
  CMatrix untouched(2, 2, 7.0);
  FillTransitionMatrices(untouched, 0, 1, 0.1);
  ExpectMatrix(untouched, {{7, 7}, {7, 7}}, 0.0);
}

TEST(GenotypeProbabilities, FurtherSelfingOfADesignThreeCross) {
  const ParsedCross p = Parse("T(SF3)SF5");
  CMatrix c(3, 3, 0.0);
  FillTransitionMatrix(c, p.first, p.second);
  ExpectMatrix(c, {{1, 0, 0}, {0.375, 0.25, 0.375}, {0, 0, 1}}, 1e-15);
  CMatrix unchanged(3, 3, 7.0);
  FillTransitionMatrix(unchanged, 5, 5);
  EXPECT_EQ(unchanged(1, 1), 7.0);
}

// One data set: chromosome 1 with markers at 0, 10 and 30 cM (Haldane),
// chromosome 2 with markers at 0 and 20, under the map type word `type`;
// genotypes per individual in map order.
std::unique_ptr<CSourceData> Cross(const std::string& cross, const std::vector<std::string>& rows,
                                   const std::string& type = "position") {
  std::string text = FormatText(
      "#FileID gp\n#bychromosome\n-type %s\n-function 1\n-chromosomes 2\n-maximum 3\n"
      "-named yes\n-start\n-Chromosome c1\nk1 0\nk2 10\nk3 30\n-Chromosome c2\nk4 0\nk5 20\n"
      "-stop\n#bycross\n-SampleSize %d\n-Cross %s\n-traits 1\n-TranslationTable\nAA 2 A\n"
      "Aa 1 H\naa 0 B\nA- 12 D\na- 10 C\n-- -1 -\n-start individuals markers\n",
      type.c_str(), static_cast<int>(rows.size()), cross.c_str());
  std::string values;
  for (size_t i = 0; i < rows.size(); ++i) {
    text += FormatText("I%d %s\n", static_cast<int>(i), rows[i].c_str());
    values += " 1";
  }
  text += "-stop individuals markers\n-start traits\nw" + values + "\n-stop traits\n-quit\n";
  LoadedMcd loaded = LoadMcdText(text);
  EXPECT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  return std::move(loaded.data);
}

std::vector<double> Cell(const CGenoProbTest& test, int i, int c, int j) {
  std::vector<double> cell;
  for (int m = 0; m < test.m_classCount; ++m) cell.push_back(test.m_probabilities[m][i][c][j]);
  return cell;
}

void ExpectCell(const CGenoProbTest& test, int i, int c, int j, const std::vector<double>& expected) {
  const std::vector<double> cell = Cell(test, i, c, j);
  ASSERT_EQ(cell.size(), expected.size());
  for (size_t m = 0; m < cell.size(); ++m) {
    EXPECT_NEAR(cell[m], expected[m], 1e-12) << "individual " << i << " marker " << c << "," << j
                                             << " class " << m;
  }
}

// F2 probability of the class at one locus given class `given` at another,
// at recombination fraction r.
double F2Conditional(int given, int other, double r) {
  const double s = 1 - r;
  const double rows[3][3] = {{s * s, 2 * r * s, r * r}, {r * s, r * r + s * s, r * s}, {r * r, 2 * r * s, s * s}};
  return rows[given][other];
}

using GenotypeProbabilityTable = InScratchFolder;

TEST_F(GenotypeProbabilityTable, IntercrossProbabilitiesAndTheirTable) {
  const auto d = Cross("SF2", {"A - B D -", "- - - - -", "- H - C A"});
  CGenoProbTest test;
  test.Run(*d);
  ExpectCell(test, 0, 0, 0, {1, 0, 0});
  ExpectCell(test, 0, 1, 0, {1.0 / 3, 2.0 / 3, 0});  // A- with nothing known around it
  ExpectCell(test, 1, 0, 2, {0.25, 0.5, 0.25});

  // Between AA at 0 cM and aa at 30 cM, by Bayes' rule with the F2
  // two-locus probabilities.
  const double r1 = 0.5 * (1 - std::exp(-0.2));
  const double r2 = 0.5 * (1 - std::exp(-0.4));
  const double prior[3] = {0.25, 0.5, 0.25};
  std::vector<double> middle(3);
  double sum = 0;
  for (int m = 0; m < 3; ++m) sum += middle[m] = prior[m] * F2Conditional(m, 0, r1) * F2Conditional(m, 2, r2);
  for (double& p : middle) p /= sum;
  ExpectCell(test, 0, 0, 1, middle);

  // Next to A- (AA or Aa) at 20 cM, with nothing known beyond.
  std::vector<double> nextToDominant(3);
  sum = 0;
  for (int m = 0; m < 3; ++m) {
    sum += nextToDominant[m] = prior[m] * (F2Conditional(m, 0, r2) + F2Conditional(m, 1, r2));
  }
  for (double& p : nextToDominant) p /= sum;
  ExpectCell(test, 0, 1, 1, nextToDominant);

  // a- (Aa or aa) at k4 next to AA at 20 cM.
  const double r3 = 0.5 * (1 - std::exp(-0.4));
  const double aa = 0.5 * F2Conditional(1, 0, r3);
  const double bb = 0.25 * F2Conditional(2, 0, r3);
  ExpectCell(test, 2, 1, 0, {0, aa / (aa + bb), bb / (aa + bb)});

  const std::string table = folder().Read(kGenoProbFileName);
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> out;
    std::istringstream stream(table);
    for (std::string line; std::getline(stream, line);) out.push_back(line);
    return out;
  }();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "CM1-1,,,CM1-2,,,CM1-3,,,CM2-1,,,CM2-2,,,");
  EXPECT_EQ(lines[2],
            "0.250000,0.500000,0.250000,0.250000,0.500000,0.250000,0.250000,0.500000,0.250000,"
            "0.250000,0.500000,0.250000,0.250000,0.500000,0.250000,");
  EXPECT_TRUE(lines[1].starts_with("1.000000,0.000000,0.000000,")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with(",0.000000,0.000000,1.000000,0.333333,0.666667,0.000000,0.324276,"
                                 "0.574888,0.100836,"))
      << lines[1];
}

// The markers hold positions under every map type word but an interval
// one, as the reader reads the word: a word that did not begin with "pos"
// ("-type cM") took each marker's position for the interval behind it, so
// that k1 and k2 of the first individual lay 0 cM apart and k2 was AA.
TEST_F(GenotypeProbabilityTable, BackcrossProbabilities) {
  // Between AA and Aa: proportional to (1 - r1) r2 and r1 (1 - r2).
  const double r1 = 0.5 * (1 - std::exp(-0.2));
  const double r2 = 0.5 * (1 - std::exp(-0.4));
  const double first = (1 - r1) * r2;
  const double second = r1 * (1 - r2);
  for (const char* type : {"cM", "Positions", "locus"}) {
    SCOPED_TRACE(type);
    const auto typed = Cross("B1", {"A - H - -"}, type);
    CGenoProbTest test;
    ASSERT_TRUE(test.Compute(*typed));
    ExpectCell(test, 0, 0, 1, {first / (first + second), second / (first + second)});
  }
  const auto d = Cross("B1", {"A - H - -", "A - - H C"});
  CGenoProbTest test;
  test.Run(*d);
  ExpectCell(test, 0, 0, 1, {first / (first + second), second / (first + second)});
  ExpectCell(test, 0, 1, 0, {0.5, 0.5});
  // a- (not AA) is Aa in a backcross to the first parent.
  ExpectCell(test, 1, 1, 1, {0, 1});
  EXPECT_EQ(folder().Read(kGenoProbFileName).substr(0, 32), "CM1-1,,CM1-2,,CM1-3,,CM2-1,,CM2-");
}

TEST_F(GenotypeProbabilityTable, DominantGenotypesOfTheSecondBackcross) {
  // In B2 (Aa, aa) A- (not aa) can only be Aa; a genotype the cross cannot
  // have (AA) leaves its cells at 0.
  const auto d = Cross("B2", {"D - - - A"});
  CGenoProbTest test;
  test.Run(*d);
  ExpectCell(test, 0, 0, 0, {1, 0});
  ExpectCell(test, 0, 1, 1, {0, 0});
}

TEST_F(GenotypeProbabilityTable, DesignThreeCrossEndsAtTheLaterGeneration) {
  const auto d = Cross("T(SF3)SF5", {"- - - - -", "A - B D -"});
  CGenoProbTest test;
  test.Run(*d);
  ExpectCell(test, 0, 0, 1, {0.5 - 1.0 / 32, 1.0 / 16, 0.5 - 1.0 / 32});
  for (int c = 0; c < 2; ++c) {
    for (int j = 0; j < d->m_markerCounts[c]; ++j) {
      const std::vector<double> cell = Cell(test, 1, c, j);
      EXPECT_NEAR(cell[0] + cell[1] + cell[2], 1.0, 1e-12) << c << "," << j;
    }
  }
}

TEST_F(GenotypeProbabilityTable, AnUnknownCrossGivesNoTable) {
  const auto d = Cross("RIX", {"A - B D -"});
  CGenoProbTest test;
  test.Run(*d);
  EXPECT_FALSE(std::filesystem::exists(kGenoProbFileName));
}

}  // namespace
