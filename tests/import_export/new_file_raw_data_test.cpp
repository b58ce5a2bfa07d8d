// The new-file wizard's raw data files without windows: the token count of
// each layout and where each token goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/missing_value.h"
#include "import_export/new_file_data.h"
#include "import_export/new_file_raw_data.h"

namespace {

// n individuals, w markers on one chromosome, t traits, o other traits.
CNewFileData Sized(int n, int w, int t, int o) {
  CNewFileData data;
  data.m_nind = n;
  data.m_nchrom = 1;
  data.m_nmarker[0] = w;
  data.m_ntrait = t;
  data.m_notrait = o;
  return data;
}

TEST(NewFileRawData, TheTokenCountOfEachLayout) {
  struct Case {
    const char* layout;
    RawDataFile file;
    void (*set)(CNewFileData&);
    int o;
    int expected;
  } cases[] = {
      {"one file, format 2", RawDataFile::kOneFile, [](CNewFileData& d) { d.m_format2 = 1; }, 0, 73},
      {"one file, format 1", RawDataFile::kOneFile, [](CNewFileData&) {}, 0, 84},
      {"one file, format 1, 3 other traits", RawDataFile::kOneFile, [](CNewFileData&) {}, 3, 117},
      {"genotypes by individual, labelled", RawDataFile::kGenotypes, [](CNewFileData&) {}, 0, 62},
      {"genotypes by individual", RawDataFile::kGenotypes,
       [](CNewFileData& d) { d.m_includelabels[0] = 0; }, 0, 51},
      {"genotypes by marker, labelled", RawDataFile::kGenotypes,
       [](CNewFileData& d) { d.m_genobymarker = 1; }, 0, 55},
      {"genotypes by marker", RawDataFile::kGenotypes,
       [](CNewFileData& d) { d.m_genobymarker = 1, d.m_includelabels[1] = 0; }, 0, 50},
      {"traits by individual, labelled", RawDataFile::kTraits, [](CNewFileData&) {}, 0, 33},
      {"traits by individual", RawDataFile::kTraits,
       [](CNewFileData& d) { d.m_includelabels[2] = 0; }, 0, 22},
      {"traits by trait, labelled", RawDataFile::kTraits,
       [](CNewFileData& d) { d.m_traitbytrait = 1; }, 0, 22},
      {"traits by trait", RawDataFile::kTraits,
       [](CNewFileData& d) { d.m_traitbytrait = 1, d.m_includelabels[3] = 0; }, 0, 20},
      {"other traits by individual, labelled", RawDataFile::kOtherTraits, [](CNewFileData&) {}, 3, 44},
      {"other traits by other trait", RawDataFile::kOtherTraits,
       [](CNewFileData& d) { d.m_otraitbyotrait = 1, d.m_includelabels[5] = 0; }, 3, 30},
  };
  for (const Case& c : cases) {
    CNewFileData data = Sized(10, 5, 2, c.o);
    c.set(data);
    EXPECT_EQ(ExpectedRawTokenCount(data, c.file), c.expected) << c.layout;
  }
}

TEST(NewFileRawData, OneFileGivesEveryIndividualItsLabelGenotypesAndValues) {
  CNewFileData data = Sized(2, 3, 2, 1);
  data.m_symbol = {"AA", "Aa", "aa", "A-", "a-", "--"};
  const std::string text =
      "Ind Geno  height weight  sex\n"
      "  A1  AA Aa aa   1.5 .     M\n"
      "  A2  aa AA AA   -3e-2 2.25  F\n";
  EXPECT_EQ(SendRawData(data, RawDataFile::kOneFile, text), "");
  EXPECT_EQ(data.m_traitlabel[0], "height");
  EXPECT_EQ(data.m_otraitlabel[0], "sex");
  EXPECT_EQ(data.IndividualLabel(1), "A2");
  EXPECT_EQ(data.Genotypes(0), "AA Aa aa ");
  EXPECT_EQ(data.TraitValue(0, 0), 1.5);
  EXPECT_TRUE(IsMissingValue(data.TraitValue(0, 1)));
  EXPECT_EQ(data.TraitValue(1, 0), -0.03);
  EXPECT_EQ(data.OtherTraitValue(1, 0), "F");

  // Without individual labels one word heads the file; the labels stay.
  data.m_format2 = 1;
  EXPECT_EQ(SendRawData(data, RawDataFile::kOneFile,
                        "x  h w s  aa aa aa 1 2 M  AA AA AA 3 4 F"),
            "");
  EXPECT_EQ(data.IndividualLabel(1), "A2");
  EXPECT_EQ(data.Genotypes(1), "AA AA AA ");
  EXPECT_EQ(data.TraitValue(1, 1), 4.0);
}

TEST(NewFileRawData, ThreeFilesInTheOrderOfTheirItems) {
  CNewFileData data = Sized(3, 2, 2, 1);
  data.m_nchrom = 2;
  data.m_nmarker[1] = 1;  // markers m1 m2 on chromosome 1, m3 on chromosome 2
  data.m_genobymarker = 1;
  data.m_symbol = {"A", "B", "C", "D", "E", "F"};
  EXPECT_EQ(SendRawData(data, RawDataFile::kGenotypes,
                        "m1 A B C\n m2 D E F\n m3 F A B\n"),
            "");
  EXPECT_EQ(data.MarkerLabel(1, 0), "m3");
  EXPECT_EQ(data.Genotypes(0), "A D F ");
  EXPECT_EQ(data.Genotypes(2), "C F B ");

  data.m_traitbytrait = 1;
  data.m_missing = "NA";
  EXPECT_EQ(SendRawData(data, RawDataFile::kTraits, "yield 1 NA 3\n size 4 5 6"), "");
  EXPECT_EQ(data.m_traitlabel[0], "yield");
  EXPECT_TRUE(IsMissingValue(data.TraitValue(1, 0)));
  EXPECT_EQ(data.TraitValue(2, 1), 6.0);

  // Individual order: a heading word, the labels, then each individual.
  EXPECT_EQ(SendRawData(data, RawDataFile::kOtherTraits, "Ind sex  i1 M  i2 NA  i3 F"), "");
  EXPECT_EQ(data.IndividualLabel(2), "i3");
  EXPECT_EQ(data.OtherTraitValue(1, 0), "NA");  // other traits stay text
}

// A value the new file cannot hold as a number is refused with its place,
// and nothing of the file is taken: also one that is not wholly a number
// ("abc" was read as 0, "1-2" as 1, "3e5e" as 300000).
TEST(NewFileRawData, ATraitValueThatIsNotFiniteIsRefused) {
  for (const char* value : {"nan", "inf", "-INF", "1e400", "abc", "1-2", "3e5e", "2,5"}) {
    CNewFileData data = Sized(2, 1, 1, 0);
    data.m_symbol = {"A", "H", "B", "C", "D", "-"};
    const std::string text = std::string("Ind Geno yield  a1 A 1.5  a2 B ") + value;
    EXPECT_EQ(SendRawData(data, RawDataFile::kOneFile, text),
              std::string("The value '") + value +
                  "' of trait 1 (yield) for individual 2 is not a finite number.     ");
    EXPECT_EQ(data.Genotypes(0), "") << value;
    EXPECT_EQ(data.m_traitlabel[0], "T-1") << value;
  }
}

// A genotype is one of the symbols as it stands: a word with a stray
// character would be read as another genotype (a backquote is dropped, a
// comma is a point), or as none. It is refused with its place, in every
// genotype layout, and nothing of the file is taken.
TEST(NewFileRawData, AGenotypeThatIsNotOneOfTheSymbolsIsRefused) {
  struct Case {
    void (*set)(CNewFileData&);
    RawDataFile file;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {[](CNewFileData&) {}, RawDataFile::kOneFile, "Ind Geno yield  a1 2 1 1.5  a2 2` 1 2.5",
       "The genotype '2`' of individual 2 at marker Mk_1_1 (chromosome 1) is not one of the genotype "
       "symbols of step 1 (2 1 0 12 10 -).     "},
      {[](CNewFileData& d) { d.m_threefiles = 1; }, RawDataFile::kGenotypes, "Ind Geno  a1 2 1,1  a2 1 1",
       "The genotype '1,1' of individual 1 at marker Mk_1_2 (chromosome 1) is not one of the genotype "
       "symbols of step 1 (2 1 0 12 10 -).     "},
      {[](CNewFileData& d) { d.m_threefiles = 1, d.m_genobymarker = 1; }, RawDataFile::kGenotypes,
       "m1 2 1  m2 1 -1",
       "The genotype '-1' of individual 2 at marker m2 (chromosome 1) is not one of the genotype "
       "symbols of step 1 (2 1 0 12 10 -).     "},
  };
  for (const Case& c : cases) {
    CNewFileData data = Sized(2, 2, 1, 0);
    data.m_symbol = {"2", "1", "0", "12", "10", "-"};
    c.set(data);
    EXPECT_EQ(SendRawData(data, c.file, c.text), c.error);
    EXPECT_EQ(data.Genotypes(0), "") << c.text;
    EXPECT_EQ(data.MarkerLabel(0, 1), "Mk_1_2") << c.text;
  }
  // Symbols changed after the genotypes were read: the new file refuses
  // them.
  CNewFileData data = Sized(2, 2, 1, 0);
  data.m_symbol = {"2", "1", "0", "12", "10", "-"};
  ASSERT_EQ(SendRawData(data, RawDataFile::kOneFile, "Ind Geno yield  a1 2 1 1.5  a2 - 1 2.5"), "");
  EXPECT_EQ(GenotypesProblem(data), "");
  data.m_symbol[5] = "*";
  EXPECT_EQ(GenotypesProblem(data),
            "The genotype '-' of individual 2 at marker Mk_1_1 (chromosome 1) is not one of the genotype "
            "symbols of step 1 (2 1 0 12 10 *).     ");
}

// Every file of the layout must be read for the layout now chosen: one file
// of three is not enough, and a file read before the counts changed no
// longer counts.
TEST(NewFileRawData, TheCrossDataAreCompleteWhenEveryFileOfTheLayoutIsRead) {
  CNewFileData data = Sized(10, 5, 2, 2);
  RawFilesRead read;
  EXPECT_FALSE(read.Complete(data));
  read.Note(data, RawDataFile::kOneFile);
  EXPECT_TRUE(read.Complete(data));

  data.m_threefiles = 1;
  EXPECT_EQ(RawFilesOfLayout(data),
            (std::vector<RawDataFile>{RawDataFile::kGenotypes, RawDataFile::kTraits,
                                      RawDataFile::kOtherTraits}));
  read.Note(data, RawDataFile::kGenotypes);
  read.Note(data, RawDataFile::kTraits);
  EXPECT_FALSE(read.Complete(data)) << "the other-trait file is not read";
  data.m_notrait = 0;
  EXPECT_TRUE(read.Complete(data)) << "no other traits, no other-trait file";
  data.m_nind = 11;
  EXPECT_FALSE(read.Complete(data)) << "read for 10 individuals";
}

TEST(NewFileRawData, EachFileOfTheLayoutSaysWhatItHolds) {
  CNewFileData data = Sized(10, 5, 2, 1);
  EXPECT_EQ(RawFileLayoutText(data, RawDataFile::kOneFile),
            "One file (data format 1): 2 headings (not read), the names of the 2 traits and 1 other "
            "traits, then for each of the 10 individuals its name, 5 genotypes, 2 trait values and 1 "
            "other-trait values (95 words).");
  data.m_genobymarker = 1;
  EXPECT_EQ(RawFileLayoutText(data, RawDataFile::kGenotypes),
            "Genotype file: for each of the 5 markers in map order its name and 10 genotypes, one per "
            "individual (55 words).");
  EXPECT_EQ(RawFileLayoutText(data, RawDataFile::kTraits),
            "Trait file: 1 heading (not read), the names of the 2 traits, then for each of the 10 "
            "individuals its name and 2 values (33 words).");
  data.m_otraitbyotrait = 1;
  data.m_includelabels[5] = 0;
  EXPECT_EQ(RawFileLayoutText(data, RawDataFile::kOtherTraits),
            "Other-trait file: for each of the 1 other traits 10 values, one per individual (10 words).");
}

TEST(NewFileRawData, AFileOfAnotherCountChangesNothing) {
  CNewFileData data = Sized(10, 5, 2, 0);
  data.m_format2 = 1;
  EXPECT_EQ(SendRawData(data, RawDataFile::kOneFile, "x"),
            "Number of data in file is not enough (1), it should be 73.     ");
  std::string many;
  for (int k = 0; k < 74; ++k) many += "7 ";
  EXPECT_EQ(SendRawData(data, RawDataFile::kOneFile, many),
            "Number of data in file is too many (74), it should be 73.     ");
  EXPECT_EQ(data.Genotypes(0), "");
  EXPECT_EQ(RawFileCountMessage(0, 73), "Number of data in file is not enough (0), it should be 73.     ");
}

}  // namespace
