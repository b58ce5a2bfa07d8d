/*
 * Pins the anchor marker helpers on texts and lists held in memory. Anchors are first checked as a
 * set, with a message as the result; the marker block of a cross text is then split into rows, and
 * default anchors are derived from such rows. Tags go into the cross text in place. The scan and
 * the tagging share one cross text, so a change to its row order or line breaks alters what both
 * tests expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_export/anchor_markers.h"

namespace {

// The messages are compared whole, so the blank at the end of each is part of what callers get.
const std::string kMoreThanTwo = "Error of parameter set: more than two anchor markers in same chromosome. ";
const std::string kSameSide =
    "Error of parameter set: two anchor markers in same chromosome with same position (Left or Right). ";
const std::string kSameMarker = "Error of parameter set: one anchor marker in two different chromosomes. ";

TEST(CheckAnchors, ReportsTheFirstRuleBroken) {
  struct Case {
    std::vector<AnchorMarker> anchors;
    std::string message;
  };
  // Two anchors may share a chromosome when their sides differ: M1 left and M2 right on chromosome
  // 1 give an empty message, as does an empty list.
  const std::vector<Case> cases = {
      {{}, ""},
      {{{"M1", 1, kAnchorOnLeft}, {"M2", 1, kAnchorOnRight}, {"M3", 2, kAnchorOnLeft}}, ""},
      {{{"M1", 1, kAnchorOnLeft}, {"M2", 1, kAnchorOnLeft}}, kSameSide},
      {{{"M1", 3, kAnchorOnRight}, {"M2", 1, kAnchorOnLeft}, {"M3", 3, kAnchorOnRight}}, kSameSide},
      {{{"M1", 1, kAnchorOnLeft}, {"M1", 2, kAnchorOnLeft}}, kSameMarker},
      {{{"M1", 1, kAnchorOnLeft}, {"M1", 1, kAnchorOnRight}}, kSameMarker},
      // Three on one chromosome is reported before the others.
      {{{"M1", 2, kAnchorOnLeft}, {"M1", 2, kAnchorOnLeft}, {"M5", 2, kAnchorOnLeft}}, kMoreThanTwo},
      // Equal sides are reported before a marker named twice.
      {{{"M1", 1, kAnchorOnRight}, {"M1", 2, kAnchorOnLeft}, {"M4", 1, kAnchorOnRight}}, kSameSide},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(CheckAnchors(cases[k].anchors), cases[k].message) << "case " << k;
  }
}

// A cross of 3 individuals whose marker rows run over two lines; the cross
// name contains a marker name, and M10 comes before M1.
const std::string kCross =
    "#bycross\n-SampleSize 3\n-Cross SF2\n-traits 1\n"
    "-start markers\n"
    "M10  AA\n      Aa aa\n"
    "F2  AA Aa\n      aa\n"
    "M1  aa aa aa\n"
    "M3  AA AA\n      AA\n"
    "-stop markers\n-start traits\nt 1 2 3\n-stop traits\n";

TEST(MarkerBlock, RowsAreNamesFollowedByOneGenotypePerIndividual) {
  // With a sample size of 3, a row is a name and the next three words, wherever the lines break:
  // M10 takes AA, Aa and aa, and the word after them, F2, is the next name.
  const std::optional<MarkerBlock> block = ReadMarkerBlock(kCross);
  ASSERT_TRUE(block.has_value());
  std::vector<std::string> names;
  for (const MarkerRow& row : block->rows) names.push_back(row.name);
  EXPECT_EQ(names, std::vector<std::string>({"M10", "F2", "M1", "M3"}));
  // The end of the block is the offset where its stop keyword begins, so text can be cut there
  // without losing the keyword.
  EXPECT_EQ(kCross.substr(block->end, 13), "-stop markers");

  // Without a sample size each line is a row.
  const std::optional<MarkerBlock> lines = ReadMarkerBlock("-start markers\nA 1 1\nB 1 0\n  -stop markers\n");
  ASSERT_TRUE(lines.has_value());
  // The indented stop line still ends the block and is not counted as a third row.
  ASSERT_EQ(lines->rows.size(), 2u);
  EXPECT_EQ(lines->rows[1].name, "B");

  // Both keywords are needed: the first text has no stop line, the second no start line.
  EXPECT_FALSE(ReadMarkerBlock("-SampleSize 3\n-start markers\nA 1 1 1\n").has_value());
  EXPECT_FALSE(ReadMarkerBlock("-SampleSize 3\nA 1 1 1\n-stop markers\n").has_value());
  // A sample size is a whole number: "2x" was read as 2, and A's third
  // genotype taken for a marker's name.
  for (const char* size : {"2x", "1.5", "-2"}) {
    EXPECT_FALSE(ReadMarkerBlock(std::string("-SampleSize ") + size +
                                 "\n-start markers\nA 1 1 1\nB 1 0 1\n-stop markers\n")
                     .has_value())
        << size;
  }
}

TEST(MarkerBlock, OffersOneAnchorPerMarkerUpToAHundred) {
  std::vector<MarkerRow> rows;
  for (int k = 1; k <= 150; ++k) rows.push_back({"m" + std::to_string(k), 0});
  const std::vector<AnchorMarker> anchors = DefaultAnchors(rows);
  // Of 150 rows the first 100 are used, and the anchor at index 99 gets chromosome 100, so no two
  // default anchors share one.
  ASSERT_EQ(anchors.size(), 100u);
  EXPECT_EQ(anchors[99].name, "m100");
  EXPECT_EQ(anchors[99].chromosome, 100);
  EXPECT_EQ(anchors[99].side, kAnchorOnLeft);
  EXPECT_EQ(DefaultAnchors(std::span(rows).first(7)).size(), 7u);
}

TEST(InsertAnchorTags, TagsTheRowThatTheMarkerNameBegins) {
  std::string cross = kCross;
  // The anchors are out of row order. M1 must pass over M10, F2 must not match inside SF2, and a
  // name without a row adds no tag.
  InsertAnchorTags(cross, std::vector<AnchorMarker>{{"M3", 2, kAnchorOnRight},
                                                    {"M1", 1, kAnchorOnLeft},
                                                    {"F2", 3, kAnchorOnLeft},
                                                    {"absent", 4, kAnchorOnLeft}});
  EXPECT_EQ(cross,
            "#bycross\n-SampleSize 3\n-Cross SF2\n-traits 1\n"
            "-start markers\n"
            "M10  AA\n      Aa aa\n"
            "Anchor|l|3|F2  AA Aa\n      aa\n"
            "Anchor|l|1|M1  aa aa aa\n"
            "Anchor|r|2|M3  AA AA\n      AA\n"
            "-stop markers\n-start traits\nt 1 2 3\n-stop traits\n");

  std::string untouched = kCross;
  InsertAnchorTags(untouched, {});
  EXPECT_EQ(untouched, kCross);
}

}  // namespace
