/*
 * Checks the record that describes a study, from its default values to the steps that make it
 * ready for drawing. ApplyVarianceSettings turns entered variances into ratios,
 * CheckSimulationStudy answers with a message or an empty string, and StartSimulationDraws puts
 * the random generator into a known state. The tests work on the record alone, without files or a
 * data set.
 */
#include "simulation/simulation_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/random_numbers.h"

namespace {

TEST(SimulationParamsTest, ANewRecordHoldsTheDefaultStudy) {
  const CSimulationParams params;
  EXPECT_EQ(params.m_samplesize, 300);
  EXPECT_EQ(params.m_chromnum, 3);
  EXPECT_EQ(params.m_seed, 301156801);
  EXPECT_EQ(params.m_drawnseed, 301156801);
  EXPECT_EQ(params.m_repnum, 1);
  EXPECT_EQ(params.m_traitnum, 1);
  EXPECT_STREQ(params.CrossName(), "B1");
  EXPECT_EQ(params.m_mapfunc, 0);
  // The marker defaults reach the last of the 200 possible chromosomes, not just the 3 in use, so
  // raising the chromosome count finds usable values. The trait mean at index 319 does the same
  // for 320 traits.
  EXPECT_EQ(params.m_markernum[199], 12);
  EXPECT_EQ(params.m_markerspace[0], 10);
  EXPECT_EQ(params.m_markervar[0], 0);
  EXPECT_EQ(params.m_markername[1][11], "MK-2-12");
  EXPECT_DOUBLE_EQ(params.m_traitmean[319], 36.85);
  EXPECT_EQ(params.m_genocode, (std::array<std::string, 6>{"2", "1", "0", "12", "10", "-1"}));
}

struct RatioCase {
  int cross;
  double h2, vi, vd;
  int epistaticOn;
  double viRatio, vdRatio;
};

TEST(SimulationParamsTest, EnteredVariancesBecomeRatiosToTheAdditiveShare) {
  // The additive share is h2 less the entered variances: 0.5 - 0.1 - 0.1 = 0.3 gives 0.1 / 0.3 =
  // 1/3. With the epistatic effects off, V(i) still comes off the share, so the last row keeps 1/3
  // for V(d).
  const RatioCase cases[] = {
      {kSimCrossSF2, 0.5, 0.1, 0.1, 1, 1.0 / 3.0, 1.0 / 3.0},
      // The additive share 0.15 - 0.2 is below 0.1: both dropped.
      {kSimCrossSF2, 0.15, 0.1, 0.1, 1, 0.0, 0.0},
      // A backcross has no V(d): share 0.4.
      {kSimCrossB2, 0.5, 0.1, 0.1, 1, 0.25, 0.0},
      // No epistatic effects: no Vi/Va ratio.
      {kSimCrossSF2, 0.5, 0.1, 0.1, 0, 0.0, 1.0 / 3.0},
  };
  for (const RatioCase& c : cases) {
    CSimulationParams params;
    params.m_cross = c.cross;
    params.m_heritability[0] = c.h2;
    // The same fields hold the variances before the call and the ratios after it, so a second call
    // would take ratios for variances.
    params.m_viratio[0] = c.vi;
    params.m_vdratio[0] = c.vd;
    CSimEffectSettings settings;
    settings.m_on = {1, 1, c.epistaticOn};
    ApplyVarianceSettings(params, {settings});
    EXPECT_NEAR(params.m_viratio[0], c.viRatio, 1e-12) << c.h2;
    EXPECT_NEAR(params.m_vdratio[0], c.vdRatio, 1e-12) << c.h2;
  }
  // Epistasis needs additive or dominance effects to act on.
  CSimulationParams params;
  params.m_cross = kSimCrossSF2;
  params.m_heritability[0] = 0.5;
  params.m_viratio[0] = 0.1;
  CSimEffectSettings settings;
  // Additive and dominance effects are both off here, so the entered 0.1 must be dropped although
  // epistasis itself is on.
  settings.m_on = {0, 0, 1};
  ApplyVarianceSettings(params, {settings});
  EXPECT_EQ(params.m_viratio[0], 0.0);
}

TEST(SimulationParamsTest, StudiesThatWouldGiveUndefinedTraitValuesOrOverflowTheRecordAreRefused) {
  struct Case {
    void (*change)(CSimulationParams&);
    std::string message;
  };
  const Case cases[] = {
      {[](CSimulationParams&) {}, ""},
      {[](CSimulationParams& p) { p.m_heritability[0] = 0.0; },
       "The heritability of trait 1 must lie between 0 and 1. "},
      {[](CSimulationParams& p) { p.m_heritability[0] = 1.0; },
       "The heritability of trait 1 must lie between 0 and 1. "},
      {[](CSimulationParams& p) { p.m_traitqtl[0] = 26; },
       "Trait 1 must have between 0 and 25 QTL. "},
      {[](CSimulationParams& p) { p.m_samplesize = 0; },
       "The sample size must lie between 1 and 3000. "},
      // No source-data file holds more individuals than that.
      {[](CSimulationParams& p) { p.m_samplesize = 3001; },
       "The sample size must lie between 1 and 3000. "},
      {[](CSimulationParams& p) { p.m_repnum = 1000001; },
       "The number of replicates must lie between 1 and 1000000. "},
      {[](CSimulationParams& p) { p.m_chromnum = 201; },
       "The number of chromosomes must lie between 1 and 200. "},
      {[](CSimulationParams& p) { p.m_markernum[2] = 501; },
       "Chromosome 3 must have between 1 and 500 markers. "},
      {[](CSimulationParams& p) { p.m_traitnum = 0; }, "The number of traits must lie between 1 and 320. "},
  };
  for (const Case& c : cases) {
    CSimulationParams params;
    // Each case starts from an acceptable study, as the first row confirms, so a message can be
    // traced to the one change.
    params.m_heritability[0] = 0.5;
    c.change(params);
    EXPECT_EQ(CheckSimulationStudy(params), c.message);
  }
}

TEST(SimulationParamsTest, StartingTheDrawsMakesASeededStudyRepeatable) {
  CSimulationParams params;
  params.m_seed = 0;  // the generator would stay at 0 and never give a deviate
  StartSimulationDraws(params);
  EXPECT_EQ(params.m_seed, 1);
  RandomNormal(&params.m_seed);  // leaves a cached deviate
  params.m_seed = 4242;
  // Without a reset of the cache, the next draw would be the deviate left over from seed 1, while
  // the later run would draw afresh from 4242, and the two would differ.
  StartSimulationDraws(params);
  const double first = RandomNormal(&params.m_seed);
  params.m_seed = 4242;
  StartSimulationDraws(params);
  EXPECT_EQ(RandomNormal(&params.m_seed), first);
}

}  // namespace
