/*
 * Runs the half-sib MIM searches on small simulated backcrosses whose QTL are known, and checks
 * both the models found and the text files written. Most tests simulate a data set, let a search
 * write NewModel.txt in a scratch folder, and read that file back with the model reader, so
 * writer, reader and search are checked together. Log-likelihoods are confirmed by fitting the
 * same QTL again in a separate CMtMimModel. The remaining tests cover the criterion penalties, the
 * likelihood-ratio tables of the single effects and the optimisation of positions.
 */
#include "analyses/mim/half_sib/half_sib_mim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "analyses/mim/mim_model_text.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "mt_mim_simulation.h"
#include "scratch_folder.h"

namespace {

// Haldane's map function, the fraction the model file stores for a distance: 10 cM gives 0.5 * (1
// - exp(-0.2)) = 0.0906.
double Haldane(double cM) { return 0.5 * (1.0 - std::exp(-0.02 * cM)); }

// One trait of 150 backcross individuals on two chromosomes of six markers
// 10 cM apart, moved by a QTL at 20 cM of chromosome 1 and one at 30 cM of
// chromosome 2.
std::unique_ptr<CSourceData> TwoQtlCross() {
  SimulatedPopulation population;
  population.individuals = 150;
  population.traits = 1;
  population.qtl = {{0, 20.0, {2.0}}, {1, 30.0, {-1.6}}};
  return SimulatedDataSet(SimulatedMap{}, {population}, 31);
}

// What a test needs from a model file. criteria[0] is the log-likelihood and criteria[1] the
// criterion value, which stays 0 when the file leaves that field empty.
struct NewModel {
  int qtlCount = 0;
  CMimQtlRow qtl[kMimMaxQtlRows];
  double criteria[2] = {0, 0};
};

// Takes no path: NewModel.txt must already have been written by the running test. Epistasis rows
// are read because the reader asks for room for them, then dropped.
NewModel ReadNewModel(const CSourceData& source) {
  NewModel model;
  int pairCount = 0;
  CMimEpistasisRow pairs[kMimMaxPairRows];
  ReadNewModelFile(model.qtlCount, model.qtl, pairCount, pairs, source, model.criteria);
  return model;
}

// Chromosomes count from 0 and positions are in cM. Nothing checks the length, so the pairs must
// fit the list's arrays.
MtMimQtlList List(const std::vector<std::pair<int, double>>& qtl) {
  MtMimQtlList list;
  list.count = static_cast<int>(qtl.size());
  for (size_t q = 0; q < qtl.size(); ++q) {
    list.chrom[q] = qtl[q].first;
    list.pos[q] = qtl[q].second;
  }
  return list;
}

TEST(CriterionPenaltyTest, PenaltyOfEachCriterion) {
  const double ln = std::log(100.0);
  const struct {
    // With n = 100, ln is 4.605. Code 6 scales ln n by x / 10, so x = 4 gives 1.842; the other
    // codes ignore x, and the codes 0 and 7 fall back to the penalty of code 1.
    int code;
    double x;
    double expected;
  } cases[] = {{1, 0, ln},       {2, 0, 2.0},    {3, 0, 2 * std::log(ln)},
               {4, 0, 2 * ln},   {5, 0, 3 * ln}, {6, 10, ln},
               {6, 4, 0.4 * ln}, {0, 0, ln},     {7, 3, ln}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(CriterionPenalty(c.code, 100, c.x), c.expected) << c.code;
}

TEST(WriteNewModelFileTest, WritesTheFittedModelTheTraitAndTheTime) {
  ScratchFolder folder("halfsib-newmodel");
  // The header prints local time, so the zone is fixed for the given time stamp to read 13:32:19
  // on every machine; tzset makes the C library take up the new value.
  setenv("TZ", "UTC", 1);
  tzset();
  const auto source = TwoQtlCross();
  source->m_traits[0].m_name = "Yield";
  // The last two QTL lie on a marker and on the last marker: they stay there.
  const int chromosomes[] = {0, 1, 0, 1};
  // With markers every 10 cM from 0, 23.0 lies in the interval of marker 3, 3 cM from its left end
  // and 7 from its right. 20.0 sits on marker 3 and gives a left fraction of 0, while 50.0 is the
  // sixth and last marker, so it is written as interval 5 with a right fraction of 0.
  const double positions[] = {23.0, 31.5, 20.0, 50.0};
  const double additive[] = {1.25, -0.5, 0.25, 0.125};
  WriteNewModelFile(0, *source, -210.123456, 4, chromosomes, positions, additive, 433.5,
                    1190122339);
  // Chromosomes, markers and QTL are numbered from 1 in the file though the arrays count from 0,
  // and the log-likelihood is rounded to four decimals, -210.1235.
  const std::string expected =
      "#       71450316   -filetype Locigen.out \n#\n#\tQTL Veltrixian v. 1.15c, May 2001\n"
      "#\tThis output file (NewModel.txt) was created by Mulscan...\n#\n"
      "#\tIt is 13:32:19 on Tuesday, 18 September 2007\n"
      "#\n#\n#\n#\n-start model\n#\n"
      "#  The model defined here is in Locigen.out format and can be used as\n"
      "#  an input model for Popugen or for another run of Mulscan.  Figprep will process it as "
      "well.\n"
      "#\n-t     1   is the number of traits\n#\n#\n"
      "-p      -210.1235    433.5000    is the model's log likelihood and BIC value\n"
      "#\n#\n\n-k    4\n# for trait -named Yield which is  -number     1\n#\n"
      "#      #  ..Chrom..Markr.    .RecombiL.    .RecombiR.    .Additive.    .Dominance\n" +
      FormatText("-l     1      1      3      %f     %f     1.2500000        0.0000\n",
                 Haldane(3.0), Haldane(7.0)) +
      FormatText("-l     2      2      4      %f     %f     -0.5000000        0.0000\n",
                 Haldane(1.5), Haldane(8.5)) +
      FormatText("-l     3      1      3      0.000000     %f     0.2500000        0.0000\n",
                 Haldane(10.0)) +
      FormatText("-l     4      2      5      %f     0.000000     0.1250000        0.0000\n",
                 Haldane(10.0)) +
      "#\n#   QTL1   QTL2   Type       Value  \n#\n#\n#********* ********* ********* ********* \n"
      "#\n#\n#End of this block of information\n#\n-end model\n#\n";
  EXPECT_EQ(ReadTextFileChars("NewModel.txt"), expected);

  // Without a criterion value its field stays empty; the model still reads.
  WriteNewModelFile(0, *source, -210.123456, 4, chromosomes, positions, additive, std::nullopt,
                    1190122339);
  const std::string text = ReadTextFileChars("NewModel.txt");
  EXPECT_NE(text.find("-p      -210.1235        is the model's"), std::string::npos);
  const NewModel model = ReadNewModel(*source);
  ASSERT_EQ(model.qtlCount, 4);
  EXPECT_NEAR(model.criteria[0], -210.1235, 1e-9);
  EXPECT_EQ(model.criteria[1], 0.0);
  // The file holds fractions to six decimals rather than positions. An error of 5e-7 in a fraction
  // moves a position by up to 100 * 5e-7 / (1 - 2r), about 6e-5 cM at the 10 cM interval's end,
  // which the tolerance covers.
  for (int q = 0; q < 4; ++q) EXPECT_NEAR(model.qtl[q].position, positions[q], 1e-4) << q;
  EXPECT_EQ(model.qtl[1].chromosome, 1);
  EXPECT_NEAR(model.qtl[0].additive, 1.25, 1e-9);
}

TEST(ForwardSelectModelTest, FindsBothQtlAndStops) {
  ScratchFolder folder("halfsib-forward");
  const auto source = TwoQtlCross();
  // Code 4 charges 2 ln(150) = 10.02 for each QTL, so a QTL has to raise twice the log-likelihood
  // by more than that to stay.
  const double threshold = CriterionPenalty(4, 150, 0.0);
  HalfSibSearchProgress progress;
  ForwardSelectModel(threshold, 0, *source, 2.0, &progress);
  const NewModel model = ReadNewModel(*source);
  ASSERT_EQ(model.qtlCount, 2);
  EXPECT_EQ(model.qtl[0].chromosome, 0);
  EXPECT_NEAR(model.qtl[0].position, 20.0, 4.0);
  EXPECT_NEAR(model.qtl[0].additive, 2.0, 0.5);
  EXPECT_EQ(model.qtl[1].chromosome, 1);
  EXPECT_NEAR(model.qtl[1].position, 30.0, 4.0);
  EXPECT_NEAR(model.qtl[1].additive, -1.6, 0.5);
  EXPECT_EQ(progress.chromosome, 2);
  // The log-likelihood and criterion of the two-QTL model handed back: a
  // fit of that model gives them again.
  CMtMimData data;
  // A return of 0 means the data were built, and the model below must not be made without them.
  ASSERT_EQ(BuildMtMimData(*source, data, CMtMimSelection{1, {0}, {1}, {{0}}}), 0);
  const int counts[] = {2};
  CMtMimModel refit(counts, &data, "rlt.txt");
  const int chromosomes[] = {0, 1};
  const double positions[] = {model.qtl[0].position, model.qtl[1].position};
  // Positions read from the file carry the rounding of its fractions, so they are brought back to
  // the nearest half cM: 20.00003 becomes 20.0.
  const double positionsOnGrid[] = {std::round(2 * positions[0]) / 2,
                                    std::round(2 * positions[1]) / 2};
  refit.SetQtlPositions(0, chromosomes, positionsOnGrid);
  const double logL = refit.Fit(0, "");
  EXPECT_NEAR(model.criteria[0], logL, 0.05);
  // The criterion is -2 logL plus one penalty per QTL, here 2 * 10.02 = 20.04 for two QTL.
  EXPECT_NEAR(model.criteria[1], -2 * model.criteria[0] + 2 * threshold, 1e-3);

  // A threshold no QTL reaches: no QTL, the trait's own log-likelihood.
  ForwardSelectModel(1e6, 0, *source, 2.0, nullptr);
  EXPECT_NE(ReadTextFileChars("NewModel.txt").find("\n-k    0\n"), std::string::npos);
  EXPECT_EQ(ReadTextFileChars("NewModel.txt").find("\n-l "), std::string::npos);
}

// On half-sib data every candidate fit takes its probabilities from the grid;
// a grid of the backcross's own probabilities gives the backcross's model.
TEST(ForwardSelectModelTest, HalfSibGridOfTheBackcrossProbabilitiesGivesItsModel) {
  ScratchFolder folder("halfsib-grid");
  const double threshold = CriterionPenalty(4, 150, 0.0);
  const auto backcross = TwoQtlCross();
  ForwardSelectModel(threshold, 0, *backcross, 2.0, nullptr);
  const NewModel expected = ReadNewModel(*backcross);
  // The same map, population and last argument give the same simulated cross again, so the grid is
  // the one difference between the two searches.
  const auto halfSib = TwoQtlCross();
  AddHalfSibGrid(*halfSib);
  ForwardSelectModel(threshold, 0, *halfSib, 2.0, nullptr);
  const NewModel model = ReadNewModel(*halfSib);
  ASSERT_EQ(expected.qtlCount, 2);
  ASSERT_EQ(model.qtlCount, 2);
  for (int q = 0; q < 2; ++q) {
    EXPECT_EQ(model.qtl[q].chromosome, expected.qtl[q].chromosome) << q;
    EXPECT_NEAR(model.qtl[q].position, expected.qtl[q].position, 1e-6) << q;
    EXPECT_NEAR(model.qtl[q].additive, expected.qtl[q].additive, 1e-5) << q;
  }
  EXPECT_NEAR(model.criteria[0], expected.criteria[0], 1e-3);
}

TEST(ForwardAddQtlTest, AddsTheSecondQtlOrHandsTheModelBack) {
  ScratchFolder folder("halfsib-add");
  const auto source = TwoQtlCross();
  // The arrays are full size because the search writes the new QTL into the slot after those
  // passed in, here index 1.
  int chromosomes[kMtMimMaxQtl] = {0};
  double positions[kMtMimMaxQtl] = {20.0};
  ForwardAddQtl(CriterionPenalty(1, 150, 0.0), 0, *source, 1.0, 1, chromosomes, positions, nullptr);
  NewModel model = ReadNewModel(*source);
  ASSERT_EQ(model.qtlCount, 2);
  EXPECT_EQ(chromosomes[1], 1);
  EXPECT_NEAR(positions[1], 30.0, 4.0);
  EXPECT_EQ(model.qtl[1].chromosome, 1);

  // Not taken: the arrays keep the scanned QTL, the file the one-QTL model.
  positions[1] = 0.0;
  // Position 1 was cleared just before, so the 30 cM expected next shows that this call scanned
  // and stored the QTL even though the huge threshold kept it out of the model.
  ForwardAddQtl(1e6, 0, *source, 1.0, 1, chromosomes, positions, nullptr);
  EXPECT_NEAR(positions[1], 30.0, 4.0);
  model = ReadNewModel(*source);
  ASSERT_EQ(model.qtlCount, 1);
  EXPECT_NEAR(model.qtl[0].position, 20.0, 1e-4);
  EXPECT_NEAR(model.qtl[0].additive, 2.0, 0.5);
  CMtMimData data;
  ASSERT_EQ(BuildMtMimData(*source, data, CMtMimSelection{1, {0}, {1}, {{0}}}), 0);
  const int counts[] = {1};
  CMtMimModel one(counts, &data, "rlt.txt");
  const int chromosome = 0;
  const double position = 20.0;
  one.SetQtlPositions(0, &chromosome, &position);
  // The file rounds the log-likelihood to four decimals, an error of up to 5e-5, so the tolerance
  // cannot be much tighter.
  EXPECT_NEAR(model.criteria[0], one.Fit(0, ""), 1e-4);
}

// Chromosomes of two markers 0.05 cM apart leave no candidate: the new QTL
// is kept at chromosome 1's first marker, on the map wherever it begins.
TEST(ForwardAddQtlTest, WithoutACandidateKeepsTheQtlAtTheFirstMarker) {
  ScratchFolder folder("halfsib-nocandidate");
  SimulatedMap map;
  map.markers = 2;
  map.spacing = 0.05;
  SimulatedPopulation population;
  population.individuals = 60;
  population.traits = 1;
  population.qtl = {{0, 0.0, {1.0}}};
  // The second start puts the first marker away from 0, so a fallback to position 0 instead of the
  // marker would show.
  for (const double start : {0.0, 3.3}) {
    SCOPED_TRACE(start);
    const auto source = SimulatedDataSet(map, {population}, 7);
    MoveChromosomes(*source, {start, start + 2.0});
    // Both starting values differ from the expected result, chromosome 0 at its first marker, so
    // the checks pass only if the call fills them in. The count passed is 0, hence slot 0.
    int chromosomes[kMtMimMaxQtl] = {1};
    double positions[kMtMimMaxQtl] = {-1.0};
    ForwardAddQtl(CriterionPenalty(1, 60, 0.0), 0, *source, 1.0, 0, chromosomes, positions,
                  nullptr);
    EXPECT_EQ(chromosomes[0], 0);
    // Exact equality holds only if the marker's position is taken over as it is, not worked out
    // again from fractions.
    EXPECT_EQ(positions[0], start);
    // The arrays receive the fallback position, yet the model file lists no QTL.
    EXPECT_EQ(ReadNewModel(*source).qtlCount, 0);
  }
}

TEST(HalfSibEffectTestsTest, WritesTheDenseTableAndTheSparseBlocks) {
  ScratchFolder folder("halfsib-effects");
  const auto source = TwoQtlCross();
  CMtMimData data;
  ASSERT_EQ(BuildMtMimData(*source, data, CMtMimSelection{1, {0}, {1}, {{0}}}), 0);
  const int counts[] = {3};
  // The first two are the simulated QTL; the third lies on chromosome 2 where nothing was
  // simulated, so its effect should test as negligible.
  const std::vector<MtMimQtlList> qtl = {List({{0, 20.0}, {1, 30.0}, {1, 50.0}})};
  CMtMimModel dense(counts, &data, "rltfname.txt");
  WriteEffectTestsDense(dense, qtl, {});
  const std::string table = ReadTextFileChars(kEffectTestFileName);
  // rfind with start 0 can match only at the beginning, so this checks that the file opens with
  // the heading.
  EXPECT_EQ(table.rfind("Num   QTL1   QTL2       LR        Type\n--------------\n", 0), 0u);
  std::vector<double> lr;
  for (int k = 1; k <= 3; ++k) {
    // A main effect has an X in place of a second QTL. The LR follows in a field ten characters
    // wide, then the twelve characters of the type and line end, which is why the check below
    // skips ten.
    const std::string row = FormatText("\n%2d     %2d      X   ", k, k);
    const size_t at = table.find(row);
    ASSERT_NE(at, std::string::npos) << k;
    lr.push_back(std::strtod(table.c_str() + at + row.size(), nullptr));
    EXPECT_EQ(table.substr(at + row.size() + 10, 12), "   Additive\n");
  }
  EXPECT_GT(lr[0], 40.0);
  EXPECT_GT(lr[1], 20.0);
  EXPECT_LT(lr[2], 10.0);  // the QTL at 50 cM of chromosome 2 moves nothing
  // An effect held at 0 leaves the model without its QTL: each LR is twice
  // the gain of the full model over the two-QTL model of the other QTL.
  CMtMimModel whole(counts, &data, "rlt.txt");
  // The full model is fitted in its own object, so the comparison does not depend on what the
  // table writer left in the dense model.
  whole.SetQtlPositions(0, qtl[0].chrom.data(), qtl[0].pos.data());
  const double full = whole.Fit(0, "");
  for (int k = 0; k < 3; ++k) {
    std::vector<std::pair<int, double>> others;
    for (int q = 0; q < 3; ++q)
      if (q != k) others.push_back({qtl[0].chrom[q], qtl[0].pos[q]});
    const int two[] = {2};
    // The reduced model is built with two QTL from the start instead of holding an effect at 0,
    // which makes it an independent route to the same likelihood.
    CMtMimModel without(two, &data, "rlt.txt");
    const MtMimQtlList list = List(others);
    without.SetQtlPositions(0, list.chrom.data(), list.pos.data());
    EXPECT_NEAR(lr[k], 2.0 * (full - without.Fit(0, "")), 1e-3) << k;
  }
  // The whole model's sections went to the models' report file.
  EXPECT_NE(ReadTextFileChars("rltfname.txt").find("\n*** Effects ***\n"), std::string::npos);

  // The sparse run writes to the same effect-test file, so the dense table had to be read into a
  // string before this point.
  CMtMimSparseModel sparse(counts, &data, "rltfname.txt");
  WriteEffectTestsSparse(sparse, qtl, {});
  const std::string blocks = ReadTextFileChars(kEffectTestFileName);
  EXPECT_EQ(
      blocks.rfind("\n========== Final Model <WHOLE> ==========\n\npopulation number is 1\n", 0),
      0u);
  // The heading names population, trait and effect counted from 1, so E-3 is the test of the QTL
  // without an effect.
  EXPECT_NE(blocks.find("\n=========== Model <P-1,T-1,E-3> = 0.0 ===========\n"),
            std::string::npos);
  EXPECT_EQ(blocks.find("\n********** LR (LOD) = ", blocks.rfind("\n********** LR (LOD) = ") + 1),
            std::string::npos);
  // At least one LR line has to stand before the heading of the third effect.
  EXPECT_GE(blocks.find("\n=========== Model <P-1,T-1,E-3>"), blocks.find("LR (LOD) = "));
}

TEST(HalfSibPositionsTest, OptimisationMovesAQtlBackAndFitsTheWholeModel) {
  ScratchFolder folder("halfsib-positions");
  const auto source = TwoQtlCross();
  CMtMimData data;
  ASSERT_EQ(BuildMtMimData(*source, data, CMtMimSelection{1, {0}, {1}, {{0}}}), 0);
  const int counts[] = {2};
  CMtMimModel model(counts, &data, "rltfname.txt");
  // The first QTL starts 5 cM from its simulated place and the second starts on its own, so the
  // first is the one that has to move.
  std::vector<MtMimQtlList> qtl = {List({{0, 25.0}, {1, 30.0}})};
  // The search changes the positions in qtl in place and returns the log-likelihood that the model
  // also keeps.
  const double logL = OptimizeMtQtlPositions(model, qtl, {}, "rltfname.txt", *source, 1.0);
  EXPECT_NEAR(qtl[0].pos[0], 20.0, 3.0);
  EXPECT_EQ(logL, model.logLkVal);
  const std::string report = ReadTextFileChars("rltfname.txt");
  // The iteration count is read from the model after the search, so the report line has to come
  // from the fit the model still holds.
  EXPECT_NE(report.find(FormatText("\nlogLkVal = %f <%d>\n", logL, model.m_iterations)),
            std::string::npos);
  int rules = 0;
  const std::string rule = "\n-------------------------------------------------------\n";
  // The rule starts and ends with a line break. Searching again from one character further on, not
  // from the rule's end, also counts two rules that share a break.
  for (size_t at = report.find(rule); at != std::string::npos; at = report.find(rule, at + 1))
    ++rules;
  EXPECT_EQ(rules, 2);
}

}  // namespace
