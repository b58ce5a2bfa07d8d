#include "analyses/mim/mim_replicate_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/heap_peak.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/whole_file.h"
#include "mim_fixture.h"
#include "simulated_study.h"
#include "simulation/replicate_text.h"

namespace {

// Replicate i of a file is its i-th block, which carries "#SReplicate
// f + i - 1" when the "#TotalRep" line gives f as the first replicate (1
// without one): blank and other lines between the blocks are passed over,
// the blocks before the one asked for are read past, and a file without a
// "#TotalRep" line may begin with its first block.
TEST(ReplicateBlockTest, ReplicateIIsTheIthBlockOfTheFile) {
  const std::string blocks =
      "#SReplicate 1001\r\nA\r\n\r\nB\r\n#EReplicate 1001\n\n\nany line\n#SReplicate 1002\nC\n"
      "#EReplicate 1002\n#SReplicate 1003\nX\n#EReplicate 1003\n";
  const struct {
    int place;
    const char* text;
    int firstLine;
  } expected[] = {{1, "A\r\n\r\nB\r\n", 3}, {2, "C\r\n", 11}, {3, "X\r\n", 14}};
  for (const int from : {1, 3}) {
    std::istringstream file("#TotalRep 1001 1003\n" + blocks);
    ReplicateBlocks read(file, "rep.dat");
    ASSERT_TRUE(read.Range());
    EXPECT_EQ(read.Range()->first, 1001);
    EXPECT_EQ(read.Range()->last, 1003);
    for (const auto& e : expected) {
      if (e.place < from) continue;
      MimReplicateBlock block;
      ASSERT_EQ(read.Read(e.place, block), "") << e.place;
      EXPECT_EQ(block.number, 1000 + e.place);
      EXPECT_EQ(block.text, e.text);
      EXPECT_EQ(block.firstLine, e.firstLine);
    }
    EXPECT_TRUE(read.Started());
    MimReplicateBlock block;
    EXPECT_EQ(read.Read(4, block),
              "rep.dat, line 15: the file holds 3 replicates, #SReplicate 1001 to 1003, and no "
              "block 4");
  }
  // Without a "#TotalRep" line the blocks are numbered from 1.
  std::istringstream bare("#SReplicate 1\nA\n#EReplicate 1\n#SReplicate 2\nB\n#EReplicate 2\n");
  ReplicateBlocks read(bare, "rep.dat");
  EXPECT_FALSE(read.Range());
  MimReplicateBlock block;
  ASSERT_EQ(read.Read(2, block), "");
  EXPECT_EQ(block.number, 2);
  EXPECT_EQ(block.text, "B\r\n");
  EXPECT_EQ(block.firstLine, 5);
  // The blocks are read in file order only.
  EXPECT_EQ(read.Read(1, block), "rep.dat: block 1 comes before block 3, the next to be read");
}

// A file that ends before the block asked for is refused saying how many
// replicates it holds and their numbers, as the blocks read show them (a
// "#TotalRep" line naming more does not make them more), where the refusal
// named only the missing block's number ("#SReplicate 1003" for block 3 of
// a file beginning at 1001), which is not what the user asks for.
TEST(ReplicateBlockTest, AFileEndingBeforeTheBlockAskedForSaysWhatItHolds) {
  const struct {
    const char* text;
    int asked;
    const char* refusal;
  } cases[] = {
      {"#TotalRep 1001 1002\n#SReplicate 1001\nA\n#EReplicate 1001\n#SReplicate 1002\nB\n"
       "#EReplicate 1002\n",
       3, "rep.dat, line 7: the file holds 2 replicates, #SReplicate 1001 to 1002, and no block 3"},
      {"#SReplicate 1\nA\n#EReplicate 1\n#SReplicate 2\nB\n#EReplicate\n\n", 5,
       "rep.dat, line 7: the file holds 2 replicates, #SReplicate 1 to 2, and no block 5"},
      {"#TotalRep 7 9\n#SReplicate 7\nA\n#EReplicate 7\n", 2,
       "rep.dat, line 4: the file holds 1 replicate, #SReplicate 7, and no block 2"},
  };
  for (const auto& c : cases) {
    std::istringstream file(c.text);
    ReplicateBlocks blocks(file, "rep.dat");
    EXPECT_FALSE(blocks.Held());
    MimReplicateBlock block;
    EXPECT_EQ(blocks.Read(c.asked, block), c.refusal) << c.text;
    EXPECT_TRUE(blocks.Held()) << c.text;
  }
}

// A block out of its place, a damaged or missing block line, an
// "#EReplicate" line of another number and a block line inside a block are
// refused naming the file and the line, also in the blocks read past: a
// block was found by its number wherever it stood, so blocks stored out of
// order or a number given twice went unseen, and an "#EReplicate" line was
// not read at all.
TEST(ReplicateBlockTest, BlocksOutOfPlaceOrDamagedAreRefused) {
  const char* const second = "#SReplicate 2\nB\n#EReplicate 2\n";
  const struct {
    std::string text;  // between blocks 1 and 3
    const char* refusal;
  } cases[] = {
      {"#SReplicate x\nB\n#EReplicate 2\n",
       "rep.dat, line 5: the line \"#SReplicate x\" gives no replicate number"},
      {"#SReplicate\nB\n#EReplicate 2\n",
       "rep.dat, line 5: the line \"#SReplicate\" gives no replicate number"},
      {"#SReplicate2\nB\n#EReplicate 2\n",
       "rep.dat, line 5: the line \"#SReplicate2\" gives no replicate number"},
      {"#SReplicat 2\nB\n#EReplicate 2\n",
       "rep.dat, line 7: \"#EReplicate 2\" closes no block: its #SReplicate line is missing or "
       "damaged"},
      {"#SReplicate 1\nB\n#EReplicate 1\n",
       "rep.dat, line 5: block 2 of the file is \"#SReplicate 1\", where \"#SReplicate 2\" "
       "belongs"},
      {"#SReplicate 3\nC\n#EReplicate 3\n" + std::string(second),
       "rep.dat, line 5: block 2 of the file is \"#SReplicate 3\", where \"#SReplicate 2\" "
       "belongs"},
      {"#SReplicate 2\nB\n#EReplicate 3\n",
       "rep.dat, line 7: \"#EReplicate 3\" ends the block \"#SReplicate 2\" (line 5) without that "
       "number"},
      {"#SReplicate 2\nB\n" + std::string(second),
       "rep.dat, line 7: \"#SReplicate 2\" stands inside replicate 2, whose #EReplicate line is "
       "missing"},
      {"",
       "rep.dat, line 5: block 2 of the file is \"#SReplicate 3\", where \"#SReplicate 2\" "
       "belongs"},
      // A NUL byte, which no text file holds, as the half-sib grid reader
      // says: it was read into a value ("B" here, the probability "0" of
      // "0<NUL>5" in a probability file).
      {std::string("#SReplicate 2\nB\0B\n#EReplicate 2\n", 29),
       "rep.dat, line 6: the file is a binary file, not a text file"},
  };
  for (const auto& c : cases) {
    for (const int asked : {2, 3}) {  // the block itself, or read past
      std::istringstream file("#TotalRep 1 3\n#SReplicate 1\nA\n#EReplicate 1\n" + c.text +
                              "#SReplicate 3\nC\n#EReplicate 3\n");
      ReplicateBlocks blocks(file, "rep.dat");
      MimReplicateBlock block;
      EXPECT_EQ(blocks.Read(1, block), "") << c.text;
      EXPECT_EQ(blocks.Read(asked, block), c.refusal) << c.text << asked;
    }
  }
  // A "#TotalRep" range that does not begin at the first block's number,
  // a file that ends inside a block, or one that holds no block line.
  std::istringstream later("#TotalRep 2 3\n#SReplicate 1\nA\n#EReplicate 1\n");
  ReplicateBlocks laterBlocks(later, "rep.dat");
  MimReplicateBlock block;
  EXPECT_EQ(laterBlocks.Read(1, block),
            "rep.dat, line 2: block 1 of the file is \"#SReplicate 1\", where \"#SReplicate 2\" "
            "belongs");
  std::istringstream cut("#TotalRep 1 2\n#SReplicate 1\nA\n#EReplicate 1\n#SReplicate 2\nB\n");
  ReplicateBlocks blocks(cut, "rep.dat");
  EXPECT_EQ(blocks.Read(2, block), "rep.dat, line 5: replicate 2 ends before its #EReplicate line");
  std::istringstream none("#TotalRep 1 1\nA\n");
  ReplicateBlocks noBlocks(none, "rep.dat");
  EXPECT_EQ(noBlocks.Read(1, block), "rep.dat, line 2: the file holds no replicate");
  EXPECT_FALSE(noBlocks.Started());
  // A file of NUL bytes held "no replicate".
  for (const char* name : {"rep.dat", "grid.dat"}) {
    std::istringstream nul(std::string(64, '\0'));
    ReplicateBlocks nulBlocks(nul, name);
    EXPECT_EQ(nulBlocks.Read(1, block),
              std::string(name) + ", line 1: the file is a binary file, not a text file");
  }
  // An empty file was refused "at line 0", and one of blank lines only at
  // its last line as holding no replicate: a replicate file and the
  // probability file beside it alike are empty.
  for (const char* text : {"", "\n", "\r\n\r\n", " \t\n\n"}) {
    std::istringstream empty(text);
    ReplicateBlocks emptyBlocks(empty, "rep.dat");
    EXPECT_EQ(emptyBlocks.Read(1, block), "rep.dat: the file is empty") << text;
    std::istringstream emptyGrid(text);
    ReplicateBlocks emptyGridBlocks(emptyGrid, "grid.dat", 1001);
    EXPECT_EQ(emptyGridBlocks.Read(1, block), "grid.dat: the file is empty") << text;
  }
}

// A block closed by an "#EReplicate" line without a number, as other
// programs write it, or by a word that is no number, reads as the same block
// closed with its number, in a replicate file and in a half-sib probability
// file (whose first block's number its replicate file gives) alike, whether
// the block is asked for or read past; one closed by another number, however
// it is written and however close to the block's own, is refused naming the
// line. A bare line was refused as a block closed "without that number"; a
// number beyond an int's range or written with a decimal point closed the
// block as no number; a number within a rounding of the block's own
// ("1002.00000000000000001") closed it as its own.
TEST(ReplicateBlockTest, ABareEReplicateLineClosesItsBlock) {
  const auto another = [](const std::string& end) {
    return "rep.dat, line 7: \"" + end +
           "\" ends the block \"#SReplicate 1002\" (line 5) without that number";
  };
  const struct {
    std::string end;  // the line closing the second block, "#SReplicate 1002"
    std::string refusal;
  } cases[] = {
      {"#EReplicate 1002", ""},
      {"#EReplicate", ""},
      {"#EReplicate  \t", ""},
      {"#EReplicate 1002.0", ""},
      {"#EReplicate +1002", ""},
      {"#EReplicate 1.002e3", ""},
      {"#EReplicate 001002", ""},
      {"#EReplicate 100200e-2", ""},
      {"#EReplicate x", ""},
      {"#EReplicate 1002abc", ""},
      {"#EReplicate 1003", another("#EReplicate 1003")},
      {"#EReplicate 1001", another("#EReplicate 1001")},
      {"#EReplicate -1002", another("#EReplicate -1002")},
      {"#EReplicate 1001.0", another("#EReplicate 1001.0")},
      {"#EReplicate 1002.5", another("#EReplicate 1002.5")},
      {"#EReplicate 1e3", another("#EReplicate 1e3")},
      {"#EReplicate 2147483648", another("#EReplicate 2147483648")},
      {"#EReplicate 99999999999", another("#EReplicate 99999999999")},
      {"#EReplicate 1e400", another("#EReplicate 1e400")},
      {"#EReplicate 1002.00000000000000001", another("#EReplicate 1002.00000000000000001")},
      {"#EReplicate 1001.99999999999999999", another("#EReplicate 1001.99999999999999999")},
      {"#EReplicate 1.0020000000000000001e3", another("#EReplicate 1.0020000000000000001e3")},
  };
  for (const auto& c : cases) {
    const std::string text =
        "#TotalRep 1001 1003\n#SReplicate 1001\nA\n#EReplicate\n"
        "#SReplicate 1002\nB\n" +
        c.end + "\n#SReplicate 1003\nC\n#EReplicate\n";
    for (const bool probabilities : {false, true}) {
      for (const int asked : {2, 3}) {
        SCOPED_TRACE(c.end + (probabilities ? ", probability file" : "") + ", block " +
                     std::to_string(asked));
        std::istringstream file(text);
        std::optional<ReplicateBlocks> blocks;
        if (probabilities) {
          blocks.emplace(file, "rep.dat", 1001);
        } else {
          blocks.emplace(file, "rep.dat");
        }
        MimReplicateBlock block;
        ASSERT_EQ(blocks->Read(1, block), "");
        EXPECT_EQ(block.text, "A\r\n");
        const std::string read = blocks->Read(asked, block);
        EXPECT_EQ(read, c.refusal);
        if (!read.empty()) continue;
        EXPECT_EQ(block.number, 1000 + asked);
        EXPECT_EQ(block.text, asked == 2 ? "B\r\n" : "C\r\n");
        EXPECT_EQ(block.firstLine, asked == 2 ? 6 : 9);
      }
    }
  }
}

// Reading replicate n of a file holds one block's text, whatever n: the
// blocks read past are dropped, where every block met on the way was kept
// until asked for (replicate 1000 of a file held all 1000).
TEST(ReplicateBlockTest, ReadingReplicateNHoldsOneBlock) {
  const int count = 300;
  const std::string text(1000, 'x');  // a block's line
  std::string file = "#TotalRep 1 " + std::to_string(count) + "\n";
  for (int k = 1; k <= count; ++k) {
    const std::string number = std::to_string(k);
    file += "#SReplicate " + number + "\n" + text + "\n#EReplicate " + number + "\n";
  }
  for (const int n : {1, 2, count / 2, count}) {
    std::istringstream replicates(file);
    ReplicateBlocks blocks(replicates, "rep.dat");
    MimReplicateBlock block;
    ASSERT_EQ(blocks.Read(n, block), "") << n;
    EXPECT_EQ(block.number, n);
    EXPECT_EQ(blocks.PeakHeldBytes(), text.size() + 2) << n;
  }
}

// Two chromosomes (two markers, one marker), three individuals, traits T1
// and T2.
std::unique_ptr<CSourceData> SmallDataSet() {
  MimFixture fixture;
  fixture.positions = {{0.0, 9.7}, {0.0}};
  fixture.genotypes = {{{"AA", "AA", "AA"}, {"AA", "AA", "AA"}}, {{"AA", "AA", "AA"}}};
  fixture.traits = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
  fixture.traitNames = {"T1", "T2"};
  auto data = fixture.Build();
  data->m_missingSymbol = "NA";
  return data;
}

// Replicates of the small data set: its map and cross, then the genotypes
// marker by marker (one row continued on the next line) and the values
// trait by trait, or both individual by individual.
const std::string kReplicateHead =
    "#FileID 7\n#bychromosome\n-type position\n-function 1\n-Units cM\n-chromosomes 2\n"
    "-maximum 2\n-named yes\n-start\n-Chromosome C1\nM1_1 0.0\nM1_2 9.7\n-Chromosome C2\n"
    "M2_1 0.0\n-stop\n#bycross\n-SampleSize 3\n-Cross B1\n-traits 2\n-missingtrait NA\n"
    "-case yes\n-TranslationTable\nAA 2 AA\nAa 1 Aa\naa 0 aa\nA- 12 A-\na- 10 a-\n-- -1 --\n";
const std::string kMarkerMajor =
    kReplicateHead +
    "-start markers\nM1_1 AA Aa\n aa\nM1_2 Aa Aa Aa\nM2_1 -- AA Aa\n-stop markers\n"
    "-start traits\nT1 1.5 . -2e1\nT2 NA 4 5\n-stop traits\n-quit\n-end\n";
const std::string kIndividualMajor =
    kReplicateHead +
    "-start individuals markers\nI1 AA Aa --\nI2 Aa Aa AA\nI3 aa Aa Aa\n"
    "-stop individuals markers\n-start individuals traits T1 T2\nI1 1.5 NA\nI2 . 4\n"
    "I3 -2e1 5\n-stop individuals traits\n-quit\n-end\n";

// Replicate 7 of "rep.dat", whose text starts on the file's line 2.
MimReplicateBlock Replicate(const std::string& text) {
  MimReplicateBlock block;
  block.text = text;
  block.number = 7;
  block.firstLine = 2;
  return block;
}

TEST(ReplicateDataTest, BothLayoutsReadTheSameGenotypesAndValues) {
  for (const std::string& text : {kMarkerMajor, kIndividualMajor}) {
    auto data = SmallDataSet();
    EXPECT_EQ(ParseReplicateData(Replicate(text), "rep.dat", *data), "");
    EXPECT_EQ(data->m_traitCount, 2);
    EXPECT_EQ(data->m_markers[0][0].m_genotypes[2], "aa");
    EXPECT_EQ(data->m_markers[0][1].m_genotypes[0], "Aa");
    EXPECT_EQ(data->m_markers[1][0].m_genotypes[0], "--");
    EXPECT_EQ(data->m_markers[1][0].m_genotypes[2], "Aa");
    const std::vector<double>& first = data->m_traits[0].m_rawValues;
    const std::vector<double>& second = data->m_traits[1].m_rawValues;
    EXPECT_EQ(first[0], 1.5);
    EXPECT_EQ(first[1], kMissingValue);  // "." is missing, not 0
    EXPECT_EQ(first[2], -20.0);
    EXPECT_EQ(second[0], kMissingValue);  // and so is the text's missing symbol
    EXPECT_EQ(second[1], 4.0);
    EXPECT_EQ(second[2], 5.0);
  }
  // A replicate written with other genotype symbols puts the data set's
  // symbols of its genotypes into the data set.
  std::string symbols = kMarkerMajor;
  for (const auto& [from, to] : {std::pair{"AA 2 AA", "AA 2 A"},
                                 {"Aa 1 Aa", "Aa 1 H"},
                                 {"M1_1 AA Aa", "M1_1 A H"},
                                 {"M1_2 Aa Aa Aa", "M1_2 H H H"},
                                 {"M2_1 -- AA Aa", "M2_1 -- A H"}}) {
    symbols = Replaced(symbols, from, to);
  }
  auto data = SmallDataSet();
  ASSERT_EQ(ParseReplicateData(Replicate(symbols), "rep.dat", *data), "");
  EXPECT_EQ(data->m_markers[0][0].m_genotypes[1], "Aa");
  EXPECT_EQ(data->m_markers[1][0].m_genotypes[1], "AA");
}

// A replicate's text is read as the data set's own file is, and its rows
// are held to the data set's markers and traits by name. Comments, and
// "-start" lines spaced with blanks or tabs, read as the text without them,
// where comment lines were read as genotypes, a commented "-traits" line
// set the trait count and a spaced "-start" line lost its block. A marker
// or trait row twice or of another name, which moved every later marker by
// one or gave trait 2 trait 1's values or another trait's, and a genotype
// outside the translation table, which ended the search in a convergence
// failure that named nothing, are refused naming the replicate and the line
// (the genotype: its marker and individual); a marker row of another name is
// refused though a data set's reader passes it over with a warning, which a
// study cannot show. A replicate of another cross, whose genotypes were read
// as the data set's cross's, is refused naming it.
TEST(ReplicateDataTest, ReplicateTextsAreReadAsTheDataSetsAndHeldToIt) {
  const struct {
    const char* what;
    std::string text;
    std::string refusal;  // before ", in replicate 7 of <rep.dat>"; empty: reads as the replicate
  } cases[] = {
      {"comment line", Replaced(kMarkerMajor, "M1_2 Aa", "// M1_2 aa aa aa\nM1_2 Aa"), ""},
      {"block comment", Replaced(kMarkerMajor, "-traits 2", "/* -traits 3 */\n-traits 2"), ""},
      {"blanks in -start", Replaced(kMarkerMajor, "-start markers", "-start  markers"), ""},
      {"tab in -start", Replaced(kMarkerMajor, "-start traits", "-start\ttraits"), ""},
      {"traits in another order",
       Replaced(kMarkerMajor, "T1 1.5 . -2e1\nT2 NA 4 5", "T2 NA 4 5\nT1 1.5 . -2e1"), ""},
      {"marker row twice", Replaced(kMarkerMajor, "M1_2 Aa", "M1_1 AA Aa aa\nM1_2 Aa"),
       "Marker 1 (M1_1) of chromosome 1 has a second row in the genotype block, which would be "
       "passed over (line 'M1_1 AA Aa aa')"},
      {"marker row of another name", Replaced(kMarkerMajor, "M1_2 Aa", "M9_9 AA Aa aa\nM1_2 Aa"),
       "The genotype block holds a row of 'M9_9', which is no marker of the map and would be "
       "passed over (line 'M9_9 AA Aa aa')"},
      {"trait row twice", Replaced(kMarkerMajor, "T2 NA 4 5", "T1 NA 4 5"),
       "The trait 'T1' is given twice (line 38)"},
      {"trait row of another name", Replaced(kMarkerMajor, "T2 NA 4 5", "Tx NA 4 5"),
       "The trait 'Tx' is no trait of the data set (line 38)"},
      {"trait of another name by individual",
       Replaced(kIndividualMajor, "traits T1 T2", "traits T1 Tx"),
       "The trait 'Tx' is no trait of the data set (line 35)"},
      {"trait row beyond the count", Replaced(kMarkerMajor, "T2 NA 4 5", "T2 NA 4 5\nT2 NA 4 5"),
       "The trait block holds more rows than the 2 traits of the data set: row 3 (line 'T2 NA 4 "
       "5')"},
      {"a trait lacking",
       Replaced(Replaced(kMarkerMajor, "T2 NA 4 5\n", ""), "-traits 2", "-traits 1"),
       "It lacks the data set's trait 'T2'"},
      {"genotype 7", Replaced(kMarkerMajor, "M1_2 Aa Aa", "M1_2 Aa 7"),
       "The genotype '7' of marker M1_2 (chromosome 1), individual 2 is not in its translation "
       "table"},
      {"genotype nan", Replaced(kMarkerMajor, "M2_1 -- AA Aa", "M2_1 -- AA nan"),
       "The genotype 'nan' of marker M2_1 (chromosome 2), individual 3 is not in its "
       "translation table"},
      {"cross in other letters", Replaced(kMarkerMajor, "-Cross B1", "-Cross b1"), ""},
      {"another cross", Replaced(kMarkerMajor, "-Cross B1", "-Cross SF2"),
       "The cross is not the data set's: its cross is SF2, the data set's B1"},
      {"another map",
       Replaced(Replaced(kMarkerMajor, "M2_1 0.0", "M2_9 0.0"), "M2_1 --", "M2_9 --"),
       "The map is not the data set's: its marker 1 of chromosome 2 is M2_9, the data set's M2_1"},
      {"trait value", Replaced(kMarkerMajor, "T2 NA 4 5", "T2 NA 4 nan"),
       "Trait value 'nan' in trait 2, individual 3 is not a number (line 'T2 NA 4 nan')"},
  };
  const auto untouched = SmallDataSet();
  auto expected = SmallDataSet();
  ASSERT_EQ(ParseReplicateData(Replicate(kMarkerMajor), "rep.dat", *expected), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = SmallDataSet();
    EXPECT_EQ(ParseReplicateData(Replicate(c.text), "rep.dat", *data),
              c.refusal.empty() ? "" : c.refusal + ", in replicate 7 of <rep.dat>");
    const CSourceData& read = c.refusal.empty() ? *expected : *untouched;
    for (int chromosome = 0; chromosome < 2; ++chromosome) {
      for (int k = 0; k < data->m_markerCounts[chromosome]; ++k) {
        EXPECT_EQ(data->m_markers[chromosome][k].m_genotypes.Symbols(3),
                  read.m_markers[chromosome][k].m_genotypes.Symbols(3));
      }
    }
    EXPECT_EQ(data->m_traits[0].m_rawValues, read.m_traits[0].m_rawValues);
    EXPECT_EQ(data->m_traits[1].m_rawValues, read.m_traits[1].m_rawValues);
  }
}

// A probability block of replicate `number` whose first line is line 2 of
// the file "grid.txt".
MimReplicateBlock GridBlock(const std::string& text, int number) {
  MimReplicateBlock block;
  block.text = text;
  block.number = number;
  block.firstLine = 2;
  return block;
}

TEST(ReplicateProbabilitiesTest, PointsEveryHalfCentimorganPerChromosome) {
  auto data = SmallDataSet();  // lengths 9.7 and 0: 19 points and 1 point
  std::string block;
  for (int p = 0; p < 20; ++p) block += p < 19 ? "1 " : "2";
  block += "\r\n";
  for (int p = 0; p < 20; ++p) block += p < 19 ? std::to_string(0.5 * p) + " " : "0";
  block += "\r\n";
  for (int i = 0; i < 3; ++i) {
    for (int p = 0; p < 20; ++p) block += std::to_string(0.01 * (p + 1) + 0.3 * i) + " ";
    block += "\r\n";
  }
  CMimData record;
  BuildMimData(0, *data, record);
  ASSERT_EQ(ParseReplicateProbabilities(GridBlock(block, 1), "grid.txt", record, *data), "");
  EXPECT_EQ(data->m_gridPointCounts, (std::vector<int>{19, 1}));
  EXPECT_EQ(data->m_gridCodes[1][0], 2);
  EXPECT_EQ(data->m_gridPositions[0][18], 9.0);
  EXPECT_DOUBLE_EQ(data->m_gridProbabilities[1][0][2], 0.8);
  EXPECT_EQ(record.hsflag, 1);
  EXPECT_EQ(record.prob, &data->m_gridProbabilities);

  // A labels line that ends inside chromosome 1 leaves it 10 points and
  // chromosome 2 none; lines of blanks and tabs are no rows.
  const std::string shortLabels =
      "1 1 1 1 1 1 1 1 1 1\n0 1 2 3 4 5 6 7 8 9\n\t\n"
      "1 1 1 1 1 1 1 1 1 1\n \t \r\n1 1 1 1 1 1 1 1 1 1\n"
      "1 1 1 1 1 1 1 1 1 1\n\t\n";
  EXPECT_EQ(ParseReplicateProbabilities(GridBlock(shortLabels, 1), "grid.txt", record, *data), "");
  EXPECT_EQ(data->m_gridPointCounts, (std::vector<int>{10, 0}));
}

// Rows and points are held to their counts, every value to its range and
// every point's label to its chromosome's number (from 1, as the data set's
// own grid), naming the file's line; the tables then stay as they were. A row written
// twice moved every later individual's probabilities by one, a row's words
// beyond its points were passed over, and a tab-only line was read as a row
// of no probabilities.
TEST(ReplicateProbabilitiesTest, RowsAndValuesOutsideTheirCountsAreRefused) {
  auto data = SmallDataSet();
  CMimData record;
  BuildMimData(0, *data, record);
  // Points 1 and 2 of chromosome 1 (the labels line ends there), three
  // individuals.
  const char* const rows = "1 1\n0 1\n1 1\n0.5 0.5\n1 0\n";
  ASSERT_EQ(ParseReplicateProbabilities(GridBlock(rows, 5), "grid.txt", record, *data), "");
  const std::vector<std::vector<std::vector<double>>> read = data->m_gridProbabilities;
  const struct {
    const char* block;
    const char* message;
  } faults[] = {
      {"1 1\n0 1\n1 1\n1 1\n0.5 0.5\n1 0\n",
       "grid.txt, line 7: replicate 5 holds a row of genotype probabilities beyond its 3 "
       "individuals"},
      {"1 1\n0 1\n1 1\n0.5 0.5 0.5\n1 0\n",
       "grid.txt, line 5: replicate 5: the probabilities of individual 2 hold more values than "
       "the 2 points of the grid: 1 more stand on the line"},
      {"1 1\n0 1\n1 1\n\t\n1 0\n",
       "grid.txt, line 7: replicate 5 holds too few genotype probabilities for individual 3"},
      {"1 1\n0 1\n1 1\n1\n1 0\n",
       "grid.txt, line 5: replicate 5 holds too few genotype probabilities for individual 2"},
      {"1 1\n0 1 2\n1 1\n1 1\n1 1\n",
       "grid.txt, line 3: replicate 5: the grid positions hold more values than the 2 points of "
       "the grid: 1 more stand on the line"},
      {"1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 2 2\n",
       "grid.txt, line 2: replicate 5: the grid codes hold more values than the 20 points of the "
       "grid: 1 more stand on the line"},
      {"\t\n", "grid.txt, line 3: replicate 5 holds no genotype probabilities"},
      {"1 1\n0 1\n1 1\n2.5 1\n1 1\n",
       "grid.txt, line 5: replicate 5: individual 2: the probability \"2.5\" is not a number from "
       "0 "
       "to 1"},
      {"1 1\n0 1\n1 1\n1 1\n1 nan\n",
       "grid.txt, line 6: replicate 5: individual 3: the probability \"nan\" is not a number from "
       "0 "
       "to 1"},
      {"1 1\n0 40\n1 1\n1 1\n1 1\n",
       "grid.txt, line 3: replicate 5: the grid position 40 cM is not on chromosome 1 (0 to 9.7 "
       "cM)"},
      // A point label is a chromosome number: "1.5" and "2x" were read as 1 and 2.
      {"1 1.5\n0 1\n1 1\n1 1\n1 1\n",
       "grid.txt, line 2: replicate 5: the grid code \"1.5\" is not a whole number"},
      // A whole number beyond an int's range was "not a whole number", then
      // "out of range" without the range.
      {"1 99999999999\n0 1\n1 1\n1 1\n1 1\n",
       "grid.txt, line 2: replicate 5: the grid code \"99999999999\" is out of range (a point's "
       "code is the number of its chromosome, from 1 to 2)"},
      // Labels from 0, or numbering the points, were kept: every position
      // then found no point of its chromosome and took the first point of
      // another.
      {"0 0\n0 1\n1 1\n1 1\n1 1\n",
       "grid.txt, line 2: replicate 5: point 1 of chromosome 1 carries the code 0, not its "
       "chromosome's number 1"},
      {"1 2\n0 1\n1 1\n1 1\n1 1\n",
       "grid.txt, line 2: replicate 5: point 2 of chromosome 1 carries the code 2, not its "
       "chromosome's number 1"},
  };
  for (const auto& fault : faults) {
    EXPECT_EQ(ParseReplicateProbabilities(GridBlock(fault.block, 5), "grid.txt", record, *data),
              fault.message);
    EXPECT_EQ(data->m_gridProbabilities, read);
  }
}

// A block's probabilities took room for every point and individual before
// a row was read: a block of one row on a chromosome of 20,000 cM, for 3,000
// individuals, took 0.96 GB to be refused. The memory now follows the rows
// the block holds.
TEST(ReplicateProbabilitiesTest, ABlockTakesTheMemoryOfWhatItHolds) {
  if (!HeapPeak::Known()) GTEST_SKIP() << "the heap is counted in a build with AddressSanitizer";
  MimFixture fixture;
  fixture.positions = {{0.0, 20000.0}};
  fixture.genotypes = {
      {std::vector<std::string>(3000, "AA"), std::vector<std::string>(3000, "Aa")}};
  fixture.traits = {std::vector<double>(3000, 1.0)};
  fixture.traitNames = {"T1"};
  auto data = fixture.Build();
  std::string codes, positions, row;
  for (int k = 0; k <= 40000; ++k) {
    codes += k > 0 ? " 1" : "1";
    positions += FormatText(k > 0 ? " %g" : "%g", 0.5 * k);
    row += k > 0 ? " 0.5" : "0.5";
  }
  const MimReplicateBlock block = GridBlock(codes + "\n" + positions + "\n" + row + "\n", 1);
  CMimData record;
  BuildMimData(0, *data, record);
  std::string refusal;
  const long long peak = HeapPeak::Of(
      [&] { refusal = ParseReplicateProbabilities(block, "grid.txt", record, *data); });
  EXPECT_EQ(refusal,
            "grid.txt, line 5: replicate 1 holds too few genotype probabilities for individual 2");
  // Its words and tables take a few times its bytes.
  EXPECT_LT(peak, 16 * static_cast<long long>(block.text.size())) << peak;
}

class SimulatedReplicatesTest : public SimulationFilesTest {};

// Each replicate of the simulation layer's files reads back into a data set
// that writes the same replicate text again.
TEST_F(SimulatedReplicatesTest, WrittenReplicatesReadBackExactly) {
  for (int replicates : {1, 3}) {
    SimulatedStudy study(replicates, 20);
    ASSERT_TRUE(study.Write("rep"));
    std::ifstream file("repSimuRep-1.dat");
    ReplicateBlocks blocks(file, "repSimuRep-1.dat");
    ASSERT_TRUE(blocks.Range());
    EXPECT_EQ(blocks.Range()->first, 1);
    EXPECT_EQ(blocks.Range()->last, replicates);
    for (int k = 1; k <= replicates; ++k) {
      MimReplicateBlock block;
      ASSERT_EQ(blocks.Read(k, block), "") << k;
      CSourceData target(20, 2, 6);
      study.data->CopyTo(target);
      for (auto& marker : target.m_markers[0]) marker.m_genotypes.assign(20, "?");
      ASSERT_EQ(ParseReplicateData(block, "repSimuRep-1.dat", target), "");
      const std::string text = CrLfToLf(block.text);
      target.m_fileId = text.substr(8, text.find('\n') - 8);  // "#FileID <id>"
      EXPECT_EQ(text, FormatSimulatedDataSet(target) + "\n") << k;
    }
    MimReplicateBlock beyond;
    EXPECT_NE(blocks.Read(replicates + 1, beyond).find(", and no block "), std::string::npos);
  }
}

}  // namespace
