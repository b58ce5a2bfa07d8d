/*
 * Checks the summary report of tallyer_main, and the moment and histogram routines behind such
 * figures, against a golden text and numbers worked out by hand. The report tests run the module
 * on small fixture files, read its output back and pick out single values, with segregation_of()
 * finding those of one marker. The other tests call trait_moments() and print_histogram() directly
 * on arrays whose values start at index 1.
 */
#include "engine/modules/tallyer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/params.h"
#include "engine/modules/trait_moments.h"
#include "module_test_support.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing::lines_of;
using ::testing::Not;
using testing::ran_to_end;

class TallyerTest : public testing::ModuleTest {
 protected:
  // Tallyer on the F2 fixture (three markers, three traits).
  std::string tally_f2() {
    copy_module_fixture("f2_map.inp");
    copy_module_fixture("f2_cross.inp");
    EXPECT_EQ(run(tallyer_main, {"Tallyer", "-A", "-V", "-i", "f2_cross.inp", "-o", "f2.tly", "-m",
                                 "f2_map.inp"}),
              ran_to_end(0));
    return read_file("f2.tly");
  }
  // The histogram and quartiles of the values in a fresh report.
  std::string histogram(std::vector<double> values) {
    // Puts a filler at index 0, since the values are counted from 1; size() - 1 is then the true
    // number of values. The 50 is the number of bins across the plot.
    values.insert(values.begin(), 0.0);
    print_histogram(values.data(), static_cast<int>(values.size()) - 1, 50, "hist.txt");
    return read_file("hist.txt");
  }
};

// The two numbers at the end of the segregation line of a marker.
std::vector<double> segregation_of(const std::string& report, const std::string& marker) {
  // Skips the earlier sections, where the same marker name may occur. If the heading is absent,
  // find() gives npos and substr() throws, which fails the test.
  const std::string start = report.substr(report.find("-begin segregation"));
  for (const std::string& line : lines_of(start)) {
    // The blanks on both sides keep "m1" from matching a line for "m10".
    if (line.find("   " + marker + " ") == std::string::npos) continue;
    std::vector<double> numbers;
    const char* p = line.c_str() + line.size();
    // Reads words from the right end, so the columns before them do not matter. For a line ending
    // in "0.5 0.478" it takes 0.478 first and then puts 0.5 in front of it, restoring the printed
    // order. The comparisons with the line start keep p[-1] inside the string.
    while (numbers.size() < 2 && p > line.c_str()) {
      while (p > line.c_str() && p[-1] == ' ') --p;
      const char* end = p;
      while (p > line.c_str() && p[-1] != ' ') --p;
      numbers.insert(numbers.begin(), std::strtod(std::string(p, end).c_str(), nullptr));
    }
    return numbers;
  }
  return {};
}

TEST_F(TallyerTest, ReportOfASmallIntercrossMatchesItsGoldenText) {
  const std::string report = tally_f2();
  EXPECT_EQ(report, golden("f2_tally.txt"));
  EXPECT_EQ(testing::count_of(report, "\f"), 2);  // between the three traits
  EXPECT_EQ(output(), "");
}

TEST_F(TallyerTest, SegregationStatisticsAgainstOneTwoOne) {
  const std::string report = tally_f2();
  // ma: 4 AA, 5 Aa, 3 aa of 12 against 3 : 6 : 3.
  const double chi2_a = 1.0 / 3 + 1.0 / 6;
  // Twice the sum of observed * ln(observed / expected). The aa class has 3 against 3 and its
  // logarithm is 0, so it is left out, as it is from the chi-square above: 1/3 + 1/6 = 0.5.
  const double lr_a = 2 * (4 * std::log(4.0 / 3) + 5 * std::log(5.0 / 6));
  // mb is dominant (A- scores): AA and Aa pooled, 8 of 11 against 8.25, 3 aa against 2.75.
  const double chi2_b = 0.25 * 0.25 / 8.25 + 0.25 * 0.25 / 2.75;
  const double lr_b = 2 * (8 * std::log(8 / 8.25) + 3 * std::log(3 / 2.75));
  const std::vector<double> a = segregation_of(report, "ma");
  const std::vector<double> b = segregation_of(report, "mb");
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  // The report prints four decimals, so the value read back may be off by half a unit of the last
  // one, 5e-5.
  EXPECT_NEAR(a[0], chi2_a, 5e-5);
  EXPECT_NEAR(a[1], lr_a, 5e-5);
  EXPECT_NEAR(b[0], chi2_b, 5e-5);
  EXPECT_NEAR(b[1], lr_b, 5e-5);
}

TEST_F(TallyerTest, BackcrossSkipsTheMissingClassAndMarksThinMarkers) {
  copy_module_fixture("backcross_tmp.00m");
  copy_module_fixture("backcross_tmp.00c");
  EXPECT_EQ(run(tallyer_main, {"Tallyer", "-A", "-V", "-i", "backcross_tmp.00c", "-o", "b.tly",
                               "-m", "backcross_tmp.00m"}),
            ran_to_end(0));
  const std::string report = read_file("b.tly");
  // m2 has 9 typed individuals: too few to be classified.
  EXPECT_THAT(report, HasSubstr("\n     1     2   m2                  insuf     9          -1.0000"
                                "         -1.0000"));
  // m6: 4 AA and 6 Aa against 5 and 5; the aa class, expected 0, adds nothing.
  const std::vector<double> m6 = segregation_of(report, "m6");
  ASSERT_EQ(m6.size(), 2u);
  EXPECT_NEAR(m6[0], 0.4, 5e-5);
  EXPECT_NEAR(m6[1], 2 * (4 * std::log(0.8) + 6 * std::log(1.2)), 5e-5);
  EXPECT_EQ(testing::count_of(report, "\f"), 1);
}

TEST_F(TallyerTest, MomentsAgreeWithCentralMomentsComputedApart) {
  const std::vector<double> values = {2.3, 4.1, 3.3, 7.9, 5.0, 1.2, 3.8, 6.6, 2.9, 4.4, 9.7, 3.1};
  const int n = static_cast<int>(values.size());
  std::vector<double> y = {0.0};
  y.insert(y.end(), values.begin(), values.end());
  // Index 15 is the last one passed to trait_moments(), so the array needs 16 elements.
  double m[16];
  trait_moments(y.data(), n, m, 15);

  double mean = 0;
  for (double v : values) mean += v / n;
  double c2 = 0, c3 = 0, c4 = 0, absolute = 0;
  for (double v : values) {
    const double d = v - mean;
    c2 += d * d / n;
    c3 += d * d * d / n;
    c4 += d * d * d * d / n;
    absolute += std::fabs(d) / n;
  }
  const double variance = c2 * n / (n - 1);
  // c3 and c4 are averages over n, hence the factor n * n where formulas based on sums have a
  // single n. The divisors n - 2 and n - 3 mean that the fourth moment needs at least four values.
  const double k3 = n * n * c3 / ((n - 1.0) * (n - 2.0));
  const double k4 = n * n * (n + 1.0) * c4 / ((n - 1.0) * (n - 2.0) * (n - 3.0));
  const double g1 = k3 / std::pow(variance, 1.5);
  const double g2 = k4 / (variance * variance) - 3;
  EXPECT_EQ(m[kMomentCount], n);
  EXPECT_NEAR(m[kMomentMean], mean, 1e-12);
  EXPECT_NEAR(m[kMomentVariance], variance, 1e-11);
  EXPECT_NEAR(m[kMomentSd], std::sqrt(variance), 1e-11);
  EXPECT_NEAR(m[kMomentAverageDeviation], absolute, 1e-12);
  EXPECT_NEAR(m[kMomentSkewness], k3, 1e-9);
  EXPECT_NEAR(m[kMomentKurtosis], k4, 1e-8);
  EXPECT_NEAR(m[kMomentG1], g1, 1e-10);
  EXPECT_NEAR(m[kMomentG2], g2, 1e-10);
  // The same as n * (g1² / 6 + g2² / 24), the form of the Jarque-Bera statistic.
  EXPECT_NEAR(m[kMomentNormality], n * (4 * g1 * g1 + g2 * g2) / 24, 1e-9);
}

TEST_F(TallyerTest, FewOrEqualValuesLeaveTheHigherMomentsZero) {
  double m[16];
  const double three[] = {0.0, 1.0, 2.0, 4.0};
  trait_moments(three, 3, m, 15);
  EXPECT_EQ(m[kMomentCount], 3);
  // With three values even the mean stays 0; only the count is filled in.
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(m[k], 0.0) << k;

  const double equal[] = {0.0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
  trait_moments(equal, 6, m, 15);
  EXPECT_NEAR(m[kMomentMean], 0.1, 1e-15);
  // 0.1 has no exact binary form, so the computed mean may be off by a rounding error. The
  // variance and what follows must still be exactly 0, not a tiny remainder that the skewness
  // would then divide by.
  for (int k = kMomentVariance; k <= 15; ++k) EXPECT_EQ(m[k], 0.0) << k;
}

TEST_F(TallyerTest, TinyOrConstantTraitsGetNoHistogram) {
  EXPECT_EQ(histogram({1.0, 2.0, 3.0}), "");
  EXPECT_EQ(histogram({5.5, 5.5, 5.5, 5.5, 5.5}), "");
}

TEST_F(TallyerTest, HistogramPutsTheLargestValueIntoTheLastBin) {
  const std::string text = histogram({0.0, 1.0, 2.0, 3.0, 10.0, 10.0});
  const std::vector<std::string> rows = lines_of(text);
  // Rows 25 .. 1 follow the title; the two tens share bin 50, the tallest.
  ASSERT_GE(rows.size(), 32u);
  EXPECT_EQ(rows[2], "Here is a histogram for the quantitative trait...");
  // The range 0 to 10 over 50 bins gives a width of 0.2, so the value 1 falls into bin 6 and 10
  // would fall into bin 51 without the rule for the maximum. Only the bin with two values reaches
  // the top row; the single ones show in the bottom row.
  EXPECT_EQ(rows[4], "  |                                                 *");
  EXPECT_EQ(rows[28], "  |*    *    *    *                                 *");
  EXPECT_EQ(rows[29], "  -+-----------------------+------------------------+");
  EXPECT_EQ(rows[30], "  0.00                    5.00                    10.00");
  EXPECT_EQ(rows[31], "  min                      Y                       max");
}

TEST_F(TallyerTest, QuartilesOfTenValuesAverageTheNeighbours) {
  // The values are given in falling order, so the result depends on sorting. The expected figures
  // fit positions n/4, n/2 and 3n/4: 2.5 lies between the second and third value and gives 2.5,
  // while 5 is a whole position and gives the fifth value itself.
  const std::string text = histogram({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  EXPECT_THAT(text, HasSubstr("\n      n =        10\n Min(Y) =         1\n     Q1 =       2.5\n"
                              " Median =         5\n     Q3 =       7.5\n Max(Y) =        10\n"));
}

TEST_F(TallyerTest, ATraitWithoutValuesPrintsZeros) {
  write_file("none.map",
             "#  1 bychromosome -filetype map.inp\n-chromosomes 1\n-maximum 1\n"
             "-named yes\n-start\n-Chromosome c1\nm1 0.0\n-stop\n");
  // Both individuals lack the trait but have a genotype at m1, so the trait count is 0 while the
  // marker still has 2 typed. Averages over no values must print as zeros, not as the result of 0
  // / 0.
  write_file("none.inp",
             "#bycross\n-SampleSize 2\n-Cross B1\n-traits 1\n-otraits 0\n-case yes\n"
             "-TranslationTable\nAA 2 A\nAa 1 H\naa 0 B\nA- 12 D\na- 10 C\n-- -1 -\n"
             "-missingtrait .\n-start markers\nm1 A H\n-stop markers\n-start traits\n"
             "t . .\n-stop traits\n-quit\n");
  run(tallyer_main, {"Tallyer", "-A", "-V", "-i", "none.inp", "-o", "none.tly", "-m", "none.map"});
  const std::string report = read_file("none.tly");
  EXPECT_THAT(report, HasSubstr("\n\t\tSample Size................             0"));
  EXPECT_THAT(report, HasSubstr("\n\t\tM(1).......................        0.0000"));
  EXPECT_THAT(report, Not(HasSubstr("nan")));
  EXPECT_THAT(report, Not(HasSubstr("inf")));
  EXPECT_THAT(report,
              HasSubstr("\n     1     1   m1                  insuf     2        0     0.00"));
}

}  // namespace
}  // namespace engine
