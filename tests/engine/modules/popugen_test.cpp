#include "engine/core/run_setup.h"
#include "engine/modules/popugen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/cross_readers.h"
#include "engine/core/individual.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/qtl_record.h"
#include "engine/modules/cross_simulation.h"
#include "engine/modules/linkgen.h"
#include "map_fixture.h"
#include "module_test_support.h"

namespace engine {
namespace {

using testing::ended_early;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ran_to_end;
using ::testing::StartsWith;

constexpr int kMarkers = 11;  // per chromosome, 10 cM apart
constexpr double kInterval = 10.0;

// A QTL of additive effect 1 halfway between markers 3 and 4 of chromosome 1.
constexpr const char* kOneQtl =
    "#   1234567   -filetype qtls.inp \n"
    "-Units cM\n-named yes\n-start\n-traits 1\nyield  1\n   1   25.0    1.00   0.00\n-end\n";

// Simulated data read back with the engine's readers: bit codes.
struct ReadBack {
  params* P;
  int n() const { return P->nn; }
  int code(int k, int chromosome, int marker) const {
    return P->individuals[k].genotypes[chromosome][marker];
  }
  double trait(int k) const { return P->individuals[k].trait_values[1]; }
};

double fraction_at(double cm) { return testing::haldane_fraction(cm); }

// The bound for a sample proportion with expectation p from n draws: four
// standard errors.
double tolerance(double p, int n) { return 4.0 * std::sqrt(p * (1.0 - p) / n); }

class PopugenTest : public testing::ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    EXPECT_EQ(run(linkgen_main, {"Linkgen", "-A", "-V", "-o", "sim.map", "-c", "3", "-m",
                                 std::to_string(kMarkers), "-d", std::to_string(kInterval), "-t",
                                 "0", "-g", "1", "-s", "5"}),
              ran_to_end(1));
  }
  void TearDown() override {
    if (data_ != nullptr) create_params(data_, 0, nullptr);
    ModuleTest::TearDown();
  }

  // Simulates a cross of n individuals into sim.cro.
  void run_popugen(const std::string& cross, int n, std::vector<std::string> extra = {}) {
    std::vector<std::string> words = {"Popugen", "-A", "-V",  "-m", "sim.map",         "-o",
                                      "sim.cro", "-c", cross, "-n", std::to_string(n), "-s",
                                      "2003"};
    words.insert(words.end(), extra.begin(), extra.end());
    EXPECT_EQ(run(popugen_main, words), ran_to_end(1));
  }
  // The same, read back.
  ReadBack simulate(const std::string& cross, int n, std::vector<std::string> extra = {}) {
    run_popugen(cross, n, std::move(extra));
    return read_back("sim.cro");
  }
  ReadBack read_back(const std::string& file) {
    if (data_ != nullptr) create_params(data_, 0, nullptr);
    data_ = create_params(nullptr, 1, "none.rc");
    data_->Verbosity = 0;
    read_map(data_, "sim.map");
    read_cross(data_, file, 0);
    return {data_};
  }

  params* data_ = nullptr;
};

// The proportion of individuals whose codes at two markers differ, among
// those scored at both.
double differing(const ReadBack& data, int chromosome, int left, int right) {
  int differ = 0;
  for (int k = 1; k <= data.n(); ++k) {
    differ += data.code(k, chromosome, left) != data.code(k, chromosome, right) ? 1 : 0;
  }
  return static_cast<double>(differ) / data.n();
}

TEST_F(PopugenTest, BackcrossGenotypesAndRecombinationFollowTheMap) {
  const int n = 1000;
  const ReadBack data = simulate("B1", n);
  ASSERT_EQ(data.n(), n);
  const double r = fraction_at(kInterval);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= kMarkers; ++j) {
      int homozygous = 0;
      for (int k = 1; k <= n; ++k) {
        const int code = data.code(k, i, j);
        ASSERT_TRUE(code == 3 || code == 1) << code;
        homozygous += code == 3 ? 1 : 0;
      }
      EXPECT_NEAR(homozygous / double(n), 0.5, tolerance(0.5, n)) << i << " " << j;
      if (j < kMarkers) {
        EXPECT_NEAR(differing(data, i, j, j + 1), r, tolerance(r, n));
      }
    }
  }
  // Markers two intervals apart recombine as the map function says.
  EXPECT_NEAR(differing(data, 1, 1, 3), fraction_at(2 * kInterval), tolerance(fraction_at(20), n));
}

TEST_F(PopugenTest, LongIntervalsRecombineAsTheMapFunctionSays) {
  // Several crossovers often fall into one interval of 50 cM; only an odd
  // number of them recombines its markers.
  EXPECT_EQ(run(linkgen_main, {"Linkgen", "-A", "-V", "-o", "sim.map", "-c", "2", "-m", "3", "-d",
                               "50", "-t", "0", "-g", "1", "-s", "5"}),
            ran_to_end(1));
  const int n = 2000;
  const ReadBack data = simulate("B1", n);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(differing(data, i, 1, 2), fraction_at(50), tolerance(fraction_at(50), n));
    EXPECT_NEAR(differing(data, i, 2, 3), fraction_at(50), tolerance(fraction_at(50), n));
    EXPECT_NEAR(differing(data, i, 1, 3), fraction_at(100), tolerance(fraction_at(100), n));
  }
}

TEST_F(PopugenTest, IntercrossGenotypesFollowOneTwoOne) {
  const int n = 2000;
  const ReadBack data = simulate("SF2", n);
  const double r = fraction_at(kInterval);
  for (int j = 1; j < kMarkers; ++j) {
    int counts[4] = {0, 0, 0, 0};
    int both_homozygous = 0;
    for (int k = 1; k <= n; ++k) {
      ++counts[data.code(k, 2, j)];
      both_homozygous += data.code(k, 2, j) == 3 && data.code(k, 2, j + 1) == 3 ? 1 : 0;
    }
    EXPECT_NEAR(counts[3] / double(n), 0.25, tolerance(0.25, n));
    EXPECT_NEAR(counts[1] / double(n), 0.5, tolerance(0.5, n));
    EXPECT_NEAR(counts[0] / double(n), 0.25, tolerance(0.25, n));
    const double p = (1 - r) * (1 - r) / 4;  // both gametes non-recombinant with A
    EXPECT_NEAR(both_homozygous / double(n), p, tolerance(p, n));
  }
}

TEST_F(PopugenTest, RecombinantInbredLinesAreHomozygousOnAnExpandedMap) {
  const int n = 1000;
  const ReadBack data = simulate("RI1", n);
  for (int k = 1; k <= n; ++k) {
    for (int j = 1; j <= kMarkers; ++j)
      ASSERT_TRUE(data.code(k, 3, j) == 0 || data.code(k, 3, j) == 3);
  }
  const double r = fraction_at(kInterval);
  const double expanded = 2 * r / (1 + 2 * r);
  for (int j = 1; j < kMarkers; ++j) {
    EXPECT_NEAR(differing(data, 3, j, j + 1), expanded, tolerance(expanded, n));
  }
}

TEST_F(PopugenTest, DesignThreeHalvesComeFromEachParent) {
  const ReadBack data = simulate("T(B3)SF3", 200);
  ASSERT_EQ(data.n(), 200);
  for (int k = 1; k <= 200; ++k) {
    const bool first_half = k <= 100;
    EXPECT_EQ(data.P->individuals[k].group, first_half ? 1 : 2);
    for (int j = 1; j <= kMarkers; ++j) {
      // Backcrossed to P1 no individual is aa; to P2 none is AA.
      EXPECT_NE(data.code(k, 1, j), first_half ? 0 : 3);
    }
  }
}

TEST_F(PopugenTest, QtlGenotypesFollowTheirPlaceInTheInterval) {
  // With heritability 1 a trait value is the genetic value: 1 for AA, 0 for
  // Aa at the QTL, which lies 5 cM from each flanking marker.
  write_file("model.inp", kOneQtl);
  const int n = 1000;
  const ReadBack data = simulate("B1", n, {"-q", "model.inp", "-H", "1"});
  int left = 0;
  int right = 0;
  for (int k = 1; k <= n; ++k) {
    const double value = data.trait(k);
    ASSERT_TRUE(value == 1.0 || value == 0.0) << value;
    const int qtl = value == 1.0 ? 3 : 1;
    left += qtl != data.code(k, 1, 3) ? 1 : 0;
    right += qtl != data.code(k, 1, 4) ? 1 : 0;
  }
  const double r = fraction_at(5.0);
  EXPECT_NEAR(left / double(n), r, tolerance(r, n));
  EXPECT_NEAR(right / double(n), r, tolerance(r, n));
  EXPECT_THAT(read_file("sim.cro"), HasSubstr("\n-ParentalDifferences \n 2.000000 "));
}

// The sample variance of the trait values.
double trait_variance(const ReadBack& data) {
  double sum = 0;
  double squares = 0;
  for (int k = 1; k <= data.n(); ++k) {
    sum += data.trait(k);
    squares += data.trait(k) * data.trait(k);
  }
  return (squares - sum * sum / data.n()) / (data.n() - 1);
}

TEST_F(PopugenTest, ResidualVarianceComesFromHeritabilityOrEnvironment) {
  // Heritability 0.5 on a genetic variance of about 1/4: total about 1/2.
  write_file("model.inp", kOneQtl);
  const int n = 2000;
  const double se_factor = 4.0 * std::sqrt(2.0 / n);
  ReadBack data = simulate("B1", n, {"-q", "model.inp", "-H", "0.5"});
  EXPECT_NEAR(trait_variance(data), 0.5, 0.5 * se_factor + 0.02);
  // Neither: residual variance 1.
  std::filesystem::remove("veltrix.rc");
  data = simulate("B1", n, {"-q", "none.inp", "-H", "0", "-E", "0"});
  EXPECT_NEAR(trait_variance(data), 1.0, se_factor);
}

TEST_F(PopugenTest, ASeededSimulationReproducesItself) {
  run_popugen("SF2", 50);
  const std::string first = read_file("sim.cro");
  run_popugen("SF2", 50);
  EXPECT_EQ(read_file("sim.cro"), first);
  run_popugen("SF2", 50, {"-s", "2004"});
  EXPECT_NE(read_file("sim.cro"), first);
}

TEST_F(PopugenTest, SelfedGenerationsAreNamedLineByLine) {
  // Interactive: no first line is chosen, the lines are listed, then the end.
  set_input("0\n-1\n");
  run_popugen("SF4", 20, {"-I", "1"});
  const std::string listed = output();
  EXPECT_THAT(listed, HasSubstr("\n\t  1.  Parental Group 1 (P1)"));
  EXPECT_THAT(listed, HasSubstr("\n\t  3.  F1 population"));
  EXPECT_THAT(listed, HasSubstr("\n\t  4.  F2 (F1 x F1)  selfed"));
  EXPECT_THAT(listed, HasSubstr("\n\t  5.  SF3 line"));
  EXPECT_THAT(listed, HasSubstr("\n\t  6.  SF4 line"));
  EXPECT_THAT(listed, HasSubstr("Select a line to print out"));
}

TEST_F(PopugenTest, InteractiveCrossesAddLinesAndPrintTheChosenOne) {
  // A backcross of the F1 to P2 named on the console, then printed.
  set_input("3\n2\n7\nmy line\n5\n-1\n");
  run_popugen("B1", 10, {"-I", "1"});
  EXPECT_THAT(output(), HasSubstr("\n\t  5.  my line"));
  const ReadBack data = read_back("sim.cro");
  EXPECT_EQ(data.n(), 7);
  for (int k = 1; k <= 7; ++k) EXPECT_NE(data.code(k, 1, 1), 3);
}

TEST_F(PopugenTest, TranslationWithoutAMapWritesTheDataReadersMapFirst) {
  copy_module_fixture("f2_cross.inp");
  EXPECT_EQ(run(popugen_main,
                {"Popugen", "-A", "-V", "-i", "f2_cross.inp", "-o", "f2.cro", "-m", "made.map"}),
            ran_to_end(1));
  const std::string map = read_file("made.map");
  EXPECT_THAT(map, StartsWith("#"));
  EXPECT_THAT(map, HasSubstr("-filetype Linkgen.out"));
  EXPECT_THAT(map, HasSubstr("\n-Number   |       3"));
  EXPECT_THAT(map, HasSubstr("\n     1     2 mb"));
  const std::string data = read_file("f2.cro");
  EXPECT_THAT(data, HasSubstr("-filetype Popugen.out"));
  EXPECT_THAT(data, HasSubstr("\n-n         12   is the sample size"));
}

TEST_F(PopugenTest, OutputFormatIsChosenOnTheCommandLineOnly) {
  copy_module_fixture("f2_cross.inp");
  write_file("veltrix.rc", "-gout 2\n");
  run(popugen_main, {"Popugen", "-A", "-V", "-i", "f2_cross.inp", "-o", "a.cro", "-m", "m.map"});
  EXPECT_THAT(read_file("a.cro"), HasSubstr("-filetype Popugen.out"));
  run(popugen_main,
      {"Popugen", "-A", "-V", "-i", "f2_cross.inp", "-o", "b.cro", "-m", "m.map", "-g", "1"});
  EXPECT_THAT(read_file("b.cro"), HasSubstr("-filetype cross.inp"));
  EXPECT_THAT(read_file("b.cro"), HasSubstr("\n#bycross"));
  EXPECT_THAT(read_file("veltrix.rc"), Not(HasSubstr("\n-gout ")));
}

TEST_F(PopugenTest, SimulationWithoutAMapEndsTheRun) {
  EXPECT_EQ(run(popugen_main, {"Popugen", "-A", "-V", "-m", "missing.map", "-o", "x.cro"}),
            ended_early(1));
  EXPECT_THAT(output(), HasSubstr("missing.map"));
}

TEST(CrossSimulationTest, GeneticValuesAddEffectsAndEpistasis) {
  markermap* map = testing::make_map({{0.0, 0.1, 0.1, 0.0}});
  map->traits = 1;
  map->qtls_per_trait = ivector(1, 1);
  map->qtls_per_trait[1] = 2;
  qtl_record* qtls = qtlvector(map);
  qtls[1].aa_dd = qtls[2].aa_dd = dmatrix(1, 2, 1, 2);
  qtls[1].ad_da = qtls[2].ad_da = dmatrix(1, 2, 1, 2);
  qtls[1].additive = 0.7;
  qtls[1].dominance = 0.2;
  qtls[2].additive = -0.4;
  qtls[2].dominance = 0.1;
  qtls[1].aa_dd[2][1] = 0.3;   // additive x additive
  qtls[1].aa_dd[1][2] = -0.2;  // dominance x dominance
  qtls[1].ad_da[2][1] = 0.5;   // additive of QTL 1 x dominance of QTL 2
  qtls[1].ad_da[1][2] = 0.25;  // dominance of QTL 1 x additive of QTL 2
  individual* one = indvector(1, map, qtls);
  // Expected from the codes: AA (x 1, z -0.5) at QTL 1 and Aa (x 0, z 0.5) at QTL 2.
  one[1].qtl_genotypes[1][1] = 3;
  one[1].qtl_genotypes[1][2] = 1;
  const double x1 = 1, z1 = -0.5, x2 = 0, z2 = 0.5;
  const double expected = x1 * 0.7 + z1 * 0.2 + x2 * -0.4 + z2 * 0.1 + x1 * x2 * 0.3 +
                          x1 * z2 * 0.5 + z1 * x2 * 0.25 + z1 * z2 * -0.2;
  EXPECT_DOUBLE_EQ(genetic_values(one[1])[1], expected);
  free_indvector(one, 1);
  free_qtlvector(qtls, map);
  deallocate_markermap(map);
}

TEST(CrossSimulationTest, OffspringGenotypesTakeOneAllelePerParent) {
  params P;
  // AA x aa gives Aa whatever the deviates; the first parent's allele is the high bit.
  EXPECT_EQ(offspring_genotype(&P, 0, 3, 0.9, 0.1), 2);
  EXPECT_EQ(offspring_genotype(&P, 3, 0, 0.9, 0.1), 1);
  // A heterozygote transmits its second-parent allele above 0.5.
  EXPECT_EQ(offspring_genotype(&P, 1, 1, 0.7, 0.7), 3);
  EXPECT_EQ(offspring_genotype(&P, 1, 1, 0.3, 0.3), 0);
  EXPECT_EQ(offspring_genotype(&P, 2, 2, 0.7, 0.3), 2);
  EXPECT_EQ(offspring_genotype(&P, -1, 3, 0.5, 0.5), -1);
  P.cross = kRecombinantInbred;
  EXPECT_EQ(offspring_genotype(&P, 0, 1, 0.7, 0.7), 3);
  EXPECT_EQ(offspring_genotype(&P, 3, 1, 0.7, 0.3), 0);
}

TEST(CrossSimulationTest, InbredLinesExpandTheRecombination) {
  EXPECT_NEAR(ri_recombination(0.1, 1, 1), 0.2 / 1.2, 1e-15);
  EXPECT_NEAR(ri_recombination(0.1, 1, 2), 0.4 / 1.6, 1e-15);
  EXPECT_EQ(ri_recombination(0.1, 1, 3), 0.1);
  // In Morgans through the map function (Haldane).
  const double r = fraction_at(10.0);
  const double R = 2 * r / (1 + 2 * r);
  EXPECT_NEAR(ri_recombination(0.1, 0, 1), -0.5 * std::log(1 - 2 * R), 1e-12);
}

}  // namespace
}  // namespace engine
