// Intscan's likelihood-ratio profiles against the reference mixture fit of
// the tests, for every background model, on a simulated backcross and F2.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/module_run.h"
#include "engine/modules/ranking_file.h"
#include "engine/modules/stepscan.h"
#include "foundation/format_text.h"
#include "intscan_fixture.h"
#include "ranking_fixture.h"
#include "scan_mixture_reference.h"

namespace engine {
namespace {

using testing::scan::fit_mixture;
using testing::scan::flanking_probabilities;
using testing::scan::MixtureReference;
using testing::scan::QtlEffects;
using testing::scan::ResultRow;
using testing::scan::ScanChromosome;
using testing::scan::ScanCross;
using testing::scan::ScanPosition;

constexpr double kWalk = 0.05;   // Morgans
constexpr double kWindow = 0.1;  // Morgans
constexpr int kCofactors = 3;

// Two chromosomes; the first with telomeres on both sides.
std::vector<ScanChromosome> test_map() {
  // No marker or QTL lies at the edge of a window, where rounding would decide.
  return {{{0.05, 0.17, 0.26, 0.40}, 0.05}, {{0.0, 0.13, 0.31}, 0.0}};
}

// With a category effect, three individuals' categories are unknown.
ScanCross test_cross(bool intercross, double category_effect = 0.0) {
  ScanCross cross = testing::scan::simulate_scan_cross(
      intercross, test_map(), {{1, 0.20, 1.2, 0.6}, {2, 0.12, 0.8, 0.0}}, 160,
      intercross ? 7u : 5u, category_effect);
  for (int i : {4, 57, 131}) {
    if (!cross.category.empty()) cross.category[i] = -1;
  }
  return cross;
}

// A marker or QTL whose genotype values make one background column.
struct Cofactor {
  int chromosome;
  int marker;                  // 1-based
  double qtl_position = -1.0;  // Morgans, for a background QTL
};

// Stepscan's ranks of the tests: markers (chromosome, marker, rank).
const std::vector<testing::RankedMarker> kRanks = {
    {1, 2, 1, 40.0}, {2, 2, 2, 20.0}, {1, 4, 3, 9.0}, {2, 3, 4, 5.0}};

// Single-marker statistics of the tests [chromosome][marker].
const std::vector<std::vector<double>> kMarkerLr = {{3.0, 12.0, -15.0, 1.0}, {2.0, 9.0, 4.0}};

// The QTL of the model file: (chromosome, left marker, offset in Morgans).
struct ModelQtl {
  int chromosome;
  int marker;
  double offset;
  int trait;
};
const std::vector<ModelQtl> kModelQtls = {{1, 2, 0.05, 1}, {2, 1, 0.04, 1}, {2, 2, 0.1, 2}};

double position_of(const ScanCross& cross, int chromosome, int marker) {
  return cross.chromosomes[chromosome - 1].markers[marker - 1];
}

bool outside(const ScanCross& cross, const ScanPosition& at, int chromosome, double position) {
  if (chromosome != at.chromosome) return true;
  const auto& markers = cross.chromosomes[chromosome - 1].markers;
  const double left = (at.left_marker >= 0 ? markers[at.left_marker] : 0.0) - kWindow;
  const double right = at.left_marker + 1 < static_cast<int>(markers.size())
                           ? markers[at.left_marker + 1] + kWindow
                           : 10000.0;
  return position < left || position > right;
}

// The background of a test interval under each model, by the rules of the
// models written out for the test's map.
std::vector<Cofactor> background(const ScanCross& cross, int model, const ScanPosition& at) {
  std::vector<Cofactor> chosen;
  const int chromosomes = static_cast<int>(cross.chromosomes.size());
  auto markers_on = [&](int c) {
    return static_cast<int>(cross.chromosomes[c - 1].markers.size());
  };
  auto strongest = [&](int c, int skip) {
    int best = 0;
    for (int m = 1; m <= markers_on(c); ++m) {
      if (m == skip) continue;
      if (best == 0 || std::fabs(kMarkerLr[c - 1][m - 1]) > std::fabs(kMarkerLr[c - 1][best - 1])) {
        best = m;
      }
    }
    return best;
  };
  const int flank = at.left_marker + 1;  // 1-based left marker, 0 for the telomere
  switch (model) {
    case 1:
      for (int c = 1; c <= chromosomes; ++c) {
        for (int m = 1; m <= markers_on(c); ++m) {
          if (c == at.chromosome && (m == flank || m == flank + 1)) continue;
          chosen.push_back({c, m});
        }
      }
      break;
    case 2:
      for (int c = 1; c <= chromosomes; ++c) {
        for (int m = 1; m <= markers_on(c) && c != at.chromosome; ++m) chosen.push_back({c, m});
      }
      break;
    case 4:
      for (int c = 1; c <= chromosomes; ++c) {
        if (c != at.chromosome) chosen.push_back({c, strongest(c, 0)});
      }
      break;
    case 5:
      for (int m = 1; m <= markers_on(at.chromosome); ++m) {
        if (outside(cross, at, at.chromosome, position_of(cross, at.chromosome, m))) {
          chosen.push_back({at.chromosome, m});
        }
      }
      for (int c = 1; c <= chromosomes; ++c) {
        if (c == at.chromosome) continue;
        const int first = strongest(c, 0);
        chosen.push_back({c, first});
        chosen.push_back({c, strongest(c, first)});
      }
      break;
    case 6:
      for (const testing::RankedMarker& ranked : kRanks) {
        if (ranked.rank <= kCofactors &&
            outside(cross, at, ranked.chromosome,
                    position_of(cross, ranked.chromosome, ranked.marker))) {
          chosen.push_back({ranked.chromosome, ranked.marker});
        }
      }
      break;
    case 7:
      for (const ModelQtl& qtl : kModelQtls) {
        const double position = position_of(cross, qtl.chromosome, qtl.marker) + qtl.offset;
        if (qtl.trait == 1 && outside(cross, at, qtl.chromosome, position)) {
          chosen.push_back({qtl.chromosome, qtl.marker, position});
        }
      }
      break;
    default:
      break;
  }
  return chosen;
}

// The genotype value of a background column for individual i: the marker's
// genotype code, or P(QQ) - P(qq) at a background QTL.
double cofactor_value(const ScanCross& cross, int i, const Cofactor& cofactor) {
  if (cofactor.qtl_position < 0.0)
    return cross.genotypes[i][cofactor.chromosome - 1][cofactor.marker - 1] - 1.0;
  const auto& markers = cross.chromosomes[cofactor.chromosome - 1].markers;
  const double left = markers[cofactor.marker - 1];
  const double length =
      (cofactor.marker < static_cast<int>(markers.size()) ? markers[cofactor.marker] : left + 0.1) -
      left;
  const std::vector<double> p = flanking_probabilities(
      cross, i, {cofactor.chromosome, cofactor.marker - 1, cofactor.qtl_position - left, length});
  return p[0] - p[2];
}

struct Reference {
  std::vector<MixtureReference> fits;  // backcross: H1; F2: H1, H2, H3
};

Reference reference_fits(const ScanCross& cross, const std::vector<Cofactor>& cofactors,
                         const ScanPosition& at) {
  std::vector<std::vector<double>> X;
  std::vector<double> y;
  std::vector<std::vector<double>> priors;
  for (int i = 0; i < cross.size(); ++i) {
    // Individuals without a trait value or a known category are left out.
    if (std::isnan(cross.trait[i]) || (!cross.category.empty() && cross.category[i] < 0)) continue;
    std::vector<double> row{1.0};
    for (const Cofactor& cofactor : cofactors) row.push_back(cofactor_value(cross, i, cofactor));
    if (!cross.category.empty()) row.push_back(cross.category[i] == cross.category[0] ? 1.0 : 0.0);
    X.push_back(row);
    y.push_back(cross.trait[i]);
    priors.push_back(flanking_probabilities(cross, i, at));
  }
  Reference reference;
  if (!cross.intercross) {
    reference.fits.push_back(fit_mixture(X, y, priors, QtlEffects::kBackcross));
  } else {
    for (QtlEffects effects : {QtlEffects::kAdditive, QtlEffects::kDominance, QtlEffects::kBoth}) {
      reference.fits.push_back(fit_mixture(X, y, priors, effects));
    }
  }
  return reference;
}

Reference reference_at(const ScanCross& cross, int model, const ScanPosition& at) {
  return reference_fits(cross, background(cross, model, at), at);
}

std::string ranking_file() {
  return testing::ranking_header() + testing::ranking_section(1, 1, {{1, 3, 1, 7.0}}) +
         testing::ranking_section(2, 1, kRanks);
}

std::string marker_lr_file() {
  std::string text = "\n-t    2 is the number of trait being analyzed (other).";
  text += "\n" + std::string(78, '-') + "\n" + std::string(78, '-') +
          "\n\n   Chrom.  Marker     b0         b1      -2ln(L0/L1)   F(1,n-2)      pr(F)\n" +
          std::string(78, '-');
  text += "\n01        1      0.000      0.000         99.000      1.000   0.500000000";
  text += "\n-t    1 is the number of trait being analyzed (weight).";
  text += "\n" + std::string(78, '-') + "\n" + std::string(78, '-') +
          "\n\n   Chrom.  Marker     b0         b1      -2ln(L0/L1)   F(1,n-2)      pr(F)\n" +
          std::string(78, '-');
  for (std::size_t c = 0; c < kMarkerLr.size(); ++c) {
    for (std::size_t m = 0; m < kMarkerLr[c].size(); ++m) {
      text +=
          FormatText("\n%.2d   %6d  %9.3f  %9.3f    %11.3f%11.3f   %11.9f", static_cast<int>(c + 1),
                     static_cast<int>(m + 1), 10.0, 0.5, kMarkerLr[c][m], 1.0, 0.5);
    }
  }
  return text + "\n";
}

std::string qtl_model_file(const ScanCross& cross) {
  std::string text =
      "#        1234567   -filetype Locigen.out \n#\n-start model\n-t     2   is the number of "
      "traits\n";
  for (int trait = 1; trait <= 2; ++trait) {
    int count = 0;
    for (const ModelQtl& qtl : kModelQtls) count += qtl.trait == trait;
    text += FormatText("-k     %d\n# for trait -number %d\n", count, trait);
    int number = 0;
    for (const ModelQtl& qtl : kModelQtls) {
      if (qtl.trait != trait) continue;
      const auto& markers = cross.chromosomes[qtl.chromosome - 1].markers;
      const double length = markers[qtl.marker] - markers[qtl.marker - 1];
      text += FormatText("-l\t %d\t %d\t %d\t %.9f\t %.9f\t 0.5\t 0.0\n", ++number, qtl.chromosome,
                         qtl.marker, testing::haldane_fraction_of_morgans(qtl.offset),
                         testing::haldane_fraction_of_morgans(length - qtl.offset));
    }
  }
  return text + "-end model\n";
}

class IntscanProfileTest : public testing::IntscanTest,
                           public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(IntscanProfileTest, ProfilesMatchTheReferenceFitAtEveryPosition) {
  const auto [intercross, model] = GetParam();
  const ScanCross cross = test_cross(intercross, model == 6 ? 0.7 : 0.0);
  testing::scan::write_scan_map(cross, "map.inp");
  testing::scan::write_scan_cross(cross, "cross.inp");
  write_file("tmp.00r", ranking_file());
  write_file("slope.lr", marker_lr_file());
  write_file("veltrix.eqt", qtl_model_file(cross));
  ASSERT_EQ(intscan({"-A",      "-V", "-i",       "cross.inp", "-m",
                     "map.inp", "-o", "out.qrt",  "-M",        std::to_string(model),
                     "-t",      "1",  "-d",       "5",         "-S",
                     "tmp.00r", "-l", "slope.lr", "-n",        std::to_string(kCofactors),
                     "-w",      "10"}),
            0);
  const std::vector<ResultRow> rows = testing::scan::read_result_rows("out.qrt");
  const std::vector<ScanPosition> positions = testing::scan::scan_positions(cross, kWalk);
  ASSERT_EQ(rows.size(), positions.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const ScanPosition& at = positions[k];
    const ResultRow& row = rows[k];
    SCOPED_TRACE(
        FormatText("chromosome %d, marker %d, x %.4f", at.chromosome, at.left_marker + 1, at.x));
    ASSERT_EQ(row.chromosome, at.chromosome);
    ASSERT_EQ(row.marker, at.left_marker + 1);
    const double start =
        at.left_marker >= 0 ? cross.chromosomes[at.chromosome - 1].markers[at.left_marker] : 0.0;
    EXPECT_NEAR(row.position, start + at.x, 1e-4);
    const Reference reference = reference_at(cross, model, at);
    if (!intercross) {
      EXPECT_NEAR(row.entry[1], reference.fits[0].lr, 1e-4);
      EXPECT_NEAR(row.entry[4], reference.fits[0].a, 1e-3);
    } else {
      const MixtureReference& h1 = reference.fits[0];
      const MixtureReference& h2 = reference.fits[1];
      const MixtureReference& h3 = reference.fits[2];
      EXPECT_NEAR(row.entry[8], h1.lr, 1e-4);
      EXPECT_NEAR(row.entry[4], h1.a, 1e-3);
      EXPECT_NEAR(row.entry[9], h2.lr, 1e-4);
      EXPECT_NEAR(row.entry[1], h3.lr, 1e-4);
      EXPECT_NEAR(row.entry[2], h3.lr - h1.lr, 1e-4);
      EXPECT_NEAR(row.entry[3], h3.lr - h2.lr, 1e-4);
      EXPECT_NEAR(row.entry[5], h3.a, 1e-3);
      EXPECT_NEAR(row.entry[7], h3.d, 1e-3);
    }
  }
}

// Composite interval mapping after a real Stepscan run: the cofactors are the
// markers of the ranking Stepscan wrote, ranked at most `-n`, outside the
// window.
TEST_F(IntscanProfileTest, CompositeMappingTakesItsCofactorsFromStepscansRanking) {
  const ScanCross cross = test_cross(false);
  testing::scan::write_scan_map(cross, "map.inp");
  testing::scan::write_scan_cross(cross, "cross.inp");
  const EngineState& state = engine_state();
  ASSERT_EQ(call_module(stepscan_main,
                        {"Stepscan", "-V", "-A", "-i", "cross.inp", "-o", "tmp.00r", "-m",
                         "map.inp", "-M", "0", "-t", "1", "-F", "0.1", "-B", "0.1"},
                        {nullptr, state.output, state.errors}),
            testing::ran_to_end(0));
  std::vector<RankingSection> sections;
  ASSERT_TRUE(read_ranking_sections("tmp.00r", sections));
  ASSERT_EQ(sections.size(), 1u);
  std::vector<testing::RankedMarker> ranks;
  for (const RankingRow& row : sections[0].rows) {
    if (row.rank <= 2) ranks.push_back({row.chromosome, row.marker, row.rank, row.statistic});
  }
  ASSERT_EQ(ranks.size(), 2u);

  // Stepscan leaves its method in the resource file, and Intscan reads that
  // section.
  ASSERT_EQ(intscan({"-A", "-V", "-i", "cross.inp", "-m", "map.inp", "-o", "out.qrt", "-M", "6",
                     "-t", "1",  "-d", "5",         "-S", "tmp.00r", "-n", "2",       "-w", "10"}),
            0);
  EXPECT_THAT(read_file("out.qrt"), ::testing::HasSubstr("\n-Model           6      Model"));
  const std::vector<ResultRow> rows = testing::scan::read_result_rows("out.qrt");
  const std::vector<ScanPosition> positions = testing::scan::scan_positions(cross, kWalk);
  ASSERT_EQ(rows.size(), positions.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    std::vector<Cofactor> cofactors;
    for (const testing::RankedMarker& ranked : ranks) {
      if (outside(cross, positions[k], ranked.chromosome,
                  position_of(cross, ranked.chromosome, ranked.marker))) {
        cofactors.push_back({ranked.chromosome, ranked.marker});
      }
    }
    const MixtureReference reference = reference_fits(cross, cofactors, positions[k]).fits[0];
    EXPECT_NEAR(rows[k].entry[1], reference.lr, 1e-4) << "position " << k;
  }
}

// Beside a marker of a fully typed F2 the QTL genotype is the marker's, so
// the additive-only model (QQ 2a, Qq a, qq 0) is the regression of the trait
// on the marker's QTL-allele count: its likelihood ratio is n ln(RSS0 /
// RSS1) and its slope is a. (The first position lies 0.0001 Morgans off the
// marker, where another genotype keeps a prior of up to 2e-3 for individuals
// whose flanking markers differ; with effects of a third of the error's
// deviation this moves the ratio by less than 0.01.)
TEST_F(IntscanProfileTest, AdditiveOnlyFitBesideAMarkerIsTheRegressionOnTheAlleleCount) {
  const ScanCross cross = testing::scan::simulate_scan_cross(
      true, test_map(), {{1, 0.20, 0.35, 0.2}, {2, 0.12, 0.3, 0.0}}, 160, 7u);
  testing::scan::write_scan_map(cross, "map.inp");
  testing::scan::write_scan_cross(cross, "cross.inp");
  ASSERT_EQ(intscan({"-A", "-V", "-i", "cross.inp", "-m", "map.inp", "-o", "out.qrt", "-M", "3",
                     "-t", "1", "-d", "5"}),
            0);
  const std::vector<ResultRow> rows = testing::scan::read_result_rows("out.qrt");
  const std::vector<ScanPosition> positions = testing::scan::scan_positions(cross, kWalk);
  ASSERT_EQ(rows.size(), positions.size());
  const double n = cross.size();
  int markers = 0;
  double strongest = 0.0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const ScanPosition& at = positions[k];
    if (at.left_marker < 0 || at.x > 0.001) continue;
    SCOPED_TRACE(FormatText("chromosome %d, marker %d", at.chromosome, at.left_marker + 1));
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0, syy = 0.0;
    for (int i = 0; i < cross.size(); ++i) {
      const double x = cross.genotypes[i][at.chromosome - 1][at.left_marker];
      const double y = cross.trait[i];
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
      syy += y * y;
    }
    const double sxx_c = sxx - sx * sx / n;
    const double sxy_c = sxy - sx * sy / n;
    const double rss0 = syy - sy * sy / n;
    const double rss1 = rss0 - sxy_c * sxy_c / sxx_c;
    const double lr = n * std::log(rss0 / rss1);
    EXPECT_NEAR(rows[k].entry[8], lr, 0.01);
    EXPECT_NEAR(rows[k].entry[4], sxy_c / sxx_c, 0.001);
    ++markers;
    strongest = std::max(strongest, lr);
  }
  EXPECT_EQ(markers, 6);
  EXPECT_GT(strongest, 10.0);
}

// The hypotheses are nested (H0 in H1 and H2, both in H3), so on an F2 with
// missing genotypes, where the QTL genotype is uncertain everywhere, no
// likelihood ratio between them is below zero and H0:H1 is not above H0:H3;
// with the intercept alone and with a background of cofactors.
TEST_F(IntscanProfileTest, NestedRatiosOfAnF2WithMissingGenotypesAreOrdered) {
  ScanCross cross = test_cross(true);
  std::mt19937 random(31);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (auto& genome : cross.genotypes) {
    for (auto& chromosome : genome) {
      for (int& g : chromosome) {
        if (uniform(random) < 0.3) g = -1;
      }
    }
  }
  testing::scan::write_scan_map(cross, "map.inp");
  testing::scan::write_scan_cross(cross, "cross.inp");
  for (const char* model : {"3", "1"}) {
    SCOPED_TRACE(model);
    std::remove("out.qrt");
    ASSERT_EQ(intscan({"-A", "-V", "-i", "cross.inp", "-m", "map.inp", "-o", "out.qrt", "-M", model,
                       "-t", "1", "-d", "2"}),
              0);
    const std::vector<ResultRow> rows = testing::scan::read_result_rows("out.qrt");
    ASSERT_GT(rows.size(), 30u);
    double strongest = 0.0;
    for (const ResultRow& row : rows) {
      SCOPED_TRACE(FormatText("chromosome %d, marker %d, position %.4f", row.chromosome, row.marker,
                              row.position));
      EXPECT_GE(row.entry[8], 0.0);           // H0:H1
      EXPECT_GE(row.entry[9], 0.0);           // H0:H2
      EXPECT_GE(row.entry[2], 0.0);           // H1:H3
      EXPECT_LE(row.entry[8], row.entry[1]);  // H0:H1 <= H0:H3
      EXPECT_NEAR(row.entry[2], row.entry[1] - row.entry[8], 1e-5);
      strongest = std::max(strongest, row.entry[8]);
    }
    EXPECT_GT(strongest, 10.0);
  }
}

INSTANTIATE_TEST_SUITE_P(BackcrossAndF2, IntscanProfileTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(1, 2, 3, 4, 5, 6, 7)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                           return std::string(std::get<0>(info.param) ? "F2" : "Backcross") +
                                  "Model" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace engine
