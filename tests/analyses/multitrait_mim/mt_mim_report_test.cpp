// The report and the dump sections on a fixture whose fit is known in closed
// form: four backcross individuals, the QTL on a typed marker, so that the
// fit is the least-squares fit (effects 4 and 3, means 4 and 3.5, residual
// covariance [[1, .5], [.5, .5]]).

#include <gtest/gtest.h>

#include <cmath>

#include "analyses/multitrait_mim/mt_mim_model.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "mt_mim_fixture.h"
#include "scratch_folder.h"

namespace {

// The QTL stands on marker 1, with codes 1, 1, 0, 0. Trait 1 averages 2 under code 1 and 6 under
// code 0: effect 4, mean 4. Trait 2 averages 2 and 5: effect 3, mean 3.5. The residuals (-1, 1,
// -1, 1) and (0, 0, -1, 1), with sums divided by 4, give variances 1 and 0.5 and covariance 0.5.
MimFixture FourIndividuals() {
  MimFixture fixture = TypedFixture({0.0, 10.0}, {{1, 1, 0, 0}, {0, 1, 1, 0}}, false);
  fixture.traits = {{1, 3, 5, 7}, {2, 2, 4, 6}};
  return fixture;
}

// Holds one model with its QTL placed but not yet fitted; each test makes its own Fit and
// DumpToFile calls. Members are destroyed in reverse order, so the model goes before the data
// block it points to, and the scratch folder goes last.
class MtMimReportTest : public ::testing::Test {
 protected:
  MtMimReportTest() : folder_("mtmim-report"), test_(MakeMtMimData(FourIndividuals(), {0, 1})) {
    model_ = std::make_unique<CMtMimModel>(counts_, &test_.data, "dump.txt");
    model_->SetQtlPositions(0, &chromosome_, &position_);
  }

  ScratchFolder folder_;
  MtMimTestData test_;
  const int counts_[1] = {1};
  const int chromosome_ = 0;
  const double position_ = 0.0;
  std::unique_ptr<CMtMimModel> model_;
};

// Mean minus or plus half the effect: 4 - 2 and 3.5 - 1.5 for the two individuals with code 1, 4 +
// 2 and 3.5 + 1.5 for the others. The marker is typed, so updated and original PI give the same
// table.
constexpr char kGenotypicValues[] =
    "    2.000000     2.000000 \n"
    "    2.000000     2.000000 \n"
    "    6.000000     5.000000 \n"
    "    6.000000     5.000000 \n";

// Sums of squares 20 and 11 and cross product 14, each over 4. They split into genetic plus
// residual parts: 4 + 1, 2.25 + 0.5 and 3 + 0.5.
constexpr char kPhenotypic[] =
    "5.00000 3.50000 \n"
    "3.50000 2.75000 \n";

TEST_F(MtMimReportTest, WritesTheReport) {
  model_->Fit(0, "report.txt");
  // The text is compared whole, so spacing and trailing blanks count. Genetic variances are the
  // squared effect over 4 (16/4 = 4, 9/4 = 2.25), the covariance is 4 * 3 / 4 = 3 and the
  // correlation 3 / sqrt(4 * 2.25) = 1. The coefficients of determination are 4/5 and 2.25/2.75 =
  // 0.818182; with one QTL, the per-effect and whole-model values agree.
  const std::string expected =
      std::string(
          "-------- Result of Mt-MIM analysis --------\n\n"
          "A. Estimation of parameters\n\nGenetic Effects\n-------------------\n"
          "\n====== Population 1 ======\n"
          "------ Trait 1 ------\n"
          " 1. Additive             4.000000\n"
          "------ Trait 2 ------\n"
          " 1. Additive             3.000000\n"
          "\n\nMeans\n-------------------\n\n"
          "(P - 1 and T - 1) =         4.000000\n"
          "(P - 1 and T - 2) =         3.500000\n"
          "\n\nB. Genotypic values for each individual\n\n"
          "\n====== Population 1 ======\n"
          "\nGenotypic values for each trait based on updated PI: (4 x 2)\n") +
      kGenotypicValues + "\nGenotypic values for each trait based on original PI: (4 x 2)\n" +
      kGenotypicValues +
      "\n\nC. Residual Variances\n"
      "\n====== Population 1 ======\n"
      "VAR Matrix <Trait * Trait>: (2 x 2)\n"
      "    1.000000     0.500000 \n"
      "    0.500000     0.500000 \n"
      "\n\nD. Phenotypic Variancs\n"
      "\n--------------------------------------------\n"
      "population - 1: \n"
      "\nBase on population mean: (2 x 2)\n" +
      kPhenotypic + "\nBase on estimated mean: (2 x 2)\n" + kPhenotypic +
      "\n\nE. Genetic Variances and covariances\n"
      "\n====== Population 1 ======\n"
      "------ Trait 1 ------\n"
      "GV-COV Matrix: (1 x 1)\n4.000000 \n"
      "------ Trait 2 ------\n"
      "GV-COV Matrix: (1 x 1)\n2.250000 \n"
      "\n--------------------------------------------\n"
      "population - 1: \n"
      "Qgtt Matrix: (2 x 2)\n4.000000 3.000000 \n3.000000 2.250000 \n"
      "rgtt Matrix: (2 x 2)\n1.000000 1.000000 \n1.000000 1.000000 \n"
      "\n\nF. Genetic Variances for each QTL effect\n"
      "\n====== Population 1 ======\n"
      "------ Trait 1 ------\n 1       4.000000\n"
      "------ Trait 2 ------\n 1       2.250000\n"
      "\n\nG. Variance explained by each QTL effect\n"
      "\n====== Population 1 ======\n"
      "------ Trait 1 ------\n 1       4.000000\n"
      "------ Trait 2 ------\n 1       2.250000\n"
      "\n\nH. Coefficient of determination of each QTL effect\n"
      "\n====== Population 1 ======\n"
      "------ Trait 1 ------\n 1       0.800000\n"
      "------ Trait 2 ------\n 1       0.818182\n"
      "\n\nI. Coefficient of determination of the MIM model\n"
      "\n====== Population 1 ======\n"
      "        0.800000         0.818182 \n"
      "\n-End\n";
  EXPECT_EQ(ReadTextFileChars("report.txt"), expected);
  model_->Fit(0, "report.txt");  // the report replaces the file
  EXPECT_EQ(ReadTextFileChars("report.txt"), expected);
}

TEST_F(MtMimReportTest, AppendsTheDumpSections) {
  // The model terms need no fit, so they can be written first; the later sections are appended in
  // call order, not in the order of their numbers.
  model_->DumpToFile(13, 0);
  model_->Fit(1, "");
  for (int section : {12, 10, 11, 14, 15}) model_->DumpToFile(section, model_->m_iterations);
  // Four individuals with residuals whose quadratic forms are all 2.
  const double logL = -4 * std::log(6.283185307) - 2 * std::log(0.25) - 4;
  EXPECT_EQ(model_->m_iterations, 3);
  // With four individuals and two traits the terms are -4 log(2 pi), -(4/2) log(det) with det = 1
  // * 0.5 - 0.5^2 = 0.25, and minus half the summed forms, 8/2 = 4: about -8.579. The <3> is the
  // iteration count given to DumpToFile.
  const std::string expected = "QTL(1): ( 1,  0.00)  " + FormatText("\nlogLkVal = %f <3>\n", logL) +
                               "\n*** Effects ***\npopulation - 1: \n"
                               "T 1:       4.0000 \n"
                               "T 2:       3.0000 \n"
                               "\nNew Mean & Variance\npopulation - 1: \n"
                               "mean:     4.0000     3.5000 \n"
                               "V^2: (2 x 2)\n"
                               "    1.000000     0.500000 \n"
                               "    0.500000     0.500000 \n"
                               "\n--------------------------------------------\n"
                               "population - 1: \n"
                               "Qgtt Matrix: (2 x 2)\n4.00000 3.00000 \n3.00000 2.25000 \n"
                               "rgtt Matrix: (2 x 2)\n1.00000 1.00000 \n1.00000 1.00000 \n"
                               "\n\n Phenotypic Varianc Estimation\n"
                               "\n--------------------------------------------\n"
                               "population - 1: \n"
                               "Base on population mean: (2 x 2)\n" +
                               kPhenotypic + "Base on estimated mean: (2 x 2)\n" + kPhenotypic +
                               "\n\n Ratio of Qgtt to Phenotypic Varianc\n"
                               "\n--------------------------------------------\n"
                               "population - 1: \n"
                               "\nBase on population mean\n0.8000  0.8182  "
                               "\n\nBase on estimated mean\n0.8000  0.8182  \n"
                               "   1.00000\n";
  EXPECT_EQ(ReadTextFileChars("dump.txt"), expected);
}

TEST_F(MtMimReportTest, WritesTheBasicInformationToItsOwnFile) {
  model_->DumpToFile(0, 0);
  EXPECT_EQ(ReadTextFileChars("dump.txt"), "");
  // X shows 2 minus the fixture's genotype code: individual 1 has codes 1 and 0 at the two markers
  // and prints as "1 2".
  EXPECT_EQ(ReadTextFileChars("MtMIMOutBasInfo.txt"),
            "chr_num = 1\n"
            "mk_num (for each chr)\n2  \n\n"
            "0.00  10.00  \n\n"
            "--------------------------------------------\n"
            "population - 1: \n"
            "   1   1.000000  2.000000  \n"
            "   2   3.000000  2.000000  \n"
            "   3   5.000000  4.000000  \n"
            "   4   7.000000  6.000000  \n"
            "X: (4 x 2)\n1 2 \n1 1 \n2 1 \n2 2 \n");
}

TEST(MtMimModelTermsTest, ListTheQtlAndIncludedPairsOfEveryPopulation) {
  ScratchFolder folder("mtmim-terms");
  MimFixture fixture = TypedFixture({0.0, 30.0}, {{0, 1}, {1, 0}}, false);
  fixture.traits = {{1, 2}};
  const auto source = fixture.Build();
  // Both entries select population 0 with its first trait, so two model populations come from one
  // data set without a population table.
  CMtMimSelection selection{2, {0, 0}, {1, 1}, {{0}, {0}}};
  CMtMimData data;
  ASSERT_EQ(BuildMtMimData(*source, data, selection), 0);
  const int counts[] = {3, 2};
  CMtMimModel model(counts, &data, "terms.txt");
  // Population 1 takes pairs (1,2) and (2,3) and drops (1,3); population 2 drops its only pair, so
  // its line has no AA part.
  model.SetEpistasis({{{1, 0, 1}}, {{0}}});
  const int chromosomes[] = {0, 0, 0};
  const double first[] = {5.0, 15.0, 25.0};
  const double second[] = {1.5, 7.25};
  model.SetQtlPositions(0, chromosomes, first);
  model.SetQtlPositions(1, chromosomes, second);
  model.DumpToFile(13, 0);
  EXPECT_EQ(ReadTextFileChars("terms.txt"),
            "\nP 1 -> QTL(3): ( 1,  5.00)  ( 1, 15.00)  ( 1, 25.00)  AA(2): ( 1, 2)( 2, 3)"
            "\nP 2 -> QTL(2): ( 1,  1.50)  ( 1,  7.25)  ");

  fixture.cross = "SF2";
  fixture.classes = 3;
  const auto intercross = fixture.Build();
  // A second data block, because the first model still exists and was built on the first one.
  CMtMimData f2;
  selection.popnum = 1;
  ASSERT_EQ(BuildMtMimData(*intercross, f2, selection), 0);
  // counts + 1 skips the 3, so this model has two QTL, matching the two positions in second.
  CMtMimModel f2Model(counts + 1, &f2, "f2.txt");
  // Each of the four pair kinds lists the single pair (1,2); with one population the line has no
  // "P 1 ->" prefix.
  f2Model.SetAllEpistasis(1);
  f2Model.SetQtlPositions(0, chromosomes, second);
  f2Model.DumpToFile(13, 0);
  EXPECT_EQ(
      ReadTextFileChars("f2.txt"),
      "QTL(2): ( 1,  1.50)  ( 1,  7.25)  AA(1): ( 1, 2)AD(1): ( 1, 2)DA(1): ( 1, 2)DD(1): ( 1, 2)");
}

}  // namespace
