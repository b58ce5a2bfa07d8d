#include <gtest/gtest.h>

#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "result_files.h"
#include "results/mapping_result.h"
#include "saved_result.h"

namespace {

// Reads the text that ToQrtText gives for the result, as Save to New Name
// writes it.
CMappingResult ReadBack(const CMappingResult& result, const ScratchDirectory& folder) {
  const std::string path = folder.File("saved.qrt");
  WriteTextFile(result.ToQrtText(), path);
  return CMappingResult(path);
}

void ExpectSameSlots(const QrtPoint& a, const QrtPoint& b, const std::vector<int>& slots) {
  EXPECT_NEAR(a.slot[0], b.slot[0], 1e-9);
  EXPECT_EQ(a.Marker(), b.Marker());
  for (int slot : slots) EXPECT_NEAR(a.slot[slot], b.slot[slot], 5e-8) << "slot " << slot;
}

std::vector<int> AllValueSlots() {
  std::vector<int> slots;
  for (int s = 2; s < kQrtSlotCount; ++s) slots.push_back(s);
  return slots;
}

struct RoundTripCase {
  const char* cross;
  const char* code;
  const char* values;  // after chromosome, marker and position
  bool label;
};

// Two traits with the same point on chromosome 2; for multi-trait codes the
// second trait is the joint test, which keeps only its LR slots.
const RoundTripCase kRoundTrips[] = {
    {"B1", "110", "1.5 0.1 0.2 0.3 0.4", false},
    {"SF2", "120", "1.5 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9", false},
    {"B1", "210", "12.25 0.1234567 -0.2 700 651", false},
    {"SF2", "220", "1.5 2.5 3.5 -0.4 0.5 0.6 -0.7 8.5 9.5 0.1 0.2 0.3 0.4 0.5 0.6 7 8 9", false},
    {"B1", "310", "1.5 0.1 0.2 0.3 0.4", false},
    {"SF2", "320", "1.5 2.5 3.5 -0.4 0.5 0.6 -0.7 8.5 9.5 0.1", false},
    {"B2", "510", "1.5 0.1 0.2 0.3 0.4", false},
    {"SF2", "520", "1.5 2.5 3.5 -0.4 0.5 0.6 -0.7", false},
    {"RF2", "-3", "1.5 2.5 3.5 -0.4 0.5 0.6 -0.7", false},
    {"B1", "410", "5.5 0.25", true},
    {"B1", "420", "5.5 6.5 0.25", true},
    {"SF2", "430", "5.5 0.25 -0.5", true},
    {"SF2", "440", "5.5 1.5 2.5 0.25 -0.5 0.75", true},
    {"SF2", "450", "5.5 1.5 2.5 0.25 -0.5 0.75", true},
    {"SF2", "460", "5.5 6.5 0.25 -0.5", true},
    {"B1", "1", "5.5 0.25", true},
    {"SF2", "30", "5.5 0.25 -0.5", true},
    {"SF2", "31", "5.5 1.5 2.5 0.25 -0.5 0.75", true},
    {"SF2", "32", "5.5 1.5 2.5 0.25 -0.5 0.75", true},
};

TEST(ToQrtText, EveryResultTypeCodeReadsBackIntoTheSamePoints) {
  ScratchDirectory folder;
  for (const RoundTripCase& c : kRoundTrips) {
    SCOPED_TRACE(std::string(c.cross) + " " + c.code);
    const std::string line = std::string("2 3 ") + (c.label ? "Mk-2-3 " : "") + "0.1250 " + c.values;
    std::string text = kTitle;
    text += "-tnum 2 a b 1.5 2.5\n-cnum 2\nC1 1 m1 0.0\nC2 2 m2 0.0 m3 20.0\n-threshold 10 12\n";
    text += std::string("-mtraits ") + c.code + "\n-cross " + c.cross + "\n";
    text += "-s\n" + line + "\n-e\n-s\n" + line + "\n-e\n";
    const CMappingResult original(folder.Write("original.qrt", text));
    ASSERT_EQ(original.m_errmsg, "");
    const CMappingResult copy = ReadBack(original, folder);
    ASSERT_EQ(copy.m_errmsg, "");

    EXPECT_EQ(copy.m_traitnames, original.m_traitnames);
    EXPECT_EQ(copy.m_traitsd, original.m_traitsd);
    EXPECT_EQ(copy.m_threshold, original.m_threshold);
    EXPECT_EQ(copy.m_chrnames, original.m_chrnames);
    EXPECT_EQ(copy.m_markers[1][1].position, 20.0);
    EXPECT_EQ(copy.m_cross, original.m_cross);
    EXPECT_EQ(copy.m_crosscode, original.m_crosscode);
    EXPECT_EQ(copy.m_mtraits, original.m_mtraits);
    ASSERT_EQ(copy.m_ptnum, original.m_ptnum);
    ExpectSameSlots(copy.m_points[1][0][0], original.m_points[1][0][0], AllValueSlots());
    const std::vector<int> joint = {2, 3, 4, 7, 8, 9};
    ExpectSameSlots(copy.m_points[1][1][0], original.m_points[1][1][0],
                    original.m_mtflag == 1 ? joint : AllValueSlots());
  }
}

TEST(ToQrtText, WritesTheInformationBlockAfterTheProfiles) {
  ScratchDirectory folder;
  std::string text = kTitle;
  text += "-tnum 1 wt 1.25\n-cnum 1\nC1 2 m1 0.0 m2 12.5\n-threshold 11.5\n-mtraits 210\n-cross B1\n";
  text += "-s\n1 1 0.0500 3.5 0.1 0.2 0.3 0.4\n-e\n";
  CMappingResult result(folder.Write("one.qrt", text));
  ASSERT_EQ(result.m_errmsg, "");
  result.m_traitnames[0] = "body weight";  // a name given in the graph window
  EXPECT_EQ(
      result.ToQrtText(),
      "#=# Graphic Format of Mapping Result #=#\r\n"
      "#=# Used by Davozar AVI Veltrixian V2.5 #=#\r\n\r\n"
      "-window 10.00\n-background 5\n-Model 6\n\r\n"
      "c  m position     H0:H1       R2(0:1)    TR2(0:1)       H1:a          S1           "
      ". . . . . . . . . . . .\r\n"
      "-s\r\n"
      "1 1  0.0500 3.5000000 0.1000000 0.2000000 0.3000000 0.4000000 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
      "-e\r\n\r\n"
      "-tnum 1 body_weight 1.250000\r\n"
      "-mtraits 210\r\n"
      "-otrait 0\r\n"
      "-cross  B1\r\n"
      "-origin map\r\n"
      "-cnum 1\r\n"
      "C1 2 m1 0.0000 m2 12.5000 \r\n"
      "-threshold  11.50 \r\n");
  EXPECT_EQ(ReadBack(result, folder).m_traitnames[0], "body_weight");
}

// The standard deviations keep what the information block wrote: six
// decimals, or six significant digits for a trait in small units, which
// four decimals turned into 0.
TEST(ToQrtText, StandardDeviationsReadBackAsTheBlockWroteThem) {
  ScratchDirectory folder;
  std::string text = kTitle;
  text += "-tnum 3 a b c 1.290994 1.1e-10 0.0001096\n-cnum 1\nC1 2 m1 0.0 m2 12.5\n";
  text += "-threshold 11.5 11.5 11.5\n-mtraits 210\n-cross B1\n";
  for (int t = 0; t < 3; ++t) text += "-s\n1 1 0.0500 3.5 0.1 0.2 0.3 0.4\n-e\n";
  const CMappingResult original(folder.Write("small.qrt", text));
  ASSERT_EQ(original.m_errmsg, "");
  const CMappingResult copy = ReadBack(original, folder);
  ASSERT_EQ(copy.m_errmsg, "");
  EXPECT_EQ(copy.m_traitsd, (std::vector<double>{1.290994, 1.1e-10, 0.0001096}));
}

// An F2 whose second chromosome is the X (scanned as a backcross), on a
// map that begins at 0.99 and 3.3 cM, with other traits and SNP positions,
// as the engine's scans write it: a block per trait and chromosome, the
// positions from each first marker, values of -666 for tests not computed.
// Saved and read again, every fact reads back equal.
TEST(ToQrtText, TheXChromosomeSnpPositionsAndOriginReadBackEqual) {
  ScratchDirectory folder;
  std::string text = kTitle;
  text +=
      "-tnum 2  wt  ht  1.250000  2.500000  \n-cnum 2\n\n"
      "C1 2 m1 0.9900 m2 20.9900 \nX 2 m3 3.3000 m4 23.3000 \n"
      "\n-threshold 11.50 12.25 \n-mtraits 220\n-otrait 2 colour size \n-cross SF2 "
      "\n-xchrom 2 B1\n-origin first-marker\n-SNPpos 2\n\nC1 2 100 2500 \nX 2 7 1200 \n";
  const std::string f2 =
      " 1  1  %7.4f  %.1f 2.5 -666.0 0.4 0.38 0.1 0.12 9 8 0.05 0.04 0.06 0.05 "
      "0.04 0.06 1 1.1 1.2\n";
  const std::string x = " 2  1  %7.4f  %.1f 0.05 0.06 0.4 1.0 -666 -666 0 0 0 0 0 0 0 0 0 0 0\n";
  for (int t = 1; t <= 2; ++t) {
    for (const std::string& line : {f2, x}) {
      text += "-s\n";
      for (int k = 0; k < 3; ++k) text += FormatText(line.c_str(), 0.0001 + 0.1 * k, 700.0 * t + k);
      text += "-e\n-q\n";
    }
  }
  const CMappingResult original(folder.Write("x.qrt", text));
  ASSERT_EQ(original.m_errmsg, "");
  ASSERT_EQ(original.m_xchrom, 2);
  EXPECT_EQ(original.m_points[0][0][0].Position(), 0.99 + 0.01);
  EXPECT_EQ(original.m_points[1][1][2].Position(), 3.3 + 20.01);
  EXPECT_EQ(original.m_points[0][0][0].slot[2], 700.0);  // no limit with an X chromosome
  EXPECT_EQ(original.m_points[0][0][0].slot[4], -666.0);
  EXPECT_EQ(original.m_points[1][0][0].slot[14], 0.05);  // the X in the two-genotype layout
  EXPECT_EQ(original.m_markers[1][1].snp, 1200.0);
  ExpectSavedResultReadsBackEqual(original, folder.File("saved.qrt"));
}

TEST(ToQrtText, AKeyThatStandsWhereAChromosomeLineIsExpectedReadsBack) {
  // A chromosome named "-cross" (without markers) stands among the chromosome
  // lines, behind the "-cross" key; the copy names that chromosome too, and
  // still reads with the cross "B1".
  ScratchDirectory folder;
  std::string text = kTitle;
  text += "-tnum 1 wt 1.25\n-cross B1\n-cnum 2\n-cross 0\nC1 2 m1 0.0 m2 12.5\n-threshold 11.5\n";
  text += "-mtraits 210\n-s\n2 1 0.0500 3.5 0.1 0.2 0.3 0.4\n-e\n";
  const CMappingResult original(folder.Write("cross-line.qrt", text));
  ASSERT_EQ(original.m_errmsg, "");
  ASSERT_EQ(original.m_chrnames, (std::vector<std::string>{"-cross", "C1"}));
  const CMappingResult copy = ReadBack(original, folder);
  EXPECT_EQ(copy.m_errmsg, "");
  EXPECT_EQ(copy.m_cross, "B1");
  EXPECT_EQ(copy.m_chrnames, original.m_chrnames);
  EXPECT_EQ(copy.m_mknum, original.m_mknum);
}

CMappingResult TwoChromosomeResult(const ScratchDirectory& folder, double last_position,
                                   const std::string& name = "a.qrt") {
  std::string text = kTitle;
  text += "-tnum 1 t 2.0\n-cnum 2\nC1 2 m1 0 m2 10.0\nC2 2 m3 0 m4 " + FormatText("%.6f", last_position);
  text += "\n-threshold 9.0\n-mtraits 210\n-cross B1\n-s\n1 1 0.0500 4 0 0 1 0\n2 1 0.0 5 0 0 2 0\n-e\n";
  return CMappingResult(folder.Write(name, text));
}

TEST(Merge, MergingAResultWithItselfDoublesItsTraits) {
  ScratchDirectory folder;
  CMappingResult result(CopyFixture(folder, "bc_im_two_traits.qrt"));
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.Merge(result), 1);
  EXPECT_EQ(result.m_tnum, 4);
  EXPECT_EQ(result.m_traitnames, (std::vector<std::string>{"wt", "ht", "wt(New)", "ht(New)"}));
  EXPECT_EQ(result.m_threshold, (std::vector<double>{11.5, 12.0, 11.5, 12.0}));
  EXPECT_EQ(result.m_traitsd, (std::vector<double>{1.234, 2.5, 1.234, 2.5}));
  for (int c = 0; c < 2; ++c) {
    ASSERT_EQ(result.m_ptnum[c].size(), 4u);
    EXPECT_EQ(result.m_ptnum[c][2], result.m_ptnum[c][0]);
    ASSERT_EQ(result.m_points[c][3].size(), result.m_points[c][1].size());
    EXPECT_EQ(result.m_points[c][3].back().slot, result.m_points[c][1].back().slot);
  }
  EXPECT_EQ(result.m_qtlnum.size(), 4u);
  EXPECT_EQ(result.m_epis[3].size(), 50u);
  EXPECT_EQ(result.m_peakwork[0].size(), 4u);
  // The merged result saves and reads back with all four traits.
  const CMappingResult copy = ReadBack(result, folder);
  ASSERT_EQ(copy.m_errmsg, "");
  EXPECT_EQ(copy.m_traitnames[3], "ht(New)");
  EXPECT_EQ(copy.m_ptnum[0][3], 6);
}

TEST(Merge, MapsMustAgree) {
  ScratchDirectory folder;
  CMappingResult result = TwoChromosomeResult(folder, 30.0);
  const CMappingResult far = TwoChromosomeResult(folder, 30.00002, "far.qrt");
  EXPECT_EQ(result.Merge(far), 0);
  EXPECT_EQ(result.m_tnum, 1);
  EXPECT_EQ(result.m_points[0].size(), 1u);

  const CMappingResult near = TwoChromosomeResult(folder, 30.000005, "near.qrt");
  EXPECT_EQ(result.Merge(near), 1);
  EXPECT_EQ(result.m_tnum, 2);

  // Another number of chromosomes is refused whatever the positions.
  std::string text = kTitle;
  text += "-tnum 1 t\n-cnum 1\nC1 2 m1 0 m2 10.0\n-cross B1\n-s\n1 1 0 4\n-e\n";
  const CMappingResult fewer(folder.Write("fewer.qrt", text));
  ASSERT_EQ(fewer.m_errmsg, "");
  EXPECT_EQ(result.Merge(fewer), 0);
  CMappingResult single(folder.File("fewer.qrt"));
  EXPECT_EQ(single.Merge(result), 0);
  EXPECT_EQ(result.m_tnum, 2);
  EXPECT_EQ(single.m_tnum, 1);
}

}  // namespace
