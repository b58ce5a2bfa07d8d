/*
 * Checks the text control file of a multi-trait analysis in both directions: settings are
 * formatted to text, text is parsed into settings, and the results are compared with literal
 * strings or with the starting settings. Settings count populations, traits, chromosomes, QTL and
 * effects from 0, while the file counts them from 1, so expected numbers differ by one between the
 * two. The parser needs the simulated or hand-built data set, because its limits come from there:
 * how many populations and traits exist and where the markers lie. Later tests apply the same
 * write-then-read path to the default control and trait-pair files on disk, and to the basic
 * information written about a run.
 */
#include "analyses/multitrait_mim/mt_mim_control_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "analyses/multitrait_mim/mt_mim_basic_info.h"
#include "analyses/multitrait_mim/mt_mim_sparse_model.h"
#include "analyses/multitrait_mim/mt_mim_trait_pair_file.h"
#include "foundation/user_error.h"
#include "foundation/whole_file.h"
#include "mt_mim_fixture.h"
#include "mt_mim_simulation.h"
#include "scratch_folder.h"

namespace {

using ::testing::HasSubstr;

// Two backcross populations of two traits on two chromosomes of six markers
// (0 to 50 cM).
std::unique_ptr<CSourceData> TwoPopulations() {
  SimulatedPopulation first;
  first.individuals = 30;
  SimulatedPopulation second;
  second.individuals = 20;
  // The third trait makes the limits differ by population: trait number 3 is valid in population
  // 2, but population 1 stops at 2. A reader that checked against the wrong population would show
  // up in the tests below.
  second.traits = 3;
  return SimulatedDataSet(SimulatedMap{}, {first, second}, 7);
}

// Parses into freshly initialised settings, so whatever the text does not set keeps its initial
// value. The name "control.txt" is just a label for messages, since the text comes from a string
// stream. A UserError passes through to the calling test.
MtMimSettings ReadBack(const std::string& text, const CSourceData& source) {
  MtMimSettings settings = InitialMtMimSettings(source);
  std::istringstream in(text);
  ReadMtMimControlFile(in, "control.txt", source, settings);
  return settings;
}

TEST(MtMimControlFileTest, SettingsWrittenAndReadBackAreTheSame) {
  std::unique_ptr<CSourceData> source = TwoPopulations();
  MtMimSettings settings = InitialMtMimSettings(*source);
  settings.popCount = 2;
  // The populations are selected in reverse order. Slot 0 of traits, qtl and pairs therefore
  // belongs to the data set's population 2, which is why trait index 2 is legal in traits[0]
  // below.
  settings.popIndex[0] = 1;
  settings.popIndex[1] = 0;
  settings.traits[0].count = 2;
  settings.traits[0].index[0] = 2;
  settings.traits[0].index[1] = 0;
  settings.traits[1].count = 1;
  settings.traits[1].index[0] = 1;
  settings.qtl[0].count = 3;
  settings.qtl[0].chrom[0] = 0;
  settings.qtl[0].pos[0] = 12.3456;
  settings.qtl[0].chrom[1] = 1;
  settings.qtl[0].pos[1] = 40.0;
  settings.qtl[0].chrom[2] = -1;  // open
  settings.qtl[1].count = 1;
  settings.qtl[1].chrom[0] = 1;
  settings.qtl[1].pos[0] = 7.5;
  // Two pairs are announced but one is filled in. The second keeps its initial open state, is
  // written as "0 0", and must come back as -1.
  settings.pairs[0].count = 2;
  settings.pairs[0].qtl1[0] = 0;
  settings.pairs[0].qtl2[0] = 1;
  settings.pairs[1].count = 0;
  settings.pleiotropyTestCount = 1;
  settings.pleiotropyPopulation[0] = 0;
  // The file line becomes "-p 1 2 1 2": population 1, two QTL, then QTL 1 and 2.
  settings.pleiotropy[0].count = 2;
  settings.pleiotropy[0].qtl[0] = 0;
  settings.pleiotropy[0].qtl[1] = 1;
  settings.genomeTestCount = 2;
  // The fields run population1, population2, trait1, trait2, effect1, effect2. The file regroups
  // them by side: -str1 holds the first side of both tests and -str2 the second. The second test,
  // {0, 0, 1, 0, 2, 1}, thus gives "1 2 3" on -str1 and "1 1 2" on -str2.
  settings.genomeTests[0] = {0, 1, 0, 0, 0, 0};
  settings.genomeTests[1] = {0, 0, 1, 0, 2, 1};

  const std::string text = FormatMtMimControlFile(settings);
  // The literal pins spacing, order and the shift to numbers from 1. A round trip alone would miss
  // an error that the writer and the reader share.
  EXPECT_EQ(text,
            "-populations 2 2 1 "
            "\n#population-1#\n-traits 2 3 1 \n-qtls 3 1 12.35 2 40.00 0 0.00 \n-epis 2 1 2 0 0 "
            "\n#population-2#\n-traits 1 2 \n-qtls 1 2 7.50 \n-epis 0 "
            "\n-pvsltest 1\n-p 1 2 1 2 "
            "\n-gqtltest 2\n-str1   1 1 1   1 2 3   \n-str2   2 1 1   1 1 2   "
            "\n-end\n");

  const MtMimSettings back = ReadBack(text, *source);
  EXPECT_EQ(back.popCount, 2);
  EXPECT_EQ(back.popIndex[0], 1);
  EXPECT_EQ(back.popIndex[1], 0);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(back.traits[p].count, settings.traits[p].count);
    EXPECT_EQ(back.traits[p].index, settings.traits[p].index);
    EXPECT_EQ(back.qtl[p].count, settings.qtl[p].count);
    EXPECT_EQ(back.pairs[p].count, settings.pairs[p].count);
  }
  EXPECT_EQ(back.qtl[0].chrom[0], 0);
  EXPECT_EQ(back.qtl[0].pos[0], 12.35);  // cut as "%.2f" prints it
  EXPECT_EQ(back.qtl[0].chrom[1], 1);
  EXPECT_EQ(back.qtl[0].pos[1], 40.0);
  // The open slot comes back open; its flag is the dialog's to set.
  EXPECT_EQ(back.qtl[0].chrom[2], -1);
  EXPECT_EQ(back.qtl[0].pos[2], 0.0);
  EXPECT_FALSE(back.openQtlSlot);
  EXPECT_EQ(back.qtl[1].pos[0], 7.5);
  EXPECT_EQ(back.pairs[0].qtl1[0], 0);
  EXPECT_EQ(back.pairs[0].qtl2[0], 1);
  EXPECT_EQ(back.pairs[0].qtl1[1], -1);
  EXPECT_FALSE(back.openPairSlot);
  EXPECT_EQ(back.pleiotropyTestCount, 1);
  EXPECT_EQ(back.pleiotropyPopulation[0], 0);
  EXPECT_EQ(back.pleiotropy[0].count, 2);
  EXPECT_EQ(back.pleiotropy[0].qtl[1], 1);
  EXPECT_EQ(back.genomeTestCount, 2);
  for (int i = 0; i < 2; ++i) {
    const MtMimGenomeTest& a = back.genomeTests[i];
    const MtMimGenomeTest& b = settings.genomeTests[i];
    EXPECT_EQ(std::tie(a.population1, a.trait1, a.effect1, a.population2, a.trait2, a.effect2),
              std::tie(b.population1, b.trait1, b.effect1, b.population2, b.trait2, b.effect2));
  }
  // The first write rounds 12.3456 to 12.35, so the settings differ slightly from the originals,
  // but a second write must give identical text. Rounding happens once and does not drift over
  // repeated saves.
  EXPECT_EQ(FormatMtMimControlFile(back), text);
}

TEST(MtMimControlFileTest, HandWrittenAndMalformedFilesReadWithinTheirBounds) {
  std::unique_ptr<CSourceData> source = TwoPopulations();

  // A QTL list ended by chromosome -1 and followed directly by the tests.
  MtMimSettings ended = ReadBack(
      "-populations 1 1 #population-1# -traits 2 1 2 -qtls 3 1 10.00 -1 0.00 "
      "-pvsltest 0 -gqtltest 0 -end",
      *source);
  // The count stays at the announced 3 although the list ends at its second entry. Slots 1 and 2
  // are left open instead of the count being lowered.
  EXPECT_EQ(ended.qtl[0].count, 3);
  EXPECT_EQ(ended.qtl[0].chrom[0], 0);
  EXPECT_EQ(ended.qtl[0].pos[0], 10.0);
  EXPECT_EQ(ended.qtl[0].chrom[1], -1);
  EXPECT_EQ(ended.qtl[0].chrom[2], -1);
  // Chromosome -1 in the file raises this flag. The round trip above shows the contrast: an open
  // slot written as chromosome 0 reads back as -1 with the flag still false.
  EXPECT_TRUE(ended.openQtlSlot);
  // The text has no -epis entry at all, which reads as no pairs.
  EXPECT_EQ(ended.pairs[0].count, 0);

  // A pair list ended by QTL-1 -1 sets the open-pair flag.
  MtMimSettings pairs = ReadBack(
      "-populations 1 1 #population-1# -traits 1 1 -qtls 2 1 5 2 5 -epis 2 -1 0 "
      "-pvsltest 0 -gqtltest 0 -end",
      *source);
  EXPECT_TRUE(pairs.openPairSlot);
  EXPECT_EQ(pairs.pairs[0].qtl1[0], -1);

  // Counts beyond the data set are lowered to it: three populations of
  // which the data set has two (the third is passed over), four traits of a
  // population of two (the surplus numbers are passed over).
  MtMimSettings beyond = ReadBack(
      "-populations 3 1 2 2 #population-1# -traits 4 2 1 1 1 -qtls 1 2 5.00 -epis 0 "
      "#population-2# -traits 1 3 -qtls 1 1 5.00 -epis 0 "
      "#population-3# -traits 1 1 -qtls 1 1 5.00 -epis 0 "
      "-pvsltest 1 -p 2 1 1 -gqtltest 1 -str1 1 1 1 -str2 2 1 1 -end",
      *source);
  EXPECT_EQ(beyond.popCount, 2);
  // Of "-traits 4 2 1 1 1" the numbers 2 and 1 are kept, as indices 1 and 0.
  EXPECT_EQ(beyond.traits[0].count, 2);
  EXPECT_EQ(beyond.traits[0].index[0], 1);
  // This shows that the surplus trait numbers were consumed: the reader is still in step and finds
  // "-qtls 1 2 5.00", whose chromosome 2 is index 1.
  EXPECT_EQ(beyond.qtl[0].chrom[0], 1);
  EXPECT_EQ(beyond.traits[1].index[0], 2);  // population 2 has three traits
  EXPECT_EQ(beyond.pleiotropyTestCount, 1);
  // The tests stand after the block of the third population, so finding population 2 here also
  // shows that the whole block was skipped.
  EXPECT_EQ(beyond.pleiotropyPopulation[0], 1);
  EXPECT_EQ(beyond.genomeTestCount, 1);
  EXPECT_EQ(beyond.genomeTests[0].population2, 1);

  // A file cut short reads the rest as 0.
  MtMimSettings cut = ReadBack("-populations 1 1 #population-1# -traits", *source);
  EXPECT_EQ(cut.popCount, 1);
  // The missing trait count reads as 0, which is accepted. A population count of 0 is refused
  // instead, as the next test shows.
  EXPECT_EQ(cut.traits[0].count, 0);
  EXPECT_EQ(cut.genomeTestCount, 0);
}

// Every number the settings cannot hold is refused with the file, the line
// and the value, and the settings stay as they were.
TEST(MtMimControlFileTest, NumbersTheSettingsCannotHoldAreRefused) {
  std::unique_ptr<CSourceData> source = TwoPopulations();
  // Backcross populations: population 1 (two traits) with two QTL and a
  // pair has three effects, population 2 (three traits, one selected) one.
  const std::string valid =
      "-populations 2 1 2 \n#population-1#\n-traits 2 1 2 \n-qtls 2 1 10.00 2 30.00 "
      "\n-epis 1 1 2 \n#population-2#\n-traits 1 3 \n-qtls 1 2 20.00 \n-epis 0 "
      "\n-pvsltest 1\n-p 1 2 1 2 \n-gqtltest 1\n-str1   1 1 3   \n-str2   2 1 1   \n-end\n";
  // The unmodified text has to read cleanly, so that a refusal below can be put down to the one
  // replacement made. Effect 3 on the -str1 line becomes index 2.
  EXPECT_EQ(ReadBack(valid, *source).genomeTests[0].effect1, 2);
  struct Case {
    std::string from;
    std::string to;
    std::string message;
  };
  // Two entries probe the ends of a 32-bit int. 2147483648 is one above the largest value, so it
  // must be refused as text. -2147483648 fits, but subtracting 1 from it to form an index would
  // overflow, so the range check has to come first. Chromosome and pair numbers are allowed from 0
  // because 0 stands for an open slot.
  const Case cases[] = {
      {"-populations 2 1 2", "-populations 0", "line 1: the population count 0 is below 1"},
      {"-populations 2 1 2", "-populations 2 1 5",
       "line 1: the population number 5 is not between 1 and 2"},
      {"-traits 2 1 2", "-traits 2147483648 1 2",
       "line 3: the trait count \"2147483648\" is not a whole number"},
      {"-traits 2 1 2", "-traits -1", "line 3: the trait count -1 is below 0"},
      {"-traits 2 1 2", "-traits 2 1 9", "line 3: the trait number 9 is not between 1 and 2"},
      {"-qtls 2 1", "-qtls 21 1", "line 4: the QTL count 21 is not between 0 and 20"},
      {"2 30.00", "3 30.00", "line 4: the chromosome number 3 of QTL 2 is not between 0 and 2"},
      {"2 30.00", "2 75.00",
       "line 4: the position 75.00 of QTL 2 is not on chromosome 2 (0.00 to 50.00 cM)"},
      {"1 10.00", "1 -3.00",
       "line 4: the position -3.00 of QTL 1 is not on chromosome 1 (0.00 to 50.00 cM)"},
      {"1 10.00", "1 inf", "line 4: the position \"inf\" is not a finite number"},
      {"-epis 1 1 2", "-epis 201", "line 5: the pair count 201 is not between 0 and 200"},
      {"-epis 1 1 2", "-epis 1 1 -2147483648",
       "line 5: the QTL-2 number -2147483648 is not between 0 and 2"},
      {"-epis 1 1 2", "-epis 1 3 2", "line 5: the QTL-1 number 3 of pair 1 is not between 0 and 2"},
      {"-epis 1 1 2", "-epis 1 2 2", "line 5: pair 1 pairs QTL 2 with itself"},
      {"-pvsltest 1", "-pvsltest 21",
       "line 10: the pleiotropy test count 21 is not between 0 and 20"},
      {"-p 1 2 1 2", "-p 3 2 1 2",
       "line 11: the pleiotropy population number 3 is not between 1 and 2"},
      {"-p 1 2 1 2", "-p 1 2 1 3", "line 11: the pleiotropy QTL number 3 is not between 1 and 2"},
      {"-gqtltest 1", "-gqtltest 101",
       "line 12: the genome-wide test count 101 is not between 0 and 100"},
      {"-str1   1 1 3", "-str1   1 1 4",
       "line 13: the genome-wide test effect number 4 is not between 1 and 3"},
      {"-str2   2 1 1", "-str2   3 1 1",
       "line 14: the genome-wide test population number 3 is not between 1 and 2"},
      {"-str2   2 1 1", "-str2   2 2 1",
       "line 14: the genome-wide test trait number 2 is not between 1 and 1"},
      {"-str2   2 1 1", "-str2   2 1 2",
       "line 14: the genome-wide test effect number 2 is not between 1 and 1"},
  };
  // A file whose lines end in CR alone (older Mac text) names the same lines.
  for (const char lineEnd : {'\n', '\r'}) {
    for (const Case& c : cases) {
      std::string text = valid;
      ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
      text.replace(text.find(c.from), c.from.size(), c.to);
      std::replace(text.begin(), text.end(), '\n', lineEnd);
      // Fresh settings for each case keep the check for untouched values below independent of the
      // case before.
      MtMimSettings settings = InitialMtMimSettings(*source);
      std::istringstream in(text);
      try {
        ReadMtMimControlFile(in, "control.txt", *source, settings);
        ADD_FAILURE() << "read: " << c.to;
      } catch (const UserError& refused) {
        EXPECT_EQ(refused.what(), "control.txt, " + c.message);
      }
      EXPECT_EQ(settings.popCount, 0) << c.to;
      EXPECT_EQ(settings.qtl[0].chrom[0], -1) << c.to;
    }
  }
}

TEST(MtMimControlFileTest, DefaultFilesAndWriteFailures) {
  ScratchFolder folder("mtmim-files");
  MimFixture fixture = TypedFixture({0.0, 30.0}, {{0, 1}, {1, 1}}, false);
  fixture.traits = {{1.0, 2.0}, {3.0, 4.0}};
  fixture.traitNames = {"A", "B"};
  std::unique_ptr<CSourceData> source = fixture.Build();

  EXPECT_EQ(WriteDefaultMtMimControlFile(*source, "control.txt"), "");
  EXPECT_EQ(ReadWholeFile("control.txt"),
            "-populations 1 1 \n#population-1#\n-traits 2 1 2 \n-qtls 1 1    5.25 "
            "\n-epis 0 \n-pvsltest 0\n-gqtltest 0\n-end\n");
  EXPECT_EQ(WriteDefaultTraitPairFile(*source, "pairs.txt"), "");
  // The line holds a running number, the two trait names, the QTL count 2, then a chromosome and
  // position for each: 5.0 and 25.0 cM on chromosome 1.
  EXPECT_EQ(ReadWholeFile("pairs.txt"), "#begin\n001 A  B 2 1 5.0 1 25.0\n#end\n");
  EXPECT_EQ(CopyTraitPairFile("pairs.txt", "pairs-new.txt"), "");
  EXPECT_EQ(ReadWholeFile("pairs-new.txt"), ReadWholeFile("pairs.txt"));

  // The default control file reads as one population, traits 1 and 2, one
  // QTL on chromosome 1 at 5.25 cM.
  MtMimSettings settings = InitialMtMimSettings(*source);
  std::ifstream in("control.txt");
  ReadMtMimControlFile(in, "control.txt", *source, settings);
  EXPECT_EQ(settings.popCount, 1);
  EXPECT_EQ(settings.traits[0].count, 2);
  EXPECT_EQ(settings.qtl[0].chrom[0], 0);
  EXPECT_EQ(settings.qtl[0].pos[0], 5.25);

  // The writers return a failure as text instead of throwing, which lets the four messages be
  // collected in one list.
  for (const std::string& message :
       {WriteDefaultMtMimControlFile(*source, "missing/control.txt"),
        WriteMtMimControlFile(settings, "missing/control.txt"),
        WriteDefaultTraitPairFile(*source, "missing/pairs.txt"),
        CopyTraitPairFile("pairs.txt", "missing/pairs.txt")}) {
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // The rest of the message differs with the file name.
    EXPECT_EQ(message.rfind("Veltrixpad cannot create the file <missing/", 0), 0u) << message;
  }
  EXPECT_FALSE(std::filesystem::exists("missing"));
}

// A data set of one trait has no pair for the default trait-pair file: the
// writer says so and writes nothing, never a pair of an empty second name.
TEST(MtMimControlFileTest, NoDefaultTraitPairFileOfOneTrait) {
  ScratchFolder folder("mtmim-one-trait");
  MimFixture fixture = TypedFixture({0.0, 30.0}, {{0, 1}, {1, 1}}, false);
  fixture.traits = {{1.0, 2.0}};
  fixture.traitNames = {"yield"};
  std::unique_ptr<CSourceData> source = fixture.Build();
  EXPECT_EQ(WriteDefaultTraitPairFile(*source, "pairs.txt"),
            "A trait pair needs two traits, but the data set has 1. ");
  EXPECT_FALSE(std::filesystem::exists("pairs.txt"));
}

// The default files place their QTL on chromosome 1's markers, so that the
// readers take them back on any map: a position that fits is kept, one
// before the first or past the last marker is moved onto it.
TEST(MtMimControlFileTest, DefaultFilesLieOnTheMapAndReadBack) {
  ScratchFolder folder("mtmim-default-map");
  struct Case {
    std::vector<double> markers;  // chromosome 1
    std::string controlQtl;       // the control file's QTL entry
    double controlPosition;       // as read back
    std::string pairQtl;          // the trait-pair line's QTL
    double pairPositions[2];
  };
  // The control file's QTL goes 5.25 cM past the first marker, so a map from 10 to 40 gives 15.25;
  // on a map ending at 4 it moves back to 4.00. The pair file aims at 5.0 and 25.0 and prints a
  // moved position with two decimals. In the second row the marker at 3.996 prints as 4.00, just
  // past the map's end, and the reader must bring it back to 3.996 rather than refuse it.
  const Case cases[] = {
      {{0.0, 4.0}, "1    4.00", 4.0, "2 1 4.00 1 4.00", {4.0, 4.0}},
      {{0.0, 3.996}, "1    4.00", 3.996, "2 1 4.00 1 4.00", {3.996, 3.996}},
      {{10.0, 14.0, 40.0}, "1   15.25", 15.25, "2 1 10.00 1 25.0", {10.0, 25.0}},
      {{0.0, 12.0}, "1    5.25", 5.25, "2 1 5.0 1 12.00", {5.0, 12.0}},
  };
  for (const Case& c : cases) {
    // One row of codes per marker, each with two individuals to match the two values per trait.
    std::vector<std::vector<int>> codes(c.markers.size(), std::vector<int>{0, 1});
    MimFixture fixture = TypedFixture(c.markers, codes, false);
    fixture.traits = {{1.0, 2.0}, {3.0, 4.0}};
    fixture.traitNames = {"A", "B"};
    std::unique_ptr<CSourceData> source = fixture.Build();
    const std::string where = "last marker " + std::to_string(c.markers.back());

    ASSERT_EQ(WriteDefaultMtMimControlFile(*source, "control.txt"), "");
    EXPECT_THAT(ReadWholeFile("control.txt"), HasSubstr("\n-qtls 1 " + c.controlQtl + " \n"))
        << where;
    MtMimSettings settings = InitialMtMimSettings(*source);
    std::ifstream control("control.txt");
    EXPECT_NO_THROW(ReadMtMimControlFile(control, "control.txt", *source, settings)) << where;
    EXPECT_EQ(settings.qtl[0].chrom[0], 0) << where;
    EXPECT_DOUBLE_EQ(settings.qtl[0].pos[0], c.controlPosition) << where;

    ASSERT_EQ(WriteDefaultTraitPairFile(*source, "pairs.txt"), "");
    EXPECT_EQ(ReadWholeFile("pairs.txt"), "#begin\n001 A  B " + c.pairQtl + "\n#end\n") << where;
    std::ifstream pairs("pairs.txt");
    std::vector<MtMimTraitPairLine> lines;
    EXPECT_NO_THROW(lines =
                        ReadTraitPairLines(pairs, "pairs.txt", *source, 0, 1, kMtMimMaxQtl).lines)
        << where;
    // The size is asserted, not merely expected, because the lines after it index into the vector.
    ASSERT_EQ(lines.size(), 1u) << where;
    ASSERT_EQ(lines[0].qtl.count, 2) << where;
    for (int q = 0; q < 2; ++q) {
      EXPECT_EQ(lines[0].qtl.chrom[q], 0) << where;
      EXPECT_DOUBLE_EQ(lines[0].qtl.pos[q], c.pairPositions[q]) << where;
    }
    // The same file with its lines ended by CR alone (older Mac text).
    std::string mac = ReadWholeFile("pairs.txt");
    // Without CR as a line end the whole file would be one line beginning with "#begin", and the
    // pair line would be lost.
    std::replace(mac.begin(), mac.end(), '\n', '\r');
    std::istringstream macPairs(mac);
    const std::vector<MtMimTraitPairLine> macLines =
        ReadTraitPairLines(macPairs, "pairs.txt", *source, 0, 1, kMtMimMaxQtl).lines;
    ASSERT_EQ(macLines.size(), 1u) << where;
    EXPECT_EQ(macLines[0].qtl.count, 2) << where;
    EXPECT_DOUBLE_EQ(macLines[0].qtl.pos[1], c.pairPositions[1]) << where;
  }
}

TEST(MtMimControlFileTest, BasicInformationOfARun) {
  ScratchFolder folder("mtmim-basic");
  std::unique_ptr<CSourceData> source = TwoPopulations();
  MtMimSettings settings = InitialMtMimSettings(*source);
  settings.popCount = 2;
  settings.popIndex = {1, 0};
  settings.traits[0].count = 2;
  settings.traits[0].index[0] = 2;
  settings.traits[0].index[1] = 0;
  settings.traits[1].count = 1;
  settings.traits[1].index[0] = 1;
  CMtMimData data;
  // The selection repeats the settings filled in above: two populations in the order 1, 0 with two
  // and one traits. Both go to WriteBasicInfo, so they have to describe the same run.
  ASSERT_EQ(BuildMtMimData(*source, data, CMtMimSelection{2, {1, 0}, {2, 1}, {{2, 0}, {1}}}), 0);
  const int counts[] = {1, 1};
  CMtMimSparseModel model(counts, &data, "result.txt");
  EXPECT_EQ(WriteBasicInfo(settings, data, model), "");
  const std::string text = ReadWholeFile(kMtMimBasicInfoFileName);
  // Populations and traits appear here with their indices from 0, unlike in the control file. The
  // individual counts follow the selected order, so the 20 of population 2 come before the 30 of
  // population 1.
  const std::string head =
      "pop_num = 2    1  0  \n"
      "\ntrait_num (for each population)\n2   2  0  \n1   1  \n"
      "\nindividual_num (for each population)\n20\n30\n\n\n"
      "chr_num = 2\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // A second run writes the file anew.
  EXPECT_EQ(WriteBasicInfo(settings, data, model), "");
  // Equality with the first text rules out appending, which would double the content.
  EXPECT_EQ(ReadWholeFile(kMtMimBasicInfoFileName), text);
}

}  // namespace
