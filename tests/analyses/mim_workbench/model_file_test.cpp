// MIM model files: the text written for a model, the model read back, and
// the files the reader refuses.

#include "analyses/mim_workbench/mim_model_file.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/format_text.h"
#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "../support/two_marker_map.h"

namespace {

// Each test gets its own scratch folder and its own map, and goes through the one file
// "model.mds": a text is put there by hand or by WriteMdsFile, then read back against Map().
class MdsFileTest : public InScratchFolder {
 protected:
  // Overwrites "model.mds" on each call, so a loop of cases never sees the text of the case
  // before. The header that FileOf writes names f2data.mcd, so the default source matches it and a
  // test passes another one to provoke the refusal.
  MdsReadResult Read(const std::string& text, const std::string& source = "/data/f2data.mcd") {
    folder().Write("model.mds", text);
    return ReadMdsFile("model.mds", source, Map());
  }
  // Three chromosomes from 0 to 100 cM.
  const CSourceData& Map() const { return *map_; }

  // Held as non-const so that a test can move markers before it reads; the reader gets it through
  // Map() as const.
  std::unique_ptr<CSourceData> map_ = TwoMarkerMap(3);

  // A file of n QTL on chromosome 1 with the given pair text.
  static std::string FileOf(int n, const std::string& pairs = "0\n",
                            const std::string& chromosome = "0") {
    std::string text = "#This file includes parameters of a MIM model for source file -> f2data.mcd\n"
                       "-Begin\n" + std::to_string(n) + "\n";
    // Positions 0.0, 2.0, 4.0 ... are already in map order. Tests replace them by their padded
    // text, such as "     2.0", so the width of eight must stay.
    for (int q = 0; q < n; ++q) text += FormatText("%8.1f\t", 2.0 * q);
    text += "\n";
    for (int q = 0; q < n; ++q) text += chromosome + "\t";
    text += "\n";
    // All additive effects and then all dominance effects, here on one line although the writer
    // gives each kind its own; the reader goes by words, not by lines.
    for (int q = 0; q < 2 * n; ++q) text += "0.1\t";
    return text + "\n\n" + pairs + "\n-End\n";
  }
};

TEST_F(MdsFileTest, AModelIsWrittenInItsLayoutAndReadBackRounded) {
  MimModel model;
  // Chromosomes count from 0 in the model and in the file alike. The position has more decimals
  // than the single one the file keeps.
  model.qtl = {{.chromosome = 1, .position = 12.345, .additive = 0.52, .dominance = -0.25},
               {.chromosome = 2, .position = 30.0, .additive = -1.0, .dominance = 0.1}};
  CMimEpistasisRow pair = NewPair(0, 1);
  // The two effects left unflagged still fill their columns in the expected text, as flag 0 with
  // the value 0.1000.
  pair.flagAA = pair.flagDD = 1;
  pair.valueAA = 0.3;
  pair.valueDD = -0.125;
  model.pairs = {pair};
  // The header keeps only the file name, in small letters: "/Data/F2Data.mcd" becomes
  // "f2data.mcd".
  ASSERT_TRUE(WriteMdsFile("model.mds", model, "/Data/F2Data.mcd"));
  EXPECT_EQ(folder().Read("model.mds"),
            "#This file includes parameters of a MIM model for source file -> f2data.mcd\n"
            "-Begin\n2\n"
            "    12.3\t    30.0\t\n"
            "       1\t       2\t\n"
            "  0.5200\t -1.0000\t\n"
            " -0.2500\t  0.1000\t\n"
            "\n1\n"
            "0  1  1  0  0  1  0.3000  0.1000 0.1000  -0.1250 \n-End\n");
  // Another folder, the name in other letters: the same source file.
  const MdsReadResult read = ReadMdsFile("model.mds", "/elsewhere/F2DATA.mcd", Map());
  ASSERT_EQ(read.status, MdsReadResult::Status::kRead);
  ASSERT_EQ(read.model.QtlCount(), 2);
  // Exact comparison holds because the word "12.3" and the literal 12.3 give the same double;
  // 12.345 itself is lost.
  EXPECT_EQ(read.model.qtl[0].position, 12.3);
  EXPECT_EQ(read.model.qtl[0].chromosome, 1);
  EXPECT_EQ(read.model.qtl[0].additive, 0.52);
  EXPECT_EQ(read.model.qtl[0].dominance, -0.25);
  ASSERT_EQ(read.model.PairCount(), 1);
  EXPECT_EQ(read.model.pairs[0].flagDD, 1);
  EXPECT_EQ(read.model.pairs[0].valueDD, -0.125);

  // No pairs: an empty line stands between the count and "-End".
  model.pairs.clear();
  ASSERT_TRUE(WriteMdsFile("model.mds", model, "f2data.mcd"));
  EXPECT_TRUE(folder().Read("model.mds").ends_with("\t\n\n0\n\n-End\n"));
  // Folder and extension fall away, and both indices are shown counted from 1: 0 and 1 give "t1"
  // and "md2".
  EXPECT_EQ(DefaultMdsFileName("/Data/f2data.mcd", 0, 1), "f2data-t1-md2.mds");
}

TEST_F(MdsFileTest, QtlAtAChromosomesEndsComeBackAtThemThoughTheFileRoundsThem) {
  // Chromosome 1 runs from 3.34 to 112.1606 cM: its ends are written as
  // 3.3 and 112.2, off the chromosome by less than the rounding of 0.1 cM.
  map_->m_markers[0][0].m_position = 3.34;
  map_->m_markers[0][1].m_position = 112.1606;
  // A length is the distance between the end markers, not the position of the last one, so it has
  // to follow when they move.
  map_->m_chromosomeLengths[0] = 112.1606 - 3.34;
  MimModel model;
  model.qtl = {{.chromosome = 0, .position = 3.34, .additive = 0.5},
               {.chromosome = 0, .position = 112.1606, .additive = -0.5}};
  ASSERT_TRUE(WriteMdsFile("model.mds", model, "f2data.mcd"));
  EXPECT_NE(folder().Read("model.mds").find("     3.3\t   112.2\t\n"), std::string::npos);
  const MdsReadResult read = ReadMdsFile("model.mds", "f2data.mcd", Map());
  ASSERT_EQ(read.status, MdsReadResult::Status::kRead) << read.Message("model.mds");
  // The written 3.3 lies 0.04 cM below the first marker and 112.2 lies 0.0394 cM above the last;
  // both are within 0.05 cM and are moved onto the marker.
  EXPECT_DOUBLE_EQ(read.model.qtl[0].position, 3.34);
  EXPECT_DOUBLE_EQ(read.model.qtl[1].position, 112.1606);

  // Further off than half a unit of the written decimal, a position is off
  // the chromosome.
  const struct {
    const char* written;
    double read;  // -1: refused
  } cases[] = {{"112.21", 112.1606}, {"112.22", -1}, {"112.3", -1},
               {"3.29", 3.34},       {"3.28", -1},   {"50.0", 50.0}};
  for (const auto& c : cases) {
    const MdsReadResult one = Read(Replaced(FileOf(1), "     0.0", c.written));
    if (c.read < 0) {
      EXPECT_EQ(one.status, MdsReadResult::Status::kWrongFile) << c.written;
      // The message rounds the ends to one decimal, while the check itself uses the unrounded
      // markers.
      EXPECT_NE(one.problem.find("lies off chromosome 1, which runs from 3.3 to 112.2 cM"),
                std::string::npos)
          << one.problem;
    } else {
      ASSERT_EQ(one.status, MdsReadResult::Status::kRead) << c.written;
      EXPECT_DOUBLE_EQ(one.model.qtl[0].position, c.read) << c.written;
    }
  }
}

TEST_F(MdsFileTest, TheReaderTakesWordsInOrderAndPutsTheQtlIntoMapOrder) {
  // Pairs over several lines, QTL out of map order.
  const std::string text =
      "#... source file -> f2data.mcd\n-Begin 3\n40 5.5 20\n0 0 1\n1 2 3\n0 0 0\n2\n"
      "0 1\n1 0 0 0\n0.5 0 0 0\n1 2 1 0 0 0 0.7 0 0 0\n-End\n";
  // Sorting moves the QTL at 5.5 cM from index 1 to 0 and the one at 40 cM from 0 to 1; the third
  // stays last, on the next chromosome.
  const MdsReadResult read = Read(text);
  ASSERT_EQ(read.status, MdsReadResult::Status::kRead);
  EXPECT_EQ(read.model.qtl[0].position, 5.5);
  EXPECT_EQ(read.model.qtl[1].position, 40.0);
  EXPECT_EQ(read.model.qtl[2].chromosome, 1);
  // The pairs name the same QTL as before.
  EXPECT_EQ(read.model.pairs[0].qtl1, 0);
  // The file's pair (0,1) turns into (1,0) by the sorting and is stored with the smaller index
  // first. The pair (1,2) becomes (0,2) and keeps its effect of 0.7.
  EXPECT_EQ(read.model.pairs[0].qtl2, 1);
  EXPECT_EQ(read.model.pairs[1].qtl1, 0);
  EXPECT_EQ(read.model.pairs[1].qtl2, 2);
  EXPECT_EQ(read.model.pairs[1].valueAA, 0.7);
}

TEST_F(MdsFileTest, FilesThatDoNotFitAreRefused) {
  using Status = MdsReadResult::Status;
  std::string manyPairs = "51\n";
  // Each of these rows would be valid alone in a model of two QTL, so the refusal comes from
  // having 51 of them.
  for (int k = 0; k < 51; ++k) manyPairs += "0 1 1 0 0 0 0.1 0.1 0.1 0.1\n";
  const struct {
    const char* name;
    std::string text;
    Status status;
  } cases[] = {
      {"sixteen QTL", FileOf(16), Status::kRead},
      {"seventeen QTL", FileOf(17), Status::kQtlCountOutOfRange},
      {"no QTL", FileOf(0), Status::kQtlCountOutOfRange},
      {"another source", Replaced(FileOf(1), "f2data", "bcdata"), Status::kOtherSource},
      {"-End before -Begin", "f2data.mcd -End -Begin 1 0 0 0 0 0 -End", Status::kWrongFile},
      {"no -Begin", "f2data.mcd 1 0 0 0 0 0", Status::kWrongFile},
      {"chromosome beyond the data set", FileOf(2, "0\n", "3"), Status::kWrongFile},
      {"negative chromosome", FileOf(2, "0\n", "-1"), Status::kWrongFile},
      {"pair beyond the model", FileOf(2, "1\n0 2 1 0 0 0 0.1 0.1 0.1 0.1"), Status::kWrongFile},
      {"pair of a QTL with itself", FileOf(2, "1\n1 1 1 0 0 0 0.1 0.1 0.1 0.1"),
       Status::kWrongFile},
      {"more pairs than a model holds", FileOf(2, manyPairs), Status::kWrongFile},
      {"cut short", FileOf(2, "1\n0 1 1 0"), Status::kWrongFile},
      {"a word that is no number", Replaced(FileOf(2), "0.1", "x"), Status::kWrongFile},
      {"an effect that is no finite number", Replaced(FileOf(2), "0.1", "nan"),
       Status::kWrongFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MdsReadResult read = Read(c.text);
    EXPECT_EQ(read.status, c.status);
    if (c.status != Status::kRead) {
      // A refused file leaves no partly read model behind, even when the fault comes after the
      // QTL, as in a bad pair.
      EXPECT_EQ(read.model.QtlCount(), 0);
    }
  }
  // For another source the message names neither file nor line, unlike that of a wrong file.
  EXPECT_EQ(Read(FileOf(1), "/data/other.mcd").Message("m.mds"),
            "This MIM model cannot be used for current source data set. ");
}

TEST_F(MdsFileTest, AWrongFileIsNamedWithTheLineAndTheValue) {
  const struct {
    std::string text;
    const char* message;  // behind "This is a wrong MIM model file!\n"
  } cases[] = {
      {Replaced(FileOf(2), "     2.0", "   398.0"),
       "m.mds, line 4: QTL 2: the position 398.0 cM lies off chromosome 1, which runs from 0.0 "
       "to 100.0 cM"},
      {Replaced(FileOf(2), "     0.0", "   -50.0"),
       "m.mds, line 4: QTL 1: the position -50.0 cM lies off chromosome 1, which runs from 0.0 "
       "to 100.0 cM"},
      {Replaced(FileOf(2), "     2.0", "inf"), "m.mds, line 4: the position \"inf\" is not a finite number"},
      {FileOf(1, "0\n", "3"), "m.mds, line 5: QTL 1 names chromosome 3 (counted from 0) of a map of 3"},
      {FileOf(17), "m.mds, line 3: the QTL count 17 is not from 1 to 16"},
      {FileOf(2, "1\n0 1 1 0"), "m.mds, line 10: the pair value \"-End\" is not a whole number"},
      {FileOf(2, "1\n0 1 1 0 0 0 0.1"), "m.mds, line 10: the pair effect \"-End\" is not a finite number"},
      {FileOf(2).substr(0, FileOf(2).find("\n\n0\n")), "m.mds, line 6: the file ends before the pair count"},
      {FileOf(2, "1\n0 2 1 0 0 0 0.1 0.1 0.1 0.1"),
       "m.mds, line 9: pair 1 names QTL 0 and 2 of a model of QTL 0 to 1"},
      {"f2data.mcd\n-End -Begin 1 0 0 0 0 0 -End", "m.mds, line 2: \"-End\" comes before \"-Begin\""},
  };
  for (const auto& c : cases) {
    // The name shown is the one handed to Message, not that of the file read, which is
    // "model.mds".
    EXPECT_EQ(Read(c.text).Message("m.mds"), std::string("This is a wrong MIM model file!\n") + c.message)
        << c.text;
  }
  // A file that cannot be opened has its own status, apart from a file with wrong contents.
  EXPECT_EQ(ReadMdsFile("missing.mds", "f2data.mcd", Map()).status,
            MdsReadResult::Status::kCannotOpen);
}

}  // namespace
