// The new-file wizard's data and its first three steps without windows: the
// defaults, the cross types' symbols, the coupled map settings, and the
// chromosome and marker data sent from the edit window.

#include <gtest/gtest.h>

#include <string>

#include "import_export/new_file_data.h"
#include "import_export/new_file_map_input.h"

namespace {

// Indices count from 0 and labels from 1, so index 11 gives "I-012". Individual and chromosome
// numbers are padded to three digits and grow beyond that ("I-1000"); trait numbers are not
// padded.
TEST(NewFileData, StartsWithTheDefaultsAndLabelsEveryEntryByItsNumber) {
  const CNewFileData data;
  EXPECT_EQ(data.m_nchrom, 3);
  EXPECT_EQ(data.m_ntrait, 3);
  EXPECT_EQ(data.m_notrait, 2);
  EXPECT_EQ(data.m_nind, 50);
  EXPECT_EQ(data.m_missing, ".");
  EXPECT_EQ(data.m_crossidx, 0);
  EXPECT_EQ(data.m_generation, 2);
  EXPECT_EQ(data.m_symbol, (std::array<std::string, 6>{"2", "1", "*1", "*", "*2", "*3"}));
  EXPECT_EQ(data.IndividualLabel(11), "I-012");
  EXPECT_EQ(data.IndividualLabel(999), "I-1000");
  EXPECT_EQ(data.MarkerLabel(6, 1), "Mk_7_2");
  EXPECT_EQ(data.m_chrlabel[11], "CHR-012");
  EXPECT_EQ(data.m_traitlabel[319], "T-320");
  EXPECT_EQ(data.m_otraitlabel[0], "OT-1");
  // Entries far beyond the current counts (50 individuals, 3 traits) can be read and hold their
  // defaults, so raising a count later needs no filling in.
  EXPECT_EQ(data.TraitValue(5999, 319), 0.0);
  EXPECT_EQ(data.OtherTraitValue(5999, 199), "");
}

// Symbols and editable flags run in the class order AA, Aa, aa, A-, a-, --. In these rows the
// symbols closed to editing are exactly *1, *2 and *3; they still differ from each other, as the
// check on genotype symbols demands.
TEST(NewFileMapInput, EachCrossTypeStartsWithItsSymbols) {
  struct Case {
    int cross;
    std::array<std::string, 6> symbols;
    std::array<bool, 6> editable;
    bool generation;
    std::string written;
  } cases[] = {
      {0, {"2", "1", "*1", "*", "*2", "*3"}, {1, 1, 0, 1, 0, 0}, false, "B1"},
      {1, {"*1", "1", "0", "*2", "*", "*3"}, {0, 1, 1, 0, 1, 0}, false, "B2"},
      {3, {"2", "*1", "0", "*2", "*3", "*"}, {1, 0, 1, 0, 0, 1}, false, "Ri1"},
      {5, {"2", "1", "0", "12", "10", "-1"}, {1, 1, 1, 1, 1, 1}, true, "SF7"},
      {10, {"2", "1", "0", "12", "10", "-1"}, {1, 1, 1, 1, 1, 1}, true, "T(B2)RF7"},
  };
  for (const Case& c : cases) {
    const CrossSymbols symbols = GenotypeSymbolsOfCross(c.cross);
    EXPECT_EQ(symbols.symbols, c.symbols) << c.cross;
    EXPECT_EQ(symbols.editable, c.editable) << c.cross;
    EXPECT_EQ(symbols.generation, c.generation) << c.cross;
    // Generation 7 is passed for every cross, but only the rows with the generation flag show it:
    // index 5 gives "SF7", while index 0 stays "B1".
    EXPECT_EQ(NewFileCrossText(c.cross, 7), c.written);
  }
  EXPECT_EQ(NewFileCrossText(10, 3), "T(B2)RF3");
  EXPECT_EQ(NewFileCrossNames().size(), 11u);
}

// Symbols that would not make a translation table: an empty one, and two
// classes sharing one (the file would read every genotype of the second
// class as the first).
TEST(NewFileMapInput, EachGenotypeClassNeedsASymbolOfItsOwn) {
  using Symbols = std::array<std::string, 6>;
  EXPECT_EQ(GenotypeSymbolsProblem({"2", "1", "*1", "*", "*2", "*3"}), "");
  EXPECT_EQ(GenotypeSymbolsProblem({"2", "2", "*1", "*", "*2", "*3"}),
            "The genotype symbol '2' of Aa (step 1, Basic Information) is the symbol of AA too: a "
            "source data file would read every Aa as AA. Give each class a symbol of its own. ");
  // The first and last class share 'A', so comparing neighbours would not find it. The first 77
  // characters reach just to the name of the class that had the symbol first.
  EXPECT_EQ(GenotypeSymbolsProblem(Symbols{"A", "H", "B", "C", "D", "A"}).substr(0, 77),
            "The genotype symbol 'A' of -- (step 1, Basic Information) is the symbol of AA");
  EXPECT_EQ(GenotypeSymbolsProblem({"2", "1", "*1", "", "*2", "*3"}),
            "The genotype symbol '' of A- (step 1, Basic Information) cannot be written to a source "
            "data file: it is empty. ");
}

TEST(NewFileMapInput, MapSettingsFollowTheOneChanged) {
  // The coupling takes plain integers, so the order of these names must match the numbers the
  // wizard stores.
  enum { kHaldane, kKosambi, kFixed };
  enum { kPosition, kInterval };
  enum { kCm, kMorgan, kRecombination };
  // A fixed function, intervals and recombination units belong together. The setting the user has
  // just changed wins and the others give way: choosing positions under a fixed function moves it
  // to Haldane and the units to cM, while choosing recombination units under Kosambi with
  // positions brings fixed and interval.
  struct Case {
    MapSetting changed;
    int function, type, units;        // after the user's choice
    int function2, type2, units2;     // after the coupling
  } cases[] = {
      {MapSetting::kFunction, kFixed, kPosition, kCm, kFixed, kInterval, kRecombination},
      {MapSetting::kFunction, kKosambi, kInterval, kRecombination, kKosambi, kInterval, kCm},
      {MapSetting::kFunction, kHaldane, kPosition, kMorgan, kHaldane, kPosition, kMorgan},
      {MapSetting::kPositionType, kFixed, kPosition, kRecombination, kHaldane, kPosition, kCm},
      {MapSetting::kPositionType, kFixed, kInterval, kRecombination, kFixed, kInterval, kRecombination},
      {MapSetting::kUnits, kFixed, kInterval, kMorgan, kHaldane, kInterval, kMorgan},
      {MapSetting::kUnits, kKosambi, kPosition, kRecombination, kFixed, kInterval, kRecombination},
  };
  for (const Case& c : cases) {
    // Copies, because the coupling changes its arguments in place.
    int function = c.function, type = c.type, units = c.units;
    CoupleMapSettings(c.changed, function, type, units);
    EXPECT_EQ(function, c.function2);
    EXPECT_EQ(type, c.type2);
    EXPECT_EQ(units, c.units2);
  }
}

TEST(NewFileMapInput, ChromosomeDataAreStoredOnlyAtTheExactCount) {
  CNewFileData data;
  // Three chromosomes with a label and a marker number each make 6 words; these are 4, and the
  // next text has 7.
  EXPECT_EQ(SendChromosomeData(data, "A 10 B 12", true),
            "Number of data in Edit Window is not enough, should be 6.     ");
  EXPECT_EQ(SendChromosomeData(data, "A 10 B 12 C 8 D", true),
            "Number of data in Edit Window is too many, should be 6.     ");
  // Neither refused text has touched the labels, although its first words would have fitted.
  EXPECT_EQ(data.m_chrlabel[0], "CHR-001");
  // Any run of blanks, tabs or line ends separates two words, so the line layout of the edit
  // window does not matter.
  EXPECT_EQ(SendChromosomeData(data, "A 10\nB 12\r\n  C\t8\n", true), "");
  EXPECT_EQ(data.m_chrlabel[2], "C");
  EXPECT_EQ(data.m_nmarker[1], 12);
  EXPECT_TRUE(ChromosomeDataComplete(data));

  // Without labels only the marker numbers change; the last chromosome
  // decides whether the step is complete.
  EXPECT_EQ(SendChromosomeData(data, "10 12 0", false), "");
  EXPECT_EQ(data.m_chrlabel[0], "A");
  EXPECT_FALSE(ChromosomeDataComplete(data));
  EXPECT_EQ(SendChromosomeData(data, "0 12 8", false), "");
  EXPECT_TRUE(ChromosomeDataComplete(data));

  // More markers than a chromosome holds, fewer than none, or a count that
  // is no whole number ("10x" was read as 10, "x" as none) are refused.
  for (const char* count : {"501", "-2", "10x", "1.5", "x"}) {
    EXPECT_EQ(SendChromosomeData(data, std::string("0 ") + count + " 8", false),
              std::string("Chromosome 2 cannot have ") + count +
                  " markers: the number must be a whole number from 0 to 500.     ");
    // 12 is left from the last accepted text; the refused count does not replace it.
    EXPECT_EQ(data.m_nmarker[1], 12) << count;
  }
}

TEST(NewFileMapInput, MarkerLabelsAndPositionsGoInMapOrder) {
  CNewFileData data;
  data.m_nchrom = 2;
  data.m_nmarker[0] = 2;
  data.m_nmarker[1] = 3;
  EXPECT_EQ(SendMarkerData(data, "a b c d", false),
            "Number of data in Edit Window is not enough, should be 5.     ");
  // Words fill chromosome 1 first and then chromosome 2: with 2 and 3 markers, "c" is the third
  // word and so the first marker of chromosome 2.
  EXPECT_EQ(SendMarkerData(data, "a b\nc d e", false), "");
  EXPECT_EQ(data.MarkerLabel(1, 0), "c");
  EXPECT_FALSE(HasPositions(data));
  EXPECT_EQ(SendMarkerData(data, "0 0 3.1 4 7", true), "");
  EXPECT_FALSE(HasPositions(data));  // chromosome 1 starts 0, 0
  EXPECT_EQ(SendMarkerData(data, "0 5.2 0 10.4 22", true), "");
  EXPECT_TRUE(HasPositions(data));
  // Each label is followed by a blank, the last one too. Positions come out with one decimal, so
  // 22 reads "22.0".
  EXPECT_EQ(MarkerLabelsText(data, 1), "c d e ");
  EXPECT_EQ(MarkerPositionsText(data, 1), "0.0  10.4  22.0 ");
}

// Positions a map cannot hold are refused with the marker, before anything
// is stored.
TEST(NewFileMapInput, PositionsAMapCannotHoldAreRefused) {
  struct Case {
    // 0 is a position and 1 an interval; the units are 0 for cM, 1 for Morgans and 2 for
    // recombination fractions.
    int position_type;
    int units;
    const char* positions;
    const char* problem;  // empty: taken
  };
  // The limits depend on both settings. 150 would pass in cM but not in Morgans, where the bound
  // is 100, the same length as 10000 cM. The bounds -10000 and 10000 are themselves accepted, but
  // a fraction of 0.5 is not, and 0.49 is. A negative number is refused only as an interval.
  const Case cases[] = {
      {0, 0, "0 1e20", "The position 1e20 of marker 2 on chromosome 1 (Mk_1_2) cannot stand in a map: "
                       "positions lie between -10000 and 10000 cM.     "},
      {0, 0, "nan 5", "The position nan of marker 1 on chromosome 1 (Mk_1_1) cannot stand in a map: "
                      "it is not a finite number.     "},
      {0, 0, "0 inf", "The position inf of marker 2 on chromosome 1 (Mk_1_2) cannot stand in a map: "
                      "it is not a finite number.     "},
      // A position is a number written whole: "x" was read as 0, "12cM" as 12.
      {0, 0, "0 x", "The position x of marker 2 on chromosome 1 (Mk_1_2) cannot stand in a map: "
                    "it is not a finite number.     "},
      {0, 0, "12cM 20", "The position 12cM of marker 1 on chromosome 1 (Mk_1_1) cannot stand in a map: "
                        "it is not a finite number.     "},
      {1, 0, "5 -1", "The position -1 of marker 2 on chromosome 1 (Mk_1_2) cannot stand in a map: "
                     "an interval is not negative.     "},
      {1, 2, "0.1 0.5", "The position 0.5 of marker 2 on chromosome 1 (Mk_1_2) cannot stand in a map: "
                        "a recombination fraction lies from 0 to below 0.5.     "},
      {0, 1, "0 150", "The position 150 of marker 2 on chromosome 1 (Mk_1_2) cannot stand in a map: "
                      "positions lie between -100 and 100 Morgans.     "},
      {0, 0, "-10000 10000", ""},
      {1, 2, "0 0.49", ""},
  };
  for (const Case& c : cases) {
    CNewFileData data;
    data.m_nchrom = 1;
    data.m_nmarker[0] = 2;
    data.m_postype = c.position_type;
    data.m_units = c.units;
    // A mark to show whether anything was stored. In "0 1e20" the bad value comes second, so
    // storing word by word would already have replaced the 7 with 0.
    data.SetMarkerPosition(0, 0, 7.0);
    EXPECT_EQ(SendMarkerData(data, c.positions, true), c.problem);
    // Rows with an empty problem are accepted and overwrite the mark, so it is checked for refused
    // rows only.
    if (*c.problem != '\0') {
      EXPECT_EQ(data.MarkerPosition(0, 0), 7.0) << c.positions;
    }
  }
}

}  // namespace
