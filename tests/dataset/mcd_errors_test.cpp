/*
 * Feeds edited copies of valid fixtures to the reader and compares the resulting error text letter
 * for letter. LoadMcdText gives two outcomes that the tests keep apart: the header check's
 * message, which must be empty before a case says anything about the reader, and then the reader's
 * result with m_errorText. Tables of edits drive the larger tests, while smaller ones cut or
 * rebuild a text by hand. CheckSourceHeader is also called directly, and the last test loads
 * hundreds of damaged texts and looks at the state left behind instead of the wording.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dataset/source_data.h"
#include "mcd_test_support.h"

namespace {

// One row of the fault table: a fixture, a single replacement in it and the message expected. A
// fault that needs several edits at once does not fit here and goes into the table of
// RefusesWhatASaveWouldLoseNamingTheLine.
struct ErrorCase {
  const char* fixture;
  // Must occur in the fixture exactly, with its runs of blanks and its tabs. Some rows span
  // several lines because one replacement has to change a header setting and a marker line
  // together, such as the unit and a position.
  const char* from;
  // Numbers here are chosen with the reader's arithmetic in mind. With "-Units M" a position of
  // 1001 becomes 100100 cM, past the bound of 100000. With "-type interval" the value stands for
  // the gap behind its marker, so 60000 at m1 and at m2 put m3 at 120000, and the message names m3
  // although its own line is harmless.
  const char* to;
  // The whole m_errorText, not a part of it, so the quoted line must appear as the reader shows
  // it: blanks reduced to one, and a long line cut off with dots.
  const char* error;
};

// Each case edits a valid fixture so that the header check still passes and
// the reader meets exactly one fault.
const ErrorCase kErrorCases[] = {
    {"backcross.mcd", "#bychromosome", "#byXhromosome", "#bychromosome directive not found"},
    {"backcross.mcd", "-chromosomes 2", "x -chromosomes 2", "No chromosome number found"},
    {"backcross.mcd", "-chromosomes 2", "x-chromosomes 2\n-chromosomes 501",
     "Chromosome number is not correct: 501"},
    {"backcross.mcd", "-named yes", "-nam yes", "Token '-named' not found"},
    {"backcross.mcd", "-start\n-Chromosome c1", "-start\nc0\n-Chromosome c1",
     "Token '-Chromosome' not found"},
    {"backcross.mcd", "-Chromosome c2", "-chromosome c2",
     "Number of token '-Chromosome' is not enough, only 1 instead of 2 "},
    {"backcross.mcd", "-stop\n#bycross", "-Chromosome c3\nm7 0\n-stop\n#bycross",
     "Number of token '-Chromosome' is too many, have 3 instead of 2 "},
    {"backcross.mcd", "m2                        12.50000", "m2",
     "Marker position data are not correct"},
    // Positions that are no finite numbers.
    {"backcross.mcd", "m2                        12.50000", "m2 nan",
     "Marker position 'nan' of marker m2 on chromosome 1 is not a finite number (line 'm2 nan')"},
    {"backcross.mcd", "m2                        12.50000", "m2 abc",
     "Marker position 'abc' of marker m2 on chromosome 1 is not a finite number (line 'm2 abc')"},
    {"backcross.mcd", "m5                        20.00000", "m5 1e400",
     "Marker position '1e400' of marker m5 on chromosome 2 is not a finite number (line 'm5 "
     "1e400')"},
    // Positions beyond any genetic map, as written, in Morgans, or summed
    // from intervals.
    {"backcross.mcd", "m5                        20.00000", "m5 1e20",
     "Marker position 1e20 cM of marker m5 on chromosome 2 lies more than 100000 cM from 0, "
     "farther than any genetic map reaches (line 'm5 1e20')"},
    // As written: "%g" showed it as the bound it lies beyond.
    {"backcross.mcd", "m5                        20.00000", "m5 100000.00001",
     "Marker position 100000.00001 cM of marker m5 on chromosome 2 lies more than 100000 cM from 0, "
     "farther than any genetic map reaches (line 'm5 100000.00001')"},
    {"backcross.mcd", "m1                         0.00000", "m1 -100001",
     "Marker position -100001 cM of marker m1 on chromosome 1 lies more than 100000 cM from 0, "
     "farther than any genetic map reaches (line 'm1 -100001')"},
    {"backcross.mcd",
     "-Units cM\n-chromosomes 2\n-maximum 3\n-named yes\n-start\n-Chromosome c1\n"
     "m1                         0.00000\nm2                        12.50000",
     "-Units M\n-chromosomes 2\n-maximum 3\n-named yes\n-start\n-Chromosome c1\nm1 0\nm2 1001",
     "Marker position 100100 cM of marker m2 on chromosome 1 lies more than 100000 cM from 0, "
     "farther than any genetic map reaches (line 'm2 1001')"},
    {"backcross.mcd",
     "-type position\n-function 1\n-Units cM\n-chromosomes 2\n-maximum 3\n-named yes\n-start\n"
     "-Chromosome c1\nm1                         0.00000\nm2                        12.50000",
     "-type interval\n-function 1\n-Units cM\n-chromosomes 2\n-maximum 3\n-named yes\n-start\n"
     "-Chromosome c1\nm1 60000\nm2 60000",
     "Marker position 120000 cM of marker m3 on chromosome 1 lies more than 100000 cM from 0, "
     "farther than any genetic map reaches (line 'm3 30.10000')"},
    // Two markers of one name, also under the case rule "-case no".
    {"backcross.mcd", "m5                        20.00000", "m2 20.0",
     "Marker name 'm2' is given twice: chromosome 1, marker 2 (line 'm2 12.50000') and "
     "chromosome 2, marker 2 (line 'm2 20.0')"},
    {"backcross.mcd", "m6                        45.30000\n-stop\n#bycross\n-SampleSize 10\n-Cross B1\n"
     "-traits 2\n-otraits 1\n-missingtrait  .\n-case yes",
     "M2 45.3\n-stop\n#bycross\n-SampleSize 10\n-Cross B1\n-traits 2\n-otraits 1\n"
     "-missingtrait  .\n-case no",
     "Marker name 'M2' is given twice: chromosome 1, marker 2 (line 'm2 12.50000') and "
     "chromosome 2, marker 3 (line 'M2 45.3')"},
    {"backcross.mcd",
     "-type position\n-function 1\n-Units cM\n-chromosomes 2\n-maximum 3\n-named yes\n-start\n"
     "-Chromosome c1\nm1                         0.00000",
     "-type interval\n-function 1\n-Units cM\n-chromosomes 2\n-maximum 3\n-named yes\n-start\n"
     "-Chromosome c1\nm1 -2.5",
     "The interval -2.5000 cM behind marker m1 on chromosome 1 is negative"},
    {"backcross.mcd", "-Units cM", "-Units r",
     "Map unit 'r' (recombination frequency) is not additive, therefore map type cann't be "
     "'position'"},
    // Every type word but an interval one: "-type positions" with fractions
    // was read as positions out of order, negative intervals between them.
    {"backcross.mcd", "-type position\n-function 1\n-Units cM",
     "-type positions\n-function 1\n-Units r",
     "Map unit 'r' (recombination frequency) is not additive, therefore map type cann't be "
     "'position'"},
    {"backcross.mcd", "-type position\n-function 1\n-Units cM",
     "-type Position\n-function 1\n-Units R",
     "Map unit 'r' (recombination frequency) is not additive, therefore map type cann't be "
     "'position'"},
    {"backcross.mcd", "#bycross", "#byXross", "#bycross directive not found"},
    {"backcross.mcd", "-SampleSize 10", "x-SampleSize 10", "Could not find token '-SampleSize'"},
    {"backcross.mcd", "-SampleSize 10", "-SampleSize\nx-Samplesize 10",
     "Could not find sample size (individual number)"},
    {"backcross.mcd", "-SampleSize 10", "x-SampleSize 10\n-SampleSize 3001",
     "Sample size is out of range"},
    {"backcross.mcd", "-Cross B1", "-Cros B1", "Could not find token '-Cross'"},
    {"backcross.mcd", "-Cross B1", "-Cross", "Could not find cross type (such as B1,SF2)"},
    {"backcross.mcd", "-Cross B1", "-Cross F2",
     "Cross type <F2> is not valid (valid example: B1,SF2 etc.)"},
    {"backcross.mcd", "-traits 2", "-trait 2", "Could not find token '-traits'"},
    {"backcross.mcd", "-traits 2", "-traits", "Could not find trait number"},
    {"backcross.mcd", "-traits 2", "-traits 100001", "Trait number is out of range (100001)"},
    {"backcross.mcd", "-traits 2\n-otraits 1", "-traits 0",
     "Trait number and other trait number can not be all zeros"},
    {"backcross.mcd", "-traits 2\n-otraits 1", "-traits 0\n-otraits 2000",
     "Trait number and other trait number can not be all zero"},
    {"backcross.mcd", "-TranslationTable", "-TransTable",
     "Could not find token '-TranslationTable'"},
    {"backcross.mcd", "Aa\t1\t1", "Aa\t2\tH",
     "Translation Table Format Error (not '2', should be '1')"},
    {"backcross.mcd", "aa\t0\t0", "ab\t0\t0",
     "Translation Table Format Error (not 'ab', should be 'aa')"},
    {"backcross.mcd", "A-\t12\t12", "A-\t12",
     "Translation Table Format Error (Third column cann't be empty)"},
    {"backcross.mcd", "-Cross B1", "-Cross HS-SF", "Could not find token '-start sire gametes'"},
    {"backcross.mcd", "-start markers", "-begin markers",
     "Could not find token '-start markers' or '-start individuals markers'"},
    {"backcross.mcd", "m3                    2", "mX                    2",
     "Marker Label (m3) of Chromosome 1, Marker 3 not exist"},
    {"backcross.mcd", "-start traits", "-begin traits",
     "Could not find token '-start traits' or '-start individuals traits'"},
    {"backcross.mcd", "3.600000", "n/a",
     "Trait value 'n/a' in trait 1, individual 5 is not a number (line 'weight 3.100000 2.700000 . "
     "4.000000 n/a 2.900000 3.300000 3....')"},
    {"backcross.mcd", "3.600000", "1e400",
     "Trait value '1e400' in trait 1, individual 5 is out of range (line 'weight 3.100000 "
     "2.700000 . 4.000000 1e400 2.900000 3.300000 ...')"},
    {"backcross.mcd", "-start otraits", "-begin otraits",
     "Could not find token '-start otraits' or '-start individuals otraits'"},
    {"backcross.mcd", "M F F M M F M F F M", "M F F", "No enough other trait data"},
    {"backcross.mcd", "-otraits 1", "-otraits 2", "No enough other trait data"},
    {"backcross_by_individual.mcd", "I3 . 11.1", "I3 . 11.1y",
     "Trait value '11.1y' in individual 3, trait 2 is not a number (line 'I3 . 11.1y')"},
    {"backcross_by_individual.mcd", "I3 . 11.1", "I3 . -1e400",
     "Trait value '-1e400' in individual 3, trait 2 is out of range (line 'I3 . -1e400')"},
    {"backcross_by_individual.mcd", "traits weight height", "traits weight",
     "Lack of trait labels in token '-start individuals traits'"},
    {"backcross_by_individual.mcd", "otraits sex", "otraits",
     "Lack of other trait labels in token '-start individuals otraits'"},
};

// The rows that put an "x" before a token rely on a difference between the two stages. The header
// check finds a token inside a longer word, the reader does not. "x-chromosomes 2" followed by
// "-chromosomes 501" therefore satisfies the header check with 2, while the reader meets 501 and
// refuses it. Without the x line the header check would stop the file first and the reader's
// message would never be tested.
TEST(McdReaderErrors, EachFaultGivesItsMessage) {
  for (const ErrorCase& c : kErrorCases) {
    const std::string valid = McdFixture(c.fixture);
    const std::string text = Replaced(valid, c.from, c.to);
    // Guards the table against changes in a fixture: if `from` no longer occurs, the text stays
    // valid, and the checks below would fail with a misleading reason.
    ASSERT_NE(text, valid) << c.from;
    const LoadedMcd loaded = LoadMcdText(text);
    // An assertion and not an expectation, because after a header message the result and error
    // text checked next would say nothing about the reader's own checks.
    ASSERT_EQ(loaded.headerMessage, "") << c.error;
    EXPECT_EQ(loaded.result, 0) << c.error;
    EXPECT_EQ(loaded.data->m_errorText, c.error) << c.from << " -> " << c.to;
  }
}

// Faults that, read, would lose or change data: a control character in a
// token (a NUL byte ends a saved file there), a chromosome without markers,
// genotypes beyond the map's markers on an individual's line.
TEST(McdReaderErrors, RefusesWhatASaveWouldLoseNamingTheLine) {
  struct Case {
    const char* fixture;
    // Applied in order, each to the outcome of the one before. The cases of chromosomes without
    // markers need two: the extra -Chromosome line and a raised "-chromosomes 3", since otherwise
    // the count of -Chromosome tokens would be the fault reported. These are std::string and not
    // const char* so that an edit can carry a NUL byte.
    std::vector<std::pair<std::string, std::string>> edits;
    std::string error;
  };
  using namespace std::string_literals;
  // Two literals below depend on their spelling. The one ending in \0 needs its s suffix: as a
  // plain C string it would stop at the NUL, equal the search text and change nothing. The "\x1b"
  // "2" is split because a hex escape takes in every hex digit that follows, so "\x1b2" would be
  // read as one number. In "hei\x01ght" the g ends the escape by itself.
  const Case cases[] = {
      {"backcross.mcd",
       {{"m3                    2 2 1", "m3                    2 2 1\0"s}},
       "The token '1\\x00' holds a control character (byte 0x00), which a source data file cannot "
       "hold (line 'm3 2 2 1\\x00 1 2 1 2 2 1 1')"},
      {"backcross.mcd",
       {{"height  ", "hei\x01ght  "}},
       "The token 'hei\\x01ght' holds a control character (byte 0x01), which a source data file "
       "cannot hold (line 'hei\\x01ght 10.200000 9.800000 11.100000 10.500000 . 9.900000...')"},
      {"backcross.mcd",
       {{"sex              M F", "sex              M F\x7f"}},
       "The token 'F\\x7F' holds a control character (byte 0x7F), which a source data file cannot "
       "hold (line 'sex M F\\x7F F M M F M F F M')"},
      // The first fault met counts: the control character stands before the
      // trait value that is no number.
      {"backcross.mcd",
       {{"m1                    2", "m1                    \x1b" "2"}, {"3.600000", "n/a"}},
       "The token '\\x1B2' holds a control character (byte 0x1B), which a source data file cannot "
       "hold (line 'm1 \\x1B2 1 1 2 2 1 2 1 1 2')"},
      {"backcross.mcd",
       {{"-chromosomes 2", "-chromosomes 3"}, {"-Chromosome c2", "-Chromosome c2\n-Chromosome c3"}},
       "Chromosome 2 (c2) has no markers (line '-Chromosome c2')"},
      {"backcross.mcd",
       {{"-chromosomes 2", "-chromosomes 3"}, {"-stop\n#bycross", "-Chromosome 9\n-stop\n#bycross"}},
       "Chromosome 3 (C9) has no markers (line '-Chromosome 9')"},
      {"backcross_by_individual.mcd",
       {{"I1 2 2 2 1 1 1", "I1 2 2 2 1 1 1 2"}},
       "Individual 1 (I1) has more genotypes than the 6 markers of the map: 1 more stand on the "
       "line of its last one (line 'I1 2 2 2 1 1 1 2')"},
      {"backcross_by_individual.mcd",
       {{"I4 2 2 1 2 2 1", "I4 2 2 1\n2 2 1 - -"}},
       "Individual 4 (I4) has more genotypes than the 6 markers of the map: 2 more stand on the "
       "line of its last one (line '2 2 1 - -')"},
      {"backcross_by_individual.mcd",
       {{"I10 2 2 1 2 2 1", "I10 2 2 1 2 2 1 x"}},
       "Individual 10 (I10) has more genotypes than the 6 markers of the map: 1 more stand on the "
       "line of its last one (line 'I10 2 2 1 2 2 1 x')"},
      {"backcross.mcd",
       {{"m3                    2 2 1 1 2 1 2 2 1 1", "m3 2 2 1 1 2 1 2 2 1 1 2"}},
       "Marker 3 (m3) of chromosome 1 has more genotypes than the 10 individuals of the data set: "
       "1 more stand on the line of its last one (line 'm3 2 2 1 1 2 1 2 2 1 1 2')"},
      {"backcross.mcd",
       {{"m5                    1 2 2 2 1 2 1 - 2 2", "m5 1 2 2 2 1\n2 1 - 2 2 x y"}},
       "Marker 2 (m5) of chromosome 2 has more genotypes than the 10 individuals of the data set: "
       "2 more stand on the line of its last one (line '2 1 - 2 2 x y')"},
      // A row one genotype short would take the next marker's name as its
      // last genotype.
      {"backcross.mcd",
       {{"m1                    2 1 1 2 2 1 2 1 1 2", "m1 2 1 1 2 2 1 2 1 1"}},
       "Marker 1 (m1) of chromosome 1 has fewer genotypes than the 10 individuals of the data set: "
       "9 stand before the line of marker m2 (line 'm2 2 1 1 2 - 1 2 2 1 2')"},
      {"backcross.mcd",
       {{"m6                    1 2 2 1 1 2 1 1 2 1", "m6 1 2 2 1 1 2 1 1 2"}},
       "Marker 3 (m6) of chromosome 2 has fewer genotypes than the 10 individuals of the data set: "
       "9 stand before the block's end (line '-stop markers')"},
  };
  // The genotype cases count across line breaks. For I4, "2 2 1" and "2 2 1 - -" give the six
  // genotypes after three tokens of the second line, so the two left over on that line are
  // reported, and that line is the one quoted. A marker row that is short, with 9 of 10 genotypes,
  // is noticed when the next marker's line or the end of the block arrives, so the message quotes
  // that later line.
  for (const Case& c : cases) {
    std::string text = McdFixture(c.fixture);
    for (const auto& [from, to] : c.edits) {
      const std::string edited = Replaced(text, from, to);
      // Checked after each edit and not once at the end, so that one edit that no longer matches
      // cannot hide behind another that does.
      ASSERT_NE(edited, text) << from;
      text = edited;
    }
    const LoadedMcd loaded = LoadMcdText(text);
    ASSERT_EQ(loaded.headerMessage, "") << c.error;
    EXPECT_EQ(loaded.result, 0) << c.error;
    EXPECT_EQ(loaded.data->m_errorText, c.error);
  }
  // Genotypes that continue on the next line, and a control character on a
  // line the reader passes over, read as before.
  const std::string continued =
      Replaced(McdFixture("backcross_by_individual.mcd"), "I4 2 2 1 2 2 1", "I4 2 2\n1 2\n2 1");
  // The lines "2 2", "1 2" and "2 1" add up to the six genotypes of I4. A line break alone neither
  // ends an individual nor counts as a shortage.
  const LoadedMcd wrapped = LoadMcdText(continued);
  ASSERT_EQ(wrapped.result, 1) << wrapped.data->m_errorText;
  // Indices count from 0: chromosome 2, marker 3, individual 4.
  EXPECT_EQ(wrapped.data->m_markers[1][2].m_genotypes[3], "1");
  const LoadedMcd wrappedRow = LoadMcdText(Replaced(
      McdFixture("backcross.mcd"), "m4                    1 1 2 2 1 2 1 1 2 2", "m4 1 1 2\n2 1 2 1\n1 2 2"));
  ASSERT_EQ(wrappedRow.result, 1) << wrappedRow.data->m_errorText;
  // The same for a marker's row, split into 3 + 4 + 3 genotypes. Comparing all ten symbols in
  // order shows that none was dropped, doubled or shifted at a break.
  EXPECT_EQ(wrappedRow.data->m_markers[1][0].m_genotypes.Symbols(10),
            std::vector<std::string>({"1", "1", "2", "2", "1", "2", "1", "1", "2", "2"}));
  const LoadedMcd note =
      LoadMcdText(Replaced(McdFixture("backcross.mcd"), "#bychromosome", "made by\x01 hand\n#bychromosome"));
  EXPECT_EQ(note.result, 1) << note.data->m_errorText;
}

TEST(McdReaderErrors, TheMapNeedsItsStartLine) {
  const std::string valid = McdFixture("backcross.mcd");
  // Cutting before the first "-start" also removes the -SampleSize line, which stands after the
  // map. The appended "x-SampleSize 10" puts it back for the header check, which accepts a token
  // inside a word, so the load gets as far as the map.
  const std::string text = valid.substr(0, valid.find("-start")) + "x-SampleSize 10\n";
  const LoadedMcd loaded = LoadMcdText(text);
  ASSERT_EQ(loaded.headerMessage, "");
  EXPECT_EQ(loaded.data->m_errorText, "Token '-start' not found");
}

TEST(McdReaderErrors, DataThatEndWithTheTextAreNotReadAsZeros) {
  const std::string valid = McdFixture("backcross_by_individual.mcd");
  // Adding 5 keeps "I10 3" and drops the rest, so the text ends right after the first trait of the
  // last individual. The second trait is then an empty token, which must be refused with its place
  // named and not converted to 0.
  const LoadedMcd loaded = LoadMcdText(valid.substr(0, valid.find("I10 3 10") + 5));
  EXPECT_EQ(loaded.data->m_errorText, "Trait value '' in individual 10, trait 2 is not a number");
}

TEST(McdReaderErrors, OtherTraitCountsWithoutTraits) {
  const std::string valid = McdFixture("backcross.mcd");
  // An "-otraits" line without a value and no traits: a file with neither.
  const std::string blocks = valid.substr(valid.find("-start traits"));
  // The inner replacement touches the header lines alone, so `blocks`, cut from the unchanged
  // fixture, is still found by the outer one. Both data blocks stay in the file but hold no rows,
  // which matches counts of zero.
  const std::string none =
      Replaced(Replaced(valid, "-traits 2\n-otraits 1", "-traits 0\n-otraits"), blocks,
               "-start traits\n-stop traits\n-start otraits\n-stop otraits\n-quit\n");
  const LoadedMcd loaded = LoadMcdText(none);
  // Accepted, unlike the two rows of kErrorCases with "-traits 0": there the -otraits line is
  // either absent or carries 2000. Here it is present without a value and counts as zero.
  EXPECT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  EXPECT_EQ(loaded.data->m_traitCount, 0);
  EXPECT_EQ(loaded.data->m_otherTraitCount, 0);
}

TEST(McdHeaderCheck, ReportsEachMissingOrOutOfRangeCount) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Each text has a single fault, so the expected message does not depend on the order in which
  // the counts are checked. In the last one "-SampleSize 4" is valid, but the later "-Samplesize
  // 3001" is the one that counts. The messages differ in small ways, such as "wrong" and "Wrong"
  // or the blank at the end, and are compared as they are.
  const Case cases[] = {
      {"-chromosomes 1\n-SampleSize 4\n",
       "Could not find token '-maximum', wrong source file format, operation failed. "},
      {"-maximum 1001\n-chromosomes 1\n-SampleSize 4\n",
       "Maximum marker number is out of range (> 1000), Wrong source file format, operation "
       "failed. "},
      {"-maximum 5\n-SampleSize 4\n",
       "Could not find token '-chromosomes', wrong source file format, operation failed. "},
      {"-maximum 5\n-chromosomes 501\n-SampleSize 4\n",
       "Chromosome number is out of range, Wrong source file format, operation failed. "},
      {"-maximum 5\n-chromosomes 1\n",
       "Could not find token '-SampleSize', Wrong source file format, operation failed. "},
      {"-maximum 5\n-chromosomes 1\n-SampleSize 4\n-Samplesize 3001\n",
       "Sample size is out of range, Wrong source file format, operation failed. "},
  };
  for (const Case& c : cases) {
    // The check returns its verdict as text and the three counts through these references. For a
    // refused header the counts are not looked at, so nothing here fixes what they hold then.
    int n = -1, chromosomes = -1, maximum = -1;
    EXPECT_EQ(CheckSourceHeader(c.text, n, chromosomes, maximum), c.message) << c.text;
  }
  int n = 0, chromosomes = 0, maximum = 0;
  // One accepted header covers several rules: a token found behind an "x", two tokens on one line,
  // and both spellings of the sample size.
  EXPECT_EQ(CheckSourceHeader("x-maximum 5\n-chromosomes 3\n-Samplesize 7 -SampleSize 40\n", n,
                              chromosomes, maximum),
            "");
  EXPECT_EQ(maximum, 30);  // raised to 30
  EXPECT_EQ(chromosomes, 3);
  EXPECT_EQ(n, 40);  // the later of the two spellings
}

// Truncations and byte flips of valid files: the reader may refuse them, but
// it never reads outside its tables and a refused file leaves nothing.
TEST(McdReaderErrors, DamagedFilesNeverCrashTheReader) {
  // The seed is fixed so that a failure can be repeated. The standard defines the output of
  // mt19937 exactly, and the test takes remainders of it directly, whereas the results of the
  // library's distributions may differ between implementations.
  std::mt19937 random(20240607);
  int loadedCount = 0;
  for (const char* fixture : {"backcross.mcd", "backcross_by_individual.mcd", "intercross.mcd"}) {
    const std::string valid = McdFixture(fixture);
    std::vector<std::string> damaged;
    // Steps of 13 bytes let the cuts fall at varying places within lines and tokens. The first
    // cut, at 0, is the empty text.
    for (size_t cut = 0; cut < valid.size(); cut += 13) damaged.push_back(valid.substr(0, cut));
    // Characters with a meaning in the format or in text handling: line break, blank, the dash
    // that opens a token, a digit, comment signs and a NUL. The braces add no terminator, so
    // sizeof gives exactly these ten.
    const char replacements[] = {'\n', ' ', '-', '9', '/', '*', 'x', '\0', '`', ','};
    for (int flip = 0; flip < 100; ++flip) {
      // Starts from the valid text each time, so damage does not build up from one flip to the
      // next. At most three bytes change: two draws may hit the same place, or write the character
      // that was already there.
      std::string text = valid;
      for (int k = 0; k < 3; ++k) {
        text[random() % text.size()] = replacements[random() % sizeof replacements];
      }
      damaged.push_back(text);
    }
    for (const std::string& text : damaged) {
      const LoadedMcd loaded = LoadMcdText(text);
      // Refused by the header check, so there is no reader result to judge.
      if (!loaded.headerMessage.empty()) continue;
      const CSourceData& d = *loaded.data;
      if (loaded.result == 0) {
        // A refusal has to come with a reason, and the counts must be back at zero, so that code
        // looping over chromosomes or individuals finds nothing of a half-read file.
        EXPECT_FALSE(d.m_errorText.empty());
        EXPECT_EQ(d.m_chromosomeCount, 0);
        EXPECT_EQ(d.m_sampleSize, 0);
        continue;
      }
      ++loadedCount;
      // For damaged text that still loads, the values may be odd, but the counts must stay within
      // the tables they index. Loops elsewhere that run up to m_sampleSize or m_markerCounts[c]
      // depend on this.
      EXPECT_LE(d.m_sampleSize, d.IndividualCapacity());
      for (int c = 0; c < d.m_chromosomeCount; ++c) {
        EXPECT_LE(d.m_markerCounts[c], static_cast<int>(d.m_markers[c].size()));
      }
    }
  }
  // Without at least one text that loads, the bounds checks above would never have run and the
  // test would pass without having shown anything about them.
  EXPECT_GT(loadedCount, 0);
}

}  // namespace
