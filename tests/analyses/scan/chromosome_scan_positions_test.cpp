// Whether a chosen chromosome has a position to scan, shown against what
// each scan does: a table of chromosome maps is scanned by the engine's
// interval mapping (through Linkgen's map), by the half-sib scan and by the
// category kernel, and the check refuses a chromosome exactly where its scan
// places no position there, with a reason that holds for the chromosome.

#include "analyses/scan/chromosome_scan_positions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "../category/ordinal_cross.h"
#include "../support/simulated_half_sib_data.h"
#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/half_sib_im_run.h"
#include "engine/modules/intscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "engine/modules/tallyer.h"
#include "foundation/format_text.h"
#include "foundation/map_function_parameters.h"
#include "foundation/whole_file.h"
#include "profile_lines.h"
#include "simulated_cross.h"
#include "results/mapping_result.h"

namespace {

constexpr const char* kSingleMarker = "it has a single marker.";
constexpr const char* kOnePosition = "all its markers sit at one position.";
constexpr const char* kClose = "its neighbouring markers lie at most 0.01 cM apart.";
constexpr const char* kCloseOutOfOrder =
    "its markers are out of order, and none lies more than 0.01 cM behind the one before it.";
constexpr const char* kShortened =
    "the map function shortens its marker intervals longer than 0.01 cM to 0.01 cM or less in "
    "the engine's map, and the first position of an interval lies 0.01 cM into it.";
constexpr const char* kLastNotBehindFirst =
    "its last marker does not lie behind its first, and the scan walks from the first to the "
    "last.";
constexpr const char* kLastBeforeFirst =
    "its last marker lies before its first in whole cM, and the scan walks from the first to the "
    "last.";

// A chromosome's map and, for each scan, why it has no position there (empty
// where it has one).
struct MapCase {
  const char* name;
  std::vector<double> positions;  // cM
  const char* engine;
  const char* half_sib;
  const char* category;
};

// Chromosome 1 has four markers 20 cM apart; chromosome k + 2 has the map
// of case k. The engine's first position lies 0.01 cM into an interval,
// which its map holds to four decimals of cM.
const std::vector<MapCase> kCases = {
    {"one marker", {30.0}, kSingleMarker, kSingleMarker, kSingleMarker},
    {"all at one position", {30.0, 30.0, 30.0, 30.0}, kOnePosition, kOnePosition, ""},
    {"within 0.01 cM", {30.0, 30.0009, 30.0018, 30.0027}, kClose, "", ""},
    {"0.01 cM apart", {30.0, 30.01, 30.02, 30.03}, kClose, "", ""},
    {"just over 0.01 cM apart", {30.0, 30.0101, 30.0101, 30.0101}, "", "", ""},
    {"out of order, one interval forward", {50.0, 60.0, 50.0, 50.0}, "", kLastNotBehindFirst, ""},
    {"out of order, none forward", {60.0, 50.0, 50.0, 50.0}, kCloseOutOfOrder,
     kLastNotBehindFirst, kLastBeforeFirst},
    // Haldane's function takes 2000 cM to a fraction of 0.5: the interval
    // keeps its length in the engine's map.
    {"an interval beyond Haldane's function", {0.0, 2000.0, 2000.0, 2000.0}, "", "", ""},
};

const int kChromosomes = 1 + static_cast<int>(kCases.size());

// Lays the maps of the table on a data set of kChromosomes chromosomes of
// four markers each.
void LayTheMaps(CSourceData& data) {
  for (int k = 0; k < 4; ++k) data.m_markers[0][k].m_position = 20.0 * k;
  for (std::size_t k = 0; k < kCases.size(); ++k) {
    const std::vector<double>& positions = kCases[k].positions;
    const int c = static_cast<int>(k) + 1;
    data.m_markerCounts[c] = static_cast<int>(positions.size());
    for (std::size_t m = 0; m < positions.size(); ++m)
      data.m_markers[c][m].m_position = positions[m];
  }
}

// The check of chromosome c (from 0) on a path whose scan placed `scanned`
// positions there: refused exactly when it placed none, with the reason.
void ExpectTheCheck(const CSourceData& data, int c, ScanPositionRule rule, std::size_t scanned,
                    const std::string& reason) {
  const std::string message = NoScanPositionMessage(data, c + 1, rule);
  EXPECT_EQ(message.empty(), scanned > 0) << scanned << " positions scanned";
  EXPECT_EQ(message, reason.empty() ? ""
                                    : ChromosomeListEntry(data, c) + " has no position to scan: " +
                                          reason +
                                          "\n\nChoose another chromosome or \"All Chromosomes\".");
}

class ChromosomeScanPositionsTest : public InScratchFolder {
 protected:
  ChromosomeScanPositionsTest() {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
    modules_.add("Tallyer", engine::tallyer_main);
    modules_.add("Intscan", engine::intscan_main);
  }

  // A backcross with a category trait ("grade", other trait 1) and its
  // categories as trait 1, on the maps of the table.
  std::unique_ptr<CSourceData> OrdinalCrossOnTheMaps() {
    OrdinalCrossSpec spec;
    spec.individuals = 100;
    spec.chromosomes = kChromosomes;
    spec.markers = 4;
    spec.spacing = 20.0;
    spec.qtl = {{0, 30.0, 2.0}};
    spec.singleMarkerChromosome = 2;  // the first case's
    LoadedMcd loaded = LoadMcdText(OrdinalCrossText(SimulateOrdinalCross(spec)));
    EXPECT_EQ(loaded.result, 1) << loaded.Failure();
    if (loaded.data) LayTheMaps(*loaded.data);
    return std::move(loaded.data);
  }

  // A backcross of two chromosomes under the map function, chromosome c
  // (from 0) with its markers at maps[c] (cM).
  static std::unique_ptr<CSourceData> BackcrossOnTheMaps(
      const char* function, const std::vector<std::vector<double>>& maps) {
    SimulatedCross cross;
    cross.individuals = 100;
    cross.markers = 4;
    cross.spacing = 20.0;
    LoadedMcd loaded = LoadMcdText(SimulatedCrossText(cross));
    EXPECT_EQ(loaded.result, 1) << loaded.Failure();
    if (!loaded.data) return nullptr;
    CSourceData& data = *loaded.data;
    data.m_mapFunction = function;
    for (std::size_t c = 0; c < maps.size(); ++c) {
      data.m_markerCounts[c] = static_cast<int>(maps[c].size());
      for (std::size_t m = 0; m < maps[c].size(); ++m)
        data.m_markers[c][m].m_position = maps[c][m];
    }
    return std::move(loaded.data);
  }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  EngineDrivers drivers_{modules_, bayesian_};
};

TEST_F(ChromosomeScanPositionsTest, TheEngineScansExactlyTheChromosomesTheCheckAccepts) {
  const std::unique_ptr<CSourceData> data = OrdinalCrossOnTheMaps();
  ASSERT_TRUE(data);
  ASSERT_TRUE(RunBasicStatisticsChain(drivers_, *data, "b.txt").ok);
  const MappingChainResult mapped =
      RunMappingChain(drivers_, *data, MappingMethod::kInterval, folder().File("e.qrt"));
  ASSERT_TRUE(mapped.ok) << mapped.message;
  const CMappingResult& result = *mapped.result;
  ASSERT_EQ(result.m_cnum, kChromosomes);
  EXPECT_EQ(result.m_points[0][0].size(), 60u);  // 0.01, 1.01, ... 19.01 cM into each interval
  for (std::size_t k = 0; k < kCases.size(); ++k) {
    SCOPED_TRACE(kCases[k].name);
    const int c = static_cast<int>(k) + 1;
    ExpectTheCheck(*data, c, ScanPositionRule::kEngineTestPositions, result.m_points[c][0].size(),
                   kCases[k].engine);
  }
  // The interval of 10 cM of a map out of order holds ten positions, that
  // of 2000 cM 2000.
  EXPECT_EQ(result.m_points[6][0].size(), 10u);
  EXPECT_EQ(result.m_points[8][0].size(), 2000u);
}

TEST_F(ChromosomeScanPositionsTest, TheHalfSibScanScansExactlyTheChromosomesTheCheckAccepts) {
  const std::unique_ptr<CSourceData> data = SimulatedHalfSibData(
      SimulatedMap{.chromosomes = kChromosomes, .markers = 4, .spacing = 20.0}, 60,
      {{0, 30.0, {1.5}}}, 11, LayTheMaps);
  HalfSibImRun run;
  run.result_path = "hs.txt";
  run.walk = 8.0;
  HalfSibImProgress progress;
  RunHalfSibImTraits(*data, run, progress, ScanRunControl());
  std::vector<std::size_t> scanned(kChromosomes);
  for (const ProfileLine& line : ProfileLines(ReadWholeFile("hs.txt")))
    ++scanned[line.chromosome - 1];
  EXPECT_EQ(scanned[0], 8u);  // 0, 8, ... 56 cM of chromosome 1
  for (std::size_t k = 0; k < kCases.size(); ++k) {
    SCOPED_TRACE(kCases[k].name);
    const int c = static_cast<int>(k) + 1;
    ExpectTheCheck(*data, c, ScanPositionRule::kHalfSibWalk, scanned[c], kCases[k].half_sib);
  }
}

// A position the kernel fits lies in an interval of two markers; at one
// that lies in none the fit fails and its line holds no result.
TEST_F(ChromosomeScanPositionsTest, TheCategoryKernelFitsExactlyTheChromosomesTheCheckAccepts) {
  const std::unique_ptr<CSourceData> data = OrdinalCrossOnTheMaps();
  ASSERT_TRUE(data);
  CCategoryTraitData block;
  ASSERT_TRUE(FillCategoryTraitData(block, *data, 0));
  SortCategoryTraitData(block);
  for (std::size_t k = 0; k < kCases.size(); ++k) {
    SCOPED_TRACE(kCases[k].name);
    const int c = static_cast<int>(k) + 1;
    const std::string path = FormatText("ct%d.txt", c + 1);
    CategoryWorkArrays work;
    CategoryScanProgress progress;
    int position = 0;
    int chromosome = 0;
    const CategoryScanResult scan =
        ScanCategoryTraitQtl(1, &position, &chromosome, block, work, path, 10, c + 1, progress);
    ASSERT_EQ(scan.error, "");
    const std::size_t lines = ProfileLines(ReadWholeFile(path)).size();
    ExpectTheCheck(*data, c, ScanPositionRule::kCategoryWalk,
                   lines - static_cast<std::size_t>(work.failedFits), kCases[k].category);
  }
}

// Over every chromosome a run is refused only when none has a position:
// the message lists each reason that occurs once, and what a scan needs.
TEST_F(ChromosomeScanPositionsTest, AMapWithoutAnyPositionNamesEachReason) {
  SimulatedMap map{.chromosomes = 3, .markers = 4, .spacing = 20.0};
  const auto lay = [](CSourceData& d) {
    d.m_markerCounts[0] = 1;
    for (int k = 0; k < 4; ++k) {
      d.m_markers[1][k].m_position = 30.0 + 0.0009 * k;
      d.m_markers[2][k].m_position = k == 0 ? 60.0 : 50.0;
    }
  };
  const std::unique_ptr<CSourceData> data = SimulatedHalfSibData(map, 20, {}, 3, lay);
  EXPECT_EQ(NoScanPositionMessage(*data, 2, ScanPositionRule::kEngineTestPositions),
            "No chromosome has a position to scan: each has a single marker, its neighbouring "
            "markers at most 0.01 cM apart or its markers out of order, none more than 0.01 cM "
            "behind the one before it.\n\nA scan needs a chromosome with a marker more than "
            "0.01 cM behind the one before it: the first position of a marker interval lies "
            "0.01 cM behind its marker.");
  // The half-sib scan walks chromosome 2 (30 to 30.0027 cM).
  EXPECT_EQ(NoScanPositionMessage(*data, 0, ScanPositionRule::kHalfSibWalk), "");
  EXPECT_EQ(NoScanPositionMessage(*data, 3, ScanPositionRule::kHalfSibWalk),
            ChromosomeListEntry(*data, 2) + " has no position to scan: " + kLastNotBehindFirst +
                "\n\nChoose another chromosome or \"All Chromosomes\".");
  // The category kernel fits chromosome 2 (30 cM, in whole cM).
  EXPECT_EQ(NoScanPositionMessage(*data, 0, ScanPositionRule::kCategoryWalk), "");
  data->m_markerCounts[1] = 1;
  EXPECT_EQ(NoScanPositionMessage(*data, 0, ScanPositionRule::kHalfSibWalk),
            "No chromosome has a position to scan: each has a single marker or its last marker "
            "not behind its first.\n\nA scan needs a chromosome whose last marker lies behind its "
            "first.");
  EXPECT_EQ(NoScanPositionMessage(*data, 1, ScanPositionRule::kCategoryWalk),
            "No chromosome has a position to scan: each has a single marker or its last marker "
            "before its first in whole cM.\n\nA scan needs a chromosome with two markers or more, "
            "its last marker not before its first in whole cM.");
}

// Interval and composite interval mapping leave out an X chromosome whose
// word names no cross: a run of every chromosome that would scan nothing
// else is refused, naming it and why the others have no position. A chosen
// chromosome is checked as before, and the half-sib scan, which scans the X
// chromosome with the others, is not refused.
TEST_F(ChromosomeScanPositionsTest, AnXChromosomeLeftOutWithNothingElseToScanIsRefused) {
  SimulatedMap map{.chromosomes = 3, .markers = 4, .spacing = 20.0};
  const auto lay = [](CSourceData& d) {
    d.m_markerCounts[0] = 1;
    for (int k = 0; k < 4; ++k) d.m_markers[1][k].m_position = 30.0;
    d.m_xChromosome = 2;
    d.m_xChromosomeWord = "XY";
    d.m_halfSib = 1;
  };
  const std::unique_ptr<CSourceData> data = SimulatedHalfSibData(map, 20, {}, 3, lay);
  const std::string refusal =
      "The X chromosome, chromosome 3 (C3), is left out: its cross \"XY\" on the -xchrom line is "
      "no cross name that the analyses read (valid example: B1,SF2 etc.).\n\nNo other "
      "chromosome has a position to scan: each has a single marker or all its markers at one "
      "position.\n\nA scan needs a chromosome with a marker more than 0.01 cM behind the one "
      "before it: the first position of a marker interval lies 0.01 cM behind its marker.";
  // Composite interval mapping scans half-sib data with the engine.
  EXPECT_EQ(NoMappingScanPositionMessage(*data, 0, MappingMethod::kComposite), refusal);
  EXPECT_EQ(NoMappingScanPositionMessage(*data, 0, MappingMethod::kInterval), "");
  EXPECT_EQ(NoMappingScanPositionMessage(*data, 2, MappingMethod::kComposite),
            ChromosomeListEntry(*data, 1) + " has no position to scan: " + kOnePosition +
                "\n\nChoose another chromosome or \"All Chromosomes\".");
  data->m_crossType = "B1";
  data->m_halfSib = 0;
  EXPECT_EQ(NoMappingScanPositionMessage(*data, 0, MappingMethod::kInterval), refusal);
  // With a cross the X chromosome is scanned.
  data->m_xChromosomeWord = "B1";
  EXPECT_EQ(NoMappingScanPositionMessage(*data, 0, MappingMethod::kInterval), "");
}

// The lengths (cM) that Linkgen's map "tmp.00m" gives the marker intervals
// of chromosome c (from 1): its "-l" rows, first marker's row to the last's.
std::vector<double> EngineIntervals(int c, int markers) {
  std::vector<double> intervals;
  std::istringstream map(ReadWholeFile("tmp.00m"));
  std::string line;
  while (std::getline(map, line)) {
    if (!line.starts_with("-l ")) continue;
    std::istringstream row(line.substr(line.find('|') + 1));
    double cell = 0.0;
    for (int k = 0; k < c; ++k) row >> cell;
    intervals.push_back(cell);
  }
  // Row 0 holds the telomere before the first marker, row `markers` the one
  // behind the last.
  return std::vector<double>(intervals.begin() + 1, intervals.begin() + markers);
}

// The arctangent form finds a fraction by bisection to within 0.001 cM: the
// engine's map holds markers 0.0101 cM apart as 0.0096 cM, where an interval
// holds no position, so the engine scans none there; the check says so of
// the map function, not of the data set's map.
TEST_F(ChromosomeScanPositionsTest, AMapFunctionThatShortensTheIntervalsIsNamed) {
  const std::vector<double> shortened = {30.0, 30.0101, 30.0202, 30.0303};
  const std::unique_ptr<CSourceData> data =
      BackcrossOnTheMaps("4", {{0.0, 20.0, 40.0, 60.0}, shortened});
  ASSERT_TRUE(data);
  ASSERT_TRUE(RunBasicStatisticsChain(drivers_, *data, "b.txt").ok);
  EXPECT_THAT(EngineIntervals(2, 4), testing::Each(testing::DoubleEq(0.0096)));
  const MappingChainResult mapped =
      RunMappingChain(drivers_, *data, MappingMethod::kInterval, folder().File("a.qrt"));
  ASSERT_TRUE(mapped.ok) << mapped.message;
  EXPECT_EQ(mapped.result->m_points[0][0].size(), 60u);
  ExpectTheCheck(*data, 1, ScanPositionRule::kEngineTestPositions,
                 mapped.result->m_points[1][0].size(), kShortened);
}

// Over every chromosome, what a scan needs of the map follows the reasons
// only where it explains each of them. Linkgen's map gives no interval a
// position in any case.
TEST_F(ChromosomeScanPositionsTest, AMapWithoutAnyPositionSaysWhatTheMapFunctionDoes) {
  const std::vector<double> close = {0.0, 0.0009, 0.0018, 0.0027};
  const std::vector<double> shortened = {30.0, 30.0101, 30.0202, 30.0303};
  const struct {
    const char* name;
    const char* function;
    std::vector<std::vector<double>> maps;
    std::string message;
  } cases[] = {
      {"arctangent, every interval shortened", "4", {shortened, shortened},
       "each has marker intervals longer than 0.01 cM that the map function shortens to 0.01 cM "
       "or less."},
      {"arctangent, close or shortened", "4", {close, shortened},
       "each has its neighbouring markers at most 0.01 cM apart or marker intervals longer than "
       "0.01 cM that the map function shortens to 0.01 cM or less."},
      {"Haldane's, close", "1", {close, {30.0}},
       "each has a single marker or its neighbouring markers at most 0.01 cM apart.\n\nA scan "
       "needs a chromosome with a marker more than 0.01 cM behind the one before it: the first "
       "position of a marker interval lies 0.01 cM behind its marker."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CSourceData> data = BackcrossOnTheMaps(c.function, c.maps);
    ASSERT_TRUE(data);
    EXPECT_EQ(NoScanPositionMessage(*data, 0, ScanPositionRule::kEngineTestPositions),
              "No chromosome has a position to scan: " + c.message);
    ASSERT_TRUE(RunBasicStatisticsChain(drivers_, *data, "b.txt").ok);
    for (int chromosome = 1; chromosome <= 2; ++chromosome) {
      const int markers = data->m_markerCounts[chromosome - 1];
      EXPECT_THAT(EngineIntervals(chromosome, markers), testing::Each(testing::Le(0.01)))
          << "chromosome " << chromosome;
    }
  }
}

// Sturt's and Karlin's functions with the data set's parameter give the
// intervals their fractions: the engine scans every chromosome, as the
// check says. Without it (or with 0, the engine's default) Sturt's function
// takes every interval to a fraction of 0.5 (the engine's map keeps their
// lengths) and Karlin's gives none a fraction (no length), and the check
// refuses every chromosome choice with what the parameter is and how to
// give it, before the reasons of any chromosome (here, one with a single
// marker).
TEST_F(ChromosomeScanPositionsTest, SturtsAndKarlinsFunctionsWithTheirParameterHavePositions) {
  const std::vector<double> even = {0.0, 20.0, 40.0, 60.0};
  for (const char* function : {"6", "8"}) {
    SCOPED_TRACE(function);
    const std::unique_ptr<CSourceData> data = BackcrossOnTheMaps(function, {{30.0}, even});
    ASSERT_TRUE(data);
    const std::string withoutParameter = MapParameterProblem(function, "");
    EXPECT_NE(withoutParameter.find("The data set does not give it (or gives it as 0)"),
              std::string::npos);
    for (int choice : {0, 1, 2})
      EXPECT_EQ(NoScanPositionMessage(*data, choice, ScanPositionRule::kEngineTestPositions),
                withoutParameter);
    ASSERT_TRUE(RunBasicStatisticsChain(drivers_, *data, "b.txt").ok);
    if (std::string(function) == "6") {
      EXPECT_THAT(EngineIntervals(2, 4), testing::Each(testing::DoubleEq(20.0)));
    } else {
      EXPECT_THAT(EngineIntervals(2, 4), testing::Each(testing::Le(0.01)));
    }
    data->m_markerCounts[0] = 4;
    for (int m = 0; m < 4; ++m) data->m_markers[0][m].m_position = even[m];
    data->m_mapParameter = "2";
    EXPECT_EQ(NoScanPositionMessage(*data, 0, ScanPositionRule::kEngineTestPositions), "");
    ASSERT_TRUE(RunBasicStatisticsChain(drivers_, *data, "b.txt").ok);
    const MappingChainResult mapped =
        RunMappingChain(drivers_, *data, MappingMethod::kInterval, folder().File("p.qrt"));
    ASSERT_TRUE(mapped.ok) << mapped.message;
    for (int c = 0; c < 2; ++c) EXPECT_EQ(mapped.result->m_points[c][0].size(), 60u);
  }
}

}  // namespace
