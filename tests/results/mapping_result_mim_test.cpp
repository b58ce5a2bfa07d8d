#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/format_text.h"
#include "result_files.h"
#include "results/mapping_result.h"

namespace {

// A MIM graph file as the MIM workbench writes it: the scan block, the MIM
// information block and the model part. Chromosome 1's profile peaks at
// `peak_morgans` (LR 15) over points at 0, 10, 20, 30 and 40, 50 cM;
// chromosome 2's stays low.
std::string MimGraphFile(const std::string& cross, double peak_morgans, const std::string& model) {
  std::string text = kTitle;
  text += "-s\n";
  const double positions[] = {0.0, 0.1, 0.2, 0.3, peak_morgans, 0.4, 0.5};
  const double lrs[] = {1, 2, 4, 8, 15, 9, 1};
  for (int i = 0; i < 7; ++i) {
    text += FormatText(" 1  1 %7.4f %14.7f %14.7f %14.7f\n", positions[i], lrs[i], 0.0, 0.0);
  }
  text += " 2  1  0.0000 1.0 0 0\n 2  1  0.5000 1.2 0 0\n-e\n";
  text += "\n-tnum 1  wt  1.000000  \n-cnum 2\n\nC1 2 m1 0.0000 m2 50.0000 \nC2 2 m3 0.0000 m4 60.0000 \n";
  text += "\n-threshold 11.50 \n-mtraits 310\n-otrait 0 \n-cross " + cross + " \n";
  return text + "\n" + model;
}

TEST(MimPart, BackcrossModelGetsItsSupportIntervalsFromThePeakReport) {
  ScratchDirectory folder;
  const std::string model =
      "-startme\n"
      "0 0   35.0 12.345000 0.420000 Additive\n"
      "1 1   52.5 9.876000 -0.310000 Additive\n"
      "-endm\n"
      "-1 0 1 4.560000 0.230000 AA\n"
      "-1 0 1 1.000000 -0.100000 XY\n"
      "-ende\n";
  const std::string path = folder.Write("wt-mim-t1-md1.qrt", MimGraphFile("B1", 0.365, model));
  const CMappingResult result(path);
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_mimqpath, folder.File("wt-mim-t1-md1-mimq.qtl"));
  // The peak at 36.5 cM lies within 3 cM of the QTL at 35.0: its 1-LOD
  // interval runs from (30 x 4.605 + 36.5 x 2.395) / 7 = 32.22 to
  // (36.5 x 1.395 + 40 x 4.605) / 6 = 39.19, its 2-LOD interval from
  // (20 x 2.21 + 30 x 1.79) / 4 = 24.475 to (40 x 4.79 + 50 x 3.21) / 8 = 44.01.
  EXPECT_EQ(folder.Read("wt-mim-t1-md1-mimq.qtl"),
            "=== QTL information ===\n"
            "// QTL number of each trait and chromosome //\n"
            "// number, cM, effect, LOD1-left1, right1, LOD2-left2, right2 ...... //\n\n"
            "-qtls of trait 1\n"
            "1 35.0 0.420000 0.000000 32.2 39.2 24.5 44.0 \n"
            "1 52.5 -0.310000 0.000000 52.5 52.5 52.5 52.5 \n"
            "\n-end\n-epi\n\n"
            "//For epistasis -> epinum, qtl1, qtl2, effect, ch1, ps1, ch2, ps2//\n\n"
            "-qtls of trait 1\n"
            "2\n"
            "0 1 0 0.230000\n"
            "0 1 3 -0.100000\n"
            "\n-end\n");
  // Reading the MIM part loads no QTL information into the result.
  EXPECT_EQ(result.m_qtlflag, 0);
  EXPECT_EQ(result.m_epinum[0], 0);
}

TEST(MimPart, PeakThreeCentimorgansAwayGivesNoInterval) {
  ScratchDirectory folder;
  const std::string model = "-startme\n0 0   35.0 12.345000 0.420000 Additive\n-ende\n";
  const CMappingResult result(folder.Write("far.qrt", MimGraphFile("B1", 0.38, model)));
  ASSERT_EQ(result.m_errmsg, "");
  const std::string qtl = folder.Read("far-mimq.qtl");
  EXPECT_NE(qtl.find("-qtls of trait 1\n1 35.0 0.420000 0.000000 35.0 35.0 35.0 35.0 \n0 \n"),
            std::string::npos)
      << qtl;
}

TEST(MimPart, F2ModelReadsDominanceLinesAndEndsWithoutEpistasis) {
  ScratchDirectory folder;
  // No "-endm": a model without epistasis ends its QTL rows at "-ende".
  // Rows beyond chromosome index 49 are passed over.
  const std::string model =
      "-startme\n"
      "0 1   10.0 5.000000 0.500000 Additive\n"
      "0 1   10.0 4.000000 -0.250000 Dominant\n"
      "1 60   10.0 5.000000 0.500000 Additive\n"
      "1 60   10.0 4.000000 0.250000 Dominant\n"
      "-ende\n";
  const CMappingResult result(folder.Write("f2.qrt", MimGraphFile("SF2", 0.365, model)));
  ASSERT_EQ(result.m_errmsg, "");
  const std::string qtl = folder.Read("f2-mimq.qtl");
  EXPECT_NE(qtl.find("-qtls of trait 1\n0 \n1 10.0 0.500000 -0.250000 10.0 10.0 10.0 10.0 \n\n-end\n"),
            std::string::npos)
      << qtl;
  EXPECT_NE(qtl.find("-qtls of trait 1\n0\n\n-end\n"), std::string::npos) << qtl;
}

TEST(MimPart, QtlFileThatCannotBeWrittenLeavesNoPath) {
  ScratchDirectory folder;
  std::filesystem::create_directory(folder.File("x-mimq.qtl"));
  const std::string model = "-startme\n0 0   35.0 1 0.5 Additive\n-ende\n";
  const CMappingResult result(folder.Write("x.qrt", MimGraphFile("B1", 0.365, model)));
  EXPECT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_mimqpath, "");
  // A result without a MIM part writes none.
  const CMappingResult plain(CopyFixture(folder, "bc_im_two_traits.qrt"));
  EXPECT_EQ(plain.m_mimqpath, "");
  EXPECT_FALSE(std::filesystem::exists(folder.File("bc_im_two_traits-mimq.qtl")));
}

}  // namespace
