/*
 * Runs stepwise marker regression through stepscan_main and compares the ranking it writes with
 * one worked out again by plain least squares. A test builds a simulated cross in memory,
 * write_files() puts it on disk, run() calls the module on those files, and section() parses
 * ranks.txt. The expected order, F statistics and degrees of freedom come from the same in-memory
 * cross through rss() and the helpers built on it. The cross must therefore be finished before
 * write_files(): a later change would reach the expectations but not the module.
 */
#include "engine/modules/stepscan.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "engine/core/engine_state.h"
#include "engine/core/module_run.h"
#include "regression_fixtures.h"

namespace engine::testing {
namespace {

using Marker = std::pair<int, int>;  // chromosome, marker

class StepscanTest : public EngineTest {
 protected:
  void write_files() {
    write_map_file(cross, "map.inp");
    write_cross_file(cross, "cross.inp");
  }

  // The test's own options are appended after the fixed ones and no shell reads them. The return
  // value is the module's exit code. The ranking goes to ranks.txt, a name shared by successive
  // runs, so a test that runs twice removes the file in between.
  int run(const std::vector<std::string>& options) {
    std::vector<std::string> args = {"Stepscan", "-A",        "-V", "-i",     "cross.inp",
                                     "-o",       "ranks.txt", "-m", "map.inp"};
    args.insert(args.end(), options.begin(), options.end());
    return call_module(stepscan_main, args,
                       {nullptr, engine_state().output, engine_state().errors})
        .code;
  }

  // The only ranking section of the output file.
  RankingFileSection section() {
    const std::vector<RankingFileSection> sections = read_ranking_file("ranks.txt");
    // EXPECT is used because an ASSERT needs a function that returns void. The test carries on
    // after a failure here, so an empty section stands in where front() on an empty vector would
    // be undefined.
    EXPECT_EQ(sections.size(), 1u);
    return sections.empty() ? RankingFileSection{} : sections.front();
  }

  // The individuals with a value of trait t (0-based) and of every '+'
  // other trait.
  std::vector<int> present(int t) const {
    std::vector<int> rows;
    for (int i = 0; i < cross.size(); ++i) {
      // A trait value counts as unknown when it is a NaN, while an other trait marks an unknown
      // value with the text ".". The rows come out in rising order, and rss() builds y and its
      // columns from this one list, so element j means the same individual in each of them.
      bool known = !std::isnan(cross.traits[t][i]);
      for (std::size_t o = 0; o < cross.other_names.size(); ++o) {
        if (cross.other_names[o][0] == '+' && cross.other_values[o][i] == ".") known = false;
      }
      if (known) rows.push_back(i);
    }
    return rows;
  }

  // The residual sum of squares of trait t on the intercept, the markers (k
  // columns each: x and, for k = 2, 0.5 - |x|) and the dummy columns of the
  // '+' other traits, computed independently of the module.
  double rss(int t, const std::vector<Marker>& markers, int k = 1) const {
    const std::vector<int> rows = present(t);
    std::vector<std::vector<double>> columns;
    std::vector<double> y;
    for (const int i : rows) y.push_back(cross.traits[t][i]);
    columns.emplace_back(rows.size(), 1.0);
    for (const auto& [c, m] : markers) {
      std::vector<double> additive;
      std::vector<double> dominance;
      for (const int i : rows) {
        additive.push_back(expected_value(cross, i, c, m));
        // With additive values -1, 0 and 1 the dominance column reads -0.5, 0.5 and -0.5, so it
        // separates the heterozygote from both homozygotes, which a straight line in x cannot do.
        dominance.push_back(0.5 - std::abs(additive.back()));
      }
      columns.push_back(additive);
      if (k == 2) columns.push_back(dominance);
    }
    for (std::size_t o = 0; o < cross.other_names.size(); ++o) {
      if (cross.other_names[o][0] != '+') continue;
      std::vector<std::string> labels;  // in order of first appearance
      for (const std::string& label : cross.other_values[o]) {
        if (label != "." && std::find(labels.begin(), labels.end(), label) == labels.end()) {
          labels.push_back(label);
        }
      }
      // L labels give L - 1 columns. A column for the last label would make the dummies add up to
      // the intercept on rows without unknown labels, leaving the fit without a unique solution.
      // Labels F and M thus give one column, 1 for whichever was seen first. Writing l + 1 <
      // size() also keeps an empty list from wrapping around, as the unsigned size() - 1 would.
      for (std::size_t l = 0; l + 1 < labels.size(); ++l) {
        std::vector<double> dummy;
        for (const int i : rows) dummy.push_back(cross.other_values[o][i] == labels[l] ? 1.0 : 0.0);
        columns.push_back(dummy);
      }
    }
    return least_squares_rss(columns, y);
  }

  // The order, by chromosome and then by marker, matters to independent_forward(): between
  // candidates that tie, the earlier one in this list wins. Both numbers start at 1.
  std::vector<Marker> all_markers() const {
    std::vector<Marker> markers;
    for (int c = 1; c <= cross.chromosomes; ++c) {
      for (int m = 1; m <= cross.markers; ++m) markers.emplace_back(c, m);
    }
    return markers;
  }

  // Takes a copy, so the caller's rows keep the order of the file. That order is by genome
  // position, which means an index into the unsorted rows says nothing about rank.
  static std::vector<RankingFileRow> by_rank(std::vector<RankingFileRow> rows) {
    std::sort(rows.begin(), rows.end(),
              [](const RankingFileRow& a, const RankingFileRow& b) { return a.rank < b.rank; });
    return rows;
  }

  // For a backward ranking this rebuilds the model as it stood just before the marker of rank
  // up_to_rank left. With up_to_rank 3 the result holds the markers ranked 1, 2 and 3.
  static std::vector<Marker> markers_of(const std::vector<RankingFileRow>& rows, int up_to_rank) {
    std::vector<Marker> markers;
    for (const RankingFileRow& row : rows) {
      if (row.rank <= up_to_rank) markers.emplace_back(row.chromosome, row.marker);
    }
    std::sort(markers.begin(), markers.end());
    return markers;
  }

  // The forward entry order and statistics, computed independently: at each
  // step the marker with the largest F = nu (RSS0 / RSS1 - 1) among those not
  // yet in the model, nu = n - c(s); `dummies` is D.
  struct Entry {
    Marker marker;
    double F;
    int nu;
  };
  std::vector<Entry> independent_forward(int t, int k, int dummies, int steps) const {
    std::vector<Entry> entries;
    std::vector<Marker> model;
    const int n = static_cast<int>(present(t).size());
    double rss0 = rss(t, model, k);
    for (int s = 1; s <= steps; ++s) {
      // The parameters counted after step s are the intercept, the dummies and k columns for each
      // entered marker. With n = 200, no dummies and k = 1, step 1 has nu = 200 - 2 = 198; with k
      // = 2 it would be 197.
      const int nu = n - (1 + dummies + k * s);
      // Marker {0, 0} cannot occur in the data, where numbering starts at 1, so it means that no
      // candidate has improved the fit yet. The check of marker.first after the loop relies on
      // this.
      Entry best{{0, 0}, 0.0, nu};
      double best_rss = rss0;
      for (const Marker& candidate : all_markers()) {
        if (std::find(model.begin(), model.end(), candidate) != model.end()) continue;
        std::vector<Marker> larger = model;
        larger.push_back(candidate);
        const double rss1 = rss(t, larger, k);
        const double F = nu * (rss0 / rss1 - 1.0);
        // A candidate has to beat the best F by more than rounding noise, so markers with equal
        // columns resolve to the first in list order. The absolute 1e-9 covers the start, where
        // best.F is 0: a marker that adds nothing may show an F of about 1e-13 and must not enter.
        if (F > best.F * (1.0 + 1e-9) + 1e-9) {
          best = {candidate, F, nu};
          best_rss = rss1;
        }
      }
      if (best.marker.first == 0) break;
      entries.push_back(best);
      model.push_back(best.marker);
      // The residual sum of the enlarged model becomes the baseline of the next step, so each F
      // measures only what the newest marker adds to those already entered.
      rss0 = best_rss;
    }
    return entries;
  }

  void expect_forward_ranking(const std::vector<RankingFileRow>& rows, int t, int k, int dummies) {
    // The number of steps is taken from the module's own rows. This helper therefore checks order,
    // statistics and degrees of freedom, but not whether selection ended at the right step; a test
    // that cares about the length has to check it separately.
    const std::vector<Entry> entries =
        independent_forward(t, k, dummies, static_cast<int>(rows.size()));
    // Must be fatal, since the loop below indexes entries by the position in ranked. The
    // independent search can come back shorter when no marker improves the fit any further.
    ASSERT_EQ(entries.size(), rows.size());
    const std::vector<RankingFileRow> ranked = by_rank(rows);
    const int n = static_cast<int>(present(t).size());
    for (std::size_t s = 0; s < ranked.size(); ++s) {
      SCOPED_TRACE(::testing::Message() << "step " << s + 1);
      EXPECT_EQ(ranked[s].rank, static_cast<int>(s) + 1);
      EXPECT_EQ(Marker(ranked[s].chromosome, ranked[s].marker), entries[s].marker);
      EXPECT_NEAR(ranked[s].statistic, entries[s].F, 1e-5 + 1e-8 * entries[s].F);
      EXPECT_EQ(ranked[s].dof, n - dummies - k * ranked[s].rank - 1);
    }
  }

  // A backcross of 200 on two chromosomes of 8 markers 10 cM apart with QTL
  // at markers 1-3 and 2-6, and isolated missing genotypes.
  void two_qtl_backcross() {
    // The seed fixes the generator's sequence, but the standard leaves the algorithms of the
    // distributions to the library, so another standard library may draw other data. The order of
    // the calls counts too: the trait is added before genotypes are blanked, so it is made while
    // they are still in place.
    std::mt19937 random(20240501);
    cross = simulate_regression_data("B1", 200, 2, 8, 10.0, random);
    add_trait(cross, "yield", {{1, 3, 1.5}, {2, 6, 1.2}}, random);
    blank_isolated_genotypes(random, 25);
  }

  // Sets `count` genotypes missing, each between two typed neighbours.
  void blank_isolated_genotypes(std::mt19937& random, int count) {
    std::uniform_int_distribution<int> individual(0, cross.size() - 1);
    std::uniform_int_distribution<int> chromosome(1, cross.chromosomes);
    // Leaves out the first and last marker of a chromosome, so m - 1 and m + 1 exist on the same
    // chromosome. This needs at least three markers per chromosome.
    std::uniform_int_distribution<int> marker(2, cross.markers - 1);
    while (count > 0) {
      const int i = individual(random);
      const int c = chromosome(random);
      const int m = marker(random);
      std::vector<int>& g = cross.genotypes[i];
      // Rejecting a draw when it or a neighbour is already blank keeps two adjacent markers from
      // both being blanked. A rejected draw does not lower count, so the loop ends only after
      // count successes; count has to stay well below the number of inner genotypes, as 25 does
      // against 200 * 2 * 6 = 2400.
      if (g[cross.index(c, m - 1)] == kMissingGenotype ||
          g[cross.index(c, m)] == kMissingGenotype ||
          g[cross.index(c, m + 1)] == kMissingGenotype) {
        continue;
      }
      g[cross.index(c, m)] = kMissingGenotype;
      --count;
    }
  }

  // Index order differs between the members: traits and other_values go by trait first and
  // individual second, while genotypes goes by individual first and then by index(c, m). Traits
  // are counted from 0 here but from 1 in the -t option.
  RegressionData cross;
};

// Has to match the positions that two_qtl_backcross() gives to add_trait().
const std::set<Marker> kQtlMarkers = {{1, 3}, {2, 6}};

// Returns a set because the tests only require that the two QTL markers take ranks 1 and 2, not
// which of them comes first.
std::set<Marker> first_two(const std::vector<RankingFileRow>& rows) {
  std::set<Marker> markers;
  for (const RankingFileRow& row : rows) {
    if (row.rank <= 2) markers.emplace(row.chromosome, row.marker);
  }
  return markers;
}

TEST_F(StepscanTest,
       ForwardSelectionRanksTheQtlMarkersFirstWithTheStatisticsOfAnIndependentRegression) {
  two_qtl_backcross();
  write_files();
  ASSERT_EQ(run({"-M", "0", "-t", "1"}), 0);
  const RankingFileSection ranking = section();
  EXPECT_EQ(ranking.title, "-Forward Stepwise regression analysis for -trait 1");
  EXPECT_EQ(ranking.dof_line, "# 1 DOF in the numerator: The given DOF is for the denominator...");
  EXPECT_EQ(ranking.columns, "Chromosome    Marker      Rank         F-Stat      DOF");
  EXPECT_EQ(first_two(ranking.rows), kQtlMarkers);
  EXPECT_GE(ranking.rows.size(), 2u);
  expect_forward_ranking(ranking.rows, 0, 1, 0);
  // The rows follow the genome list, not the ranks.
  for (std::size_t j = 1; j < ranking.rows.size(); ++j) {
    EXPECT_LT(Marker(ranking.rows[j - 1].chromosome, ranking.rows[j - 1].marker),
              Marker(ranking.rows[j].chromosome, ranking.rows[j].marker));
  }
}

TEST_F(StepscanTest,
       BackwardEliminationKeepsTheQtlMarkersLongestWithTheStatisticsOfAnIndependentRegression) {
  two_qtl_backcross();
  write_files();
  ASSERT_EQ(run({"-M", "1", "-t", "1"}), 0);
  const RankingFileSection ranking = section();
  EXPECT_EQ(ranking.title, "-Backward Stepwise regression analysis for -trait 1");
  ASSERT_EQ(ranking.rows.size(), 16u);
  EXPECT_EQ(first_two(ranking.rows), kQtlMarkers);
  const int n = cross.size();
  for (const RankingFileRow& row : ranking.rows) {
    SCOPED_TRACE(::testing::Message() << "rank " << row.rank);
    // The marker of rank r left the model of the markers ranked 1..r, as the
    // one whose removal raised the residual sum of squares least.
    const std::vector<Marker> model = markers_of(ranking.rows, row.rank);
    const double full = rss(0, model);
    // Intercept plus one column per marker still in the model. At rank 16 that is 17 parameters,
    // so n - c is 200 - 17 = 183, the same number the DOF column must show.
    const int c = 1 + row.rank;
    double smallest = 1e300;
    double own = 0.0;
    for (const Marker& marker : model) {
      std::vector<Marker> reduced = model;
      reduced.erase(std::find(reduced.begin(), reduced.end(), marker));
      const double F = (n - c) * (rss(0, reduced) - full) / full;
      smallest = std::min(smallest, F);
      if (marker == Marker(row.chromosome, row.marker)) own = F;
    }
    EXPECT_NEAR(row.statistic, own, 1e-5 + 1e-8 * own);
    // Compared with a tolerance instead of by identity of the marker: when two removals cost
    // nearly the same, rounding may decide which one the module picks, and either choice is
    // acceptable.
    EXPECT_NEAR(own, smallest, 1e-9 * (1.0 + smallest));
    EXPECT_EQ(row.dof, n - row.rank - 1);
  }
}

TEST_F(StepscanTest, ForwardBackwardEntersWhilePBelowPinAndDropsMarkersAbovePoutInTheFinalCheck) {
  two_qtl_backcross();
  write_files();
  // These two values are repeated as text in the options of the run below, so both places must
  // change together. p_in is the looser one, which lets a marker enter and still fail the final
  // check.
  const double p_in = 0.5;
  const double p_out = 0.05;
  ASSERT_EQ(run({"-M", "2", "-t", "1", "-F", "0.5", "-B", "0.05"}), 0);
  const RankingFileSection ranking = section();
  EXPECT_EQ(ranking.title, "-FB Stepwise regression analysis for -trait 1");
  EXPECT_EQ(first_two(ranking.rows), kQtlMarkers);

  // Independently: enter in forward order while p <= p(Fin); when a marker
  // fails, test each entered marker against the model of all of them.
  const std::vector<Entry> forward = independent_forward(0, 1, 0, 16);
  std::vector<Entry> entered;
  for (const Entry& entry : forward) {
    if (f_tail_one_df(entry.F, entry.nu) > p_in) break;
    entered.push_back(entry);
  }
  ASSERT_LT(entered.size(), 16u) << "the final check must run";
  std::vector<Marker> model;
  for (const Entry& entry : entered) model.push_back(entry.marker);
  const int n = cross.size();
  const double nu = n - 1 - static_cast<double>(model.size());
  const double full = rss(0, model);
  std::map<Marker, int> kept;  // marker -> its entry step
  int dropped = 0;
  for (std::size_t s = 0; s < model.size(); ++s) {
    // Each test starts again from the whole model, so the verdict on one marker does not depend on
    // another having been dropped. Two markers that explain the same variation can therefore both
    // fail.
    std::vector<Marker> reduced = model;
    reduced.erase(reduced.begin() + static_cast<std::ptrdiff_t>(s));
    const double F = nu * (rss(0, reduced) - full) / full;
    if (f_tail_one_df(F, nu) <= p_out) {
      kept[model[s]] = static_cast<int>(s) + 1;
    } else {
      ++dropped;
    }
  }
  EXPECT_GT(dropped, 0) << "the data should let the final check drop a marker";
  ASSERT_EQ(ranking.rows.size(), kept.size());
  for (const RankingFileRow& row : ranking.rows) {
    const Marker marker(row.chromosome, row.marker);
    ASSERT_EQ(kept.count(marker), 1u);
    // Kept markers hold on to their entry step and to the F they had on entry, not the F of the
    // final check. If step 3 is dropped, the ranks read 1, 2, 4, which is why rank - 1 indexes
    // entered and not the kept rows.
    EXPECT_EQ(row.rank, kept[marker]);
    EXPECT_NEAR(row.statistic, entered[row.rank - 1].F, 1e-5 + 1e-8 * row.statistic);
  }
}

TEST_F(StepscanTest, ForwardBackwardWithNoMarkerBelowPinWritesAnEmptySection) {
  std::mt19937 random(7);
  cross = simulate_regression_data("B1", 60, 1, 6, 10.0, random);
  add_trait(cross, "noise", {}, random);
  write_files();
  // The trait has no QTL and the entry limit is one in a million, so no marker should pass. The
  // last two arguments reach call_module() as plain strings, not as a redirection.
  ASSERT_EQ(run({"-M", "2", "-t", "1", "-F", "0.000001", ">", "NULL"}), 0);
  EXPECT_TRUE(section().rows.empty());
  EXPECT_NE(read_file("ranks.txt").find("-------              -start              -end\n"),
            std::string::npos);
}

TEST_F(StepscanTest, UpperBoundLimitsTheStepsAndTheProgressFileCountsDown) {
  std::mt19937 random(11);
  cross = simulate_regression_data("B1", 80, 2, 10, 10.0, random);
  add_trait(cross, "yield", {{1, 4, 1.0}, {2, 2, 1.0}, {2, 9, 1.0}, {1, 9, 1.0}}, random);
  write_files();
  ASSERT_EQ(run({"-M", "0", "-t", "1", "-u", "3"}), 0);
  const RankingFileSection ranking = section();
  ASSERT_EQ(ranking.rows.size(), 3u);
  std::set<int> ranks;
  for (const RankingFileRow& row : ranking.rows) ranks.insert(row.rank);
  EXPECT_EQ(ranks, (std::set<int>{1, 2, 3}));
  // The number counts the steps left including the current one, so a bound of 3 gives 3, 2, 1.
  EXPECT_EQ(read_file("Swq.t~t"),
            "Regression Step --- 003\nRegression Step --- 002\nRegression Step --- 001\n");
}

TEST_F(StepscanTest, BackwardBecomesForwardWhenTheBoundIsBelowTheMarkerCount) {
  two_qtl_backcross();
  write_files();
  // The bound of 5 is below the 16 markers that a backward start would need. The log counts 17
  // parameters, the 16 markers plus the intercept, and the resource file must hold method 0, the
  // one carried out, not the requested 1.
  ASSERT_EQ(run({"-M", "1", "-t", "1", "-u", "5"}), 0);
  const RankingFileSection ranking = section();
  EXPECT_EQ(ranking.title, "-Forward Stepwise regression analysis for -trait 1");
  EXPECT_EQ(ranking.rows.size(), 5u);
  const std::string log = read_file("veltrix.log");
  EXPECT_NE(log.find("\n\nToo many variables to do backward stepwise regression...doing forward "
                     "stepwise regression instead."
                     "\n\tMinimum sample size over selected traits:        200"
                     "\n\tMarkers    in first step of regression:           16"
                     "\n\tParameters in first step of regression:           17\n\n"),
            std::string::npos);
  // The resource file carries the method of the ranking to the next scan.
  EXPECT_NE(read_file("veltrix.rc").find("\n-swqM                 0"), std::string::npos);
}

TEST_F(StepscanTest, ConvertedRanksHaveTheirOwnTitlesAndTheSampleSizeInTheLastColumn) {
  two_qtl_backcross();
  write_files();
  ASSERT_EQ(run({"-M", "3", "-t", "1", "-u", "2"}), 0);
  const std::string text = read_file("ranks.txt");
  EXPECT_NE(text.find("\n#\n-Intscan  analysis converted to ranks for -trait 1\n# 1 DOF"),
            std::string::npos);
  EXPECT_NE(text.find("\nChromosome    Marker      WhichQTL     LRStat      Model\n"),
            std::string::npos);
  EXPECT_NE(text.find("              -start ranks\n"), std::string::npos);
  EXPECT_NE(text.find("              -end  ranks\n"), std::string::npos);
  const RankingFileSection ranking = section();
  ASSERT_EQ(ranking.rows.size(), 2u);
  for (const RankingFileRow& row : ranking.rows) EXPECT_EQ(row.dof, 200);
}

TEST_F(StepscanTest, IntercrossUsesTwoColumnsPerMarker) {
  std::mt19937 random(99);
  cross = simulate_regression_data("SF2", 150, 2, 6, 15.0, random);
  add_trait(cross, "height", {{1, 2, 1.0, 1.0}, {2, 5, 0.2, 1.5}}, random);
  write_files();
  ASSERT_EQ(run({"-M", "0", "-t", "1"}), 0);
  const RankingFileSection ranking = section();
  EXPECT_EQ(ranking.dof_line, "# 2 DOF in the numerator: The given DOF is for the denominator...");
  EXPECT_EQ(first_two(ranking.rows), (std::set<Marker>{{1, 2}, {2, 5}}));
  // Two columns per marker take two degrees of freedom a step: rank 1 has 150 - 2 - 1 = 147 and
  // rank 2 has 145.
  expect_forward_ranking(ranking.rows, 0, 2, 0);
}

TEST_F(StepscanTest, ExplanatoryFactorsAddDummyColumns) {
  std::mt19937 random(5);
  cross = simulate_regression_data("B1", 120, 1, 6, 10.0, random);
  add_trait(cross, "weight", {{1, 2, 1.0}}, random);
  cross.other_names = {"herd", "+sex"};
  cross.other_values.assign(2, {});
  std::bernoulli_distribution coin(0.5);
  for (int i = 0; i < cross.size(); ++i) {
    // Individual 9's herd is unknown, but herd is no factor: it stays. The
    // sex of individuals 3 and 5 is unknown: they are left out.
    const bool north = coin(random);
    cross.other_values[0].push_back(i == 9 ? "." : north ? "north" : "south");
    const bool female = coin(random);
    cross.other_values[1].push_back(i == 3 || i == 5 ? "." : female ? "F" : "M");
    // The shift makes sex matter to the trait, so a module that ignored the factor would produce
    // visibly different F values. Both coins are tossed for each individual, even where the label
    // becomes ".", so unknown labels do not alter the later draws.
    if (female) cross.traits[0][i] += 2.0;
  }
  cross.traits[0][7] = kMissingTraitValue;
  write_files();
  ASSERT_EQ(run({"-M", "0", "-t", "1"}), 0);
  const RankingFileSection ranking = section();
  EXPECT_EQ(by_rank(ranking.rows).front().marker, 2);
  // One dummy column for the two sexes. With individuals 3 and 5 out for their sex and 7 for its
  // trait value, n is 117 and rank 1 has 117 - 1 - 1 - 1 = 114 degrees of freedom. For that,
  // kMissingTraitValue has to be a NaN, as present() tests with isnan().
  expect_forward_ranking(ranking.rows, 0, 1, 1);
}

TEST_F(StepscanTest, IdenticalMarkersEnterOnceAndLeaveFirstInListOrder) {
  std::mt19937 random(3);
  cross = simulate_regression_data("B1", 100, 1, 4, 10.0, random);
  // The genotypes are made equal before the trait is added, so the trait is built on the final
  // data.
  for (auto& genotypes : cross.genotypes) {
    for (int m = 2; m <= 4; ++m) genotypes[cross.index(1, m)] = genotypes[cross.index(1, 1)];
  }
  add_trait(cross, "weight", {{1, 1, 1.0}}, random);
  write_files();
  const int n = cross.size();
  const double rss0 = rss(0, {});
  const double rss1 = rss(0, {{1, 1}});
  const double F = (n - 2) * (rss0 / rss1 - 1.0);

  // Forward: the first marker enters; the others add nothing, and selection ends.
  ASSERT_EQ(run({"-M", "0", "-t", "1"}), 0);
  std::vector<RankingFileRow> rows = section().rows;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].marker, 1);
  EXPECT_EQ(rows[0].rank, 1);
  EXPECT_NEAR(rows[0].statistic, F, 1e-5 + 1e-8 * F);

  // Backward: removing any of them costs nothing until one is left.
  std::filesystem::remove("ranks.txt");
  ASSERT_EQ(run({"-M", "1", "-t", "1"}), 0);
  rows = by_rank(section().rows);
  ASSERT_EQ(rows.size(), 4u);
  // Listed by rank, so it reads backwards in time: marker 1 leaves first and gets rank 4, and
  // marker 4 stays to the end with rank 1. Only that last one is tested against the intercept
  // alone, which gives the same F as the forward run; the other removals have F = 0.
  const int expected_markers[] = {4, 3, 2, 1};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(rows[r].marker, expected_markers[r]);
    EXPECT_NEAR(rows[r].statistic, r == 0 ? F : 0.0, 1e-5 + 1e-8 * F);
  }
}

TEST_F(StepscanTest, EveryTraitGetsASectionWhenTheTraitNumberIsAboveTheCount) {
  std::mt19937 random(17);
  cross = simulate_regression_data("B1", 80, 1, 5, 10.0, random);
  add_trait(cross, "first", {{1, 2, 1.5}}, random);
  add_trait(cross, "second", {{1, 4, 1.5}}, random);
  cross.traits[1][0] = kMissingTraitValue;
  write_files();
  ASSERT_EQ(run({"-M", "0", "-t", "9", "-u", "1"}), 0);
  const std::vector<RankingFileSection> sections = read_ranking_file("ranks.txt");
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].title, "-Forward Stepwise regression analysis for -trait 1");
  EXPECT_EQ(sections[1].title, "-Forward Stepwise regression analysis for -trait 2");
  ASSERT_EQ(sections[1].rows.size(), 1u);
  EXPECT_EQ(sections[0].rows[0].marker, 2);
  EXPECT_EQ(sections[1].rows[0].marker, 4);
  EXPECT_EQ(sections[1].rows[0].dof, 79 - 1 - 1);
  // One output header for the run.
  const std::string text = read_file("ranks.txt");
  // The first and the last occurrence coincide when the text does not occur twice.
  EXPECT_EQ(text.find("-filetype Stepscan.out"), text.rfind("-filetype Stepscan.out"));
}

TEST_F(StepscanTest, SelectionStopsWhenATraitWithFewerValuesHasNoDegreesOfFreedomLeft) {
  std::mt19937 random(19);
  cross = simulate_regression_data("B1", 80, 2, 8, 10.0, random);
  add_trait(cross, "many", {{1, 3, 1.0}}, random);
  add_trait(cross, "few", {{1, 3, 1.0}}, random);
  // Individuals 0 to 5 keep their value. After four markers nu is 6 - 1 - 4 = 1, and a fifth would
  // bring it to 0.
  for (int i = 6; i < cross.size(); ++i) cross.traits[1][i] = kMissingTraitValue;
  write_files();
  // The bound comes from the first trait (77 - 3); six values allow at most
  // four markers (nu = 6 - 1 - s > 0), and every marker that enters passes.
  ASSERT_EQ(run({"-M", "2", "-t", "9", "-F", "1", "-B", "1"}), 0);
  const std::vector<RankingFileSection> sections = read_ranking_file("ranks.txt");
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].rows.size(), 16u);
  EXPECT_GE(sections[1].rows.size(), 1u);
  EXPECT_LE(sections[1].rows.size(), 4u);
  for (const RankingFileRow& row : sections[1].rows) EXPECT_GT(row.dof, 0);
}

TEST_F(StepscanTest, ThinnedBackwardEliminationWritesItsTestTable) {
  std::mt19937 random(23);
  cross = simulate_regression_data("B1", 100, 2, 6, 10.0, random);
  add_trait(cross, "yield", {{1, 3, 1.5}}, random);
  write_files();
  ASSERT_EQ(run({"-M", "8", "-t", "1"}), 0);
  // Nodes 5 and 10 of the list (markers 1-5 and 2-4) stay out; the others are ranked 1..10.
  const RankingFileSection ranking = section();
  // Twelve markers less the two left out. Node 10 is marker 2-4 because the first chromosome takes
  // nodes 1 to 6.
  ASSERT_EQ(ranking.rows.size(), 10u);
  for (const RankingFileRow& row : ranking.rows) {
    EXPECT_NE(Marker(row.chromosome, row.marker), Marker(1, 5));
    EXPECT_NE(Marker(row.chromosome, row.marker), Marker(2, 4));
  }
  EXPECT_EQ(by_rank(ranking.rows).front().marker, 3);
  const std::string table = read_file("123test.txt");
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 12);
}

// Forward selection spreads its loops over the columns on the worker threads
// when the design is large enough: the ranking is the one of a single thread.
TEST_F(StepscanTest, ForwardSelectionOnSeveralThreadsWritesTheRankingOfOneThread) {
  struct Case {
    const char* cross;
    const char* method;
  };
  // The second case adds two columns per marker and the forward-backward method, so its entry test
  // and final check are compared across thread counts as well.
  for (const Case& c : {Case{"B1", "0"}, Case{"SF2", "2"}}) {
    SCOPED_TRACE(c.cross);
    std::mt19937 random(31);
    // 500 individuals and 640 markers: the loops are shared from the first step on.
    cross = simulate_regression_data(c.cross, 500, 8, 80, 2.0, random);
    add_trait(cross, "yield", {{2, 30, 0.6}, {5, 60, 0.5}, {8, 78, 0.5}}, random);
    blank_isolated_genotypes(random, 200);
    write_files();
    std::string rankings[2];
    for (int pass = 0; pass < 2; ++pass) {
      ::setenv("VELTRIX_THREADS", pass == 0 ? "1" : "8", 1);
      std::filesystem::remove("ranks.txt");
      // Not an ASSERT, because that would leave the test at once and skip the unsetenv() below, so
      // later tests would inherit the thread setting.
      EXPECT_EQ(run({"-M", c.method, "-t", "1", "-u", "12", "-F", "0.5", "-B", "0.05", "-s", "5"}),
                0);
      // The sections, without the header and its time of the run.
      const std::string text = read_file("ranks.txt");
      // find() gives npos when there is no section, and substr() would throw on that. Capping it
      // at the text size yields an empty string, which the check for an empty ranking after the
      // loop reports.
      rankings[pass] = text.substr(std::min(text.size(), text.find("\n#\n-")));
    }
    ::unsetenv("VELTRIX_THREADS");
    EXPECT_FALSE(rankings[0].empty());
    // Compares the text character by character without any tolerance, so sharing the loops must
    // not change even the printed digits.
    EXPECT_EQ(rankings[0], rankings[1]);
    EXPECT_GE(section().rows.size(), 2u);
  }
}

TEST_F(StepscanTest, BackwardEliminationWithTooFewIndividualsEndsTheRunWithAMessage) {
  std::mt19937 random(29);
  cross = simulate_regression_data("B1", 10, 2, 8, 10.0, random);
  add_trait(cross, "yield", {}, random);
  write_files();
  // The list has 16 markers against ten individuals, too many for a model that starts large. The
  // run has to end with exit code 1 and a message on the error stream.
  EXPECT_EQ(run({"-M", "8", "-t", "1"}), 1);
  EXPECT_NE(errors().find("Too many parameters in the model...Now exiting"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
