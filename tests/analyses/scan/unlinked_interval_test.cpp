// A marker interval that the map function leaves unlinked (a fraction of
// 0.5) or all but unlinked (the 0.49999 that the arctangent form and Rao et
// al.'s function give an interval beyond the reach of their search)
// separates what lies before it from what lies behind it: the scans of a
// chromosome with such an interval give, behind it, what they give on the
// same data with the chromosome split into two there, each position moved
// by the data set's position of the first marker behind the interval (the
// engine's map had no distance for an unlinked interval, and the scans laid
// every position behind it as if it were not there; it cut an interval
// beyond the search's reach to that reach, 327.09 cM under the arctangent
// form, and moved every position behind it as far back).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/cim_run.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/im_run.h"
#include "analyses/scan/multi_trait_run.h"
#include "dataset/source_data.h"
#include "engine/modules/intscan.h"
#include "engine/modules/jointscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "engine/modules/stepscan.h"
#include "foundation/format_text.h"
#include "simulated_cross.h"

namespace {

// One row of a result block: the block's number (from 0), chromosome,
// marker, position (Morgans) and the statistics.
struct Row {
  int block = 0;
  int chromosome = 0;
  int marker = 0;
  double position = 0.0;
  std::vector<double> values;
};

// The rows of the blocks of a result or piece (between "-s" and "-e"); the
// marker's name that a multi-trait piece writes before the position is
// left out.
std::vector<Row> RowsOf(const std::string& text) {
  std::istringstream lines(text);
  std::vector<Row> rows;
  bool in_block = false;
  int blocks = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("-s")) {
      in_block = true;
      ++blocks;
    } else if (line.starts_with("-e")) {
      in_block = false;
    } else if (in_block && !line.empty()) {
      std::istringstream words(line);
      Row row;
      row.block = blocks - 1;
      std::string position;
      words >> row.chromosome >> row.marker >> position;
      if (!(std::istringstream(position) >> row.position)) words >> row.position;
      for (double value; words >> value;) row.values.push_back(value);
      rows.push_back(row);
    }
  }
  return rows;
}

// Compares the rows of a scan of the data set with the unlinked interval
// (from c1m3 to c1m4, which lies at `behind` Morgans) with those of the
// split data set's scan. The reference's rows are found by block,
// chromosome, marker and position (0.1 mM); statistics are printed to four
// decimals, or seven. Every row of the reference has its row, and in each
// block the unlinked interval holds a position every 2 cM from 0.01 cM.
void ExpectRowsOfTheSplitChromosome(const std::vector<Row>& scan, const std::vector<Row>& expected,
                                    double behind) {
  std::map<std::tuple<int, int, int, long>, const Row*> at;
  for (const Row& row : expected)
    at[{row.block, row.chromosome, row.marker, std::lround(1e4 * row.position)}] = &row;
  int compared = 0;
  std::map<int, int> inside;  // rows of the unlinked interval by block
  for (const Row& row : scan) {
    int chromosome = row.chromosome == 2 ? 3 : 1;
    int marker = row.marker;
    double position = row.position;
    if (row.chromosome == 1 && row.marker == 3) {
      ++inside[row.block];
      EXPECT_GT(row.position, 0.30);
      EXPECT_LT(row.position, behind);
      continue;
    }
    if (row.chromosome == 1 && row.marker > 3) {
      chromosome = 2;
      marker -= 3;
      position -= behind;
    }
    const auto found = at.find({row.block, chromosome, marker, std::lround(1e4 * position)});
    ASSERT_NE(found, at.end()) << row.chromosome << ' ' << row.marker << ' ' << row.position;
    const Row& reference_row = *found->second;
    ASSERT_EQ(row.values.size(), reference_row.values.size());
    for (std::size_t v = 0; v < row.values.size(); ++v)
      EXPECT_NEAR(row.values[v], reference_row.values[v], 2e-4)
          << "column " << v << " at " << row.chromosome << ' ' << row.marker << ' ' << row.position;
    ++compared;
  }
  EXPECT_EQ(compared, static_cast<int>(expected.size()));
  ASSERT_FALSE(inside.empty());
  const int positions = static_cast<int>(std::lround(100.0 * (behind - 0.30) / 2.0));
  for (const auto& [block, count] : inside) EXPECT_EQ(count, positions) << "block " << block;
}

class UnlinkedIntervalTest : public InScratchFolder {
 protected:
  UnlinkedIntervalTest() {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
    modules_.add("Stepscan", engine::stepscan_main);
    modules_.add("Intscan", engine::intscan_main);
    modules_.add("Jointscan", engine::jointscan_main);
  }
  ~UnlinkedIntervalTest() override { std::fclose(quiet_); }

  // The rows of interval and composite interval mapping and of the
  // multi-trait scans (joint and per trait) of the data set.
  std::vector<std::vector<Row>> Scans(CSourceData& data, const std::string& name) {
    std::vector<std::vector<Row>> scans;
    MappingRun run;
    run.last_trait = 1;
    run.settings.walk = "2.0";
    run.result_path = folder().File(name + "-I.qrt");
    RunImTraits(drivers_, data, run, ScanRunControl());
    scans.push_back(RowsOf(folder().Read(name + "-I.qrt")));
    run.result_path = folder().File(name + "-C.qrt");
    RunCimTraits(drivers_, data, run, ScanRunControl());
    scans.push_back(RowsOf(folder().Read(name + "-C.qrt")));
    for (const MappingMethod method : {MappingMethod::kInterval, MappingMethod::kComposite}) {
      MultiTraitRun joint;
      joint.method = method;
      joint.result_path = folder().File(name + "-mt");
      joint.settings.walk = "2.0";
      joint.traits = {0, 1};
      for (int t = 0; t < data.m_traitCount; ++t) data.m_traits[t].m_selected = 1;
      MultiTraitProgress progress;
      RunMultiTraitMapping(drivers_, data, joint, ScanRunControl(), progress);
      for (int piece = 0; piece <= 2; ++piece)
        scans.push_back(RowsOf(folder().Read(MultiTraitPiece(joint.result_path, piece))));
    }
    return scans;
  }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  FILE* quiet_ = std::tmpfile();
  EngineDrivers drivers_{modules_, bayesian_, {nullptr, quiet_, quiet_}};
};

// A backcross of two chromosomes of six markers 15 cM apart, with a QTL 5
// cM behind the fourth marker of chromosome 1. The data set puts the last
// three markers of chromosome 1 farther, so that the third interval is
// unlinked: 60 cM under Karlin's function with N = 1 (a fraction of 0.5
// from 50 cM on), or all but unlinked (0.49999): 400 cM under the
// arctangent form, 600 cM under Rao et al.'s function with p = 1. The same
// data split into chromosomes c1 (the first three markers), c1b (the last
// three, from 0) and c2 are the reference. Every row of chromosome 1 behind
// the interval equals the split data's row of c1b, its position moved by
// the interval's end; the rows before it equal those of c1, and chromosome
// 2's those of c2.
TEST_F(UnlinkedIntervalTest, TheScansBehindItEqualThoseOfTheChromosomeSplitThere) {
  const struct {
    const char* function_lines;
    double interval;  // cM, from c1m3 to c1m4
  } cases[] = {
      {"-function 8\n-parameter 1\n", 60.0},
      {"-function 4\n", 400.0},
      {"-function 5\n-parameter 1\n", 600.0},
  };
  SimulatedCross simulated;
  simulated.individuals = 120;
  simulated.markers = 6;
  simulated.spacing = 15.0;
  simulated.qtl_position = 50.0;
  simulated.traits = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function_lines);
    const std::string text =
        Replaced(SimulatedCrossText(simulated), "-function 1\n", c.function_lines);
    const double moved = c.interval - 15.0;  // cM
    std::string unlinked = text;
    for (int m = 4; m <= 6; ++m)
      unlinked = Replaced(unlinked, FormatText("c1m%d %.2f\n", m, 15.0 * (m - 1)),
                          FormatText("c1m%d %.2f\n", m, 15.0 * (m - 1) + moved));
    std::string split = Replaced(text, "-chromosomes 2\n", "-chromosomes 3\n");
    split = Replaced(split, "c1m4 45.00\n", "-Chromosome c1b\nc1m4 0.00\n");
    split = Replaced(split, "c1m5 60.00\n", "c1m5 15.00\n");
    split = Replaced(split, "c1m6 75.00\n", "c1m6 30.00\n");
    LoadedMcd with_interval = LoadMcdText(unlinked);
    LoadedMcd reference = LoadMcdText(split);
    ASSERT_EQ(with_interval.result, 1) << with_interval.Failure();
    ASSERT_EQ(reference.result, 1) << reference.Failure();
    ASSERT_EQ(reference.data->m_chromosomeCount, 3);

    // Each case its own result files: the runs append to a file of the
    // same name.
    const std::string name = FormatText("%g", c.interval);
    const std::vector<std::vector<Row>> scans = Scans(*with_interval.data, "unlinked" + name);
    const std::vector<std::vector<Row>> expected = Scans(*reference.data, "split" + name);
    const double behind = 0.01 * (30.0 + c.interval);  // Morgans: where c1m4 lies
    ASSERT_EQ(scans.size(), expected.size());
    for (std::size_t k = 0; k < scans.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "scan " << k);
      ExpectRowsOfTheSplitChromosome(scans[k], expected[k], behind);
    }
  }
}

}  // namespace
