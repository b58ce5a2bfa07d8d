// Tokens and layouts that the reader used to take in part or pass over: a
// number read by its first characters, a keyword line among the map's
// markers, words longer than the analyses read, individual rows beyond or
// short of the sample size and two genotype classes of one symbol. Each is
// read whole or refused, naming the line. A line of the genotype block that
// begins with no marker of the map is passed over, and a warning names it.

#include <gtest/gtest.h>

#include <string>

#include "../foundation/in_scratch_folder.h"
#include "dataset/source_data.h"
#include "dataset/source_text_reader.h"
#include "foundation/missing_value.h"
#include "mcd_test_support.h"

namespace {

using McdPassedOverRows = InScratchFolder;

// The individual-major fixture with "NA" as its missing-trait symbol, the
// trait value of individual 5 and the position of marker m2 as given.
std::string WithTokens(const std::string& traitToken, const std::string& positionToken) {
  std::string text = McdFixture("backcross_by_individual.mcd");
  text = Replaced(text, "-missingtrait .", "-missingtrait NA");
  text = Replaced(text, "I5 3.6 .", "I5 " + traitToken + " .");
  return Replaced(text, "m2                        12.50000", "m2 " + positionToken);
}

TEST(McdStrictReading, ATraitValueIsWhollyANumberOrMissing) {
  for (const NumberTokenCase& c : kNumberTokenCases) {
    SCOPED_TRACE(c.token);
    const LoadedMcd loaded = LoadMcdText(WithTokens(c.token, "12.5"));
    if (c.refused) {
      EXPECT_EQ(loaded.result, 0);
      EXPECT_EQ(loaded.Failure(), "Trait value '" + std::string(c.token) +
                                      "' in individual 5, trait 1 is not a number (line 'I5 " +
                                      c.token + " .')");
      continue;
    }
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    ExpectTraitValue(loaded.data->m_traits[0].m_rawValues[4], c.value);
    // The fixture's own "." stands for a missing value under "NA" too.
    EXPECT_TRUE(IsMissingValue(loaded.data->m_traits[0].m_rawValues[2]));
  }
  // A number beyond the range of double is said to be out of range.
  EXPECT_EQ(LoadMcdText(WithTokens("1e-400", "12.5")).Failure(),
            "Trait value '1e-400' in individual 5, trait 1 is out of range (line 'I5 1e-400 .')");
}

TEST(McdStrictReading, APositionIsWhollyANumber) {
  for (const NumberTokenCase& c : kNumberTokenCases) {
    SCOPED_TRACE(c.token);
    const LoadedMcd loaded = LoadMcdText(WithTokens("3.6", c.token));
    if (c.value) {
      ASSERT_EQ(loaded.result, 1) << loaded.Failure();
      EXPECT_EQ(loaded.data->m_markers[0][1].m_position, *c.value);
      continue;
    }
    // A position has no missing symbol.
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.Failure(),
              "Marker position '" + std::string(c.token) +
                  "' of marker m2 on chromosome 1 is not a finite number (line 'm2 " + c.token +
                  "')");
  }
}

// A keyword line among the map's markers was read both as a marker and as
// its keyword: "-SNPflag 1" rescaled the map of an individual-major file,
// whose rows had a genotype for it.
TEST(McdStrictReading, AWordBeginningWithADashIsNoMarkerName) {
  std::string text = Replaced(McdFixture("backcross_by_individual.mcd"),
                              "m2                        12.50000", "m2 12.5\n-SNPflag 1");
  for (int i = 1; i <= 10; ++i) {
    const std::string row = "\nI" + std::to_string(i) + " ";
    const std::size_t end = text.find('\n', text.find(row) + 1);
    text.insert(end, " 1");
  }
  EXPECT_EQ(
      LoadMcdText(text).Failure(),
      "Marker 3 of chromosome 1 is named '-SNPflag', which begins with '-' as a keyword does: a "
      "marker name never does (line '-SNPflag 1')");
}

// The analyses read words of at most 255 characters: a longer name or
// symbol would be cut, and the rest taken for the next word.
TEST(McdStrictReading, AWordLongerThanTheAnalysesReadIsRefused) {
  const std::string valid = McdFixture("backcross.mcd");
  const std::string longest(253, 'x');
  const LoadedMcd read = LoadMcdText(
      Replaced(Replaced(valid, "m2                        12.50000", "m2" + longest + " 12.5"),
               "m2                    2", "m2" + longest + " 2"));
  ASSERT_EQ(read.result, 1) << read.Failure();
  EXPECT_EQ(read.data->m_markers[0][1].m_name.size(), 255u);
  // The analyses never read a comment behind a keyword's value.
  const std::string comment = " see " + std::string(300, 'c');
  const LoadedMcd commented = LoadMcdText(Replaced(
      Replaced(valid, "-chromosomes 2\n", "-chromosomes 2" + comment + "\n"), "-SampleSize 10\n",
      "-SampleSize 10" + comment + "\n"));
  ASSERT_EQ(commented.result, 1) << commented.Failure();
  EXPECT_EQ(commented.data->m_sampleSize, 10);

  const struct {
    std::string from, to, error;
  } cases[] = {
      {"m2                        12.50000", "m2" + longest + "x 12.5",
       "The word 'm2xxxxxxxxxxxxxxxxxx...' is 256 characters long: the analyses read words of at "
       "most 255 characters (line "
       "'m2xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...')"},
      {"height  ", "h" + std::string(300, 'y') + " ",
       "The word 'hyyyyyyyyyyyyyyyyyyy...' is 301 characters long: the analyses read words of at "
       "most 255 characters (line "
       "'hyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy...')"},
  };
  for (const auto& c : cases) {
    const LoadedMcd loaded = LoadMcdText(Replaced(valid, c.from, c.to));
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.Failure(), c.error);
  }
}

TEST(McdStrictReading, IndividualRowsMatchTheSampleSize) {
  const std::string valid = McdFixture("backcross_by_individual.mcd");
  const struct {
    std::string from, to, error;
  } cases[] = {
      {"I10 2 2 1 2 2 1\n", "I10 2 2 1 2 2 1\nI11 2 2 1 2 2 1\n",
       "The genotype block holds more rows than the 10 individuals of the data set: row 11 (line "
       "'I11 2 2 1 2 2 1')"},
      {"I10 2 2 1 2 2 1\n", "",
       "The genotype block holds fewer rows than the 10 individuals of the data set: 9 stand "
       "before the block's end (line '-stop individuals markers')"},
      {"I10 2 2 1 2 2 1\n", "I10 2 2 1\n",
       "Individual 10 (I10) has fewer genotypes than the 6 markers of the map: 3 stand before the "
       "block's end (line '-stop individuals markers')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    const LoadedMcd loaded = LoadMcdText(Replaced(valid, c.from, c.to));
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.Failure(), c.error);
  }
  // The block may end without its closing line.
  const LoadedMcd unclosed = LoadMcdText(Replaced(valid, "-stop individuals markers\n", ""));
  EXPECT_EQ(unclosed.result, 1) << unclosed.Failure();
}

// In the marker-major layout a marker's row is found by its name: a second
// row of m4 cannot be told from the first, and is refused wherever it
// stands. Blank lines, rows in another order and rows that continue on
// further lines read as the file written.
TEST(McdStrictReading, AMarkersRowIsFoundByItsNameAndGivenOnce) {
  const std::string valid = McdFixture("backcross.mcd");
  const std::string m6 = "m6                    1 2 2 1 1 2 1 1 2 1 \n";
  const std::string twice =
      "Marker 1 (m4) of chromosome 2 has a second row in the genotype block, which would be passed "
      "over (line 'm4 2 2 2 2 2 2 2 2 2 2')";
  for (const std::string& rows :
       {m6 + "m4 2 2 2 2 2 2 2 2 2 2\n", m6 + "m7 1 1 1 1 1\nm4 2 2 2 2 2 2 2 2 2 2\n"}) {
    SCOPED_TRACE(rows);
    const LoadedMcd loaded = LoadMcdText(Replaced(valid, m6, rows));
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.Failure(), twice);
  }
  const LoadedMcd written = LoadMcdText(valid);
  ASSERT_EQ(written.result, 1) << written.Failure();
  const std::string block =
      "-start markers\n\nm6 1 2 2 1 1\n2 1 1 2 1\n\nm1 2 1 1 2 2 1 2 1 1 2\n  \n"
      "m3 2 2 1 1 2 1 2 2 1 1\nm2 2 1 1 2 - 1 2 2 1 2\nm5 1 2 2 2 1\n\n2 1 - 2 2\n"
      "m4 1 1 2 2 1 2 1 1 2 2\n\n-end markers\n";
  const std::size_t from = valid.find("-start markers");
  const std::size_t to = valid.find("-stop markers");
  const LoadedMcd reordered = LoadMcdText(std::string(valid).replace(from, to - from, block));
  ASSERT_EQ(reordered.result, 1) << reordered.Failure();
  for (int c = 0; c < 2; ++c) {
    for (int k = 0; k < 3; ++k) {
      for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(reordered.data->m_markers[c][k].m_genotypes[i], written.data->m_markers[c][k].m_genotypes[i]);
      }
    }
  }
}

// A line of the marker-major block that begins with no marker of the map
// (a marker taken out of the map by hand, a note among the rows, a row whose
// name begins with '-' or was lost) is passed over, as the block is searched
// by the markers' names, and one warning names such lines (the first three)
// and counts them; the data set is the file's without them. Such a line
// refused the data set, and one that begins with '-' was passed over without
// a word. The lines the block knows stay silent: its closing line ("-stop
// markers", or the last before the next block's "-start" line), what the
// pre-pass leaves of "-skip" ... "-unskip", and a keyword line, which the
// reader may take from there.
TEST_F(McdPassedOverRows, ALineOfNoMarkerIsPassedOverWithOneWarning) {
  const std::string valid = McdFixture("backcross.mcd");
  const std::string m6 = "m6                    1 2 2 1 1 2 1 1 2 1 \n";
  const std::string saved = SavedMcd(*LoadMcdText(valid).data, "valid.mcd");
  const auto warning = [](const std::string& lines, const std::string& named) {
    return "The genotype block holds " + lines +
           " with no marker of the map, passed over: " + named + "\r\n";
  };
  const struct {
    std::string from, to, warning;
  } cases[] = {
      {m6, m6 + "m7 1 1 1 1 1\n1 1 1 1 1\n",
       warning("2 lines that begin", "'m7' (line 'm7 1 1 1 1 1'), '1' (line '1 1 1 1 1')")},
      // Under "-case yes" a row of M4 is no row of m4.
      {m6, m6 + "M4 2 2 2 2 2 2 2 2 2 2\n",
       warning("1 line that begins", "'M4' (line 'M4 2 2 2 2 2 2 2 2 2 2')")},
      {"-start markers\n", "-start markers\n# typed from the lab book\n",
       warning("1 line that begins", "'#' (line '# typed from the lab book')")},
      {m6, "a 1\n" + m6 + "b 2\nc 3\nd 4\ne\n",
       warning("5 lines that begin",
               "'a' (line 'a 1'), 'b' (line 'b 2'), 'c' (line 'c 3') and 2 more")},
      {m6, m6 + "-m7 1 1 1 1 1 1 1 1 1 1\n",
       warning("1 line that begins", "'-m7' (line '-m7 1 1 1 1 1 1 1 1 1 1')")},
      {m6, m6 + "- - - - - - - - - - -\n",
       warning("1 line that begins", "'-' (line '- - - - - - - - - - -')")},
      {m6, m6 + "-m7 1 1\nm8 2 2\n",
       warning("2 lines that begin", "'-m7' (line '-m7 1 1'), 'm8' (line 'm8 2 2')")},
      // A keyword's name is no keyword line ("-traits" is one).
      {m6, m6 + "-trait 1 1\n", warning("1 line that begins", "'-trait' (line '-trait 1 1')")},
      {m6, m6, ""},
      {"-stop markers\n", "-end markers\n", ""},
      {m6, m6 + "-unskip\n", ""},
      // The line behind "-unskip" is data, whatever it holds.
      {m6, m6 + "-skip\nm7 1 1\n-unskip\n-skip\n", ""},
      // The file has no "-SNPflag" line but this one, which the reader takes.
      {m6, m6 + "-SNPflag 0\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    const LoadedMcd loaded = LoadMcdText(Replaced(valid, c.from, c.to));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_warnings, c.warning);
    EXPECT_EQ(SavedMcd(*loaded.data, "read.mcd"), saved);
  }
  // A line that begins with '-' is named, but it is no row of a name: a
  // replicate, whose reader refuses the first such row, reads as before.
  EXPECT_EQ(ReadSourceText(Replaced(valid, m6, m6 + "-m7 1 1 1 1 1 1 1 1 1 1\n"), "the text")
                .firstRowOfNoMarker,
            "");
}

TEST(McdStrictReading, EachGenotypeClassHasASymbolOfItsOwn) {
  const LoadedMcd loaded =
      LoadMcdText(Replaced(McdFixture("backcross.mcd"), "A-\t12\t12", "A-\t12\t1"));
  EXPECT_EQ(loaded.result, 0);
  EXPECT_EQ(
      loaded.Failure(),
      "The genotype symbol '1' of A- (line 'A- 12 1') is the symbol of Aa too: a source data file "
      "would read every A- as Aa. Give each class a symbol of its own");
}

}  // namespace
