// Saving a data set and reading the file back gives the data set that was
// saved, and saving that gives the same file again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"

namespace {

// Checks that loading a source data text, saving it and loading the saved file loses nothing. Text
// comes from fixtures, from constants or from small builders whose genotypes and traits follow
// arithmetic patterns. ExpectFixedPoint loads it, writes saved.mcd, loads that, has ExpectSameData
// compare the two data sets field by field, then writes again.mcd and compares the two files as
// text. The value comparison lets numbers differ by a small tolerance, while the file comparison
// does not. The line-ending test skips the saving and uses ExpectSameData on an LF and a CR
// reading of the same files.
void ExpectSameValues(const std::vector<double>& a, const std::vector<double>& b, int n) {
  for (int i = 0; i < n; ++i) {
    // One missing side is enough to leave the numeric comparison, so a missing value against 3.6
    // fails here instead of being measured as a distance.
    if (IsMissingValue(a[i]) || IsMissingValue(b[i])) {
      EXPECT_EQ(IsMissingValue(a[i]), IsMissingValue(b[i])) << "individual " << i;
    } else {
      // The tolerance is half a unit of the sixth decimal, the most that rounding to six decimals
      // can move a value.
      EXPECT_NEAR(a[i], b[i], 5e-7) << "individual " << i;
    }
  }
}

// Everything a file gives a data set; the reader's own defaults (missing
// symbol, warnings) aside.
void ExpectSameData(const CSourceData& a, const CSourceData& b) {
  EXPECT_EQ(a.m_fileId, b.m_fileId);
  EXPECT_EQ(a.m_mapType, b.m_mapType);
  EXPECT_EQ(a.m_mapFunction, b.m_mapFunction);
  EXPECT_EQ(a.m_mapParameter, b.m_mapParameter);
  EXPECT_EQ(a.m_mapUnits, b.m_mapUnits);
  EXPECT_EQ(a.m_xChromosome, b.m_xChromosome);
  // The word is compared only where there is an X chromosome index; with a negative index the two
  // words may differ.
  if (a.m_xChromosome >= 0) {
    EXPECT_EQ(a.m_xChromosomeWord, b.m_xChromosomeWord);
  }
  EXPECT_EQ(a.m_snpFlag, b.m_snpFlag);
  EXPECT_EQ(a.m_halfSib, b.m_halfSib);
  // The counts are asserted, not just expected, because the loops below index both data sets by
  // the counts of a. A failed assertion returns from this function only, and the calling test goes
  // on.
  ASSERT_EQ(a.m_chromosomeCount, b.m_chromosomeCount);
  ASSERT_EQ(a.m_sampleSize, b.m_sampleSize);
  const int n = a.m_sampleSize;
  for (int c = 0; c < a.m_chromosomeCount; ++c) {
    EXPECT_EQ(a.m_chromosomeNames[c], b.m_chromosomeNames[c]);
    EXPECT_NEAR(a.m_chromosomeLengths[c], b.m_chromosomeLengths[c], 1e-4);
    ASSERT_EQ(a.m_markerCounts[c], b.m_markerCounts[c]);
    for (int k = 0; k < a.m_markerCounts[c]; ++k) {
      SCOPED_TRACE(FormatText("chromosome %d marker %d", c, k));
      const CMarkerInfo& x = a.m_markers[c][k];
      const CMarkerInfo& y = b.m_markers[c][k];
      EXPECT_EQ(x.m_name, y.m_name);
      EXPECT_NEAR(x.m_position, y.m_position, 1e-4);
      if (a.m_snpFlag) {
        EXPECT_NEAR(x.m_unscaledPosition, y.m_unscaledPosition, 1e-5);
      }
      if (a.m_halfSib) {
        EXPECT_EQ(x.m_sireGamete1, y.m_sireGamete1);
        EXPECT_EQ(x.m_sireGamete2, y.m_sireGamete2);
      }
      // Only the symbols of the first n individuals are compared, so the sample sizes must have
      // been found equal before this point.
      EXPECT_EQ(x.m_genotypes.Symbols(static_cast<std::size_t>(n)),
                y.m_genotypes.Symbols(static_cast<std::size_t>(n)));
    }
  }
  // The name vectors are cut to the first n entries, so entries beyond the sample size do not
  // count as a difference. Both vectors must hold at least n.
  EXPECT_EQ(std::vector<std::string>(a.m_individualNames.begin(), a.m_individualNames.begin() + n),
            std::vector<std::string>(b.m_individualNames.begin(), b.m_individualNames.begin() + n));
  EXPECT_EQ(a.m_crossType, b.m_crossType);
  EXPECT_EQ(a.m_caseSensitive, b.m_caseSensitive);
  // Half-sib data has more genotype symbols to compare: the table in kHalfSib has the lines o-,
  // oo, Ao and ao behind the six that Backcross writes.
  const int symbols = a.m_halfSib ? kGenotypeSymbolCount : kTranslationTableRows;
  for (int s = 0; s < symbols; ++s) EXPECT_EQ(a.m_genotypeSymbols[s], b.m_genotypeSymbols[s]);

  ASSERT_EQ(a.m_traitCount, b.m_traitCount);
  ASSERT_EQ(a.m_largeTraitSet, b.m_largeTraitSet);
  if (a.m_largeTraitSet) {
    EXPECT_EQ(a.m_allTraitNames, b.m_allTraitNames);
    for (int t = 0; t < a.m_traitCount; ++t) ExpectSameValues(a.m_allTraitValues[t], b.m_allTraitValues[t], n);
  }
  // m_traits is indexed only up to the window size, even where the data set has more traits. For a
  // large trait set the traits beyond the window are covered by the loop over m_allTraitValues
  // above.
  for (int t = 0; t < std::min(a.m_traitCount, kTraitWindowSize); ++t) {
    SCOPED_TRACE(FormatText("trait %d", t));
    EXPECT_EQ(a.m_traits[t].m_name, b.m_traits[t].m_name);
    ExpectSameValues(a.m_traits[t].m_rawValues, b.m_traits[t].m_rawValues, n);
  }
  ASSERT_EQ(a.m_otherTraitCount, b.m_otherTraitCount);
  for (int o = 0; o < a.m_otherTraitCount; ++o) {
    EXPECT_EQ(a.m_otherTraits[o].m_name, b.m_otherTraits[o].m_name);
    EXPECT_EQ(std::vector<std::string>(a.m_otherTraits[o].m_valueStrings.begin(),
                                       a.m_otherTraits[o].m_valueStrings.begin() + n),
              std::vector<std::string>(b.m_otherTraits[o].m_valueStrings.begin(),
                                       b.m_otherTraits[o].m_valueStrings.begin() + n));
  }
  ASSERT_EQ(a.m_populationCount, b.m_populationCount);
  // Entry 0 is not compared here, and a count of 1 compares nothing.
  for (int p = 1; p < a.m_populationCount; ++p) {
    EXPECT_EQ(a.m_populations[p].m_fileName, b.m_populations[p].m_fileName);
    EXPECT_EQ(a.m_populations[p].m_sampleSize, b.m_populations[p].m_sampleSize);
  }
  // A data set saved under another name names its own grid file.
  EXPECT_EQ(a.m_probFileName.empty(), b.m_probFileName.empty());
  // Grid counts and probabilities must be exactly equal, with no tolerance as for positions and
  // traits.
  EXPECT_EQ(a.m_gridPointCounts, b.m_gridPointCounts);
  EXPECT_EQ(a.m_gridProbabilities, b.m_gridProbabilities);
}

// A backcross of n individuals: two chromosomes of three markers, two
// traits with missing values, one other trait.
std::string Backcross(int n) {
  // n is used twice, for the file id and the sample size: Backcross(24) gives "#FileID bc24" and
  // "-SampleSize 24".
  std::string text =
      FormatText("#FileID bc%d\n#bychromosome\n-type position\n-chromosomes 2\n-maximum 3\n"
                 "-named yes\n-start\n-Chromosome a\nma1 0\nma2 7.25\nma3 31.5\n-Chromosome b\n"
                 "mb1 0\nmb2 12\nmb3 40.125\n-stop\n#bycross\n-SampleSize %d\n-Cross B1\n"
                 "-traits 2\n-otraits 1\n-TranslationTable\nAA 2 A\nAa 1 H\naa 0 B\nA- 12 D\n"
                 "a- 10 C\n-- -1 -\n-start markers\n",
                 n, n);
  // These names must stay those of the map text above, since each one begins a genotype row.
  const char* markers[] = {"ma1", "ma2", "ma3", "mb1", "mb2", "mb3"};
  for (int k = 0; k < 6; ++k) {
    text += markers[k];
    // For ma1 (k = 0) the row begins "- A H A", and individuals 0, 11, 22 and so on are missing.
    // The shift by k * 3 moves the gaps from marker to marker: ma2 has its first at individual 9.
    // The symbols are those of the translation table above.
    for (int i = 0; i < n; ++i) text += (i * 7 + k * 3) % 11 == 0 ? " -" : (i + k) % 2 ? " A" : " H";
    text += "\n";
  }
  text += "-stop markers\n-start traits\n";
  for (int t = 0; t < 2; ++t) {
    text += FormatText("trait%d", t + 1);
    // trait1 is missing at individuals 4, 13, 22 and trait2 at 3, 12, 21. Steps of 0.125 fit three
    // decimals exactly, so the text loses nothing: trait1 begins 0.000 0.125 0.250, and trait2
    // begins at -1.000, which brings in negative values.
    for (int i = 0; i < n; ++i) text += (i + t) % 9 == 4 ? " ." : FormatText(" %.3f", 0.125 * i - t);
    text += "\n";
  }
  text += "-stop traits\n-start otraits\nsex";
  for (int i = 0; i < n; ++i) text += i % 3 ? " F" : " M";
  return text + "\n-stop otraits\n-quit\n";
}

// Half-sib data with sire gametes, named individuals, a missing trait value
// (replaced when read) and a probability file.
constexpr const char* kHalfSib =
    "#FileID hs\n#bychromosome\n-type position\n-chromosomes 2\n-maximum 2\n-named yes\n"
    "-start\n-Chromosome c1\nh1 0\nh2 2\n-Chromosome c2\nh3 0\n-stop\n#bycross\n-SampleSize 6\n"
    "-Cross HS-SF\n-traits 1\n-otraits 1\n-TranslationTable\nAA 2 AA\nAa 1 AB\naa 0 BB\n"
    "A- 12 A-\na- 10 B-\n-- -1 --\no- O1\noo O2\nAo O3\nao O4\n-start sire gametes\n"
    "sire1 1 2 1\nsire2 2 1 2\n-stop sire gametes\n-start individuals markers\n"
    "I1 AA O1 BB\nI2 AB AB AA\nI3 O3 BB AB\nI4 BB O2 O4\nI5 O4 AA AA\nI6 -- AB BB\n"
    "-stop individuals markers\n-start traits\nt 1 2 4 3 5 .\n-stop traits\n"
    "-start otraits\nfarm a a b b c c\n-stop otraits\n-ProbFile probs.txt\n-quit\n";
// The columns fit the map of kHalfSib: five points on chromosome 1 from 0 to 2, then one on
// chromosome 2 at 0. Six rows follow, one for each individual. The half-sib test compares the
// saved grid file with this text character by character, so spacing and number spelling matter.
constexpr const char* kProbabilities =
    "1 1 1 1 1 2\n0 0.5 1 1.5 2 0\n"
    "0.1 0.2 0.3 0.4 0.5 0.6\n0.2 0.2 0.2 0.2 0.2 0.2\n0.3 0.3 0.3 0.3 0.3 0.3\n"
    "0.4 0.4 0.4 0.4 0.4 0.4\n0.5 0.5 0.5 0.5 0.5 0.5\n0.6 0.7 0.8 0.9 1 1\n";

// 330 traits, individual by individual.
std::string LargeTraitSet() {
  std::string text =
      "#FileID big\n#bychromosome\n-type position\n-chromosomes 1\n-maximum 2\n-named yes\n"
      "-start\n-Chromosome c1\nm1 0\nm2 10\n-stop\n#bycross\n-SampleSize 3\n-Cross SF2\n"
      "-traits 330\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n"
      "-start individuals markers\nP 2 1\nQ 0 -\nR 12 10\n-stop individuals markers\n"
      "-start individuals traits";
  // The bound 330 here and in the loop below must match "-traits 330" in the header text.
  for (int t = 0; t < 330; ++t) text += FormatText(" x%d", t);
  text += "\n";
  for (int i = 0; i < 3; ++i) {
    text += FormatText("row%d", i);
    // Individual i misses traits i, i + 50, i + 100 and so on. The other cells hold t * 3 + i and
    // a half; as i is below 3, no two cells share a number, so swapped rows or columns show up.
    // Trait 1 of row0 is 3.5 and trait 0 of row1 is 1.5.
    for (int t = 0; t < 330; ++t) text += t % 50 == i ? " ." : FormatText(" %d.5", t * 3 + i);
    text += "\n";
  }
  return text + "-stop individuals traits\n-quit\n";
}

// ExpectFixedPoint uses the same file names on each call, so a test that reads saved.mcd or
// saved.prob afterwards sees the output of its latest call.
class RoundTrip : public InScratchFolder {
 protected:
  // Reads the text, saves it, reads the saved file and saves that again:
  // the data sets read and the two files must agree.
  void ExpectFixedPoint(const std::string& text) {
    const LoadedMcd first = LoadMcdText(text);
    ASSERT_EQ(first.headerMessage, "");
    // Nothing can be saved from a refused text, so the check stops here. The return leaves only
    // this function: a test that calls it in a loop carries on with its next text.
    ASSERT_EQ(first.result, 1) << first.data->m_errorText;
    first.data->WriteMcd("saved.mcd", McdPart::kWhole, TraitValues::kRaw);
    const std::string saved = folder().Read("saved.mcd");

    const LoadedMcd second = LoadMcdText(saved);
    ASSERT_EQ(second.headerMessage, "");
    ASSERT_EQ(second.result, 1) << second.data->m_errorText << "\n" << saved;
    ExpectSameData(*first.data, *second.data);

    second.data->WriteMcd("again.mcd", McdPart::kWhole, TraitValues::kRaw);
    if (!first.data->m_probFileName.empty()) {
      // Each half-sib copy names a grid file of its own name.
      EXPECT_EQ(folder().Read("again.prob"), folder().Read("saved.prob"));
      // The file name is the one difference allowed: the line is put back to saved.prob before the
      // texts are compared, so any other change still fails.
      EXPECT_EQ(Replaced(folder().Read("again.mcd"), "-ProbFile again.prob", "-ProbFile saved.prob"),
                saved);
    } else {
      EXPECT_EQ(folder().Read("again.mcd"), saved);
    }
  }
};

// Every source data file of the test fixtures and the examples that the
// reader accepts is saved and read back equal; the only ones it refuses are
// those made to be refused.
TEST_F(RoundTrip, EveryFixtureAndExampleTheReaderAccepts) {
  const std::set<std::string> madeToBeRefused = {"markers_missing.mcd"};
  const std::filesystem::path data(VELTRIX_TEST_DATA);
  std::vector<std::filesystem::path> files;
  // The examples folder is found relative to the test data, two levels up. The iterator throws if
  // either folder does not exist.
  for (const std::filesystem::path& folder : {data, data / ".." / ".." / "examples"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.path().extension() == ".mcd") files.push_back(entry.path());
    }
  }
  // Directory iteration has no defined order; sorting makes the files run in the same order each
  // time.
  std::sort(files.begin(), files.end());
  int saved = 0;
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::string text = ReadWholeFile(file.string());
    // This load knows the file's path and serves the refusal check, while ExpectFixedPoint below
    // gets the text alone.
    const LoadedMcd read = LoadMcdText(text, file.string());
    if (madeToBeRefused.count(file.filename().string()) != 0) {
      EXPECT_NE(read.Failure(), "");
      continue;
    }
    ExpectFixedPoint(text);
    ++saved;
  }
  // Without a lower bound the test would pass when the search finds no files. Refused files are
  // not counted.
  EXPECT_GE(saved, 12);
}

// A map function's parameter is saved below its function, as written, and
// read back; a data set without one is saved without the line.
TEST_F(RoundTrip, AMapFunctionParameterIsSavedWhereTheDataSetHasOne) {
  const std::string backcross = McdFixture("backcross.mcd");
  // The line has extra blanks and trailing words on purpose: the value expected below is the text
  // "4.50", with its last zero kept and the words dropped.
  const std::string felsenstein =
      Replaced(backcross, "-function 1\n", "-function 7\n-parameter  4.50  K of the function\n");
  ExpectFixedPoint(felsenstein);
  const LoadedMcd read = LoadMcdText(felsenstein);
  ASSERT_EQ(read.result, 1) << read.Failure();
  EXPECT_EQ(read.data->m_mapParameter, "4.50");
  read.data->WriteMcd("saved.mcd", McdPart::kWhole, TraitValues::kRaw);
  EXPECT_THAT(folder().Read("saved.mcd"),
              testing::HasSubstr("-function 7\n-parameter 4.50\n-Units cM\n"));
  const LoadedMcd without = LoadMcdText(backcross);
  ASSERT_EQ(without.result, 1) << without.Failure();
  without.data->WriteMcd("without.mcd", McdPart::kWhole, TraitValues::kRaw);
  // The shorter "-param" also matches "-parameter", so either spelling in the saved file fails.
  EXPECT_THAT(folder().Read("without.mcd"), testing::Not(testing::HasSubstr("-param")));
}

TEST_F(RoundTrip, BackcrossesOf35And70Individuals) {
  for (int n : {24, 35, 70}) {
    SCOPED_TRACE(n);
    ExpectFixedPoint(Backcross(n));
  }
}

TEST_F(RoundTrip, HalfSibDataWithSireGametesAndProbabilityFile) {
  // The grid file must exist before the text is loaded, as kHalfSib names it in its -ProbFile
  // line.
  folder().Write("probs.txt", kProbabilities);
  ExpectFixedPoint(kHalfSib);
  EXPECT_EQ(folder().Read("saved.prob"), kProbabilities);
  const LoadedMcd saved = LoadMcdText(folder().Read("saved.mcd"));
  EXPECT_EQ(saved.data->m_warnings, "");
  // Marker [1][0] is h3, the third in the map, so its second gamete is the last number of "sire2 2
  // 1 2".
  EXPECT_EQ(saved.data->m_markers[1][0].m_sireGamete2, 2);
  EXPECT_EQ(saved.data->m_individualNames[3], "I4");
  // The indices are chromosome, grid point and individual: the fourth number in the last row of
  // kProbabilities.
  EXPECT_DOUBLE_EQ(saved.data->m_gridProbabilities[0][3][5], 0.9);
}

TEST_F(RoundTrip, LargeTraitSet) { ExpectFixedPoint(LargeTraitSet()); }

// A source file, its population file and its probability file whose lines
// end in CR alone (older Mac text) read, from the files, as with LF.
TEST_F(RoundTrip, FilesWithLinesEndedByCrAloneReadAsWithLf) {
  const auto mac = [](std::string text) {
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
  };
  const std::string populations =
      Replaced(McdFixture("backcross.mcd"), "-quit", "-population 2 pop2.mcd\n-SNPflag 1\n-quit");
  // The second member names the file that the source refers to, and is empty where there is none.
  const std::pair<std::string, std::string> sources[] = {
      {McdFixture("intercross.mcd"), ""},
      {McdFixture("backcross_by_individual.mcd"), ""},
      {kHalfSib, "probs.txt"},
      {populations, "pop2.mcd"},
      {LargeTraitSet(), ""},
  };
  for (const auto& [text, beside] : sources) {
    SCOPED_TRACE(text.substr(0, text.find('\n')));
    LoadedMcd read[2];
    for (int cr = 0; cr < 2; ++cr) {
      // Each variant has its own folder so that the files can bear the same names in both;
      // different names would show up as differences in ExpectSameData.
      const std::string folderName = cr ? "cr" : "lf";
      std::filesystem::create_directories(folder().File(folderName));
      const auto write = [&](const std::string& name, const std::string& content) {
        return folder().Write(folderName + "/" + name, cr ? mac(content) : content);
      };
      write("probs.txt", kProbabilities);
      write("pop2.mcd", kBackcrossPopulation2);
      const std::string path = write("data.mcd", text);
      // The path goes along with the text because the companion files stand in the same folder as
      // data.mcd.
      read[cr] = LoadMcdText(ReadWholeFile(path), path);
      ASSERT_EQ(read[cr].Failure(), "") << folderName;
      ASSERT_EQ(read[cr].result, 1) << folderName;
    }
    ExpectSameData(*read[0].data, *read[1].data);
    EXPECT_EQ(read[1].data->m_warnings, read[0].data->m_warnings);
    EXPECT_EQ(read[1].traitFile, read[0].traitFile);
    EXPECT_EQ(read[1].data->m_gridProbabilities, read[0].data->m_gridProbabilities);
    // Equal warnings alone would also hold if both variants failed to read the companion file, so
    // that message is ruled out separately.
    if (!beside.empty()) {
      EXPECT_EQ(read[1].data->m_warnings.find("could not be read"), std::string::npos);
    }
  }
}

TEST_F(RoundTrip, FurtherPopulations) {
  // The population file has to be in place before the text that names it is loaded.
  folder().Write("pop2.mcd", kBackcrossPopulation2);
  ExpectFixedPoint(Replaced(McdFixture("backcross.mcd"), "-quit",
                            "-population 2 pop2.mcd\n-SNPflag 1\n-quit"));
}

}  // namespace
