// The source file the new-file wizard writes: its exact text, and that the
// source-data reader reads it back as it was entered.

#include <gtest/gtest.h>

#include <string>

#include "../dataset/mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"
#include "foundation/missing_value.h"
#include "import_export/new_file_data.h"
#include "import_export/new_source_file.h"

namespace {

// Two chromosomes (M5 at 12.5 on the first), an SF7 cross, three
// individuals, two traits (one value missing) and one other trait.
CNewFileData SmallDataSet() {
  CNewFileData data;
  data.m_nchrom = 2;
  data.m_chrlabel[0] = "chrA";
  data.m_nmarker = {2, 1};
  // The assignment above leaves only two entries; this restores the full length with zeros, so
  // that code indexing any chromosome stays within the vector.
  data.m_nmarker.resize(kNewFileMaxChromosomes);
  data.SetMarkerLabel(0, 0, "M1");
  data.SetMarkerLabel(0, 1, "M5");
  // M1 gets no position of its own and relies on the default, which the file shows as 0.00.
  data.SetMarkerPosition(0, 1, 12.5);
  data.SetMarkerLabel(1, 0, "N1");
  data.SetMarkerPosition(1, 0, 3.456);
  data.m_nind = 3;
  data.m_ntrait = 2;
  data.m_notrait = 1;
  // Index 5 with generation 7 is written as SF7.
  data.m_crossidx = 5;
  data.m_generation = 7;
  data.m_symbol = {"AA", "Aa", "aa", "A-", "a-", "--"};
  // One text per individual with its symbols in map order, here M1, M5, N1, each followed by a
  // blank.
  const char* genotypes[] = {"AA Aa aa ", "aa aa -- ", "Aa AA A- "};
  const double weights[] = {1.23456, -0.5, 2.0};
  const char* sexes[] = {"M", "F", "M"};
  for (int i = 0; i < 3; ++i) {
    data.SetGenotypes(i, genotypes[i]);
    data.SetTraitValue(i, 0, weights[i]);
    // The second trait reads 0, missing, 20. It keeps its default label, so the file calls it T-2.
    data.SetTraitValue(i, 1, i == 1 ? kMissingValue : 10.0 * i);
    data.SetOtherTraitValue(i, 0, sexes[i]);
  }
  data.m_traitlabel[0] = "weight";
  data.m_otraitlabel[0] = "sex";
  data.m_missing = "NA";  // the raw files' symbol; the file writes "."
  return data;
}

TEST(NewSourceFile, WritesTheMapTheCrossTheTraitsAndTheOtherTraits) {
  // The whole text is compared, the FileID too, so the same data must give the same number on
  // every run. -maximum is the largest marker count on one chromosome. Numbers keep the digits
  // they need above a minimum: 12.5 becomes 12.50 but 3.456 stays, and -0.5 becomes -0.5000 while
  // 1.23456 keeps its fifth decimal.
  EXPECT_EQ(NewSourceFileText(SmallDataSet()),
            "#FileID 1438801284\n#bychromosome\n-type position\n-function 1\n-Units cM\n"
            "-chromosomes 2\n-maximum 2\n-named yes\n-start\n"
            "-Chromosome chrA\n  M1       0.00\n  M5      12.50\n"
            "-Chromosome CHR-002\n  N1      3.456\n"
            "-stop\n\n#bycross\n-SampleSize 3\n-Cross SF7\n-traits 2\n-otraits 1\n"
            "-missingtrait .\n-case yes\n-TranslationTable\n"
            "AA    2   AA\nAa    1   Aa\naa    0   aa\nA-   12   A-\na-   10   a-\n--   -1   --\n"
            "-start individuals markers\n"
            "  I-001   AA Aa aa \n  I-002   aa aa -- \n  I-003   Aa AA A- \n"
            "-stop individuals markers\n"
            "-start traits\n"
            "  weight  1.23456  -0.5000  2.0000  \n\n"
            "  T-2  0.0000    .  20.0000  \n\n"
            "-stop traits\n"
            "-start otraits\n  sex  M F M \n\n-stop otraits\n"
            "-quit\n-end\n");
}

TEST(NewSourceFile, SettingsOfTheMapAndCrossAndTheDefaults) {
  CNewFileData data;
  // The wizard counts map functions from 0 and the file from 1, so 2 is written as -function 3.
  data.m_mapfunc = 2;
  data.m_units = 2;
  data.m_postype = 1;
  data.m_notrait = 0;
  data.m_crossidx = 10;
  data.m_generation = 3;
  const std::string text = NewSourceFileText(data);
  // The line breaks on both sides make each search match a whole line, not the beginning of a
  // longer one.
  for (const char* line : {"\n-type interval\n", "\n-function 3\n", "\n-Units r\n", "\n-maximum 0\n",
                           "\n-Cross T(B2)RF3\n", "\n-otraits 0\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // Without other traits the count line remains as -otraits 0, but the section itself is left out.
  EXPECT_EQ(text.find("-start otraits"), std::string::npos);
  // Three chromosomes of no markers, 50 individuals with only their labels,
  // three traits of 50 zeros.
  EXPECT_NE(text.find("-start\n-Chromosome CHR-001\n-Chromosome CHR-002\n-Chromosome CHR-003\n-stop\n"),
            std::string::npos);
  EXPECT_NE(text.find("  I-050   \n-stop individuals markers\n"), std::string::npos);
  std::string zeros;
  for (int i = 0; i < 50; ++i) zeros += "0.0000  ";
  EXPECT_NE(text.find("  T-3  " + zeros + "\n\n-stop traits\n"), std::string::npos);
}

class NewSourceFileOnDisk : public InScratchFolder {};

// Writes the small data set and loads it with the source-data reader, so writer and reader must
// agree on labels, positions, genotypes and missing values.
TEST_F(NewSourceFileOnDisk, ReadsBackAsEntered) {
  CNewFileData data = SmallDataSet();
  data.m_path = folder().File("small.mcd");
  ASSERT_TRUE(WriteSourceFile(data).ok());
  const LoadedMcd loaded = LoadMcdText(ReadWholeFile(data.m_path));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  // Refers into the loaded result, which must stay alive as long as this is used.
  const CSourceData& read = *loaded.data;
  EXPECT_EQ(read.m_crossType, "SF7");
  ASSERT_EQ(read.m_chromosomeCount, 2);
  EXPECT_EQ(read.m_chromosomeNames[0], "chrA");
  EXPECT_EQ(read.m_markers[0][1].m_name, "M5");
  EXPECT_DOUBLE_EQ(read.m_markers[0][1].m_position, 12.5);
  EXPECT_DOUBLE_EQ(read.m_markers[1][0].m_position, 3.456);
  ASSERT_EQ(read.m_sampleSize, 3);
  EXPECT_EQ(read.m_individualNames[2], "I-003");
  // The wizard keeps genotypes by individual, the reader by marker. Individual 2 was entered as
  // "aa aa --", so its entry at M5, the second marker, is "aa".
  EXPECT_EQ(read.m_markers[0][1].m_genotypes[1], "aa");
  EXPECT_EQ(read.m_markers[1][0].m_genotypes[2], "A-");
  EXPECT_EQ(read.m_traits[0].m_name, "weight");
  EXPECT_DOUBLE_EQ(read.m_traits[0].m_rawValues[0], 1.23456);
  // The missing value was written as "." and comes back as missing, not as a number.
  EXPECT_TRUE(IsMissingValue(read.m_traits[1].m_rawValues[1]));
  EXPECT_EQ(read.m_otherTraits[0].m_valueStrings[1], "F");

  // The folder does not exist, so the data are in order and only creating the file fails.
  data.m_path = folder().File("no-such-folder/small.mcd");
  EXPECT_EQ(WriteSourceFile(data).message, "Veltrixpad cannot create the file <" + data.m_path + ">. ");
}

// A text the source-data reader does not read is not written, and a file
// of the target's name stays as it was.
TEST_F(NewSourceFileOnDisk, WritesNothingTheReaderCannotReadBack) {
  CNewFileData data = SmallDataSet();
  // The header now promises two other traits, and the message that comes back is the reader's own
  // complaint about the second.
  data.m_notrait = 2;  // the second other trait has no values
  data.m_path = folder().File("small.mcd");
  // An earlier file under the target's name: its content must survive the refusal, and no
  // small.mcd~ may be left beside it.
  folder().Write("small.mcd", "kept");
  EXPECT_EQ(WriteSourceFile(data).message, "No enough other trait data, Wrong source file format, "
                                           "operation failed. ");
  EXPECT_EQ(folder().Read("small.mcd"), "kept");
  EXPECT_FALSE(Exists("small.mcd~"));

  data = CNewFileData();  // 3 chromosomes without markers
  data.m_path = folder().File("empty.mcd");
  const std::string message = WriteSourceFile(data).message;
  // Only the fact of a refusal is fixed here, not its wording; the text is shown if the file turns
  // up after all.
  EXPECT_NE(message, "");
  EXPECT_FALSE(Exists("empty.mcd")) << message;
}

// Each case changes one entry of the small data set.
TEST_F(NewSourceFileOnDisk, RefusesWhatTheFileCannotHoldAndWritesNothing) {
  struct Case {
    // A plain function pointer is enough, as none of the lambdas captures anything.
    void (*change)(CNewFileData&);
    const char* message;
  };
  // Messages count from 1, so label (0, 1) is reported as chromosome 1, marker 2. Marker names
  // must be unique over the whole map, not just within a chromosome. A leading '-' is refused in
  // names, yet the small data set's own genotype symbol "--" is accepted.
  const Case cases[] = {
      {[](CNewFileData& d) { d.m_symbol[1] = "A a"; },
       "The genotype symbol 'A a' of Aa (step 1, Basic Information) cannot be written to a source "
       "data file: it holds a blank. "},
      {[](CNewFileData& d) { d.m_symbol[5] = ""; },
       "The genotype symbol '' of -- (step 1, Basic Information) cannot be written to a source "
       "data file: it is empty. "},
      {[](CNewFileData& d) { d.m_symbol[2] = "AA"; },
       "The genotype symbol 'AA' of aa (step 1, Basic Information) is the symbol of AA too: a source "
       "data file would read every aa as AA. Give each class a symbol of its own. "},
      {[](CNewFileData& d) { d.SetMarkerLabel(1, 0, "M5"); },
       "Marker name 'M5' is given twice: chromosome 1, marker 2 and chromosome 2, marker 1 of the "
       "new file's map. "},
      {[](CNewFileData& d) { d.SetMarkerLabel(0, 1, "M`5"); },
       "The marker name 'M`5' (step 3, chromosome 1, marker 2) cannot be written to a source data "
       "file: it holds a backquote, which the file drops. "},
      {[](CNewFileData& d) { d.m_chrlabel[1] = "-stop"; },
       "The chromosome name '-stop' (step 2, chromosome 2) cannot be written to a source data file: "
       "it begins with '-', which the file reads as the mark of a keyword. "},
      {[](CNewFileData& d) { d.SetIndividualLabel(2, "I//3"); },
       "The individual name 'I//3' (step 5, individual 3) cannot be written to a source data file: it "
       "holds '//', which begins a comment in the file. "},
      {[](CNewFileData& d) { d.m_traitlabel[1] = "weight,kg"; },
       "The trait name 'weight,kg' (step 5, trait 2) cannot be written to a source data file: it "
       "holds a comma, which the file reads as a point. "},
      {[](CNewFileData& d) { d.m_otraitlabel[0] = "-population"; },
       "The other-trait name '-population' (step 5, other trait 1) cannot be written to a source data "
       "file: it begins with '-', which the file reads as the mark of a keyword. "},
      {[](CNewFileData& d) { d.SetOtherTraitValue(1, 0, "F/*"); },
       "The value 'F/*' of other trait sex, individual 2 (step 5) cannot be written to a source data "
       "file: it holds '/*', which begins a comment in the file. "},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh data, so a message can come only from that case's single change.
    CNewFileData data = SmallDataSet();
    c.change(data);
    data.m_path = folder().File("refused.mcd");
    EXPECT_EQ(WriteSourceFile(data).message, c.message);
    EXPECT_FALSE(Exists("refused.mcd"));
  }
}

}  // namespace
