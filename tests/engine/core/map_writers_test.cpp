/*
 * Writes maps in several text formats and checks them against the exact text expected or by
 * reading the file back and comparing the two maps. Distances go out in cM but are held as
 * recombination fractions, so a round trip converts twice and is compared with a tolerance. The
 * Linkgen and positions writers add to a file that already has its first lines, so the header has
 * to be written before them. The last tests check the names and maps made up when the input gives
 * none.
 */
#include "engine/core/map_writers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/engine_state.h"
#include "engine/core/file_types.h"
#include "engine/core/genome_node.h"
#include "engine/core/map_making.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/offset_vector.h"
#include "engine_io_test_support.h"

namespace engine {
namespace {

using testing::haldane_fraction;

class MapWritersTest : public testing::EngineIoTest {
 protected:
  // Fixed text for the start of the run, newline included, so that whole-file comparisons do not
  // depend on the clock.
  const std::string start = "10:11:12 on Monday, 01 December 2003\n";

  // Two chromosomes of 3 and 5 markers with telomeres on both ends of the second.
  markermap* three_and_five() {
    // The last value of a block is the stretch behind its last marker: 0 for a3, 4.5 cM for b5.
    // "Telomere 3.0" fills the cell before b1. The unequal lengths leave blank columns where
    // chromosomes are printed side by side.
    write_file("map.inp",
               "#bychromosome\n-Units cM\n-chromosomes 2\n-maximum 5\n-named yes\n-start\n"
               "-Chromosome 1\n a1 12.5 a2 7.25 a3 0\n"
               "-Chromosome 2\n Telomere 3.0 b1 1.5 b2 22.0 b3 9.0 b4 30.0 b5 4.5\n-stop\n");
    return read_map_inp("map.inp");
  }

  // Intervals run from 0 to the marker count, so both chromosome ends are compared, while names
  // start at 1. The counts are asserted first because unequal ones could send the loops beyond the
  // cells of b.
  static void expect_same_map(const markermap* a, const markermap* b, double tolerance) {
    ASSERT_EQ(a->chromosomes, b->chromosomes);
    for (int i = 1; i <= a->chromosomes; ++i) {
      ASSERT_EQ(a->markers_per_chrom[i], b->markers_per_chrom[i]) << i;
      for (int j = 0; j <= a->markers_per_chrom[i]; ++j) {
        EXPECT_NEAR(a->intervals[i][j], b->intervals[i][j], tolerance) << i << " " << j;
      }
      for (int j = 1; j <= a->markers_per_chrom[i]; ++j) {
        EXPECT_STREQ(marker_name(a, i, j), marker_name(b, i, j));
      }
    }
  }
};

TEST_F(MapWritersTest, LinkgenMapOfTheIntervalExampleIsWrittenExactly) {
  // The seed and the start text go into the header, so they have to match those in the fixture for
  // the files to be equal.
  P->seed = 1234567;
  read_map(P, copy_fixture("maps/intervals.inp"));
  write_output_header("Linkgen", "tmp.00m", start, 0, 10, P);
  write_linkgen_map(P->markermap, "tmp.00m");
  EXPECT_EQ(read_file("tmp.00m"),
            read_file(std::string(VELTRIX_TEST_DATA) + "/engine/maps/linkgen_example.map"));
}

TEST_F(MapWritersTest, MapInpToLinkgenAndBackKeepsIntervalsAndNames) {
  markermap* original = three_and_five();
  ASSERT_NE(original, nullptr);
  write_output_header("Linkgen", "tmp.00m", start, 0, 10, P);
  write_linkgen_map(original, "tmp.00m");
  const std::string text = read_file("tmp.00m");
  // Rows 4 and 5 leave the column of the three-marker chromosome blank.
  EXPECT_NE(text.find("\n-l      4 |          30.0000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n-l      5 |           4.5000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n-Number   |       3       5\n"), std::string::npos);
  markermap* back = read_linkgen_map(1, "tmp.00m");
  ASSERT_NE(back, nullptr);
  // %7.4f in cM keeps a fraction to within 5e-7.
  expect_same_map(original, back, 1e-6);
  // Row 4 has a value for chromosome 2 alone; it must not slide into the blank column of
  // chromosome 1.
  EXPECT_NEAR(back->intervals[2][4], haldane_fraction(30.0), 1e-6);
  deallocate_markermap(original);
  deallocate_markermap(back);
}

TEST_F(MapWritersTest, PositionsMapReadsBackAsTheSameIntervals) {
  markermap* original = three_and_five();
  ASSERT_NE(original, nullptr);
  write_file("out.map", "#bychromosome");
  write_map_positions(original, "out.map");
  const std::string text = read_file("out.map");
  EXPECT_NE(text.find("\n-maximum            5   Max. number of markers per chromosome"),
            std::string::npos);
  // Positions are running sums: b1 lies at 3, b2 at 3 + 1.5 = 4.5, and so on to b5 at 65.5 and the
  // end at 65.5 + 4.5 = 70. The chromosome was given by number only and is written as c2.
  EXPECT_NE(text.find("\n-Chromosome c2\nb1  3.0000\nb2  4.5000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nb5 65.5000\nTelomere 70.0000\n-stop"), std::string::npos) << text;
  markermap* back = read_map_inp("out.map");
  ASSERT_NE(back, nullptr);
  expect_same_map(original, back, 1e-6);
  deallocate_markermap(original);
  deallocate_markermap(back);
}

TEST_F(MapWritersTest, IntervalMapOfAGenomeList) {
  // cm is the distance to the next marker, 0 at the end of a chromosome.
  struct Node {
    int chromosome;
    int marker;
    double cm;
    const char* name;
  };
  const Node nodes[] = {{1, 1, 10.0, "m1"},
                        {1, 2, 15.0, "m2"},
                        {1, 3, 0.0, "m3"},
                        {2, 1, 20.0, "m4"},
                        {2, 2, 0.0, "m5"}};
  genome_node* first = nullptr;
  genome_node* last = nullptr;
  for (const Node& n : nodes) {
    genome_node* node = alloc_genome();
    node->chromosome = n.chromosome;
    node->marker = n.marker;
    node->distance = haldane_fraction(n.cm);
    node->name = cvector(0, 255);
    std::snprintf(node->name, 256, "%s", n.name);
    // Links each node both ways in map order; first stays at the head, which the writer and
    // free_genome take.
    if (last != nullptr) last->next = node;
    node->prev = last;
    if (first == nullptr) first = node;
    last = node;
  }
  P->seed = 77;
  P->orderermeth = 25;
  write_map_inp(first, P, "out.e1m", "Orderer", start);
  EXPECT_EQ(read_file("out.e1m"),
            "# 77    bychromosome  -filetype map.inp"
            "\n# This file created by Orderer "
            "\n# on 10:11:12 on Monday, 01 December 2003\n#"
            "\n# This map was genereated using the Seriation Method with "
            "\n# Segregation test size 0.010000 and linkage threshold 0.250000."
            "\n-type intervals \n-function     1  \n-parameter    0.000000  \n-Units        cM  "
            "\n-chromosomes     2  \n-maximum         3 \n-named        yes  \n-start "
            "\n-Chromosome 1\n                m1  10.000000\n                m2  15.000000"
            "\n                m3  0.000000"
            "\n-Chromosome 2\n                m4  20.000000\n                m5  0.000000"
            "\n-stop\n-end\n");
  EXPECT_EQ(detect_file_type("out.e1m"), 11);
  markermap* back = read_map_inp("out.e1m");
  ASSERT_NE(back, nullptr);
  EXPECT_NEAR(back->intervals[2][1], haldane_fraction(20.0), 1e-9);
  deallocate_markermap(back);
  free_genome(first);
}

TEST_F(MapWritersTest, MapMakerMarkerLists) {
  markermap* map = three_and_five();
  ASSERT_NE(map, nullptr);
  FILE* stream = std::fopen("lists.txt", "w");
  write_mapmaker_map(map, stream);
  std::fclose(stream);
  // The last marker of each list stands without a distance: b5 drops its 4.5 cM, and the 3 cM
  // before b1 do not appear either.
  EXPECT_EQ(read_file("lists.txt"),
            "\n*chrom1 3\na1 12.500000\na2 7.250000\na3 "
            "\n*chrom2 5\nb1 1.500000\nb2 22.000000\nb3 9.000000\nb4 30.000000\nb5 \n");
  deallocate_markermap(map);
}

TEST_F(MapWritersTest, DefaultNamesFillOnlyWhatIsMissing) {
  markermap* map = make_simple_map(3, 2, 2, 0, 0.1);
  // The bounds given are rows 1 to total_markers and columns 0 to 255. Setting the pointer to null
  // afterwards marks the names as missing and leaves no pointer to freed memory.
  free_cmatrix(map->marker_names, 1, map->total_markers, 0, 255);
  map->marker_names = nullptr;
  free_cmatrix(map->trait_names, 1, 0, 0, 255);
  map->trait_names = nullptr;
  map->other_traits = 1;
  P->traits = 2;
  make_default_names(P, map);
  EXPECT_STREQ(marker_name(map, 3, 2), "c3m2");
  EXPECT_STREQ(marker_name(map, 1, 1), "c1m1");
  EXPECT_EQ(map->traits, 2);
  EXPECT_STREQ(map->trait_names[1], "t1");
  EXPECT_STREQ(map->trait_names[2], "t2");
  EXPECT_STREQ(map->other_trait_names[1], "o1");
  // The second call finds a name table in place and leaves it as it is.
  std::snprintf(map->marker_names[1], 256, "kept");
  make_default_names(P, map);
  EXPECT_STREQ(marker_name(map, 1, 1), "kept");
  deallocate_markermap(map);
}

TEST_F(MapWritersTest, MapsMadeFromDataFiles) {
  std::string symbols;
  for (int i = 0; i < 10; ++i) symbols += " A";
  write_file("cross.inp", "#bycross\n-traits 2\n-SampleSize 10\n-start markers\nmA" + symbols +
                              "\nmB" + symbols + "\nmC" + symbols + "\n-stop markers\n");
  // This data file gives no positions, so the markers go on one chromosome in file order, 0.1
  // apart as a recombination fraction, with nothing before the first or behind the last.
  markermap* map = map_from_data("cross.inp");
  EXPECT_EQ(map->chromosomes, 1);
  EXPECT_EQ(map->traits, 2);
  const char* names[] = {"mA", "mB", "mC"};
  for (int k = 1; k <= 3; ++k) EXPECT_STREQ(marker_name(map, 1, k), names[k - 1]);
  EXPECT_EQ(map->markers_per_chrom[1], 3);
  EXPECT_EQ(map->intervals[1][0], 0.0);
  EXPECT_DOUBLE_EQ(map->intervals[1][1], 0.1);
  EXPECT_DOUBLE_EQ(map->intervals[1][2], 0.1);
  EXPECT_EQ(map->intervals[1][3], 0.0);
  deallocate_markermap(map);

  // An individual-major block of 4 individuals and 5 markers has 5 markers.
  map = map_from_data(copy_fixture("crosses/by_individual.inp"));
  EXPECT_EQ(map->markers_per_chrom[1], 5);
  EXPECT_STREQ(marker_name(map, 1, 5), "m5");
  deallocate_markermap(map);

  // The map gets 3 markers, not the 4 behind "-p", and since the file lists no names the third
  // becomes m3.
  write_file("old.out", "-n 3\n-p 4 is one more\n-traits 2\n");
  map = map_from_popugen_data("old.out");
  EXPECT_EQ(map->markers_per_chrom[1], 3);
  EXPECT_EQ(map->traits, 2);
  EXPECT_STREQ(marker_name(map, 1, 3), "m3");
  deallocate_markermap(map);
}

}  // namespace
}  // namespace engine
