/*
 * Follows a study from the entries of a trait to the files on disk. TraitEntryProblem judges the
 * entries, DrawStudy or PrepareQsiStudy completes the parameters and returns the data set, and
 * WriteStudyFiles writes both under the names of a StudyFileNames. DrawStudy draws QTL and scales
 * their effects to a given heritability, whereas PrepareQsiStudy goes the other way and derives
 * the heritability from given effects. The parameters are changed in place, so the data set
 * belongs to the record it was made from.
 */
#include "simulation/simulation_study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/whole_file.h"
#include "simulation_test_support.h"

namespace {

using SimulationStudyTest = SimulationFilesTest;

// The three entries stand for additive, dominance and epistatic effects, in that order; additive
// effects alone are switched on.
CSimEffectSettings EqualEffects() {
  CSimEffectSettings settings;
  settings.m_on = {1, 0, 0};
  settings.m_signratio = {2, 2, 2};
  settings.m_distribution = {kSimEqualEffects, kSimEqualEffects, kSimEqualEffects};
  return settings;
}

TEST(SimulationStudyEntriesTest, ATraitMustHaveAHeritabilityInsideZeroToOneAndGeneticVariance) {
  struct Case {
    const char* what;
    int cross;
    double h2;
    int qtl;
    int additiveDistribution;
    double additiveParameter;
    int dominanceOn;
    std::string problem;
  };
  const std::string noVariance = "The QTL effects of trait 1 give it no genetic variance. ";
  const std::string heritability = "The heritability of trait 1 must lie between 0 and 1. ";
  // Zero QTL is within the allowed count but leaves no genetic variance, so it gets the other
  // message. NaN needs care because it compares false with both bounds: a test for "too low or too
  // high" would let it through. The last rows share a gamma shape of 0 or less, which gives no
  // additive variance; dominance makes up for it in SF2 but not in a backcross.
  const Case cases[] = {
      {"accepted", kSimCrossB1, 0.5, 2, kSimGammaEffects, 3.0, 0, ""},
      {"h2 0", kSimCrossB1, 0.0, 2, kSimEqualEffects, 0.0, 0, heritability},
      {"h2 1", kSimCrossB2, 1.0, 2, kSimEqualEffects, 0.0, 0, heritability},
      {"h2 negative", kSimCrossB1, -0.3, 2, kSimEqualEffects, 0.0, 0, heritability},
      {"h2 not a number", kSimCrossB1, std::nan(""), 2, kSimEqualEffects, 0.0, 0, heritability},
      {"no QTL", kSimCrossB1, 0.5, 0, kSimEqualEffects, 0.0, 0, noVariance},
      {"beyond the capacity", kSimCrossB1, 0.5, 26, kSimEqualEffects, 0.0, 0,
       "Trait 1 must have between 0 and 25 QTL. "},
      {"gamma of shape 0", kSimCrossB1, 0.5, 2, kSimGammaEffects, 0.0, 0, noVariance},
      {"SF2, dominance instead", kSimCrossSF2, 0.5, 2, kSimGammaEffects, 0.0, 1, ""},
      {"SF2 without dominance", kSimCrossSF2, 0.5, 2, kSimGammaEffects, -1.0, 0, noVariance},
      {"backcross dominance is no effect", kSimCrossB1, 0.5, 2, kSimGammaEffects, 0.0, 1,
       noVariance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSimulationParams params;
    params.m_cross = c.cross;
    params.m_heritability[0] = c.h2;
    params.m_traitqtl[0] = c.qtl;
    CSimEffectSettings settings = EqualEffects();
    settings.m_distribution[kSimAdditive] = c.additiveDistribution;
    settings.m_parameter[kSimAdditive] = c.additiveParameter;
    settings.m_on[kSimDominance] = c.dominanceOn;
    EXPECT_EQ(TraitEntryProblem(params, settings, 0), c.problem);
  }
}

TEST(SimulationStudyEntriesTest, NamesOfARunAndOfAQsiFile) {
  // The number is padded to two digits and grows beyond them when needed.
  EXPECT_EQ(DefaultStudyName(1), "NSimu-01");
  EXPECT_EQ(DefaultStudyName(123), "NSimu-123");
  EXPECT_EQ(NameBeforeFirstDot("run.1.dat"), "run");
  EXPECT_EQ(NameBeforeFirstDot("run"), "run");
  struct Case {
    const char* path;
    const char* qtl;
    const char* dataSet;
  };
  // The folder is removed before the first dot is looked for; otherwise "/data.d/plain" would be
  // cut inside the folder name. The data set name ends in a hyphen because replicate names
  // continue it, as in "study-SimuRep-1.dat".
  for (const Case& c : {Case{"/data/study.qsi", "study", "study-"},
                        Case{"a.b.qsi", "a", "a-"}, Case{"/data.d/plain", "plain", "plain-"}}) {
    const StudyFileNames names = QsiStudyNames(c.path);
    EXPECT_EQ(names.qtl, c.qtl) << c.path;
    EXPECT_EQ(names.dataSet, c.dataSet) << c.path;
  }
}

// A backcross of two chromosomes of three markers 10 cM apart and one trait
// of one QTL with heritability 0.5, as the dialogs leave it.
CSimulationParams OneQtlBackcross() {
  CSimulationParams params;
  params.m_chromnum = 2;
  params.m_samplesize = 20;
  params.m_markernum[0] = params.m_markernum[1] = 3;
  params.m_traitqtl[0] = 1;
  params.m_heritability[0] = 0.5;
  params.SizeTraitArrays();
  // This comes after the heritability is set, since the ratios are worked out from it.
  ApplyVarianceSettings(params, {EqualEffects()});
  return params;
}

TEST(SimulationStudyDrawsTest, TheMapThenTheTraitsAreDrawnAndScaledFromTheSeed) {
  CSimulationParams params = OneQtlBackcross();
  std::unique_ptr<CSourceData> data = DrawStudy(params, {EqualEffects()}, {});
  EXPECT_EQ(params.m_markerpos[0], (std::vector<double>{0, 10, 20}));
  EXPECT_EQ(data->m_markers[1][2].m_position, 20.0);
  const std::vector<double> positions = params.QtlPositions(0);
  ASSERT_EQ(positions.size(), 1u);
  // Either chromosome may receive the QTL; both run from 0 to 20 cM, so one range covers the two.
  EXPECT_GE(positions[0], 0.0);
  EXPECT_LE(positions[0], 20.0);
  // One backcross QTL: Va = a^2 / 4, and Vg = h2 / (1 - h2) = 1 gives a = 2.
  EXPECT_NEAR(params.m_bceffect[0][0][0], 2.0, 1e-12);

  // A new record has the same default seed. Equal positions show that DrawStudy depends on nothing
  // left behind by the first run.
  CSimulationParams again = OneQtlBackcross();
  DrawStudy(again, {EqualEffects()}, {});
  EXPECT_EQ(again.QtlPositions(0), positions);
}

TEST(SimulationStudyDrawsTest, AMarkerFileGivesPositionsOrDistances) {
  for (bool absolute : {true, false}) {
    CSimulationParams params = OneQtlBackcross();
    params.m_markerpos[0] = {0, 4, 9};
    params.m_markerpos[1] = {0, 2};  // a marker more than the file gave
    // The first flag says that the positions come from a marker file, the second whether they are
    // positions or distances.
    std::unique_ptr<CSourceData> data = DrawStudy(params, {EqualEffects()}, {true, absolute});
    // Read as distances, 0 and 4 place the second and third markers at 0 + 0 = 0 and 0 + 4 = 4.
    // The 9 has no marker left to place.
    EXPECT_EQ(params.m_markerpos[0],
              absolute ? std::vector<double>({0, 4, 9}) : std::vector<double>({0, 0, 4}));
    EXPECT_EQ(params.m_markerpos[1].size(), 3u);
    EXPECT_EQ(data->m_chromosomeLengths[0], absolute ? 9.0 : 4.0);
  }
}

TEST(SimulationStudyDrawsTest, AQsiStudyTakesItsHeritabilityFromItsEffects) {
  struct Case {
    double effect;
    double h2;  // 0 when refused
    std::string problem;
  };
  // With one backcross QTL, Va = a^2 / 4 and h2 = Va / (Va + 1). An effect of 40 gives 400 / 401,
  // about 0.9975, which is refused although it is below 1.
  const Case cases[] = {
      {2.0, 0.50, ""},  // Va = 1: h2 = 1 / 2
      {1.0, 0.20, ""},  // Va = 1/4: 0.25 / 1.25
      {0.0, 0.0, "The QTL effects of trait 1 give it no genetic variance. "},
      {40.0, 0.0, "The heritability of trait 1 must lie between 0 and 1. "},  // 400/401
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    CSimulationParams params = OneQtlBackcross();
    params.m_markerpos[0] = {0, 12.5, 30};
    params.m_markerpos[1] = {0, 5, 10};
    params.m_chromqtl[0] = {1, 0};
    params.m_qtlpos[0][0] = {12.5};
    params.m_bceffect[0][0][0] = c.effect;
    std::string problem;
    std::unique_ptr<CSourceData> data = PrepareQsiStudy(params, problem);
    EXPECT_EQ(problem, c.problem);
    // A data set comes back exactly when there is no problem text, so a caller may test either
    // one.
    ASSERT_EQ(data != nullptr, c.problem.empty());
    if (data == nullptr) continue;
    EXPECT_DOUBLE_EQ(params.m_heritability[0], c.h2);
    EXPECT_EQ(data->m_markers[0][1].m_position, 12.5);
    EXPECT_EQ(data->m_chromosomeLengths[0], 30.0);
  }
}

TEST_F(SimulationStudyTest, TheStudysFilesAreWrittenUnderItsNames) {
  CSimulationParams params = OneQtlBackcross();
  params.m_repnum = 2;
  std::unique_ptr<CSourceData> data = DrawStudy(params, {EqualEffects()}, {});
  // The folder does not exist: the QTL file's message is kept, the
  // replicates' stop the study.
  std::string qtlFileProblem;
  // Failures are handled in two ways: a QTL file that cannot be created leaves its message in
  // qtlFileProblem and the work goes on, while a replicate file that cannot be created ends it
  // with FileError.
  EXPECT_THROW(
      WriteStudyFiles(params, *data, folder().File("out"), {"study", "study-"}, qtlFileProblem),
      FileError);
  EXPECT_EQ(qtlFileProblem,
            "Veltrixpad cannot create the file <" + folder().File("out") + "/study.qtl>. ");
  EXPECT_FALSE(Exists("out/study-.mcd"));

  std::filesystem::create_directory(folder().File("out"));
  // Cleared so that the empty text expected below is the result of the second call.
  qtlFileProblem.clear();
  const std::string path =
      WriteStudyFiles(params, *data, folder().File("out"), {"study", "study-"}, qtlFileProblem);
  EXPECT_EQ(qtlFileProblem, "");
  // The returned path is that of the ".mcd" file, not of the QTL file or a replicate.
  EXPECT_EQ(path, folder().File("out") + "/study-.mcd");
  for (const char* name : {"out/study.qtl", "out/study-SimuRep-1.dat", "out/study-.mcd"}) {
    EXPECT_TRUE(Exists(name)) << name;
  }
}

}  // namespace
