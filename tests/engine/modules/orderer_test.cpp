/*
 * Runs the whole Orderer module through call_module, from a simulated data file to the map and
 * data files it writes, and compares these with the cross they came from. The markers go in
 * shuffled, or with a shuffled map, and the output has to show the true groups and orders. Further
 * runs cover data from which no map can be made and a call without data. The runs of a test share
 * one set of output file names, so each result must be read before the next run replaces it.
 */
#include "engine/modules/orderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/module_run.h"
#include "engine/core/run_memory.h"
#include "engine_test_support.h"
#include "simulated_cross.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::SimulatedCross;
using testing::SimulatedMarker;
using testing::names_of;
using testing::reversed;
using Order = testing::MarkerOrder;
using Names = std::vector<std::vector<std::string>>;


// Each helper works on the fixed file names given in the call below: veltrix.cro for the data,
// target.map for the map.
class OrdererTest : public testing::EngineTest {
 protected:
  // The workbench's call: 25 words, no "-A", an empty input.
  int run_as_workbench(const std::string& data, const std::string& method, const std::string& map = "") {
    const EngineState& state = engine_state();
    // The streams of the engine state are passed as the console, so that a test can read the
    // messages through errors(). The result is the module's code: 1 when a map was made, 0 when
    // the data gave none.
    return call_module(orderer_main,
                       {"Orderer", "-i", data, "-o", "veltrix.cro", "-m", map, "-l", "target.map", "-s",
                        "1234", "-M", method, "-S", "0.01", "-L", "0.25", "-r", "0", "-f", "1", "-p",
                        "0.0", "-O", "0"},
                       ModuleConsole{nullptr, state.output, state.errors})
        .code;
  }

  // The marker codes of every individual in an old Popugen data file
  // (source-data codes: AA 2, Aa 1, aa 0), individual by individual.
  static std::vector<std::vector<int>> popugen_codes(const std::string& text, int markers) {
    // Reading starts just past the "-s" that opens the individuals' block. Each record is a
    // number, a group, one code per marker and one trait value; a word starting with '-' in place
    // of a number ends the block. The trait value is read inside the loop, so a negative one does
    // not end it.
    std::istringstream stream(text.substr(text.find("\n-s") + 3));
    std::vector<std::vector<int>> codes;
    for (std::string word; stream >> word && word[0] != '-';) {
      stream >> word;  // the group
      std::vector<int> row(static_cast<std::size_t>(markers));
      for (int& code : row) stream >> code;
      stream >> word;  // the trait value
      codes.push_back(row);
    }
    return codes;
  }

  // Scores other than 'A' and 'H' give 0.
  static int source_code(char score) { return score == 'A' ? 2 : (score == 'H' ? 1 : 0); }
};

TEST_F(OrdererTest, RecoversTheGroupsAndOrderOfAShuffledBackcross) {
  const SimulatedCross cross = testing::simulate_cross("B1", 150, {7, 5}, {0.08, 0.1}, 7);
  const Order a = cross.chromosome(1);
  const Order b = cross.chromosome(2);
  // Rows shuffled and the two chromosomes interleaved; two anchors fix the
  // numbering and orientation: a1 on the left of group 1, b5 on the right of
  // group 2.
  const Order rows = {b[2], a[4], a[0], b[0], a[6], a[2], b[4], a[5], b[1], a[1], a[3], b[3]};
  std::vector<std::string> names = names_of(rows);
  // Row 2 holds a[0] and row 6 holds b[4]. Only their names are replaced, so the scores still
  // belong to the right markers; the mixed case of the words must make no difference to the
  // result.
  names[2] = "Anchor|L|1|A1";
  names[6] = "ANCHOR|r|2|b5";
  testing::write_standard_data("tmp.inp", cross, rows, names);

  EXPECT_EQ(run_as_workbench("tmp.inp", "13"), 1);
  EXPECT_EQ(testing::map_inp_names(read_file("veltrix.e1m")).size(), 2u);
  const std::string map = read_file("target.map");
  EXPECT_THAT(map, StartsWith("#           1234   -filetype Linkgen.out \n"));
  // The anchors settle numbering and direction, so the names are compared exactly here, with no
  // mirror image allowed.
  const Names expected = {names_of(a), names_of(b)};
  EXPECT_EQ(testing::linkgen_map_names(map), expected);

  // Intervals: the backcross fractions of the neighbours in Haldane cM.
  const std::vector<std::vector<double>> intervals = testing::linkgen_map_intervals(map);
  for (const Order& chromosome : {a, b}) {
    const std::vector<double>& column = intervals[chromosome == a ? 0 : 1];
    for (std::size_t j = 0; j + 1 < chromosome.size(); ++j) {
      // Column entry j + 1 is the distance from marker j to the next. The tolerance is wide
      // because the distances are read back from text.
      EXPECT_NEAR(column[j + 1], testing::haldane_cm(testing::backcross_fraction(*chromosome[j], *chromosome[j + 1])), 1e-4);
    }
    // The entry of the last marker has no interval after it and is 0: entry 7 for the seven
    // markers of a, entry 5 for b.
    EXPECT_EQ(column[chromosome.size()], 0.0);
  }

  // The data follow the map: individual by individual, chromosome 1 then 2.
  const std::string data = read_file("veltrix.cro");
  EXPECT_THAT(data, StartsWith("#           1234   -filetype Popugen.out \n"));
  const std::vector<std::vector<int>> codes = popugen_codes(data, 12);
  // Must hold before the loop below, which uses the record number as an index into the 150 scores
  // of each marker.
  ASSERT_EQ(codes.size(), 150u);
  // Chromosome 1's seven markers followed by chromosome 2's five give the 12 code columns of a
  // record.
  Order map_order = a;
  map_order.insert(map_order.end(), b.begin(), b.end());
  for (std::size_t k = 0; k < codes.size(); ++k) {
    for (std::size_t j = 0; j < map_order.size(); ++j) {
      ASSERT_EQ(codes[k][j], source_code(map_order[j]->scores[k])) << k << ' ' << j;
    }
  }
  EXPECT_THAT(read_file("veltrix.rc"), HasSubstr("\n-orderermeth           13  #"));
  // The finished run must have released the engine's memory blocks.
  EXPECT_EQ(live_block_count(), 0u);
}

TEST_F(OrdererTest, GroupsAnF2) {
  const SimulatedCross cross = testing::simulate_cross("SF2", 120, {5, 4}, {0.1, 0.1}, 11);
  const Order a = cross.chromosome(1);
  const Order b = cross.chromosome(2);
  testing::write_standard_data("tmp.inp", cross, {a[3], b[1], a[0], b[3], a[4], b[0], a[2], b[2], a[1]});
  EXPECT_EQ(run_as_workbench("tmp.inp", "13"), 1);
  const Names groups = testing::linkgen_map_names(read_file("target.map"));
  ASSERT_EQ(groups.size(), 2u);
  // Without anchors the groups may come out in either order and direction. The first letter of the
  // first marker's name tells which group is which, and each is then compared both ways.
  const std::vector<std::string>& first = groups[0][0][0] == 'a' ? groups[0] : groups[1];
  const std::vector<std::string>& second = groups[0][0][0] == 'a' ? groups[1] : groups[0];
  EXPECT_TRUE(first == names_of(a) || first == names_of(reversed(a)));
  EXPECT_TRUE(second == names_of(b) || second == names_of(reversed(b)));
}

TEST_F(OrdererTest, ImprovesTheOrderOfAGivenMapOnlyWhenAsked) {
  const SimulatedCross cross = testing::simulate_cross("B1", 150, {6, 4}, {0.08, 0.1}, 3);
  const Order a = cross.chromosome(1);
  const Order b = cross.chromosome(2);
  const Order shuffled_a = {a[2], a[0], a[5], a[3], a[1], a[4]};
  const Order shuffled_b = {b[1], b[3], b[0], b[2]};
  // The data rows are in the true order, so a shuffled order in the output can only come from the
  // given map.
  testing::write_standard_data("tmp.inp", cross, {a[0], a[1], a[2], a[3], a[4], a[5], b[0], b[1], b[2], b[3]});
  testing::write_order_map("given.inp", cross, {shuffled_a, shuffled_b});

  // The last digit of the method is the number of improvement steps: 10 leaves the given order
  // alone, 13 runs three steps.
  EXPECT_EQ(run_as_workbench("tmp.inp", "10", "given.inp"), 1);
  EXPECT_EQ(testing::linkgen_map_names(read_file("target.map")), (Names{names_of(shuffled_a), names_of(shuffled_b)}));
  // With a map given, none is made from the data, so this file must not appear.
  EXPECT_FALSE(std::filesystem::exists("veltrix.e1m"));

  EXPECT_EQ(run_as_workbench("tmp.inp", "13", "given.inp"), 1);
  const Names improved = testing::linkgen_map_names(read_file("target.map"));
  ASSERT_EQ(improved.size(), 2u);
  EXPECT_TRUE(improved[0] == names_of(a) || improved[0] == names_of(reversed(a)));
  EXPECT_TRUE(improved[1] == names_of(b) || improved[1] == names_of(reversed(b)));
}

TEST_F(OrdererTest, DataWithoutAMapEndsWithAMessageAndTheProcessGoesOn) {
  // Four markers over 16 individuals whose scores agree in exactly half the
  // individuals for every pair: each segregates 8:8, none is linked.
  SimulatedCross unlinked;
  unlinked.cross = "B1";
  unlinked.individuals = 16;
  for (int m = 0; m < 4; ++m) {
    SimulatedMarker marker{"u" + std::to_string(m + 1), 1, m + 1, ""};
    // Marker m reads bit m of the individual's number: individual 5, binary 0101, scores A, H, A,
    // H. Two different bits agree in 8 of the numbers 0 to 15, which gives a fraction of 0.5 for
    // each pair, and each bit is set in 8 of them, so the markers pass the segregation test and
    // fail only at linkage.
    for (int i = 0; i < 16; ++i) marker.scores += (i >> m) & 1 ? 'A' : 'H';
    unlinked.markers.push_back(marker);
  }
  testing::write_standard_data("unlinked.inp", unlinked, unlinked.chromosome(1));
  EXPECT_EQ(run_as_workbench("unlinked.inp", "13"), 0);
  EXPECT_EQ(errors(), std::string(kNoMarkerLinked) + "\n");
  EXPECT_THAT(read_file("veltrix.log"), HasSubstr(kNoMarkerLinked));

  // Every marker distorted: all 16 individuals AA.
  for (SimulatedMarker& marker : unlinked.markers) marker.scores = std::string(16, 'A');
  testing::write_standard_data("distorted.inp", unlinked, unlinked.chromosome(1));
  EXPECT_EQ(run_as_workbench("distorted.inp", "13"), 0);
  EXPECT_THAT(errors(), HasSubstr(kNoMarkerPassedSegregation));
  EXPECT_FALSE(std::filesystem::exists("veltrix.cro"));
  // Runs that end early must release their memory just as finished ones do.
  EXPECT_EQ(live_block_count(), 0u);

  // The engine lives on: the next run makes its map.
  const SimulatedCross cross = testing::simulate_cross("B1", 100, {4}, {0.1}, 5);
  testing::write_standard_data("linked.inp", cross, cross.chromosome(1));
  // Succeeds only if the two failed runs left no state behind that stops a later one.
  EXPECT_EQ(run_as_workbench("linked.inp", "10"), 1);
}

TEST_F(OrdererTest, NoDataReturnsZero) {
  const EngineState& state = engine_state();
  // No input file is named. The run still ends normally with code 0 and writes a map file with its
  // header, but no resource file.
  EXPECT_EQ(call_module(orderer_main, {"Orderer", "-A", "-V", "-l", "only.map"},
                        ModuleConsole{nullptr, state.output, state.errors}),
            testing::ran_to_end(0));
  EXPECT_THAT(read_file("only.map"), HasSubstr("-filetype Linkgen.out"));
  EXPECT_FALSE(std::filesystem::exists("veltrix.rc"));
}

}  // namespace
}  // namespace engine
