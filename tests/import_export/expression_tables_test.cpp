#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../dataset/mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"
#include "foundation/format_text.h"
#include "import_export/expression_tables.h"

namespace {

const std::string kSoft =
    "^DATABASE = GeoMiame\n"
    "^PLATFORM = GPL1\n"
    "!Platform_data_row_count = 3\n"
    "!platform_table_begin\n"
    "ID\tGB_ACC\tSPOT\n"
    "ID1\tGB1\tDDR1\n"
    "ID2\tgene7\n"
    "ID3\tX\tY\tZ\n"
    "!platform_table_end\n"
    "^SAMPLE = GSM11\n"
    "!Sample_title = liver sample one\n"
    "!sample_table_begin\n"
    "ID_REF\ta\tb\tc\td\tVALUE\tDETECTION\n"
    "ID1\t1\t2\t3\t4\t5.5\t0.0005\n"
    "ID2\t1\t2\t3\t4\t6.25\t0.04\n"
    "ID3\t1\t2\t3\t4\tabc\t0\n"
    "!sample_table_end\n"
    "^SAMPLE = GSM12\n"
    "!Sample_title = kidney\n"
    "!sample_table_begin\n"
    "ID_REF\ta\tb\tc\td\tVALUE\tDETECTION\n"
    "ID1\t1\t2\t3\t4\t1\t-0.002\n"
    "ID2\t1\t2\t3\t4\t2\t0\n"
    "!sample_table_end\n";

const std::string kColumns = "ID_REF\ta\tb\tc\td\tVALUE\tDETECTION\n";

const std::string kExpress =
    "#BEGIN#\n#TNUM# 3\n#TLAB#\nGB1_DDR1 gene7 X_Y_Z \n#SNUM# 2"
    "\n#00001#  GSM11  liver  5.500000  .  . \n#RTNUM# 1\n"
    "\n#00002#  GSM12  kidney   . 2.000000  . \n#RTNUM# 1\n"
    "\n#END#\n";

using ExpressionTables = InScratchFolder;

TEST_F(ExpressionTables, SoftFileBecomesTheExpressionTable) {
  folder().Write("family.soft", kSoft);
  std::vector<std::string> counts;
  const ExpressionLabels converted = ConvertExpressionFile(
      "family.soft", "study.express", {[&](const std::string& text) { counts.push_back(text); }, {}});
  EXPECT_EQ(converted.message, "");
  // ID3's value "abc" is missing.
  EXPECT_EQ(converted.warning, "1 expression values of family.soft are not numbers and were set missing.");
  EXPECT_EQ(converted.labels, std::vector<std::string>({"GB1_DDR1", "gene7", "X_Y_Z"}));
  EXPECT_EQ(folder().Read("study.express"), kExpress);
  EXPECT_EQ(counts, std::vector<std::string>({"    1", "    2", " 1 / 2", " 2 / 2"}));

  // An expression table is only read.
  const ExpressionLabels read = ConvertExpressionFile("study.express", "again.express");
  EXPECT_EQ(read.labels, converted.labels);
  EXPECT_FALSE(Exists("again.express"));
  // Its label count is a whole number ("3x" was read as 3) that its labels
  // fill.
  folder().Write("odd.express", Replaced(kExpress, "#TNUM# 3", "#TNUM# 3x"));
  EXPECT_EQ(ConvertExpressionFile("odd.express", "x.express").message,
            "odd.express: the label count '3x' (#TNUM#) is not a whole number of at least 0");
  folder().Write("short.express", "#BEGIN#\n#TNUM# 3\n#TLAB#\nGB1_DDR1 gene7\n");
  EXPECT_EQ(ConvertExpressionFile("short.express", "x.express").message,
            "short.express: the file ends after 2 of the 3 labels (#TNUM#)");
}

// The platform's table holds the rows its row count declares, however its
// lines stand: blank lines (among its rows, before its column names, in a
// sample's table, between sections, among the header lines) are no rows,
// and an end line that stands later in the file moves nothing. A blank
// line among the rows once wrote "#SNUM# 0", every sample dropped; one
// among the header lines stopped the conversion with "String
// '!Platform_data_row_count' could not been found!". A sample's rows go to
// the platform rows their ID_REF names, in whatever order they stand: rows
// "ID3", "ID1", "ID2" once wrote ID3's value under ID1. A sample table's
// first line is its column names however they are written (quoted, in lower
// case) unless its first word names a platform row (below): such tables
// were refused as beginning with a row.
TEST_F(ExpressionTables, ThePlatformTableHoldsTheRowsItsCountDeclares) {
  const std::string sample_rows = "ID1\t1\t2\t3\t4\t5.5\t0.0005\nID2\t1\t2\t3\t4\t6.25\t0.04\n";
  const std::string cases[] = {
      Replaced(kSoft, "^PLATFORM = GPL1\n", "^PLATFORM = GPL1\n\n"),
      Replaced(kSoft, "!platform_table_begin\n", "\n \t\n!platform_table_begin\n"),
      Replaced(kSoft, sample_rows + "ID3\t1\t2\t3\t4\tabc\t0\n", "ID3\t1\t2\t3\t4\tabc\t0\n" + sample_rows),
      Replaced(kSoft, "ID1\tGB1\tDDR1\n", "ID1\tGB1\tDDR1\n\n"),
      Replaced(kSoft, "ID2\tgene7\n", "ID2\tgene7\n \t\n"),
      Replaced(kSoft, "!platform_table_begin\n", "!platform_table_begin\n\n"),
      Replaced(kSoft, "ID2\t1\t2\t3\t4\t6.25\t0.04\n", "ID2\t1\t2\t3\t4\t6.25\t0.04\n\n"),
      Replaced(kSoft, "!sample_table_end\n^SAMPLE = GSM12", "!sample_table_end\n\n^SAMPLE = GSM12"),
      Replaced(kSoft, "!platform_table_end\n", "") + "!platform_table_end\n",
      Replaced(kSoft, kColumns,
               "\"ID_REF\"\t\"a\"\t\"b\"\t\"c\"\t\"d\"\t\"VALUE\"\t\"DETECTION\"\n"),
      Replaced(kSoft, kColumns, "id_ref\tvalue\n"),
  };
  for (const std::string& soft : cases) {
    folder().Write("family.soft", soft);
    const ExpressionLabels converted = ConvertExpressionFile("family.soft", "study.express");
    EXPECT_EQ(converted.message, "") << soft;
    EXPECT_EQ(converted.labels, std::vector<std::string>({"GB1_DDR1", "gene7", "X_Y_Z"})) << soft;
    EXPECT_EQ(folder().Read("study.express"), kExpress) << soft;
  }

  // A table of no rows needs no column names.
  folder().Write("family.soft", "^PLATFORM = GPL1\n!Platform_data_row_count = 0\n!platform_table_begin\n"
                                "!platform_table_end\n");
  const ExpressionLabels none = ConvertExpressionFile("family.soft", "study.express");
  EXPECT_EQ(none.message, "");
  EXPECT_EQ(folder().Read("study.express"), "#BEGIN#\n#TNUM# 0\n#TLAB#\n\n#SNUM# 0\n#END#\n");
}

// A line of the file's own before the platform's K-th row, or the end of the
// file, stops the conversion with the line and both counts, as does a row
// count that is no whole number. A table interrupted after its first row
// once converted with 1 label and 1 value per sample, without a word. So do
// a row that stands between the platform's K-th and the table's end, a
// platform row ID given twice, a sample row whose ID_REF a row of the
// sample gave before, and a sample table whose first line is a row (its
// first word names a platform row), not its column names, naming the line
// (and the counts, or the sample and the column-name line it lacks): such
// rows were dropped, or took another row's place, without a word (the first
// row of a table without column names was written as missing).
TEST_F(ExpressionTables, ATableShortOfItsRowsOrWithRowsOutOfPlaceStopsTheConversion) {
  const std::string row1 = "ID1\tGB1\tDDR1\n";
  const auto interrupted = [&](const std::string& line) {
    return "family.soft, line 7: '" + line +
           "' is no row of the platform's table (a line that begins with '!' or '^'), and only 1 of its 3 "
           "rows (!Platform_data_row_count) stand before it";
  };
  const auto count = [](const std::string& word) {
    return "family.soft, line 3: the platform's row count '" + word +
           "' (!Platform_data_row_count) is not a whole number of at least 0";
  };
  const auto noColumnNames = [](const std::string& sample, int line) {
    return FormatText("family.soft, line %d: the table of sample %s begins with a row, not with its column names: "
                      "its first word 'ID1' names a row of the platform's table; the column-name line "
                      "(ID_REF ...) must stand above the table's first row",
                      line, sample.c_str());
  };
  struct Case {
    std::string soft;
    std::string message;
  } cases[] = {
      {Replaced(kSoft, row1, row1 + "!Platform_description = chip\n"), interrupted("!Platform_description = chip")},
      {Replaced(kSoft, row1, row1 + "!platform_table_end\n"), interrupted("!platform_table_end")},
      {Replaced(kSoft, row1, row1 + "!sample_table_end\n"), interrupted("!sample_table_end")},
      {Replaced(kSoft, row1, row1 + "  ^SAMPLE = GSM10\n"), interrupted("^SAMPLE = GSM10")},
      {kSoft.substr(0, kSoft.find("ID2\tgene7")),
       "family.soft: the file ends after 1 of the 3 rows of the platform's table (!Platform_data_row_count)"},
      {Replaced(kSoft, "_count = 3", "_count = 3x"), count("3x")},
      {Replaced(kSoft, "_count = 3", "_count = 1.5"), count("1.5")},
      {Replaced(kSoft, "_count = 3", "_count = -1"), count("-1")},
      {Replaced(kSoft, "_count = 3", "_count = 99999999999"), count("99999999999")},
      {Replaced(kSoft, "_count = 3", "_count ="), count("")},
      {Replaced(kSoft, "_count = 3", "_count = 2"),
       "family.soft, line 8: the platform's table holds 3 rows, more than the 2 that "
       "!Platform_data_row_count declares; this is row 3"},
      {Replaced(kSoft, "ID2\tgene7\n", "ID1\tgene7\n"),
       "family.soft, line 7: the platform's row ID 'ID1' is given twice (rows 1 and 2 of its table)"},
      {Replaced(kSoft, "ID2\t1\t2\t3\t4\t2\t0\n", "ID1\t1\t2\t3\t4\t2\t0\n"),
       "family.soft, line 23: sample GSM12 gives the row 'ID1' twice"},
      {Replaced(kSoft, kColumns + "ID1\t1\t2\t3\t4\t5.5", "ID1\t1\t2\t3\t4\t5.5"),
       noColumnNames("GSM11", 13)},
      {Replaced(kSoft, "kidney\n!sample_table_begin\n" + kColumns, "kidney\n!sample_table_begin\n\n"),
       noColumnNames("GSM12", 22)},
  };
  for (const Case& c : cases) {
    folder().Write("family.soft", c.soft);
    const ExpressionLabels converted = ConvertExpressionFile("family.soft", "study.express");
    EXPECT_EQ(converted.message, c.message);
    EXPECT_TRUE(converted.labels.empty()) << c.message;
  }
}

// A sample may hold probes that its platform's table lacks: a sample row
// whose ID_REF names no platform row is passed over, and the warning counts
// such rows and names the first three with their samples and lines. The
// other rows' values stay under their platform rows. Such a row once
// stopped the conversion; one ID_REF given twice still does (above).
TEST_F(ExpressionTables, ASampleRowOfNoPlatformRowIsPassedOverAndCounted) {
  const std::string probe = "1\t2\t3\t4\t7\t0\n";
  const std::string soft =
      Replaced(Replaced(kSoft, "ID3\t1\t2\t3\t4\tabc", "ID9\t" + probe + "ID3\t1\t2\t3\t4\tabc"),
               "ID2\t1\t2\t3\t4\t2\t0\n",
               "ID2\t1\t2\t3\t4\t2\t0\nP1\t" + probe + "P2\t" + probe + "ID9\t" + probe);
  folder().Write("family.soft", soft);
  const ExpressionLabels converted = ConvertExpressionFile("family.soft", "study.express");
  EXPECT_EQ(converted.message, "");
  EXPECT_EQ(converted.labels, std::vector<std::string>({"GB1_DDR1", "gene7", "X_Y_Z"}));
  EXPECT_EQ(folder().Read("study.express"), kExpress);
  EXPECT_EQ(converted.warning,
            "1 expression values of family.soft are not numbers and were set missing.\n"
            "4 sample rows of family.soft name no row of the platform's table and were passed over: "
            "'ID9' of sample GSM11 (line 16), 'P1' of sample GSM12 (line 25), 'P2' of sample GSM12 (line 26) "
            "and 1 more.");

  // One such row, and no value that is no number: the warning names it alone.
  folder().Write("one.soft",
                 Replaced(kSoft, "ID3\t1\t2\t3\t4\tabc\t0\n", "ID3\t1\t2\t3\t4\t8\t0\nX\t" + probe));
  const ExpressionLabels one = ConvertExpressionFile("one.soft", "one.express");
  EXPECT_EQ(one.message, "");
  EXPECT_EQ(one.warning,
            "1 sample rows of one.soft name no row of the platform's table and were passed over: "
            "'X' of sample GSM11 (line 17).");
  EXPECT_NE(folder().Read("one.express").find("#00001#  GSM11  liver  5.500000  . 8.000000 \n#RTNUM# 2\n"),
            std::string::npos);
}

// Each table ends with its section: the platform's table, without its end
// line, at the first sample; the first sample's, also without it, at the
// second sample, which has no table of its own and so a rejected value for
// each platform row. Values that are no finite numbers are missing and
// counted.
TEST_F(ExpressionTables, OnlyTheRowsOfATablesSectionAreValues) {
  const std::string columns = "ID_REF\ta\tb\tc\td\tVALUE\tDETECTION\n";
  folder().Write("sections.soft",
                 "^PLATFORM = GPL1\n!Platform_data_row_count = 2\n!platform_table_begin\nID\tGB_ACC\n"
                 "ID1\tG1\nID2\tG2\n"
                 "^SAMPLE = GSM1\n!Sample_title = first\n!sample_table_begin\n" + columns +
                     "ID1\t1\t2\t3\t4\tnan\t0\nID2\t1\t2\t3\t4\t7\t0\n"
                     "^SAMPLE = GSM2\n!Sample_title = second\n"
                     "^SAMPLE = GSM3\n!Sample_title = third\n!sample_table_begin\n" + columns +
                     "ID1\t1\t2\t3\t4\t1e999\t0\nID2\t1\t2\t3\t4\t2.5\tx\n"
                     "!sample_table_end\n");
  const ExpressionLabels converted = ConvertExpressionFile("sections.soft", "study.express");
  EXPECT_EQ(converted.message, "");
  EXPECT_EQ(converted.labels, std::vector<std::string>({"G1", "G2"}));
  EXPECT_EQ(folder().Read("study.express"),
            "#BEGIN#\n#TNUM# 2\n#TLAB#\nG1 G2 \n#SNUM# 3"
            "\n#00001#  GSM1  first   . 7.000000 \n#RTNUM# 1\n"
            "\n#00002#  GSM2  second   .  . \n#RTNUM# 0\n"
            "\n#00003#  GSM3  third   . 2.500000 \n#RTNUM# 1\n"
            "\n#END#\n");
  EXPECT_EQ(converted.warning, "2 expression values of sections.soft are not numbers and were set missing.");
}

// Values of any unit keep their first six significant digits; ordinary ones
// are written with six decimals.
TEST_F(ExpressionTables, ValuesOfAnyUnitKeepTheirDigits) {
  folder().Write("small.soft",
                 "^PLATFORM = GPL1\n!Platform_data_row_count = 5\n!platform_table_begin\nID\tGENE\n"
                 "1\tg1\n2\tg2\n3\tg3\n4\tg4\n5\tg5\n!platform_table_end\n"
                 "^SAMPLE = GSM1\n!Sample_title = liver\n!sample_table_begin\n"
                 "ID_REF\ta\tb\tc\td\tVALUE\tDETECTION\n1\t0\t0\t0\t0\t1.096e-09\t0\n"
                 "2\t0\t0\t0\t0\t0.0001096\t0\n3\t0\t0\t0\t0\t3.2e7\t0\n"
                 "4\t0\t0\t0\t0\t-0.0001\t0\n5\t0\t0\t0\t0\t5.5\t0\n!sample_table_end\n");
  EXPECT_EQ(ConvertExpressionFile("small.soft", "study.express").message, "");
  EXPECT_EQ(folder().Read("study.express"),
            "#BEGIN#\n#TNUM# 5\n#TLAB#\ng1 g2 g3 g4 g5 \n#SNUM# 1"
            "\n#00001#  GSM1  liver  1.096e-09 0.0001096 32000000.000000 -0.000100 5.500000 "
            "\n#RTNUM# 5\n\n#END#\n");
}

// A platform row whose annotation is empty is labelled by its identifier:
// the expression table then reads back with every label in its place, and
// the gene table numbers each feature by its own row.
TEST_F(ExpressionTables, ARowWithAnEmptyAnnotationKeepsItsLabelAndTheLaterOnes) {
  const std::string soft =
      "^PLATFORM = GPL1\n!Platform_data_row_count = 3\n!platform_table_begin\nID\tGENE\n"
      "1\tgene1\n2\t\n3\tgene3\n!platform_table_end\n"
      "^SAMPLE = GSM1\n!Sample_title = liver\n!sample_table_begin\nID_REF\ta\tb\tc\td\tVALUE\tDETECTION\n"
      "1\t0\t0\t0\t0\t5.5\t0\n2\t0\t0\t0\t0\t6\t0\n3\t0\t0\t0\t0\t7\t0\n!sample_table_end\n";
  folder().Write("family.soft", soft);
  const ExpressionLabels converted = ConvertExpressionFile("family.soft", "study.express");
  EXPECT_EQ(converted.message, "");
  const std::vector<std::string> labels = {"gene1", "2", "gene3"};
  EXPECT_EQ(converted.labels, labels);
  EXPECT_EQ(folder().Read("study.express"),
            "#BEGIN#\n#TNUM# 3\n#TLAB#\ngene1 2 gene3 \n#SNUM# 1"
            "\n#00001#  GSM1  liver  5.500000 6.000000 7.000000 \n#RTNUM# 3\n\n#END#\n");
  EXPECT_EQ(ConvertExpressionFile("study.express", "again.express").labels, labels);

  folder().Write("genes.gff", "##gff-version 3\nchr1\tsrc\tgene\t1\t2\t.\t+\t.\tID=gene3;Name=c\n"
                              "##FASTA\n>chr1\nACGT\n");
  EXPECT_EQ(ConvertGeneFile("genes.gff", ConvertExpressionFile("study.express", "x.express").labels,
                            "study.gene"),
            "");
  EXPECT_EQ(folder().Read("study.gene"), "#BEGIN#\n#3# gene3 chr1 1 2 AC\n\n#TOTAL# 1\n#END#\n");
}

// Only the lines of the platform's table are its rows: an end line out of
// its place, or a table without one, leaves the sample's lines out; an end
// line before the column names ends a table of no rows.
TEST_F(ExpressionTables, OnlyThePlatformTablesOwnRowsAreLabels) {
  const std::string sample =
      "!Sample_title = liver\n!sample_table_begin\nID_REF\ta\tb\tc\td\tVALUE\tDETECTION\n"
      "1\t0\t0\t0\t0\t5.5\t0\n2\t0\t0\t0\t0\t6\t0\n!sample_table_end\n";
  const std::string head = "^PLATFORM = GPL1\n!Platform_data_row_count = 2\n!platform_table_begin\n";
  const std::string rows = "ID\tGENE\n1\tgene1\n2\tgene2\n";
  struct Case {
    std::string soft;
    std::vector<std::string> labels;
  } cases[] = {
      // The end line behind the sample's table; the sample without its entity line.
      {head + rows + sample + "!platform_table_end\n", {"gene1", "gene2"}},
      {head + rows + "^SAMPLE = GSM1\n" + sample + "!platform_table_end\n", {"gene1", "gene2"}},
      // An indented end line, and a line of blanks, end the rows too.
      {head + rows + "  !platform_table_end\n" + "^SAMPLE = GSM1\n" + sample, {"gene1", "gene2"}},
      {head + rows + " \t\n^SAMPLE = GSM1\n" + sample, {"gene1", "gene2"}},
  };
  for (const Case& c : cases) {
    folder().Write("family.soft", c.soft);
    const ExpressionLabels converted = ConvertExpressionFile("family.soft", "study.express");
    EXPECT_EQ(converted.labels, c.labels) << c.soft;
    EXPECT_NE(folder().Read("study.express").find(FormatText("#TNUM# %zu\n", c.labels.size())), std::string::npos)
        << c.soft;
  }
  folder().Write("family.soft", head + "!platform_table_end\n" + rows + "^SAMPLE = GSM1\n" + sample);
  EXPECT_EQ(ConvertExpressionFile("family.soft", "study.express").message,
            "family.soft, line 4: '!platform_table_end' is no row of the platform's table (a line that begins "
            "with '!' or '^'), and only 0 of its 2 rows (!Platform_data_row_count) stand before it");
}

TEST_F(ExpressionTables, SoftFileWithoutItsPlatformLinesStops) {
  folder().Write("no_count.soft", "^PLATFORM = GPL1\n!platform_table_begin\n");
  EXPECT_EQ(ConvertExpressionFile("no_count.soft", "a.express").message,
            "String '!Platform_data_row_count' could not been found!");
  folder().Write("no_table.soft", "^PLATFORM = GPL1\n!Platform_data_row_count = 2\n\n^SAMPLE = GSM1\n");
  EXPECT_EQ(ConvertExpressionFile("no_table.soft", "b.express").message,
            "String '!platform_table_begin' could not been found!");
  EXPECT_EQ(folder().Read("b.express"), "#BEGIN#\n#TNUM# 2\n#TLAB#\n");
  EXPECT_EQ(ConvertExpressionFile("missing.soft", "c.express").message,
            "Veltrixpad cannot open the file <missing.soft>. ");
}

TEST_F(ExpressionTables, GeneTableTakesEachFeaturesBasesFromItsNamedSequence) {
  // chrU, whose features are not wanted, stands between chr1 and chr2; the
  // blank line ends the features; GB1_DDR1 runs past its sequence's end.
  folder().Write("genes.gff",
                 "##gff-version 3\n"
                 "chr1\tsrc\tgene\t3\t6\t.\t+\t.\tID=gene7;Name=abc\n"
                 "chr1\tsrc\tgene\t1\t2\t.\t+\t.\tID=other;Name=x\n"
                 "chrU\tsrc\tgene\t1\t2\t.\t+\t.\tID=unwanted;Name=u\n"
                 "chr2\tsrc\tgene\t2\t40\t.\t+\t.\tID=GB1_DDR1;Name=y\n"
                 "chr3\tsrc\tgene\t1\t4\t.\t+\t.\tID=X_Y_Z;Name=z\n"
                 "\n"
                 "chr3\tsrc\tgene\t1\t4\t.\t+\t.\tID=gene7;Name=after-blank\n"
                 "##FASTA\n"
                 ">chr1 first\nACGTAC\nGT\n"
                 ">chrU unplaced\nNNNN\n"
                 ">chr2\nTTGGCCAA\n"
                 ">chr3\nGGGG\n");
  const std::string message =
      ConvertGeneFile("genes.gff", {"GB1_DDR1", "gene7", "X_Y_Z"}, "study.gene");
  EXPECT_EQ(message, "");
  EXPECT_EQ(folder().Read("study.gene"),
            "#BEGIN#\n"
            "#2# gene7 chr1 3 6 GTAC\n"
            "#1# GB1_DDR1 chr2 2 40 TGGCCAA\n"
            "#3# X_Y_Z chr3 1 4 GGGG\n"
            "\n#TOTAL# 3\n#END#\n");
  EXPECT_EQ(ConvertGeneFile("missing.gff", {}, "x.gene"), "Veltrixpad cannot open the file <missing.gff>. ");

  // A wanted feature's start and end are whole numbers: "3x" was read as 3.
  const std::pair<const char*, const char*> odd[] = {
      {"3x\t6", "the start '3x'"}, {"3\t6.5", "the end '6.5'"}, {"\t6", "the end '.'"}};
  for (const auto& [bounds, what] : odd) {
    folder().Write("odd.gff", std::string("##gff-version 3\nchr1\tsrc\tgene\t") + bounds +
                                  "\t.\t+\t.\tID=gene7;Name=abc\n##FASTA\n>chr1\nACGTACGT\n");
    EXPECT_EQ(ConvertGeneFile("odd.gff", {"gene7"}, "odd.gene"),
              std::string("odd.gff, line 2: ") + what + " of feature gene7 is not a whole number");
  }
}

}  // namespace
