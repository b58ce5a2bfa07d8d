#include "engine/modules/slopescan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/core/engine_state.h"
#include "engine/core/module_run.h"
#include "engine/core/offset_vector.h"
#include "engine/core/uniform_generator.h"
#include "engine/modules/slopescan_statistics.h"
#include "regression_fixtures.h"

namespace engine::testing {
namespace {

// One row of the simple table.
struct SimpleRow {
  int chromosome;
  int marker;
  double b0;
  double b1;
  double LR;
  double F;
  double p;
};

// What an independent least-squares fit of the trait on one marker gives.
struct Expected {
  double b0;
  double b1;
  double LR;
  double F;
  double p;
};

class SlopescanTest : public EngineTest {
 protected:
  void write_files() {
    write_map_file(cross, "map.inp");
    write_cross_file(cross, "cross.inp");
  }

  int run(const std::vector<std::string>& options) {
    std::vector<std::string> args = {"Slopescan", "-A",     "-V", "-i",     "cross.inp",
                                     "-o",        "out.lr", "-m", "map.inp"};
    args.insert(args.end(), options.begin(), options.end());
    return call_module(slopescan_main, args,
                       {nullptr, engine_state().output, engine_state().errors})
        .code;
  }

  // The rows of every simple table in the text, one vector per table.
  static std::vector<std::vector<SimpleRow>> simple_tables(const std::string& text) {
    std::vector<std::vector<SimpleRow>> tables;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("-t ", 0) == 0) tables.emplace_back();
      SimpleRow row{};
      if (!tables.empty() &&
          std::sscanf(line.c_str(), "%d %d %lf %lf %lf %lf %lf", &row.chromosome, &row.marker,
                      &row.b0, &row.b1, &row.LR, &row.F, &row.p) == 7) {
        tables.back().push_back(row);
      }
    }
    return tables;
  }

  // The individuals with a value of trait t and their marker values at m.
  void marker_data(int t, int m, std::vector<double>& x, std::vector<double>& y) const {
    for (int i = 0; i < cross.size(); ++i) {
      if (std::isnan(cross.traits[t][i])) continue;
      x.push_back(expected_value(cross, i, 1, m));
      y.push_back(cross.traits[t][i]);
    }
  }

  // The regression of y on x through the 2 x 2 normal equations (Cramer's
  // rule on raw sums); a marker without variation has no slope and no test.
  static Expected fit(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(y.size());
    double sx = 0, sxx = 0, sy = 0, sxy = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
      sx += x[i];
      sxx += x[i] * x[i];
      sy += y[i];
      sxy += x[i] * y[i];
    }
    const double determinant = n * sxx - sx * sx;
    Expected e{};
    e.b1 = std::fabs(determinant) > 1e-9 * n * sxx ? (n * sxy - sx * sy) / determinant : 0.0;
    e.b0 = (sy - e.b1 * sx) / n;
    double rss0 = 0, rss1 = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
      rss0 += (y[i] - sy / n) * (y[i] - sy / n);
      rss1 += (y[i] - e.b0 - e.b1 * x[i]) * (y[i] - e.b0 - e.b1 * x[i]);
    }
    e.F = e.b1 == 0.0 ? 0.0 : (n - 2) * (rss0 - rss1) / rss1;
    e.LR = e.b1 == 0.0 ? 0.0 : n * std::log(rss0 / rss1);
    e.p = e.b1 == 0.0 ? 1.0 : f_tail_one_df(e.F, n - 2);
    return e;
  }

  Expected expected(int t, int m) const {
    std::vector<double> x, y;
    marker_data(t, m, x, y);
    return fit(x, y);
  }

  // The factor model's tests at marker m of trait 1 with the one other trait
  // "+sex" as factor, by independent least-squares fits over the individuals
  // with a weight and a known sex (not "."): the first sex met has the dummy.
  struct FactorExpected {
    double pr_joint;
    double pr_interaction;
    double LR;
    double pr_marker;
  };
  FactorExpected factor_expected(int m) const {
    const std::string first_label = cross.other_values[0][0];
    std::vector<double> y, one, dummy, interaction, x;
    for (int i = 0; i < cross.size(); ++i) {
      if (std::isnan(cross.traits[0][i]) || cross.other_values[0][i] == ".") continue;
      const double value = expected_value(cross, i, 1, m);
      const double d = cross.other_values[0][i] == first_label ? 1.0 : 0.0;
      y.push_back(cross.traits[0][i]);
      one.push_back(1.0);
      dummy.push_back(d);
      interaction.push_back(d * value);
      x.push_back(value);
    }
    const double n = static_cast<double>(y.size());
    const double sse_full = least_squares_rss({one, dummy, interaction, x}, y);
    const double sse_mf = least_squares_rss({one, dummy, x}, y);
    const double sse_f = least_squares_rss({one, dummy}, y);
    const double nu = n - 4;
    const double F_interaction = (sse_mf - sse_full) / (sse_full / nu);
    const double F_joint = ((sse_f - sse_full) / 2.0) / (sse_full / nu);
    const double F_marker = (sse_f - sse_mf) / (sse_mf / (n - 3));
    return {std::pow(nu / (nu + 2.0 * F_joint), nu / 2.0),  // F(2, nu) tail
            f_tail_one_df(F_interaction, nu), n * std::log(sse_f / sse_mf),
            f_tail_one_df(F_marker, n - 3)};
  }

  // n backcross individuals on three markers with a weight of QTL effect
  // `effect` at marker 2 and the factor "+sex" without labels yet; returns
  // the generator to draw on.
  std::mt19937 sexed_weight_cross(int n, unsigned seed, double effect) {
    std::mt19937 random(seed);
    cross = simulate_regression_data("B1", n, 1, 3, 10.0, random);
    add_trait(cross, "weight", {{1, 2, effect}}, random);
    cross.other_names = {"+sex"};
    cross.other_values.assign(1, {});
    return random;
  }

  // Writes the files, runs N permutations of trait 1 from the seed and
  // seeds this process's generators as the run does, so that the test can
  // replay the run's shuffles; returns the output.
  std::string run_permutations(int N, std::int32_t seed) {
    write_files();
    EXPECT_EQ(run({"-t", "1", "-r", std::to_string(N), "-s", std::to_string(seed)}), 0);
    uniform_deviate(-seed);
    free_dvector(uniform_vector(-2), 0, 2);
    return read_file("out.lr");
  }

  // The experimentwise thresholds of a permutation test of N = 30 against
  // the sorted maxima: k = 1 + floor((1 - alpha) N), so 28, 29, 30 and 30.
  static void expect_thresholds(const std::string& text, const std::vector<double>& maxima) {
    const std::pair<const char*, int> thresholds[] = {
        {"0.1  ", 28}, {"0.05 ", 29}, {"0.025", 30}, {"0.01 ", 30}};
    for (const auto& [alpha, k] : thresholds) {
      const std::string label = std::string("alpha = ") + alpha + " : ";
      const std::size_t at = text.find(label);
      ASSERT_NE(at, std::string::npos) << label;
      EXPECT_NEAR(std::atof(text.c_str() + at + label.size()), maxima[k - 1], 6e-5) << label;
    }
    EXPECT_NE(text.find("\n#end of shuffling results\n#\n"), std::string::npos);
  }

  RegressionData cross;
};

// Forty backcross individuals on five markers: a QTL at marker 2, missing
// genotypes at marker 3, no variation at marker 5; trait 2 misses values.
RegressionData cases_cross() {
  std::mt19937 random(41);
  RegressionData cross = simulate_regression_data("B1", 40, 1, 5, 10.0, random);
  for (const int i : {2, 9, 17, 30}) cross.genotypes[i][cross.index(1, 3)] = kMissingGenotype;
  for (auto& genotypes : cross.genotypes) genotypes[cross.index(1, 5)] = 1;
  add_trait(cross, "full", {{1, 2, 1.0}}, random);
  add_trait(cross, "gappy", {{1, 2, 0.8}}, random);
  for (const int i : {0, 5, 6, 33}) cross.traits[1][i] = kMissingTraitValue;
  return cross;
}

TEST_F(SlopescanTest, SimpleTablesMatchAnIndependentLeastSquaresFit) {
  cross = cases_cross();
  write_files();
  ASSERT_EQ(run({"-t", "0"}), 0);
  const std::string text = read_file("out.lr");
  // Two traits: a form feed between their tables.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
  EXPECT_NE(text.find("\n-t    1 is the number of trait being analyzed (full)."),
            std::string::npos);
  EXPECT_NE(text.find("\n-t    2 is the number of trait being analyzed (gappy)."),
            std::string::npos);
  const std::vector<std::vector<SimpleRow>> tables = simple_tables(text);
  ASSERT_EQ(tables.size(), 2u);
  struct Case {
    const char* name;
    int trait;
    int marker;
  };
  const Case cases[] = {
      {"no missing data", 0, 2},
      {"missing genotypes", 0, 3},
      {"no variation", 0, 5},
      {"missing trait values", 1, 2},
      {"missing trait values and genotypes", 1, 3},
      {"missing values, no variation", 1, 5},
      {"unlinked neighbour", 0, 4},
      {"first marker", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SimpleRow& row = tables[c.trait][c.marker - 1];
    const Expected e = expected(c.trait, c.marker);
    EXPECT_EQ(row.chromosome, 1);
    EXPECT_EQ(row.marker, c.marker);
    EXPECT_NEAR(row.b0, e.b0, 6e-4);
    EXPECT_NEAR(row.b1, e.b1, 6e-4);
    EXPECT_NEAR(row.F, e.F, 6e-4 + 1e-7 * e.F);
    EXPECT_NEAR(row.LR, e.LR, 6e-4 + 1e-7 * e.LR);
    EXPECT_NEAR(row.p, e.p, 1e-6 + 1e-5 * e.p);
  }
  // The marker without variation is reported once per trait.
  EXPECT_NE(read_file("veltrix.log")
                .find("\n\nHad trouble doing the linear regression of data from "
                      "cross.inp...\nerrorlevel =    1\n"),
            std::string::npos);
}

TEST_F(SlopescanTest, OneTraitWritesNoFormFeed) {
  cross = cases_cross();
  write_files();
  ASSERT_EQ(run({"-t", "2"}), 0);
  const std::string text = read_file("out.lr");
  EXPECT_EQ(text.find('\f'), std::string::npos);
  ASSERT_EQ(simple_tables(text).size(), 1u);
  EXPECT_EQ(simple_tables(text)[0].size(), 5u);
}

TEST_F(SlopescanTest, PermutationThresholdsAreOrderStatisticsOfThePermutedMaxima) {
  std::mt19937 random(43);
  cross = simulate_regression_data("B1", 25, 1, 4, 10.0, random);
  add_trait(cross, "weight", {{1, 2, 0.7}}, random);
  cross.traits[0][4] = kMissingTraitValue;
  const int N = 30;
  // The run seeds its generators from "-s" and then shuffles the trait values
  // once per permutation; replay that and fit every permuted data set here.
  const std::string text = run_permutations(N, 4711);
  const int n = cross.size();
  std::vector<int> index(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) index[i] = i;
  std::vector<double> observed;
  for (int m = 1; m <= 4; ++m) observed.push_back(expected(0, m).LR);
  std::vector<int> counts(4, 0);
  std::vector<double> maxima;
  const std::vector<double> saved = cross.traits[0];
  for (int r = 1; r <= N; ++r) {
    shuffle_ivector(index.data(), 1, n);
    for (int i = 1; i <= n; ++i) cross.traits[0][i - 1] = saved[index[i] - 1];
    double largest = 0.0;
    for (int m = 1; m <= 4; ++m) {
      const double LR = expected(0, m).LR;
      if (LR > observed[m - 1]) ++counts[m - 1];
      largest = std::max(largest, LR);
    }
    maxima.push_back(largest);
  }
  std::sort(maxima.begin(), maxima.end());

  EXPECT_NE(text.find("\n#\n# Performed 30 permutations of the phenotypes and genotypes"
                      "\n# Here are the comparisonwise counts of permuted test statistics\n"
                      "\n#Chrom Mark MarkerName Cnts Pval"),
            std::string::npos);
  for (int m = 1; m <= 4; ++m) {
    char line[80];
    std::snprintf(line, sizeof line, "\n %4d %4d %10s %4d %6.2f", 1, m,
                  ("c1m" + std::to_string(m)).c_str(), counts[m - 1],
                  static_cast<double>(counts[m - 1]) / N);
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  expect_thresholds(text, maxima);
}

TEST(SlopescanStatistics, ThresholdRankIsOnePlusTheFloorOfTheProduct) {
  EXPECT_EQ(threshold_rank(0.1, 1000), 901);
  EXPECT_EQ(threshold_rank(0.05, 1000), 951);
  EXPECT_EQ(threshold_rank(0.025, 1000), 976);
  EXPECT_EQ(threshold_rank(0.01, 1000), 991);
  EXPECT_EQ(threshold_rank(0.1, 1), 1);
  EXPECT_EQ(threshold_rank(0.01, 20), 20);
}

TEST(SlopescanStatistics, StarsMarkTheSignificanceLevels) {
  const std::pair<double, const char*> cases[] = {
      {0.05, ""},       {0.0499, " *"},     {0.01, " *"}, {0.0099, " **"}, {0.001, " **"},
      {0.0005, " ***"}, {0.00005, " ****"}, {-1.0, ""},   {1.0, ""}};
  for (const auto& [p, stars] : cases) EXPECT_STREQ(significance_stars(p), stars) << p;
}

TEST_F(SlopescanTest, FactorModelComparesNestedModelsAsAnIndependentFitDoes) {
  std::mt19937 random = sexed_weight_cross(60, 47, 1.0);
  std::bernoulli_distribution coin(0.5);
  for (int i = 0; i < cross.size(); ++i) {
    const bool female = coin(random);
    cross.other_values[0].push_back(i == 10 ? "." : female ? "F" : "M");
    if (female) cross.traits[0][i] += 1.0 + 0.8 * cross.genotypes[i][cross.index(1, 2)];
  }
  cross.traits[0][3] = kMissingTraitValue;
  write_files();
  ASSERT_EQ(run({"-t", "1"}), 0);
  const std::string text = read_file("out.lr");
  EXPECT_NE(text.find("\n\t\t Trait = Mean + Marker +sex + Marker*sex + Error"), std::string::npos);
  EXPECT_NE(text.find("\n\t\t Trait = Mean +sex + Error"), std::string::npos);
  EXPECT_NE(
      text.find("\tThis trait is: weight, and \n-t    1 is the number of trait being analyzed."),
      std::string::npos);

  // Individual 3 has no weight and individual 10 no sex: both are left out.
  for (int m = 1; m <= 3; ++m) {
    SCOPED_TRACE(m);
    const FactorExpected e = factor_expected(m);
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "\n%.2d   %6d       ", 1, m);
    const std::size_t at = text.find(prefix);
    ASSERT_NE(at, std::string::npos);
    double values[4];
    ASSERT_EQ(std::sscanf(text.c_str() + at, "%*d %*d %lf %lf %lf %lf", &values[0], &values[1],
                          &values[2], &values[3]),
              4);
    EXPECT_NEAR(values[0], e.pr_joint, 1e-6 + 1e-5 * e.pr_joint);
    EXPECT_NEAR(values[1], e.pr_interaction, 1e-6 + 1e-5 * e.pr_interaction);
    EXPECT_NEAR(values[2], e.LR, 6e-4 + 1e-7 * e.LR);
    EXPECT_NEAR(values[3], e.pr_marker, 1e-6 + 1e-5 * e.pr_marker);
  }
}

// With a factor, the permutations shuffle the weights among the individuals
// whose sex is known, so the weight of one left out for its unknown sex
// enters no permuted fit; replayed here with the run's seed.
TEST_F(SlopescanTest, FactorPermutationsShuffleAmongIndividualsWithAKnownFactor) {
  sexed_weight_cross(30, 53, 0.8);
  for (int i = 0; i < cross.size(); ++i) {
    cross.other_values[0].push_back(i == 6 || i == 19 ? "." : i % 3 == 0 ? "F" : "M");
  }
  cross.traits[0][19] += 25.0;  // an outlier whose sex is unknown
  cross.traits[0][11] = kMissingTraitValue;
  const int N = 30;
  const std::string text = run_permutations(N, 815);
  std::vector<int> pool;  // 0-based individuals with a known sex
  for (int i = 0; i < cross.size(); ++i) {
    if (cross.other_values[0][i] != ".") pool.push_back(i);
  }
  const int p = static_cast<int>(pool.size());
  std::vector<int> index(static_cast<std::size_t>(p) + 1);
  for (int k = 1; k <= p; ++k) index[k] = k;
  const std::vector<double> saved = cross.traits[0];
  std::vector<double> maxima;
  for (int r = 1; r <= N; ++r) {
    shuffle_ivector(index.data(), 1, p);
    for (int k = 1; k <= p; ++k) cross.traits[0][pool[k - 1]] = saved[pool[index[k] - 1]];
    double largest = 0.0;
    for (int m = 1; m <= 3; ++m) largest = std::max(largest, factor_expected(m).LR);
    maxima.push_back(largest);
  }
  std::sort(maxima.begin(), maxima.end());
  expect_thresholds(text, maxima);
}

}  // namespace
}  // namespace engine::testing
