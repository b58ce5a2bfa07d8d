// The new-file wizard's raw data files without windows: the token count of
// each layout and where each token goes.

#include <gtest/gtest.h>

#include <string>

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
  const std::string text =
      "Ind Geno  height weight  sex\n"
      "  A1  AA Aa aa   1.5 .     M\n"
      "  A2  aa AA AA   abc 2.25  F\n";
  EXPECT_EQ(SendRawData(data, RawDataFile::kOneFile, text), "");
  EXPECT_EQ(data.m_traitlabel[0], "height");
  EXPECT_EQ(data.m_otraitlabel[0], "sex");
  EXPECT_EQ(data.IndividualLabel(1), "A2");
  EXPECT_EQ(data.Genotypes(0), "AA Aa aa ");
  EXPECT_EQ(data.TraitValue(0, 0), 1.5);
  EXPECT_TRUE(IsMissingValue(data.TraitValue(0, 1)));
  EXPECT_EQ(data.TraitValue(1, 0), 0.0);  // "abc" has no leading number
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
  EXPECT_EQ(SendRawData(data, RawDataFile::kGenotypes,
                        "m1 A B C\n m2 D E F\n m3 G H I\n"),
            "");
  EXPECT_EQ(data.MarkerLabel(1, 0), "m3");
  EXPECT_EQ(data.Genotypes(0), "A D G ");
  EXPECT_EQ(data.Genotypes(2), "C F I ");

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
