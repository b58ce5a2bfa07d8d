#include "analyses/mim/mim_model_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "../../foundation/in_scratch_folder.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "mim_fixture.h"
#include "platform/headless_services.h"

namespace {

// Two chromosomes: markers at 0, 10, 20 and at 0, 15, 40 cM.
MimFixture TwoChromosomes(const char* mapFunction) {
  MimFixture fixture;
  fixture.mapFunction = mapFunction;
  fixture.positions = {{0.0, 10.0, 20.0}, {0.0, 15.0, 40.0}};
  fixture.genotypes.assign(2, std::vector<std::vector<std::string>>(3, {"AA", "Aa"}));
  fixture.traits = {{1.0, 2.0}, {3.0, 4.0}};
  fixture.traitNames = {"height", "weight"};
  return fixture;
}

CMimQtlRow Qtl(int chromosome, double position, double additive, double dominance) {
  CMimQtlRow row;
  row.chromosome = chromosome;
  row.position = position;
  row.additive = additive;
  row.dominance = dominance;
  return row;
}

class MimModelTextTest : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    platform::HeadlessDesktop().Reset();
  }
  void TearDown() override {
    platform::HeadlessDesktop().Reset();
    InScratchFolder::TearDown();
  }
};

const char kGoldenModel[] =
    "#      494622685   -filetype Locigen.out \n"
    "#\n"
    "#\tQTL Veltrixian v. 1.17e, 27 August 2003\n"
    "#\tThis output file (mletestPhase1.mqt) was created by MULSCAN.EXE...\n"
    "#\n"
    "#\tIt is 14:22:50 on Monday, 07 May 2001\n"
    "#\n#\n#\n#\n"
    "-start model\n"
    "#\n"
    "#  The model defined here is in Locigen.out format and can be used as\n"
    "#  an input model for Popugen or for another run of Mulscan.  Figprep will process it as "
    "well.\n"
    "#\n"
    "-t     2   is the number of traits\n#\n#\n"
    "#\n-p     -123.456789    260.000000    is the model's log likelihood and BIC value\n"
    "#\n#\n#\n"
    "-k     2\n"
    "# for trait -named weight which is -number  2\n#\n"
    "#      #  .  .Chrom.    .Markr.    .RecombiL.    .RecombiR.    .Additive.    "
    ".Dominance\n"
    "-l\t 1\t 1\t 2\t 0.000999\t 0.089815\t    0.5000\t   -0.2500\n"
    "-l\t 2\t 2\t 2\t 0.110600\t 0.110600\t   -1.2346\t    0.0000\n"
    "#\n#   QTL1   QTL2   Type       Value\n"
    "-i     1      2     AA\t \t 0.3000\n"
    "-i     1      2     DD\t \t -0.1235\n"
    "#\n#\n#********* ********* ********* ********* \n#\n#\n#End of this block of "
    "information\n#\n-end model\n#\n";

TEST_F(MimModelTextTest, WritesTheModelTextExactly) {
  const auto source = TwoChromosomes("1").Build();
  const CMimQtlRow qtl[] = {Qtl(0, 10.0, 0.5, -0.25), Qtl(1, 27.5, -1.23456, 0.0)};
  CMimEpistasisRow pair;
  pair.qtl1 = 0;
  pair.qtl2 = 1;
  pair.flagAA = 1;
  pair.valueAA = 0.3;
  pair.flagDD = 1;
  pair.valueDD = -0.12346;
  pair.valueAD = 9.0;  // flag 0: not written
  ASSERT_TRUE(WriteMimModelFile(1, 2, qtl, 1, &pair, *source, -123.456789, 260.0));
  EXPECT_EQ(ReadWholeFile("mimrlt.eqt"), kGoldenModel);
}

TEST_F(MimModelTextTest, ReadsBackWhatWasWrittenWithinTheRounding) {
  for (const char* mapFunction : {"1", "2"}) {
    const auto source = TwoChromosomes(mapFunction).Build();
    // On a marker (moved 0.1 cM right), inside, on the last marker (moved
    // 0.1 cM left), inside the last interval.
    const CMimQtlRow qtl[] = {Qtl(0, 10.0, 0.5, 0.1), Qtl(1, 27.5, -1.25, 0.0),
                              Qtl(0, 20.0, 2.0, 0.0), Qtl(1, 35.0, 0.125, 0.5)};
    CMimEpistasisRow pairs[2];
    pairs[0].qtl1 = 0;
    pairs[0].qtl2 = 3;
    pairs[0].flagAD = 1;
    pairs[0].valueAD = 0.75;
    pairs[1].qtl1 = 1;
    pairs[1].qtl2 = 2;
    pairs[1].flagDA = 1;
    pairs[1].valueDA = -0.5;
    ASSERT_TRUE(WriteMimModelFile(0, 4, qtl, 2, pairs, *source, -1.0, 2.0, ""));
    CMimQtlRow read[kMimMaxQtlRows];
    CMimEpistasisRow readPairs[kMimMaxPairRows];
    int qtlCount = 0;
    int pairCount = 0;
    ASSERT_EQ(ReadMimModelFile(*source, qtlCount, read, pairCount, readPairs), 1);
    ASSERT_EQ(qtlCount, 4);
    const double expected[] = {10.1, 27.5, 19.9, 35.0};
    for (int q = 0; q < 4; ++q) {
      EXPECT_EQ(read[q].chromosome, qtl[q].chromosome);
      // Six decimals of a fraction near 0.1 hold the distance to about 1e-4 cM.
      EXPECT_NEAR(read[q].position, expected[q], 2e-4) << mapFunction << " " << q;
      EXPECT_EQ(read[q].additive, qtl[q].additive);
      EXPECT_EQ(read[q].dominance, qtl[q].dominance);
    }
    ASSERT_EQ(pairCount, 2);
    EXPECT_EQ(readPairs[0].qtl2, 3);
    EXPECT_EQ(readPairs[0].flagAD, 1);
    EXPECT_EQ(readPairs[0].valueAD, 0.75);
    EXPECT_EQ(readPairs[0].flagAA + readPairs[0].flagDA + readPairs[0].flagDD, 0);
    EXPECT_EQ(readPairs[1].flagDA, 1);
    EXPECT_EQ(readPairs[1].valueDA, -0.5);

    // Beyond the last marker the text has rRight below 0; no model reads
    // a QTL off the map back.
    const CMimQtlRow beyond[] = {Qtl(1, 55.0, 0.125, 0.5)};
    ASSERT_TRUE(WriteMimModelFile(0, 1, beyond, 0, nullptr, *source, -1.0, 2.0, ""));
    std::string problem;
    EXPECT_EQ(ReadMimModelFile(*source, qtlCount, read, pairCount, readPairs, kMimModelFileName,
                               &problem),
              0);
    EXPECT_EQ(problem,
              "mimrlt.eqt, line 28: QTL 1: the position 55.0 cM lies off chromosome 2, which runs "
              "from 0.0 to 40.0 cM");
  }
}

TEST(PositionToIntervalTest, MapFunctionsGiveDifferentFractionsThatInvertExactly) {
  double rLeft[2] = {0.0, 0.0};
  for (const char* mapFunction : {"1", "2"}) {
    const auto source = TwoChromosomes(mapFunction).Build();
    int left = 0;
    double r = 0.0;
    double rRight = 0.0;
    const int kosambi = PositionToInterval(27.5, 1, left, r, rRight, *source);
    EXPECT_EQ(kosambi, mapFunction[0] == '2' ? 1 : 0);
    EXPECT_EQ(left, 2);
    EXPECT_NEAR(IntervalToPosition(2, left, r, *source), 27.5, 1e-12);
    rLeft[kosambi] = r;
  }
  EXPECT_NEAR(rLeft[0], 0.5 * (1 - std::exp(-0.25)), 1e-15);
  EXPECT_NEAR(rLeft[1], 0.5 * (1 - std::exp(-0.5)) / (1 + std::exp(-0.5)), 1e-15);
}

TEST_F(MimModelTextTest, ReadsNewModelCriteriaAndMergesPairLines) {
  const auto source = TwoChromosomes("1").Build();
  std::ofstream("NewModel.txt") << "-p 12.5 -40.25 is the model's\n-k 2\n"
                                << "-l 1 1 2 0.05 0.04 1.5 0.25\n-l 2 2 1 0.1 0.02 -0.5 0\n#\n"
                                << "-i 1 2 AA 0.5\n-i 1 2 DD -0.25\n-i 2 1 AD 0.125\n"
                                << "-end model\n-i 1 2 DA 4\n";
  CMimQtlRow qtl[kMimMaxQtlRows];
  CMimEpistasisRow pairs[kMimMaxPairRows];
  int qtlCount = 0;
  int pairCount = 0;
  double criteria[2] = {0, 0};
  ASSERT_EQ(ReadNewModelFile(qtlCount, qtl, pairCount, pairs, *source, criteria), 1);
  EXPECT_EQ(criteria[0], 12.5);
  EXPECT_EQ(criteria[1], -40.25);
  ASSERT_EQ(qtlCount, 2);
  EXPECT_NEAR(qtl[0].position, 10.0 - 50.0 * std::log(0.9), 1e-12);
  EXPECT_EQ(qtl[1].additive, -0.5);
  // (1, 2) collects AA and DD; (2, 1) is a pair of its own; after "-end"
  // nothing.
  ASSERT_EQ(pairCount, 2);
  EXPECT_EQ(pairs[0].flagAA, 1);
  EXPECT_EQ(pairs[0].flagDD, 1);
  EXPECT_EQ(pairs[0].flagAD + pairs[0].flagDA, 0);
  EXPECT_EQ(pairs[0].valueDD, -0.25);
  EXPECT_EQ(pairs[1].qtl1, 1);
  EXPECT_EQ(pairs[1].qtl2, 0);
  EXPECT_EQ(pairs[1].valueAD, 0.125);
}

TEST_F(MimModelTextTest, MalformedOrMissingTextsReadNothing) {
  const auto source = TwoChromosomes("1").Build();  // chromosome 1 has 3 markers
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {"-k 0\n-l\n", ""},  // no QTL
      {"-t 2\n", ""},      // no "-k"
      {"-k 2\n-l 1 1 2 0.05 0.04 1.5 0.25\n#\n-end model\n",
       "mimrlt.eqt, line 4: the model block ends after 1 of its 2 QTL lines"},  // a QTL line short
      // "-end model" closes the block: QTL lines behind it are none of the model's.
      {"-k 2\n#\n-end model\n-l 1 1 2 0.05 0.04 1.5 0.25\n-l 2 2 1 0.1 0.02 -0.5 0\n",
       "mimrlt.eqt, line 3: the model block ends after 0 of its 2 QTL lines"},
      {"-t 2\n-end model\n-k 1\n-l 1 1 2 0.05 0.04 1.5 0.25\n",
       "mimrlt.eqt, line 2: the model block ends before its QTL count \"-k\""},
      {"-k 1\n-l 1 1 1 0.05 0.04 1.5 0.25\n-l 2 1 2 0.05 0.04 1.5 0.25\n-end model\n",
       "mimrlt.eqt, line 3: a QTL line stands beyond the model's 1 QTL"},
      // Marker 2 of chromosome 1 (10 cM) and r = 0.45: 125.1 cM, past its end.
      {"-k 1\n-l 1 1 2 0.45 -0.4 1.5 0.25\n#\n",
       "mimrlt.eqt, line 2: QTL 1: the position 125.1 cM lies off chromosome 1, which runs from "
       "0.0 to 20.0 cM"},
      {"-k 31\n-l 1 1 2 0.05 0.04 1.5 0.25\n",
       "mimrlt.eqt, line 1: the QTL count 31 is more than a model holds (30)"},
      {"-k 1\n-l 1 3 2 0.05 0.04 1.5 0.25\n#\n",
       "mimrlt.eqt, line 2: QTL 1 is on chromosome 3; the map has 2"},
      {"-k 1\n-l 1 1 4 0.05 0.04 1.5 0.25\n#\n",
       "mimrlt.eqt, line 2: QTL 1 names marker 4, which begins no interval of chromosome 1"},
      // The last marker begins no interval: the QTL would lie past the end.
      {"-k 1\n-l 1 1 3 0.05 0.04 1.5 0.25\n#\n",
       "mimrlt.eqt, line 2: QTL 1 names marker 3, which begins no interval of chromosome 1"},
      {"-k 1\n-l 1 1 2 0.5 0.04 1.5 0.25\n#\n",
       "mimrlt.eqt, line 2: QTL 1 has the recombination fractions 0.5 (left, from 0 to 0.5) and "
       "0.04 (right, between -0.5 and 0.5)"},
      {"-k 1\n-l 1 1 2 -0.05 0.04 1.5 0.25\n#\n",
       "mimrlt.eqt, line 2: QTL 1 has the recombination fractions -0.05 (left, from 0 to 0.5) and "
       "0.04 (right, between -0.5 and 0.5)"},
      {"-k 1\n-l 1 1 2 0.05 0.04 nan 0.25\n#\n",
       "mimrlt.eqt, line 2: the effect \"nan\" is not a finite number"},
      {"-k 2147483648\n-l 1 1 2 0.05 0.04 1.5 0.25\n#\n",
       "mimrlt.eqt, line 1: the QTL count \"2147483648\" is not a whole number"},
      {"-k 2\n-l 1 1 2 0.05 0.04 1.5 0.25\n-l 2 2 1 0.1 0.02 -0.5 0\n#\n-i 2147483648 2 AA 0.2\n",
       "mimrlt.eqt, line 5: the QTL number \"2147483648\" is not a whole number"},
      {"-k 2\n-l 1 1 2 0.05 0.04 1.5 0.25\n-l 2 2 1 0.1 0.02 -0.5 0\n#\n-i 1 2 XY 0.2\n",
       "mimrlt.eqt, line 5: the pair type \"XY\" is none of AA, AD, DA and DD"},
      {"-k 2\n-l 1 1 2 0.05 0.04 1.5 0.25\n-l 2 2 1 0.1 0.02 -0.5 0\n#\n-i 1 3 AA 0.2\n",
       "mimrlt.eqt, line 5: the pair names QTL 3; the model has 2"},
  };
  CMimQtlRow qtl[kMimMaxQtlRows];
  CMimEpistasisRow pairs[kMimMaxPairRows];
  for (const auto& c : cases) {
    std::ofstream("mimrlt.eqt") << c.text;
    int qtlCount = -1;
    int pairCount = -1;
    std::string problem = "unset";
    EXPECT_EQ(ReadMimModelFile(*source, qtlCount, qtl, pairCount, pairs, kMimModelFileName, &problem),
              0)
        << c.text;
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(qtlCount, 0);
    EXPECT_EQ(pairCount, 0);
  }
  std::ofstream("NewModel.txt") << "-p nan 2\n-k 1\n-l 1 1 2 0.05 0.04 1.5 0.25\n#\n";
  double values[2] = {1, 1};
  int count = 0;
  int pairsRead = 0;
  std::string problem;
  EXPECT_EQ(ReadNewModelFile(count, qtl, pairsRead, pairs, *source, values, &problem), 0);
  EXPECT_EQ(problem, "NewModel.txt, line 1: the log-likelihood \"nan\" is not a finite number");
  std::ofstream("NewModel.txt") << "-k 1\n-l 1 1 2 0.05 0.04 1.5 0.25\n#\n";  // no "-p"
  double criteria[2] = {1, 1};
  int qtlCount = 0;
  int pairCount = 0;
  EXPECT_EQ(ReadNewModelFile(qtlCount, qtl, pairCount, pairs, *source, criteria), 0);
  std::remove("NewModel.txt");
  EXPECT_EQ(ReadNewModelFile(qtlCount, qtl, pairCount, pairs, *source, criteria), 0);
}

TEST_F(MimModelTextTest, ReadersTakeThirtyQtlAndFiftyPairsAndRefuseMore) {
  const auto source = TwoChromosomes("1").Build();
  // n QTL and a pair line for each of the first pairs (i, i + 1), (i, i + 2).
  const auto text = [](int qtl, int pairs) {
    std::string text = "-k " + std::to_string(qtl) + "\n";
    for (int q = 1; q <= qtl; ++q) text += "-l " + std::to_string(q) + " 1 1 0.01 0.05 1 0\n";
    text += "#\n";
    int written = 0;
    for (int i = 1; i < qtl && written < pairs; ++i) {
      for (int j = i + 1; j <= qtl && j <= i + 2 && written < pairs; ++j, ++written) {
        text += "-i " + std::to_string(i) + " " + std::to_string(j) + " AA 1\n";
      }
    }
    return text + "-end model\n";
  };
  CMimQtlRow qtl[kMimMaxQtlRows];
  CMimEpistasisRow pairs[kMimMaxPairRows];
  int qtlCount = 0;
  int pairCount = 0;
  std::ofstream("mimrlt.eqt") << text(30, 50);
  ASSERT_EQ(ReadMimModelFile(*source, qtlCount, qtl, pairCount, pairs), 1);
  EXPECT_EQ(qtlCount, 30);
  EXPECT_EQ(pairCount, 50);
  // A model that the rows cannot hold is refused, not cut short.
  std::string problem;
  std::ofstream("mimrlt.eqt") << text(30, 51);
  EXPECT_EQ(ReadMimModelFile(*source, qtlCount, qtl, pairCount, pairs, kMimModelFileName, &problem),
            0);
  EXPECT_EQ(problem,
            "mimrlt.eqt, line 83: the model has more epistatic pairs than a model holds (50)");
}

TEST_F(MimModelTextTest, AModelTextReadsAsOneModelBeforeAndAfterItsUpdate) {
  const auto source = TwoChromosomes("1").Build();
  // The QTL and pairs read, their values, and what is wrong.
  const auto read = [&] {
    CMimQtlRow qtl[kMimMaxQtlRows];
    CMimEpistasisRow pairs[kMimMaxPairRows];
    int qtlCount = 0;
    int pairCount = 0;
    double criteria[2] = {0, 0};
    std::string problem;
    ReadNewModelFile(qtlCount, qtl, pairCount, pairs, *source, criteria, &problem);
    std::string text = std::to_string(qtlCount) + " QTL " + std::to_string(pairCount) + " pairs";
    for (int q = 0; q < qtlCount; ++q) text += FormatText(" %g", qtl[q].additive);
    for (int k = 0; k < pairCount; ++k) {
      text += FormatText(" %g/%g", pairs[k].valueAA, pairs[k].valueDD);
    }
    return text + (problem.empty() ? "" : " " + problem);
  };
  const std::string lines =
      "-l 1 1 1 0.05 0.04 1.5 0.25\n-l 2 1 2 0.05 0.04 1.5 0.25\n-l 3 2 1 0.1 0.02 -0.5 0\n";
  // Wherever "-end" stands, the update ends the text with the line that
  // holds it, and the reader reads the model of the same block before and
  // after it: the update's values where it read one.
  const struct {
    std::string text;
    std::string before;
    std::string after;
    std::string end = "-end model\n#\n";  // how the updated text ends
  } cases[] = {
      {"-p 1 2\n-k 3\n" + lines + "#\n-i 1 2 AA 0.5\n-end model\n#\n",
       "3 QTL 1 pairs 1.5 1.5 -0.5 0.5/0", "3 QTL 1 pairs 1 2 3 4/0"},
      {"-p 1 2\n-k 3\n#\n-end model\n" + lines,
       "0 QTL 0 pairs NewModel.txt, line 4: the model block ends after 0 of its 3 QTL lines",
       "0 QTL 0 pairs NewModel.txt, line 4: the model block ends after 0 of its 3 QTL lines"},
      // "-end" before "-p": the block ends before its log-likelihood line.
      {"-start model\n-end model\n-p 1 2\n-k 3\n" + lines,
       "0 QTL 0 pairs NewModel.txt, line 2: the model block ends before its log-likelihood "
       "\"-p\"",
       "0 QTL 0 pairs NewModel.txt, line 2: the model block ends before its log-likelihood "
       "\"-p\""},
      // "-end" behind a pair line's words: the pairs behind it are none of
      // the model's.
      {"-p 1 2\n-k 3\n" + lines + "#\n-i 1 2 AA 0.5 -end\n-i 1 2 DD 0.7\n-end model\n",
       "3 QTL 1 pairs 1.5 1.5 -0.5 0.5/0", "3 QTL 1 pairs 1 2 3 4/0", "4.0000 -end\n#\n"},
  };
  for (const auto& c : cases) {
    std::ofstream("NewModel.txt") << c.text;
    EXPECT_EQ(read(), c.before) << c.text;
    ASSERT_TRUE(UpdateNewModelFile({1.0, 2.0, 3.0, 4.0, 5.0}, 0));
    const std::string updated = ReadWholeFile("NewModel.txt");
    EXPECT_EQ(read(), c.after) << updated;
    EXPECT_TRUE(updated.ends_with(c.end)) << updated;
  }
}

TEST_F(MimModelTextTest, UpdateRewritesEffectWordsAndKeepsTheOldText) {
  const std::string old =
      "-p 1 2\n-k 2\n-l\t 1\t 1\t 2\t 0.1\t 0.2\t    0.5000\t   -0.2500\n"
      "-l\t 2\t 2\t 2\t 0.1\t 0.2\t    1.0000\t    0.0000\n#\n"
      "-i     1      2     AA\t \t 0.3000\n-end model\n#\n#\n";
  std::ofstream("NewModel.txt") << old;
  ASSERT_TRUE(UpdateNewModelFile({1.5, -2.25, 0.125, 3.0, 0.75}, 1));
  EXPECT_EQ(ReadWholeFile("NewModel-O.txt"), old);
  EXPECT_EQ(ReadWholeFile("NewModel.txt"),
            "-p 1 2\n-k 2\n-l\t 1\t 1\t 2\t 0.1\t 0.2\t    1.5000000\t   -2.2500000\n"
            "-l\t 2\t 2\t 2\t 0.1\t 0.2\t    0.1250000\t    3.0000000\n#\n"
            "-i     1      2     AA\t \t 0.7500\n-end model\n#\n");
  // Two-genotype mode: one value per "-l" line; a missing "-end model"
  // copies to the end; values that run out leave the words alone.
  std::ofstream("NewModel.txt") << "-l 1 1 2 0.1 0.2 0.5 0.25\n-i 1 2 AA 0.3\n-i 1 2 DD 0.4\n";
  ASSERT_TRUE(UpdateNewModelFile({-1.0, 2.0}, 0));
  EXPECT_EQ(ReadWholeFile("NewModel.txt"),
            "-l 1 1 2 0.1 0.2 -1.0000000 0.25\n-i 1 2 AA 2.0000\n-i 1 2 DD 0.4\n");
}

TEST_F(MimModelTextTest, FilesThatCannotBeWrittenAreReportedByName) {
  const auto source = TwoChromosomes("1").Build();
  const CMimQtlRow qtl[] = {Qtl(0, 5.0, 1.0, 0.0)};
  EXPECT_THAT(
      [&] { WriteMimModelFile(0, 1, qtl, 0, nullptr, *source, 0, 0, "no/such/folder/m.eqt"); },
      ::testing::ThrowsMessage<FileError>(
          ::testing::StrEq("Veltrixpad cannot create the file <no/such/folder/m.eqt>. ")));
  EXPECT_TRUE(platform::HeadlessDesktop().MessageBoxes().empty());
  EXPECT_FALSE(UpdateNewModelFile({1.0}, 0));  // no "NewModel.txt" to update
}

}  // namespace
