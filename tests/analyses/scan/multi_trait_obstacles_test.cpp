// What keeps traits from being mapped jointly, named before a multi-trait
// run: each degenerate trait set of a simulated cross gets its reason, and
// the real engine, run on the same sets, fails every fit on exactly those
// that are named; sets of too few individuals for the joint fit get the
// number it needs, and the real engine fails fits below it.

#include "analyses/scan/multi_trait_obstacles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/multi_trait_result.h"
#include "analyses/scan/multi_trait_run.h"
#include "analyses/scan/multi_trait_setting.h"
#include "analyses/scan/other_trait_marks.h"
#include "dataset/source_data.h"
#include "engine/core/module_registry.h"
#include "engine/modules/jointscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "engine/modules/stepscan.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "simulated_cross.h"

namespace {

using Values = std::vector<double>;

// Runs the real engine modules on small simulated crosses, so that the obstacles named from the
// data alone can be held against the fits the engine really fails.
class MultiTraitObstaclesTest : public InScratchFolder {
 protected:
  MultiTraitObstaclesTest() {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
    modules_.add("Jointscan", engine::jointscan_main);
    modules_.add("Stepscan", engine::stepscan_main);
  }

  // Three traits of 40 backcross individuals, each a QTL's effect plus noise
  // of its own, with the first three traits selected and marked as the
  // window marks them.
  CSourceData& Load() {
    // The settings are the same on every call, so each caller gets the unspoiled values again. The
    // returned reference points into the fixture's loaded data, which the next load replaces.
    SimulatedCross cross;
    cross.individuals = 40;
    cross.chromosomes = 1;
    cross.markers = 4;
    cross.qtl_position = 15.0;
    cross.traits = 3;
    loaded_ = LoadMcdText(SimulatedCrossText(cross), "cross.mcd");
    // A fatal assertion needs a function that returns void, so a failed load is only recorded
    // here.
    EXPECT_EQ(loaded_.result, 1) << loaded_.Failure();
    return *loaded_.data;
  }
  MultiTraitRun Run(CSourceData& data, bool pairwise) {
    // The selection comes first, since marking the names, the list of traits and the pairs all
    // work from it. The list text counts traits from 1, while the run's trait numbers count from
    // 0.
    SelectTraitsByList(data, "1-3");
    data.MarkSelectedTraitNames();
    MultiTraitRun run;
    run.result_path = folder().File("cross-I-M14.qrt");
    run.hypothesis_code = 14;
    run.settings.walk = "2.0";
    run.traits = SelectedTraits(data);
    // Without pairs the run maps all its traits together; with them the obstacles are looked for
    // pair by pair.
    if (pairwise) run.pairs = SelectedTraitPairs(data);
    return run;
  }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  EngineDrivers drivers_{modules_, bayesian_};
  LoadedMcd loaded_;
};

TEST_F(MultiTraitObstaclesTest, DegenerateTraitSetsAreNamedAndAreThoseWhoseFitsAllFail) {
  const auto scaled = [](Values& values, double factor) {
    for (double& value : values) value *= factor;
  };
  struct Case {
    const char* what;
    // Changes the values in place, indexed by trait and then by individual, both from 0; the
    // messages count traits from 1, so v[1] is "Trait 2".
    std::function<void(std::vector<Values>&)> spoil;
    // The whole expected message, empty where nothing stands in the way; the engine check below
    // also takes from it whether all fits should fail.
    std::string obstacles;
    bool pairwise = false;
  };
  const std::string all_three =
      "Traits 1 (qtl_trait), 2 (qtl_trait2) and 3 (qtl_trait3) cannot be mapped jointly: ";
  const std::string singular_over_40 =
      "their covariance over the 40 individuals with values of them all is singular, as ";
  // The extreme scales work through the squares in a variance. A double ends near 1.8e308, so a
  // value of 1e200 squares to 1e400 and the variance is infinite; a factor of 1e-300 scales the
  // variance by 1e-600, which underflows to 0. The first is a fault of the one trait and is
  // reported for it alone, while the second is reported as a singular covariance of the set.
  const std::vector<Case> cases = {
      {"sound traits", [](std::vector<Values>&) {}, ""},
      {"a constant trait", [](std::vector<Values>& v) { std::fill(v[1].begin(), v[1].end(), 7.0); },
       "Trait 2 (qtl_trait2) cannot be mapped: its values do not vary.\n"},
      {"a trait of one value",
       [](std::vector<Values>& v) { std::fill(v[1].begin() + 1, v[1].end(), kMissingValue); },
       "Trait 2 (qtl_trait2) cannot be mapped: it has fewer than two values.\n"},
      {"a value of 1e200", [](std::vector<Values>& v) { v[0][5] = 1e200; },
       "Trait 1 (qtl_trait) cannot be mapped: its values are so large that their variance is "
       "infinite.\n"},
      {"a trait scaled by 1e300", [&](std::vector<Values>& v) { scaled(v[2], 1e300); },
       "Trait 3 (qtl_trait3) cannot be mapped: its values are so large that their variance is "
       "infinite.\n"},
      {"a trait scaled by 1e-300", [&](std::vector<Values>& v) { scaled(v[2], 1e-300); },
       all_three + singular_over_40 +
           "the variance of trait 3 (qtl_trait3) among them is too small to be told from 0.\n"},
      {"two equal traits", [](std::vector<Values>& v) { v[1] = v[0]; },
       all_three + singular_over_40 +
           "trait 2 (qtl_trait2) is a linear function of trait 1 (qtl_trait) there (equal or "
           "proportional to it, for example).\n"},
      {"a trait made of the other two",
       [](std::vector<Values>& v) {
         // The added 3.0 drops out of the covariance, so trait 3 is still an exact combination of
         // the other two. No two of the traits are proportional, so the dependence shows only when
         // all three are taken together.
         for (std::size_t i = 0; i < v[2].size(); ++i) v[2][i] = v[0][i] - 0.5 * v[1][i] + 3.0;
       },
       all_three + singular_over_40 +
           "trait 3 (qtl_trait3) is a linear function of traits 1 (qtl_trait) and 2 (qtl_trait2) "
           "there (equal or proportional to one of them, for example).\n"},
      {"one individual with values of every trait",
       [](std::vector<Values>& v) {
         // Trait 1 keeps individuals 20 to 39 and trait 2 keeps 0 to 20, counted from 0, so they
         // share only number 20. Each still has 20 or more values of its own, which keeps the
         // single-trait reasons out and leaves the count of shared individuals as the obstacle.
         std::fill(v[0].begin(), v[0].begin() + 20, kMissingValue);
         std::fill(v[1].begin() + 21, v[1].end(), kMissingValue);
       },
       all_three +
           "1 individual has values of them all, and the joint fit needs at least 5 = 2 + 3: 2 "
           "for the parameters of each trait's fit (its mean and 1 QTL effect), which count once "
           "as every trait is fitted on the same individuals, and 1 for each of the 3 traits for "
           "their residual covariance.\n"},
      {"a trait constant where the others have values",
       [](std::vector<Values>& v) {
         // Only the first 20 individuals have values of all three traits, and there trait 2 is 5.0
         // throughout. It still varies among the other 20, so it is not refused as a constant
         // trait: the variance has to be taken over the shared individuals to find this.
         std::fill(v[0].begin() + 20, v[0].end(), kMissingValue);
         std::fill(v[1].begin(), v[1].begin() + 20, 5.0);
       },
       all_three +
           "their covariance over the 20 individuals with values of them all is singular, as "
           "trait 2 (qtl_trait2) does not vary among them.\n"},
      {"three traits scaled by 1e110",
       [&](std::vector<Values>& v) {
         // Each variance grows by a factor of 1e220, which a double holds, but the determinant of
         // the three by three covariance grows by 1e660, which it does not. So every trait passes
         // on its own and the set fails.
         for (Values& values : v) scaled(values, 1e110);
       },
       all_three + singular_over_40 +
           "their values are so large or so small that the determinant of their covariance is "
           "beyond the numbers.\n"},
      // Two at a time only the pair of proportional traits is refused.
      {"two proportional traits in pairs",
       [&](std::vector<Values>& v) {
         // Trait 3 becomes -4 times trait 1. The pairs 1 and 2, and 2 and 3, stay sound, so the
         // message names one pair only.
         v[2] = v[0];
         scaled(v[2], -4.0);
       },
       "Traits 1 (qtl_trait) and 3 (qtl_trait3) cannot be mapped jointly: their covariance over "
       "the 40 individuals with values of both is singular, as trait 3 (qtl_trait3) is a linear "
       "function of trait 1 (qtl_trait) there (equal or proportional to it, for example).\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loaded anew for each case, so that no spoiled values carry over into the next one.
    CSourceData& data = Load();
    std::vector<Values> values;
    for (int t = 0; t < 3; ++t) values.push_back(data.m_traits[t].m_rawValues);
    c.spoil(values);
    // The spoiled values must be back in the data before the run is set up and checked, since both
    // the obstacles and the engine work from this data set.
    for (int t = 0; t < 3; ++t) data.m_traits[t].m_rawValues = values[t];
    const MultiTraitRun run = Run(data, c.pairwise);
    EXPECT_EQ(MultiTraitMappingObstacles(data, run).text, c.obstacles);
    // The pairs are checked by their message alone; the comparison with the engine is for joint
    // runs.
    if (c.pairwise) continue;
    // What the engine makes of the same traits.
    MultiTraitProgress progress;
    RunMultiTraitMapping(drivers_, data, run, ScanRunControl{}, progress);
    // Holds in both directions: a named obstacle means that every fit failed, and the sound traits
    // must have at least one fit that did not.
    EXPECT_EQ(EveryMultiTraitFitFailed(run), !c.obstacles.empty());
  }
}

// The rows of the run's pieces whose statistic (the fifth word) is the
// failed fit's -666, counted from the pieces' text.
int FailedRows(const MultiTraitRun& run) {
  int failed = 0;
  // Piece 0 comes first, then one piece per trait. The run's trait numbers count from 0, so trait
  // 0 has piece 1 and no trait's number collides with piece 0.
  std::vector<std::string> pieces = {MultiTraitPiece(run.result_path, 0)};
  for (const int t : run.traits) pieces.push_back(MultiTraitPiece(run.result_path, t + 1));
  for (const std::string& piece : pieces) {
    const std::string text = ReadTextFileChars(piece);
    // Starts out false for each piece, so whatever stands before its first "-s" is skipped.
    bool inside = false;
    for (const std::string_view line : SplitLines(text)) {
      if (line == "-s" || line == "-e") {
        inside = line == "-s";
        continue;
      }
      std::vector<std::string> words;
      // The order of the conditions matters. Lines outside a block are never split, the count
      // makes sure that a fifth word exists, and only then is it converted, as std::stod throws on
      // text that is no number. Comparing with == is exact here, because -666 is a whole number
      // that a double holds without rounding.
      if (inside && SplitTokens(std::string(line), &words) >= 5 && std::stod(words[4]) == -666.0)
        ++failed;
    }
  }
  return failed;
}

// A set is refused when it has fewer individuals with all values than the
// joint fit's parameters of each trait plus one per trait (the traits'
// residual covariance), with that number; with one individual fewer the
// real engine fails fits, with one more it fails none.
TEST_F(MultiTraitObstaclesTest, TooFewIndividualsForTheFitsParametersAreRefusedWithTheNumber) {
  struct Case {
    const char* what;
    bool intercross;
    int traits;
    bool composite;
    bool other_trait;  // one of three categories, chosen as a background variable
    // The parameters of one trait's fit plus one for each trait. With an intercross and five
    // control markers that is 1 mean, 5 x 2 marker effects and 2 QTL effects, 13 in all, and with
    // two traits 15.
    int needed;
    const char* parameters;  // of each trait's fit, as the message counts them
  };
  const std::vector<Case> cases = {
      {"backcross", false, 2, false, false, 4,
       "2 for the parameters of each trait's fit (its mean and 1 QTL effect)"},
      {"backcross, three traits", false, 3, false, false, 5,
       "2 for the parameters of each trait's fit (its mean and 1 QTL effect)"},
      {"intercross, a and d", true, 2, false, false, 5,
       "3 for the parameters of each trait's fit (its mean and 2 QTL effects)"},
      {"backcross, an other trait of three categories", false, 2, false, true, 6,
       "4 for the parameters of each trait's fit (its mean, 2 effects of the chosen other "
       "traits and 1 QTL effect)"},
      {"backcross, five control markers", false, 2, true, false, 9,
       "7 for the parameters of each trait's fit (its mean, 5 effects of up to 5 control "
       "markers and 1 QTL effect)"},
      {"intercross, five control markers", true, 2, true, false, 15,
       "13 for the parameters of each trait's fit (its mean, 10 effects of up to 5 control "
       "markers and 2 QTL effects)"},
  };
  for (const Case& c : cases) {
    // One below and one above the needed number; the number itself is not run.
    for (const int individuals : {c.needed - 1, c.needed + 1}) {
      SCOPED_TRACE(FormatText("%s, %d individuals", c.what, individuals));
      SimulatedCross cross;
      cross.intercross = c.intercross;
      cross.individuals = individuals;
      cross.markers = 6;
      cross.traits = c.traits;
      // The seed depends on the number of individuals, so the two sizes get different data, yet
      // each run of the test repeats the same ones.
      cross.seed = 11 + individuals;
      std::string text = SimulatedCrossText(cross);
      if (c.other_trait) {
        std::string labels;
        // The labels go round A, B, C, so even the smallest such cross, with 5 individuals, has
        // all three categories. Three categories cost two effects, the 2 in that case's message.
        for (int i = 0; i < individuals; ++i) labels += std::string(" ") + "ABC"[i % 3];
        // The count in the head and the block of labels have to agree, and both are put into the
        // text before it is loaded. The 10 characters replaced are "-otraits 0".
        text.replace(text.find("-otraits 0"), 10, "-otraits 1");
        text.insert(text.find("-quit"), "-start otraits\nblock" + labels + "\n-stop otraits\n");
      }
      loaded_ = LoadMcdText(text, "cross.mcd");
      ASSERT_EQ(loaded_.result, 1) << loaded_.Failure();
      CSourceData& data = *loaded_.data;
      // Marked before the obstacles are looked for, since the chosen other trait adds its effects
      // to the count of parameters.
      if (c.other_trait) MarkChosenOtherTraits(data, "1");
      SelectTraitsByList(data, c.traits == 2 ? "1,2" : "1-3");
      data.MarkSelectedTraitNames();
      MultiTraitRun run;
      run.method = c.composite ? MappingMethod::kComposite : MappingMethod::kInterval;
      run.result_path = folder().File("cross.qrt");
      // The code goes with the cross: the intercross cases count two QTL effects per trait, a and
      // d, and the backcross cases count one.
      run.hypothesis_code = c.intercross ? 30 : 1;
      run.settings.walk = "2.0";
      run.settings.regression_method = "0";
      run.traits = SelectedTraits(data);
      const bool refused = individuals < c.needed;
      const std::string traits = c.traits == 2 ? "Traits 1 (qtl_trait) and 2 (qtl_trait2)"
                                               : "Traits 1 (qtl_trait), 2 (qtl_trait2) and 3 "
                                                 "(qtl_trait3)";
      // The sum in the message is taken apart from the needed number, for example 15 = 13 + 2. The
      // advice to use fewer control markers is expected for composite mapping only, where control
      // markers are part of the fit.
      EXPECT_EQ(
          MultiTraitMappingObstacles(data, run).text,
          refused ? FormatText("%s cannot be mapped jointly: %d individuals have values of "
                               "%s, and the joint fit needs at least %d = %d + %d: %s, which "
                               "count once as every trait is fitted on the same individuals, "
                               "and 1 for each of the %d traits for their residual covariance%s.\n",
                               traits.c_str(), individuals, c.traits == 2 ? "both" : "them all",
                               c.needed, c.needed - c.traits, c.traits, c.parameters, c.traits,
                               c.composite ? "; fewer control markers (Control...) need fewer" : "")
                  : "");
      MultiTraitProgress progress;
      // The engine runs on refused sets too; looking for obstacles is a separate step that does
      // not stop the run.
      RunMultiTraitMapping(drivers_, data, run, ScanRunControl{}, progress);
      if (refused) {
        // One failed row is enough here, unlike in the test of degenerate sets: with one
        // individual too few, some fits may still succeed.
        EXPECT_GT(FailedRows(run), 0);
      } else {
        EXPECT_EQ(FailedRows(run), 0);
      }
    }
  }
}

}  // namespace
