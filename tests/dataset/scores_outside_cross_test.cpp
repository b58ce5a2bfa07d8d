#include "dataset/scores_outside_cross.h"

#include <gtest/gtest.h>

#include <string>

#include "dataset/source_data.h"
#include "mcd_test_support.h"

namespace {

// The intercross fixture under another cross, its X chromosome (chromosome
// 2) named by the word. Chromosome 1 holds the symbols A (AA), H (Aa) and
// B (aa) 5 times each, the X chromosome A 2, H 8 and B 2 times.
LoadedMcd WithCross(const std::string& cross, const std::string& xLine = "-xchrom 2 XY") {
  std::string text = Replaced(McdFixture("intercross.mcd"), "-Cross SF2", "-Cross " + cross);
  return LoadMcdText(Replaced(text, "-xchrom 2 XY", xLine));
}

const std::string kWhatIsDone = ": every analysis reads such scores as missing\r\n";

// One warning for the data set counts the scores of its chromosomes, the X
// chromosome's apart, in each class its cross cannot produce; crosses that
// produce every class (half-sib data and Design III among them) get none.
TEST(ScoresOutsideTheCross, AreCountedPerClassInOneWarningOfTheDataSet) {
  struct Case {
    const char* cross;
    const char* warning;  // "" for none
  };
  const Case cases[] = {
      {"B1", "5 scores of the autosomes lie in a class that the cross B1 cannot produce (5 aa)"},
      {"b2", "5 scores of the autosomes lie in a class that the cross b2 cannot produce (5 AA)"},
      {"RI1", "5 scores of the autosomes lie in a class that the cross RI1 cannot produce (5 Aa)"},
      {"T(B1)SF3",
       "5 scores of the autosomes lie in a class that the cross T(B1)SF3 cannot produce (5 aa)"},
      {"T(B2)RF4",
       "5 scores of the autosomes lie in a class that the cross T(B2)RF4 cannot produce (5 AA)"},
      {"SF2", ""},
      {"RF3", ""},
      {"T(D3)SF3", ""},
      {"T(SF2)SF3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cross);
    const LoadedMcd loaded = WithCross(c.cross);
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    // The X chromosome's word names no cross: that warning comes first.
    const std::string& warnings = loaded.data->m_warnings;
    const std::size_t end = warnings.find("\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(warnings.substr(end + 2), *c.warning ? c.warning + kWhatIsDone : "");
  }

  // Without an X chromosome every chromosome counts; one score is said so.
  std::string text = Replaced(McdFixture("intercross.mcd"), "-xchrom 2 XY\n", "");
  text = Replaced(text, "-Cross SF2", "-Cross B1");
  EXPECT_EQ(LoadMcdText(text).data->m_warnings,
            "7 scores lie in a class that the cross B1 cannot produce (7 aa)" + kWhatIsDone);
  text = Replaced(text, "d1m1 A H B D C -", "d1m1 A H A D C -");
  text = Replaced(text, "M1  B B H H A A", "M1  A A H H A A");
  text = Replaced(text, "A B H\n    A B H", "A A H\n    A A H");
  text = Replaced(text, "m4  A A H H B B", "m4  A A H H B A");
  EXPECT_EQ(LoadMcdText(text).data->m_warnings,
            "1 score lies in a class that the cross B1 cannot produce (1 aa)" + kWhatIsDone);

  // Half-sib offspring (AA, AB, BB here) may be of any class.
  const LoadedMcd halfSib = LoadMcdText(kHalfSibText);
  ASSERT_EQ(halfSib.result, 1) << halfSib.Failure();
  EXPECT_EQ(ScoresOutsideTheCross(*halfSib.data).Total(), 0);
  EXPECT_EQ(halfSib.data->m_warnings.find("cannot produce"), std::string::npos);
}

// The X chromosome's scores are counted once, under its own cross, in its
// own warning; the other chromosomes' under the data set's cross.
TEST(ScoresOutsideTheCross, LeaveTheXChromosomeToItsOwnCross) {
  const LoadedMcd loaded = WithCross("B1", "-xchrom 2 B2");
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  EXPECT_EQ(loaded.data->m_warnings,
            "2 scores of the X chromosome, chromosome 2 (X), lie in a class that its cross B2 "
            "cannot produce (AA): interval and composite interval mapping take such scores as "
            "missing on it\r\n"
            "5 scores of the autosomes lie in a class that the cross B1 cannot produce (5 aa)" +
                kWhatIsDone);
  const ScoresOutsideCross outside = ScoresOutsideTheCross(*loaded.data);
  EXPECT_EQ(outside.perClass, (std::array<int, 3>{0, 0, 5}));
  EXPECT_EQ(outside.ClassNames(), "aa");
}

}  // namespace
