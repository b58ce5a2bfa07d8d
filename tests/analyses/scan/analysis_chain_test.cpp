#include "analyses/scan/analysis_chain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/half_sib_im_run.h"
#include "analyses/scan/mapping_model.h"
#include "engine/core/module_run.h"
#include "engine/modules/intscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "engine/modules/stepscan.h"
#include "engine/modules/tallyer.h"
#include "foundation/missing_value.h"
#include "foundation/process_exit.h"
#include "foundation/whole_file.h"
#include "platform/current_directory.h"
#include "results/qrt_format.h"
#include "results/qrt_info_block.h"
#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "simulated_cross.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string Fixture(const std::string& name) {
  return std::string(VELTRIX_TEST_DATA) + "/dataset/" + name;
}

// An Intscan that notes whether the watched result file exists while it
// runs, and one that ends on an engine error.
std::string watched_result;
bool result_seen_while_running = false;
int WatchingIntscan(int argc, char** argv) {
  if (std::filesystem::exists(watched_result)) result_seen_while_running = true;
  return engine::intscan_main(argc, argv);
}
int FailingIntscan(int argc, char** argv) {
  return engine::run_module(argc, argv, [](int, char**) -> int { EndProcess(1, "no scan"); });
}

// The simulated cross's text with only the traits of the given numbers (from
// 1, in this order); the values of trait `flat` (0 none) all become 7.
std::string WithTraits(const std::string& text, const std::vector<int>& numbers, int flat = 0) {
  const std::string opening = "-start traits\n";
  const std::size_t start = text.find(opening) + opening.size();
  const std::size_t stop = text.find("-stop traits\n");
  std::vector<std::string> lines;
  std::istringstream block(text.substr(start, stop - start));
  for (std::string line; std::getline(block, line);) lines.push_back(line);
  std::string kept;
  for (const int number : numbers) {
    std::string line = lines[number - 1];
    if (number == flat) {
      std::istringstream words(line);
      std::string name, value;
      words >> name;
      line = name;
      while (words >> value) line += " 7";
    }
    kept += line + "\n";
  }
  std::string changed = text.substr(0, start) + kept + text.substr(stop);
  const std::size_t count = changed.find("-traits ");
  changed.replace(count, changed.find('\n', count) - count,
                  FormatText("-traits %d", static_cast<int>(numbers.size())));
  return changed;
}

std::vector<int> FirstTraits(int count) {
  std::vector<int> numbers(count);
  for (int t = 0; t < count; ++t) numbers[t] = t + 1;
  return numbers;
}

// A Linkgen whose reader gives no map, and one that ends on an engine error.
int NoMapLinkgen(int, char**) { return 0; }
int FailingLinkgen(int argc, char** argv) {
  return engine::run_module(argc, argv, [](int, char**) -> int { EndProcess(1, "no map"); });
}

class AnalysisChainTest : public InScratchFolder {
 protected:
  AnalysisChainTest() {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
    modules_.add("Tallyer", engine::tallyer_main);
  }

  SourceFile Read(const std::string& path) {
    std::ostringstream traits;
    return ReadSourceFile(path, traits);
  }
  // The text as a source file of the working directory, read with its trait
  // file beside it as the chain reads it.
  SourceFile ReadWithTraitFile(const std::string& name, const std::string& text) {
    const std::string trait_file = folder().File(name + ".00t");
    std::ofstream traits(trait_file);
    SourceFile source = ReadSourceFile(folder().Write(name, text), traits);
    if (source.data != nullptr) source.data->m_traitFile = trait_file;
    return source;
  }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  EngineDrivers drivers_{modules_, bayesian_};
};

TEST_F(AnalysisChainTest, ConvertsEachFixtureAndWritesItsBasicStatistics) {
  for (const char* name : {"backcross.mcd", "backcross_by_individual.mcd", "intercross.mcd",
                           "recombinant_inbred_snp.mcd", "test_cross.mcd"}) {
    SCOPED_TRACE(name);
    const SourceFile source = Read(Fixture(name));
    ASSERT_EQ(source.result, 1) << source.error;
    const std::string report = BasicStatisticsReportName(name);
    const ChainResult chain = RunBasicStatisticsChain(drivers_, *source.data, report);
    EXPECT_TRUE(chain.ok) << chain.message;
    ASSERT_EQ(chain.steps.size(), 3u);
    // Linkgen and Popugen return 1 for success, Tallyer 0.
    for (int step = 0; step < 3; ++step) EXPECT_TRUE(chain.steps[step].run.RanToEnd());
    EXPECT_EQ(chain.steps[0].run.code, 1);
    EXPECT_EQ(chain.steps[1].run.code, 1);
    EXPECT_EQ(chain.steps[2].run.code, 0);
    EXPECT_THAT(folder().Read("tmp.00m"), HasSubstr("-filetype Linkgen.out"));
    EXPECT_THAT(folder().Read("tmp.00c"), HasSubstr("-filetype Popugen.out"));
    const std::string statistics = folder().Read(report);
    EXPECT_THAT(statistics, HasSubstr("This is for -trait 1"));
    EXPECT_THAT(statistics, HasSubstr("-end segregation"));
  }
}

TEST_F(AnalysisChainTest, TheEngineDataMatchTheSourceData) {
  const SourceFile source = Read(Fixture("backcross.mcd"));
  ASSERT_TRUE(RunBasicStatisticsChain(drivers_, *source.data, "b.txt").ok);
  const std::string cross = folder().Read("tmp.00c");
  EXPECT_THAT(cross, HasSubstr("\n-n         10   is the sample size"));
  EXPECT_THAT(cross, HasSubstr("\n-Names of the traits...\n  1 weight\n  2 height"));
  // Individual 1: AA AA AA on chromosome 1, Aa Aa Aa on chromosome 2.
  EXPECT_THAT(cross, HasSubstr("\n  1  1 \n      2   2   2 \n      1   1   1 \n"
                               "           3.100000000000"));
  EXPECT_THAT(folder().Read("tmp.00m"), HasSubstr("\n-l      1 |  12.5000 20.0000"));
}

TEST_F(AnalysisChainTest, StopsAtAMapLinkgenCannotConvert) {
  const SourceFile source = Read(Fixture("backcross.mcd"));
  modules_.add("Linkgen", NoMapLinkgen);
  ChainResult chain = RunBasicStatisticsChain(drivers_, *source.data, "b.txt");
  EXPECT_FALSE(chain.ok);
  EXPECT_EQ(chain.message, "Linkgen made no map of temp.00m: the map has the wrong format.");
  EXPECT_EQ(chain.steps.size(), 1u);

  modules_.add("Linkgen", FailingLinkgen);
  chain = RunBasicStatisticsChain(drivers_, *source.data, "b.txt");
  EXPECT_FALSE(chain.ok);
  ASSERT_EQ(chain.steps.size(), 1u);
  EXPECT_TRUE(chain.steps[0].run.early);
  EXPECT_EQ(chain.message, "Linkgen ended with exit code 1; its messages are in veltrix.log.");
  EXPECT_FALSE(Exists("b.txt"));
}

TEST_F(AnalysisChainTest, StopsWhenAModuleIsMissing) {
  engine::ModuleRegistry some;
  some.add("Linkgen", engine::linkgen_main);
  const EngineDrivers drivers(some, bayesian_, {nullptr, stdout, nullptr});
  const SourceFile source = Read(Fixture("backcross.mcd"));
  const ChainResult chain = RunBasicStatisticsChain(drivers, *source.data, "b.txt");
  EXPECT_FALSE(chain.ok);
  EXPECT_EQ(chain.message, "The engine module Popugen is not available.");
}

TEST_F(AnalysisChainTest, ReadingReportsWhyAFileCannotBeRead) {
  SourceFile source = Read("no-such-file.mcd");
  EXPECT_EQ(source.result, 0);
  EXPECT_EQ(source.error, "Cannot open the file <no-such-file.mcd>.");

  const std::string valid = ReadWholeFile(Fixture("backcross.mcd"));
  std::string text = valid;
  text.replace(text.find("-SampleSize 10"), 14, "// no sample size");
  source = Read(folder().Write("header.mcd", text));
  EXPECT_EQ(source.result, 0);
  EXPECT_EQ(source.data, nullptr);
  EXPECT_THAT(source.error, StartsWith("Could not find token '-SampleSize'"));

  text = valid;
  text.replace(text.find("-start markers"), 14, "-begin markers");
  source = Read(folder().Write("markers.mcd", text));
  EXPECT_EQ(source.result, 0);
  EXPECT_FALSE(source.error.empty());

  source = Read(Fixture("test_cross.mcd"));
  EXPECT_EQ(source.result, 1);
  EXPECT_THAT(source.warnings, HasSubstr("isn't in TranslationTable"));
}

TEST_F(AnalysisChainTest, HugeTraitValuesStayOneWordThroughTheEngineFiles) {
  // Written with "%f", 1e300 would be a 308-character word, longer than
  // the engine reads: every later word of the cross data would shift.
  std::string text = ReadWholeFile(Fixture("backcross.mcd"));
  text.replace(text.find("3.600000"), 8, "1e300");
  text.replace(text.find("11.300000"), 9, "2.5e260");
  const SourceFile source = Read(folder().Write("huge.mcd", text));
  ASSERT_EQ(source.result, 1) << source.error;
  const ChainResult chain = RunBasicStatisticsChain(drivers_, *source.data, "h.txt");
  ASSERT_TRUE(chain.ok) << chain.message;
  // The engine's cross data hold both values exactly, as single words.
  std::istringstream cross(folder().Read("tmp.00c"));
  std::vector<double> huge;
  for (std::string word; cross >> word;) {
    const double value = std::strtod(word.c_str(), nullptr);
    if (std::fabs(value) > 1e200) huge.push_back(value);
    EXPECT_LE(word.size(), 255u);
  }
  EXPECT_EQ(huge, (std::vector<double>{1e300, 2.5e260}));
  EXPECT_THAT(folder().Read("h.txt"), HasSubstr("-end segregation"));
}

TEST_F(AnalysisChainTest, FilesTheDataSetNamesResolveAgainstItsOwnFolder) {
  std::filesystem::create_directory("set");
  folder().Write("set/pop2.mcd", kBackcrossPopulation2);
  std::string text = ReadWholeFile(Fixture("backcross.mcd"));
  text.replace(text.find("-quit"), 5, "-population 2 pop2.mcd\n-quit");
  folder().Write("set/main.mcd", text);
  const SourceFile source = Read("set/main.mcd");
  ASSERT_EQ(source.result, 1) << source.error;
  ASSERT_EQ(source.data->m_populationCount, 2);
  EXPECT_EQ(source.data->m_populations[1].m_name, "P2");
  EXPECT_TRUE(std::filesystem::equivalent(platform::CurrentDirectory(), folder().File("")));
}

TEST_F(AnalysisChainTest, ObstaclesNameWhatKeepsATraitFromBeingMapped) {
  const SourceFile source = Read(Fixture("backcross.mcd"));
  ASSERT_EQ(source.result, 1);
  EXPECT_EQ(TraitMappingObstacles(*source.data), (std::vector<std::string>{"", ""}));
  struct Case {
    std::function<void(CSourceData&)> spoil;
    std::vector<std::string> obstacles;
  };
  const Case cases[] = {
      {[](CSourceData& d) { std::fill_n(d.m_traits[0].m_rawValues.begin(), 10, 3.3); },
       {"its values do not vary", ""}},
      {[](CSourceData& d) { std::fill_n(d.m_traits[1].m_rawValues.begin() + 1, 9, kMissingValue); },
       {"", "it has fewer than two values"}},
      {[](CSourceData& d) { d.m_traits[0].m_rawValues[0] = 1e308; },
       {"its values are so large that their variance is infinite", ""}},
      {[](CSourceData& d) {
         for (int c = 0; c < 2; ++c) {
           for (int k = 0; k < 3; ++k)
             for (int i = 0; i < 10; ++i) d.m_markers[c][k].m_genotypes.Set(i, "-");
         }
       },
       {2, "no genotype of the data set is scored"}},
      {[](CSourceData& d) { d.m_sampleSize = 1; },
       {2, "the data set has fewer than two individuals"}},
      {[](CSourceData& d) { d.m_totalMarkers = 0; }, {2, "the data set has no markers"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obstacles[0] + "|" + c.obstacles[1]);
    SourceFile copy = Read(Fixture("backcross.mcd"));
    c.spoil(*copy.data);
    EXPECT_EQ(TraitMappingObstacles(*copy.data), c.obstacles);
  }

  // The windows' lines, for the traits of a run that are in memory.
  SourceFile copy = Read(Fixture("backcross.mcd"));
  std::fill_n(copy.data->m_traits[1].m_rawValues.begin(), 10, 7.0);
  EXPECT_EQ(UnmappableTraitLines(*copy.data, 0, 5),
            "Trait 2 (height) cannot be mapped: its values do not vary.\n");
  EXPECT_EQ(UnmappableTraitLines(*copy.data, 0, 0), "");
  copy.data->m_sampleSize = 1;
  EXPECT_EQ(UnmappableTraitLines(*copy.data, 0, 1),
            "Trait 1 (weight) cannot be mapped: the data set has fewer than two individuals.\n"
            "Trait 2 (height) cannot be mapped: the data set has fewer than two individuals.\n");
}

// A data set of more than 320 traits holds 320 in its trait records; every
// trait is named with its obstacle, its values taken as read.
TEST_F(AnalysisChainTest, ObstaclesNameEveryTraitOfALargeTraitSet) {
  SimulatedCross cross;
  cross.individuals = 8;
  cross.chromosomes = 1;
  cross.markers = 3;
  cross.traits = kTraitWindowSize + 2;
  const SourceFile large = ReadWithTraitFile(
      "large.mcd",
      WithTraits(SimulatedCrossText(cross), FirstTraits(cross.traits), kTraitWindowSize + 2));
  ASSERT_EQ(large.result, 1) << large.error;
  std::vector<std::string> obstacles(kTraitWindowSize + 2, "");
  obstacles.back() = "its values do not vary";
  EXPECT_EQ(TraitMappingObstacles(*large.data), obstacles);
  EXPECT_EQ(UnmappableTraitLines(*large.data, 0, kTraitWindowSize + 1),
            "Trait 322 (qtl_trait322) cannot be mapped: its values do not vary.\n");
  EXPECT_EQ(UnmappableTraitLines(*large.data, 0, kTraitWindowSize), "");
}

// The chain maps every trait of a data set of more than 320 traits, paging
// them in blocks from its trait file as the windows do: the result reads back
// with every trait, and trait 321 has the profile it has in a data set of two
// traits.
TEST_F(AnalysisChainTest, MapsEveryTraitOfALargeTraitSet) {
  modules_.add("Stepscan", engine::stepscan_main);
  modules_.add("Intscan", engine::intscan_main);
  SimulatedCross cross;
  cross.individuals = 20;
  cross.chromosomes = 1;
  cross.markers = 3;
  cross.traits = kTraitWindowSize + 1;
  const std::string text = SimulatedCrossText(cross);
  const MappingMethod methods[] = {MappingMethod::kInterval, MappingMethod::kComposite};
  // Each data set as the chain runs it: converted once, then both methods.
  const auto map = [&](CSourceData& data, const std::string& name) {
    std::vector<std::unique_ptr<CMappingResult>> results;
    EXPECT_TRUE(RunBasicStatisticsChain(drivers_, data, name + "-tallyer.txt").ok);
    for (const MappingMethod method : methods) {
      MappingChainResult mapped =
          RunMappingChain(drivers_, data, method, folder().File(MappingResultName(name, method)));
      EXPECT_TRUE(mapped.ok) << mapped.message;
      results.push_back(std::move(mapped.result));
    }
    return results;
  };
  const SourceFile large = ReadWithTraitFile("large.mcd", text);
  ASSERT_EQ(large.result, 1) << large.error;
  const auto paged = map(*large.data, "large");
  EXPECT_EQ(large.data->m_traits[0].m_name, "qtl_trait");  // the first block again
  EXPECT_FALSE(Exists("123.t~t"));
  const SourceFile small = ReadWithTraitFile("small.mcd", WithTraits(text, {1, 321}));
  ASSERT_EQ(small.result, 1) << small.error;
  const auto alone = map(*small.data, "small");

  for (std::size_t m = 0; m < paged.size(); ++m) {
    SCOPED_TRACE(m == 0 ? "interval mapping" : "composite interval mapping");
    ASSERT_NE(paged[m], nullptr);
    ASSERT_NE(alone[m], nullptr);
    const CMappingResult& result = *paged[m];
    ASSERT_EQ(result.m_tnum, kTraitWindowSize + 1);
    EXPECT_EQ(result.m_traitnames[0], "qtl_trait");
    EXPECT_EQ(result.m_traitnames[320], "qtl_trait321");
    EXPECT_EQ(result.m_traitsd[320], alone[m]->m_traitsd[1]);
    EXPECT_EQ(result.m_threshold[320], 11.5);
    ASSERT_EQ(result.m_cnum, 1);
    const std::vector<QrtPoint>& profile = result.m_points[0][320];
    const std::vector<QrtPoint>& expected = alone[m]->m_points[0][1];
    ASSERT_GT(expected.size(), 10u);
    ASSERT_EQ(profile.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(profile[k].slot, expected[k].slot) << "point " << k;
    }
  }
}

// An interrupted chain must not leave a result that looks complete: the
// result and the report take their names only when their runs have ended
// well, and the scans' scratch files go.
TEST_F(AnalysisChainTest, ResultsTakeTheirNamesOnlyWhenComplete) {
  modules_.add("Stepscan", engine::stepscan_main);
  modules_.add("Intscan", WatchingIntscan);
  const SourceFile source = Read(Fixture("backcross.mcd"));
  ASSERT_TRUE(RunBasicStatisticsChain(drivers_, *source.data, "b.txt").ok);
  EXPECT_TRUE(Exists("b.txt"));
  EXPECT_FALSE(Exists(PartialFileName("b.txt")));

  watched_result = folder().File("b-I.qrt");
  result_seen_while_running = false;
  for (const MappingMethod method : {MappingMethod::kInterval, MappingMethod::kComposite}) {
    const MappingChainResult mapped = RunMappingChain(drivers_, *source.data, method, watched_result);
    ASSERT_TRUE(mapped.ok) << mapped.message;
    EXPECT_FALSE(result_seen_while_running);
    EXPECT_TRUE(Exists("b-I.qrt"));
    EXPECT_TRUE(Exists("peaks1.txt"));
    for (const char* scratch : {"b-I.qrt~", "peaks1.txt~", "Iscan.t~t", "Swq.t~t"}) {
      EXPECT_FALSE(Exists(scratch)) << scratch;
    }
    std::filesystem::remove(watched_result);
  }

  // A failed run leaves neither the result nor its temporary file.
  modules_.add("Intscan", FailingIntscan);
  const MappingChainResult failed =
      RunMappingChain(drivers_, *source.data, MappingMethod::kInterval, watched_result);
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(Exists("b-I.qrt"));
  EXPECT_FALSE(Exists("b-I.qrt~"));
}

// A map on whose chromosomes the engine places no test position (all their
// markers at one position, or less than 0.01 cM behind each other, where
// the first position of an interval lies) gives the scans nothing to scan:
// the analysis is refused, and no result of no scan is written.
TEST_F(AnalysisChainTest, AMapWithoutAPositionToScanIsRefused) {
  modules_.add("Stepscan", engine::stepscan_main);
  modules_.add("Intscan", engine::intscan_main);
  const struct {
    double spacing;  // cM from each marker to the next
    const char* reason;
  } cases[] = {
      {0.0, "each has all its markers at one position."},
      {0.0009, "each has its neighbouring markers at most 0.01 cM apart."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spacing);
    const SourceFile source = Read(Fixture("backcross.mcd"));
    CSourceData& data = *source.data;
    for (std::vector<CMarkerInfo>& chromosome : data.m_markers) {
      for (std::size_t k = 0; k < chromosome.size(); ++k) chromosome[k].m_position = c.spacing * k;
    }
    ASSERT_TRUE(RunBasicStatisticsChain(drivers_, data, "b.txt").ok);
    for (const MappingMethod method : {MappingMethod::kInterval, MappingMethod::kComposite}) {
      const MappingChainResult mapped =
          RunMappingChain(drivers_, data, method, folder().File("z.qrt"));
      EXPECT_FALSE(mapped.ok);
      EXPECT_THAT(mapped.message,
                  StartsWith(std::string("No chromosome has a position to scan: ") + c.reason));
      EXPECT_FALSE(Exists("z.qrt"));
      EXPECT_FALSE(Exists("z.qrt~"));
    }
  }
}

// A likelihood ratio does not change when a trait is multiplied by a
// constant: the engine must see every value the data set holds, however
// small or large its unit.
TEST_F(AnalysisChainTest, ProfilesDoNotChangeWithTheTraitsUnit) {
  modules_.add("Stepscan", engine::stepscan_main);
  modules_.add("Intscan", engine::intscan_main);
  SimulatedCross cross;
  cross.individuals = 120;
  cross.traits = 3;
  cross.effect = 1.0;
  const LoadedMcd loaded = LoadMcdText(SimulatedCrossText(cross));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  CSourceData& data = *loaded.data;
  // Traits 2 and 3 become trait 1 in units 1e11 times larger and 1e7 times
  // smaller (values about 1e-10 and 1e8).
  const double factors[] = {1e-11, 1e7};
  for (int t = 1; t <= 2; ++t) {
    CTraitInfo& scaled = data.m_traits[t];
    scaled.m_rawValues = data.m_traits[0].m_rawValues;
    for (double& value : scaled.m_rawValues) value *= factors[t - 1];
    scaled.m_stdDev = data.m_traits[0].m_stdDev * factors[t - 1];
  }
  ASSERT_TRUE(RunBasicStatisticsChain(drivers_, data, "b.txt").ok);
  for (const MappingMethod method : {MappingMethod::kInterval, MappingMethod::kComposite}) {
    SCOPED_TRACE(method == MappingMethod::kInterval ? "interval mapping" : "composite");
    const MappingChainResult mapped =
        RunMappingChain(drivers_, data, method, folder().File("s.qrt"));
    ASSERT_TRUE(mapped.ok) << mapped.message;
    const CMappingResult& result = *mapped.result;
    ASSERT_EQ(result.m_tnum, 3);
    for (int c = 0; c < result.m_cnum; ++c) {
      const std::vector<QrtPoint>& original = result.m_points[c][0];
      ASSERT_GT(original.size(), 10u);
      for (int t = 1; t <= 2; ++t) {
        SCOPED_TRACE(FormatText("chromosome %d, factor %g", c + 1, factors[t - 1]));
        const std::vector<QrtPoint>& scaled = result.m_points[c][t];
        ASSERT_EQ(scaled.size(), original.size());
        for (std::size_t k = 0; k < original.size(); ++k) {
          EXPECT_NEAR(scaled[k].slot[2], original[k].slot[2], 1e-3) << "point " << k;
        }
      }
    }
    // The traits' standard deviations in the result's information block, to
    // six significant digits.
    for (int t = 0; t <= 2; ++t) {
      const double sd = data.m_traits[t].m_stdDev;
      EXPECT_NEAR(result.m_traitsd[t], sd, 5e-6 * sd) << t;
    }
    std::filesystem::remove("s.qrt");
  }
}

// The chain maps the half-sib example as the interval mapping window maps
// it at its defaults (every trait and chromosome, walk 1 cM, threshold 11.5):
// with the window's half-sib run, which gives the same profile at every
// position, the same result file and the same copy of the profiles, appended
// to "<result>.csv"; its output names the model of each analysis.
TEST_F(AnalysisChainTest, MapsHalfSibDataAsTheIntervalMappingWindowDoes) {
  const SourceFile source = Read(std::string(VELTRIX_TEST_DATA) + "/../../examples/halfsib.mcd");
  ASSERT_EQ(source.result, 1) << source.error;
  ASSERT_EQ(source.warnings, "");
  CSourceData& data = *source.data;
  ASSERT_EQ(data.m_halfSib, 1);
  ASSERT_EQ(data.m_gridProbabilities.size(), 3u);
  modules_.add("Intscan", engine::intscan_main);
  ASSERT_TRUE(RunBasicStatisticsChain(drivers_, data, "hs-tallyer.txt").ok);
  folder().Write("hs-I.qrt.csv", "an earlier run's rows\n");
  const MappingChainResult mapped =
      RunMappingChain(drivers_, data, MappingMethod::kInterval, folder().File("hs-I.qrt"));
  ASSERT_TRUE(mapped.ok) << mapped.message;

  // The window's run: its result head, then its half-sib scan.
  {
    std::ofstream head("window-I.qrt", std::ios::binary);
    head << kQrtTitleLine1 << "\n" << kQrtTitleLine2 << "\n\n";
    WriteQrtInfoBlockIm(head, data, 0, 0, std::vector<double>(3, 11.5), kNamesFromDataSet, 0,
                        QrtProfiles::kMapScan);
  }
  HalfSibImRun run;
  run.result_path = "window-I.qrt";
  run.last_trait = data.m_traitCount - 1;
  HalfSibImProgress progress;
  RunHalfSibImTraits(data, run, progress, ScanRunControl{});
  const CMappingResult window("window-I.qrt");
  ASSERT_EQ(window.m_errmsg, "");

  const CMappingResult& result = *mapped.result;
  ASSERT_EQ(result.m_tnum, 2);
  ASSERT_EQ(result.m_cnum, 3);
  for (int c = 0; c < 3; ++c) {
    for (int t = 0; t < 2; ++t) {
      SCOPED_TRACE(FormatText("chromosome %d, trait %d", c + 1, t + 1));
      const std::vector<QrtPoint>& expected = window.m_points[c][t];
      const std::vector<QrtPoint>& profile = result.m_points[c][t];
      ASSERT_GT(expected.size(), 40u);
      ASSERT_EQ(profile.size(), expected.size());
      for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(profile[k].Position(), expected[k].Position()) << "point " << k;
        EXPECT_EQ(profile[k].slot[2], expected[k].slot[2]) << "point " << k;
      }
    }
  }
  EXPECT_EQ(folder().Read("hs-I.qrt"), folder().Read("window-I.qrt"));
  EXPECT_EQ(folder().Read("hs-I.qrt.csv"),
            "an earlier run's rows\n" + folder().Read("window-I.qrt.csv"));
  for (const char* scratch : {"hs-I.qrt~", "hs-I.qrt~.csv"}) EXPECT_FALSE(Exists(scratch)) << scratch;

  EXPECT_EQ(MappingModelLine(data, MappingMethod::kInterval),
            "Model: the half-sib model of the interval mapping window (each trait alone, one QTL "
            "at each position, its additive effect tested)");
  EXPECT_EQ(MappingModelLine(data, MappingMethod::kComposite),
            "Model: the engine's backcross (B1) model, as the composite interval mapping window "
            "maps half-sib data: it has no half-sib model");
  const SourceFile backcross = Read(Fixture("backcross.mcd"));
  EXPECT_EQ(MappingModelLine(*backcross.data, MappingMethod::kInterval), "");

  // Held in trait blocks, half-sib data are read without their probability
  // grid: interval mapping refuses them, and writes nothing.
  data.m_traitCount = kTraitWindowSize + 1;
  data.m_gridProbabilities.clear();
  data.m_probGridAbsence = ProbGridAbsence::kLargeTraitSet;
  const MappingChainResult blocks =
      RunMappingChain(drivers_, data, MappingMethod::kInterval, folder().File("blocks-I.qrt"));
  EXPECT_FALSE(blocks.ok);
  EXPECT_THAT(blocks.message, StartsWith("A half-sib data set of more than 320 traits is read "
                                         "without its probability grid"));
  EXPECT_FALSE(Exists("blocks-I.qrt~"));
}

TEST(AnalysisChainNames, ReportIsNamedAfterTheSourceFile) {
  EXPECT_EQ(BasicStatisticsReportName("/data/run 1/f2.cross.mcd"), "f2-tallyer.txt");
  EXPECT_EQ(BasicStatisticsReportName("plain"), "plain-tallyer.txt");
}

TEST(AnalysisChainNames, MappingResultsAreNamedAsTheWindowsNameThem) {
  EXPECT_EQ(MappingResultName("/data/run 1/F2 data.mcd", MappingMethod::kInterval), "F2data-I.qrt");
  EXPECT_EQ(MappingResultName("bc.v2.mcd", MappingMethod::kComposite), "bc-C.qrt");
}

}  // namespace
