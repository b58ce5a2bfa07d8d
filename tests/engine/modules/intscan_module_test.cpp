// Intscan's entry: result blocks, trait selection and numbering, the walk
// along the chromosomes, and composite interval mapping's cofactor ranking.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "intscan_fixture.h"
#include "ranking_fixture.h"
#include "scan_mixture_reference.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing::scan::ResultRow;
using testing::scan::ScanCross;

ScanCross small_cross(std::vector<testing::scan::ScanChromosome> map = {{{0.0, 0.1, 0.2, 0.3}, 0.0},
                                                                        {{0.0, 0.12, 0.25}, 0.0}}) {
  return testing::scan::simulate_scan_cross(false, map, {{1, 0.15, 1.0, 0.0}}, 60, 3u);
}

class IntscanModuleTest : public testing::IntscanTest {
 protected:
  void write_data(const ScanCross& cross) {
    testing::scan::write_scan_map(cross, "map.inp");
    testing::scan::write_scan_cross(cross, "cross.inp");
  }
  // A quiet run on the data set with the options given.
  int scan(std::vector<std::string> options, std::optional<std::string> offset = std::nullopt) {
    std::vector<std::string> args = {"-A", "-V", "-i", "cross.inp", "-m", "map.inp", "-d", "5"};
    args.insert(args.end(), options.begin(), options.end());
    return intscan(args, offset);
  }
  static std::vector<std::string> block_traits(const std::string& text) {
    std::vector<std::string> traits;
    for (std::size_t at = text.find("\n-trait"); at != std::string::npos;
         at = text.find("\n-trait", at + 1)) {
      traits.push_back(text.substr(at + 1, text.find('\n', at + 1) - at - 1));
    }
    return traits;
  }
};

TEST_F(IntscanModuleTest, BlockHeaderCarriesTheTraitNumberPlusTheOffset) {
  ScanCross cross = small_cross();
  cross.more_traits = {{"length", cross.trait}, {"height", cross.trait}};
  write_data(cross);
  write_file("tmp.00r",
             testing::ranking_header() +
                 testing::ranking_section(
                     2, 3, {{1, 2, 1, 9.0}, {2, 2, 2, 8.0}, {1, 4, 3, 7.0}, {2, 3, 4, 6.0}}));
  ASSERT_EQ(scan({"-o", "out.qrt", "-M", "6", "-S", "tmp.00r", "-t", "3", "-n", "3"}, "321"), 0);
  const std::string text = read_file("out.qrt");
  const std::string header =
      read_file(VELTRIX_TEST_DATA "/engine/intscan/backcross_block_header.txt");
  EXPECT_EQ(text.substr(0, header.size()), header);
  EXPECT_EQ(text.substr(text.size() - 4), "\n-e\n");
  EXPECT_EQ(testing::scan::read_result_rows("out.qrt").size(), 12u);

  // Without an offset behind the last argument the numbers stay.
  ASSERT_EQ(scan({"-o", "plain.qrt", "-M", "3", "-t", "2"}), 0);
  EXPECT_THAT(read_file("plain.qrt"),
              HasSubstr("\n-trait           2      Analyzed trait [length]\n"));
}

TEST_F(IntscanModuleTest, TraitSelectionByNumberAndByNameMarks) {
  ScanCross cross = small_cross();
  cross.more_traits = {{"+length", cross.trait}, {"-height", cross.trait}, {"+mass", cross.trait}};
  write_data(cross);
  struct Case {
    std::string trait;
    std::vector<std::string> blocks;
  };
  const std::vector<Case> cases = {
      {"0",
       {"-trait           2      Analyzed trait [+length]",
        "-trait           4      Analyzed trait [+mass]"}},
      {"9",
       {"-trait           1      Analyzed trait [weight]",
        "-trait           2      Analyzed trait [+length]",
        "-trait           4      Analyzed trait [+mass]"}},
      {"3", {"-trait           3      Analyzed trait [-height]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("-t " + c.trait);
    const std::string out = "t" + c.trait + ".qrt";
    ASSERT_EQ(scan({"-o", out, "-M", "3", "-t", c.trait}), 0);
    EXPECT_EQ(block_traits(read_file(out)), c.blocks);
  }
}

TEST_F(IntscanModuleTest, PositionsStartAfreshOnEveryChromosome) {
  // Chromosome 1 ends without a telomere (its last node is skipped); its
  // interval of 0.00005 Morgans has no test position.
  write_data(small_cross({{{0.0, 0.00005, 0.05}, 0.0}, {{0.0, 0.05}, 0.0}}));
  ASSERT_EQ(scan({"-o", "out.qrt", "-M", "3", "-t", "1", "-d", "2"}), 0);
  const std::vector<ResultRow> rows = testing::scan::read_result_rows("out.qrt");
  ASSERT_EQ(rows.size(), 6u);
  const double expected[] = {0.0001, 0.0201, 0.0401};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(rows[k].chromosome, k < 3 ? 1 : 2);
    EXPECT_EQ(rows[k].marker, k < 3 ? 2 : 1);
    const double start = k < 3 ? 0.00005 : 0.0;
    EXPECT_NEAR(rows[k].position, start + expected[k % 3], 1e-4);
  }

  ASSERT_EQ(scan({"-o", "two.qrt", "-M", "3", "-t", "1", "-d", "2", "-c", "2"}), 0);
  const std::vector<ResultRow> second = testing::scan::read_result_rows("two.qrt");
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0].chromosome, 2);
  EXPECT_NEAR(second[0].position, 0.0001, 1e-9);
  // A chromosome number outside the map scans the whole genome.
  ASSERT_EQ(scan({"-o", "all.qrt", "-M", "3", "-t", "1", "-d", "2", "-c", "7"}), 0);
  EXPECT_EQ(testing::scan::read_result_rows("all.qrt").size(), 6u);
}

TEST_F(IntscanModuleTest, ProgressFileAndDebugTablesOfTelomereIntervals) {
  // Chromosome 2 has a telomere on either side.
  ScanCross cross = small_cross({{{0.0, 0.1}, 0.0}, {{0.03, 0.13}, 0.03}});
  cross.trait[4] = std::nan("");
  write_data(cross);
  ASSERT_EQ(scan({"-o", "out.qrt", "-M", "3", "-t", "1", "-D2"}), 0);
  EXPECT_EQ(read_file("Iscan.t~t"),
            " Chromosome 1 --- Marker 001\n Chromosome 2 --- Marker 000\n"
            " Chromosome 2 --- Marker 001\n Chromosome 2 --- Marker 002\n");
  // One table per test position with a telomere side: one on each side of
  // chromosome 2, each with a row per individual in use.
  const std::string log = read_file("veltrix.log");
  const std::string title =
      "\n\n   Prior [p()] and Posterior [P()] QTL genotype probabilities...\n\n";
  int tables = 0;
  for (std::size_t at = log.find(title); at != std::string::npos; at = log.find(title, at + 1)) {
    ++tables;
  }
  EXPECT_EQ(tables, 2);
  EXPECT_THAT(log, HasSubstr("\n  59  "));
  EXPECT_THAT(log, ::testing::Not(HasSubstr("\n  60  ")));
}

// Entries 1..18 of every row of two results.
void expect_same_rows(const std::vector<ResultRow>& a, const std::vector<ResultRow>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    for (int e = 1; e <= 18; ++e) EXPECT_EQ(a[k].entry[e], b[k].entry[e]) << "row " << k;
  }
}

TEST_F(IntscanModuleTest, CompositeMappingWithoutUsableRanksIsIntervalMapping) {
  write_data(small_cross());
  ASSERT_EQ(scan({"-o", "im.qrt", "-M", "3", "-t", "1"}), 0);
  const std::vector<ResultRow> interval_mapping = testing::scan::read_result_rows("im.qrt");

  struct Case {
    std::string ranking;  // empty: no file
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "\nNo Stepscan output file found...Will do interval mapping\n"},
      {testing::ranking_header() + testing::ranking_section(2, 2, {{1, 2, 1, 9.0}}) +
           testing::ranking_section(0, 1, {{1, 2, 1, 9.0}}),
       "\nStepscan file has no results...Will do interval mapping\n"},
      {testing::ranking_header() + testing::ranking_section(2, 1, {}),
       "\nStepscan file has no ranking markers...Will do interval mapping\n"},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].message);
    std::filesystem::remove("tmp.00r");
    if (!cases[k].ranking.empty()) write_file("tmp.00r", cases[k].ranking);
    const std::string out = "cim" + std::to_string(k) + ".qrt";
    clear_output();
    // Verbose, for the message.
    ASSERT_EQ(intscan({"-A", "-i", "cross.inp", "-m", "map.inp", "-d", "5", "-o", out, "-M", "6",
                       "-S", "tmp.00r", "-t", "1"}),
              0);
    EXPECT_THAT(output(), HasSubstr(cases[k].message));
    EXPECT_THAT(read_file(out), HasSubstr("\n-Model           3      Model number"));
    expect_same_rows(testing::scan::read_result_rows(out), interval_mapping);
  }
}

TEST_F(IntscanModuleTest, FewerRankedMarkersThanAskedForUsesThemAll) {
  write_data(small_cross());
  write_file("tmp.00r", testing::ranking_header() +
                            testing::ranking_section(2, 1, {{2, 1, 1, 9.0}, {2, 3, 2, 4.0}}));
  ASSERT_EQ(intscan({"-A", "-i", "cross.inp", "-m", "map.inp", "-d", "5", "-o", "out.qrt", "-M",
                     "6", "-S", "tmp.00r", "-t", "1", "-n", "5"}),
            0);
  EXPECT_THAT(output(), HasSubstr("\nWe could use up to 2 markers, but will use 2.\n"));
  EXPECT_THAT(read_file("out.qrt"), HasSubstr("\n-background      2      Background"));
  // The resource file keeps the number asked for.
  EXPECT_THAT(read_file("veltrix.rc"), HasSubstr("\n-nbp                5"));
}

TEST_F(IntscanModuleTest, ModelEightReadsTheConvertedRanksAndKeepsTheRankingMethod) {
  write_data(small_cross());
  const std::vector<testing::RankedMarker> ranks = {{2, 1, 1, 9.0}, {1, 4, 2, 4.0}};
  write_file("fb.00r", testing::ranking_header() + testing::ranking_section(2, 1, ranks));
  write_file("im.00r", testing::ranking_header() + testing::ranking_section(3, 1, ranks) +
                           testing::ranking_section(2, 1, {{1, 1, 1, 5.0}}));
  ASSERT_EQ(scan({"-o", "six.qrt", "-M", "6", "-S", "fb.00r", "-t", "1", "-n", "2"}), 0);
  ASSERT_EQ(scan({"-o", "eight.qrt", "-M", "8", "-S", "im.00r", "-t", "1", "-n", "2"}), 0);
  EXPECT_THAT(read_file("eight.qrt"), HasSubstr("\n-Model           6      Model number"));
  expect_same_rows(testing::scan::read_result_rows("eight.qrt"),
                   testing::scan::read_result_rows("six.qrt"));
  EXPECT_THAT(read_file("veltrix.rc"), HasSubstr("\n-swqM                 2"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// An F2 whose trait is raised in QQ only (10 there, 0 in Qq and qq), by the
// genotype of the second marker. The additive-only model (QQ 2a, Qq a, qq 0)
// is not the trait's, yet its fit is a fit of that model: every entry a
// number, H0:H1 not below 0, and 0.0001 Morgans beside the second marker the
// maximum likelihood of the mixture there (the reference EM of the tests)
// and, up to the genotypes the priors leave open, the regression on the
// allele count. The full model fits the trait exactly, its variance runs
// to zero: such a fit is marked failed, never printed as a number it is not.
TEST_F(IntscanModuleTest, AnAdditiveOnlyFitIsAFitWhereTheFullModelHasNoVarianceLeft) {
  ScanCross cross =
      testing::scan::simulate_scan_cross(true, {{{0.0, 0.1, 0.2, 0.3}, 0.0}}, {}, 120, 11u);
  double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0, syy = 0.0;
  for (int i = 0; i < cross.size(); ++i) {
    const double x = cross.genotypes[i][0][1];
    const double y = x == 2 ? 10.0 : 0.0;
    cross.trait[i] = y;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    syy += y * y;
  }
  write_data(cross);
  ASSERT_EQ(scan({"-o", "out.qrt", "-M", "3", "-t", "1"}), 0);
  const std::vector<ResultRow> rows = testing::scan::read_result_rows("out.qrt");
  ASSERT_EQ(rows.size(), 6u);  // 0.0001 and 0.0501 Morgans into each interval
  bool failed_somewhere = false;
  for (const ResultRow& row : rows) {
    SCOPED_TRACE(row.position);
    for (int k = 1; k <= 18; ++k) EXPECT_TRUE(std::isfinite(row.entry[k])) << k;
    EXPECT_GE(row.entry[8], 0.0);
    EXPECT_NE(row.entry[4], 666.0);
    if (row.entry[1] == -666.0) {
      failed_somewhere = true;
      EXPECT_EQ(row.entry[5], 666.0);
      EXPECT_EQ(row.entry[2], -666.0);
    } else {
      EXPECT_LE(row.entry[8], row.entry[1]);
    }
  }
  EXPECT_TRUE(failed_somewhere);

  const testing::scan::ScanPosition beside{1, 1, 0.0001, 0.1};
  std::vector<std::vector<double>> priors;
  for (int i = 0; i < cross.size(); ++i) {
    priors.push_back(testing::scan::flanking_probabilities(cross, i, beside));
  }
  const testing::scan::MixtureReference reference =
      testing::scan::fit_mixture(std::vector<std::vector<double>>(cross.size(), {1.0}), cross.trait,
                                 priors, testing::scan::QtlEffects::kAdditive);
  EXPECT_NEAR(rows[2].entry[8], reference.lr, 1e-4);
  EXPECT_NEAR(rows[2].entry[4], reference.a, 1e-4);
  const double n = cross.size();
  const double slope = (sxy - sx * sy / n) / (sxx - sx * sx / n);
  const double rss0 = syy - sy * sy / n;
  const double regression_lr = n * std::log(rss0 / (rss0 - slope * (sxy - sx * sy / n)));
  EXPECT_NEAR(rows[2].entry[8], regression_lr, 0.05);
  EXPECT_NEAR(rows[2].entry[4], slope, 0.001);
}

// Walks that are no finite numbers once passed the check (nan <= 0 is
// false) and filled the result with "nan" positions: they walk 2 cM.
TEST_F(IntscanModuleTest, AWalkThatIsNoFiniteNumberWalksTwoCentimorgans) {
  write_data(small_cross({{{0.0, 0.05}, 0.0}}));
  for (const char* walk : {"nan", "inf", "-inf"}) {
    SCOPED_TRACE(walk);
    std::remove("out.qrt");
    std::remove("veltrix.rc");
    ASSERT_EQ(scan({"-o", "out.qrt", "-M", "3", "-t", "1", "-d", walk}), 0);
    const std::vector<ResultRow> rows = testing::scan::read_result_rows("out.qrt");
    ASSERT_EQ(rows.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(rows[k].position, 0.0001 + 0.02 * k, 1e-4);
      EXPECT_TRUE(std::isfinite(rows[k].entry[1]));
    }
  }
}

// Without variance there is nothing to fit: the sums of a trait whose values
// are all 0.1 leave a rounding residue that once gave finite ratios (and
// peaks) of pure noise, and the divisions by its variance infinite R2 values.
TEST_F(IntscanModuleTest, ATraitWithoutVarianceGivesFailedFitsEverywhere) {
  for (const bool intercross : {false, true}) {
    SCOPED_TRACE(intercross ? "F2" : "B1");
    ScanCross cross = testing::scan::simulate_scan_cross(intercross, {{{0.0, 0.1, 0.2, 0.3}, 0.0}},
                                                         {{1, 0.15, 1.0, 0.0}}, 60, 5u);
    for (double& value : cross.trait) value = 0.1;
    write_data(cross);
    std::remove("out.qrt");
    ASSERT_EQ(scan({"-o", "out.qrt", "-M", "3", "-t", "1"}), 0);
    const std::vector<ResultRow> rows = testing::scan::read_result_rows("out.qrt");
    ASSERT_FALSE(rows.empty());
    for (const ResultRow& row : rows) {
      for (int k = 1; k <= 18; ++k) EXPECT_TRUE(std::isfinite(row.entry[k])) << k;
      EXPECT_EQ(row.entry[1], -666.0);
      EXPECT_EQ(row.entry[4], 666.0);
      if (intercross) {
        for (int k : {2, 3, 8, 9}) EXPECT_EQ(row.entry[k], -666.0) << k;
        for (int k : {5, 6, 7}) EXPECT_EQ(row.entry[k], 666.0) << k;
      }
    }
  }
}

}  // namespace
}  // namespace engine
