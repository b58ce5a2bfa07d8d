// What keeps traits from being mapped jointly, named before a multi-trait
// run: each degenerate trait set of a simulated cross gets its reason, and
// the real engine, run on the same sets, fails every fit on exactly those
// that are named.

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
#include "dataset/source_data.h"
#include "engine/core/module_registry.h"
#include "engine/modules/jointscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "foundation/missing_value.h"
#include "simulated_cross.h"

namespace {

using Values = std::vector<double>;

class MultiTraitObstaclesTest : public InScratchFolder {
 protected:
  MultiTraitObstaclesTest() {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
    modules_.add("Jointscan", engine::jointscan_main);
  }

  // Three traits of 40 backcross individuals, each a QTL's effect plus noise
  // of its own, with the first three traits selected and marked as the
  // window marks them.
  CSourceData& Load() {
    SimulatedCross cross;
    cross.individuals = 40;
    cross.chromosomes = 1;
    cross.markers = 4;
    cross.qtl_position = 15.0;
    cross.traits = 3;
    loaded_ = LoadMcdText(SimulatedCrossText(cross), "cross.mcd");
    EXPECT_EQ(loaded_.result, 1) << loaded_.Failure();
    return *loaded_.data;
  }
  MultiTraitRun Run(CSourceData& data, bool pairwise) {
    SelectTraitsByList(data, "1-3");
    data.MarkSelectedTraitNames();
    MultiTraitRun run;
    run.result_path = folder().File("cross-I-M14.qrt");
    run.hypothesis_code = 14;
    run.settings.walk = "2.0";
    run.traits = SelectedTraits(data);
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
    std::function<void(std::vector<Values>&)> spoil;
    std::string obstacles;
    bool pairwise = false;
  };
  const std::string all_three =
      "Traits 1 (qtl_trait), 2 (qtl_trait2) and 3 (qtl_trait3) cannot be mapped jointly: ";
  const std::string singular_over_40 =
      "their covariance over the 40 individuals with values of them all is singular, as ";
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
         for (std::size_t i = 0; i < v[2].size(); ++i) v[2][i] = v[0][i] - 0.5 * v[1][i] + 3.0;
       },
       all_three + singular_over_40 +
           "trait 3 (qtl_trait3) is a linear function of traits 1 (qtl_trait) and 2 (qtl_trait2) "
           "there (equal or proportional to one of them, for example).\n"},
      {"one individual with values of every trait",
       [](std::vector<Values>& v) {
         std::fill(v[0].begin(), v[0].begin() + 20, kMissingValue);
         std::fill(v[1].begin() + 21, v[1].end(), kMissingValue);
       },
       all_three + "fewer than two individuals have values of them all.\n"},
      {"a trait constant where the others have values",
       [](std::vector<Values>& v) {
         std::fill(v[0].begin() + 20, v[0].end(), kMissingValue);
         std::fill(v[1].begin(), v[1].begin() + 20, 5.0);
       },
       all_three +
           "their covariance over the 20 individuals with values of them all is singular, as "
           "trait 2 (qtl_trait2) does not vary among them.\n"},
      {"three traits scaled by 1e110",
       [&](std::vector<Values>& v) {
         for (Values& values : v) scaled(values, 1e110);
       },
       all_three + singular_over_40 +
           "their values are so large or so small that the determinant of their covariance is "
           "beyond the numbers.\n"},
      // Two at a time only the pair of proportional traits is refused.
      {"two proportional traits in pairs",
       [&](std::vector<Values>& v) {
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
    CSourceData& data = Load();
    std::vector<Values> values;
    for (int t = 0; t < 3; ++t) values.push_back(data.m_traits[t].m_rawValues);
    c.spoil(values);
    for (int t = 0; t < 3; ++t) data.m_traits[t].m_rawValues = values[t];
    const MultiTraitRun run = Run(data, c.pairwise);
    EXPECT_EQ(MultiTraitMappingObstacles(data, run), c.obstacles);
    if (c.pairwise) continue;
    // What the engine makes of the same traits.
    MultiTraitProgress progress;
    RunMultiTraitMapping(drivers_, data, run, ScanRunControl{}, progress);
    EXPECT_EQ(EveryMultiTraitFitFailed(run), !c.obstacles.empty());
  }
}

}  // namespace
