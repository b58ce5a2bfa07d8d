/*
 * Checks the conversion of a linkage map text and a cross text into one source data text, and the
 * joining of a map section with a cross section. The inputs are built in memory: a fixed map, and
 * a cross generated from formulas, so any expected genotype or trait value can be worked out by
 * hand. Tests alter one spot of these inputs and compare the output text or the error; several
 * also load the output through the source data reader, which shows that it is accepted and that
 * its values survive. The expected messages quote line numbers, so adding or removing a line in
 * the inputs shifts them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../dataset/mcd_test_support.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/text_scan.h"
#include "import_export/suite_file_conversion.h"

namespace {

// A Linkgen map of two chromosomes of 3 and 5 markers without name blocks:
// rows 4 and 5 of the interval table hold chromosome 2's values alone.
const std::string kStaggeredMap =
    "#        424242   -filetype Linkgen.out \n"
    "#\n"
    "-s\n"
    "-f   1  Map function [1,8]:  Haldane is 1\n"
    "-p    0.0000  Extra parameter for map functions [4-8]\n"
    "-u  c    The units of measurement is centiMorgans.\n"
    "#\n"
    "-c         2  Number of chromosomes.\n"
    "-i         8  Total number of markers.\n"
    "#\n"
    "          |   Chromosome---->\n"
    "Marker    |       1       2\n"
    "-l      0 |   0.0000  0.0000\n"
    "-l      1 |  10.0000 20.0000\n"
    "-l      2 |  15.0000  5.0000\n"
    "-l      3 |   0.0000  7.5000\n"
    "-l      4 |  12.2500\n"
    "-l      5 |   0.0000\n"
    "----------------------------\n"
    "-Number   |       3       5\n";

// The B1 code of individual k (1-based) at marker m of the 8.
int Code(int k, int m) { return (k + m) % 3 == 0 ? -1 : (k * m) % 2 == 0 ? 2 : 1; }

// A Popugen cross of 25 individuals (or as many as asked) with the trait
// "weight" (missing for individual 7) and, when asked, the named other
// trait "sex".
std::string PopugenCross(bool other_trait, int individuals = 25) {
  std::string text =
      "#        424242   -filetype Popugen.out \n" +
      FormatText("-n %10d   is the sample size\n", individuals) +
      "-p          9   is one more than the number of markers\n"
      "-cross   B1   is the type of cross\n"
      "-traits     1   is the number of traits\n"
      "-Names of the traits...\n"
      "  1 weight\n";
  if (other_trait) text += "-otraits    1   is the number of other traits\n-Names of the other traits...\n  1 sex\n";
  // No newline follows "-s" because each individual's record starts with one; the closing text
  // likewise supplies the newline that ends the last record.
  text += "#From here, the first number is the individual\n-s";
  for (int k = 1; k <= individuals; ++k) {
    text += FormatText("\n%3d  1 \n    ", k);
    // The line breaks after the third marker, so one individual's genotypes span two lines. For
    // individual 1 the codes are 1 -1 1 and then 2 -1 2 1 -1.
    for (int m = 1; m <= 8; ++m) text += FormatText("%3d %s", Code(k, m), m == 3 ? "\n    " : "");
    // The value is 1.5 times the individual's number, so an output value reveals whose it is: 9
    // belongs to individual 6 and 37.5 to individual 25. Individual 7, who would have 10.5, gets
    // the missing mark instead.
    text += k == 7 ? "\n  .  " : FormatText("\n %24.12f", 1.5 * k);
    // Odd individuals are F and even ones M, so with 25 individuals the values start and end with
    // F.
    if (other_trait) text += k % 2 == 0 ? "\n           M" : "\n           F";
  }
  return text + "\n-e\n-q\n";
}

// Splits at each newline and leaves the newlines out. Text behind the last newline is dropped:
// "a\nb\n" gives a and b, but "a\nb" gives only a.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

int TokenCount(const std::string& line) {
  std::vector<std::string> tokens;
  return SplitTokens(line, &tokens);
}

// A marker's position is the sum of its chromosome's intervals from row 0 up to the row before it.
// Chromosome 2 therefore runs 0, 20, 25, 32.5, 44.75. The lone values on rows 4 and 5 must go to
// chromosome 2, although they stand in the first column, because chromosome 1 has only three
// markers.
TEST(ConvertSuiteFilesToSource, RewritesTheStaggeredIntervalTableAndTwentyFiveIndividuals) {
  const ConvertedText converted = ConvertSuiteFilesToSource(kStaggeredMap, PopugenCross(false));
  ASSERT_EQ(converted.error, "");
  const std::string& text = converted.text;
  const std::string pad(24, ' ');  // "MK-1_1" padded to 30 characters
  EXPECT_EQ(text.substr(0, text.find("#bycross")),
            "#FileID 424242\n#bychromosome\n -type position\n -function 1\n -units cM\n"
            " -chromosomes 2\n -maximum 5\n -named yes\n -start\n"
            " -Chromosome Chr-1\n"
            "  MK-1_1" + pad + "\t    0.0000\n"
            "  MK-1_2" + pad + "\t   10.0000\n"
            "  MK-1_3" + pad + "\t   25.0000\n"
            " -Chromosome Chr-2\n"
            "  MK-2_1" + pad + "\t    0.0000\n"
            "  MK-2_2" + pad + "\t   20.0000\n"
            "  MK-2_3" + pad + "\t   25.0000\n"
            "  MK-2_4" + pad + "\t   32.5000\n"
            "  MK-2_5" + pad + "\t   44.7500\n"
            " -stop\n\n");
  // The genotypes come out one individual per line, with the two input lines joined. The search
  // string ends inside the second individual's line, which pins the end of the first one's line as
  // well.
  EXPECT_NE(text.find("#bycross\n -SampleSize 25\n -Cross B1\n -traits 1\n -missingtrait  .\n"
                      " -case yes\n -TranslationTable\n   AA    2     2\n   Aa    1     1\n"
                      "   aa    0     0\n   A-    12   12\n   a-   10    10\n   --   -1    -1\n"
                      " -start individuals markers\n   I-1   1 -1 1 2 -1 2 1 -1  \n   I-2   "),
            std::string::npos);
  EXPECT_EQ(text.find("-otraits"), std::string::npos);

  // The trait's 25 values on lines of 10, 10 and 5; the missing one as " .  ".
  const std::vector<std::string> lines = Lines(text);
  // The trait's name leads its first line of values, so this iterator also serves as the base for
  // the lines after it: weight[1] and weight[2] are the continuation lines.
  const auto weight = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.starts_with("   weight  "); });
  ASSERT_LE(weight + 3, lines.end());
  // Eleven tokens are the trait's name and ten values; the continuation lines carry values alone.
  // The missing mark counts as a token, so individual 7 still takes a place among the ten.
  EXPECT_EQ(TokenCount(weight[0]), 11);
  EXPECT_EQ(TokenCount(weight[1]), 10);
  EXPECT_EQ(TokenCount(weight[2]), 5);
  // These are individuals 21 to 25: 1.5 * 21 = 31.5 up to 1.5 * 25 = 37.5.
  EXPECT_EQ(weight[2], "   31.500000 33.000000 34.500000 36.000000 37.500000  ");
  EXPECT_NE(weight[0].find(" 9.000000  .  12.000000 "), std::string::npos) << weight[0];
  EXPECT_TRUE(text.ends_with(" \n -stop traits\n -quit\n -end\n"));

  // The source-data reader takes it with the same counts.
  const LoadedMcd loaded = LoadMcdText(text);
  // A fatal check, since the lines below read the loaded data and mean nothing after a failed
  // load.
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  const CSourceData& d = *loaded.data;
  EXPECT_EQ(d.m_chromosomeCount, 2);
  EXPECT_EQ(d.m_markerCounts[0], 3);
  EXPECT_EQ(d.m_markerCounts[1], 5);
  EXPECT_EQ(d.m_sampleSize, 25);
  EXPECT_EQ(d.m_traitCount, 1);
  EXPECT_EQ(d.m_otherTraitCount, 0);
  EXPECT_EQ(d.m_markers[1][4].m_name, "MK-2_5");
  EXPECT_DOUBLE_EQ(d.m_markers[1][3].m_position, 20.0 + 5.0 + 7.5);
  EXPECT_DOUBLE_EQ(d.m_markers[0][2].m_position, 25.0);
  // The cross numbers its markers across chromosomes, while the data set numbers them within one.
  // Index 2 of chromosome 2 is marker 3 + 3 = 6 of the cross, and index 8 is individual 9. As 9 +
  // 6 is divisible by 3, the expected symbol is -1.
  EXPECT_EQ(d.m_markers[1][2].m_genotypes[8], std::to_string(Code(9, 6)));
  EXPECT_TRUE(IsMissingValue(d.m_traits[0].m_rawValues[6]));
  EXPECT_DOUBLE_EQ(d.m_traits[0].m_rawValues[24], 37.5);
}

// The staggered map with its name blocks.
const std::string kNamedMap = kStaggeredMap +
                              "\n Chrom  Mark  Name \n-b MarkerNames    \n"
                              "     1     1 a1\n     1     2 a2\n     1     3 a3\n"
                              "     2     1 b1\n     2     2 b2\n     2     3 b3\n"
                              "     2     4 b4\n     2     5 b5\n-e MarkerNames\n\n"
                              "Names of the Chromosomes\n\n-b  ChromosomeNames    \n"
                              "     1            first\n     2            second\n"
                              "-e ChromosomeNames\n";

// Row 0 of the interval table places each chromosome's first marker.
TEST(ConvertSuiteFilesToSource, ChromosomesBeginWhereRowZeroPlacesThem) {
  // The offset moves the whole chromosome, not just its first marker: chromosome 1 ends at 10 + 10
  // + 15 = 35, and chromosome 2 at 2.5 + 20 + 5 + 7.5 + 12.25 = 47.25.
  const ConvertedText converted = ConvertSuiteFilesToSource(
      Replaced(kStaggeredMap, "-l      0 |   0.0000  0.0000", "-l      0 |  10.0000  2.5000"),
      PopugenCross(false));
  ASSERT_EQ(converted.error, "");
  const LoadedMcd loaded = LoadMcdText(converted.text);
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  const auto& markers = loaded.data->m_markers;
  EXPECT_DOUBLE_EQ(markers[0][0].m_position, 10.0);
  EXPECT_DOUBLE_EQ(markers[0][2].m_position, 35.0);
  EXPECT_DOUBLE_EQ(markers[1][0].m_position, 2.5);
  EXPECT_DOUBLE_EQ(markers[1][4].m_position, 47.25);
}

// A map function that takes a parameter keeps the map's: the data set maps
// with it. Haldane's map is written without one, as before.
TEST(ConvertSuiteFilesToSource, KeepsTheParameterOfAMapFunctionThatTakesOne) {
  const std::string felsenstein =
      Replaced(Replaced(kStaggeredMap, "-f   1 ", "-f   7 "), "-p    0.0000", "-p    4.0000");
  const struct {
    // A reference, not a copy; both maps named in the table outlive the loop.
    const std::string& map;
    const char* function;
    const char* parameter;
  } cases[] = {{felsenstein, "7", "4.0000"}, {kStaggeredMap, "1", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    const ConvertedText converted = ConvertSuiteFilesToSource(c.map, PopugenCross(false));
    ASSERT_EQ(converted.error, "");
    const LoadedMcd loaded = LoadMcdText(converted.text);
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_mapFunction, c.function);
    EXPECT_EQ(loaded.data->m_mapParameter, c.parameter);
    // Ties the two facts together: the keyword is absent exactly when the case expects an empty
    // parameter. The second case has "-p    0.0000" in its map and still must not produce the
    // keyword.
    EXPECT_EQ(converted.text.find("-param") == std::string::npos, *c.parameter == '\0');
  }
}

TEST(ConvertSuiteFilesToSource, TakesNamesFromTheNameBlocksAndOtherTraits) {
  // Only the unit letter changes, and the check below looks for that unit in the output.
  const std::string morgans = Replaced(kNamedMap, "-u  c ", "-u  M ");
  const ConvertedText converted = ConvertSuiteFilesToSource(morgans, PopugenCross(true));
  ASSERT_EQ(converted.error, "");
  const std::string& text = converted.text;
  EXPECT_NE(text.find(" -units M\n"), std::string::npos);
  // The first marker name directly behind the chromosome's name shows that both name blocks were
  // matched to the right chromosome, replacing the generated Chr-2 and MK-2_1.
  EXPECT_NE(text.find(" -Chromosome second\n  b1 "), std::string::npos);
  EXPECT_NE(text.find(" -otraits 1\n"), std::string::npos);
  EXPECT_NE(text.find(" -start otraits\n   sex  F M F M "), std::string::npos);
  EXPECT_TRUE(text.ends_with(" M F \n -stop otraits\n -quit\n -end\n"));
}

// A map and cross text that convert to nothing but the error (the empty
// error for a text not in the format).
struct Refusal {
  std::string map;
  std::string cross;
  std::string error;
};

// Both checks are needed. A successful conversion also has an empty error, so for cases that
// expect the empty error only the empty text proves that the input was refused.
void ExpectRefused(const std::vector<Refusal>& cases) {
  for (const Refusal& c : cases) {
    const ConvertedText converted = ConvertSuiteFilesToSource(c.map, c.cross);
    EXPECT_EQ(converted.text, "");
    EXPECT_EQ(converted.error, c.error);
  }
}

// Turning a keyword's "-" into "#" hides the line without moving the others. The two kinds of
// oversized count differ: 999999999 fits a 32-bit integer and fails because the text holds far
// less, while 99999999999 does not fit and is reported as not a whole number.
TEST(ConvertSuiteFilesToSource, RefusesTextsWithoutTheLinesItNeeds) {
  const std::string cross = PopugenCross(false);
  ExpectRefused({
      {Replaced(kStaggeredMap, "\n-f ", "\n#f "), cross, ""},
      {Replaced(kStaggeredMap, "\n-u ", "\n#u "), cross, ""},
      {Replaced(kStaggeredMap, "\n-c ", "\n#c "), cross, ""},
      {Replaced(kStaggeredMap, "\n-Number", "\n#Number"), cross, ""},
      {Replaced(kStaggeredMap, "\n-l      0", "\n#l      0"), cross, ""},
      {Replaced(kStaggeredMap, "-l      5 |   0.0000\n", ""), cross, ""},  // table too short
      {kStaggeredMap, Replaced(cross, "\n-n ", "\n#n "), ""},
      {kStaggeredMap, Replaced(cross, "\n-cross", "\n#cross"), ""},
      {kStaggeredMap, Replaced(cross, "\n-traits", "\n#traits"), ""},
      {kStaggeredMap, Replaced(cross, "\n-Names of the traits", "\n#Names of the traits"), ""},
      {kStaggeredMap, Replaced(cross, "\n-s\n", "\n"), "Wrong cross file format!"},
      {kStaggeredMap, Replaced(cross, "-n         25", "-n         26"), "Wrong cross file format!"},
      {kStaggeredMap, cross.substr(0, cross.size() / 2), "Wrong cross file format!"},
      // Counts far beyond what the text holds are refused without being trusted.
      {kStaggeredMap, Replaced(cross, "-traits     1", "-traits 999999999"), ""},
      {kStaggeredMap, Replaced(cross, "-n         25", "-n 2000000000"), "Wrong cross file format!"},
      {Replaced(kStaggeredMap, "|       3       5", "|       3 999999999"), cross, ""},
      // A count that is not a whole number names its file, line and text.
      {Replaced(kStaggeredMap, "-c         2", "-c       two"), cross,
       "the map file, line 8: the number of chromosomes 'two' is not a whole number of at least 1"},
      {Replaced(kStaggeredMap, "|       3       5", "|       3       x"), cross,
       "the map file, line 20: the marker count of chromosome 2 'x' is not a whole number of at "
       "least 0"},
      {Replaced(kStaggeredMap, "|       3       5", "|  3 99999999999"), cross,
       "the map file, line 20: the marker count of chromosome 2 '99999999999' is not a whole "
       "number of at least 0"},
      {kStaggeredMap, Replaced(cross, "-n         25", "-n  abc"),
       "the cross file, line 2: the sample size 'abc' is not a whole number of at least 1"},
      {kStaggeredMap, Replaced(cross, "-traits     1", "-traits   1.5"),
       "the cross file, line 5: the number of traits '1.5' is not a whole number of at least 0"},
      {Replaced(kNamedMap, "2     4 b4", "2     4 a2"), cross,
       "Marker name 'a2' is given twice: chromosome 1, marker 2 and chromosome 2, marker 4 of the "
       "map file. "},
  });
}

// What no data set can hold is refused with the file and line it stands
// on, before a data set that its reader refuses is made.
TEST(ConvertSuiteFilesToSource, RefusesNamesAndValuesNoDataSetCanHold) {
  const std::string cross = PopugenCross(true);
  // The position limit applies to the running sum, not to a single interval: 10 + 99990.00001 =
  // 100000.00001 is just over 100000, and the row that crosses the limit is the one named. In the
  // last case header and records agree on 3001 individuals, so it gets past the count comparison
  // and the reader's own range check answers.
  ExpectRefused({
      {Replaced(kNamedMap, "2     2 b2", "2     2 b/*2"), cross,
       "The marker name 'b/*2' (the map file, line 28) cannot be written to a source data file: it holds "
       "'/*', which begins a comment in the file. "},
      {Replaced(kNamedMap, "first", "-first"), cross,
       "The chromosome name '-first' (the map file, line 37) cannot be written to a source data file: it "
       "begins with '-', which the file reads as the mark of a keyword. "},
      {Replaced(kStaggeredMap, "-l      1 |  10.0000", "-l      1 |      nan"), cross,
       "The value 'nan' of chromosome 1 on row 1 of the interval table (the map file, line 14) is not a "
       "number. "},
      {Replaced(kStaggeredMap, "-l      2 |  15.0000", "-l      2 |  1e20   "), cross,
       "Marker position 1e+20 cM of marker MK-1_3 on chromosome 1 lies more than 100000 cM from 0, farther "
       "than any genetic map reaches (the map file, line 15). "},
      {Replaced(kStaggeredMap, "-l      2 |  15.0000", "-l      2 |  99990.00001"), cross,
       "Marker position 100000.00001 cM of marker MK-1_3 on chromosome 1 lies more than 100000 cM from 0, "
       "farther than any genetic map reaches (the map file, line 15). "},
      {kStaggeredMap, Replaced(cross, "-cross   B1", "-cross   B7"),
       "the cross file, line 4: Cross type <B7> is not valid (valid example: B1,SF2 etc.)"},
      {kStaggeredMap, Replaced(cross, "-n         25", "-n 0"),
       "the cross file, line 2: the sample size '0' is not a whole number of at least 1"},
      {kStaggeredMap, Replaced(cross, "  1 weight", "  1 we//ight"),
       "The trait name 'we//ight' (the cross file, line 7) cannot be written to a source data file: it "
       "holds '//', which begins a comment in the file. "},
      {kStaggeredMap, Replaced(cross, "  1 sex", "  1 s`ex"),
       "The other-trait name 's`ex' (the cross file, line 10) cannot be written to a source data file: "
       "it holds a backquote, which the file drops. "},
      {kStaggeredMap, Replaced(cross, "1.500000000000", "NaN"),
       "The value 'NaN' of trait weight, individual 1 (the cross file, line 16) is not a number. "},
      {kStaggeredMap, Replaced(cross, "           F", "           F//x"),
       "The value 'F//x' of other trait sex, individual 1 (the cross file, line 17) cannot be written to "
       "a source data file: it holds '//', which begins a comment in the file. "},
      {kStaggeredMap, Replaced(cross, "  1  -1   1 \n", "  1 1/*1   1 \n"),
       "The genotype symbol '1/*1' of marker MK-1_2, individual 1 (the cross file, line 14) cannot be "
       "written to a source data file: it holds '/*', which begins a comment in the file. "},
      // What the checks above leave to the reader is refused with its reason.
      {kStaggeredMap, PopugenCross(false, 3001),
       "Sample size is out of range, Wrong source file format, operation failed. "},
  });
}

// The map's header line is split in two: its number becomes the file id, and the rest follows the
// section keyword behind "//". The cross header is commented out whole, below a section keyword
// that the join writes itself, so a cross with its own keyword ends up with two. A removed closing
// line leaves its newline behind, which accounts for the blank lines before the divider.
TEST(JoinMapAndCrossSections, TurnsAnEngineHeaderIntoFileIdLinesAndClosesTheCrossPart) {
  const std::string map =
      "# 1038932410    bychromosome  -filetype map.inp\n# This file created by Orderer \n"
      "-type intervals \n-start \n-Chromosome 1\n   m1  10.0\n-stop\n-end\n";
  const std::string cross = "# 12  -filetype cross.inp\n#bycross\n-SampleSize 2\n";
  EXPECT_EQ(JoinMapAndCrossSections(map, cross),
            "#FileID 1038932410    \n#bychromosome  // -filetype map.inp\n"
            "# This file created by Orderer \n-type intervals \n-start \n-Chromosome 1\n"
            "   m1  10.0\n-stop\n\n"
            "\n----------------------\n#bycross\n"
            "// # 12  -filetype cross.inp\n#bycross\n-SampleSize 2\n\n-quit\n-end");

  // A section with its own "#FileID" loses only "-quit" and "-end"; a cross
  // part that ends with them gets nothing appended.
  EXPECT_EQ(JoinMapAndCrossSections("#FileID 7\n-stop\n-quit\n-end\n", "-SampleSize 2\n-quit\n-end\n"),
            "#FileID 7\n-stop\n\n\n\n----------------------\n#bycross\n-SampleSize 2\n-quit\n-end\n");
}

}  // namespace
