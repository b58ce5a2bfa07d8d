/*
 * Feeds small map files, copied from fixtures or written on the spot, to the map readers and
 * checks the markermap that comes back. Either read_map files the result in P->markermap, or the
 * reader of one format is called directly and returns the map. Chromosomes and markers count from
 * 1, and intervals[c][0] is the stretch before the first marker, held like the others as a
 * recombination fraction. Refused files end the run, so those calls go through exit_code_of, and
 * the message is then looked up in the captured streams or in the log named by P->error.
 */
#include "engine/core/map_readers.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine_state.h"
#include "engine/core/file_types.h"
#include "engine/core/map_making.h"
#include "engine/core/map_writers.h"
#include "engine/core/markermap.h"
#include "engine_io_test_support.h"

namespace engine {
namespace {

class MapReadersTest : public testing::EngineIoTest {
 protected:
  // Copies the fixture into the working directory under its bare file name, so tests can later ask
  // for "intervals.inp" without the folder. The pointer returned is the one read_map left in
  // P->markermap.
  markermap* read(const std::string& fixture) {
    read_map(P, copy_fixture(fixture));
    return P->markermap;
  }

  // Markers count from 1, and j ends as the number of names given. Comparing it with
  // markers_per_chrom catches a marker too many: for {"m4", "m5"} j ends at 2, so a third marker
  // fails the test.
  static void expect_names(const markermap* map, int chromosome,
                           std::initializer_list<const char*> names) {
    int j = 0;
    for (const char* name : names) EXPECT_STREQ(marker_name(map, chromosome, ++j), name);
    EXPECT_EQ(map->markers_per_chrom[chromosome], j);
  }

  static constexpr double kFraction = 1e-9;
};

using testing::haldane_fraction;

TEST_F(MapReadersTest, IntervalMapInCentiMorgansWithALeftTelomere) {
  const markermap* map = read("maps/intervals.inp");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(detect_file_type("intervals.inp"), 11);
  EXPECT_EQ(map->chromosomes, 2);
  EXPECT_EQ(map->max_markers, 3);
  EXPECT_EQ(map->total_markers, 5);
  expect_names(map, 1, {"m1", "m2", "m3"});
  expect_names(map, 2, {"m4", "m5"});
  // Cell 0 is the stretch before m1 and cell 3 the one behind m3, both 0 here, so the loop runs to
  // 3 inclusive.
  const double chromosome1[] = {0.0, 10.0, 15.0, 0.0};
  for (int j = 0; j <= 3; ++j)
    EXPECT_NEAR(map->intervals[1][j], haldane_fraction(chromosome1[j]), kFraction);
  EXPECT_NEAR(map->intervals[2][0], haldane_fraction(5.0), kFraction);
  EXPECT_NEAR(map->intervals[2][1], haldane_fraction(20.0), kFraction);
  EXPECT_EQ(map->intervals[2][2], 0.0);
  // Statistics: intervals 10, 15, 20 cM; one telomere of 5 cM; 3 and 2 markers.
  EXPECT_NEAR(map->mean_interval, 15.0, 1e-9);
  // The deviations from 15 are -5, 0 and 5, so the squares add up to 50; divided by 3 - 1 that is
  // 25, whose root is 5. Dividing by 3 would give about 4.08.
  EXPECT_NEAR(map->sd_interval, 5.0, 1e-9);
  EXPECT_NEAR(map->mean_telomere, 5.0, 1e-9);
  // Five markers on two chromosomes average 2.5, but the mean is kept as the whole number 2.
  EXPECT_EQ(map->mean_markers, 2);
  // The spread is taken about the unrounded 2.5: (0.25 + 0.25) / (2 - 1) = 0.5. Using the stored
  // mean of 2 would give 1 instead.
  EXPECT_NEAR(map->sd_markers, std::sqrt(0.5), 1e-12);
  EXPECT_EQ(P->chrom, 2);
}

TEST_F(MapReadersTest, PositionsMapGivesIntervalsAndTelomeres) {
  const markermap* map = read("maps/positions.inp");
  ASSERT_NE(map, nullptr);
  // The two detectors differ on this file: detect_file_type returns 0 for it, while
  // detect_map_type returns 11, the code that intervals.inp gets from detect_file_type. read_map
  // has read it all the same.
  EXPECT_EQ(detect_file_type("positions.inp"), 0);
  EXPECT_EQ(detect_map_type("positions.inp"), 11);
  EXPECT_STREQ(map->chromosome_names[1], "chrA");
  EXPECT_STREQ(map->chromosome_names[2], "chrB");
  // chrA: markers at 0, 10, 25 and its end at 40: no left telomere.
  EXPECT_EQ(map->intervals[1][0], 0.0);
  EXPECT_NEAR(map->intervals[1][1], haldane_fraction(10.0), 1e-9);
  EXPECT_NEAR(map->intervals[1][2], haldane_fraction(15.0), 1e-9);
  EXPECT_NEAR(map->intervals[1][3], haldane_fraction(15.0), 1e-9);
  // chrB: a first marker at 5 cM makes a left telomere; no end given.
  EXPECT_NEAR(map->intervals[2][0], haldane_fraction(5.0), 1e-9);
  EXPECT_NEAR(map->intervals[2][1], haldane_fraction(20.0), 1e-9);
  EXPECT_EQ(map->intervals[2][2], 0.0);
  expect_names(map, 2, {"m4", "m5"});
}

TEST_F(MapReadersTest, UnitsChooseTheConversionOfTheValues) {
  struct Case {
    const char* units;
    double expected;
  };
  // Kosambi turns a distance d in Morgans into 0.5 * tanh(2d). For 0.1 Morgans, which are 10 cM,
  // this gives about 0.0987; read as 0.1 cM the same number means 0.001 Morgans and gives about
  // 0.001.
  const double kosambi_10cm = 0.5 * std::tanh(2.0 * 0.1);
  const Case cases[] = {
      {"", 0.1},                         // without "-Units" values are fractions
      {"-Units r", 0.1},                 //
      {"-Units Morgans", kosambi_10cm},  // 0.1 M under Kosambi
      {"-Units cM", 0.5 * std::tanh(2.0 * 0.001)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    // With "-named no" the data are bare values, one per marker, so "0.1 0" makes two markers: 0.1
    // lies between them and 0 behind the second.
    write_file(
        "map.inp",
        std::string("#bychromosome\n-function 2\n") + c.units +
            "\n-chromosomes 1\n-maximum 2\n-named no\n-start\n-Chromosome 1\n0.1 0\n-stop\n");
    markermap* map = read_map_inp("map.inp");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->marker_names, nullptr);
    EXPECT_EQ(map->markers_per_chrom[1], 2);
    EXPECT_NEAR(map->intervals[1][1], c.expected, 1e-12);
    // The file's "-function 2" is left in the shared engine state, where it outlasts the read.
    EXPECT_EQ(engine_state().map_function, 2);
    deallocate_markermap(map);
  }
}

TEST_F(MapReadersTest, ChromosomeNumbersAndNamesFileTheBlocks) {
  // The blocks come in the order 2, third, 1, so filing them by their place in the file would put
  // b1 on chromosome 1. A number selects the chromosome, while a word becomes the name of the one
  // it lands on, here 3.
  write_file("map.inp",
             "#bychromosome\n-chromosomes 3\n-maximum 2\n-named yes\n-start\n"
             "-Chromosome 2\n b1 0.1 b2 0\n-Chromosome third\n c1 0\n-Chromosome 1\n a1 0.2 a2 0\n"
             "-stop\n");
  markermap* map = read_map_inp("map.inp");
  ASSERT_NE(map, nullptr);
  expect_names(map, 1, {"a1", "a2"});
  expect_names(map, 2, {"b1", "b2"});
  expect_names(map, 3, {"c1"});
  EXPECT_STREQ(map->chromosome_names[3], "third");
  EXPECT_EQ(map->chromosome_names[1][0], '\0');
  EXPECT_EQ(map->total_markers, 5);
  EXPECT_DOUBLE_EQ(map->intervals[1][1], 0.2);
  // A name beyond the chromosome count gives no map.
  write_file("beyond.inp",
             "#bychromosome\n-chromosomes 1\n-maximum 2\n-named yes\n-start\n"
             "-Chromosome one\n a1 0\n-Chromosome two\n b1 0\n-stop\n");
  // This failure is reported by a null map and does not end the run, unlike the oversized counts
  // in ABlockLongerThanTheMaximumIsRefused.
  EXPECT_EQ(read_map_inp("beyond.inp"), nullptr);
  deallocate_markermap(map);
}

TEST_F(MapReadersTest, SkippedStretchesAreHidden) {
  // Between "-skip" and "-unskip" even keywords are passed over: "-Chromosome 9" would otherwise
  // lie outside the two chromosomes declared.
  write_file("map.inp",
             "#bychromosome\n-chromosomes 2\n-maximum 3\n-named yes\n-start\n"
             "-Chromosome 1\n a1 0.1\n-skip x1 0.3 -Chromosome 9 -unskip\n a2 0.5\n"
             "-Chromosome 2\n b1 0.2 b2 0\n-stop\n");
  markermap* map = read_map_inp("map.inp");
  ASSERT_NE(map, nullptr);
  // Data words come back only at the next "-Chromosome"; a2 is not read.
  expect_names(map, 1, {"a1"});
  expect_names(map, 2, {"b1", "b2"});
  deallocate_markermap(map);
}

TEST_F(MapReadersTest, ABlockLongerThanTheMaximumIsRefused) {
  P->error = "run.log";
  const std::string path = copy_fixture("maps/too_long_block.inp");
  EXPECT_EQ(exit_code_of([&] { read_map(P, path); }), 1);
  // The log holds this one message and nothing else, and P keeps no half-read map.
  EXPECT_EQ(read_file("run.log"), kCouldNotReadMap);
  EXPECT_EQ(P->markermap, nullptr);
  // Counts whose product the map cannot hold are refused the same way.
  write_file("huge.inp", "#bychromosome\n-chromosomes 70000\n-maximum 70000\n-start\n-stop\n");
  // 70000 * 70000 is 4,900,000,000, beyond the 2,147,483,647 that a 32-bit int reaches.
  EXPECT_EQ(exit_code_of([&] { read_map_inp("huge.inp"); }), 1);
}

TEST_F(MapReadersTest, CountsBeyondWhatTheFileHoldsAreRefusedBeforeAllocating) {
  const std::string linkgen =
      read_file(std::string(VELTRIX_TEST_DATA) + "/engine/maps/linkgen_example.map");
  const std::string positions =
      read_file(std::string(VELTRIX_TEST_DATA) + "/engine/maps/intervals.inp");
  const std::string mapmaker = read_file(std::string(VELTRIX_TEST_DATA) + "/engine/maps/example.maps");
  // One swap of text in a good file and a part of the message it must cause. The text in from has
  // to occur in the fixture, because replace throws std::out_of_range when find hands it npos.
  struct Case {
    std::string text;
    std::string from;
    std::string to;
    std::string message;
  };
  const Case cases[] = {
      {linkgen, "|       3       2", "|       3 2147483647",
       "declares 2147483647 markers on chromosome 2, more than the file can hold"},
      {linkgen, "|       3       2", "|      -1       2",
       "declares -1 markers on chromosome 1: a count cannot be negative"},
      {linkgen, "-c         2", "-c 2147483647", "declares 2147483647 chromosomes"},
      {positions, "-maximum            3", "-maximum 2147483647",
       "declares 2147483647 markers on a chromosome"},
      {positions, "-chromosomes        2", "-chromosomes 100000", "declares 100000 chromosomes"},
      {mapmaker, "*Chromosomes: 2", "*Chromosomes: 2147483647",
       "declares 2147483647 chromosomes"},
      {mapmaker, "*chr2 2", "*chr2 2147483647", "declares 2147483647 markers on chromosome 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = c.text;
    text.replace(text.find(c.from), c.from.size(), c.to);
    write_file("bad.map", text);
    P->error = "run.log";
    clear_output();
    EXPECT_EQ(exit_code_of([&] { read_map(P, "bad.map"); }), 1);
    EXPECT_NE(errors().find("\nbad.map " + c.message), std::string::npos) << errors();
    EXPECT_NE(read_file("run.log").find(c.message), std::string::npos);
    // Removing the log keeps the next case from finding text left by this one.
    std::remove("run.log");
  }
}

TEST_F(MapReadersTest, AFileOfNoKnownMapFormatEndsTheRun) {
  P->error = "run.log";
  const std::string path = copy_fixture("maps/unknown.txt");
  // 0 means that the file matched no map format; -1 below is the answer for a file that does not
  // exist.
  EXPECT_EQ(detect_map_type(path), 0);
  EXPECT_EQ(exit_code_of([&] { read_map(P, path); }), 1);
  EXPECT_EQ(read_file("run.log"), kCouldNotReadMap);
  EXPECT_EQ(detect_map_type("missing.file"), -1);
}

TEST_F(MapReadersTest, LinkgenMapIsReadFromItsRowsAndNameTables) {
  // Set to a value the file must override: the read leaves 1, and the intervals below are Haldane
  // fractions.
  engine_state().map_function = 2;
  P->qnum = 4;
  const markermap* map = read("maps/linkgen_example.map");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(engine_state().map_function, 1);
  EXPECT_EQ(map->traits, 1);
  // The 4 is what P->qnum held before the read.
  EXPECT_EQ(map->qtls_per_trait[1], 4);
  expect_names(map, 1, {"m1", "m2", "m3"});
  expect_names(map, 2, {"m4", "m5"});
  EXPECT_EQ(map->max_markers, 3);
  EXPECT_NEAR(map->intervals[1][1], haldane_fraction(10.0), 1e-9);
  EXPECT_NEAR(map->intervals[1][2], haldane_fraction(15.0), 1e-9);
  EXPECT_NEAR(map->intervals[2][0], haldane_fraction(5.0), 1e-9);
  EXPECT_NEAR(map->intervals[2][1], haldane_fraction(20.0), 1e-9);
  EXPECT_NEAR(map->mean_interval, 15.0, 1e-9);
}

TEST_F(MapReadersTest, LinkgenMapWithoutNamesGetsDefaultNamesAppendedToIt) {
  std::string text = read_file(std::string(VELTRIX_TEST_DATA) + "/engine/maps/linkgen_example.map");
  // Cuts the file off where the blank lines before the name tables begin, which leaves the rows of
  // distances without any names.
  text.resize(text.find("\n\n\n\nNames"));
  write_file("tmp.00m", text + "\n");
  read_map(P, "tmp.00m");
  ASSERT_NE(P->markermap, nullptr);
  EXPECT_STREQ(marker_name(P->markermap, 2, 2), "c2m2");
  EXPECT_EQ(P->markermap->traits, 1);
  // Skips the text written above and its one added newline, so that appended holds just what
  // read_map put into the file. Reading a map without names therefore changes the file on disk.
  const std::string appended = read_file("tmp.00m").substr(text.size() + 1);
  EXPECT_NE(appended.find("-b MarkerNames    \n     1     1 c1m1"), std::string::npos) << appended;
  EXPECT_NE(appended.find("\n     2     2 c2m2\n-e MarkerNames"), std::string::npos) << appended;
}

TEST_F(MapReadersTest, MalformedLinkgenMapsEndTheRunWithTheirMessages) {
  struct Case {
    const char* fixture;
    const char* message;
  };
  const Case cases[] = {
      {"maps/linkgen_short_header.map", "\nYou did not specify enough parameters...\n"},
      {"maps/linkgen_truncated.map", "\nTime to close the input file after an EOF...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    clear_output();
    const std::string path = copy_fixture(c.fixture);
    EXPECT_EQ(detect_file_type(path), 10);
    EXPECT_EQ(exit_code_of([&] { read_map(P, path); }), 1);
    EXPECT_EQ(output(), c.message);
  }
}

TEST_F(MapReadersTest, LinkgenNameRowOutsideTheMapEndsTheRun) {
  std::string text = read_file(std::string(VELTRIX_TEST_DATA) + "/engine/maps/linkgen_example.map");
  text.replace(text.find("     2     2 m5"), 15, "     2     7 m5");
  write_file("tmp.00m", text);
  EXPECT_EQ(exit_code_of([&] { read_linkgen_map(1, "tmp.00m"); }), 1);
  EXPECT_NE(output().find("name marker 7 of chromosome 2"), std::string::npos) << output();
}

TEST_F(MapReadersTest, MapMakerMapsFile) {
  const markermap* map = read("maps/example.maps");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(detect_map_type("example.maps"), 12);
  EXPECT_STREQ(map->chromosome_names[1], "chr1");
  EXPECT_STREQ(map->chromosome_names[2], "chr2");
  // The chromosome lines name markers by their place in the order list, counted from 0: "0 1 2"
  // stands for m1 to m3 and "3 4" for m4 and m5.
  expect_names(map, 1, {"m1", "m2", "m3"});
  expect_names(map, 2, {"m4", "m5"});
  // MapMaker lines already give fractions, so they are stored as read. They are the 10, 15 and 20
  // cM of the other examples under Haldane, to four places: 0.5 * (1 - exp(-0.2)) = 0.0906.
  EXPECT_DOUBLE_EQ(map->intervals[1][1], 0.0906);
  EXPECT_DOUBLE_EQ(map->intervals[1][2], 0.1296);
  EXPECT_DOUBLE_EQ(map->intervals[2][1], 0.1648);
  EXPECT_EQ(map->total_markers, 5);

  const std::string bad = copy_fixture("maps/bad_marker.maps");
  EXPECT_EQ(exit_code_of([&] { read_mapmaker_maps(bad); }), 1);
  write_file("no_count.maps", "*MapMaker maps file\n*OrderInfo:\n*m1\n*Classes:\n");
  // Without a "*Chromosomes:" line the reader returns null and lets the run go on, while a bad
  // marker number ends it.
  EXPECT_EQ(read_mapmaker_maps("no_count.maps"), nullptr);
  // A marker's number in the order list is a whole number, not its first
  // digits.
  std::string text = read_file(std::string(VELTRIX_TEST_DATA) + "/engine/maps/example.maps");
  // Cut to its first digit, 1.5 would pass as 1 and name m2 without any complaint.
  text.replace(text.find("0 1 2"), 5, "0 1.5 2");
  write_file("half.maps", text);
  EXPECT_EQ(exit_code_of([&] { read_mapmaker_maps("half.maps"); }), 1);
  EXPECT_NE(errors().find("\nLine 10 of half.maps is no chromosome line: chromosome 1 names marker 1.5, "
                          "which the order list of 5 markers does not have...\n"),
            std::string::npos)
      << errors();
}

// The order list is counted by its "*" words: blank lines among its lines
// (and before "*Classes:") are passed over, where a blank line took the
// place of a marker name and gave each later marker its neighbour's name.
TEST_F(MapReadersTest, MapMakerMapsPassOverBlankLinesOfTheOrderList) {
  const std::string text = read_file(std::string(VELTRIX_TEST_DATA) + "/engine/maps/example.maps");
  std::string blank = text;
  blank.replace(blank.find("*m1 1 0\n"), 8, "\n*m1 1 0\n  \n\n");
  blank.replace(blank.find("*m5 1 0\n"), 8, "*m5 1 0\n\t\n");
  write_file("blank.maps", blank);
  // The notes live in the shared engine state, so they are cleared first; the empty string at the
  // end then shows that blank lines cause no note.
  engine_state().input_notes.clear();
  const markermap* map = read_mapmaker_maps("blank.maps");
  ASSERT_NE(map, nullptr);
  expect_names(map, 1, {"m1", "m2", "m3"});
  expect_names(map, 2, {"m4", "m5"});
  EXPECT_DOUBLE_EQ(map->intervals[1][2], 0.1296);
  EXPECT_EQ(engine_state().input_notes, "");
}

// A marker of the order list that no chromosome line names stays off the
// map, as in MapMaker's own maps of unlinked markers; the run says so.
TEST_F(MapReadersTest, MapMakerMapsNoteMarkersOnNoChromosome) {
  std::string text = read_file(std::string(VELTRIX_TEST_DATA) + "/engine/maps/example.maps");
  // Chromosome 2 now has one marker, number 4 of the list counted from 0, which is m5. A single
  // marker has no interval, so the fraction goes as well, and number 3, m4, is named nowhere.
  text.replace(text.find("*chr2 2 0 0 0 0   3 4     0.1648"), 32, "*chr2 1 0 0 0 0   4");
  write_file("unlinked.maps", text);
  const markermap* map = read_mapmaker_maps("unlinked.maps");
  ASSERT_NE(map, nullptr);
  expect_names(map, 2, {"m5"});
  EXPECT_EQ(engine_state().input_notes,
            "No chromosome line of unlinked.maps names 1 of the 5 markers of its order list, which the "
            "map leaves out: m4.");
  EXPECT_NE(output().find(engine_state().input_notes), std::string::npos) << output();
}

// A marker listed twice and recombination fractions outside [0, 0.5) end
// the run with what is wrong.
TEST_F(MapReadersTest, MapMakerMapsOfNoValidMapAreRefused) {
  const std::string mapmaker = read_file(std::string(VELTRIX_TEST_DATA) + "/engine/maps/example.maps");
  struct Case {
    std::string from;
    std::string to;
    std::string message;
  };
  // Behind the name a chromosome line holds its count n, four more numbers, n marker numbers and n
  // - 1 fractions, 2n + 4 in all: 6 for one marker, 8 for two, 10 for three. Without 0.1648,
  // chromosome 2 has 7 of its 8. When "*Chromosomes:" moves up, "*m5 1 0" is taken for a
  // chromosome of one marker with 2 numbers instead of 6. The two long names are 256 characters
  // each and differ only in the last, so cutting them to 255 makes them equal.
  const Case cases[] = {
      {"3 4     0.1648", "3 1     0.1648",
       "\nMarker name 'm2' is given twice: chromosome 1, marker 2 and chromosome 2, marker 2 in "
       "bad.maps...\n"},
      {"0.0906", "0.6",
       "\nChromosome 1 of bad.maps gives the recombination fraction 0.6 between its markers 1 and "
       "2: a fraction lies in [0, 0.5)...\n"},
      {"0.1296", "-0.2", "recombination fraction -0.2 between its markers 2 and 3"},
      {"0.1648", "nan", "recombination fraction nan between"},
      {"0.1648", "inf", "recombination fraction inf between"},
      {"0.1648", "0.5", "recombination fraction 0.5 between"},
      // Counts that are no whole numbers were read by their first digits:
      // "1.5" markers dropped two of them.
      {"*chr1 3 0", "*chr1 1.5 0",
       "\nChromosome 1 of bad.maps gives '1.5' as its number of markers, which is no whole number...\n"},
      {"*chr2 2 0", "*chr2 x 0",
       "\nChromosome 2 of bad.maps gives 'x' as its number of markers, which is no whole number...\n"},
      {"*Chromosomes: 2", "*Chromosomes: 2.5",
       "\nThe line '*Chromosomes:' of bad.maps gives '2.5' as its number of chromosomes, which is no "
       "whole number...\n"},
      // The line "*Chromosomes:" out of its place: marker lines read as
      // chromosome lines lost three markers, a count above the chromosome
      // lines left chromosome 2 without name and markers.
      {"*m5 1 0\n*Classes: 1\n*Chromosomes: 2\n", "*Chromosomes: 2\n*m5 1 0\n*Classes: 1\n",
       "\nLine 8 of bad.maps is no chromosome line: chromosome 1, 'm5', has the marker count 1, which "
       "takes 6 numbers behind its name, and 2 follow...\n"},
      {"*Chromosomes: 2\n*chr1 3 0 0 0 0   0 1 2   0.0906 0.1296\n",
       "*chr1 3 0 0 0 0   0 1 2   0.0906 0.1296\n*Chromosomes: 2\n",
       "\nLine 10 of bad.maps gives the number of chromosomes 2, but the lines of only 1 follow it...\n"},
      // Chromosome lines short of their numbers.
      {"3 4     0.1648", "3 4",
       "\nLine 11 of bad.maps is no chromosome line: chromosome 2, 'chr2', has the marker count 2, which "
       "takes 8 numbers behind its name, and 7 follow...\n"},
      {"0 0 0 0   0 1 2   0.0906 0.1296", "0 0 0 0   0 1",
       "\nLine 10 of bad.maps is no chromosome line: chromosome 1, 'chr1', has the marker count 3, which "
       "takes 10 numbers behind its name, and 7 follow...\n"},
      {"3 4     0.1648", "3 7     0.1648",
       "\nLine 11 of bad.maps is no chromosome line: chromosome 2 names marker 7, which the order list "
       "of 5 markers does not have...\n"},
      // A name that is '*' alone is none: the map's name table was read
      // out of step.
      {"*m4 1 0", "* 1 0",
       "\nLine 6 of bad.maps gives marker 4 of its order list no name: its '*' stands alone...\n"},
      {"*chr2 2", "*\t2", "\nLine 11 of bad.maps gives chromosome 2 no name: its '*' stands alone...\n"},
      // A line of the order list without its '*' was read as a name that
      // the count had not taken.
      {"*m4 1 0", "m4 1 0",
       "\nLine 6 of bad.maps is no line of its order list: its first word 'm4' does not begin with "
       "'*', as a marker's name there does...\n"},
      // Names of the order list longer than a name cell holds.
      {"*m4 1 0\n*m5 1 0", "*" + std::string(255, 'n') + "4 1 0\n*" + std::string(255, 'n') + "5 1 0",
       "\nMarker names '" + std::string(255, 'n') + "4' (chromosome 2, marker 1) and '" +
           std::string(255, 'n') + "5' (chromosome 2, marker 2) in bad.maps become one name when cut "
           "to 255 characters and compared without letter case...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = mapmaker;
    text.replace(text.find(c.from), c.from.size(), c.to);
    write_file("bad.maps", text);
    P->error = "run.log";
    clear_output();
    EXPECT_EQ(exit_code_of([&] { read_map(P, "bad.maps"); }), 1);
    EXPECT_NE(errors().find(c.message), std::string::npos) << errors();
    EXPECT_NE(read_file("run.log").find(c.message), std::string::npos);
    std::remove("run.log");
  }
}

TEST_F(MapReadersTest, DetectMapTypeLooksAtTheFirstTwoLines) {
  write_file("a", "x mapmaker y\n");
  write_file("b", "first line\n#\tQTL Veltrixian v. 1.17e\n");
  // The format's word stands on the third line, which is not looked at, so the answer is 0 and not
  // 10.
  write_file("c", "first line\nsecond line\nVeltrixian\n");
  EXPECT_EQ(detect_map_type("a"), 12);
  EXPECT_EQ(detect_map_type("b"), 10);
  EXPECT_EQ(detect_map_type("c"), 0);
}

}  // namespace
}  // namespace engine
