/*
 * Tests how the cross word on the -xchrom line governs the use of the X chromosome. Each test
 * loads the intercross fixture with another word and then looks at the check of the word, the
 * count of scores its cross cannot produce, the reader's warnings and the note for the scans. A
 * bad word or an impossible score does not stop the load; it changes the messages.
 */
#include "dataset/x_chromosome_cross.h"

#include <gtest/gtest.h>

#include <string>

#include "dataset/source_data.h"
#include "mcd_test_support.h"

namespace {

// The intercross fixture with its X chromosome (chromosome 2, "X") named by
// the word: its markers hold the symbols A (AA) 2 times, H (Aa) 8 times and
// B (aa) 2 times.
LoadedMcd WithXWord(const std::string& word) {
  return LoadMcdText(Replaced(McdFixture("intercross.mcd"), "-xchrom 2 XY", "-xchrom 2 " + word));
}

TEST(XChromosomeCross, AWordMustNameACrossAndItsScoresTheClassesItProduces) {
  struct Case {
    const char* word;
    bool names_cross;
    int outside;
    const char* classes;
  };
  // The expected counts follow from the fixture's 2 AA, 8 Aa and 2 aa: B1 rules out aa (2), B2
  // rules out AA (2) and RI1 rules out Aa (8). T(B1)SF3 and T(B2)RF4 follow the cross in the
  // parentheses. A word that names no cross rules out nothing, so its count is 0.
  const Case cases[] = {
      {"B1", true, 2, "aa"},         {"b1", true, 2, "aa"},      {"B2", true, 2, "AA"},
      {"T(B1)SF3", true, 2, "aa"},   {"T(B2)RF4", true, 2, "AA"}, {"RI1", true, 8, "Aa"},
      {"SF2", true, 0, ""},          {"RF3", true, 0, ""},       {"T(D3)SF3", true, 0, ""},
      {"T(SF2)SF3", true, 0, ""},    {"XY", false, 0, ""},       {"HS-SF", false, 0, ""},
      {"3", false, 0, ""},           {"B3", false, 0, ""},       {"SW2", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const LoadedMcd loaded = WithXWord(c.word);
    // The load must succeed for the words that name no cross as well, since they lead to a warning
    // and not to a refusal.
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    const CSourceData& data = *loaded.data;
    EXPECT_EQ(XChromosomeCrossProblem(data).empty(), c.names_cross);
    EXPECT_EQ(XScoresOutsideItsCross(data).count, c.outside);
    EXPECT_EQ(XScoresOutsideItsCross(data).classes, c.classes);
    // A warning for either, none where there is nothing to say.
    EXPECT_EQ(data.m_warnings.empty(), c.names_cross && c.outside == 0) << data.m_warnings;
  }
}

TEST(XChromosomeCross, TheReaderAndTheScansSayWhatIsDone) {
  const LoadedMcd unread = WithXWord("XY");
  ASSERT_EQ(unread.result, 1) << unread.Failure();
  EXPECT_EQ(unread.data->m_warnings,
            "The X chromosome, chromosome 2 (X), has no cross to be scanned with: its cross \"XY\" "
            "on the -xchrom line is no cross name that the analyses read (valid example: B1,SF2 "
            "etc.); interval and composite interval mapping leave it out (line '-xchrom 2 XY')\r\n");
  // The note for the scans tells the same as the warning, but without the quoted line and the line
  // end, which belong to the reader's list of warnings.
  EXPECT_EQ(XChromosomeScanNote(*unread.data),
            "The X chromosome, chromosome 2 (X), is left out: its cross \"XY\" on the -xchrom line "
            "is no cross name that the analyses read (valid example: B1,SF2 etc.).");

  // An empty word has a message of its own, as there is no name to quote.
  const LoadedMcd none = WithXWord("");
  ASSERT_EQ(none.result, 1) << none.Failure();
  EXPECT_EQ(XChromosomeScanNote(*none.data),
            "The X chromosome, chromosome 2 (X), is left out: the -xchrom line names no cross for "
            "it.");

  const LoadedMcd backcross = WithXWord("B1");
  ASSERT_EQ(backcross.result, 1) << backcross.Failure();
  EXPECT_EQ(backcross.data->m_warnings,
            "2 scores of the X chromosome, chromosome 2 (X), lie in a class that its cross B1 cannot "
            "produce (aa): interval and composite interval mapping take such scores as missing on "
            "it\r\n");
  // With a usable cross the chromosome stays in the scan; just the 2 aa scores are set aside.
  EXPECT_EQ(XChromosomeScanNote(*backcross.data),
            "2 scores of the X chromosome, chromosome 2 (X), lie in a class that its cross B1 cannot "
            "produce (aa): such scores are taken as missing on it.");

  // An X chromosome off the map, or none: nothing to say.
  const LoadedMcd off_map = LoadMcdText(
      Replaced(McdFixture("intercross.mcd"), "-xchrom 2 XY", "-xchrom 3 XY"));
  ASSERT_EQ(off_map.result, 1) << off_map.Failure();
  EXPECT_EQ(XChromosomeScanNote(*off_map.data), "");
  // Searches for the phrase that the X chromosome warnings above share, so warnings on other
  // matters may be present.
  EXPECT_EQ(off_map.data->m_warnings.find("X chromosome,"), std::string::npos);
}

}  // namespace
