// The summary report of a MIM model: the rebuilt report's pieces and order,
// the effect tests read back, and the LOD columns written into the
// library's effect table.

#include "analyses/mim_workbench/mim_model_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A library report of an F2 model of two QTL with the pair (1,2): the effect
// table as the library writes it, the matrix block with its closing line and
// the R2 block without one.
const std::string kModelText =
    "\nResult of MIM analysis for Model 1 of Trait 1 \n"
    "line 2\nline 3\n\nline 4\nline 5\nline 6\nModel lnL = -10.0\nline 8\n"
    "QTL(pair)     Type     Chrom   Position      Effect       LOD         LR        R2\n"
    "-----------------------------------------------------------------------\n"
    "    1     Additive        1      20.10      0.5000      9.9900     1.0000    0.1000\n"
    "    1     Dominant        1      20.10      0.1000      9.9900     1.0000    0.1000\n"
    "    2     Additive        2      30.10     -0.8000      9.9900     1.0000    0.1000\n"
    "    2     Dominant        2      30.10      0.0500      9.9900     1.0000    0.1000\n"
    "    1     *2    AA      9.9900      0.2000     1.0000    0.0100\n"
    "    1     *2    DD      9.9900      0.1000     1.0000    0.0100\n"
    "    1     *3    AD      9.9900      0.1000     1.0000    0.0100\n"
    "-----------------------------------------------------------------------\n"
    "\nThis is the Variance-Covariance Matrix.\n 1.0 0.0\n\n 0.0 1.0\n**********\nafter\n"
    "\nHere are the R2 values\n R2 0.25\n";

// "qtltestall.txt" of that model as the worker writes it from the library's
// tests.
const std::string kEffectTable =
    "Num   QTL1   QTL2       LR        Type\n--------------\n"
    " 1      1      X      10.0000   Additive\n"
    " 1      1      X       2.0000   Dominant\n"
    " 2      2      X      20.0000   Additive\n"
    " 2      2      X       4.0000   Dominant\n"
    " 3      1      2       5.0000      AA\n"
    " 3      1      2       1.0000      DD\n";

MimModel TwoQtlModel() {
  MimModel model;
  model.qtl.resize(2);
  CMimEpistasisRow pair = NewPair(0, 1);
  pair.flagAA = pair.flagDD = 1;
  model.pairs = {pair};
  return model;
}

TEST(MimModelSummaryTest, TheRebuiltReportJoinsItsPiecesInOrder) {
  const std::string report = WriteModelSummary(kModelText, "TABLE", "GENOTYPES");
  ASSERT_EQ(report.rfind("#    Result of MIM analysis for Model 1 of Trait 1\r\n#\r\n"
                         "#           Davozar AVI Veltrixian V2.5\r\n#\r\n"
                         "Model lnL = -10.0\r\n#\r\n#    Multiple Interval Mapping (MIM) Model\r\n",
                         0),
            0u);
  const std::size_t rule = report.find(std::string(95, '#') + "\r\n\r\n\r\n\r\n");
  const std::size_t table = report.find(std::string(117, '-') + "\r\nTABLE\r\n\r\n");
  const std::size_t matrix = report.find(
      "\r\n            This is the Variance-Covariance Matrix.\r\n\r\n1.0 0.0\r\n0.0 1.0\r\n"
      "**********\r\n\r\n            Here are the R2 values\r\n\r\nR2 0.25\r\n\r\n\r\n"
      "Genotypic value (Equation 14)");
  const std::size_t genotypes = report.find(
      "the population mean\r\n\r\nGENOTYPES");
  EXPECT_NE(rule, std::string::npos);
  EXPECT_GT(table, rule);
  EXPECT_GT(matrix, table);
  EXPECT_GT(genotypes, matrix);
  EXPECT_TRUE(report.ends_with("GENOTYPES"));
  EXPECT_EQ(report.find("after"), std::string::npos);
}

TEST(MimModelSummaryTest, EffectTestsBecomeLodsInTheLibrarysTable) {
  MimModel model = TwoQtlModel();
  ReadTestAllEffects(kEffectTable, model);
  EXPECT_EQ(model.qtl[0].statistics[0], 10.0);
  EXPECT_EQ(model.qtl[1].statistics[1], 4.0);
  EXPECT_EQ(model.pairs[0].statistics[0], 5.0);
  EXPECT_EQ(model.pairs[0].statistics[3], 1.0);

  std::string text = kModelText;
  PatchSummaryLods(text, model, true);
  // LR 10 gives 2.17 in six characters in a QTL row; every additive and
  // dominance row of the two QTL is patched.
  EXPECT_NE(text.find("    1     Additive        1      20.10      0.5000        2.17     1.0000"),
            std::string::npos);
  EXPECT_NE(text.find("    1     Dominant        1      20.10      0.1000        0.43"),
            std::string::npos);
  EXPECT_NE(text.find("    2     Additive        2      30.10     -0.8000        4.34"),
            std::string::npos);
  EXPECT_NE(text.find("    2     Dominant        2      30.10      0.0500        0.87"),
            std::string::npos);
  // Pair rows in seven characters; a pair the model lacks stays as it was.
  EXPECT_NE(text.find("    1     *2    AA        1.085      0.2000"), std::string::npos);
  EXPECT_NE(text.find("    1     *2    DD        0.217      0.1000"), std::string::npos);
  EXPECT_NE(text.find("    1     *3    AD      9.9900"), std::string::npos);
  // Nothing outside the table changes.
  EXPECT_EQ(text.substr(text.find("This is")), kModelText.substr(kModelText.find("This is")));
}

TEST(MimModelSummaryTest, TheGraphTakesEveryEffectOfTheDetailedTable) {
  const std::string rule(117, '-');
  const std::string head =
      "Num   QTL1   QTL2     Type       Chromomsome  Position       Effect        LR    Score "
      "Statistics   Empirical P-Value\n" + rule + "\n";
  // Backcross: main effects, then a pair.
  const std::string backcross =
      head +
      " 1      1      X   Additive          1           20.1       0.5000      10.0000      9.0000"
      "       <0.0001\n"
      " 2      2      X   Additive          2           30.1      -0.8000      20.0000     18.0000"
      "        0.0010\n"
      " 3      1      2      AA                                     0.2000      5.0000      4.0000"
      "        0.0200\n" + rule + "\n";
  EXPECT_EQ(GraphEffectSection(backcross, false),
            "-startme\n"
            "0 0   20.1 10.000000 0.500000 Additive\n"
            "1 1   30.1 20.000000 -0.800000 Additive\n"
            "-endm\n"
            "-1 0 1 5.000000 0.200000 AA\n"
            "-ende\n");
  // F2: the dominance line follows its QTL's line, the combined test is left
  // out; without pairs there is no "-endm".
  const std::string f2 =
      head +
      " 1      1      X   Additive          1           20.1       0.5000      10.0000      9.0000"
      "       <0.0001\n"
      " 1      1      X   Dominant                              0.1000       2.0000      1.5000"
      "        0.3000\n"
      " 1      1      X   ADD+DOM                                            12.0000     11.0000"
      "       <0.0001\n" + rule + "\n";
  EXPECT_EQ(GraphEffectSection(f2, true),
            "-startme\n"
            "0 0   20.1 10.000000 0.500000 Additive\n"
            "0 0   20.1 2.000000 0.100000 Dominant\n"
            "-ende\n");
}

}  // namespace
