#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "../dataset/mcd_test_support.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/path_parts.h"
#include "platform/headless_services.h"
#include "result_files.h"
#include "results/mapping_result.h"
#include "saved_result.h"

namespace {

// A file of one trait on two chromosomes with one point line on chromosome 1
// (and, when given, one on chromosome 2).
std::string OnePointFile(const std::string& cross, const std::string& code,
                         const std::string& point, const std::string& extra_info = "",
                         const std::string& point2 = "") {
  std::string text = kTitle;
  text += "-tnum 1 t 1.5\n-cnum 2\n\nC1 2 a 0.0 b 10.0\nC2 2 c 0.0 d 10.0\n-threshold 9.5\n";
  if (!code.empty()) text += "-mtraits " + code + "\n";
  text += "-cross " + cross + "\n" + extra_info;
  text += "-s\n" + point + "\n";
  if (!point2.empty()) text += point2 + "\n";
  return text + "-e\n-q\n";
}

struct LayoutCase {
  const char* cross;
  const char* code;
  const char* point;  // tokens after chromosome 1 and marker 2
  std::map<int, double> slots;  // expected non-zero slots besides 0 and 1
};

// Every result-type code with the tokens 11, 12, ... after the position.
const LayoutCase kLayoutCases[] = {
    // Two-genotype crosses: five values.
    {"B1", "110", "0.1250 11 12 13 14 15 16", {{2, 11}, {14, 12}, {17, 13}, {10, 14}, {20, 15}}},
    {"B1", "210", "0.1250 11 12 13 14 15", {{2, 11}, {14, 12}, {17, 13}, {10, 14}, {20, 15}}},
    {"RI1", "310", "0.1250 11 12 13 14 15", {{2, 11}, {14, 12}, {17, 13}, {10, 14}, {20, 15}}},
    {"B2", "510", "0.1250 11 12 13 14 15", {{2, 11}, {14, 12}, {17, 13}, {10, 14}, {20, 15}}},
    {"B1", "-1", "0.1250 11 12 13 14 15", {{2, 11}, {14, 12}, {17, 13}, {10, 14}, {20, 15}}},
    {"B1", "", "0.1250 11 12 13 14 15", {{2, 11}, {14, 12}, {17, 13}, {10, 14}, {20, 15}}},
    // Multi-trait codes carry a marker label before the position.
    {"B1", "410", "Mk-1-2 0.1250 11 12 99", {{2, 11}, {10, 12}}},
    {"B1", "1", "Mk-1-2 0.1250 11 12", {{2, 11}, {10, 12}}},
    {"B1", "420", "Mk-1-2 0.1250 11 12 13", {{2, 11}, {7, 12}, {10, 13}}},
    {"B1", "14", "Mk-1-2 0.1250 11 12 13", {{2, 11}, {7, 12}, {10, 13}}},
    // An F2 code in a two-genotype cross reads the five-value layout.
    {"B1", "430", "Mk-1-2 0.1250 11 12 13 14 15", {{2, 11}, {14, 12}, {17, 13}, {10, 14}, {20, 15}}},
    {"SF2", "430", "Mk-1-2 0.1250 11 12 13", {{2, 11}, {11, 12}, {13, 13}}},
    {"SF2", "30", "Mk-1-2 0.1250 11 12 13", {{2, 11}, {11, 12}, {13, 13}}},
    {"SF2", "440", "Mk-1-2 0.1250 11 12 13 14 15 16",
     {{2, 11}, {3, 12}, {8, 13}, {11, 14}, {13, 15}, {10, 16}}},
    {"SF2", "31", "Mk-1-2 0.1250 11 12 13 14 15 16",
     {{2, 11}, {3, 12}, {8, 13}, {11, 14}, {13, 15}, {10, 16}}},
    {"SF2", "450", "Mk-1-2 0.1250 11 12 13 14 15 16",
     {{2, 11}, {4, 12}, {9, 13}, {11, 14}, {13, 15}, {12, 16}}},
    {"RF3", "32", "Mk-1-2 0.1250 11 12 13 14 15 16",
     {{2, 11}, {4, 12}, {9, 13}, {11, 14}, {13, 15}, {12, 16}}},
    {"SF2", "460", "Mk-1-2 0.1250 11 12 13 14", {{2, 11}, {7, 12}, {11, 13}, {13, 14}}},
    {"SF2", "34", "Mk-1-2 0.1250 11 12 13 14", {{2, 11}, {7, 12}, {11, 13}, {13, 14}}},
    // F2-type crosses, any other code: eighteen values.
    {"SF2", "220",
     "0.1250 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28",
     {{2, 11}, {3, 12}, {4, 13}, {10, 14}, {11, 15}, {12, 16}, {13, 17}, {8, 18}, {9, 19},
      {14, 20}, {15, 21}, {16, 22}, {17, 23}, {18, 24}, {19, 25}, {20, 26}, {21, 27}, {22, 28}}},
    {"SF2", "120", "0.1250 11 12 13 14", {{2, 11}, {3, 12}, {4, 13}, {10, 14}}},
    {"RF2", "-3", "0.1250 11 12 13 14", {{2, 11}, {3, 12}, {4, 13}, {10, 14}}},
    // "320" and "520" copy the effects under H1 and H2 into those under H3.
    {"SF2", "320", "0.1250 11 12 13 14 15 16 17",
     {{2, 11}, {3, 12}, {4, 13}, {10, 14}, {11, 14}, {12, 16}, {13, 16}}},
    {"SF2", "520", "0.1250 11 12 13 14 15 16 17",
     {{2, 11}, {3, 12}, {4, 13}, {10, 14}, {11, 14}, {12, 16}, {13, 16}}},
    // Value limits: 665 for slots 2-4 and 10-13 (650 for slot 10 in the
    // five-value layout); the other slots keep what they read.
    {"B1", "210", "0.1250 700.0 0.1 0.2 651.0 0.3", {{14, 0.1}, {17, 0.2}, {20, 0.3}}},
    {"B1", "210", "0.1250 -665 700 700 -650 700", {{2, -665}, {14, 700}, {17, 700}, {10, -650}, {20, 700}}},
    {"SF2", "220", "0.1250 666 -700 665 660 700 1 1 700 700",
     {{4, 665}, {10, 660}, {12, 1}, {13, 1}, {8, 700}, {9, 700}}},
    {"SF2", "430", "Mk-1-2 0.1250 700 700 -700", {}},
};

TEST(MappingResultRead, EveryResultTypeCodeFillsItsSlots) {
  ScratchDirectory folder;
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(std::string(c.cross) + " " + c.code + ": " + c.point);
    const std::string path = folder.Write(
        "layout.qrt", OnePointFile(c.cross, c.code, std::string("1 2 ") + c.point));
    const CMappingResult result(path);
    ASSERT_EQ(result.m_errmsg, "");
    ASSERT_EQ(result.m_ptnum[0][0], 1);
    const QrtPoint& point = result.m_points[0][0][0];
    EXPECT_DOUBLE_EQ(point.slot[0], 12.5);
    EXPECT_EQ(point.Marker(), 2);
    for (int slot = 2; slot < kQrtSlotCount; ++slot) {
      const auto expected = c.slots.find(slot);
      EXPECT_DOUBLE_EQ(point.slot[slot], expected == c.slots.end() ? 0.0 : expected->second)
          << "slot " << slot;
    }
    EXPECT_EQ(result.m_mtflag, c.code[0] == '4' ? 1 : 0);
  }
}

TEST(MappingResultRead, XChromosomeFilesReadTheXWithTwoGenotypeLayoutsAndNoLimits) {
  ScratchDirectory folder;
  // One block per trait and chromosome; chromosome 2 is the X.
  std::string text = kTitle;
  text += "-tnum 1 t\n-cnum 2\nC1 2 a 0 b 10\nC2 2 c 0 d 10\n-mtraits 320\n-cross SF2\n-xchrom 2 B1\n";
  text += "-s\n1 1 0.0500 700 1 2 3 4 5 6 7 8\n-e\n";
  text += "-s\n2 1 0.0500 700 0.1 0.2 660 0.3 9 9\n-e\n";
  const CMappingResult result(folder.Write("x.qrt", text));
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_xchrom, 2);
  EXPECT_EQ(result.m_xcross, "B1");
  const QrtPoint& autosome = result.m_points[0][0][0];
  EXPECT_EQ(autosome.slot[2], 700);  // no limit
  EXPECT_EQ(autosome.slot[10], 3);
  EXPECT_EQ(autosome.slot[11], 4);  // no "320" copy
  EXPECT_EQ(autosome.slot[9], 8);
  const QrtPoint& x = result.m_points[1][0][0];
  EXPECT_EQ(x.slot[2], 700);
  EXPECT_EQ(x.slot[14], 0.1);
  EXPECT_EQ(x.slot[17], 0.2);
  EXPECT_EQ(x.slot[10], 660);
  EXPECT_EQ(x.slot[20], 0.3);
  EXPECT_EQ(x.slot[3], 0);

  // With "-xchrom" a long code selects no layout of its own: "410" reads as
  // any other code, the legacy "1" keeps its layout.
  std::string legacy = kTitle;
  legacy += "-tnum 1 t\n-cnum 2\nC1 2 a 0 b 10\nC2 2 c 0 d 10\n-mtraits 1\n-cross B1\n-xchrom 2 B1\n";
  legacy += "-s\n1 1 Mk-1-1 0.0500 7 8\n-e\n-s\n2 1 Mk-2-1 0.0500 5 6\n-e\n";
  const CMappingResult old(folder.Write("legacy.qrt", legacy));
  ASSERT_EQ(old.m_errmsg, "");
  EXPECT_EQ(old.m_points[0][0][0].slot[2], 7);
  EXPECT_EQ(old.m_points[0][0][0].slot[10], 8);
  EXPECT_EQ(old.m_points[1][0][0].slot[10], 6);
}

TEST(MappingResultRead, SmallestFileTakesTheDefaults) {
  ScratchDirectory folder;
  const std::string path = folder.Write(
      "small.qrt",
      "#=# Graphic \n-tnum 1\n-cnum 1\nC1 2 a 0 b 5\n-cross B1\n-s\n1 1 0 1.5\n1 2 0.05 2.5\n-e\n");
  const CMappingResult result(path);
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_tnum, 1);
  EXPECT_EQ(result.m_cnum, 1);
  EXPECT_EQ(result.m_ptnum[0][0], 2);
  EXPECT_EQ(result.m_traitnames[0], "Trait-1");
  EXPECT_EQ(result.m_traitsd[0], -1.0);
  EXPECT_EQ(result.m_threshold[0], 11.5);
  EXPECT_EQ(result.m_mtraits, "-1");
  EXPECT_EQ(result.m_otnum, 0);
  EXPECT_EQ(result.m_xchrom, -1);
  EXPECT_EQ(result.m_snpflag, 0);
  EXPECT_EQ(result.m_points[0][0][1].slot[0], 5.0);
  EXPECT_EQ(result.m_points[0][0][1].slot[2], 2.5);
}

TEST(MappingResultRead, TraitLineAndThresholdsFillWhatTheyGive) {
  ScratchDirectory folder;
  std::string text = kTitle;
  text += "-tnum 3 a b\n-cnum 1\nC1 1 m 0\n-threshold 9.0\n-cross B1\n";
  for (int t = 0; t < 3; ++t) text += "-s\n1 1 0 1\n-e\n";
  const CMappingResult result(folder.Write("names.qrt", text));
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_traitnames, (std::vector<std::string>{"a", "b", "Trait-3"}));
  EXPECT_EQ(result.m_traitsd, (std::vector<double>{-1.0, -1.0, -1.0}));
  EXPECT_EQ(result.m_threshold, (std::vector<double>{9.0, 11.5, 11.5}));

  // Names, then standard deviations, in one run of tokens.
  const std::string full = folder.Write(
      "full.qrt", std::string(kTitle) +
                      "-tnum 2 a b 1.25 2\n-cnum 1\nC1 1 m 0\n-threshold 1 2 3\n-cross B1\n"
                      "-s\n-e\n-s\n-e\n");
  const CMappingResult both(full);
  ASSERT_EQ(both.m_errmsg, "");
  EXPECT_EQ(both.m_traitsd, (std::vector<double>{1.25, 2.0}));
  EXPECT_EQ(both.m_threshold, (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(both.m_ptnum[0][1], 0);
}

TEST(MappingResultRead, EngineResultFileWithItsHeaderLines) {
  ScratchDirectory folder;
  const CMappingResult result(CopyFixture(folder, "bc_im_two_traits.qrt"));
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_traitnames, (std::vector<std::string>{"wt", "ht"}));
  EXPECT_EQ(result.m_traitsd, (std::vector<double>{1.234, 2.5}));
  EXPECT_EQ(result.m_threshold, (std::vector<double>{11.5, 12.0}));
  EXPECT_EQ(result.m_chrnames, (std::vector<std::string>{"C1", "C2"}));
  EXPECT_EQ(result.m_mknum, (std::vector<int>{3, 2}));
  EXPECT_EQ(result.m_markers[0][2].name, "m3");
  EXPECT_EQ(result.m_markers[0][2].position, 25.0);
  EXPECT_EQ(result.m_markers[1][1].position, 12.5);
  EXPECT_EQ(result.m_cross, "B1");
  EXPECT_EQ(result.m_crosscode, 2);
  EXPECT_EQ(result.m_gen, 1);
  EXPECT_EQ(result.m_mtraits, "210");
  EXPECT_EQ(result.m_otnum, 2);
  EXPECT_EQ(result.m_otlist, "");
  ASSERT_EQ(result.m_ptnum, (std::vector<std::vector<int>>{{6, 6}, {4, 4}}));
  const QrtPoint& peak = result.m_points[0][0][2];
  EXPECT_EQ(peak.slot[0], 10.0);
  EXPECT_EQ(peak.Marker(), 2);
  EXPECT_EQ(peak.slot[2], 12.0);
  EXPECT_EQ(peak.slot[14], 0.12);
  EXPECT_EQ(peak.slot[17], 0.24);
  EXPECT_EQ(peak.slot[10], 0.3);
  EXPECT_EQ(peak.slot[20], 0.3);
  EXPECT_EQ(result.m_points[1][1][3].slot[0], 12.5);
  EXPECT_EQ(result.m_points[1][1][3].slot[10], -0.4);
  // Reading sets no QTL information.
  EXPECT_EQ(result.m_qtlflag, 0);
  EXPECT_EQ(result.m_qtlnum, (std::vector<std::vector<int>>{{0, 0}, {0, 0}}));
  EXPECT_EQ(result.m_epis[1].size(), 50u);
  EXPECT_EQ(result.m_mimqpath, "");
}

TEST(MappingResultRead, OtherTraitsSnpPositionsAndKeysBehindBlanks) {
  ScratchDirectory folder;
  std::string text = kTitle;
  text += "-tnum 1 t\n-cnum 2\n\nC1 2 a 0 b 10\nC2 1 c 0\n";
  text += "  -otrait 3 colour  size\n\t-cross B1\n-SNPpos 2\n\nchr1 2 1000 2000 3000\n\nchr2 1 500\n";
  text += "-s\n1 1 0 1\n2 1 0 2\n-e\n";
  const CMappingResult result(folder.Write("snp.qrt", text));
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_otnum, 3);
  EXPECT_EQ(result.m_otnames, (std::vector<std::string>{"colour", "size", ""}));
  EXPECT_EQ(result.m_otlist, "colour,size,");
  EXPECT_EQ(result.m_snpflag, 1);
  EXPECT_EQ(result.m_chrnames, (std::vector<std::string>{"chr1", "chr2"}));
  EXPECT_EQ(result.m_markers[0][0].snp, 1000);
  EXPECT_EQ(result.m_markers[0][1].snp, 2000);  // the third position is ignored
  EXPECT_EQ(result.m_markers[1][0].snp, 500);
  EXPECT_EQ(result.m_markers[1][0].position, 0);
}

// A point line goes to the chromosome its first token names. A line that
// names none of the file's chromosomes is refused naming the file and the
// line: it was passed over, and a trait's peak there (LR 12 at 10 cM) was
// lost from the graph, the peak report and a file saved from the result.
// With one chromosome the first token is not read (a scan of one chosen
// chromosome names it in the map).
TEST(MappingResultRead, PointLinesGoToTheChromosomeTheyName) {
  ScratchDirectory folder;
  const CMappingResult two(
      folder.Write("two.qrt", OnePointFile("B1", "210", "2 1 0.1 4", "", "\n= sep\n1 1 0 7")));
  ASSERT_EQ(two.m_errmsg, "");
  EXPECT_EQ(two.m_ptnum, (std::vector<std::vector<int>>{{1}, {1}}));
  EXPECT_EQ(two.m_points[1][0][0].slot[2], 4);
  EXPECT_EQ(two.m_points[0][0][0].slot[2], 7);

  // The file's line 13 (14 behind an "-xchrom" line, in a file of one block
  // per trait and chromosome).
  for (const char* chromosome : {"3", "0", "-1", "x"}) {
    SCOPED_TRACE(chromosome);
    const std::string point = std::string(chromosome) + " 2 0.1 12";
    const struct {
      std::string text;
      int line;
    } files[] = {{OnePointFile("B1", "210", point), 13},
                 {OnePointFile("B1", "210", point, "-xchrom 2 B1\n") + "-s\n2 1 0 3\n-e\n", 14}};
    for (const auto& file : files) {
      const std::string path = folder.Write("off.qrt", file.text);
      EXPECT_EQ(CMappingResult(path).m_errmsg,
                InputProblem(path, file.line,
                             FormatText("the point line names chromosome %s, none of the 2 that -cnum counts",
                                        chromosome)));
    }
  }

  std::string one = kTitle;
  one += "-tnum 1 t\n-cnum 1\nC7 2 a 0 b 10\n-cross B1\n-s\n7 1 0.1 4\n7 2 0.2 5\n-e\n";
  const CMappingResult chosen(folder.Write("one.qrt", one));
  ASSERT_EQ(chosen.m_errmsg, "");
  EXPECT_EQ(chosen.m_ptnum[0][0], 2);
}

TEST(MappingResultRead, CarriageReturnsAndReadingAgainReplaceNothingOfTheFormat) {
  ScratchDirectory folder;
  std::string text = OnePointFile("SF2", "220", "1 3 0.0500 4 5 6");
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  CMappingResult result(folder.Write("crlf.qrt", crlf));
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_crosscode, 3);
  EXPECT_EQ(result.m_points[0][0][0].slot[4], 6);
  result.Read(folder.Write("other.qrt", OnePointFile("B1", "210", "1 1 0 9")));
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_crosscode, 2);
  EXPECT_EQ(result.m_points[0][0].size(), 1u);
  EXPECT_EQ(result.m_points[0][0][0].slot[2], 9);
}

TEST(MappingResultRead, FileWithoutCrossTakesItFromTheResultType) {
  ScratchDirectory folder;
  const std::string f2 = std::string(kTitle) + "-tnum 1\n-cnum 1\nC1 1 a 0\n-mtraits 220\n-s\n1 1 0 1 2 3\n-e\n";
  const CMappingResult intercross(folder.Write("f2.qrt", f2));
  ASSERT_EQ(intercross.m_errmsg, "");
  EXPECT_EQ(intercross.m_cross, "SF2");
  EXPECT_EQ(intercross.m_crosscode, 3);
  EXPECT_EQ(intercross.m_points[0][0][0].slot[4], 3);

  const std::string bc = std::string(kTitle) + "-tnum 1\n-cnum 1\nC1 1 a 0\n-s\n1 1 0 1 2 3\n-e\n";
  const CMappingResult backcross(folder.Write("bc.qrt", bc));
  ASSERT_EQ(backcross.m_errmsg, "");
  EXPECT_EQ(backcross.m_cross, "B1");
  EXPECT_EQ(backcross.m_crosscode, 2);
}

struct ErrorCase {
  const char* name;
  std::string text;
  const char* message;
};

TEST(MappingResultRead, MalformedFilesGiveTheirErrorTexts) {
  const std::string head = std::string(kTitle) + "-tnum 1 t\n-cnum 2\nC1 1 a 0\nC2 1 b 0\n";
  const ErrorCase cases[] = {
      {"title", "#=# Graphics\n-tnum 1\n", "Worng QTL Result File Format! "},
      {"empty", "", "Worng QTL Result File Format! "},
      {"tnum", std::string(kTitle) + "-cnum 1\nC1 1 a 0\n-s\n-e\n", "Total trait numbers is not found! "},
      {"tnum0", std::string(kTitle) + "-tnum 0\n-cnum 1\nC1 1 a 0\n", "Total trait numbers is not found! "},
      {"cnum", std::string(kTitle) + "-tnum 1\n-s\n-e\n", "Total chromosome numbers is not found! "},
      {"cnum0", std::string(kTitle) + "-tnum 1\n-cnum -2\n-s\n-e\n", "Total chromosome numbers is not found! "},
      {"cross", head + "-cross Q7\n-s\n-e\n", "Cross type <Q7> is not valid (valid example: B1,SF2 etc.)"},
      {"end", head + "-cross B1\n-s\n1 1 0 1\n", "Could not found token -e, wrong file format"},
      {"x", head + "-cross B1\n-xchrom 2 B1\n-s\n1 1 0 1\n-e\n", "Could not found token -s, wrong file format"},
      {"blocks", std::string(kTitle) + "-tnum 2 a b\n-cnum 1\nC1 1 a 0\n-cross B1\n-s\n-e\n",
       "Could not found token -s, wrong file format"},
      {"huge", std::string(kTitle) + "-tnum 2000000000\n-cnum 1\nC1 1 a 0\n-s\n-e\n",
       "Could not found token -s, wrong file format"},
      {"chromosomes", std::string(kTitle) + "-s\n-e\n-tnum 1\n-cnum 3\n\nC1 1 a 0\n",
       "The chromosome lines of -cnum are incomplete, wrong file format"},
      {"snp", head + "-cross B1\n-SNPpos 2\nC1 1 100\n-s\n-e\n",
       "The SNP positions of -SNPpos are incomplete, wrong file format"},
  };
  ScratchDirectory folder;
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CMappingResult result(folder.Write("bad.qrt", c.text));
    EXPECT_EQ(result.m_errmsg, c.message);
  }
  const CMappingResult missing(folder.File("missing.qrt"));
  EXPECT_EQ(missing.m_errmsg, "Veltrixpad cannot open the selected file. ");
}

// The 1-based line of the text that holds `part`.
int LineOf(const std::string& text, const std::string& part) {
  const std::size_t at = text.find(part);
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

TEST(MappingResultRead, ValuesThatAreNotFiniteAndPositionsGoingBackAreRefused) {
  ScratchDirectory folder;
  const struct {
    const char* name;
    std::string text;
    std::string line;  // the line the message names
    std::string message;
  } cases[] = {
      {"LR", OnePointFile("B1", "210", "1 1 0.1 nan 0.5"), "1 1 0.1 nan",
       "the value nan is not a finite number"},
      {"R2", OnePointFile("B1", "210", "1 1 0.1 4 1e400"), "1 1 0.1 4 1e400",
       "the value inf is not a finite number"},
      {"position", OnePointFile("B1", "210", "1 1 inf 4"), "1 1 inf", "the value inf is not a finite number"},
      {"descending", OnePointFile("B1", "210", "1 1 0.2 4", "", "1 1 0.1 5"), "1 1 0.1 5",
       "the position 10 cM lies before the previous point's (20 cM)"},
      {"threshold", Replaced(OnePointFile("B1", "210", "1 1 0.1 4"), "-threshold 9.5", "-threshold inf"),
       "-threshold inf", "\"inf\" is not a finite number"},
      {"standard deviation", Replaced(OnePointFile("B1", "210", "1 1 0.1 4"), "-tnum 1 t 1.5", "-tnum 1 t nan"),
       "-tnum 1 t nan", "\"nan\" is not a finite number"},
      {"marker", Replaced(OnePointFile("B1", "210", "1 1 0.1 4"), "b 10.0", "b -inf"), "b -inf",
       "\"-inf\" is not a finite number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("bad.qrt", c.text);
    const CMappingResult result(path);
    EXPECT_EQ(result.m_errmsg,
              path + ", line " + std::to_string(LineOf(c.text, c.line)) + ": " + c.message);
  }
  // Equal positions in a row are no step back.
  const CMappingResult equal(
      folder.Write("equal.qrt", OnePointFile("B1", "210", "1 1 0.1 4", "", "1 1 0.1 5")));
  EXPECT_EQ(equal.m_errmsg, "");
}

// The writers name the X chromosome by its whole number among the file's
// chromosomes; anything else on the "-xchrom" line names none, and the file
// (a block per trait and chromosome) cannot be read without it.
TEST(MappingResultRead, AnXChromosomeThatIsNoChromosomeOfTheMapIsRefused) {
  ScratchDirectory folder;
  const auto file = [](const std::string& value) {
    std::string text = kTitle;
    text += "-tnum 1 t\n-cnum 2\nC1 2 a 0 b 10\nC2 2 c 0 d 10\n-mtraits 220\n-cross SF2\n";
    text += "-xchrom " + value + " B1\n";
    return text + "-s\n1 1 0.0500 7 1 2 3 4\n-e\n-s\n2 1 0.0500 5 0.1 0.2 6 0.3\n-e\n";
  };
  const CMappingResult x(folder.Write("x.qrt", file("2")));
  ASSERT_EQ(x.m_errmsg, "");
  EXPECT_EQ(x.m_xchrom, 2);
  EXPECT_EQ(x.m_points[1][0][0].slot[10], 6);  // the X in the two-genotype layout

  for (const char* value :
       {"1.5", "2x", "abc", "0", "99999999999", "-2147483648", "-1e308", "-1", "3"}) {
    SCOPED_TRACE(value);
    const std::string text = file(value);
    const std::string path = folder.Write("bad-x.qrt", text);
    const CMappingResult result(path);
    EXPECT_EQ(result.m_errmsg, InputProblem(path, LineOf(text, "-xchrom"),
                                            "the X chromosome \"" + std::string(value) +
                                                "\" is not a chromosome number from 1 to 2"));
  }
}

// The numbers of the information block are tokens of their kind, as the
// writers write them: one read by its first characters would drop a trait,
// a chromosome or markers without a word.
TEST(MappingResultRead, HeadNumbersAreReadWhole) {
  ScratchDirectory folder;
  const std::string file = OnePointFile("B1", "210", "1 1 0.1 4");
  const std::string snp = "-SNPpos 2\nC1 2 100 200\nC2 2 300 400\n";
  const struct {
    const char* name;
    std::string text;
    std::string line;  // the line the message names
    std::string message;
  } cases[] = {
      {"trait count", Replaced(file, "-tnum 1 t", "-tnum 1x t"), "-tnum",
       "\"1x\" is not a whole number"},
      {"deviation", Replaced(file, "t 1.5", "t 1.5x"), "-tnum", "\"1.5x\" is not a finite number"},
      {"chromosome count", Replaced(file, "-cnum 2", "-cnum 2.0"), "-cnum",
       "\"2.0\" is not a whole number"},
      {"marker count", Replaced(file, "C1 2 a", "C1 1.5 a"), "C1 ",
       "\"1.5\" is not a whole number"},
      {"key in place of a chromosome", Replaced(file, "C1 2 a 0.0 b 10.0", "-cross B1"),
       "-cross B1", "\"B1\" is not a whole number"},
      {"marker position", Replaced(file, "b 10.0", "b 10.0cM"), "C1 ",
       "\"10.0cM\" is not a finite number"},
      {"threshold", Replaced(file, "-threshold 9.5", "-threshold 9.5,"), "-threshold",
       "\"9.5,\" is not a finite number"},
      {"other traits", OnePointFile("B1", "210", "1 1 0.1 4", "-otrait 2x sex\n"), "-otrait",
       "\"2x\" is not a whole number"},
      {"SNP count", OnePointFile("B1", "210", "1 1 0.1 4", Replaced(snp, "C2 2", "C2 2x")), "C2 2x",
       "\"2x\" is not a whole number"},
      {"SNP position", OnePointFile("B1", "210", "1 1 0.1 4", Replaced(snp, "200", "2e2x")),
       "C1 2 100", "\"2e2x\" is not a finite number"},
      {"SNP count against the markers",
       OnePointFile("B1", "210", "1 1 0.1 4", Replaced(snp, "C2 2", "C2 1")), "C2 1",
       "chromosome 2 has 2 markers, its SNP line counts 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("bad.qrt", c.text);
    const CMappingResult result(path);
    EXPECT_EQ(result.m_errmsg, InputProblem(path, LineOf(c.text, c.line), c.message));
  }
  const CMappingResult whole(folder.Write("snp.qrt", OnePointFile("B1", "210", "1 1 0.1 4", snp)));
  ASSERT_EQ(whole.m_errmsg, "");
  EXPECT_EQ(whole.m_markers[1][1].snp, 400);
}

class ProgressRecorder : public platform::HeadlessServices {
 public:
  void ShowStatusProgress(int position, int range) override { calls.push_back({position, range}); }
  std::vector<std::pair<int, int>> calls;
};

TEST(MappingResultRead, ProgressBarStepsAndIsRemovedAlsoAfterAnError) {
  ScratchDirectory folder;
  ProgressRecorder recorder;
  platform::InstallDesktop(&recorder);
  const CMappingResult good(CopyFixture(folder, "bc_im_two_traits.qrt"));
  const auto steps = recorder.calls;
  recorder.calls.clear();
  const CMappingResult bad(folder.Write("bad.qrt", std::string(kTitle) + "-tnum 1\n-s\n-e\n"));
  platform::InstallDesktop(nullptr);

  using Calls = std::vector<std::pair<int, int>>;
  EXPECT_EQ(steps, (Calls{{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {0, 0}}));
  EXPECT_EQ(recorder.calls, (Calls{{1, 8}, {2, 8}, {0, 0}}));
}

// Results as the workbench writes them: an engine IM scan (block at the
// top), a category IM (the kernel's blocks, the block behind them), a
// multi-trait IM (chromosome lines ending in CR LF) and a MIM graph with
// its model.
const char* const kWrittenResults[] = {"bc_im_two_traits.qrt", "category_im_f2.qrt",
                                       "multi_trait_f2.qrt", "mim_graph_f2.qrt"};

// The text with one blank line behind the first chromosome line of "-cnum".
std::string WithBlankLineAmongChromosomes(const std::string& fixture) {
  std::string text = fixture;
  std::size_t at = text.find("\n-cnum");
  at = text.find_first_not_of("\r\n", text.find('\n', at + 1));
  return text.insert(text.find('\n', at) + 1, "\n");
}

// The text with every line end "\r\r\n", as a CR LF written through a
// text-mode stream gives it.
std::string WithCrCrLf(const std::string& text) {
  std::string written;
  for (char c : text) {
    if (c == '\n') written += "\r\r\n";
    else if (c != '\r') written += c;
  }
  return written;
}

// A blank line in the information block is passed over: the file reads, and
// writes its peak reports and model QTL file, as the one without it.
TEST(MappingResultRead, BlankLinesAmongTheChromosomeLinesArePassedOver) {
  const struct {
    const char* name;
    std::string (*edit)(const std::string&);
  } variants[] = {{"blank line", WithBlankLineAmongChromosomes}, {"CR CR LF", WithCrCrLf}};
  for (const char* fixture : kWrittenResults) {
    ScratchDirectory written;
    const CMappingResult original(CopyFixture(written, fixture));
    ASSERT_EQ(original.m_errmsg, "") << fixture;
    for (const auto& variant : variants) {
      SCOPED_TRACE(std::string(fixture) + ", " + variant.name);
      ScratchDirectory edited;
      const CMappingResult result(edited.Write(fixture, variant.edit(FixtureText(fixture))));
      ExpectResultsReadEqual(result, original);
      for (int g = 1; g <= PeakReportCount(original.m_crosscode); ++g) {
        const std::string report = FormatText("peaks%d.txt", g);
        EXPECT_EQ(edited.Read(report), written.Read(report)) << report;
      }
      EXPECT_EQ(result.m_mimqpath.empty(), original.m_mimqpath.empty());
      if (!original.m_mimqpath.empty()) {
        const std::string model = GetPathPart(original.m_mimqpath, 1);
        EXPECT_EQ(edited.Read(model), written.Read(model));
      }
    }
  }
}

// The chromosome lines of "-cnum" and the data blocks' key are held to the
// file: a line whose marker count differs from its pairs, a chromosome line
// beyond the count, and a file whose "-s" line is damaged or indented (its
// MIM part's "-startme" once opened a data block: points at 600 cM) are
// refused naming the line or the key. A "-s" followed by more on its line
// still opens a block, and the file reads as written.
TEST(MappingResultRead, ChromosomeLinesAndTheBlockKeyAreHeldToTheFile) {
  const std::string engine = FixtureText("bc_im_two_traits.qrt");
  const std::string mim = FixtureText("mim_graph_f2.qrt");
  const std::string c1 = "C1 3 m1 0.0000 m2 10.0000 m3 25.0000 \n";
  const auto pairs = [](int count, int words) {
    return FormatText("the chromosome line of C1 counts %d markers and holds %d words behind the count, "
                      "where a name and a position per marker make %lld",
                      count, words, 2LL * count);
  };
  const struct {
    const char* name;
    std::string text;
    int line;  // the line the message names; 0: the message alone
    std::string message;
  } damaged[] = {
      {"count below the pairs", Replaced(engine, c1, "C1 2 m1 0 m2 10 m3 25\n"), 8, pairs(2, 6)},
      {"count above the pairs", Replaced(engine, c1, "C1 3 m1 0 m2 10\n"), 8, pairs(3, 4)},
      {"name without position", Replaced(engine, c1, "C1 3 m1 0 m2 10 m3\n"), 8, pairs(3, 5)},
      {"huge count", Replaced(engine, c1, "C1 2000000000 m1 0\n"), 8, pairs(2000000000, 2)},
      {"line beyond -cnum", Replaced(engine, "C2 2 m4 0.0000 m5 12.5000 \n", "C2 2 m4 0 m5 12.5\n\nC3 1 m6 0\n"),
       11, "the chromosome line of C3 stands beyond the 2 that -cnum counts"},
      {"damaged -s", Replaced(mim, "\n-s\n", "\n-s:\n"), 0, "Could not found token -s, wrong file format"},
      {"indented -s", Replaced(mim, "\n-s\n", "\n -s\n"), 0, "Could not found token -s, wrong file format"},
  };
  ScratchDirectory folder;
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("bad.qrt", c.text);
    const CMappingResult result(path);
    EXPECT_EQ(result.m_errmsg, c.line == 0 ? c.message : InputProblem(path, c.line, c.message));
  }

  const struct {
    const char* fixture;
    std::string text;
  } sound[] = {
      {"bc_im_two_traits.qrt", engine},
      {"bc_im_two_traits.qrt", Replaced(engine, c1, "\n" + c1 + "\n")},
      {"bc_im_two_traits.qrt", Replaced(engine, "\n-s\n", "\n-s \t# trait 1\n")},
      {"mim_graph_f2.qrt", mim},
      {"mim_graph_f2.qrt", Replaced(mim, "\n-s\n", "\n-s\t\n")},
  };
  for (const auto& c : sound) {
    SCOPED_TRACE(c.text);
    ScratchDirectory written;
    const CMappingResult original(CopyFixture(written, c.fixture));
    ASSERT_EQ(original.m_errmsg, "");
    const CMappingResult result(folder.Write(c.fixture, c.text));
    ExpectResultsReadEqual(result, original);
  }
}

}  // namespace
