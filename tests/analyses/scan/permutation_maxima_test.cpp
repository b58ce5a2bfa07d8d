// The permutation tests of the interval mapping windows on the real engine:
// each replicate's maximum must be the statistic that the mapping run draws,
// the largest of its scans, on that replicate's permuted trait. The scans of
// the permuted traits are run here, outside the test, from the same
// permutations, and their result files are read here. The composite window's
// test maps each replicate's trait with its composite scan (Stepscan's
// cofactors chosen again, then Intscan with them); on a data set with an X
// chromosome both windows' tests scan the X chromosome with its own cross,
// as the mapping runs do.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/cim_run.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/im_run.h"
#include "analyses/scan/permutation_thresholds.h"
#include "engine/core/offset_vector.h"
#include "engine/core/uniform_generator.h"
#include "engine/modules/intscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "engine/modules/stepscan.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "simulated_cross.h"

namespace {

class CimPermutationMaximaTest : public InScratchFolder {
 protected:
  CimPermutationMaximaTest() {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
    modules_.add("Stepscan", engine::stepscan_main);
    modules_.add("Intscan", engine::intscan_main);
  }
  ~CimPermutationMaximaTest() override { std::fclose(quiet_); }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  FILE* quiet_ = std::tmpfile();
  EngineDrivers drivers_{modules_, bayesian_, {nullptr, quiet_, quiet_}};
};

// The largest main statistic (the first column behind chromosome, marker
// and position) of the rows of an Intscan result, read from its text, and
// the chromosome of its row.
struct LargestRow {
  double statistic = 0.0;
  int chromosome = 0;
};
// The rows of chromosome `skipped` are left out.
LargestRow LargestStatisticRow(const std::string& result, int skipped = 0) {
  std::istringstream lines(result);
  LargestRow largest;
  bool rows = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "-s") {
      rows = true;
    } else if (line == "-e") {
      rows = false;
    } else if (rows && !line.empty()) {
      std::istringstream row(line);
      int chromosome = 0, marker = 0;
      double position = 0.0, statistic = 0.0;
      if (row >> chromosome >> marker >> position >> statistic && chromosome != skipped &&
          statistic > largest.statistic)
        largest = {statistic, chromosome};
    }
  }
  return largest;
}
double LargestStatistic(const std::string& result) { return LargestStatisticRow(result).statistic; }

// The replicate numbers of a permutation file: the first number of each
// line behind the heading.
std::vector<int> ReplicateNumbers(const std::string& text) {
  std::istringstream rows(text.substr(text.find('\n', text.find("#  Rep")) + 1));
  std::vector<int> numbers;
  for (std::string line; std::getline(rows, line);) {
    int number = 0;
    if (std::istringstream(line) >> number) numbers.push_back(number);
  }
  return numbers;
}

TEST_F(CimPermutationMaximaTest, EachReplicateMaximumIsTheCompositeScanOfItsPermutedTrait) {
  constexpr int kReplicates = 6;
  constexpr int32_t kSeed = 20250611;
  SimulatedCross cross;
  cross.intercross = true;
  cross.individuals = 150;
  cross.effect = 0.5;
  const LoadedMcd loaded = LoadMcdText(SimulatedCrossText(cross));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  CSourceData& data = *loaded.data;

  MappingRun run;
  run.result_path = folder().File("cross-C.qrt");
  run.permutations = kReplicates;
  SeedTraitPermutations(kSeed);
  RunCimPermutations(drivers_, data, run, ScanRunControl{});
  const std::string kept = folder().Read("cross-C-t1-pm.txt");
  const std::vector<double> maxima = ReadPermutationMaxima(kept);
  EXPECT_EQ(ReplicateNumbers(kept), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(maxima.size(), static_cast<std::size_t>(kReplicates));

  // The same permutations, each mapped as the window maps a trait.
  SeedTraitPermutations(kSeed);
  int with_cofactors = 0;
  for (int r = 0; r < kReplicates; ++r) {
    SCOPED_TRACE(FormatText("replicate %d", r + 1));
    data.PermuteTraitValues(0, 1);
    ConvertDataSetForEngine(drivers_, data, TraitValues::kWorking);
    const MappingSettings& settings = run.settings;
    ASSERT_TRUE(drivers_.RunStepscan(CofactorSelectionCommand(1, settings), "1").RanToEnd());
    with_cofactors += HasCofactorBlock("tmp.00r") ? 1 : 0;
    const std::string scan = FormatText("scan%d.txt", r + 1);
    ASSERT_TRUE(drivers_
                    .RunIntscanWithCofactors(
                        CompositeIntervalMappingCommand(folder().File(scan), 1, 0, settings), "1")
                    .RanToEnd());
    EXPECT_NEAR(maxima[static_cast<std::size_t>(r)], LargestStatistic(folder().Read(scan)), 2e-5);
  }
  // The permuted traits drew cofactors: the scans were composite ones.
  EXPECT_GT(with_cofactors, 0);
}

// An F2 of 150 on two chromosomes whose second is the X chromosome, a
// backcross to the first parent ("-xchrom 2 B1"): its scores are AA and Aa
// alone, which the intercross reads otherwise.
SimulatedCross XIntercross() {
  SimulatedCross cross;
  cross.intercross = true;
  cross.individuals = 150;
  cross.chromosomes = 2;
  cross.x_chromosome = 2;
  cross.qtl_chromosome = 1;
  cross.effect = 0.5;
  return cross;
}

// An F2 of 100 on three chromosomes of 7 markers whose second is the X
// chromosome, a test cross named by `word`: a scan of the third follows the
// X chromosome's.
SimulatedCross TestCrossXIntercross(const char* word) {
  SimulatedCross cross = XIntercross();
  cross.individuals = 100;
  cross.chromosomes = 3;
  cross.markers = 7;
  cross.x_word = word;
  return cross;
}

// The engine's permutations of a trait's values from a seed, as a module
// given "-s <seed>" draws them: its generator seeded, one draw seeding its
// second generator, then before each replicate the order of the individuals
// shuffled on from the previous replicate's; value k of a replicate is
// value order[k] of the trait (both from 1).
class EnginePermutations {
 public:
  EnginePermutations(int32_t seed, int individuals) : order_(individuals + 1) {
    engine::uniform_deviate(-seed);
    double* second = engine::uniform_vector(-2);
    engine::free_dvector(second, 0, 2);
    for (int k = 0; k <= individuals; ++k) order_[static_cast<std::size_t>(k)] = k;
  }
  std::vector<double> Next(const std::vector<double>& values) {
    const int n = static_cast<int>(order_.size()) - 1;
    engine::shuffle_ivector(order_.data(), 1, n);
    std::vector<double> permuted = values;
    for (int k = 1; k <= n; ++k) permuted[k - 1] = values[order_[k] - 1];
    return permuted;
  }

 private:
  std::vector<int> order_;
};

// The replicates of the data set's trait that interval mapping's test draws
// when it runs on the stream seeded so: drawn at once, before any module
// runs again (the modules draw from the engine's generator too).
std::vector<std::vector<double>> ImTestReplicates(CSourceData& data, int32_t stream,
                                                  int replicates) {
  SeedTraitPermutations(stream);
  EnginePermutations permutations(DrawPermutationSeed(), data.m_sampleSize);
  const std::vector<double> trait(data.m_traits[0].m_rawValues.begin(),
                                  data.m_traits[0].m_rawValues.begin() + data.m_sampleSize);
  std::vector<std::vector<double>> drawn;
  for (int r = 0; r < replicates; ++r) drawn.push_back(permutations.Next(trait));
  return drawn;
}

// The replicates of the data set's trait that composite interval mapping's
// test draws when it runs on the stream seeded so.
std::vector<std::vector<double>> CimTestReplicates(CSourceData& data, int32_t stream,
                                                   int replicates) {
  SeedTraitPermutations(stream);
  std::vector<std::vector<double>> drawn;
  for (int r = 0; r < replicates; ++r) {
    data.PermuteTraitValues(0, 1);
    drawn.push_back(data.m_traits[0].m_workingValues);
  }
  return drawn;
}

// The values of the data set's trait, as a mapping run reads them.
void SetTraitValues(CSourceData& data, const std::vector<double>& values) {
  std::copy(values.begin(), values.end(), data.m_traits[0].m_rawValues.begin());
}

class XChromosomePermutationMaximaTest : public CimPermutationMaximaTest {
 protected:
  using Work = void (*)(const EngineDrivers&, CSourceData&, const MappingRun&,
                        const ScanRunControl&);

  // The maxima of the window's permutation test of the data set's trait,
  // its permutations drawn from the data set's stream seeded so.
  std::vector<double> TestMaxima(Work test, CSourceData& data, const std::string& stem,
                                 int replicates, int32_t stream) {
    MappingRun run;
    run.result_path = folder().File(stem + ".qrt");
    run.permutations = replicates;
    SeedTraitPermutations(stream);
    test(drivers_, data, run, ScanRunControl{});
    return ReadPermutationMaxima(folder().Read(stem + "-t1-pm.txt"));
  }
  // The result text of the mapping run (`map`) of the data set over the
  // chromosome (0 all) into a new result file of that name (the runs append
  // to their results).
  std::string MappingRunResult(Work map, CSourceData& data, const std::string& name,
                               int chromosome = 0) {
    MappingRun run;
    run.result_path = folder().File(name);
    run.chromosome = chromosome;
    DeleteQuietly(run.result_path);
    map(drivers_, data, run, ScanRunControl{});
    return ReadTextFileChars(run.result_path);
  }
  // Each replicate's maximum against the largest statistic of the mapping
  // run (`map`) of that replicate's trait, which `permute` gives the data
  // set; the number of replicates whose largest statistic lay on the X
  // chromosome (2).
  int ExpectMappingRunMaxima(const std::vector<double>& maxima, Work map, CSourceData& mapped,
                             const std::function<void(int replicate)>& permute) {
    int on_x = 0;
    for (std::size_t r = 0; r < maxima.size(); ++r) {
      SCOPED_TRACE(FormatText("replicate %zu", r + 1));
      permute(static_cast<int>(r));
      const LargestRow largest =
          LargestStatisticRow(MappingRunResult(map, mapped, FormatText("scan%zu.qrt", r + 1)));
      EXPECT_NEAR(maxima[r], largest.statistic, 2e-5);
      on_x += largest.chromosome == 2 ? 1 : 0;
    }
    return on_x;
  }
  // Each replicate's maximum against the largest statistic of the mapping
  // runs (`map`) of that replicate's trait, which `permute` gives both data
  // sets: on the data set without its X chromosome over the autosomes, and
  // on the data set over its X chromosome (2) alone. The number of
  // replicates whose largest statistic lay on the chromosome that the test
  // scans after the X chromosome (3).
  int ExpectAutosomeAndXMaxima(const std::vector<double>& maxima, Work map, CSourceData& with_x,
                               CSourceData& without_x,
                               const std::function<void(int replicate)>& permute) {
    int behind_x = 0;
    for (std::size_t r = 0; r < maxima.size(); ++r) {
      SCOPED_TRACE(FormatText("replicate %zu", r + 1));
      permute(static_cast<int>(r));
      constexpr int kX = 2;
      const LargestRow autosome =
          LargestStatisticRow(MappingRunResult(map, without_x, "autosomes.qrt"), kX);
      const double largest = std::max(
          autosome.statistic, LargestStatistic(MappingRunResult(map, with_x, "x.qrt", kX)));
      EXPECT_NEAR(maxima[r], largest, 2e-5);
      behind_x += largest == autosome.statistic && autosome.chromosome == 3 ? 1 : 0;
    }
    return behind_x;
  }
};

TEST_F(XChromosomePermutationMaximaTest, EachIntervalMappingReplicateIsTheMappingRunsMaximum) {
  constexpr int kReplicates = 12;
  constexpr int32_t kStream = 20260301;
  const LoadedMcd loaded = LoadMcdText(SimulatedCrossText(XIntercross()));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  CSourceData& data = *loaded.data;
  const std::vector<double> maxima =
      TestMaxima(RunImPermutations, data, "cross-I", kReplicates, kStream);
  ASSERT_EQ(maxima.size(), static_cast<std::size_t>(kReplicates));

  // The same permutations (from the seed that the run drew from the data
  // set's stream), each trait mapped as the mapping run maps it.
  const std::vector<std::vector<double>> replicates =
      ImTestReplicates(data, kStream, kReplicates);
  const int on_x = ExpectMappingRunMaxima(maxima, RunImTraits, data, [&](int r) {
    SetTraitValues(data, replicates[static_cast<std::size_t>(r)]);
  });
  EXPECT_GT(on_x, 0);
}

TEST_F(XChromosomePermutationMaximaTest, EachCompositeReplicateIsTheMappingRunsMaximum) {
  constexpr int kReplicates = 6;
  constexpr int32_t kStream = 14;
  const LoadedMcd loaded = LoadMcdText(SimulatedCrossText(XIntercross()));
  const LoadedMcd mapped = LoadMcdText(SimulatedCrossText(XIntercross()));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  CSourceData& data = *loaded.data;
  const std::vector<double> maxima =
      TestMaxima(RunCimPermutations, data, "cross-C", kReplicates, kStream);
  ASSERT_EQ(maxima.size(), static_cast<std::size_t>(kReplicates));

  // The same permutations, each trait mapped as the mapping run maps it.
  SeedTraitPermutations(kStream);
  const int on_x = ExpectMappingRunMaxima(maxima, RunCimTraits, *mapped.data, [&](int) {
    data.PermuteTraitValues(0, 1);
    mapped.data->m_traits[0].m_rawValues = data.m_traits[0].m_workingValues;
  });
  EXPECT_GT(on_x, 0);
}

// On a data set whose X chromosome is a test cross, each replicate's scan
// of the autosome behind it reads the data set's own cross, not the one
// that the X chromosome's scan leaves in the engine's resource file: its
// maximum is that of the data set without an X chromosome there, in both
// windows' tests.
TEST_F(XChromosomePermutationMaximaTest, BehindATestCrossXEachReplicateScansTheDataSetsCross) {
  const SimulatedCross cross = TestCrossXIntercross("T(B1)SF3");
  const LoadedMcd loaded = LoadMcdText(SimulatedCrossText(cross));
  const LoadedMcd with_x = LoadMcdText(SimulatedCrossText(cross));
  const LoadedMcd without_x = LoadMcdText(SimulatedCrossText(cross));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  CSourceData& data = *loaded.data;
  without_x.data->m_xChromosome = -1;
  const std::vector<CSourceData*> mapped = {with_x.data.get(), without_x.data.get()};
  struct WindowTest {
    const char* name;
    Work test;
    Work map;
    const char* stem;
    int replicates;
    int32_t stream;
    std::vector<std::vector<double>> (*drawn)(CSourceData&, int32_t, int);
  };
  const WindowTest tests[] = {
      {"interval mapping", RunImPermutations, RunImTraits, "cross-I", 8, 20260301,
       ImTestReplicates},
      {"composite", RunCimPermutations, RunCimTraits, "cross-C", 6, 14, CimTestReplicates},
  };
  for (const WindowTest& window : tests) {
    SCOPED_TRACE(window.name);
    const std::vector<double> maxima =
        TestMaxima(window.test, data, window.stem, window.replicates, window.stream);
    ASSERT_EQ(maxima.size(), static_cast<std::size_t>(window.replicates));
    const std::vector<std::vector<double>> replicates =
        window.drawn(data, window.stream, window.replicates);
    const int behind_x =
        ExpectAutosomeAndXMaxima(maxima, window.map, *with_x.data, *without_x.data, [&](int r) {
          for (CSourceData* one : mapped)
            SetTraitValues(*one, replicates[static_cast<std::size_t>(r)]);
        });
    EXPECT_GT(behind_x, 0);
  }
}

}  // namespace
