// Scores that the cross cannot produce read as missing by every engine
// analysis: the engine's cross data of a run hold them as missing, so
// interval and composite interval mapping, their permutation replicates,
// the multi-trait scans, single-marker analysis and the main job give on
// such data what they give on the same data with those scores missing.

#include "analyses/scan/unproduced_scores.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/cim_run.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/im_run.h"
#include "analyses/scan/multi_trait_permutation.h"
#include "analyses/scan/multi_trait_run.h"
#include "analyses/scan/single_marker_run.h"
#include "dataset/scores_outside_cross.h"
#include "dataset/source_data.h"
#include "dataset/x_chromosome_cross.h"
#include "engine/core/engine_state.h"
#include "engine/modules/intscan.h"
#include "engine/modules/jointscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "engine/modules/slopescan.h"
#include "engine/modules/stepscan.h"
#include "engine/modules/tallyer.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "simulated_cross.h"

namespace {

// The data lines of the blocks of a result or piece (between "-s" and
// "-e"), which hold every statistic; the heads hold names and times.
std::string DataLines(const std::string& text) {
  std::istringstream lines(text);
  std::string kept;
  bool in_block = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("-s")) {
      in_block = true;
    } else if (line.starts_with("-e")) {
      in_block = false;
    } else if (in_block) {
      kept += line + "\n";
    }
  }
  return kept;
}

class UnproducedScoresTest : public InScratchFolder {
 protected:
  UnproducedScoresTest() {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
    modules_.add("Stepscan", engine::stepscan_main);
    modules_.add("Intscan", engine::intscan_main);
    modules_.add("Jointscan", engine::jointscan_main);
    modules_.add("Tallyer", engine::tallyer_main);
    modules_.add("Slopescan", engine::slopescan_main);
    // Seeds and time stamps from one time, so that runs repeat.
    engine::engine_state().clock = [] { return std::time_t{1700000000}; };
  }
  ~UnproducedScoresTest() override {
    engine::engine_state().clock = [] { return std::time(nullptr); };
    std::fclose(quiet_);
  }

  // What every engine analysis gives on the data set, each output as the
  // lines that hold its statistics.
  std::vector<std::string> Analyses(CSourceData& data, const std::string& name) {
    std::vector<std::string> outputs;
    const auto read = [&](const std::string& file) { return DataLines(folder().Read(file)); };
    const auto mapping = [&](const std::string& stem, int permutations) {
      MappingRun run;
      run.result_path = folder().File(name + stem);
      run.last_trait = 1;
      run.settings.walk = "2.0";
      run.permutations = permutations;
      return run;
    };
    RunImTraits(drivers_, data, mapping("-I.qrt", 0), ScanRunControl());
    outputs.push_back(read(name + "-I.qrt"));
    RunCimTraits(drivers_, data, mapping("-C.qrt", 0), ScanRunControl());
    outputs.push_back(read(name + "-C.qrt"));
    SeedTraitPermutations(4711);
    RunImPermutations(drivers_, data, mapping("-I.qrt", 3), ScanRunControl());
    SeedTraitPermutations(4711);
    RunCimPermutations(drivers_, data, mapping("-C.qrt", 2), ScanRunControl());
    for (const char* file : {"-I-t1-pm.txt", "-I-t2-pm.txt", "-C-t1-pm.txt", "-C-t2-pm.txt"})
      outputs.push_back(folder().Read(name + file));

    for (const MappingMethod method : {MappingMethod::kInterval, MappingMethod::kComposite}) {
      MultiTraitRun run;
      run.method = method;
      run.result_path = folder().File(name + "-mt");
      run.settings.walk = "2.0";
      run.traits = {0, 1};
      for (int t = 0; t < data.m_traitCount; ++t) data.m_traits[t].m_selected = 1;
      MultiTraitProgress progress;
      RunMultiTraitMapping(drivers_, data, run, ScanRunControl(), progress);
      for (int piece = 0; piece <= 2; ++piece)
        outputs.push_back(read(MultiTraitPiece(run.result_path, piece)));
      run.permutations = 2;
      SeedTraitPermutations(4711);
      MultiTraitPermutationOutcome outcome;
      RunMultiTraitPermutations(drivers_, data, run, ScanRunControl(), progress, outcome);
      for (const std::vector<double>& row : outcome.tables.at(0)) {
        std::string maxima;
        for (double maximum : row) maxima += FormatText("%.9g ", maximum);
        outputs.push_back(maxima);
      }
    }

    const std::string source = folder().File(name + ".mcd");
    RunSingleMarkerAnalysis(drivers_, data, source, "", ScanRunControl());
    outputs.push_back(folder().Read(SingleMarkerReportPath(source)));
    data.ComputeMarkerTestsWithCovariates(std::vector<int>(1, 0));
    std::string r2;
    for (int c = 0; c < data.m_chromosomeCount; ++c) {
      for (int m = 0; m < data.m_markerCounts[c]; ++m) {
        for (int t = 0; t < 2; ++t)
          r2 += FormatText("%.12g ", data.m_markers[c][m].m_traitValues[t]);
      }
    }
    outputs.push_back(r2);

    // The main job: converted once for the basic statistics, then mapped.
    EXPECT_TRUE(RunBasicStatisticsChain(drivers_, data, name + "-tallyer.txt").ok);
    for (const MappingMethod method : {MappingMethod::kInterval, MappingMethod::kComposite}) {
      const std::string result = folder().File("chain-" + MappingResultName(name, method));
      EXPECT_TRUE(RunMappingChain(drivers_, data, method, result).ok);
      outputs.push_back(read(result));
    }
    return outputs;
  }

  // Every analysis gives on the data with the scores outside the cross what
  // it gives on the same data with those scores missing, and no fit fails.
  void ExpectAnalysesAlike(CSourceData& outside, CSourceData& missing) {
    const std::vector<std::string> expected = Analyses(missing, "missing");
    const std::vector<std::string> outputs = Analyses(outside, "outside");
    ASSERT_EQ(outputs.size(), expected.size());
    for (std::size_t k = 0; k < outputs.size(); ++k) {
      EXPECT_FALSE(expected[k].empty()) << "output " << k;
      EXPECT_EQ(outputs[k], expected[k]) << "output " << k;
      EXPECT_EQ(outputs[k].find("-666"), std::string::npos) << "output " << k;
    }
  }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  FILE* quiet_ = std::tmpfile();
  EngineDrivers drivers_{modules_, bayesian_, {nullptr, quiet_, quiet_}};
};

// A backcross to the first parent simulated with two traits, relabelled
// into each cross of two classes (its AA and Aa scores become the cross's
// two classes), with scores in the class the cross cannot produce at two
// markers of chromosome 1 (every ninth individual) and one of chromosome 2:
// every analysis gives what it gives on the same data with those scores
// missing, and no fit fails.
TEST_F(UnproducedScoresTest, EveryAnalysisReadsThemAsTheScoresMissing) {
  struct Case {
    const char* cross;
    const char* homozygote_becomes;    // the code of the backcross's AA
    const char* heterozygote_becomes;  // the code of its Aa
    const char* outside;               // the code of the class the cross lacks
    const char* warned;                // the classes in the reader's warning
  };
  const Case cases[] = {
      {"B1", "2", "1", "0", "aa"},       {"B2", "0", "1", "2", "AA"},
      {"RI0", "2", "0", "1", "Aa"},      {"RI1", "2", "0", "1", "Aa"},
      {"RI2", "0", "2", "1", "Aa"},      {"T(B1)SF3", "2", "1", "0", "aa"},
      {"T(B2)RF4", "0", "1", "2", "AA"},
  };
  SimulatedCross simulated;
  simulated.individuals = 90;
  simulated.markers = 6;
  simulated.spacing = 15.0;
  simulated.traits = 2;
  const std::string backcross = SimulatedCrossText(simulated);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cross);
    std::string text = backcross;
    text.replace(text.find("-Cross B1"), 9, std::string("-Cross ") + c.cross);
    LoadedMcd outside = LoadMcdText(text);
    LoadedMcd missing = LoadMcdText(text);
    ASSERT_EQ(outside.result, 1) << outside.Failure();
    for (LoadedMcd* loaded : {&outside, &missing}) {
      for (int chromosome = 0; chromosome < simulated.chromosomes; ++chromosome) {
        for (int m = 0; m < simulated.markers; ++m) {
          GenotypeColumn& scores = loaded->data->m_markers[chromosome][m].m_genotypes;
          for (int i = 0; i < simulated.individuals; ++i)
            scores.Set(i, scores[i] == "2" ? c.homozygote_becomes : c.heterozygote_becomes);
        }
      }
    }
    const auto place = [&](int chromosome, int marker, int i) {
      outside.data->m_markers[chromosome][marker].m_genotypes.Set(i, c.outside);
      missing.data->m_markers[chromosome][marker].m_genotypes.Set(i, "-");
    };
    for (int i = 0; i < simulated.individuals; i += 9) {
      place(0, 1, i);
      place(0, 3, i + 4);
    }
    place(1, 5, 2);
    EXPECT_EQ(ScoresOutsideTheCrossWarning(*outside.data),
              FormatText("21 scores lie in a class that the cross %s cannot produce (21 %s): "
                         "every analysis reads such scores as missing",
                         c.cross, c.warned));
    EXPECT_EQ(ScoresOutsideTheCross(*missing.data).Total(), 0);

    ExpectAnalysesAlike(*outside.data, *missing.data);
  }
}

// A backcross to the first parent whose X chromosome (chromosome 2) is one
// too: the X chromosome's aa scores lie outside both crosses. The scans of
// the X chromosome read them with its own cross; composite interval
// mapping's control markers, the multi-trait scans and single-marker
// analysis read the X chromosome with the data set's cross. Every analysis
// gives what it gives on the same data with those scores missing.
TEST_F(UnproducedScoresTest, XChromosomeScoresThatNeitherCrossProducesReadAsMissing) {
  SimulatedCross simulated;
  simulated.individuals = 90;
  simulated.markers = 6;
  simulated.spacing = 15.0;
  simulated.traits = 2;
  simulated.x_chromosome = 2;
  const std::string text = SimulatedCrossText(simulated);
  LoadedMcd outside = LoadMcdText(text);
  LoadedMcd missing = LoadMcdText(text);
  ASSERT_EQ(outside.result, 1) << outside.Failure();
  for (int i = 0; i < simulated.individuals; i += 6) {
    for (const int marker : {1, 4}) {
      outside.data->m_markers[1][marker].m_genotypes.Set(i + marker, "0");
      missing.data->m_markers[1][marker].m_genotypes.Set(i + marker, "-");
    }
  }
  ASSERT_EQ(XScoresOutsideItsCross(*outside.data).count, 30);

  ExpectAnalysesAlike(*outside.data, *missing.data);
}

// The engine's cross data of a run (Popugen's layout: per individual its
// number and group, a line of marker values per chromosome, 2 AA, 1 Aa, 0
// aa, 10 a-, 12 A-, -1 missing, then its trait and other trait) hold the
// scores in a class that the data set's cross cannot produce as missing; the
// X chromosome (here chromosome 2) keeps the scores that its own cross
// produces, for its own cross data, and every score where its word names no
// cross; the rest of the file stays as Popugen wrote it. A cross that
// produces every class leaves the file unread: none is made where there is
// none.
TEST_F(UnproducedScoresTest, TheCrossDataHoldThemAsMissingAndNothingElseChanges) {
  const std::string head =
      "# header\n-n 2\n-cross   B1   is the type of cross\n-traits     1   is the number of "
      "traits\n-otraits    1   is the number of other traits\n-s\n";
  const std::string records =
      "  1  1 \n      2   1   0 \n      0  10  12 \n           1.5\n           M\n"
      "  2  1 \n      1  -1   2 \n      2   1   0 \n  .  \n           F\n";
  const std::string tail = "-e\n-q\n\n\n-IndividualNames \n  1   first \n-unIndividualNames\n-q\n";
  struct Case {
    const char* cross;
    int x_chromosome;               // 0-based; -1 none
    const char* x_word;             // the X chromosome's cross
    const char* chromosome_1_of_1;  // what the marker lines become
    const char* chromosome_2_of_1;
    const char* chromosome_1_of_2;
    const char* chromosome_2_of_2;
  };
  const Case cases[] = {
      {"B1", -1, "", "      2   1  -1 ", "     -1  10  12 ", "      1  -1   2 ",
       "      2   1  -1 "},
      {"b1", 1, "", "      2   1  -1 ", "      0  10  12 ", "      1  -1   2 ", "      2   1   0 "},
      {"B1", 1, "XY", "      2   1  -1 ", "      0  10  12 ", "      1  -1   2 ",
       "      2   1   0 "},
      {"B1", 1, "B1", "      2   1  -1 ", "     -1  10  12 ", "      1  -1   2 ",
       "      2   1  -1 "},
      {"B1", 1, "B2", "      2   1  -1 ", "      0  10  12 ", "      1  -1   2 ",
       "      2   1   0 "},
      {"B2", -1, "", "     -1   1   0 ", "      0  10  12 ", "      1  -1  -1 ",
       "     -1   1   0 "},
      {"RI1", -1, "", "      2  -1   0 ", "      0  10  12 ", "     -1  -1   2 ",
       "      2  -1   0 "},
      {"RI1", 1, "b1", "      2  -1   0 ", "      0  10  12 ", "     -1  -1   2 ",
       "      2   1   0 "},
      {"T(B1)SF3", -1, "", "      2   1  -1 ", "     -1  10  12 ", "      1  -1   2 ",
       "      2   1  -1 "},
  };
  SimulatedCross simulated;
  simulated.individuals = 2;
  simulated.markers = 3;
  LoadedMcd loaded = LoadMcdText(SimulatedCrossText(simulated));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  CSourceData& data = *loaded.data;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cross);
    data.m_crossType = c.cross;
    data.m_xChromosome = c.x_chromosome;
    data.m_xChromosomeWord = c.x_word;
    folder().Write(kEngineCrossFile, head + records + tail);
    ReadUnproducedScoresAsMissing(data);
    EXPECT_EQ(folder().Read(kEngineCrossFile),
              head +
                  FormatText("  1  1 \n%s\n%s\n           1.5\n           M\n"
                             "  2  1 \n%s\n%s\n  .  \n           F\n",
                             c.chromosome_1_of_1, c.chromosome_2_of_1, c.chromosome_1_of_2,
                             c.chromosome_2_of_2) +
                  tail);
  }
  // Scores of the cross's classes alone: the file as it was.
  data.m_crossType = "B1";
  data.m_xChromosome = -1;
  const std::string produced =
      head + "  1  1 \n      2   1   1 \n      1  -1  12 \n  .  \n           F\n" + tail;
  folder().Write(kEngineCrossFile, produced);
  ReadUnproducedScoresAsMissing(data);
  EXPECT_EQ(folder().Read(kEngineCrossFile), produced);
  std::filesystem::remove(kEngineCrossFile);
  for (const char* cross : {"SF2", "RF3", "T(SF3)SF5", "T(D3)SF3", "HS-SF"}) {
    data.m_crossType = cross;
    ReadUnproducedScoresAsMissing(data);
    EXPECT_FALSE(std::filesystem::exists(kEngineCrossFile)) << cross;
  }
}

}  // namespace
