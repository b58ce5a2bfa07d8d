// The whole road of a mapping analysis on simulated crosses with one QTL:
// the data set converted for the engine, interval and composite interval
// mapping through the drivers, the result files read back with their peak
// reports. The QTL's 1-LOD support interval must hold its true position.
// That is a statistical property: in simulations of these sizes it holds in
// most samples (seven or eight of eight seeds tried while writing the test);
// the seed is fixed, so the test is exact.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/cim_run.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_temp_files.h"
#include "analyses/scan/im_run.h"
#include "analyses/scan/mapping_runs.h"
#include "analyses/scan/single_marker_run.h"
#include "engine/modules/intscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "engine/modules/slopescan.h"
#include "engine/modules/stepscan.h"
#include "engine/modules/tallyer.h"
#include "results/mapping_result.h"
#include "results/qrt_format.h"
#include "results/qrt_info_block.h"
#include "../../dataset/mcd_test_support.h"
#include "simulated_cross.h"
#include "../../foundation/in_scratch_folder.h"
#include "../../results/saved_result.h"

namespace {

class SimulatedQtlTest : public InScratchFolder {
 protected:
  SimulatedQtlTest() {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
    modules_.add("Stepscan", engine::stepscan_main);
    modules_.add("Intscan", engine::intscan_main);
    modules_.add("Tallyer", engine::tallyer_main);
    modules_.add("Slopescan", engine::slopescan_main);
  }
  ~SimulatedQtlTest() override { std::fclose(quiet_); }

  // The highest peak of the main test over every chromosome of the only trait.
  static const ProfilePeak* HighestPeak(const CMappingResult& result, int& chromosome) {
    const ProfilePeak* highest = nullptr;
    for (int c = 0; c < result.m_cnum; ++c) {
      for (const ProfilePeak& peak : result.m_peakwork[0][0][c]) {
        if (highest == nullptr || peak.lr[kPeak] > highest->lr[kPeak]) {
          highest = &peak;
          chromosome = c + 1;
        }
      }
    }
    return highest;
  }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  FILE* quiet_ = std::tmpfile();
  EngineDrivers drivers_{modules_, bayesian_, {nullptr, quiet_, quiet_}};
};

TEST_F(SimulatedQtlTest, SupportIntervalHoldsTheSimulatedQtl) {
  for (const bool intercross : {false, true}) {
    SCOPED_TRACE(intercross ? "intercross" : "backcross");
    SimulatedCross cross;
    cross.intercross = intercross;
    cross.effect = intercross ? 0.5 : 0.8;  // R2 of about 0.11 and 0.14
    const LoadedMcd loaded = LoadMcdText(SimulatedCrossText(cross));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();

    ASSERT_EQ(ConvertMapForEngine(drivers_, *loaded.data, TraitValues::kRaw, kSourceFormatMap, kEngineMapFile).code,
              1);
    ConvertCrossForEngine(drivers_, *loaded.data, TraitValues::kRaw, kSourceFormatCross, kEngineCrossFile);
    ASSERT_TRUE(Exists(kEngineMapFile) && Exists(kEngineCrossFile));

    for (const MappingMethod method : {MappingMethod::kInterval, MappingMethod::kComposite}) {
      SCOPED_TRACE(method == MappingMethod::kInterval ? "interval mapping" : "composite");
      const std::string folder_name = method == MappingMethod::kInterval ? "IM" : "CIM";
      std::filesystem::create_directories(folder_name);
      const std::string path = folder().File(folder_name + "/simulated cross.qrt");
      ASSERT_TRUE(WriteMappingResultHead(path, *loaded.data, std::vector<double>(2, 11.5)));
      RunMappingOfEveryTrait(drivers_, *loaded.data, method, path, "", MappingSettings());

      const CMappingResult result(path);
      ASSERT_EQ(result.m_errmsg, "");
      ASSERT_EQ(result.m_tnum, 1);
      ASSERT_EQ(result.m_cnum, 2);
      int chromosome = 0;
      const ProfilePeak* peak = HighestPeak(result, chromosome);
      ASSERT_NE(peak, nullptr);
      EXPECT_EQ(chromosome, cross.qtl_chromosome);
      EXPECT_GT(peak->lr[kPeak], 11.5);
      EXPECT_LE(peak->left[kOneLodInterval], cross.qtl_position);
      EXPECT_GE(peak->right[kOneLodInterval], cross.qtl_position);
      // The peak reports lie beside the result, one per test of the cross.
      EXPECT_TRUE(Exists(folder_name + "/peaks1.txt"));
      EXPECT_EQ(Exists(folder_name + "/peaks5.txt"), intercross);
    }
  }
  EXPECT_FALSE(Exists("peaks1.txt"));
}

// The same cross on maps whose chromosomes begin at 0, 0.5, 0.99, 1.0 and
// 3.3 cM: interval and composite interval mapping's profiles, read back,
// begin at or after each chromosome's first marker, and the highest peak
// stands at the same distance from its chromosome's first marker, with the
// same LR, on every map.
TEST_F(SimulatedQtlTest, ProfilesStandOnTheMapWhereverItBegins) {
  for (const MappingMethod method : {MappingMethod::kInterval, MappingMethod::kComposite}) {
    SCOPED_TRACE(method == MappingMethod::kInterval ? "interval mapping" : "composite");
    double distance = 0.0;
    double lr = 0.0;
    for (const double start : {0.0, 0.5, 0.99, 1.0, 3.3}) {
      SCOPED_TRACE(start);
      SimulatedCross cross;
      cross.start = start;
      const LoadedMcd loaded = LoadMcdText(SimulatedCrossText(cross));
      ASSERT_EQ(loaded.result, 1) << loaded.Failure();
      ConvertDataSetForEngine(drivers_, *loaded.data);
      const std::string path = folder().File("map.qrt");
      ASSERT_TRUE(WriteMappingResultHead(path, *loaded.data, std::vector<double>(2, 11.5)));
      RunMappingOfEveryTrait(drivers_, *loaded.data, method, path, "", MappingSettings());

      const CMappingResult result(path);
      ASSERT_EQ(result.m_errmsg, "");
      for (int c = 0; c < result.m_cnum; ++c) {
        ASSERT_FALSE(result.m_points[c][0].empty());
        EXPECT_NEAR(result.m_markers[c].front().position, start, 1e-9);
        EXPECT_GE(result.m_points[c][0].front().Position(), start) << "chromosome " << c + 1;
      }
      int chromosome = 0;
      const ProfilePeak* peak = HighestPeak(result, chromosome);
      ASSERT_NE(peak, nullptr);
      EXPECT_EQ(chromosome, cross.qtl_chromosome);
      if (start == 0.0) {
        distance = peak->position[kPeak];
        lr = peak->lr[kPeak];
        EXPECT_NEAR(distance, cross.qtl_position, 10.0);  // markers 10 cM apart
      } else {
        EXPECT_NEAR(peak->position[kPeak] - start, distance, 1e-6);
        EXPECT_NEAR(peak->lr[kPeak], lr, 1e-6);
      }
    }
  }
}

// Interval mapping of a data set whose second chromosome is the X: of every
// chromosome (a block per trait and chromosome, the X scanned with its own
// cross) and of the X chromosome alone; both results read back with the
// points of the chromosomes they scanned.
TEST_F(SimulatedQtlTest, IntervalMappingOfADataSetWithAnXChromosomeReadsBack) {
  SimulatedCross cross;
  cross.x_chromosome = 2;
  cross.qtl_chromosome = 2;
  const LoadedMcd loaded = LoadMcdText(SimulatedCrossText(cross));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  ASSERT_EQ(loaded.data->m_xChromosome, 1);
  folder().Write("cross.00t", loaded.traitFile);
  for (const int chromosome : {0, 2}) {
    SCOPED_TRACE(chromosome);
    MappingRun run;
    run.result_path = folder().File(FormatText("x%d.qrt", chromosome));
    run.chromosome = chromosome;
    run.trait_file = folder().File("cross.00t");
    {
      std::ofstream head(run.result_path, std::ios::binary);
      head << kQrtTitleLine1 << "\n" << kQrtTitleLine2 << "\n\n";
      WriteQrtInfoBlockIm(head, *loaded.data, 0, chromosome, std::vector<double>(2, 11.5),
                          kNamesFromDataSet, 0, QrtProfiles::kEngineScan);
    }
    RunImTraits(drivers_, *loaded.data, run, ScanRunControl());

    const CMappingResult result(run.result_path);
    ASSERT_EQ(result.m_errmsg, "");
    ASSERT_EQ(result.m_cnum, chromosome == 0 ? 2 : 1);
    EXPECT_EQ(result.m_xchrom, result.m_cnum);
    for (int c = 0; c < result.m_cnum; ++c) EXPECT_GT(result.m_ptnum[c][0], 20) << c;
    int peak_chromosome = 0;
    const ProfilePeak* peak = HighestPeak(result, peak_chromosome);
    ASSERT_NE(peak, nullptr);
    EXPECT_EQ(peak_chromosome, result.m_cnum);
    EXPECT_NEAR(peak->position[kPeak], cross.qtl_position, 5.0);
    ExpectSavedResultReadsBackEqual(result, folder().File("saved.qrt"));
  }
}

// The X chromosome of an F2 scanned as a backcross to the first parent,
// whose scores hold aa at two markers (every tenth individual), a class the
// backcross cannot produce: its profile is the profile of the same data with
// those scores missing, where every fit of the X chromosome failed. A word
// that names no cross leaves the X chromosome out: the result reads back
// with no point on it.
TEST_F(SimulatedQtlTest, AnXChromosomeTakesScoresItsCrossCannotProduceAsMissing) {
  SimulatedCross cross;
  cross.intercross = true;
  cross.individuals = 200;
  cross.x_chromosome = 2;
  cross.qtl_chromosome = 2;
  LoadedMcd outside = LoadMcdText(SimulatedCrossText(cross));
  LoadedMcd missing = LoadMcdText(SimulatedCrossText(cross));
  ASSERT_EQ(outside.result, 1) << outside.Failure();
  for (int i = 0; i < cross.individuals; i += 10) {
    for (const int m : {3, 7}) {
      outside.data->m_markers[1][m].m_genotypes.Set(i, "0");
      missing.data->m_markers[1][m].m_genotypes.Set(i, "-");
    }
  }
  const auto scan = [&](CSourceData& data, const std::string& name) {
    MappingRun run;
    run.result_path = folder().File(name);
    RunImTraits(drivers_, data, run, ScanRunControl());
    return folder().Read(name);
  };
  const std::string with_outside = scan(*outside.data, "outside.qrt");
  EXPECT_EQ(with_outside, scan(*missing.data, "missing.qrt"));
  EXPECT_EQ(with_outside.find("-666"), std::string::npos);

  outside.data->m_xChromosomeWord = "XY";
  const std::string path = folder().File("left-out.qrt");
  {
    std::ofstream head(path, std::ios::binary);
    head << kQrtTitleLine1 << "\n" << kQrtTitleLine2 << "\n\n";
    WriteQrtInfoBlockIm(head, *outside.data, 0, 0, std::vector<double>(2, 11.5), kNamesFromDataSet,
                        0, QrtProfiles::kEngineScan);
  }
  MappingRun run;
  run.result_path = path;
  RunImTraits(drivers_, *outside.data, run, ScanRunControl());
  const CMappingResult result(path);
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_GT(result.m_ptnum[0][0], 20);
  EXPECT_EQ(result.m_ptnum[1][0], 0);
}

// The rows of the data blocks of a scan's result text, by chromosome (the
// first number of a row): each chromosome's rows of every trait, in the
// order of the file.
std::map<int, std::vector<std::string>> ScanRowsByChromosome(const std::string& result) {
  std::map<int, std::vector<std::string>> rows;
  std::istringstream lines(result);
  bool in_block = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("-s")) {
      in_block = true;
    } else if (line.starts_with("-e")) {
      in_block = false;
    } else if (int chromosome = 0; in_block && std::istringstream(line) >> chromosome) {
      rows[chromosome].push_back(line);
    }
  }
  return rows;
}

// "" when the rows are equal, else how many differ and the first of them.
std::string RowDifference(const std::vector<std::string>& rows,
                          const std::vector<std::string>& expected) {
  if (rows.size() != expected.size())
    return FormatText("%zu rows, %zu expected", rows.size(), expected.size());
  std::size_t differing = 0;
  std::string first;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (rows[k] == expected[k]) continue;
    if (differing++ == 0) first = "row " + rows[k] + "\n expected " + expected[k];
  }
  return differing == 0 ? "" : FormatText("%zu rows differ; first: ", differing) + first;
}

// An F2 with two traits whose X chromosome is a test cross, the second of
// three chromosomes (a scan of the same trait follows its scan) or the last
// (the next trait's cofactor selection and first scan follow): each run
// reads the cross of the data it is given, never one that the X
// chromosome's scan left in the engine's resource file, so every
// autosome's rows of both traits are those of the same data without an X
// chromosome, in interval and composite interval mapping.
TEST_F(SimulatedQtlTest, AutosomesOfADataSetWithATestCrossXScanAsWithoutIt) {
  const std::pair<const char*, int> x_chromosomes[] = {{"T(B1)SF3", 3}, {"T(D3)SF3", 2}};
  for (const auto& [word, x] : x_chromosomes) {
    SCOPED_TRACE(FormatText("X chromosome %d, %s", x, word));
    SimulatedCross cross;
    cross.intercross = true;
    cross.individuals = 120;
    cross.chromosomes = 3;
    cross.markers = 7;
    cross.traits = 2;
    cross.effect = 0.6;
    cross.x_chromosome = x;
    cross.x_word = word;
    const LoadedMcd with_x = LoadMcdText(SimulatedCrossText(cross));
    const LoadedMcd without_x = LoadMcdText(SimulatedCrossText(cross));
    ASSERT_EQ(with_x.result, 1) << with_x.Failure();
    without_x.data->m_xChromosome = -1;
    for (const auto map_traits : {RunImTraits, RunCimTraits}) {
      SCOPED_TRACE(map_traits == RunImTraits ? "interval mapping" : "composite");
      const auto scan = [&](CSourceData& data, const std::string& name) {
        MappingRun run;
        run.result_path = folder().File(name);
        run.last_trait = 1;
        run.settings.walk = "2.0";
        DeleteQuietly(run.result_path);
        map_traits(drivers_, data, run, ScanRunControl());
        return ScanRowsByChromosome(folder().Read(name));
      };
      std::map<int, std::vector<std::string>> rows = scan(*with_x.data, "x.qrt");
      const std::map<int, std::vector<std::string>> expected = scan(*without_x.data, "no-x.qrt");
      ASSERT_EQ(rows.size(), 3u);
      rows.erase(x);
      for (const auto& [chromosome, autosome] : rows) {
        EXPECT_EQ(RowDifference(autosome, expected.at(chromosome)), "")
            << "chromosome " << chromosome;
      }
    }
  }
}

// Selective genotyping: the individuals of the middle half of the
// phenotypes are untyped at every other marker of chromosome 1 (their
// neighbours typed). The R2 column of the single marker tables is that of
// the regression Slopescan tests: F(1, n - 2) = (n - 2) R2 / (1 - R2).
TEST_F(SimulatedQtlTest, SingleMarkerR2AgreesWithTheRegressionsF) {
  SimulatedCross cross;
  cross.individuals = 200;
  cross.effect = 1.0;
  LoadedMcd loaded = LoadMcdText(SimulatedCrossText(cross), "selective.mcd");
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  CSourceData& data = *loaded.data;
  std::vector<double> sorted = data.m_traits[0].m_rawValues;
  std::sort(sorted.begin(), sorted.end());
  const double low = sorted[cross.individuals / 4];
  const double high = sorted[3 * cross.individuals / 4];
  for (int i = 0; i < cross.individuals; ++i) {
    const double y = data.m_traits[0].m_rawValues[i];
    if (y <= low || y >= high) continue;
    for (int m = 1; m < cross.markers; m += 2) data.m_markers[0][m].m_genotypes.Set(i, "-");
  }
  folder().Write("selective.00t", loaded.traitFile);
  RunSingleMarkerAnalysis(drivers_, data, folder().File("selective.mcd"),
                          folder().File("selective.00t"), ScanRunControl());
  data.ComputeMarkerTestsWithCovariates(std::vector<int>(data.m_otherTraitCount + 1, 0));

  std::istringstream report(folder().Read("selective.mcd-singleAna.txt"));
  std::string line;
  while (std::getline(report, line) && line.find("Chrom.") == std::string::npos) {
  }
  std::getline(report, line);  // the rule
  const int n = cross.individuals;
  int rows = 0;
  for (int c = 0; c < cross.chromosomes; ++c) {
    for (int m = 0; m < cross.markers; ++m, ++rows) {
      ASSERT_TRUE(std::getline(report, line));
      std::istringstream words(line);
      std::string chromosome, marker, b0, b1, lr;
      double f = 0.0;
      words >> chromosome >> marker >> b0 >> b1 >> lr >> f;
      const double r2 = data.m_markers[c][m].m_traitValues[0];
      EXPECT_NEAR((n - 2) * r2 / (1 - r2), f, 0.002 + 0.002 * f) << "chromosome " << c + 1
                                                                  << " marker " << m + 1;
    }
  }
  EXPECT_EQ(rows, cross.chromosomes * cross.markers);
}

}  // namespace
