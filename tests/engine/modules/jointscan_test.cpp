// Runs of the Jointscan module on simulated crosses written as the engine's
// map and cross files: result files and their layouts, the traits and
// individuals of an analysis, interval mapping and cofactor models against an
// independent mixture fit, singular covariances and the regression input.

#include "engine/modules/jointscan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/module_run.h"
#include "engine/modules/intscan.h"
#include "engine_test_support.h"
#include "haldane.h"
#include "foundation/format_text.h"
#include "joint_cross_fixture.h"
#include "mixture_reference.h"
#include "module_test_support.h"
#include "ranking_fixture.h"

namespace engine::testing {
namespace {

// The rows of a result file: the lines between "-s" and "-e", as words.
std::vector<std::vector<std::string>> result_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  bool inside = false;
  for (const std::string& line : lines_of(text)) {
    if (line == "-s") {
      inside = true;
    } else if (line == "-e") {
      inside = false;
    } else if (inside && !line.empty()) {
      rows.push_back(words_of(line));
    }
  }
  return rows;
}

std::string column_title(const std::string& text) {
  for (const std::string& line : lines_of(text)) {
    if (line.rfind("# Chromosome", 0) == 0) return line;
  }
  return "";
}

class JointscanTest : public EngineTest {
 protected:
  int run(const std::vector<std::string>& options, bool quiet = true) {
    std::vector<std::string> args = {"Jointscan", "-A",      "-V", "-i", "cross.dat",
                                     "-m",        "map.inp", "-o", "out"};
    if (!quiet) args.erase(args.begin() + 2);
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return jointscan_main(static_cast<int>(args.size()), argv.data());
  }

  static bool exists(const std::string& name) { return std::filesystem::exists(name); }
};

struct Layout {
  const char* cross;
  int hypothesis;
  const char* joint_columns;
  std::size_t joint_fields;
  const char* trait_columns;
  std::size_t trait_fields;
};

TEST_F(JointscanTest, HypothesesGiveTheirColumnLayouts) {
  const std::string title = "# Chromosome   Marker   MarkerName  Position   ";
  const Layout layouts[] = {
      {"B1", 10, " LR(H1:H0) ", 5, " LR(H1:H0)       a    ", 6},
      {"B1", 14, " LR(H1:H0)  LR( GxE )       a      ", 7, " LR(H1:H0)  LR( GxE )       a ", 7},
      {"SF2", 30, " LR(H3:H0) ", 5, " LR(H3:H0)       a3         d3     ", 7},
      {"SF2", 31, " LR(H3:H0)  LR(H3:H1)  LR(H1:H0) ", 7,
       " LR(H3:H0)  LR(H3:H1)  LR(H1:H0)      a3        d3         a1", 10},
      {"SF2", 32, " LR(H3:H0)  LR(H3:H2)  LR(H2:H0) ", 7,
       " LR(H3:H0)  LR(H3:H2)  LR(H2:H0)      a3        d3         d2", 10},
      {"SF2", 34, " LR(H3:H0)  LR( GxE )      a         d      ", 8,
       " LR(H3:H0)  LR( GxE )       a3        d3 ", 8},
      {"SF2", 20, "", 5, "", 7},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.hypothesis);
    JointCrossSpec spec;
    spec.cross = layout.cross;
    write_joint_cross(spec, "map.inp", "cross.dat");
    for (const char* name : {"out0", "out1", "out2"}) std::filesystem::remove(name);
    ASSERT_EQ(run({"-M", "3", "-t", "9", "-d", "5", "-I", std::to_string(layout.hypothesis)}), 0);
    const std::string joint = read_file("out0");
    EXPECT_EQ(column_title(joint), title + layout.joint_columns);
    const auto rows = result_rows(joint);
    ASSERT_EQ(rows.size(), 20u);  // 2 chromosomes, 5 intervals, 2 positions each
    double largest = 0.0;
    for (const auto& row : rows) {
      ASSERT_EQ(row.size(), layout.joint_fields);
      largest = std::max(largest, std::stod(row[4]));
    }
    EXPECT_GT(largest, 20.0);  // the QTL on chromosome 1
    for (const char* name : {"out1", "out2"}) {
      const std::string text = read_file(name);
      EXPECT_EQ(column_title(text), title + layout.trait_columns);
      for (const auto& row : result_rows(text)) ASSERT_EQ(row.size(), layout.trait_fields);
      EXPECT_EQ(text.find("nan"), std::string::npos);
    }
    EXPECT_NE(joint.find("-filetype Jointscan.out"), std::string::npos);
    EXPECT_EQ(joint.substr(joint.size() - 4), "\n-e\n");
  }
}

// -t 0 takes the traits named "+...", a number above the trait count every
// trait not named "-...", any other number that trait alone.
TEST_F(JointscanTest, TraitSelectionNamesTheTraitFiles) {
  JointCrossSpec spec;
  spec.trait_names = {"+a", "b", "-c", "d", "+e"};
  spec.additive = {0.8, 0.5, 0.0, -0.4, 0.3};
  spec.dominance = {0, 0, 0, 0, 0};
  write_joint_cross(spec, "map.inp", "cross.dat");
  struct Case {
    const char* trait;
    std::vector<int> files;
  };
  for (const Case& c : {Case{"9", {1, 2, 4, 5}}, Case{"0", {1, 5}}, Case{"4", {4}}}) {
    SCOPED_TRACE(c.trait);
    for (int i = 0; i <= 5; ++i) std::filesystem::remove("out" + std::to_string(i));
    ASSERT_EQ(run({"-M", "3", "-t", c.trait, "-c", "2", "-d", "5", "-I", "30"}), 0);
    for (int i = 1; i <= 5; ++i) {
      const bool expected = std::find(c.files.begin(), c.files.end(), i) != c.files.end();
      EXPECT_EQ(exists("out" + std::to_string(i)), expected) << i;
    }
    const std::string joint = read_file("out0");
    EXPECT_NE(
        joint.find("-traits     " + std::string(6 - std::to_string(c.files.size()).size(), ' ') +
                   std::to_string(c.files.size())),
        std::string::npos);
    EXPECT_EQ(result_rows(joint).size(), 10u);  // chromosome 2 only
  }
}

// With one trait the joint profile is the trait's profile and Intscan's
// interval-mapping profile of that trait: entry 1 of its rows (H0:H1 of a
// backcross, H0:H3 of an F2) or entry 8 (H0:H1 of an F2).
TEST_F(JointscanTest, OneTraitProfileEqualsTraitProfileAndIntscan) {
  struct Case {
    const char* cross;
    const char* hypothesis;
    std::size_t intscan_entry;
  };
  for (const Case c : {Case{"B1", "10", 1}, Case{"SF2", "30", 1}, Case{"SF2", "10", 8}}) {
    SCOPED_TRACE(c.cross);
    SCOPED_TRACE(c.hypothesis);
    JointCrossSpec spec;
    spec.cross = c.cross;
    write_joint_cross(spec, "map.inp", "cross.dat");
    for (const char* name : {"out0", "out2", "intscan.txt"}) std::filesystem::remove(name);
    ASSERT_EQ(run({"-M", "3", "-t", "2", "-d", "3", "-I", c.hypothesis}), 0);
    EXPECT_FALSE(exists("out1"));
    ASSERT_EQ(call_module(intscan_main, {"Intscan", "-A", "-V", "-i", "cross.dat", "-m", "map.inp",
                                         "-o", "intscan.txt", "-M", "3", "-t", "2", "-d", "3"}),
              ran_to_end(0));
    const auto joint = result_rows(read_file("out0"));
    const auto trait = result_rows(read_file("out2"));
    const auto intscan = result_rows(read_file("intscan.txt"));
    ASSERT_EQ(joint.size(), trait.size());
    ASSERT_EQ(joint.size(), intscan.size());
    ASSERT_FALSE(joint.empty());
    for (std::size_t r = 0; r < joint.size(); ++r) {
      EXPECT_EQ(joint[r][3], trait[r][3]);
      EXPECT_NEAR(std::stod(joint[r][3]), std::stod(intscan[r][2]), 1e-4);
      EXPECT_NEAR(std::stod(joint[r][4]), std::stod(trait[r][4]), 2e-4) << r;
      EXPECT_NEAR(std::stod(joint[r][4]), std::stod(intscan[r][2 + c.intscan_entry]), 2e-4) << r;
    }
  }
}

// An individual without a value of one analysed trait takes no part at all:
// the results equal those of the data without that individual.
TEST_F(JointscanTest, IndividualMissingOneTraitTakesNoPart) {
  JointCrossSpec spec;
  JointCross cross = write_joint_cross(spec, "map.inp", "cross.dat");
  cross.traits[1][0] = -1000001.0;
  write_joint_cross_data(spec, cross, "cross.dat");
  ASSERT_EQ(run({"-M", "3", "-t", "9", "-d", "5", "-I", "31"}), 0);
  const std::string with_missing = read_file("out0");

  JointCross reduced = cross;
  for (auto& trait : reduced.traits) trait.erase(trait.begin());
  reduced.genotypes.erase(reduced.genotypes.begin());
  JointCrossSpec smaller = spec;
  smaller.individuals -= 1;
  write_joint_cross_data(smaller, reduced, "cross.dat");
  std::filesystem::remove("out0");
  ASSERT_EQ(run({"-M", "3", "-t", "9", "-d", "5", "-I", "31"}), 0);
  EXPECT_EQ(result_rows(read_file("out0")), result_rows(with_missing));
}

// Two traits of which one is a linear function of the other: every fit fails
// at once (no pause for input), and the files hold the failure marks.
TEST_F(JointscanTest, SingularCovarianceGivesFailedFitsWithoutWaiting) {
  JointCrossSpec spec;
  JointCross cross = write_joint_cross(spec, "map.inp", "cross.dat");
  for (std::size_t i = 0; i < cross.traits[1].size(); ++i) {
    cross.traits[1][i] = 2.0 * cross.traits[0][i] + 3.0;
  }
  write_joint_cross_data(spec, cross, "cross.dat");
  set_input("\n\n\n");
  ASSERT_EQ(run({"-M", "3", "-t", "9", "-d", "5", "-I", "34"}), 0);
  for (const char* name : {"out0", "out1", "out2"}) {
    const auto rows = result_rows(read_file(name));
    ASSERT_EQ(rows.size(), 20u);
    for (const auto& row : rows) {
      EXPECT_EQ(row[4], "-666.0000");
      EXPECT_EQ(row[5], "-666.0000");
      for (std::size_t f = 3; f < row.size(); ++f) EXPECT_TRUE(std::isfinite(std::stod(row[f])));
    }
  }
  EXPECT_EQ(output().find("Type a <CR>"), std::string::npos);
}

// A trait whose values are all equal has no variance to fit: the rounding
// residue of its residuals once gave ratios of pure noise, alone and jointly.
TEST_F(JointscanTest, ATraitWithoutVarianceGivesFailedFits) {
  JointCrossSpec spec;
  JointCross cross = write_joint_cross(spec, "map.inp", "cross.dat");
  std::fill(cross.traits[1].begin(), cross.traits[1].end(), 0.1);
  write_joint_cross_data(spec, cross, "cross.dat");
  for (const char* trait : {"2", "9"}) {
    SCOPED_TRACE(trait);
    std::filesystem::remove("out0");
    ASSERT_EQ(run({"-M", "3", "-t", trait, "-d", "5", "-I", "30"}), 0);
    const auto rows = result_rows(read_file("out0"));
    ASSERT_EQ(rows.size(), 20u);
    for (const auto& row : rows) EXPECT_EQ(row[4], "-666.0000");
  }
}

// P(QQ) of a backcross individual at a point r_left right of a marker of
// genotype code `left` and r_right left of one of code `right` (fully typed).
double backcross_qq(int left, int right, double r_left, double r_right) {
  const double qq = (left == 1 ? 1 - r_left : r_left) * (right == 1 ? 1 - r_right : r_right);
  const double qh = (left == 0 ? 1 - r_left : r_left) * (right == 0 ? 1 - r_right : r_right);
  return qq / (qq + qh);
}

// A background point: a marker (offset 0) or a QTL given by its left marker
// and its distance to the right of it (Morgans).
struct Point {
  int chromosome;
  int marker;
  double offset;
};

// The backcross of the tests of the background models, with its ranking and
// QTL-model files: Stepscan ranks of trait 1 (forward-backward, the default
// method) make c1m1, c1m6 and c2m2 cofactors with 5 background parameters
// while c2m4 ranks too low; the QTL model has a QTL of trait 1 at 25 cM on
// chromosome 1 and one of trait 2 at 14 cM on chromosome 2, each given by its
// left marker and the fractions to both flanking markers.
class BackgroundModelTest : public JointscanTest {
 protected:
  void SetUp() override {
    JointscanTest::SetUp();
    spec_.cross = "B1";
    spec_.individuals = 150;
    spec_.missing_genotypes = 0.0;
    spec_.qtl_cm = 35.0;
    spec_.male_effect = 0.7;
    write_file("ranks.txt",
               ranking_header() +
                   ranking_section(2, 1,
                                   {{1, 1, 3, 9.0}, {1, 6, 2, 12.0}, {2, 2, 1, 20.0}, {2, 4, 6, 3.0}}));
    std::string model_file = "#        1234567   -filetype Locigen.out \n-start model\n-t 2\n";
    for (std::size_t q = 0; q < kQtls.size(); ++q) {
      model_file += FormatText("-k 1\n-number %d\n-l %d %d %d %.10f %.10f 0.3 0.0\n",
                               static_cast<int>(q + 1), static_cast<int>(q + 1),
                               kQtls[q].chromosome, kQtls[q].marker,
                               haldane_fraction_of_morgans(kQtls[q].offset),
                               haldane_fraction_of_morgans(spacing() - kQtls[q].offset));
    }
    write_file("model.txt", model_file + "-end model\n");
  }

  double spacing() const { return spec_.spacing_cm / 100.0; }

  // Runs the scan of chromosome 1 with the model and traits ("-t"), then
  // checks every row of the result file against an independent fit of the
  // mixture of the traits at its position: backcross priors from the
  // flanking markers, the background points outside the window of the
  // interval as covariates (a marker's genotype value, or a QTL's expected
  // value at its position), and for the other trait a dummy column of its
  // first category with the background points' interactions.
  void expect_rows_match_reference(int model, const std::string& trait, const std::string& file,
                                   const std::vector<Point>& background,
                                   const std::vector<int>& traits) {
    const JointCross cross = write_joint_cross(spec_, "map.inp", "cross.dat");
    auto genotype = [&](int i, int chromosome, int marker) {
      return cross.genotypes[static_cast<std::size_t>(i)][static_cast<std::size_t>(
          (chromosome - 1) * spec_.markers + marker - 1)];
    };
    std::filesystem::remove(file);
    ASSERT_EQ(run({"-S", "ranks.txt", "-E", "model.txt", "-M", std::to_string(model), "-n", "5",
                   "-w", "3", "-t", trait, "-c", "1", "-d", "4", "-I", "10"}),
              0);
    const auto rows = result_rows(read_file(file));
    ASSERT_EQ(rows.size(), 15u);  // 5 intervals of 10 cM, 3 positions each
    for (const auto& row : rows) {
      const int marker = std::stoi(row[1]);
      const double x = std::stod(row[3]) - (marker - 1) * spacing();
      const double window = 0.03;
      const double left_end = (marker - 1) * spacing() - window;
      const double right_end = marker * spacing() + window;
      MixtureData data;
      data.t = static_cast<int>(traits.size());
      data.y.resize(traits.size());
      data.class_effects = {{1}, {0}};
      const bool other_trait = !spec_.other_trait.empty();
      for (int i = 0; i < spec_.individuals; ++i) {
        // An individual whose other trait is unknown is left out.
        if (other_trait && std::string(other_trait_label(i)) == ".") continue;
        ++data.n;
        for (std::size_t k = 0; k < traits.size(); ++k) {
          data.y[k].push_back(cross.traits[static_cast<std::size_t>(traits[k] - 1)]
                                          [static_cast<std::size_t>(i)]);
        }
        const double p = backcross_qq(genotype(i, 1, marker), genotype(i, 1, marker + 1),
                                      haldane_fraction_of_morgans(x),
                                      haldane_fraction_of_morgans(spacing() - x));
        data.priors.push_back({p, 1.0 - p});
        // The first category met (individual 1's) has the dummy column.
        const double dummy = std::string(other_trait_label(i)) == other_trait_label(0) ? 1.0 : 0.0;
        std::vector<double> covariates = {1.0};
        if (other_trait) covariates.push_back(dummy);
        for (const Point& b : background) {
          const double position = (b.marker - 1) * spacing() + b.offset;
          if (b.chromosome == 1 && position >= left_end && position <= right_end) continue;
          const double value =
              1.0 + (b.offset == 0.0 ? genotype(i, b.chromosome, b.marker)
                                     : backcross_qq(genotype(i, b.chromosome, b.marker),
                                                    genotype(i, b.chromosome, b.marker + 1),
                                                    haldane_fraction_of_morgans(b.offset),
                                                    haldane_fraction_of_morgans(spacing() - b.offset)));
          covariates.push_back(value);
          if (other_trait) covariates.push_back(value * dummy);
        }
        data.covariates.push_back(covariates);
      }
      EXPECT_NEAR(std::stod(row[4]), fit_mixture_reference(data).ratio(), 1.5e-4)
          << row[1] << " " << row[3];
    }
  }

  static inline const std::vector<Point> kCofactors = {{1, 1, 0.0}, {1, 6, 0.0}, {2, 2, 0.0}};
  static inline const std::vector<Point> kQtls = {{1, 3, 0.05}, {2, 2, 0.04}};
  JointCrossSpec spec_;
};

// The joint likelihood ratio of interval mapping (model 3), of composite
// interval mapping with Stepscan cofactors (model 6, also with a categorical
// other trait) and with the QTL of both traits of a QTL model (model 7).
TEST_F(BackgroundModelTest, JointRatioMatchesIndependentFitWithEachBackground) {
  struct Case {
    int model;
    const char* other_trait;
  };
  for (const Case c : {Case{3, ""}, Case{6, ""}, Case{7, ""}, Case{6, "+sex"}}) {
    SCOPED_TRACE(c.model);
    SCOPED_TRACE(c.other_trait);
    spec_.other_trait = c.other_trait;
    const std::vector<Point> none;
    expect_rows_match_reference(c.model, "9", "out0",
                                c.model == 3 ? none : c.model == 6 ? kCofactors : kQtls, {1, 2});
    const std::string joint = read_file("out0");
    EXPECT_NE(joint.find(FormatText("\n-Model      %6d", c.model)), std::string::npos);
    if (c.model == 6) {
      EXPECT_NE(joint.find("\n\t    1     6       c1m6    2    0"), std::string::npos);
      EXPECT_NE(joint.find("\n\t    2     2       c2m2    1    0"), std::string::npos);
      EXPECT_EQ(joint.find("c2m4"), std::string::npos);
    }
  }
}

// A run of one trait takes that trait's QTL of a two-trait QTL model as its
// background, as interval mapping does; the QTL of the other trait (here on
// the scanned chromosome, outside every window but that of its interval)
// stays out.
TEST_F(BackgroundModelTest, OneTraitRunTakesTheQtlOfItsTraitOnly) {
  expect_rows_match_reference(7, "2", "out2", {kQtls[1]}, {2});
}

// Without "-V" the run reports the cofactors and the intervals on the
// console; the progress file names the interval in work.
TEST_F(JointscanTest, ConsoleAndProgressFile) {
  JointCrossSpec spec;
  write_joint_cross(spec, "map.inp", "cross.dat");
  write_file("ranks.txt", ranking_header() + ranking_section(2, 2, {{2, 3, 1, 9.0}}));
  ASSERT_EQ(run({"-S", "ranks.txt", "-M", "6", "-t", "9", "-c", "2", "-d", "5", "-I", "30"}, false),
            0);
  const std::string console = output();
  EXPECT_NE(console.find("\n# Cofactor usage           Cofactor ranks (at least one <= 5) for "
                         "traits\n\tChrom  Mark       Name   T(1) T(2)\n\t    2     3       c2m3 "
                         "   0    1\n#      End of cofactor table"),
            std::string::npos);
  EXPECT_NE(console.find("\nThe Current Mapping Interval is \nchromosome after marker named "
                         "\n     2              1 c2m1        \n     2              2 c2m2"),
            std::string::npos);
  EXPECT_EQ(read_file("MIscan.t~t"),
            "Chromosome 2 --- Marker 001\nChromosome 2 --- Marker 002\nChromosome 2 --- Marker "
            "003\nChromosome 2 --- Marker 004\nChromosome 2 --- Marker 005\n");
}

// Model 9: the data file of a multiple-regression module, with the number of
// sites written over its placeholder.
TEST_F(JointscanTest, RegressionInputCountsItsSites) {
  JointCrossSpec spec;
  const JointCross cross = write_joint_cross(spec, "map.inp", "cross.dat");
  ASSERT_EQ(run({"-M", "9", "-t", "9", "-d", "4", "-I", "30"}), 0);
  EXPECT_FALSE(exists("out0"));
  const std::string text = read_file("veltrix.zr");
  // The trait values with all their digits (the data file gives twelve
  // decimals).
  const std::size_t first = text.find("\n-Trait 1   +weight\n");
  ASSERT_NE(first, std::string::npos);
  const std::vector<std::string> values =
      words_of(text.substr(first + 20, text.find("\n-Trait 2") - first - 20));
  ASSERT_EQ(values.size(), cross.traits[0].size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_NEAR(std::stod(values[i]), cross.traits[0][i], 1e-11) << i;
  }
  int additive = 0;
  int dominance = 0;
  int sites = -1;
  for (const std::string& line : lines_of(text)) {
    if (line.find("-parameter additive") != std::string::npos) ++additive;
    if (line.find("-parameter dominance") != std::string::npos) ++dominance;
    if (line.rfind("-positions ", 0) == 0) sites = std::stoi(words_of(line)[1]);
  }
  // Sites every 4 cM from 0.01 cM over 50 cM on each of 2 chromosomes.
  EXPECT_EQ(additive, 26);
  EXPECT_EQ(dominance, 26);
  EXPECT_EQ(sites, 26);
  EXPECT_NE(text.find("\n-n             120      Sample Size"), std::string::npos);
  EXPECT_NE(text.find("\n-Trait 2   +height\n"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
