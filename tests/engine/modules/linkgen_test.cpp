#include "engine/core/run_setup.h"
#include "engine/modules/linkgen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/genome_node.h"
#include "engine/core/map_function.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/module_run.h"
#include "engine/core/params.h"
#include "engine/core/uniform_generator.h"
#include "engine/modules/map_gnuplot.h"
#include "engine/modules/popugen.h"
#include "engine/modules/test_positions.h"
#include "foundation/format_text.h"
#include "map_fixture.h"
#include "module_test_support.h"

namespace engine {
namespace {

using testing::ended_early;
using ::testing::HasSubstr;
using testing::mask_seeds;
using ::testing::Not;
using testing::ran_to_end;

class LinkgenTest : public testing::ModuleTest {
 protected:
  // A simulated map from the block's map parameters.
  markermap* simulate(int chromosomes, int markers, double dist, double vdist, double tail,
                      int mode = 0) {
    P->chrom = chromosomes;
    P->mark = markers;
    P->dist = dist;
    P->vdist = vdist;
    P->tail = tail;
    P->Rmode = mode;
    P->seed = 4321;
    uniform_deviate(-P->seed);
    P->markermap = simulate_map(P);
    return P->markermap;
  }

  // The engine's map that Linkgen makes of a workbench map of one
  // chromosome, given as intervals (cM) under the header's map function
  // lines; nullptr where Linkgen makes none.
  markermap* linkgen_map_of(const std::string& function_lines,
                            const std::vector<double>& intervals,
                            const std::string& type = "interval") {
    std::string source = "#FileID 1\n#bychromosome\n-type " + type + "\n" + function_lines +
                         FormatText("-Units cM\n-chromosomes 1\n-maximum %zu\n-named yes\n"
                                    "-start\n-Chromosome c1\n",
                                    intervals.size());
    for (std::size_t j = 0; j < intervals.size(); ++j)
      source += FormatText("m%zu %.10g\n", j + 1, intervals[j]);
    write_file("temp.00m", source + "-stop\n");
    std::filesystem::remove("tmp.00m");
    if (run(linkgen_main, {"Linkgen", "-A", "-V", "-i", "temp.00m", "-o", "tmp.00m"}) !=
        ran_to_end(1))
      return nullptr;
    return read_linkgen_map(1, "tmp.00m");
  }
};

double haldane(double cm) { return testing::haldane_fraction(cm); }

// The conversion chain of every analysis: the data set's map and cross parts
// in the source-data format become the engine's map and cross data.
TEST_F(LinkgenTest, ConversionChainGivesTheEngineMapAndCrossFiles) {
  copy_module_fixture("backcross_temp.00m");
  copy_module_fixture("backcross_temp.00c");
  std::filesystem::rename("backcross_temp.00m", "temp.00m");
  std::filesystem::rename("backcross_temp.00c", "temp.00c");

  EXPECT_EQ(run(linkgen_main, {"Linkgen", "-A", "-V", "-i", "temp.00m", "-o", "tmp.00m"}),
            ran_to_end(1));
  EXPECT_EQ(mask_seeds(read_file("tmp.00m")), mask_seeds(golden("backcross_tmp.00m")));
  EXPECT_THAT(read_file("veltrix.rc"), HasSubstr("\n-map                         tmp.00m  #"));

  EXPECT_EQ(run(popugen_main, {"Popugen", "-A", "-V", "-i", "temp.00c", "-o", "tmp.00c"}),
            ran_to_end(1));
  EXPECT_EQ(mask_seeds(read_file("tmp.00c")), mask_seeds(golden("backcross_tmp.00c")));
  EXPECT_EQ(output(), "");
}

TEST_F(LinkgenTest, AMapThatYieldsNoMapReturnsZeroAndWritesOnlyTheHeader) {
  // A chromosome block beyond the two announced chromosomes: the reader gives up.
  write_file(
      "bad.00m",
      "#FileID bad\n#bychromosome\n-type interval\n-Units cM\n-chromosomes 1\n-maximum 2\n"
      "-named yes\n-start\n-Chromosome c1\nm1 10.0\nm2 0.0\n-Chromosome c2\nm3 0.0\n-stop\n");
  EXPECT_EQ(run(linkgen_main, {"Linkgen", "-A", "-V", "-i", "bad.00m", "-o", "tmp.00m"}),
            ran_to_end(0));
  const std::string text = read_file("tmp.00m");
  EXPECT_EQ(testing::lines_of(text).size(), 8u);
  EXPECT_THAT(text, HasSubstr("-filetype Linkgen.out"));
  EXPECT_FALSE(std::filesystem::exists("veltrix.rc"));
}

TEST_F(LinkgenTest, AnUnknownMapFormatEndsTheRunWithExitCodeOne) {
  write_file("words.txt", "no map here\nnor here\n");
  EXPECT_EQ(run(linkgen_main, {"Linkgen", "-A", "-V", "-i", "words.txt", "-o", "tmp.00m"}),
            ended_early(1));
  EXPECT_THAT(read_file("veltrix.log"), HasSubstr("Could not read the map."));
}

// An interval of the workbench's map ("-type interval", "-Units cM") gets
// the length that linkgen_interval_morgans gives it once Linkgen has made
// the engine's map of it and a scan has read that map into its genome list:
// under closed and searched map functions, for an interval that runs
// backwards and for ones the function takes to a fraction of 0.5, which
// keep their length (they had none, and the scans skipped them). Around
// 0.01 cM, where the scans' first test position lies, the map's four
// decimals decide.
TEST_F(LinkgenTest, AnIntervalOfTheWorkbenchsMapHasTheLengthTheScansReadFromLinkgensMap) {
  const std::vector<double> intervals = {0.0009, 0.01,  0.010049, 0.0101, 12.5,
                                         -10.0,  60.0, 2000.0,   0.0};
  for (const int function : {1, 2, 3, 4}) {
    SCOPED_TRACE(function);
    markermap* map = linkgen_map_of(FormatText("-function %d\n", function), intervals);
    ASSERT_NE(map, nullptr);
    genome_node* genome = map_to_genome(map);
    const genome_node* node = genome;
    for (std::size_t j = 0; j + 1 < intervals.size(); ++j, node = node->next) {
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->distance, linkgen_interval_morgans(intervals[j], {function, 0.0}))
          << intervals[j] << " cM";
    }
    free_genome(genome);
    deallocate_markermap(map);
  }
  const auto holds = [](double centimorgans, int function) {
    return holds_test_position(linkgen_interval_morgans(centimorgans, {function, 0.0}));
  };
  for (const int function : {1, 2}) {
    EXPECT_FALSE(holds(0.0009, function));
    EXPECT_FALSE(holds(0.01, function));
    EXPECT_FALSE(holds(0.010049, function));
    EXPECT_TRUE(holds(0.0101, function));
    EXPECT_FALSE(holds(-10.0, function));
    EXPECT_TRUE(holds(2000.0, function));
  }
  EXPECT_TRUE(holds(49.99, 3));
  EXPECT_TRUE(holds(60.0, 3));
}

// An interval that the map function takes to a recombination fraction of
// 0.5 (or, above K = 2, to the bound of Felsenstein's fractions) has no
// distance of its own, and one beyond the reach of the arctangent form's or
// Rao et al.'s search (327.09 cM, and 540.99 cM at p = 1, 49.999 cM at
// p = 0) gets the fraction 0.49999, which gives back that reach: the
// engine's map keeps the length the data set gave it, in Linkgen's table
// and in the scans' genome list, and the markers behind it keep their
// positions (the map held -2.0000 cM, or the reach, and the scans laid
// everything behind it as if the interval were not there, or that short).
// A map of positions alike: a position beyond the function's reach is
// taken as read.
TEST_F(LinkgenTest, AnIntervalWhoseFractionDoesNotGiveItBackKeepsItsLength) {
  const struct {
    const char* function_lines;
    double unlinked;  // cM, between the second and third markers
  } cases[] = {
      {"-function 1\n", 2500.0},         {"-function 2\n", 1000.0},
      {"-function 3\n", 60.0},           {"-function 6\n-parameter 2\n", 250.0},
      {"-function 7\n-parameter 10\n", 250.0}, {"-function 8\n-parameter 0.5\n", 30.0},
      {"-function 4\n", 400.0},          {"-function 5\n-parameter 1\n", 600.0},
      {"-function 5\n", 60.0},
  };
  for (const auto& c : cases) {
    for (const char* type : {"interval", "positions"}) {
      SCOPED_TRACE(::testing::Message() << c.function_lines << type);
      const std::vector<double> intervals = {12.5, c.unlinked, 7.25, 0.0};
      std::vector<double> positions = {0.0};
      for (std::size_t j = 0; j + 1 < intervals.size(); ++j)
        positions.push_back(positions.back() + intervals[j]);
      const bool by_position = std::string(type) == "positions";
      markermap* map = linkgen_map_of(c.function_lines, by_position ? positions : intervals, type);
      ASSERT_NE(map, nullptr);
      // A search (Sturt's distance, the arctangent form's and Rao et al.'s
      // fraction) ends within 0.00001 of its target, for a position before
      // the interval too.
      const double within = by_position ? 2e-5 : 1e-12;
      if (!by_position) {
        EXPECT_THAT(read_file("tmp.00m"),
                    HasSubstr(FormatText("\n-l      2 |  %7.4f\n", c.unlinked)));
      }
      genome_node* genome = map_to_genome(map);
      const genome_node* node = genome;
      for (std::size_t j = 0; j < positions.size(); ++j, node = node->next) {
        ASSERT_NE(node, nullptr);
        EXPECT_NEAR(node->position, 0.01 * positions[j], 2e-5) << "marker " << j + 1;
      }
      EXPECT_NEAR(genome->next->distance, 0.01 * c.unlinked, within);
      free_genome(genome);
      deallocate_markermap(map);
    }
  }
}

// The engine's map keeps the map function's parameter to four decimals in
// its "-p" line, and the scans map with that: Karlin's N = 0.00126 becomes
// 0.0013, under which an interval up to 0.065 cM (N/2 Morgans) has a
// fraction below 0.5, where 0.063 cM is the limit of 0.00126.
TEST_F(LinkgenTest, TheScansReadTheMapFunctionsParameterToFourDecimals) {
  const std::vector<double> intervals = {0.03, 0.062, 0.064, 0.07, 5.0, 0.0};
  for (const auto& [function, parameter] :
       {std::pair{8, 0.00126}, std::pair{6, 0.123449}, std::pair{5, 0.33333}}) {
    SCOPED_TRACE(::testing::Message() << function << ' ' << parameter);
    markermap* map = linkgen_map_of(
        FormatText("-function %d\n-parameter %.10g\n", function, parameter), intervals);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(engine_state().map_parameter,
              std::strtod(FormatText("%.4f", parameter).c_str(), nullptr));
    genome_node* genome = map_to_genome(map);
    const genome_node* node = genome;
    for (std::size_t j = 0; j + 1 < intervals.size(); ++j, node = node->next) {
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->distance, linkgen_interval_morgans(intervals[j], {function, parameter}))
          << intervals[j] << " cM";
    }
    free_genome(genome);
    deallocate_markermap(map);
  }
}

TEST_F(LinkgenTest, FixedParametersGiveExactCountsAndIntervals) {
  const markermap* map = simulate(3, 5, 10.0, 0.0, 4.0);
  ASSERT_EQ(map->chromosomes, 3);
  EXPECT_EQ(map->total_markers, 15);
  EXPECT_EQ(map->max_markers, 5);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(map->markers_per_chrom[i], 5);
    EXPECT_NEAR(map->intervals[i][0], haldane(4.0), 1e-12);
    EXPECT_NEAR(map->intervals[i][5], haldane(4.0), 1e-12);
    for (int j = 1; j < 5; ++j) EXPECT_NEAR(map->intervals[i][j], haldane(10.0), 1e-12);
  }
  EXPECT_NEAR(map->mean_interval, 10.0, 1e-9);
  EXPECT_NEAR(map->mean_telomere, 4.0, 1e-9);
}

// A simulated interval beyond the reach of the arctangent form's search
// keeps its length beside its fraction, 0.49999: the map's mean interval
// is the one asked for (it was the reach, 327.09 cM).
TEST_F(LinkgenTest, ASimulatedIntervalBeyondTheSearchsReachKeepsItsLength) {
  engine_state().map_function = 4;
  const markermap* map = simulate(1, 3, 400.0, 0.0, 0.0);
  EXPECT_NEAR(map->intervals[1][1], 0.49999, 1e-9);
  EXPECT_NEAR(map->mean_interval, 400.0, 1e-9);
}

TEST_F(LinkgenTest, WithoutTailsEveryTelomereIsZero) {
  for (int mode : {0, 1}) {
    const markermap* map = simulate(2, 4, 10.0, 3.0, 0.0, mode);
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(map->intervals[i][0], 0.0);
      EXPECT_EQ(map->intervals[i][4], 0.0);
      for (int j = 1; j < 4; ++j) EXPECT_GT(map->intervals[i][j], 0.0) << "mode " << mode;
    }
  }
}

TEST_F(LinkgenTest, DrawsOutsideHalfAMorganBecomeTheMeanInterval) {
  // A spread of 10 Morgans puts nearly every draw outside (0, 0.5).
  const markermap* map = simulate(4, 16, 10.0, 1000.0, 0.0);
  int at_mean = 0;
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j < 16; ++j) {
      const double r = map->intervals[i][j];
      EXPECT_GT(r, 0.0);
      EXPECT_LT(r, haldane(50.0));
      if (std::fabs(r - haldane(10.0)) < 1e-12) ++at_mean;
    }
  }
  EXPECT_GT(at_mean, 50);
}

TEST_F(LinkgenTest, UniformModePlacesMarkersOnTheChromosome) {
  // With tails the spacings fill the telomeres and intervals; one marker
  // without tails has no interval at all.
  const markermap* with_tails = simulate(2, 6, 10.0, 2.0, 5.0, 1);
  for (int i = 1; i <= 2; ++i) {
    for (int j = 0; j <= 6; ++j) EXPECT_GT(with_tails->intervals[i][j], 0.0);
  }
  create_params(P, 0, nullptr);
  P = create_params(nullptr, 1, nullptr);
  const markermap* single = simulate(2, 1, 10.0, 2.0, 0.0, 1);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(single->intervals[i][0], 0.0);
    EXPECT_EQ(single->intervals[i][1], 0.0);
  }
}

TEST_F(LinkgenTest, MarkerCountsAreDrawnAboveZero) {
  std::int32_t seed = 77;
  EXPECT_EQ(draw_marker_count(12, 0.0, &seed), 12);
  int largest = 0;
  for (int k = 0; k < 200; ++k) {
    const int n = draw_marker_count(1, 5.0, &seed);
    EXPECT_GE(n, 1);
    largest = std::max(largest, n);
  }
  EXPECT_GT(largest, 1);
}

TEST_F(LinkgenTest, SimulatedMapRunWritesTheChosenOutputAndResetsTheMode) {
  EXPECT_EQ(run(linkgen_main, {"Linkgen", "-A", "-V", "-o", "sim.map", "-c", "2", "-m", "3", "-d",
                               "20", "-g", "4", "-M", "1", "-s", "11"}),
            ran_to_end(1));
  const std::string positions = read_file("sim.map");
  EXPECT_THAT(positions, HasSubstr("\n-type       positions"));
  EXPECT_THAT(positions, HasSubstr("\n-Chromosome c2\nc2m1  0.0000"));
  EXPECT_THAT(read_file("veltrix.rc"), HasSubstr("\n-Rmode               0  #"));

  // A map that is read takes the text map for an output flag outside 1 to 3.
  EXPECT_EQ(run(linkgen_main, {"Linkgen", "-A", "-V", "-o", "text.map", "-c", "2", "-m", "3", "-g",
                               "1", "-s", "11"}),
            ran_to_end(1));
  EXPECT_EQ(
      run(linkgen_main, {"Linkgen", "-A", "-V", "-i", "text.map", "-o", "again.map", "-g", "4"}),
      ran_to_end(1));
  EXPECT_THAT(read_file("again.map"), HasSubstr("\n-Number   |       3       3"));
}

TEST_F(LinkgenTest, GnuplotFileListsTheChromosomesFromTheLast) {
  P->markermap = testing::make_map(
      {{haldane(5), haldane(10), haldane(5)}, {haldane(5), haldane(20), haldane(10), haldane(5)}},
      5.0, true);
  write_map_gnuplot(P, P->markermap);
  EXPECT_EQ(read_file("veltrixmap.plt"),
            "# For use in gnuplot.\n"
            "#  This will plot the markers at their positions on the chromosomes.\n"
            "#  All the data to be plotted are now in this file. -filetype Chrom.plt \n"
            "set term windows\n"
            "#Delete the above line and uncomment the next two for postscript\n"
            "#set term postscript\n"
            "#set output \"veltrixmap.ps\"\n"
            "set autoscale\n"
            "set data style linespoints\n"
            "set noyzeroaxis\n"
            "set noytics\n"
            "set noborder\n"
            "set nokey\n"
            "set yrange[0:3]\n"
            "set xrange[0:0.460000]\n"
            "set title \"Molecular Map\"\n"
            "set xlabel \"Position in Morgans\"\n"
            "set label \"Telomere\" at 0.000000,2.100000 rotate\n"
            "set label \"c2m1\" at 0.050000,2.100000 rotate\n"
            "set label \"c2m2\" at 0.250000,2.100000 rotate\n"
            "set label \"c2m3\" at 0.350000,2.100000 rotate\n"
            "set label \"Telomere\" at 0.400000,2.100000 rotate\n"
            " set label \"Chromosome 2\" at 0.404000,2.000000\n"
            "set label \"Telomere\" at 0.000000,1.100000 rotate\n"
            "set label \"c1m1\" at 0.050000,1.100000 rotate\n"
            "set label \"c1m2\" at 0.150000,1.100000 rotate\n"
            "set label \"Telomere\" at 0.200000,1.100000 rotate\n"
            " set label \"Chromosome 1\" at 0.202000,1.000000\n"
            "plot \"-\", \"-\"#  This is marker position data for chromosome 2\n"
            "   0.0000    2.0000\n"
            "   0.0500    2.0000\n"
            "   0.2500    2.0000\n"
            "   0.3500    2.0000\n"
            "   0.4000    2.0000\n"
            "e\n"
            "#  This is marker position data for chromosome 1\n"
            "   0.0000    1.0000\n"
            "   0.0500    1.0000\n"
            "   0.1500    1.0000\n"
            "   0.2000    1.0000\n"
            "e\n"
            "\n"
            "pause -1 \"Hit return to continue\" \n");
}

TEST_F(LinkgenTest, GnuplotFileWithoutTelomeresStartsAtTheFirstMarker) {
  EXPECT_EQ(run(linkgen_main, {"Linkgen", "-A", "-V", "-o", "sim.map", "-c", "2", "-m", "3", "-d",
                               "10", "-t", "0", "-g", "3"}),
            ran_to_end(1));
  const std::string plot = read_file("veltrixmap.plt");
  EXPECT_THAT(plot, Not(HasSubstr("Telomere")));
  EXPECT_THAT(plot, HasSubstr("chromosome 2\n   0.0000    2.0000\n   0.1000    2.0000\n"
                              "   0.2000    2.0000\ne\n"));
  EXPECT_THAT(read_file("sim.map"), HasSubstr("-b MarkerNames"));
}

}  // namespace
}  // namespace engine
