#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "dataset/source_data.h"
#include "foundation/missing_value.h"
#include "foundation/user_error.h"
#include "mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"

namespace {

using Populations = InScratchFolder;
using HalfSib = InScratchFolder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The grid of 2 cM at 0.5 cM: codes, positions, then a row per individual.
constexpr const char* kHalfSibProbabilities =
    "1 1 1 1 1\n0 0.5 1 1.5 2\n"
    "0.1 0.2 0.3 0.4 0.5\n0.2 0.2 0.2 0.2 0.2\n0.3 0.3 0.3 0.3 0.3\n"
    "0.4 0.4 0.4 0.4 0.4\n0.5 0.5 0.5 0.5 0.5\n0.6 0.7 0.8 0.9 1\n";

TEST_F(Populations, ReadsFurtherPopulationFilesAndCutsTheListAtAMissingOne) {
  folder().Write("pop2.mcd",
                 BackcrossPopulationFile(
                     "P2", 3, 2,
                     "-start individuals markers\n"
                     "Ind1 2 1 1 2 2 1\nInd2 1 1 2 1 2 2\nInd3 2 - 2\n 1 1 1\n"
                     "-stop individuals markers\n-start traits\nw2 1.5 . 3.5\nh2 7 8\n 9\n"));
  // A population file's own "-population" line leads to no further read.
  folder().Write("pop3.mcd",
                 BackcrossPopulationFile("P3", 2, 2,
                                         "-start markers\n"
                                         "m1 1 1\nm2 1 2\nm3 2 2\nm4 1 1\nm5 2 1\nm6 2 2\n"
                                         "-start individuals traits a b\nX1 1 2\nX2 3 .\n"
                                         "-population 2 main.mcd\n"));
  std::string text = Replaced(McdFixture("backcross.mcd"), "-quit",
                              "-population 4 pop2.mcd pop3.mcd missing.mcd\n-SNPflag 1\n-quit");
  folder().Write("main.mcd", text);
  const LoadedMcd loaded = LoadMcdText(text, "main.mcd");
  ASSERT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  const CSourceData& d = *loaded.data;
  ASSERT_EQ(d.m_populationCount, 3);
  ASSERT_EQ(d.m_populations.size(), 3u);
  EXPECT_EQ(d.m_populations[0].m_fileName, "main.mcd");
  EXPECT_EQ(d.m_snpFlag, 1);
  EXPECT_EQ(d.m_warnings,
            "In the population file <pop3.mcd>: The files that its -population line names are not "
            "read: a text read beside a data set brings one population, its own (line "
            "'-population 2 main.mcd')\r\n"
            "The population file <missing.mcd> could not be read; 3 population(s) are used. ");

  const CPopulationInfo& p2 = d.m_populations[1];
  EXPECT_EQ(p2.m_fileName, "pop2.mcd");
  EXPECT_EQ(p2.m_name, "P2");
  EXPECT_EQ(p2.m_sampleSize, 3);
  EXPECT_EQ(p2.m_traitCount, 2);
  EXPECT_EQ(p2.m_otherTraitCount, 0);
  EXPECT_EQ(p2.m_genotypes[0][1][2], "-");
  EXPECT_EQ(p2.m_genotypes[1][2][1], "2");
  EXPECT_EQ(p2.m_genotypes[1][2][2], "1");
  EXPECT_EQ(p2.m_traitNames[1], "h2");
  EXPECT_TRUE(IsMissingValue(p2.m_traitValues[1][0]));
  EXPECT_DOUBLE_EQ(p2.m_traitValues[2][1], 9.0);
  EXPECT_EQ(p2.m_traitSelected, std::vector<int>({1, 1}));

  const CPopulationInfo& p3 = d.m_populations[2];
  EXPECT_EQ(p3.m_genotypes[0][1][1], "2");
  EXPECT_EQ(p3.m_traitNames[0], "Trait-3-1");
  EXPECT_DOUBLE_EQ(p3.m_traitValues[1][0], 3.0);
  EXPECT_TRUE(IsMissingValue(p3.m_traitValues[1][1]));
}

// A row's first word is its label, whatever its length, as in the data set's
// own file: labels of one, two and more characters, individuals' in the
// individual-major layout and markers' in the marker-major one, give the same
// genotypes. A label of one or two characters was read as a genotype, and
// every later genotype moved one place.
TEST_F(Populations, ARowsLabelOfAnyLengthIsItsLabelInBothLayouts) {
  const std::string map =
      "#bychromosome\n-type position\n-chromosomes 1\n-maximum 3\n-named yes\n-start\n"
      "-Chromosome c1\nk 0\nF2 10\nmk3 20\n-stop\n#bycross\n";
  const std::string table =
      "-Cross B1\n-traits 1\n-TranslationTable\nAA 2 A\nAa 1 H\naa 0 B\nA- 12 D\na- 10 C\n"
      "-- -1 -\n";
  const std::string main = "#FileID main\n" + map + "-SampleSize 2\n" + table +
                           "-start markers\nk A H\nF2 H A\nmk3 A A\n-stop markers\n"
                           "-start traits\nt 1 2\n-stop traits\n-population 2 pop2.mcd\n-quit\n";
  const std::string population = "#FileID P2\n" + map + "-SampleSize 3\n" + table;
  const std::string traits = "-start traits\nt 1 2 3\n-stop traits\n";
  for (const std::string& blocks :
       {"-start individuals markers\n7 A H A\nF2 H H -\nb1 H A H\n-stop individuals markers\n" +
            traits,
        "-start markers\nk A H H\nF2 H H A\nmk3 A - H\n-stop markers\n" + traits}) {
    SCOPED_TRACE(blocks);
    folder().Write("pop2.mcd", population + blocks);
    const LoadedMcd loaded = LoadMcdText(main, "main.mcd");
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    ASSERT_EQ(loaded.data->m_populationCount, 2);
    const auto& genotypes = loaded.data->m_populations[1].m_genotypes[0];
    EXPECT_EQ(genotypes[0].Symbols(3), std::vector<std::string>({"A", "H", "H"}));
    EXPECT_EQ(genotypes[1].Symbols(3), std::vector<std::string>({"H", "H", "A"}));
    EXPECT_EQ(genotypes[2].Symbols(3), std::vector<std::string>({"A", "-", "H"}));
  }
}

// The tables of a population, to compare two reads.
void ExpectSamePopulation(const CPopulationInfo& a, const CPopulationInfo& b) {
  EXPECT_EQ(a.m_name, b.m_name);
  EXPECT_EQ(a.m_sampleSize, b.m_sampleSize);
  EXPECT_EQ(a.m_traitNames, b.m_traitNames);
  ASSERT_EQ(a.m_genotypes.size(), b.m_genotypes.size());
  for (std::size_t c = 0; c < a.m_genotypes.size(); ++c) {
    ASSERT_EQ(a.m_genotypes[c].size(), b.m_genotypes[c].size());
    for (std::size_t k = 0; k < a.m_genotypes[c].size(); ++k) {
      EXPECT_EQ(a.m_genotypes[c][k].Symbols(a.m_genotypes[c][k].size()),
                b.m_genotypes[c][k].Symbols(b.m_genotypes[c][k].size()));
    }
  }
  ASSERT_EQ(a.m_traitValues.size(), b.m_traitValues.size());
  for (std::size_t i = 0; i < a.m_traitValues.size(); ++i) {
    for (std::size_t t = 0; t < a.m_traitValues[i].size(); ++t) {
      EXPECT_EQ(IsMissingValue(a.m_traitValues[i][t]), IsMissingValue(b.m_traitValues[i][t]));
      if (!IsMissingValue(a.m_traitValues[i][t])) {
        EXPECT_EQ(a.m_traitValues[i][t], b.m_traitValues[i][t]);
      }
    }
  }
}

// A population file is read through the format's pre-pass, as its data set
// is: a comment line, a block comment, a tab-only line and tabs before its
// keywords leave it as the file without them. The comment line's words were
// read as genotypes, the block comment and the tab-only line refused the data
// set, a tab before "-traits" left the population out and one before "-start
// traits" made every trait value missing.
TEST_F(Populations, APopulationFileReadsAsTheFileWithoutItsCommentsAndTabs) {
  const std::string plain = BackcrossPopulationFile(
      "P2", 2, 2,
      "-start markers\nm1 1 2\nm2 2 2\nm3 1 1\nm4 2 1\nm5 1 1\nm6 2 2\n-stop markers\n"
      "-start traits\nw 1 2\nh 3 .\n-stop traits\n");
  const std::string text = BackcrossWithPopulation2("pop2.mcd");
  folder().Write("pop2.mcd", plain);
  const LoadedMcd read = LoadMcdText(text, "main.mcd");
  ASSERT_EQ(read.result, 1) << read.Failure();
  ASSERT_EQ(read.data->m_populationCount, 2);
  const struct {
    const char* from;
    const char* to;
  } edits[] = {
      {"-start markers\n", "-start markers\n// two of 2\n"},
      {"-start traits\n", "-start traits\n/* weight,\n then height */\n"},
      {"w 1 2\n", "w 1 2\n\t\n"},
      {"-traits 2", "\t-traits\t2"},
      {"-start traits", "\t-start\ttraits"},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.to);
    const std::string edited = Replaced(plain, edit.from, edit.to);
    ASSERT_NE(edited, plain);
    folder().Write("pop2.mcd", edited);
    const LoadedMcd loaded = LoadMcdText(text, "main.mcd");
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_warnings, "");
    ASSERT_EQ(loaded.data->m_populationCount, 2);
    ExpectSamePopulation(loaded.data->m_populations[1], read.data->m_populations[1]);
  }
}

// The warning of a population file that its own reader refuses: the list
// of populations ends before it, at `used` populations.
std::string RefusedPopulation(const std::string& refusal, int used = 1) {
  return "The population file <pop2.mcd> does not open as a data set: " + refusal + "; " +
         std::to_string(used) + " population(s) are used. ";
}

// The populations the backcross fixture has with a second population file
// as given and a sound third one (pop3.mcd): none beyond the data set's own
// when the second is left out.
LoadedMcd LoadWithPopulations(const ScratchDirectory& folder, const std::string& population2) {
  folder.Write("pop2.mcd", population2);
  folder.Write("pop3.mcd", kBackcrossPopulation2);
  return LoadMcdText(
      Replaced(McdFixture("backcross.mcd"), "-quit", "-population 3 pop2.mcd pop3.mcd\n-quit"),
      "main.mcd");
}

// A population file's rows are held to its counts as its data set's are: a
// trait row beyond "-traits", a value beyond the sample size and an
// individual beyond "-SampleSize" are its reader's refusal. Such a file is
// left out as one that cannot be opened is: the data set opens, the list of
// populations ends there, and a warning names the file and the refusal with
// its line. Its refusal refused the data set.
TEST_F(Populations, APopulationFileItsReaderRefusesIsLeftOutWithAWarning) {
  const std::string traits = "-start traits\nw 1 2\n-stop traits\n";
  const std::string byIndividual =
      "-start individuals markers\nI1 1 2 1 2 1 2\nI2 2 2 1 1 1 2\n-stop individuals markers\n";
  const struct {
    std::string blocks;
    std::string refusal;
  } cases[] = {
      {byIndividual + "-start traits\nw 1 2\nh 3 4\n-stop traits\n",
       "The trait block holds more rows than the 1 traits of the data set: row 2 (line 'h 3 4')"},
      {byIndividual + "-start traits\nw 1 2 3\n-stop traits\n",
       "Trait 1 (w) has more values than the 2 individuals of the data set: 1 more stand on the "
       "line of its last one (line 'w 1 2 3')"},
      {Replaced(byIndividual, "-stop", "I3 1 1 1 1 1 1\n-stop") + traits,
       "The genotype block holds more rows than the 2 individuals of the data set: row 3 (line "
       "'I3 1 1 1 1 1 1')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocks);
    const LoadedMcd loaded =
        LoadWithPopulations(folder(), BackcrossPopulationFile("P2", 2, 1, c.blocks));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_populationCount, 1);
    EXPECT_EQ(loaded.data->m_populations.size(), 1u);
    EXPECT_EQ(loaded.data->m_warnings, RefusedPopulation(c.refusal));
  }
  // The populations before it keep theirs.
  folder().Write("pop3.mcd", "#FileID P3\n");
  folder().Write("pop2.mcd", kBackcrossPopulation2);
  const LoadedMcd third = LoadMcdText(
      Replaced(McdFixture("backcross.mcd"), "-quit", "-population 3 pop2.mcd pop3.mcd\n-quit"),
      "main.mcd");
  ASSERT_EQ(third.result, 1) << third.Failure();
  EXPECT_EQ(third.data->m_populationCount, 2);
  EXPECT_EQ(third.data->m_populations[1].m_name, "P2");
  EXPECT_EQ(third.data->m_warnings,
            "The population file <pop3.mcd> does not open as a data set: Could not find token "
            "'-maximum'; 2 population(s) are used. ");
}

// A population's genotypes stand for the markers of its own map and the
// genotypes of its own cross: a file on another map or of another cross is
// left out, with a warning naming it and the first difference, and the list
// of populations ends there (as at a file that cannot be read), so that no
// population is read against the data set's map or cross. Its genotypes
// filled the data set's markers in turn, and a population of another cross
// was read as one of the data set's.
TEST_F(Populations, APopulationOnAnotherMapOrOfAnotherCrossIsLeftOutWithAWarning) {
  const auto population = [](const std::string& rows) {
    return BackcrossPopulationFile("P2", 2, 1,
                                   "-start individuals markers\n" + rows +
                                       "-stop individuals markers\n-start traits\nw 1 2\n");
  };
  const std::string sound = population("I1 1 2 1 2 1 2\nI2 2 2 1 1 1 2\n");
  const std::string anotherMap = "The population file <pop2.mcd> is not on the data set's map: ";
  const std::string anotherCross =
      "The population file <pop2.mcd> is not of the data set's cross: its cross is ";
  const struct {
    std::string population;
    std::string leftOut;
  } cases[] = {
      {Replaced(population("I1 1 2 1 2 1\nI2 2 2 1 1 1\n"), "m6 45.3\n", ""),
       anotherMap + "its chromosome 2 (c2) has 2 markers, the data set's 3"},
      {Replaced(sound, "m2 12.5\nm3 30.1", "m3 12.5\nm2 30.1"),
       anotherMap + "its marker 2 of chromosome 1 is m3, the data set's m2"},
      {Replaced(Replaced(population("I1 1 2 1 2 1 2 1\nI2 2 2 1 1 1 2 2\n"), "-chromosomes 2",
                         "-chromosomes 3"),
                "-stop\n#bycross", "-Chromosome c3\nm7 0\n-stop\n#bycross"),
       anotherMap + "it has 3 chromosomes, the data set 2"},
      {Replaced(sound, "-Cross B1", "-Cross SF2"), anotherCross + "SF2, the data set's B1"},
      {Replaced(sound, "-Cross B1", "-Cross B2"), anotherCross + "B2, the data set's B1"},
  };
  folder().Write("pop3.mcd", sound);
  const std::string text =
      Replaced(McdFixture("backcross.mcd"), "-quit", "-population 3 pop2.mcd pop3.mcd\n-quit");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leftOut);
    folder().Write("pop2.mcd", c.population);
    ASSERT_EQ(LoadMcdText(c.population, "pop2.mcd").Failure(), "") << "it opens as a data set";
    const LoadedMcd loaded = LoadMcdText(text, "main.mcd");
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_populationCount, 1);
    EXPECT_EQ(loaded.data->m_populations.size(), 1u);
    EXPECT_EQ(loaded.data->m_warnings, c.leftOut + "; 1 population(s) are used. ");
  }
  // A cross name in other letters is the same cross.
  folder().Write("pop2.mcd", Replaced(sound, "-Cross B1", "-Cross b1"));
  const LoadedMcd same = LoadMcdText(text, "main.mcd");
  ASSERT_EQ(same.result, 1) << same.Failure();
  EXPECT_EQ(same.data->m_warnings, "");
  EXPECT_EQ(same.data->m_populationCount, 3);
}

// A population file's genotypes are written in its own translation table's
// symbols, and the multi-population analyses read every population's
// genotypes with the data set's: each genotype is taken into the
// population's tables as the data set's symbol of the genotype it stands
// for. A genotype outside the file's own table (of which its reader warns,
// as the data set's own reader does) is taken as the missing genotype, as
// the analyses read a symbol outside the data set's table; kept as written
// it could be one of the data set's symbols. A file of other symbols was
// read with its symbols as they stand, none of them a genotype of the data
// set, and a stray "2" in it as the genotype AA. Its aa scores, which a
// backcross cannot produce, are counted in its reader's warnings.
TEST_F(Populations, APopulationsGenotypesAreTakenInTheDataSetsSymbols) {
  const auto population = [](const std::string& table, const std::string& first) {
    return Replaced(BackcrossPopulationFile("P2", 2, 1,
                                            "-start individuals markers\nI1 " + first +
                                                "\nI2 " + first +
                                                "\n-stop individuals markers\n"
                                                "-start traits\nw 1 2\n"),
                    "AA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n", table);
  };
  const std::string own = "AA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n";
  const std::string other = "AA 2 A\nAa 1 H\naa 0 B\nA- 12 D\na- 10 C\n-- -1 NA\n";
  const auto outside = [](const std::string& symbol, int marker) {
    return "In the population file <pop2.mcd>: Marker genotype '" + symbol + "' in chr-" +
           std::to_string(marker < 3 ? 1 : 2) + ", mk-" + std::to_string(marker % 3 + 1) +
           ", ind-1 isn't in TranslationTable\r\n";
  };
  const std::string aaScores =
      "2 scores lie in a class that the cross B1 cannot produce (2 aa): every analysis reads "
      "such scores as missing\r\n";
  const std::string inPopulation = "In the population file <pop2.mcd>: " + aaScores;
  const struct {
    const char* what;
    std::string population;
    std::vector<std::string> read;  // each individual's genotypes in the tables
    std::string warnings;
  } cases[] = {
      {"the data set's table", population(own, "2 1 - 12 10 0"), {"2", "1", "-", "12", "10", "0"},
       inPopulation},
      {"a table of its own", population(other, "A H NA D C B"), {"2", "1", "-", "12", "10", "0"},
       inPopulation},
      {"a table of the same symbols in another order",
       population("AA 2 0\nAa 1 1\naa 0 2\nA- 12 10\na- 10 12\n-- -1 -\n", "2 1 - 12 10 0"),
       {"0", "1", "-", "10", "12", "2"},
       inPopulation},
      {"a symbol outside the data set's table too", population(own, "2 X 1 2 2 1"),
       {"2", "-", "1", "2", "2", "1"},
       outside("X", 1)},
      {"a data set's symbol outside its own table", population(other, "A B 2 H H A"),
       {"2", "0", "-", "1", "1", "2"},
       outside("2", 2) + aaScores},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder().Write("pop2.mcd", c.population);
    const LoadedMcd loaded = LoadMcdText(BackcrossWithPopulation2("pop2.mcd"), "main.mcd");
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_warnings, c.warnings);
    ASSERT_EQ(loaded.data->m_populationCount, 2);
    const auto& genotypes = loaded.data->m_populations[1].m_genotypes;
    for (std::size_t i = 0; i < 2; ++i) {
      std::vector<std::string> individual;
      for (int m = 0; m < 6; ++m) individual.push_back(genotypes[m / 3][m % 3][i]);
      EXPECT_EQ(individual, c.read) << "individual " << i + 1;
    }
  }
}

// A population of more traits than a data set holds in its records keeps
// every one; its read writes nothing to the data set's trait file.
TEST_F(Populations, APopulationOfALargeTraitSetKeepsEveryTraitAndWritesNoTraitFile) {
  constexpr int kTraits = kTraitWindowSize + 1;
  std::string traits = "-start traits\n";
  for (int t = 0; t < kTraits; ++t)
    traits += "t" + std::to_string(t) + " " + std::to_string(t) + " 1\n";
  folder().Write("pop2.mcd",
                 BackcrossPopulationFile("P2", 2, kTraits,
                                         "-start markers\nm1 1 2\nm2 2 2\nm3 1 1\nm4 2 1\nm5 1 1\n"
                                         "m6 2 2\n-stop markers\n" +
                                             traits + "-stop traits\n"));
  const LoadedMcd loaded = LoadMcdText(BackcrossWithPopulation2("pop2.mcd"), "main.mcd");
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  EXPECT_EQ(loaded.traitFile, "");
  const CPopulationInfo& p2 = loaded.data->m_populations[1];
  ASSERT_EQ(p2.m_traitCount, kTraits);
  EXPECT_EQ(p2.m_traitNames[kTraits - 1], "t320");
  EXPECT_EQ(p2.m_traitValues[0][kTraits - 1], 320.0);
  EXPECT_EQ(p2.m_traitValues[1][kTraits - 1], 1.0);
}

// A population file's tokens are held to the rule of the data set's own
// file: a control character in one is its reader's refusal, and leaves the
// file out with a warning naming the file and the line.
TEST_F(Populations, AControlCharacterInAPopulationFileLeavesItOut) {
  using namespace std::string_literals;
  const std::string pop = BackcrossPopulationFile(
      "P2", 2, 1,
      "-start individuals markers\nInd1 2 1 1 2 2 1\nInd2 1 1 2 1 2 2\n-stop individuals markers\n"
      "-start traits\nw2 1.5 3.5\n");
  const std::string text = BackcrossWithPopulation2("pop2.mcd");
  const struct {
    std::string from;
    std::string to;
    std::string error;
  } cases[] = {
      {"Ind2 1 1 2", "Ind2 1 1\0 2"s,
       "The token '1\\x00' holds a control character (byte 0x00), which a source data file cannot "
       "hold (line 'Ind2 1 1\\x00 2 1 2 2')"},
      {"#FileID P2",
       "#FileID P\x01"
       "2",
       "The token 'P\\x012' holds a control character (byte 0x01), which a source data file cannot "
       "hold (line '#FileID P\\x012')"},
      {"w2 1.5", "w2\x7f 1.5",
       "The token 'w2\\x7F' holds a control character (byte 0x7F), which a source data file cannot "
       "hold (line 'w2\\x7F 1.5 3.5')"},
  };
  for (const auto& c : cases) {
    const std::string edited = Replaced(pop, c.from, c.to);
    ASSERT_NE(edited, pop) << c.from;
    folder().Write("pop2.mcd", edited);
    const LoadedMcd loaded = LoadMcdText(text, "main.mcd");
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_populationCount, 1);
    EXPECT_EQ(loaded.data->m_warnings, RefusedPopulation(c.error));
  }
  // One on a line that the reader passes over reads as before.
  folder().Write("pop2.mcd", "made by\x01 hand\n" + pop);
  const LoadedMcd note = LoadMcdText(text, "main.mcd");
  ASSERT_EQ(note.result, 1) << note.Failure();
  EXPECT_EQ(note.data->m_populationCount, 2);
  EXPECT_EQ(note.data->m_populations[1].m_genotypes[1][2][1], "2");
}

// A population's trait values are read as its file's own: "1-2" is no
// number (it was read as 1) and leaves the file out, "." and its
// missing-trait symbol are missing and a whole number its value.
TEST_F(Populations, APopulationTraitValueIsWhollyANumberOrMissing) {
  const std::string text = BackcrossWithPopulation2("pop2.mcd");
  const std::string pop = Replaced(
      BackcrossPopulationFile("P2", 2, 1,
                              "-start individuals markers\nInd1 2 1 1 2 2 1\nInd2 1 1 2 1 2 2\n"
                              "-stop individuals markers\n"),
      "-TranslationTable", "-missingtrait NA\n-TranslationTable");
  folder().Write("pop2.mcd", pop + "-start traits\nw2 1-2 NA\n");
  EXPECT_EQ(LoadMcdText(text, "main.mcd").data->m_warnings,
            RefusedPopulation(
                "Trait value '1-2' in trait 1, individual 1 is not a number (line 'w2 1-2 NA')"));
  folder().Write("pop2.mcd", pop + "-start individuals traits w2\nX1 .\nX2 1e400\n");
  EXPECT_EQ(LoadMcdText(text, "main.mcd").data->m_warnings,
            RefusedPopulation(
                "Trait value '1e400' in individual 2, trait 1 is out of range (line 'X2 1e400')"));
  folder().Write("pop2.mcd", pop + "-start traits\nw2 NA -1e-9\n");
  const LoadedMcd loaded = LoadMcdText(text, "main.mcd");
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  EXPECT_TRUE(IsMissingValue(loaded.data->m_populations[1].m_traitValues[0][0]));
  EXPECT_EQ(loaded.data->m_populations[1].m_traitValues[1][0], -1e-9);
}

// The counts of the "-population" line and of a population file are read
// whole: "2x" was read as 2 and "10x" as 10. The data set's own line is
// refused; a population file's count leaves that file out.
TEST_F(Populations, PopulationCountsAreWhollyWholeNumbers) {
  const std::string pop = BackcrossPopulationFile(
      "P2", 2, 1,
      "-start individuals markers\nInd1 2 1 1 2 2 1\nInd2 1 1 2 1 2 2\n-stop individuals markers\n"
      "-start traits\nw2 1.5 3.5\n");
  folder().Write("pop2.mcd", pop);
  EXPECT_EQ(
      LoadMcdText(Replaced(McdFixture("backcross.mcd"), "-quit", "-population 2x pop2.mcd\n-quit"),
                  "main.mcd")
          .Failure(),
      "Population number '2x' is not a whole number (line '-population 2x pop2.mcd')");
  const struct {
    std::string from, to, refusal;
  } cases[] = {
      {"-SampleSize 2", "-SampleSize 2x",
       "Sample size '2x' is not a whole number (line '-SampleSize 2x')"},
      {"-traits 1", "-traits 1.0", "Trait number '1.0' is not a whole number (line '-traits 1.0')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    folder().Write("pop2.mcd", Replaced(pop, c.from, c.to));
    const LoadedMcd loaded = LoadMcdText(BackcrossWithPopulation2("pop2.mcd"), "main.mcd");
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_warnings, RefusedPopulation(c.refusal));
  }
  // A count below 2 is one population, the lowest int too.
  const LoadedMcd lowest = LoadMcdText(
      Replaced(McdFixture("backcross.mcd"), "-quit", "-population -2147483648 pop2.mcd\n-quit"),
      "main.mcd");
  ASSERT_EQ(lowest.result, 1) << lowest.Failure();
  EXPECT_EQ(lowest.data->m_populationCount, 1);
}

// The "-population" line's count says how many files are read: the files
// it names beyond the count are not read (they were passed over without a
// word), and a count above the names is cut to them; a warning says either,
// naming the files not read or the populations used.
TEST_F(Populations, APopulationLineNamingOtherThanItsCountSaysWhatIsRead) {
  folder().Write("pop2.mcd", kBackcrossPopulation2);
  const std::string beyond = "The -population line names more files than its count of ";
  const std::string fewer = "The -population line names fewer files than its count of ";
  const struct {
    std::string line;
    int populations;
    std::string warnings;
  } cases[] = {
      {"-population 2 pop2.mcd", 2, ""},
      {"-population 1", 1, ""},
      {"-population 2 pop2.mcd in-P3.mcd", 2,
       beyond + "2 population(s); not read: <in-P3.mcd> (line '-population 2 pop2.mcd in-P3.mcd')"
                "\r\n"},
      {"-population 1 pop2.mcd missing.mcd", 1,
       beyond + "1 population(s); not read: <pop2.mcd>, <missing.mcd> (line '-population 1 "
                "pop2.mcd missing.mcd')\r\n"},
      {"-population 3 pop2.mcd", 2,
       fewer + "3 population(s); 2 population(s) are used (line '-population 3 pop2.mcd')\r\n"},
      {"-population 4", 1,
       fewer + "4 population(s); 1 population(s) are used (line '-population 4')\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const LoadedMcd loaded =
        LoadMcdText(Replaced(McdFixture("backcross.mcd"), "-quit", c.line + "\n-quit"), "main.mcd");
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_populationCount, c.populations);
    EXPECT_EQ(loaded.data->m_warnings, c.warnings);
  }
}

TEST_F(HalfSib, ReadsSireGametesAndTheProbabilityGridAndImputesMissingTraits) {
  folder().Write("probs.txt", kHalfSibProbabilities);
  const LoadedMcd loaded = LoadMcdText(kHalfSibText);
  ASSERT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  const CSourceData& d = *loaded.data;
  EXPECT_EQ(d.m_warnings, "");
  EXPECT_EQ(d.m_halfSib, 1);
  EXPECT_EQ(d.m_genotypeSymbols[9], "O4");
  EXPECT_EQ(d.m_markers[0][0].m_sireGamete1, 1);
  EXPECT_EQ(d.m_markers[0][1].m_sireGamete2, 1);

  EXPECT_EQ(d.m_probFileName, "probs.txt");
  ASSERT_EQ(d.m_gridPointCounts[0], 5);  // 2 x 2 cM + 1
  EXPECT_EQ(d.m_gridCodes[0], std::vector<int>({1, 1, 1, 1, 1}));
  EXPECT_DOUBLE_EQ(d.m_gridPositions[0][3], 1.5);
  EXPECT_DOUBLE_EQ(d.m_gridProbabilities[0][4][0], 0.5);
  EXPECT_DOUBLE_EQ(d.m_gridProbabilities[0][0][4], 0.5);
  EXPECT_DOUBLE_EQ(d.m_gridProbabilities[0][2][5], 0.8);

  // Independent least squares of t on the genotype codes (AA 5, AB 3, BB 1,
  // O1 7, O2 -3, O3 8, O4 6) of the five observed individuals, by the normal
  // equations; I6 (codes 3, 3) gets the prediction.
  const double x1[] = {5, 3, 8, 1, 6};
  const double x2[] = {7, 3, 1, -3, 5};
  const double y[] = {1, 2, 4, 3, 5};
  double a[3][4] = {};
  for (int i = 0; i < 5; ++i) {
    const double row[3] = {1, x1[i], x2[i]};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) a[r][c] += row[r] * row[c];
      a[r][3] += row[r] * y[i];
    }
  }
  for (int p = 0; p < 3; ++p) {
    for (int r = 0; r < 3; ++r) {
      if (r == p) continue;
      const double f = a[r][p] / a[p][p];
      for (int c = 0; c < 4; ++c) a[r][c] -= f * a[p][c];
    }
  }
  const double predicted = a[0][3] / a[0][0] + 3 * a[1][3] / a[1][1] + 3 * a[2][3] / a[2][2];
  EXPECT_NEAR(d.m_traits[0].m_rawValues[5], predicted, 1e-9);
  EXPECT_NEAR(d.m_populations[0].m_traitValues[5][0], predicted, 1e-9);
  EXPECT_DOUBLE_EQ(d.m_traits[0].m_rawValues[2], 4.0);
}

TEST_F(HalfSib, AShortCodeLineCutsTheGrid) {
  folder().Write("short.txt", "1 1\n0 0.5 1 0\n0.1 0.2 0.3 0.4\n0.5 0.6 0.7 0.8\n");
  const std::string text =
      "#FileID hs\n#bychromosome\n-type position\n-chromosomes 2\n-maximum 2\n-named yes\n"
      "-start\n-Chromosome c1\nh1 0\nh2 2\n-Chromosome c2\nh3 0\n-stop\n#bycross\n"
      "-SampleSize 2\n-Cross HS-SF\n-traits 1\n-TranslationTable\nAA 2 A\nAa 1 H\naa 0 B\n"
      "A- 12 D\na- 10 C\n-- -1 -\no- E\noo F\nAo G\nao I\n-start sire gametes\n"
      "s1 1 1 1\ns2 1 1 1\n-stop sire\n-start individuals markers\nI1 A B H\nI2 B A H\n"
      "-start traits\nt 1 2\n-ProbFile short.txt\n-quit\n";
  const LoadedMcd loaded = LoadMcdText(text);
  ASSERT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  EXPECT_EQ(loaded.data->m_gridPointCounts, std::vector<int>({3, 1}));
  EXPECT_DOUBLE_EQ(loaded.data->m_gridPositions[0][2], 1.0);
  EXPECT_DOUBLE_EQ(loaded.data->m_gridProbabilities[1][0][1], 0.8);
}

// A grid value missing or out of its range leaves the data set without its
// grid (it failed the whole read): the data set opens, the warning names the
// file, the line and the value.
TEST_F(HalfSib, ProbabilitiesAndPositionsOutOfRangeOrMissingLeaveTheGridOut) {
  const std::string text =
      "#FileID hs\n#bychromosome\n-type position\n-chromosomes 1\n-maximum 2\n-named yes\n"
      "-start\n-Chromosome c1\nh1 0\nh2 2\n-stop\n#bycross\n-SampleSize 2\n-Cross HS-SF\n"
      "-traits 1\n-TranslationTable\nAA 2 AA\nAa 1 AB\naa 0 BB\nA- 12 A-\na- 10 B-\n-- -1 --\n"
      "o- O1\noo O2\nAo O3\nao O4\n-start sire gametes\nsire1 1 2\nsire2 2 1\n"
      "-stop sire gametes\n-start individuals markers\nI1 AA O1\nI2 AB AB\n"
      "-stop individuals markers\n-start traits\nt 1 2\n-stop traits\n-ProbFile p.txt\n-quit\n";
  const std::string codes = "1 1 1 1 1\n";
  const std::string positions = "0 0.5 1 1.5 2\n";
  const std::string row = "0.1 0.2 0.3 0.4 0.5\n";
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {codes + positions + row + "0.1 0.2 2.5 0.4 0.5\n",
       "p.txt, line 4: the probability \"2.5\" is not a number from 0 to 1"},
      {codes + positions + row + "0.1 -1 0.3 0.4 0.5\n",
       "p.txt, line 4: the probability \"-1\" is not a number from 0 to 1"},
      {codes + positions + "nan 0.2 0.3 0.4 0.5\n" + row,
       "p.txt, line 3: the probability \"nan\" is not a number from 0 to 1"},
      {codes + "0 0.5 1 1.5 9\n" + row + row,
       "p.txt, line 2: the grid position 9 cM is not on chromosome 1 (0 to 2 cM)"},
      {codes + "0 0.5 inf 1.5 2\n" + row + row,
       "p.txt, line 2: the grid position \"inf\" is not a finite number"},
      {codes + "0 0.5 1\n" + row + row,
       "p.txt, line 2: the grid positions end before point 4 of chromosome 1"},
      {codes + positions + row,
       "p.txt, line 3: the file ends before the probabilities of individual 2"},
      {codes + positions + row + "0.1 0.2\n",
       "p.txt, line 4: the probabilities of individual 2 end before point 3 of chromosome 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    folder().Write("p.txt", c.file);
    ExpectReadWithoutItsGrid(LoadMcdText(text), c.message);
  }
  folder().Write("p.txt", codes + positions + row + row);
  const LoadedMcd sound = LoadMcdText(text);
  ASSERT_EQ(sound.result, 1);
  EXPECT_EQ(sound.data->m_gridPointCounts, std::vector<int>({5}));
}

// The codes of the sire gametes and of the probability grid are read whole:
// "2x" was read as 2 and "2.5" as 2.
// A sire gamete line holds a whole code for each marker of the map: a line
// short of codes left the codes behind it 0, and codes beyond the markers
// were passed over.
TEST_F(HalfSib, SireGametesAndGridCodesAreWholeNumbers) {
  folder().Write("probs.txt", kHalfSibProbabilities);
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } sire_lines[] = {
      {"sire1 1 2", "sire1 1 2x",
       "Sire gamete 1 code '2x' of marker 2 on chromosome 1 is not a whole number (line 'sire1 1 2x')"},
      {"sire2 2 1", "sire2 2",
       "The sire gamete 2 line holds fewer codes than the 2 markers of the map: 1 stand on it (line "
       "'sire2 2')"},
      {"sire1 1 2", "sire1 1 2 1",
       "The sire gamete 1 line has more codes than the 2 markers of the map: 1 more stand on the line "
       "of its last one (line 'sire1 1 2 1')"},
  };
  for (const auto& c : sire_lines) {
    EXPECT_EQ(LoadMcdText(Replaced(kHalfSibText, c.from, c.to)).Failure(), c.message);
  }
  folder().Write("probs.txt", Replaced(kHalfSibProbabilities, "1 1 1", "1 1.5 1"));
  ExpectReadWithoutItsGrid(LoadMcdText(kHalfSibText),
                           "probs.txt, line 1: the grid code \"1.5\" is not a whole number");
}

// The half-sib tables hold what their counts say and no more: a third sire
// gamete line under the two sires, values behind a grid row's points and a
// row of probabilities behind the last individual's were passed over. The
// sire table is refused; a grid that holds more is left out of the data set,
// with a warning. Blank lines among the rows read as the file written.
TEST_F(HalfSib, TablesEndAtTheirRowsAndPoints) {
  folder().Write("probs.txt", kHalfSibProbabilities);
  EXPECT_EQ(LoadMcdText(Replaced(kHalfSibText, "sire2 2 1\n", "sire2 2 1\nsire3 1 1\n")).Failure(),
            "The sire gamete table holds more rows than the 2 sire gametes of half-sib data: row 3 (line "
            "'sire3 1 1')");

  const std::string probabilities = kHalfSibProbabilities;
  const struct {
    std::string file, message;
  } grids[] = {
      {Replaced(probabilities, "1 1 1 1 1", "1 1 1 1 1 1"),
       "probs.txt, line 1: the grid codes hold more values than the 5 points of the grid: 1 more stand "
       "on the line"},
      {Replaced(probabilities, "0 0.5 1 1.5 2", "0 0.5 1 1.5 2 2.5 3"),
       "probs.txt, line 2: the grid positions hold more values than the 5 points of the grid: 2 more "
       "stand on the line"},
      {Replaced(probabilities, "0.2 0.2 0.2 0.2 0.2", "0.2 0.2 0.2 0.2 0.2 0.2"),
       "probs.txt, line 4: the probabilities of individual 2 hold more values than the 5 points of the "
       "grid: 1 more stand on the line"},
      {probabilities + "0.1 0.1 0.1 0.1 0.1\n",
       "probs.txt, line 9: the file holds a row of probabilities beyond the 6 individuals of the data "
       "set"},
  };
  for (const auto& c : grids) {
    SCOPED_TRACE(c.message);
    folder().Write("probs.txt", c.file);
    ExpectReadWithoutItsGrid(LoadMcdText(kHalfSibText), c.message);
  }

  folder().Write("probs.txt", probabilities);
  const LoadedMcd written = LoadMcdText(kHalfSibText);
  ASSERT_EQ(written.result, 1) << written.Failure();
  folder().Write("probs.txt", "\n" + Replaced(Replaced(probabilities, "1.5 2\n", "1.5 2\n\n  \n"),
                                              "0.9 1\n", "0.9 1\n\n\n"));
  const LoadedMcd blank =
      LoadMcdText(Replaced(kHalfSibText, "sire1 1 2\n", "\nsire1 1 2\n\n"));
  ASSERT_EQ(blank.result, 1) << blank.Failure();
  EXPECT_EQ(blank.data->m_gridCodes, written.data->m_gridCodes);
  EXPECT_EQ(blank.data->m_gridPositions, written.data->m_gridPositions);
  EXPECT_EQ(blank.data->m_gridProbabilities, written.data->m_gridProbabilities);
  EXPECT_EQ(blank.data->m_markers[0][1].m_sireGamete1, written.data->m_markers[0][1].m_sireGamete1);
  EXPECT_EQ(blank.data->m_markers[0][1].m_sireGamete2, written.data->m_markers[0][1].m_sireGamete2);
}

constexpr OwnedMcdWriter kOwnedWriters[] = {
    OwnedMcdWriter::kWhole, OwnedMcdWriter::kWithoutOtherTraitValue, OwnedMcdWriter::kReversed,
    OwnedMcdWriter::kSelectedTraits};

// A copy written into another folder gets the population files its data set
// names beside it. Before anything is written, the files it would replace
// there are listed (the window asks about them): one of other text, but not
// one that reads as the same text, which the writer leaves as it is, nor the
// data set's own file when the copy stays in its folder.
TEST_F(Populations, AWriterListsThePopulationFilesOfOtherTextItWouldReplaceBesideACopy) {
  folder().Write("pop2.mcd", kBackcrossPopulation2);
  const LoadedMcd loaded = LoadMcdText(BackcrossWithPopulation2("pop2.mcd"), "main.mcd");
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  const CSourceData& d = *loaded.data;
  ASSERT_EQ(d.m_populationCount, 2);
  ASSERT_TRUE(std::filesystem::create_directory(folder().File("copies")));
  for (OwnedMcdWriter writer : kOwnedWriters) {
    SCOPED_TRACE(static_cast<int>(writer));
    EXPECT_THAT(d.FilesReplacedBeside("copies/copy.mcd", writer), IsEmpty());  // none there yet
    EXPECT_THAT(d.FilesReplacedBeside("beside.mcd", writer), IsEmpty());       // its own
  }

  folder().Write("copies/pop2.mcd", "#FileID another data set's population\n");
  for (OwnedMcdWriter writer : kOwnedWriters) {
    SCOPED_TRACE(static_cast<int>(writer));
    EXPECT_THAT(d.FilesReplacedBeside("copies/copy.mcd", writer), ElementsAre("copies/pop2.mcd"));
  }
  d.WriteMcdReversed("copies/copy.mcd", "1");
  EXPECT_EQ(folder().Read("copies/pop2.mcd"), kBackcrossPopulation2);

  // Windows line ends read as the same text.
  std::string crlf;
  for (const char c : kBackcrossPopulation2) crlf += c == '\n' ? "\r\n" : std::string(1, c);
  folder().Write("copies/pop2.mcd", crlf);
  EXPECT_THAT(d.FilesReplacedBeside("copies/copy.mcd", OwnedMcdWriter::kWhole), IsEmpty());
  d.WriteMcd("copies/copy.mcd", McdPart::kWhole, TraitValues::kRaw);
  EXPECT_EQ(folder().Read("copies/pop2.mcd"), crlf);
}

// Writes the copy with the writer, as the window commands do.
void WriteOwned(const CSourceData& d, OwnedMcdWriter writer, const std::string& path) {
  switch (writer) {
    case OwnedMcdWriter::kWhole:
      d.WriteMcd(path, McdPart::kWhole, TraitValues::kRaw);
      return;
    case OwnedMcdWriter::kWithoutOtherTraitValue:
      d.WriteMcdWithoutOtherTraitValue(path, "(1) (none)");
      return;
    case OwnedMcdWriter::kReversed:
      d.WriteMcdReversed(path, "1");
      return;
    case OwnedMcdWriter::kSelectedTraits: {
      std::vector<int> flags;
      d.WriteMcdSelectedTraits(path, flags);
      return;
    }
  }
}

// The message of the UserError the piece throws; empty when it throws none.
std::string Refusal(const std::function<void()>& piece) {
  try {
    piece();
  } catch (const UserError& error) {
    return error.what();
  }
  return "";
}

// A copy that bears the name of a file it names beside itself would be
// written over by that file (in another folder) or write over it (in the
// data set's folder): every writer refuses the name, in the list of files
// it would replace and in the writer, before anything is written.
TEST_F(Populations, AWriterRefusesACopyNamedAsAPopulationFileItNamesBesideItself) {
  folder().Write("pop2.mcd", kBackcrossPopulation2);
  const std::string text = BackcrossWithPopulation2("pop2.mcd");
  folder().Write("main.mcd", text);
  const LoadedMcd loaded = LoadMcdText(text, "main.mcd");
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  ASSERT_TRUE(std::filesystem::create_directory(folder().File("copies")));
  for (const std::string copy : {"copies/pop2.mcd", "pop2.mcd"}) {
    const std::string refusal = "The data set cannot be saved as <" + copy +
                                ">: it names a population file of that name, which is kept "
                                "beside it. Choose another name. ";
    for (OwnedMcdWriter writer : kOwnedWriters) {
      SCOPED_TRACE(copy + " " + std::to_string(static_cast<int>(writer)));
      EXPECT_EQ(Refusal([&] { loaded.data->FilesReplacedBeside(copy, writer); }), refusal);
      EXPECT_EQ(Refusal([&] { WriteOwned(*loaded.data, writer, copy); }), refusal);
      EXPECT_FALSE(std::filesystem::exists(folder().File("copies/pop2.mcd")));
      EXPECT_EQ(folder().Read("pop2.mcd"), kBackcrossPopulation2);
      EXPECT_EQ(folder().Read("main.mcd"), text);
    }
  }
  // Another name in the same folder is sound.
  WriteOwned(*loaded.data, OwnedMcdWriter::kWhole, "copies/pop3.mcd");
  EXPECT_EQ(folder().Read("copies/pop2.mcd"), kBackcrossPopulation2);
}

// Each writer, and whether it names the probability file ("-ProbFile").
constexpr std::pair<OwnedMcdWriter, bool> kNamesTheProbabilityFile[] = {
    {OwnedMcdWriter::kWhole, true},
    {OwnedMcdWriter::kWithoutOtherTraitValue, false},
    {OwnedMcdWriter::kReversed, false},
    {OwnedMcdWriter::kSelectedTraits, true}};

// The probability file is written beside a copy, under the copy's name, only
// by the writers that name it ("-ProbFile"), so only they list one of other
// text there.
TEST_F(HalfSib, OnlyTheWritersThatNameTheProbabilityFileListItBesideACopy) {
  folder().Write("probs.txt", kHalfSibProbabilities);
  const LoadedMcd loaded = LoadMcdText(kHalfSibText);
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  ASSERT_TRUE(std::filesystem::create_directory(folder().File("copies")));
  folder().Write("copies/c.prob", "1 2 3\n");
  for (const auto& [writer, named] : kNamesTheProbabilityFile) {
    SCOPED_TRACE(static_cast<int>(writer));
    const std::vector<std::string> replaced =
        loaded.data->FilesReplacedBeside("copies/c.mcd", writer);
    if (named) {
      EXPECT_THAT(replaced, ElementsAre("copies/c.prob"));
    } else {
      EXPECT_THAT(replaced, IsEmpty());
    }
  }
}

// A copy named as the probability file beside it (the copy's own name with
// ".prob") is refused by the writers that name that file; the others write
// it.
TEST_F(HalfSib, AWriterThatNamesTheProbabilityFileRefusesACopyOfItsName) {
  folder().Write("probs.txt", kHalfSibProbabilities);
  const LoadedMcd loaded = LoadMcdText(kHalfSibText);
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  ASSERT_TRUE(std::filesystem::create_directory(folder().File("copies")));
  for (const auto& [writer, named] : kNamesTheProbabilityFile) {
    SCOPED_TRACE(static_cast<int>(writer));
    std::filesystem::remove(folder().File("copies/c.prob"));
    const std::string refusal = Refusal([&] { WriteOwned(*loaded.data, writer, "copies/c.prob"); });
    if (named) {
      EXPECT_EQ(refusal,
                "The data set cannot be saved as <copies/c.prob>: it names a probability file "
                "of that name, which is kept beside it. Choose another name. ");
      EXPECT_FALSE(std::filesystem::exists(folder().File("copies/c.prob")));
    } else {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(folder().Read("copies/c.prob").substr(0, 10), "#FileID hs");
    }
  }
  EXPECT_EQ(folder().Read("probs.txt"), kHalfSibProbabilities);
}

}  // namespace
