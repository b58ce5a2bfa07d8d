// The whole road of a mapping analysis on simulated crosses with one QTL:
// the data set converted for the engine, interval and composite interval
// mapping through the drivers, the result files read back with their peak
// reports. The QTL's 1-LOD support interval must hold its true position.
// That is a statistical property: in simulations of these sizes it holds in
// most samples (seven or eight of eight seeds tried while writing the test);
// the seed is fixed, so the test is exact.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_temp_files.h"
#include "analyses/scan/mapping_runs.h"
#include "engine/modules/intscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "engine/modules/stepscan.h"
#include "results/mapping_result.h"
#include "../../dataset/mcd_test_support.h"
#include "simulated_cross.h"
#include "../../foundation/in_scratch_folder.h"

namespace {

class SimulatedQtlTest : public InScratchFolder {
 protected:
  SimulatedQtlTest() {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
    modules_.add("Stepscan", engine::stepscan_main);
    modules_.add("Intscan", engine::intscan_main);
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
      RunMappingOfEveryTrait(drivers_, *loaded.data, method, path, MappingSettings());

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

}  // namespace
