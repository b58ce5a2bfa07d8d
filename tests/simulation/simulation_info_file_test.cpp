/*
 * Checks that a study survives being written as ".qsi" text and read back, and that malformed text
 * is refused with a precise message. Two fixture studies, a backcross and an SF2, supply the text;
 * most refusal cases take good text, change one spot and read the result into a fresh record. The
 * ".qpe" tests load the QTL of one trait into an existing study, where a file can be loaded,
 * passed over quietly with false, or refused by a UserError. In the last two cases the study must
 * stay as it was.
 */
#include "simulation/simulation_info_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/user_error.h"
#include "simulation_test_support.h"

namespace {

using SimulationInfoFileTest = SimulationFilesTest;

// The message the ".qsi" file is refused with; empty when it is read.
std::string QsiRefusal(CSimulationParams& read, const std::string& path) {
  // Just UserError is turned into text. Another kind of exception leaves this helper and fails the
  // test instead of passing for a refusal.
  try {
    ReadQsiFile(read, path);
    return "";
  } catch (const UserError& error) {
    return error.what();
  }
}

// The message LoadQpeFile refuses the trait 1 file with; empty when it
// loads it or passes it by.
std::string QpeRefusal(CSimulationParams& params, const std::string& path) {
  try {
    LoadQpeFile(params, 0, path);
    return "";
  } catch (const UserError& error) {
    return error.what();
  }
}

// A backcross study of one chromosome (markers at 0 and 12.5) and one trait
// with two QTL.
CSimulationParams SmallBackcross() {
  CSimulationParams params;
  // The two seeds differ on purpose: the file must carry 42, the seed the study was drawn with,
  // and not 7, the state the generator has reached.
  params.m_drawnseed = 42;
  params.m_seed = 7;
  params.m_repnum = 3;
  params.m_samplesize = 10;
  params.m_chromnum = 1;
  params.m_markernum[0] = 2;
  params.m_markerpos[0] = {0.0, 12.5};
  // The per-trait arrays are sized here, before the lines below index them by trait.
  params.SizeTraitArrays();
  params.m_traitqtl[0] = 2;
  params.m_chromqtl[0][0] = 2;
  params.m_qtlpos[0][0] = {3.2, 10.0};
  // Both halves of the matrix are filled alike: the diagonal holds the effects of single QTL, the
  // other cells the effect of a pair.
  QtlMatrix& e = params.m_bceffect[0];
  e[0][0] = 0.5;
  e[0][1] = e[1][0] = 0.25;
  e[1][1] = -1.0;
  return params;
}

TEST_F(SimulationInfoFileTest, TheFileHoldsTheStudyAndASummaryOfTheFirstTrait) {
  // The comparison is exact, down to blanks at line ends. In the summary after the dashes, the
  // additive row is the diagonal of the matrix (0.5 and -1.0), and the row of QTL 1 gives its
  // interaction with QTL 2, 0.25. Positions have two decimals in the study and one in the summary.
  EXPECT_EQ(QsiText(SmallBackcross()),
            "== QTL Simulation Information ==\n"
            "\n"
            "-Ranseed 42\n"
            "-Replication 3\n"
            "-Samples 10\n"
            "-Cross B1\n"
            "-Mapfunction 0\n"
            "-Gamets 2 1 0 12 10 -1 \n"
            "-Chromosomes 1\n"
            "2   0.00  12.50 \n"
            "-Stop\n"
            "\n"
            "-Traits 1\n"
            "-Tratimean    36.8500 \n"
            "-T1\n"
            "2       3.20      10.00 \n"
            "\n"
            "      0.5000       0.2500 \n"
            "      0.2500      -1.0000 \n"
            "\n"
            "\n"
            "\n"
            "== End of QTL Simulation Information ==\n"
            "\n"
            "\n"
            "------------------------------------------------------------------------\n"
            "\n"
            "QTLs\t\tQTL-1\tQTL-2\n"
            "Position(cM)\t 3.2 \t 10.0 \n"
            "Chromosome\t  1\t  1\n"
            "Additive\t0.5000 \t-1.0000 \n"
            "\n"
            "QTL - 1\t \t \t0.2500 \n");
}

// An SF2 study of two chromosomes and two traits, with values beyond the
// file's precision.
CSimulationParams TwoTraitF2() {
  CSimulationParams params;
  params.m_cross = kSimCrossSF2;
  params.m_drawnseed = 123456;
  params.m_repnum = 250;
  params.m_samplesize = 150;
  params.m_mapfunc = 1;
  params.m_genocode = {"A", "H", "B", "C", "D", "-"};
  params.m_chromnum = 2;
  params.m_markernum[0] = 3;
  params.m_markernum[1] = 2;
  params.m_markerpos[0] = {0.0, 10.123, 20.5};
  params.m_markerpos[1] = {0.0, 33.333};
  // The trait count has to be set before SizeTraitArrays, since the arrays of the second trait are
  // filled below.
  params.m_traitnum = 2;
  params.m_traitmean[0] = 1.23456;
  params.m_traitmean[1] = -7.5;
  params.SizeTraitArrays();
  params.m_traitqtl[0] = 3;
  // Two QTL lie on chromosome 1 and one on chromosome 2, which adds up to the 3 of m_traitqtl. The
  // position lists below follow the same split.
  params.m_chromqtl[0] = {2, 1};
  params.m_qtlpos[0] = {{4.567, 15.0}, {30.001}};
  params.m_traitqtl[1] = 1;
  // A chromosome without QTL comes first, so the reader has to cope with a count of 0 and an empty
  // position list.
  params.m_chromqtl[1] = {0, 1};
  params.m_qtlpos[1] = {{}, {12.0}};
  for (int t = 0; t < 2; ++t) {
    for (int i = 0; i < params.m_traitqtl[t]; ++i) {
      for (int j = 0; j < params.m_traitqtl[t]; ++j) {
        // The matrix is not symmetric, so swapped rows and columns would show: for the first
        // trait, cell (0,1) is 0.123456 - 0.5 = -0.376544 and cell (1,0) is 0.246912. Cell (0,0)
        // appears in the file as 0.1235, the text some refusal cases look for.
        params.m_addmatrix[t][i][j] = 0.123456 * (i + 1) - 0.5 * j + t;
        params.m_dommatrix[t][i][j] = -0.654321 * (j + 1) + 0.25 * i;
      }
    }
  }
  return params;
}

TEST_F(SimulationInfoFileTest, AWrittenStudyReadsBackToTheFilesPrecision) {
  // Between them the two studies cover both matrix layouts: one effect matrix per trait for a
  // backcross, an additive and a dominance matrix for SF2.
  for (const CSimulationParams& written : {SmallBackcross(), TwoTraitF2()}) {
    WriteQsiFile(written, "study.qsi");
    CSimulationParams read;
    // An assertion, because the loops below index the arrays that a successful read has filled.
    ASSERT_EQ(QsiRefusal(read, "study.qsi"), "");
    // The drawn seed comes back as the current seed, so a study that has been read starts again
    // from where the written one began.
    EXPECT_EQ(read.m_seed, written.m_drawnseed);
    EXPECT_EQ(read.m_cross, written.m_cross);
    EXPECT_EQ(read.m_samplesize, written.m_samplesize);
    EXPECT_EQ(read.m_repnum, written.m_repnum);
    EXPECT_EQ(read.m_mapfunc, written.m_mapfunc);
    EXPECT_EQ(read.m_genocode, written.m_genocode);
    EXPECT_EQ(read.m_chromnum, written.m_chromnum);
    EXPECT_EQ(read.m_traitnum, written.m_traitnum);
    for (int c = 0; c < written.m_chromnum; ++c) {
      ASSERT_EQ(read.m_markernum[c], written.m_markernum[c]);
      // The file holds no marker names; the reader makes them from the chromosome and marker
      // numbers, counted from 1.
      EXPECT_EQ(read.m_markername[c][0], "MK-" + std::to_string(c + 1) + "-1");
      for (int m = 0; m < written.m_markernum[c]; ++m) {
        // Half a unit of the second decimal is the most that rounding can cost: 10.123 is written
        // as 10.12 and comes back 0.003 off.
        EXPECT_NEAR(read.m_markerpos[c][m], written.m_markerpos[c][m], 0.005);
      }
    }
    for (int t = 0; t < written.m_traitnum; ++t) {
      // Means and effects have four decimals, so the limit is 0.00005: 1.23456 becomes 1.2346,
      // which is 0.00004 off.
      EXPECT_NEAR(read.m_traitmean[t], written.m_traitmean[t], 0.00005);
      const int n = written.m_traitqtl[t];
      ASSERT_EQ(read.m_traitqtl[t], n);
      EXPECT_EQ(read.m_chromqtl[t], written.m_chromqtl[t]);
      const std::vector<double> positions = read.QtlPositions(t);
      const std::vector<double> expected = written.QtlPositions(t);
      for (int q = 0; q < n; ++q) EXPECT_NEAR(positions[q], expected[q], 0.005);
      const bool f2 = written.IsF2();
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          const double e = f2 ? written.m_addmatrix[t][i][j] : written.m_bceffect[t][i][j];
          EXPECT_NEAR(f2 ? read.m_addmatrix[t][i][j] : read.m_bceffect[t][i][j], e, 0.00005);
          if (f2) {
            EXPECT_NEAR(read.m_dommatrix[t][i][j], written.m_dommatrix[t][i][j], 0.00005);
          }
        }
      }
    }
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SimulationInfoFileTest, BlankLinesAndTrailingBlanksAreIgnoredAndUnknownCrossesKeepB1) {
  std::string text = QsiText(SmallBackcross());
  std::string loose;
  for (char c : text) {
    // Each line end becomes trailing blanks, the line end itself and an empty line, so neither
    // blanks at the end nor extra lines may matter to the reader.
    if (c == '\n') loose += "  \t \n\n";
    else loose += c;
  }
  // F9 is no known cross. The reader does not refuse it but leaves m_cross at the B1 set below.
  loose.replace(loose.find("-Cross B1"), 9, "-Cross F9");
  // Blanks in front of a keyword must be skipped too.
  loose.replace(loose.find("-Samples"), 8, "\t -Samples");
  folder().Write("loose.qsi", loose);
  CSimulationParams read;
  read.m_cross = kSimCrossB1;
  ASSERT_EQ(QsiRefusal(read, "loose.qsi"), "");
  EXPECT_EQ(read.m_cross, kSimCrossB1);
  EXPECT_EQ(read.m_samplesize, 10);
  EXPECT_EQ(read.m_traitqtl[0], 2);
  EXPECT_DOUBLE_EQ(read.m_bceffect[0][1][1], -1.0);
}

TEST_F(SimulationInfoFileTest, TheFirstMismatchIsReported) {
  const std::string good = QsiText(TwoTraitF2());
  struct Case {
    std::string from, to;  // the change made to a good file
    std::string message;
  };
  const std::string format = "Format of QTL Simulation Information file is not correct!!!";
  const Case cases[] = {
      {"== QTL Simulation Information ==", "== QTL Simulation ==", format},
      {"-Samples", "-samples", "Could not find token -Samples, Wrong file format!!!"},
      {"-Ranseed", "Ranseed", "Could not find token -Ranseed, Wrong file format!!!"},
      {"-Gamets A H B C D - ", "-Gamets A H B", format},
      {"-Stop", "-Stop here", format},
      {"-Tratimean", "-TraitMean", "Could not find token -Tratimean, Wrong file format!!!"},
      {"-T2", "-T3", "Could not find (in wrong place) token -T2, Wrong file format!!!"},
      {"-T1\n2 ", "-T1\n26 ", "Trait 1 must have between 0 and 25 QTL. "},
      // Numbers the study cannot hold, named with the file and the line.
      {"-Chromosomes 2", "-Chromosomes 201",
       "bad.qsi, line 9: the chromosome count 201 is not between 1 and 200"},
      {"-Traits 2", "-Traits 321",
       "bad.qsi, line 14: the trait count 321 is not between 1 and 320"},
      {"-Mapfunction 1", "-Mapfunction 2147483647",
       "bad.qsi, line 7: the map function 2147483647 is neither 0 (Haldane) nor 1 (Kosambi)"},
      {"-Samples 150", "-Samples 2147483647",
       "bad.qsi, line 5: the sample size 2147483647 is not between 1 and 3000"},
      {"-Samples 150", "-Samples 3001",
       "bad.qsi, line 5: the sample size 3001 is not between 1 and 3000"},
      {"-Replication 250", "-Replication 1e9",
       "bad.qsi, line 4: the replicate count \"1e9\" is not a whole number"},
      {"-Chromosomes 2\n3 ", "-Chromosomes 2\n4 ",
       "bad.qsi, line 10: chromosome 1 announces 4 markers but gives 3 positions"},
      {" 10.12  20.50", " 10.12   5.00",
       "bad.qsi, line 10: the marker position 5 cM lies before the one before it (10.12 cM)"},
      {" 10.12  20.50", " 10.12 nan",
       "bad.qsi, line 10: the marker position \"nan\" is not a finite number"},
      {"-Tratimean     1.2346", "-Tratimean nan",
       "bad.qsi, line 15: the trait mean \"nan\" is not a finite number"},
      {"     15.00", "     25.00",
       "bad.qsi, line 17: the QTL at 25 cM is not on chromosome 1 (0 to 20.5 cM)"},
      {"-T1\n2 ", "-T1\n1e9 ", "bad.qsi, line 17: the QTL count \"1e9\" is not a whole number"},
      {"\n1      30.00", "\n2147483647      30.00", "Trait 1 must have between 0 and 25 QTL. "},
      {"      0.1235", "         inf",
       "bad.qsi, line 20: the effect \"inf\" is not a finite number"},
      // Numbers are read whole: "20.5x" was read as 20.5, "abc" as 0.
      {" 10.12  20.50", " 10.12  20.5x",
       "bad.qsi, line 10: the marker position \"20.5x\" is not a finite number"},
      {"-Tratimean     1.2346", "-Tratimean abc",
       "bad.qsi, line 15: the trait mean \"abc\" is not a finite number"},
      {"      0.1235", "     0.1235e",
       "bad.qsi, line 20: the effect \"0.1235e\" is not a finite number"},
      // A backcross file relabelled SF2 reads two matrices per trait.
      {"-Cross SF2", "-Cross SF2", ""},
  };
  for (const Case& c : cases) {
    platform::HeadlessDesktop().Reset();
    std::string text = good;
    // If the text to change no longer occurs, find gives npos and replace throws
    // std::out_of_range, so a row gone stale after a format change fails instead of testing an
    // unchanged file.
    text.replace(text.find(c.from), c.from.size(), c.to);
    folder().Write("bad.qsi", text);
    // A fresh record for each case, so that nothing read from an earlier file can influence the
    // next.
    CSimulationParams read;
    EXPECT_EQ(QsiRefusal(read, "bad.qsi"), c.message) << c.to;
    EXPECT_TRUE(Messages().empty());
  }
  CSimulationParams backcross = TwoTraitF2();
  backcross.m_cross = kSimCrossB1;
  std::string text = QsiText(backcross);
  text.replace(text.find("-Cross B1"), 9, "-Cross SF2");
  folder().Write("relabelled.qsi", text);
  platform::HeadlessDesktop().Reset();
  CSimulationParams read;
  // The second matrix meets the next trait's keyword where a number belongs.
  EXPECT_EQ(QsiRefusal(read, "relabelled.qsi"),
            "relabelled.qsi, line 24: the effect \"-T2\" is not a finite number");
}

TEST_F(SimulationInfoFileTest, AFileThatCannotBeOpenedIsRefusedWithItsOwnMessage) {
  CSimulationParams read;
  EXPECT_EQ(QsiRefusal(read, "none.qsi"), "File <none.qsi> Can Not Open");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SimulationInfoFileTest, AQpeFileGivesTheTraitOnShowItsQtl) {
  CSimulationParams backcross = TwoTraitF2();
  backcross.m_cross = kSimCrossB1;
  // The file gives the trait's QTL total, the count per chromosome, the positions, and then the
  // upper triangle of the effects row by row: 3 + 2 + 1 = 6 numbers for 3 QTL.
  folder().Write("bc.qpe",
                 "`QTLs-position-and-effect 3\n1 2\n7.5\n5.0 30.0\n"
                 "1.0 0.1 0.2\n2.0 0.3\n3.0\n");
  ASSERT_TRUE(LoadQpeFile(backcross, 0, "bc.qpe"));
  EXPECT_EQ(backcross.m_chromqtl[0], (std::vector<int>{1, 2}));
  EXPECT_EQ(backcross.QtlPositions(0), (std::vector<double>{7.5, 5.0, 30.0}));
  const QtlMatrix& e = backcross.m_bceffect[0];
  EXPECT_EQ(e[0][0], 1.0);
  EXPECT_EQ(e[0][2], 0.2);
  // The file gives the pair of QTL 1 and 3 once, as 0.2; the loader copies it to the mirrored
  // cell.
  EXPECT_EQ(e[2][0], 0.2);
  EXPECT_EQ(e[1][2], 0.3);
  EXPECT_EQ(e[2][2], 3.0);
  // The covariance matrix follows the new positions (Kosambi, 25 cM apart).
  EXPECT_NEAR(backcross.m_qtlcorr[0][1][2], 1.0 - std::tanh(0.5), 1e-12);
  EXPECT_EQ(backcross.m_qtlcorr[0][0][1], 0.0);

  CSimulationParams f2 = TwoTraitF2();
  // Line breaks are not required. The numbers read: 1 QTL in all, 0 on chromosome 1 and 1 on
  // chromosome 2, position 12.5, additive effect 0.4, dominance effect -0.6.
  folder().Write("f2.qpe", "`QTLs-position-and-effect 1 0 1 12.5 0.4 -0.6");
  ASSERT_TRUE(LoadQpeFile(f2, 1, "f2.qpe"));
  EXPECT_EQ(f2.m_addmatrix[1][0][0], 0.4);
  EXPECT_EQ(f2.m_dommatrix[1][0][0], -0.6);
  EXPECT_EQ(f2.m_qtlcorr[1][0][0], 0.25);
}

TEST_F(SimulationInfoFileTest, AnotherQpeFileChangesNothingAndSaysNothing) {
  const CSimulationParams original = TwoTraitF2();
  // The trait has 3 QTL. The first file announces 2, the second lacks the leading backquote of the
  // keyword, and the third announces 3 but spreads 1 + 1 over the chromosomes. These count as
  // files meant for something else, so the result is false and no exception.
  for (const char* text : {"`QTLs-position-and-effect 2 1 1 5 6 1 2 3 4 5 6 7 8",  // count
                           "QTLs-position-and-effect 3 2 1 5 6 7 1 2 3",          // keyword
                           "`QTLs-position-and-effect 3 1 1 5 6 1 2 3 4 5 6"}) {  // 1 + 1 QTL
    folder().Write("other.qpe", text);
    CSimulationParams params = TwoTraitF2();
    EXPECT_FALSE(LoadQpeFile(params, 0, "other.qpe")) << text;
    EXPECT_EQ(params.m_qtlpos[0], original.m_qtlpos[0]);
    EXPECT_EQ(params.m_addmatrix[0], original.m_addmatrix[0]);
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SimulationInfoFileTest, AQpeFileWithNumbersTheStudyCannotHoldChangesNothingAndSaysWhy) {
  const CSimulationParams original = TwoTraitF2();  // trait 1: QTL 2 + 1, chromosome 1 to 20.5 cM
  // Apart from the "3x" row, the headers match the trait's 3 QTL, so the file is taken as meant
  // for this trait and a bad number is an error to report, not a reason to pass it over.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"`QTLs-position-and-effect 3\n2147483647 1\n",
       "q.qpe, line 2: the QTL count 2147483647 is not between 0 and 25"},
      {"`QTLs-position-and-effect 3\n1e9 1\n",
       "q.qpe, line 2: the QTL count \"1e9\" is not a whole number"},
      {"`QTLs-position-and-effect 3\n2 1\n4.0 50.0\n",
       "q.qpe, line 3: the QTL at 50 cM is not on chromosome 1 (0 to 20.5 cM)"},
      {"`QTLs-position-and-effect 3\n2 1\n4.0 15.0\n30.0\n0.5 nan\n",
       "q.qpe, line 5: the effect \"nan\" is not a finite number"},
      // Read whole: "3x" was the trait's 3 QTL, "15.0cM" the position 15.
      {"`QTLs-position-and-effect 3x\n2 1\n",
       "q.qpe, line 1: the QTL count \"3x\" is not a whole number"},
      {"`QTLs-position-and-effect 3\n2 1\n4.0 15.0cM\n",
       "q.qpe, line 3: the QTL position \"15.0cM\" is not a finite number"},
  };
  for (const auto& c : cases) {
    platform::HeadlessDesktop().Reset();
    folder().Write("q.qpe", c.text);
    CSimulationParams params = TwoTraitF2();
    EXPECT_EQ(QpeRefusal(params, "q.qpe"), c.message) << c.text;
    EXPECT_TRUE(Messages().empty());
    // The row with "nan" fails after valid positions and a first effect have been read. Both
    // differ from the study's own, so a loader that stored values as it went would be caught here.
    EXPECT_EQ(params.m_qtlpos[0], original.m_qtlpos[0]);
    EXPECT_EQ(params.m_addmatrix[0], original.m_addmatrix[0]);
  }
}

}  // namespace
