/*
 * Data files are written or copied to disk, read with read_cross or a format's own reader, and the
 * individuals and map left in P are compared with expected values. A map read into P beforehand
 * decides where scores go. Without one, the data or the file itself supplies the map, so use_map
 * or read_map has to run before the cross is read. Several tests read more than once and replace P
 * between reads so that nothing carries over. Reads that must end the run go through exit_code_of,
 * and their messages are compared as text.
 */
#include "engine/core/cross_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/file_types.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/module_type.h"
#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "engine/core/unlinked_intervals.h"
#include "engine_io_test_support.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

// Individuals, markers, traits and chromosomes are counted from 1 in the engine, while the vectors
// returned by the helpers start at 0: element 0 of marker(1, 2) is individual 1's score at the
// second marker of chromosome 1.
class CrossReadersTest : public testing::EngineIoTest {
 protected:
  // The bit codes of one marker over the individuals.
  std::vector<int> marker(int chromosome, int j) const {
    // The vector has P->nn elements, so comparing it with a literal list also checks the sample
    // size. P->individuals has to be set first.
    std::vector<int> codes;
    for (int k = 1; k <= P->nn; ++k) codes.push_back(P->individuals[k].genotypes[chromosome][j]);
    return codes;
  }
  // Reads one trait down the individuals, with missing values left as kMissingTrait so that
  // expected lists can name them with M.
  std::vector<double> trait(int t) const {
    std::vector<double> values;
    for (int k = 1; k <= P->nn; ++k) values.push_back(P->individuals[k].trait_values[t]);
    return values;
  }

  // A standard file of three individuals on the map m1..m3 read from text.
  void read_standard(const std::string& body, int convert = 0) {
    // The header takes three lines and sets three individuals, so each full marker or trait row in
    // a body needs three values. Options such as "-traits" have to come from the body.
    write_file("cross.inp", "#bycross\n-SampleSize 3\n-Cross B1\n" + body);
    read_cross(P, "cross.inp", convert);
  }

  // The argument alternates marker names and interval values, as in "a 0.1 b 0.1 c 0", for one
  // chromosome of at most three markers. A read_cross that follows places its rows by these names.
  void use_map(const char* names) {
    write_file("map.inp",
               std::string("#bychromosome\n-chromosomes 1\n-maximum 3\n-named yes\n-start\n"
                           "-Chromosome 1\n") +
                   names + "\n-stop\n");
    read_map(P, "map.inp");
  }

  // Keeps the expected trait lists short. A missing trait is an ordinary double of this value and
  // not a NaN, so it can be compared with ==.
  static constexpr double M = kMissingTrait;
};

TEST_F(CrossReadersTest, StandardFileOnTheRunsMap) {
  // The map goes in first; the same data file read without it puts its markers on a single
  // chromosome, as the next test shows.
  read_map(P, copy_fixture("maps/intervals.inp"));
  const std::string path = copy_fixture("crosses/standard.inp");
  EXPECT_EQ(detect_data_type(path), 31);
  read_cross(P, path, 0);
  ASSERT_NE(P->individuals, nullptr);
  EXPECT_EQ(P->nn, 10);
  EXPECT_EQ(P->cross, kBackcrossP1);
  // In bit codes AA is 3, Aa is 1 and aa is 0, so this backcross shows only 3 and 1. A negative
  // code means no usable score, as for individual 3 at the next marker.
  EXPECT_EQ(marker(1, 1), (std::vector<int>{3, 1, 1, 3, 3, 1, 3, 1, 1, 3}));
  EXPECT_EQ(marker(1, 2), (std::vector<int>{3, 1, -1, 3, 3, 1, 3, 1, 1, 3}));
  EXPECT_EQ(marker(2, 1), (std::vector<int>{3, 3, 1, 1, 3, 1, 1, 3, 1, 3}));
  EXPECT_EQ(trait(1), (std::vector<double>{3.1, 2.7, M, 4.0, 3.8, 2.2, 3.6, 2.9, 3.0, 2.5}));
  const markermap* map = P->markermap;
  EXPECT_STREQ(map->trait_names[1], "weight");
  EXPECT_STREQ(map->other_trait_names[1], "+sex");
  EXPECT_STREQ(P->individuals[2].other_values[1], "F");
  // Compares addresses: the individuals share the block's map instead of holding copies, so the
  // map has to outlive them.
  EXPECT_EQ(P->individuals[2].markermap, map);
  // m2 has nine typed individuals.
  EXPECT_EQ(map->marker_types[1][1], 0);
  // Ten typed individuals are enough for a marker to be classified, and nine are not: -99 marks
  // too few. The first marker has all ten typed and gets 0.
  EXPECT_EQ(map->marker_types[1][2], -99);
}

TEST_F(CrossReadersTest, WithoutAMapTheDataMakeOne) {
  read_cross(P, copy_fixture("crosses/standard.inp"), 0);
  const markermap* map = P->markermap;
  ASSERT_NE(map, nullptr);
  // With no map to follow, the file's markers go on one chromosome in the order of the data, 0.1
  // apart.
  EXPECT_EQ(map->chromosomes, 1);
  EXPECT_EQ(map->markers_per_chrom[1], 5);
  EXPECT_STREQ(marker_name(map, 1, 4), "m4");
  EXPECT_DOUBLE_EQ(map->intervals[1][4], 0.1);
  // These are the scores that stood at marker (2, 1) in the test above: the same row lands in
  // another place when the map is built from the data.
  EXPECT_EQ(marker(1, 4), (std::vector<int>{3, 3, 1, 1, 3, 1, 1, 3, 1, 3}));
}

TEST_F(CrossReadersTest, CombinedFileBringsItsOwnMapExceptForTheMapEstimation) {
  const std::string path = copy_fixture("crosses/combined.mcd");
  EXPECT_EQ(detect_file_type(path), 4);
  read_cross(P, path, 0);
  ASSERT_NE(P->markermap, nullptr);
  EXPECT_EQ(P->markermap->chromosomes, 2);
  // Entry 0 lies ahead of the first marker's own entry. The file's 5 cM becomes a recombination
  // fraction under Haldane's function: 0.5 * (1 - exp(-0.1)), about 0.04758.
  EXPECT_NEAR(P->markermap->intervals[2][0], testing::haldane_fraction(5.0), 1e-9);
  EXPECT_EQ(marker(2, 2), (std::vector<int>{1, 3, 3, 1, 3, 3, 1, 3, 1, 1}));
  // Drops the used block and starts a new one, so the map from the first read cannot be taken for
  // a map the run already had.
  create_params(P, 0, nullptr);
  P = create_params(nullptr, 1, nullptr);
  engine_state().module_type = kOrderer;  // the map-estimation module builds the map from the data
  read_cross(P, path, 0);
  EXPECT_EQ(P->markermap->chromosomes, 1);
  // The row seen above at marker (2, 2) is now the fifth marker of the only chromosome, which
  // shows that the file's own map was passed over.
  EXPECT_EQ(marker(1, 5), (std::vector<int>{1, 3, 3, 1, 3, 3, 1, 3, 1, 1}));
}

TEST_F(CrossReadersTest, MissingSymbolTranslationAndCase) {
  // Each table row gives a genotype, its number and the symbol used in the data: X is AA, H is Aa,
  // B is aa, D is A- and C is a-.
  const std::string table = "-TranslationTable\n AA 2 X\n Aa 1 H\n aa 0 B\n A- 12 D\n a- 10 C\n";
  use_map("M1 0.1 M2 0.1 M3 0");
  // Without "-missingtrait" a "." is missing all the same.
  read_standard("-traits 1\n" + table + "-start traits\nt . 1.5 2\n-stop\n");
  EXPECT_EQ(trait(1), (std::vector<double>{M, 1.5, 2.0}));
  create_params(P, 0, nullptr);
  P = create_params(nullptr, 1, nullptr);

  use_map("M1 0.1 M2 0.1 M3 0");
  // "-case no" lower-cases the map's names; the data's names then match in any case.
  read_standard("-traits 1\n-case no\n" + table +
                    "-missingtrait NA\n-start markers\nm1 X H B\nM3 D C -\n"
                    "-stop\n-start traits\nt . 1.5 NA\n-stop\n",
                1);
  EXPECT_STREQ(marker_name(P->markermap, 1, 1), "m1");
  // With convert set to 1 the bit codes become genotype codes: X goes from 3 to 1, H from 1 to 0
  // and B from 0 to -1.
  EXPECT_EQ(marker(1, 1), (std::vector<int>{1, 0, -1}));  // genotype codes after conversion
  // The file has no M2 row, so the marker stays unscored, and every unscored code converts to -3.
  EXPECT_EQ(marker(1, 2), (std::vector<int>{-3, -3, -3}));
  // D is A-, bit code 12 and genotype 2; C is a-, bit code 10 and genotype -2; "-" gives no
  // genotype and ends as -3.
  EXPECT_EQ(marker(1, 3), (std::vector<int>{2, -2, -3}));
  EXPECT_EQ(trait(1), (std::vector<double>{M, 1.5, M}));  // "." is missing beside "NA"
  create_params(P, 0, nullptr);
  P = create_params(nullptr, 1, nullptr);

  for (const char* value : {"Yes", "yes"}) {  // 'Y' keeps exact names, 'y' changes nothing
    SCOPED_TRACE(value);
    use_map("M1 0.1 M2 0.1 M3 0");
    read_standard(std::string("-case ") + value + "\n" + table +
                  "-start markers\nm1 X H B\nM2 B B B\n-stop\n");
    // The row is named m1 and the map has M1, so with exact names it finds no marker and M1 keeps
    // -2, the code of a marker without a row. The M2 row matches and is read.
    EXPECT_EQ(marker(1, 1), (std::vector<int>{-2, -2, -2}));
    EXPECT_EQ(marker(1, 2), (std::vector<int>{0, 0, 0}));
    create_params(P, 0, nullptr);
    P = create_params(nullptr, 1, nullptr);
  }
}

// A trait value is its whole word as a number, "." and the missing symbol
// are missing, and any other word ends the run, naming the file, the word's
// line and the word (read by its first characters, "1-2" was 1 and "-" 0).
// The word ends a line, stands inside one or ends the file; the lines end
// in "\n" or "\r\n".
TEST_F(CrossReadersTest, TraitValuesAreWholeNumbersMissingOrRefusedNamingTheirLine) {
  // The value field counts only for accepted words; a refused word is checked by its message
  // instead.
  struct Word {
    const char* word;
    double value;
    bool refused;
  };
  // The words probe where number parsing could stop early or accept too much: "3e5e" and "20.0.5"
  // begin with valid numbers, and "nan" is one to the C library. "-0" passes the check against 0.0
  // because the two zeros compare equal.
  const Word words[] = {
      {"-", 0.0, true},   {"1-2", 0.0, true},   {"3e5e", 0.0, true}, {"20.0.5", 0.0, true},
      {"nan", 0.0, true}, {".", M, false},      {"NA", M, false},    {"1e-9", 1e-9, false},
      {"-0", 0.0, false}, {"+2.5", 2.5, false},
  };
  struct Place {
    std::string body;  // W stands for the word
    int line, individual, trait;
  };
  const Place places[] = {
      {"-start traits\nt 1 2\n  W\nu 4 5 6\n-stop\n", 8, 3, 1},
      {"-start individuals traits 2 a b unnamed\n1 2\nW 4\n5 6\n-stop\n", 8, 2, 1},
      {"-start individuals traits 2 a b unnamed\n1 2\n3 4\n5 W", 9, 3, 2},
  };
  for (const Place& place : places) {
    for (const char* line_end : {"\n", "\r\n"}) {
      for (const Word& w : words) {
        SCOPED_TRACE(place.body + " " + w.word + (line_end[0] == '\r' ? " CRLF" : ""));
        create_params(P, 0, nullptr);
        P = create_params(nullptr, 1, nullptr);
        use_map("M1 0.1 M2 0.1 M3 0");
        std::string text =
            "#bycross\n-SampleSize 3\n-Cross B1\n-traits 2\n-missingtrait NA\n" + place.body;
        // Replaces the first capital W in the text, so the header and the body ahead of the
        // placeholder must not contain another.
        text.replace(text.find('W'), 1, w.word);
        std::string file;
        // Line ends are swapped after the word is in place. A "\r\n" still counts as one line, so
        // the expected line numbers hold for both forms, and a "\r" must not become part of the
        // word.
        for (const char c : text) file += c == '\n' ? line_end : std::string(1, c);
        write_file("cross.inp", file);
        clear_output();
        if (!w.refused) {
          read_cross(P, "cross.inp", 0);
          EXPECT_EQ(P->individuals[place.individual].trait_values[place.trait], w.value);
          continue;
        }
        EXPECT_EQ(exit_code_of([&] { read_cross(P, "cross.inp", 0); }), 1);
        EXPECT_TRUE(errors().ends_with("\ncross.inp, line " + std::to_string(place.line) +
                                       ": the trait value '" + w.word + "' of individual " +
                                       std::to_string(place.individual) + ", trait " +
                                       std::to_string(place.trait) + " is not a number...\n"))
            << errors();
      }
    }
  }
}

TEST_F(CrossReadersTest, UnknownMarkersAreSkippedAndTraitBlocksContinue) {
  // The data below lack a row for b and have one for zz, which is not on this map.
  use_map("a 0.1 b 0.1 c 0");
  read_standard(
      "-traits 5\n-TranslationTable\n AA 2 A\n Aa 1 H\n aa 0 B\n A- 12 D\n a- 10 C\n"
      "-missingtrait .\n-start markers\na A A A\nzz A A A\nc H B H\n-stop\n"
      "-start traits\nt1 1 2 3\nt2 4 5 6\n-stop\n-start traits\nt3 7 8 9\nt4 . . .\nt5 0 0 1\n"
      "t6 5 5 5\n-stop\n");
  EXPECT_EQ(marker(1, 1), (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(marker(1, 2), (std::vector<int>{-2, -2, -2}));
  // The scores of zz have to be read past as well as ignored; otherwise the row of c would not be
  // found where it starts.
  EXPECT_EQ(marker(1, 3), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(trait(3), (std::vector<double>{7, 8, 9}));
  // The second trait block goes on at trait 3 instead of starting over. Five traits were declared,
  // so t6 has no place, and t5 keeping its values shows that t6 did not overwrite it.
  EXPECT_EQ(trait(5), (std::vector<double>{0, 0, 1}));
  EXPECT_STREQ(P->markermap->trait_names[4], "t4");
  EXPECT_EQ(P->individuals[1].trait_values[4], M);
}

TEST_F(CrossReadersTest, IndividualMajorBlocks) {
  read_cross(P, copy_fixture("crosses/by_individual.inp"), 0);
  ASSERT_NE(P->individuals, nullptr);
  EXPECT_STREQ(P->individuals[1].name, "ann");
  EXPECT_STREQ(P->individuals[4].name, "dee");
  EXPECT_EQ(P->cross, kSelfed);
  // Rows are individuals and columns are markers, the layout of the file's blocks. The loops below
  // count from 1, hence the "- 1" on both indices.
  const int expected[4][5] = {
      {3, 1, 0, 12, 10}, {1, 1, 1, 1, 1}, {0, 3, -1, 0, 3}, {12, 10, 3, 1, 0}};
  for (int k = 1; k <= 4; ++k) {
    for (int j = 1; j <= 5; ++j)
      EXPECT_EQ(P->individuals[k].genotypes[1][j], expected[k - 1][j - 1]);
  }
  EXPECT_STREQ(P->markermap->trait_names[1], "height");
  EXPECT_STREQ(P->markermap->trait_names[2], "yield");
  EXPECT_EQ(trait(1), (std::vector<double>{1.0, 1.5, 0.0, 4.0}));
  EXPECT_EQ(trait(2), (std::vector<double>{M, 20, 0.0, 40}));
}

TEST_F(CrossReadersTest, SizesAfterTheFirstBlockDoNotChangeTheAllocation) {
  // The first data block fixes the sizes. The later "-SampleSize 50" and "-traits 9" must not
  // change nn or the trait count, since storage exists for three individuals and one trait and
  // larger counts would index beyond it. The surplus values in the later rows are dropped.
  use_map("a 0.1 b 0.1 c 0");
  read_standard(
      "-traits 1\n-otraits 0\n-TranslationTable\n AA 2 A\n Aa 1 H\n aa 0 B\n A- 12 D\n a- 10 C\n"
      "-start markers\na A A A\n-stop\n-SampleSize 50\n-traits 9\n-otraits 4\n"
      "-start markers\nb B B B B B B B\n-stop\n-start traits\nt 1 2 3 4 5 6\n-stop\n");
  EXPECT_EQ(P->nn, 3);
  EXPECT_EQ(P->markermap->traits, 1);
  EXPECT_EQ(marker(1, 2), (std::vector<int>{0, 0, 0}));
}

TEST_F(CrossReadersTest, GenotypeCodings) {
  P->markermap = make_simple_map(1, 10, 10, 1, 0.1);
  individual* individuals = indvector(1, P->markermap, nullptr);
  // Paired by position with the array below: bit code 3 becomes genotype 1, and 1 and 2 both
  // become 0, the heterozygote. Code 13 and the negative codes all become -3.
  const int bitcodes[] = {0, 1, 2, 3, 10, 12, 13, -1, -2, -4};
  const int genotypes[] = {-1, 0, 0, 1, -2, 2, -3, -3, -3, -3};
  for (int j = 1; j <= 10; ++j) individuals[1].genotypes[1][j] = bitcodes[j - 1];
  bitcodes_to_genotypes(individuals[1], P->markermap);
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(individuals[1].genotypes[1][j], genotypes[j - 1]) << j;
  // The way back does not restore everything. Bit code 2 became genotype 0 and returns as 1, while
  // 13, -1, -2 and -4 became -3 and stay -3, because that genotype no longer tells them apart.
  const int back[] = {0, 1, 1, 3, 10, 12, -3, -3, -3, -3};
  genotypes_to_bitcodes(individuals[1], P->markermap);
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(individuals[1].genotypes[1][j], back[j - 1]) << j;
  // These individuals were never stored in P, so the test releases them itself, with the count
  // they were allocated with.
  free_indvector(individuals, 1);
}

TEST_F(CrossReadersTest, ClassifyMarkers) {
  P->markermap = make_simple_map(1, 3, 3, 1, 0.1);
  const int n = 200;
  individual* individuals = indvector(n, P->markermap, nullptr);
  // The individuals left alone count as untyped, so the marker has nine scores and falls one short
  // of the ten needed.
  for (int k = 1; k <= 9; ++k) individuals[k].genotypes[1][1] = 3;  // 9 typed of 200
  for (int k = 1; k <= 20; ++k) {
    // A single a- score (10) among twenty is enough to give the marker type -1.
    individuals[k].genotypes[1][2] = k == 5 ? 10 : 1;
    // Individual 7 alone would make the type -1; the 13 of individual 12 comes later and leaves 1.
    individuals[k].genotypes[1][3] = k == 7 ? 10 : k == 12 ? 13 : 0;
  }
  // No map is passed in, yet the types appear in P->markermap, the map the individuals were made
  // with.
  classify_markers(individuals, n);
  EXPECT_EQ(P->markermap->marker_types[1][1], -99);
  EXPECT_EQ(P->markermap->marker_types[1][2], -1);
  EXPECT_EQ(P->markermap->marker_types[1][3], 1);  // the later individual overwrites
  free_indvector(individuals, n);
}

TEST_F(CrossReadersTest, OldPopugenFile) {
  const std::string path = copy_fixture("crosses/popugen.out");
  read_cross(P, path, 0);
  ASSERT_NE(P->individuals, nullptr);
  EXPECT_EQ(P->nn, 3);
  EXPECT_EQ(P->traits, 2);
  EXPECT_EQ(P->cross, kRandomMated);
  const markermap* map = P->markermap;
  EXPECT_EQ(map->markers_per_chrom[1], 3);
  EXPECT_STREQ(map->trait_names[2], "height");
  EXPECT_STREQ(map->other_trait_names[1], "+sex");
  EXPECT_EQ(marker(1, 1), (std::vector<int>{3, 10, 0}));
  EXPECT_EQ(marker(1, 2), (std::vector<int>{1, 12, 3}));
  EXPECT_EQ(marker(1, 3), (std::vector<int>{0, -1, 3}));
  EXPECT_EQ(trait(1), (std::vector<double>{3.1, 2.7, M}));
  EXPECT_EQ(trait(2), (std::vector<double>{M, 1.25, -4.5}));
  EXPECT_EQ(P->individuals[2].group, 2);
  EXPECT_STREQ(P->individuals[3].other_values[1], "M");
  EXPECT_STREQ(P->individuals[2].name, "second");
  // All three individuals are typed here, but the threshold is a number of individuals and not a
  // share of the sample, so the marker still gets -99.
  EXPECT_EQ(map->marker_types[1][1], -99);
}

TEST_F(CrossReadersTest, MalformedPopugenFilesEndTheRun) {
  struct Case {
    const char* fixture;
    const char* message;
  };
  // An individual number outside 1..3 would index past the storage made for three, and without n
  // and t no storage can be sized, so both files end the run.
  const Case cases[] = {
      {"crosses/popugen_bad_individual.out",
       "\nIndividual number 7 in popugen_bad_individual.out is not one of 1..3...\n"},
      {"crosses/popugen_no_sizes.out", "\nYou did not specify n and t...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    clear_output();
    create_params(P, 0, nullptr);
    P = create_params(nullptr, 1, nullptr);
    const std::string path = copy_fixture(c.fixture);
    EXPECT_EQ(exit_code_of([&] { read_cross(P, path, 0); }), 1);
    EXPECT_NE(output().find(c.message), std::string::npos) << output();
  }
  // The file ends before the sizes are complete. Called directly, read_popugen_sizes prints a
  // message and returns -1 instead of ending the run, so no exit_code_of is needed.
  write_file("cut.out", "-traits 1\n-p 3\n");
  int n = 0;
  int traits = 0;
  clear_output();
  EXPECT_EQ(read_popugen_sizes("cut.out", &n, &traits), -1);
  EXPECT_EQ(output(), "\nTime to close the input file after an EOF...\n");
}

TEST_F(CrossReadersTest, MapMakerRawData) {
  const std::string path = copy_fixture("crosses/mapmaker.raw");
  EXPECT_EQ(detect_data_type(path), 32);
  read_cross(P, path, 0);
  ASSERT_NE(P->individuals, nullptr);
  EXPECT_EQ(P->nn, 6);
  EXPECT_EQ(P->cross, kBackcrossP1);
  // Symbols 1=A and 2=B with "case": '1' is AA, '2' is aa, '-' missing, 'a' unknown.
  EXPECT_EQ(marker(1, 1), (std::vector<int>{3, 3, 0, 0, -1, 3}));
  EXPECT_EQ(marker(1, 2), (std::vector<int>{3, 0, 0, 3, 3, 0}));
  EXPECT_EQ(marker(1, 3), (std::vector<int>{3, 0, -1, -2, 0, 3}));
  EXPECT_STREQ(marker_name(P->markermap, 1, 3), "m3");
  EXPECT_EQ(trait(1), (std::vector<double>{1.5, 2.5, M, 4.0, 5.5, 6.5}));
  // The second trait is given as a formula. It is not evaluated: the whole text "index=yield*2"
  // becomes the trait's name, every value is missing, and the output says that it "is computed".
  EXPECT_EQ(trait(2), (std::vector<double>{M, M, M, M, M, M}));
  EXPECT_STREQ(P->markermap->trait_names[2], "index=yield*2");
  EXPECT_EQ(output(), "\nis computed\n");
}

TEST_F(CrossReadersTest, MapMakerSymbolsWithoutCaseCompareUpperCase) {
  // The two files have the same symbols and scores; apart from the cross type they differ only in
  // the word "case".
  write_file("raw", "data type f2 intercross\n4 1 0 symbols a=A\n*m1 a A H B\n");
  read_cross(P, "raw", 0);
  EXPECT_EQ(P->cross, kRandomMated);
  // Without "case" the defined symbol a is taken as A, so the score A is AA and the small a
  // matches nothing, giving -2. H and B keep their usual meanings.
  EXPECT_EQ(marker(1, 1), (std::vector<int>{-2, 3, 1, 0}));
  create_params(P, 0, nullptr);
  P = create_params(nullptr, 1, nullptr);
  write_file("raw", "data type ri sib\n4 1 0 case symbols a=A\n*m1 a A H B\n");
  read_cross(P, "raw", 0);
  EXPECT_EQ(P->cross, kRecombinantInbred);
  // With "case" the result turns round: a is AA, and A, whose place it took, is unknown.
  EXPECT_EQ(marker(1, 1), (std::vector<int>{3, -2, 1, 0}));
}

// Rows find the map's markers by their whole names, without letter case;
// D12Mit110 and D12Mit118 share their first 8 characters, and D12Mit11 is a
// beginning of both.
TEST_F(CrossReadersTest, MapMakerMarkersFoundOnTheRunsMapByTheirWholeNames) {
  // The map's order differs from the order of the rows, so a reader that filled markers by row
  // position would be caught.
  use_map("D12Mit110 0.1 Other 0.1 D12Mit118 0");
  write_file("raw",
             "data type f2 backcross\n2 4 0\n*d12mit118 A B\n*missing A A\n*D12MIT110 H H\n"
             "*D12Mit11 A A\n");
  read_cross(P, "raw", 0);
  EXPECT_STREQ(marker_name(P->markermap, 1, 1), "d12mit110");
  // These are the H scores of the row with the full name. If D12Mit11 were accepted as a beginning
  // of this name, its "A A" would have left 3 and 3.
  EXPECT_EQ(marker(1, 1), (std::vector<int>{1, 1}));
  // Other has no row in the file and keeps -2; the rows named missing and D12Mit11 have no marker
  // on the map and are skipped.
  EXPECT_EQ(marker(1, 2), (std::vector<int>{-2, -2}));
  EXPECT_EQ(marker(1, 3), (std::vector<int>{3, 0}));
}

// A marker named twice (also in another letter case), a name longer than a
// word may be, or a row short of scores ends the run with what is wrong;
// trait values that are not numbers are missing, and counted.
TEST_F(CrossReadersTest, MapMakerRawRowsOfOneNameAreRefusedAndWordsAreNoTraitValues) {
  // As long as a name may be. The third case adds "ab" to make 256 characters, and the message
  // shows the first 254 followed by "...".
  const std::string cut(254, 'x');
  struct Case {
    std::string rows;
    std::string message;
  };
  const Case cases[] = {
      {"*m1 A A\n*m2 A B\n*m1 B B\n",
       "\nMarker name 'm1' is given twice: marker 1 and marker 3 in raw...\n"},
      {"*m1 A A\n*m2 A B\n*M1 B B\n",
       "\nMarker names 'm1' (marker 1) and 'M1' (marker 3) in raw differ only in letter case, which "
       "names are compared without...\n"},
      {"*m1 A A\n*" + cut + "ab A B\n", "\nMarker name '" + cut + "...' (marker 2) in raw is longer "
       "than 254 characters...\n"},
      // A row short of scores would take the next row's name as its scores.
      {"*m1 A\n*m2 A B\n", "\nMarker m1 in raw has 1 scores; each of the 2 individuals needs one...\n"},
  };
  for (const Case& c : cases) {
    use_map("m1 0.1 m2 0");
    // The header promises three markers although two of the cases have only two rows; there the
    // error comes before a third row is needed.
    write_file("raw", "data type f2 backcross\n2 3 0\n" + c.rows);
    EXPECT_EQ(exit_code_of([&] { read_cross(P, "raw", 0); }), 1);
    EXPECT_TRUE(errors().ends_with(c.message)) << errors();
  }

  use_map("m1 0.1 m2 0");
  write_file("raw", "data type f2 backcross\n3 1 2\n*m1 A B A\n*sex M F -\n*weight 1.5 nan 2\n");
  clear_output();
  // The notes live in the engine state and not in P, so earlier text has to go before the whole
  // string can be compared.
  engine_state().input_notes.clear();
  read_cross(P, "raw", 0);
  EXPECT_EQ(trait(1), (std::vector<double>{M, M, M}));
  EXPECT_EQ(trait(2), (std::vector<double>{1.5, M, 2.0}));
  // The three are M, F and nan. The "-" in the first trait is also missing, but it is the missing
  // sign and is not counted.
  EXPECT_EQ(engine_state().input_notes, "3 trait values of raw are not numbers and were set missing.");
}

// A header that lacks a count would take the first marker's "*name" for it
// and leave that marker without scores.
TEST_F(CrossReadersTest, MapMakerHeaderWithoutItsCountsIsRefused) {
  struct Case {
    const char* counts;
    std::string message;
  };
  const Case cases[] = {
      {"2 1\n", "\nThe header of raw has no number of traits: '*m1' stands in its place (the line "
                "after the data type gives the numbers of individuals, markers and traits)...\n"},
      {"2 one 0\n", "\nThe header of raw has no number of markers: 'one' stands in its place (the "
                    "line after the data type gives the numbers of individuals, markers and "
                    "traits)...\n"},
  };
  for (const Case& c : cases) {
    // The marker row follows the counts directly, so with "2 1" the next word is "*m1", which the
    // message quotes as standing in the place of the number of traits.
    write_file("raw", std::string("data type f2 backcross\n") + c.counts + "*m1 A B\n");
    EXPECT_EQ(exit_code_of([&] { read_cross(P, "raw", 0); }), 1) << c.counts;
    EXPECT_TRUE(errors().ends_with(c.message)) << errors();
  }
  // Here the file stops after the first count, so there is no word to quote and the message says
  // that the header ends.
  write_file("raw", "data type f2 backcross\n2");
  EXPECT_EQ(exit_code_of([&] { read_cross(P, "raw", 0); }), 1);
  EXPECT_TRUE(errors().ends_with("\nThe header of raw ends before its number of markers...\n")) << errors();
}

TEST_F(CrossReadersTest, PlabqtlDataWithEnvironments) {
  P->iinfile = copy_fixture("crosses/plabqtl.qdt");
  individual* individuals = read_plabqtl_data(P);
  ASSERT_NE(individuals, nullptr);
  // The reader takes its file name from P->iinfile, fills in the map and sizes, and returns the
  // individuals without the test relying on it to store them. They have to be put in P before
  // marker() and trait() are used.
  P->individuals = individuals;
  EXPECT_EQ(P->nn, 4);
  EXPECT_EQ(P->cross, kSelfed);
  const markermap* map = P->markermap;
  EXPECT_EQ(map->traits, 3);
  EXPECT_STREQ(map->trait_names[1], "yield");
  // Each environment of a trait becomes a trait of its own, so yield and the two Env columns make
  // three.
  EXPECT_STREQ(map->trait_names[2], "Tr1Env1");
  EXPECT_STREQ(map->trait_names[3], "Tr1Env2");
  EXPECT_STREQ(map->chromosome_names[2], "chr2");
  EXPECT_STREQ(marker_name(map, 1, 2), "mc");
  EXPECT_STREQ(marker_name(map, 2, 1), "mb");
  // 10 cM gives 0.5 * (1 - exp(-0.2)), about 0.09063462. The file holds it as 0.0906346, so the
  // tolerance has to allow for the digits cut off.
  EXPECT_NEAR(map->intervals[1][1], testing::haldane_fraction(10.0), 1e-7);
  EXPECT_EQ(marker(1, 1), (std::vector<int>{3, 1, 0, 12}));  // ma
  EXPECT_EQ(marker(1, 2), (std::vector<int>{0, 3, 10, 1}));  // mc
  EXPECT_EQ(marker(2, 1), (std::vector<int>{1, 1, 3, 0}));   // mb
  EXPECT_EQ(trait(1), (std::vector<double>{10, 11, 12, 13}));
  EXPECT_EQ(trait(2), (std::vector<double>{20, 21, 22, 23}));
  EXPECT_EQ(trait(3), (std::vector<double>{30, 31, 32, 33}));

  P->iinfile = copy_fixture("crosses/plabqtl_bad_marker.qdt");
  clear_output();
  EXPECT_EQ(exit_code_of([&] { read_plabqtl_data(P); }), 1);
  EXPECT_NE(output().find("Marker number 5"), std::string::npos) << output();
}

// A map interval in cM whose recombination fraction does not give back
// its length keeps it beside the fraction: 2000 cM under Haldane's function
// (a fraction of 0.5, which had no distance) and 400 cM under the
// arctangent form (the 0.49999 of its search, whose distance is 327.09 cM).
TEST_F(CrossReadersTest, APlabqtlIntervalWhoseFractionDoesNotGiveItBackKeepsItsLength) {
  std::string text = read_file(copy_fixture("crosses/plabqtl.qdt"));
  // The seventh number of the header goes from 1 to 0, which switches the intervals from fractions
  // to cM. Old and new text are both 17 characters long.
  text.replace(text.find("4 3 1 2 0 1 1 2 x"), 17, "4 3 1 2 0 1 0 2 x");  // intervals in cM
  const std::size_t interval = text.find("0.0906346");
  for (const auto& [function, centimorgans] : {std::pair{1, 2000.0}, std::pair{4, 400.0}}) {
    SCOPED_TRACE(function);
    engine_state().map_function = function;
    // Each round edits its own copy, because the position found above holds only while the nine
    // characters of "0.0906346" are still there.
    std::string long_interval = text;
    long_interval.replace(interval, 9, FormatText("%g", centimorgans));
    write_file("long.qdt", long_interval);
    P->iinfile = "long.qdt";
    individual* individuals = read_plabqtl_data(P);
    ASSERT_NE(individuals, nullptr);
    // Exact equality demands the kept length, 20 Morgans for 2000 cM. Working back from the
    // fraction could not give it: 0.5 * (1 - exp(-40)) rounds to exactly 0.5 in a double.
    EXPECT_EQ(interval_morgans(P->markermap, 1, 1), 0.01 * centimorgans);
    // The individuals were not stored in P, so they are released here, ahead of the map they point
    // to. Clearing the pointer afterwards lets the next round start without a map and keeps the
    // freed one from being used again.
    free_indvector(individuals, P->nn);
    deallocate_markermap(P->markermap);
    P->markermap = nullptr;
  }
}

TEST_F(CrossReadersTest, AFileOfNoKnownDataFormatBailsOut) {
  P->error = "run.log";
  const std::string path = copy_fixture("maps/unknown.txt");
  EXPECT_EQ(exit_code_of([&] { read_cross(P, path, 1); }), 1);
  // The message is looked for in the file named by P->error, which has to be set before the read.
  EXPECT_EQ(read_file("run.log"),
            "\n\nBailing out, because filetype of ...unknown.txt... can't be determined.\n\n ");
}

TEST_F(CrossReadersTest, DetectDataType) {
  struct Case {
    const char* text;
    int code;
  };
  // Where both options occur, -named ahead of -Cross gives 30 and -Cross ahead of -nn gives 31,
  // while FileID gives 4 even with -named after it. The byte-order mark is a separate literal
  // because the d or F that follows would otherwise be read as another digit of the hex escape.
  const Case cases[] = {
      {"DATA type f2", 32},        {"FileID 12\n", 4},
      {"#FileID\n-named no\n", 4}, {"x -named no -Cross B1", 30},
      {"x -Cross B1 -nn 3", 31},   {"# written by MapMaker\n", 32},
      {"nothing here", -1},        {"", -1},
      // A UTF-8 byte-order mark before the first word is no part of it.
      {"\xEF\xBB\xBF" "data type f2", 32}, {"\xEF\xBB\xBF" "FileID 12\n", 4},
  };
  for (const Case& c : cases) {
    write_file("f", c.text);
    EXPECT_EQ(detect_data_type("f"), c.code) << c.text;
  }
  // A file that cannot be opened gives the same -1 as an empty or unrecognised one, so a caller
  // cannot tell these apart by the code.
  EXPECT_EQ(detect_data_type("missing"), -1);
}

}  // namespace
}  // namespace engine
