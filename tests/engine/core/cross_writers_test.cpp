/*
 * Builds small crosses in memory or reads them from fixture files, writes them with write_cross
 * under one output flag after another, and checks the text or reads it back. The fixture keeps all
 * data in the parameter block P: make_data fills its map and individuals, tests then change single
 * genotypes or traits, and written() sets the flag and returns the file's text. The round-trip
 * tests keep the source block in a local pointer and put a fresh block into P before reading, so
 * nothing of the source can leak into the result. That local pointer is no longer reached through
 * P, so each of these tests ends by giving it up with create_params(original, 0, nullptr).
 */
#include "engine/core/cross_writers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/cross_readers.h"
#include "engine/core/file_types.h"
#include "engine/core/four_way_cross.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "engine_io_test_support.h"

namespace engine {
namespace {

class CrossWritersTest : public testing::EngineIoTest {
 protected:
  // A fixed time for the header, so that the file is the same on every run; the text brings its
  // own newline.
  const std::string start = "10:11:12 on Monday, 01 December 2003\n";

  // n individuals on one chromosome of the named markers, with one trait "w"
  // and, when asked, one other trait "sex".
  void make_data(int n, const std::vector<std::string>& markers, bool other_trait) {
    const int m = static_cast<int>(markers.size());
    // The map has to exist with its name tables before the individuals do, because indvector below
    // is given the map.
    markermap* map = make_simple_map(1, m, m, 1, 0.1);
    for (int j = 1; j <= m; ++j) {
      // Rows of the name table count from 1 and the vector from 0, hence j - 1. The bound 256 is
      // the width of a row, columns 0 to 255.
      std::snprintf(map->marker_names[j], 256, "%s",
                    markers[static_cast<std::size_t>(j - 1)].c_str());
      // Ties marker j of chromosome 1 to row j of the name table. With one chromosome the two
      // numbers are the same.
      map->name_index[1][j] = j;
    }
    std::snprintf(map->trait_names[1], 256, "w");
    if (other_trait) {
      map->other_traits = 1;
      // One row, numbered 1, of 256 characters: the row holds the longest text that the snprintf
      // below may write.
      map->other_trait_names = cmatrix(1, 1, 0, 255);
      std::snprintf(map->other_trait_names[1], 256, "sex");
    }
    P->markermap = map;
    P->nn = n;
    P->individuals = indvector(n, map, nullptr);
    for (int k = 1; k <= n; ++k) {
      individual& one = P->individuals[k];
      // Code 3 is the one written as AA, so every marker starts as AA and a test changes only the
      // genotypes it is about.
      for (int j = 1; j <= m; ++j) one.genotypes[1][j] = 3;
      // Each individual's trait value is its own number, which shows in the written file who was
      // left out or moved.
      one.trait_values[1] = k;
      if (other_trait) {
        one.other_values = cmatrix(1, 1, 0, 255);
        // Odd individuals are M and even ones F, so three individuals read M F M.
        std::snprintf(one.other_values[1], 256, "%s", k % 2 == 1 ? "M" : "F");
      }
    }
  }

  // Individuals count from 1. The reference goes through P, so after a test has replaced P this
  // gives the individual of the new block.
  individual& one(int k) { return P->individuals[k]; }

  // Removes the file first, so the result can only come from this call. Without that, a flag that
  // writes nothing would give back the text of the flag before it. Removing a file that isn't
  // there is no error.
  std::string written(int gout, const std::string& path = "out.txt") {
    std::filesystem::remove(path);
    P->gout = gout;
    write_cross(P, P->individuals, P->nn, path);
    return read_file(path);
  }

  // make_data only overwrites the pointers in P, so a test that calls it a second time needs a new
  // block in between.
  void fresh_params() {
    create_params(P, 0, nullptr);
    P = create_params(nullptr, 1, nullptr);
  }

  static bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

// Individual 5 is out of use: the sample size is 24, not 25, and its trait value 5 is absent. Line
// breaks still follow the individual's number rather than the count of values written. The trait
// rows break before individuals 10 and 20, so the first row has eight values (1 to 9 without 5),
// the second ten and the third six. Individual 7 is in use but has no trait value, so it keeps its
// place as a period.
TEST_F(CrossWritersTest, StandardFileSkipsUnusedIndividualsButKeepsTheBreaks) {
  make_data(25, {"m1"}, false);
  one(5).in_use = 'n';
  one(7).trait_values[1] = kMissingTrait;
  // The marker row breaks before individual 20, and individuals 1 to 19 without number 5 make 18
  // symbols; 20 to 25 give the six on the next row.
  const std::string all_aa_18 = "AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA ";
  EXPECT_EQ(
      written(1),
      "\n#bycross\n#\tThis is a data set in the standard QTL Veltrixian input format."
      "\n#\tIt is defined in the manual and in the file cross.inp."
      "\n#\tThis particular file was translated by Popugen.\n\n"
      "\n-SampleSize         24   is the sample size"
      "\n-Cross   B1   is the type of cross"
      "\n-traits     1   is the number of traits"
      "\n-otraits    0   is the number of other traits"
      "\n-case  yes \n-TranslationTable    "
      "\n     AA    2    AA  \n     Aa    1    Aa  \n     aa    0    aa  "
      "\n     A-   12    A-  \n     a-   10    a-  \n     --   -1    --  "
      "\n-missingtrait .   A missing trait is encoded by a solitary period."
      "\n-start markers \nm1  " +
          all_aa_18 + "\n        AA AA AA AA AA AA \n-stop markers " +
          "\n-start traits \nw  1.000000 2.000000 3.000000 4.000000 6.000000 . 8.000000 9.000000 "
          "\n        10.000000 11.000000 12.000000 13.000000 14.000000 15.000000 16.000000 "
          "17.000000 "
          "18.000000 19.000000 "
          "\n        20.000000 21.000000 22.000000 23.000000 24.000000 25.000000 "
          "\n-stop traits ");
}

// Individual 1 carries a different genotype code at each of the seven markers and individual 2 has
// AA throughout, so each expected row shows one code next to a constant neighbour. Codes 1 and 2
// share one symbol in every format here, which is why reading a file back can't restore a 2.
TEST_F(CrossWritersTest, SymbolsAndMissingValuesOfEveryFormat) {
  make_data(2, {"m1", "m2", "m3", "m4", "m5", "m6", "m7"}, true);
  const int codes[] = {0, 1, 2, 3, 10, 12, -1};
  for (int j = 1; j <= 7; ++j) one(1).genotypes[1][j] = codes[j - 1];
  one(1).trait_values[1] = 1.5;
  one(2).trait_values[1] = kMissingTrait;
  // Replaces only the first character of "M" and keeps its terminator, giving the value "x".
  one(1).other_values[1][0] = 'x';
  std::string text = written(1);
  for (const char* row : {"\nm1  aa AA ", "\nm2  Aa AA ", "\nm3  Aa AA ", "\nm4  AA AA ",
                          "\nm5  a- AA ", "\nm6  A- AA ", "\nm7  -- AA ", "\nw  1.500000 . ",
                          "\n-start otraits \nsex  x F \n-stop otraits "}) {
    EXPECT_TRUE(holds(text, row)) << row << "\n" << text;
  }
  // The old format has one record per individual, and writes codes 1 and 2 as 1 and code 3 as 2.
  // The codes 10, 12 and -1 go out unchanged.
  text = written(0);
  EXPECT_TRUE(
      holds(text,
            "\n  1  1 \n      0   1   1   2  10  12  -1 \n           1.500000000000"
            "\n           x\n  2  1 \n      2   2   2   2   2   2   2 \n  .  \n           F"))
      << text;
  // One letter per genotype here: B for 0, H for 1 and 2, A for 3, C for 10, D for 12 and a dash
  // for -1.
  text = written(2);
  for (const char* row : {"\n*m1  BA", "\n*m2  HA", "\n*m3  HA", "\n*m4  AA", "\n*m5  CA",
                          "\n*m6  DA", "\n*m7  -A", "\n*w  1.500000  - "}) {
    EXPECT_TRUE(holds(text, row)) << row << "\n" << text;
  }
  text = written(3);
  EXPECT_TRUE(holds(text, "\nm2 <- c( \"Aa\", \"AA\") \n")) << text;
  EXPECT_TRUE(holds(text, "\nm7 <- c( NA, \"AA\") \n")) << text;
  EXPECT_TRUE(holds(text, "\nw <- c( 1.500000, NA)\n")) << text;
  // The SAS data are numbers: aa is 0, Aa is 2 and AA is 4. The half-known a- and A- fall between
  // them as 1 and 3, and a missing genotype is a period.
  text = written(4);
  EXPECT_TRUE(holds(text, "\n x 0 2 2 4 1 3 . 1.500000 \n F 4 4 4 4 4 4 4 . \n;\n")) << text;
  // Each individual takes two lines, its trait value and then its markers, with the same letters
  // as under flag 2. Both a missing trait and a missing genotype are a dash.
  text = written(5);
  EXPECT_TRUE(holds(text, "\n1.500000 \nB H H A C D - \n - \nA A A A A A A ")) << text;
}

// Trait values of any unit keep their digits in every format: six decimals
// where they hold them all or ten of them, else the shortest text that reads
// back as the value.
TEST_F(CrossWritersTest, TraitValuesOfAnyUnitKeepTheirDigits) {
  // Chosen around the limits of six decimals. -0.0001 fits and is written -0.000100, while
  // 0.0001096 needs a seventh decimal and is written in its shortest form. 1.1314021114911006
  // would keep only seven digits as 1.131402, neither all of them nor ten, so it is written in
  // full.
  const double values[] = {1.096e-9, 0.0001096,          -0.0001,
                           3.2e7,    1.1314021114911006, 1.0965432101234e-20};
  make_data(6, {"m1"}, false);
  for (int k = 1; k <= 6; ++k) one(k).trait_values[1] = values[k - 1];
  const char* const six_decimals[] = {"1.096e-09",          "0.0001096",
                                      "-0.000100",          "32000000.000000",
                                      "1.1314021114911006", "1.0965432101234e-20"};
  for (const int gout : {1, 2, 3, 4, 5, 7}) {
    const std::string text = written(gout);
    for (const char* value : six_decimals) {
      EXPECT_TRUE(holds(text, value)) << gout << " " << value << "\n" << text;
    }
  }
  // The old Popugen format writes twelve decimals.
  const std::string text = written(0);
  // Twelve decimals leave 13 digits of 1.1314021114911006, more than ten, so here it is rounded to
  // 1.131402111491. The value near 1e-20 would become all zeros and still takes the shortest form.
  // The leading blank keeps a match from starting in the middle of a longer number.
  for (const char* value : {" 0.000000001096", " 0.000109600000", " -0.000100000000",
                            " 32000000.000000000000", " 1.131402111491", " 1.0965432101234e-20"}) {
    EXPECT_TRUE(holds(text, value)) << value << "\n" << text;
  }
}

// The data lines show the numbers for each individual: genotypes 3, 0, 3 become 4 0 4 and
// genotypes 3, 3, 1 become 4 4 2.
TEST_F(CrossWritersTest, SasProgramHasOneBlockPerTraitAndClass) {
  make_data(2, {"m1", "m2", "m3"}, true);
  one(1).genotypes[1][2] = 0;
  one(2).genotypes[1][3] = 1;
  one(2).trait_values[1] = 2.25;
  one(1).trait_values[1] = 1.5;
  // A template in which each percent sign stands for the class variable. The loop below replaces
  // all three; it ends because no class name contains a percent sign.
  const std::string block = "\n\nPROC GLM;\n\tCLASS %;\n\tMODEL w=%;\n\tMEANS %;";
  std::string blocks;
  // The other trait's block comes before those of the markers, giving four blocks for the one
  // trait.
  for (const char* klass : {"sex", "m1", "m2", "m3"}) {
    std::string b = block;
    for (std::size_t at = b.find('%'); at != std::string::npos; at = b.find('%'))
      b.replace(at, 1, klass);
    blocks += b;
  }
  const std::string glm = written(4);
  EXPECT_EQ(glm,
            "DATA veltrix;\nINPUT sex $ m1 m2 m3 \nw ;\nCARDS;"
            "\n M 4 0 4 1.500000 \n F 4 4 2 2.250000 \n;\n" +
                blocks + "\n\nRUN;\n\n");
  // Flags 4 and 8 must give the same program except for the name of the procedure. The loop ends
  // because ANOVA doesn't contain GLM.
  std::string anova = glm;
  for (std::size_t at = anova.find("GLM"); at != std::string::npos; at = anova.find("GLM")) {
    anova.replace(at, 3, "ANOVA");
  }
  EXPECT_EQ(written(8), anova);
}

// An individual out of use leaves an empty place between the commas, whereas a missing trait is
// written as NA. The models come last, first one for the other trait and then one per marker, and
// the result names carry the numbers: t1c1m2 is trait 1, chromosome 1, marker 2.
TEST_F(CrossWritersTest, RScript) {
  make_data(3, {"m1", "m2"}, true);
  one(2).in_use = 'n';
  one(3).genotypes[1][1] = 0;
  one(3).trait_values[1] = kMissingTrait;
  one(1).trait_values[1] = 1.5;
  EXPECT_EQ(written(3),
            "\nm1 <- c( \"AA\", , \"aa\") \n"
            "\nm2 <- c( \"AA\", , \"AA\") \n"
            "\nMarkers <- data.frame(m1,m2)\n"
            "\nsex <- c(  \"M\", , \"M\")\n"
            "\nOTraits <- data.frame(sex)\n"
            "\nw <- c( 1.500000, , NA)\n"
            "\nTraits <- data.frame(w)\n"
            "\nout <- lm( Traits$w ~ OTraits$sex )\nprint(result.t1o1   <- anova(out))\n"
            "\nout <- lm( Traits$w ~ Markers$m1 )\nprint(result.t1c1m1   <- anova(out))\n"
            "\nout <- lm( Traits$w ~ Markers$m2 )\nprint(result.t1c1m2   <- anova(out))\n");
}

// With testcross 12 the group of each individual is written as one more row of the other traits'
// section. Only individual 2 gets a group here, so the 1s in the row are what a new individual
// starts with. When there is no other trait, the row is left out as well.
TEST_F(CrossWritersTest, DesignThreeGroupsFollowTheOtherTraits) {
  make_data(3, {"m1"}, true);
  one(2).group = 2;
  P->testcross = 12;
  EXPECT_TRUE(holds(written(1), "\nsex  M F M \nBackcross 1 2 1 \n-stop otraits "));
  fresh_params();
  make_data(3, {"m1"}, false);
  P->testcross = 12;
  EXPECT_FALSE(holds(written(1), "Backcross"));
}

TEST_F(CrossWritersTest, DispatchByOutputFlag) {
  make_data(2, {"m1"}, false);
  // Each flag is paired with a piece of text by which its format is recognised; the tests above
  // check the formats in detail.
  const std::pair<int, const char*> flags[] = {
      {0, "\n-n          2   is the sample size"},
      {1, "\n#bycross"},
      {2, "# Popugen output file  -filetype mapmaker.raw\ndata type f2 backcross"},
      {3, "<- c( "},
      {4, "PROC GLM;"},
      {5, "-filetype plabqtl0.qdt"},
      {6,
       "data type f2 backcross  Popugen output file -filetype plabqtl1.qdt  \n2 1 1   1 1 0 0 2 1 "
       "\n0.0 "},
      {7, "#FileID  42\n#bychromosome\n#\n#    Here is the Map of Markers..."},
      {8, "PROC ANOVA;"},
  };
  // Flag 7 prints the seed after #FileID, so it has to be a known number.
  P->seed = 42;
  for (const auto& [gout, part] : flags) EXPECT_TRUE(holds(written(gout), part)) << gout;
  // No format belongs to flag 9, and the result is an empty text.
  EXPECT_EQ(written(9), "");
  // A dash as the path sends the cross to the standard output. The captured output is emptied
  // first, and written() isn't used because it would look for a file named "-".
  clear_output();
  P->gout = 1;
  write_cross(P, P->individuals, P->nn, "-");
  EXPECT_TRUE(holds(output(), "\n#bycross\n")) << output();
}

// When the map has no marker names, the writer makes them from the chromosome and marker numbers,
// as in c1m2, and adds the table of names to the end of the file that P->map names.
TEST_F(CrossWritersTest, MissingMarkerNamesAreMadeAndAppendedToTheMapFile) {
  make_data(2, {"a", "b"}, false);
  // The bounds have to be those of the whole table, rows 1 to total_markers and columns 0 to 255.
  // The pointer is then cleared, which marks the names as missing and keeps the freed table from
  // being used again.
  free_cmatrix(P->markermap->marker_names, 1, P->markermap->total_markers, 0, 255);
  P->markermap->marker_names = nullptr;
  P->map = "run.map";
  // Earlier contents show that the names are appended and the map file isn't replaced.
  write_file("run.map", "# the map\n");
  EXPECT_TRUE(holds(written(1), "\nc1m2  AA AA "));
  EXPECT_EQ(read_file("run.map"),
            "# the map\n\n\nNames and positions of the markers \n\n Chrom  Mark  Name \n"
            "-b MarkerNames    \n     1     1 c1m1\n     1     2 c1m2\n-e MarkerNames\n\n");
}

TEST_F(CrossWritersTest, StandardToOldPopugenFormatAndBack) {
  // Only the marker codes, not the marker positions, travel in the old format, so the map is read
  // first here and again for the second block.
  read_map(P, copy_fixture("maps/intervals.inp"));
  read_cross(P, copy_fixture("crosses/standard.inp"), 0);
  P->individuals[4].genotypes[2][2] = 2;  // aA is written as Aa
  P->gout = 0;
  // The header goes first and carries type 30, by which the reader knows the format; write_cross
  // then adds the data behind it. written() can't be used here because it would remove the file
  // with the header.
  write_output_header("Popugen", "tmp.00c", start, 0, 30, P);
  write_cross(P, P->individuals, P->nn, "tmp.00c");
  params* original = P;
  P = create_params(nullptr, 1, nullptr);
  read_map(P, "intervals.inp");
  read_cross(P, "tmp.00c", 0);
  // The loops below go through the individuals, so a failed read has to stop the test here.
  ASSERT_NE(P->individuals, nullptr);
  ASSERT_EQ(P->nn, 10);
  EXPECT_EQ(P->cross, kBackcrossP1);
  for (int k = 1; k <= 10; ++k) {
    const individual& a = original->individuals[k];
    const individual& b = P->individuals[k];
    for (int i = 1; i <= 2; ++i) {
      for (int j = 1; j <= P->markermap->markers_per_chrom[i]; ++j) {
        // Code 2 comes back as 1 since both are written alike; all other codes must survive
        // unchanged.
        EXPECT_EQ(b.genotypes[i][j], a.genotypes[i][j] == 2 ? 1 : a.genotypes[i][j]) << k << i << j;
      }
    }
    EXPECT_DOUBLE_EQ(b.trait_values[1], a.trait_values[1]);
    EXPECT_STREQ(b.other_values[1], a.other_values[1]);
  }
  EXPECT_STREQ(P->markermap->trait_names[1], "weight");
  EXPECT_STREQ(P->markermap->other_trait_names[1], "+sex");
  create_params(original, 0, nullptr);
}

// The combined file needs no separate header and no map read beforehand: it opens with its own
// type tag, and read_cross fills both the map and the individuals of an empty block.
TEST_F(CrossWritersTest, CombinedFileReadsBackWithItsOwnMap) {
  read_map(P, copy_fixture("maps/intervals.inp"));
  read_cross(P, copy_fixture("crosses/standard.inp"), 0);
  P->seed = 99;
  P->gout = 7;
  write_cross(P, P->individuals, P->nn, "both.mcd");
  EXPECT_EQ(detect_file_type("both.mcd"), 4);
  params* original = P;
  P = create_params(nullptr, 1, nullptr);
  read_cross(P, "both.mcd", 0);
  ASSERT_NE(P->markermap, nullptr);
  ASSERT_NE(P->individuals, nullptr);
  const markermap* a = original->markermap;
  const markermap* b = P->markermap;
  ASSERT_EQ(b->chromosomes, 2);
  for (int i = 1; i <= 2; ++i) {
    ASSERT_EQ(b->markers_per_chrom[i], a->markers_per_chrom[i]);
    // Starts at 0 because entry 0 is the interval to the left of the first marker. Intervals are
    // compared with a tolerance, as they pass through printed decimals, while genotypes and names
    // must be exact.
    for (int j = 0; j <= a->markers_per_chrom[i]; ++j) {
      EXPECT_NEAR(b->intervals[i][j], a->intervals[i][j], 1e-6) << i << " " << j;
    }
    for (int j = 1; j <= a->markers_per_chrom[i]; ++j) {
      EXPECT_STREQ(marker_name(b, i, j), marker_name(a, i, j));
      for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(P->individuals[k].genotypes[i][j], original->individuals[k].genotypes[i][j]);
      }
    }
  }
  EXPECT_EQ(P->individuals[3].trait_values[1], kMissingTrait);
  create_params(original, 0, nullptr);
}

// This format brings its own type tag and marker names, so the file is read into an empty block
// with neither a header call nor a map.
TEST_F(CrossWritersTest, MapMakerRawReadsBack) {
  make_data(3, {"m1", "m2"}, false);
  one(1).genotypes[1][1] = 0;
  one(2).genotypes[1][2] = 2;
  one(3).genotypes[1][2] = -1;
  one(2).trait_values[1] = kMissingTrait;
  written(2, "out.raw");
  params* original = P;
  P = create_params(nullptr, 1, nullptr);
  read_cross(P, "out.raw", 0);
  ASSERT_EQ(P->nn, 3);
  // Row k is individual k. The 2 set for individual 2 is written as H and comes back as 1, while
  // 0, 3 and -1 come back as they were.
  const int expected[3][2] = {{0, 3}, {3, 1}, {3, -1}};
  for (int k = 1; k <= 3; ++k) {
    for (int j = 1; j <= 2; ++j)
      EXPECT_EQ(P->individuals[k].genotypes[1][j], expected[k - 1][j - 1]);
  }
  EXPECT_EQ(P->individuals[2].trait_values[1], kMissingTrait);
  EXPECT_EQ(P->individuals[3].trait_values[1], 3.0);
  EXPECT_STREQ(P->markermap->trait_names[1], "w");
  EXPECT_STREQ(marker_name(P->markermap, 1, 2), "m2");
  create_params(original, 0, nullptr);
}

TEST_F(CrossWritersTest, PlabqtlVariantZeroReadsBackItsGenotypesAndMap) {
  read_map(P, copy_fixture("maps/intervals.inp"));
  read_cross(P, copy_fixture("crosses/standard.inp"), 0);
  written(5, "out.qdt");
  params* original = P;
  P = create_params(nullptr, 1, nullptr);
  // The reader takes its file name from the block and returns the individuals instead of storing
  // them. The test puts them into P itself, next to the map that the reader has left there.
  P->iinfile = "out.qdt";
  individual* individuals = read_plabqtl_data(P);
  ASSERT_NE(individuals, nullptr);
  P->individuals = individuals;
  // The header carries the class count where the generation is read.
  EXPECT_EQ(P->Thecross, "SF2");
  const markermap* a = original->markermap;
  const markermap* b = P->markermap;
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= a->markers_per_chrom[i]; ++j) {
      EXPECT_STREQ(marker_name(b, i, j), marker_name(a, i, j));
      // Only the intervals between two markers are compared, not the one behind the last marker.
      if (j < a->markers_per_chrom[i]) {
        EXPECT_NEAR(b->intervals[i][j], a->intervals[i][j], 1e-7);
      }
      for (int k = 1; k <= 10; ++k) {
        const int code = original->individuals[k].genotypes[i][j];
        // This reader gives a missing genotype as -4, where the source has -1.
        EXPECT_EQ(individuals[k].genotypes[i][j], code == -1 ? -4 : code);
      }
    }
  }
  EXPECT_DOUBLE_EQ(individuals[2].trait_values[1], 2.7);
  create_params(original, 0, nullptr);
}

TEST_F(CrossWritersTest, FourWayCrossGenotypes) {
  // Genotype 6 is 4 * (2 - 1) + 2, alleles 2 and 2, and 11 is 4 * (3 - 1) + 3, alleles 3 and 3.
  // Each parent has one allele twice, so the last two arguments can't change the outcome: 4 * (3 -
  // 1) + 2 = 10 in both calls.
  EXPECT_EQ(offspring_allele_pair(6, 11, 0.7, 0.2), 10);
  EXPECT_EQ(offspring_allele_pair(6, 11, 0.2, 0.7), 4 * (genotype_second_allele(11) - 1) + 2);
  for (int first = 1; first <= 4; ++first) {
    for (int second = 1; second <= 4; ++second) {
      // The numbers 1 to 16 run through the first allele in steps of four and the second in steps
      // of one.
      const int g = 4 * (first - 1) + second;
      EXPECT_EQ(genotype_first_allele(g), first) << g;
      EXPECT_EQ(genotype_second_allele(g), second) << g;
    }
  }
  // 0 and 17 lie just outside the range 1 to 16, and both calls give allele 4.
  EXPECT_EQ(genotype_first_allele(0), 4);
  EXPECT_EQ(genotype_second_allele(17), 4);

  make_data(1, {"m1"}, false);
  one(1).genotypes[1][1] = 6;  // alleles 2 and 2
  // The same genotype 6 is written as 2 under testcross 1 and as -1 under testcross 2, so the
  // written code of a four-way cross depends on P->testcross as well.
  P->cross = kFourWay;
  P->testcross = 1;
  EXPECT_TRUE(holds(written(0), "\n      2 \n")) << written(0);
  P->testcross = 2;
  EXPECT_TRUE(holds(written(0), "\n     -1 \n")) << written(0);
}

}  // namespace
}  // namespace engine
