/*
 * Loads data sets of more than 320 traits and checks what stays in the trait records, what the
 * full tables keep and what the trait file text holds. TraitMajorFile and IndividualMajorFile
 * write the same cells in two layouts, and LoadMcdText hands back the data together with that
 * trait file. The paging tests wrap the text in a stream and call LoadTraitWindow to bring another
 * block of traits into the records. Value and IsMissingCell compute a cell from its indices, so
 * ExpectRecordHoldsTrait can check a record without stored tables.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "dataset/half_sib_grid_absence.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "mcd_test_support.h"

namespace {

// With 320 records to a window, 500 traits make a full block, 0 to 319, and a partial one of 180,
// 320 to 499. Header() spells both counts out as "-traits 500" and "-SampleSize 4", so they must
// change together.
constexpr int kTraits = 500;
constexpr int kIndividuals = 4;

// Trait t of individual i; individual 2 of every seventh trait is missing.
bool IsMissingCell(int t, int i) { return i == 2 && t % 7 == 0; }
// Quarter steps are exact in binary and, up to 499.75, fit the six digits of "%g", so text and
// number agree. No two cells share a value, which lets a misplaced one show.
double Value(int t, int i) { return t + 0.25 * i; }

std::string Header() {
  return "#FileID big\n#bychromosome\n-type position\n-chromosomes 1\n-maximum 2\n-named yes\n"
         "-start\n-Chromosome c1\nm1 0\nm2 10\n-stop\n#bycross\n-SampleSize 4\n-Cross B1\n"
         "-traits 500\n-missingtrait NA\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\n"
         "A- 12 12\na- 10 10\n-- -1 -\n-start markers\nm1 2 1 2 1\nm2 1 1 2 2\n-stop markers\n";
}

// "NA" must match the -missingtrait line of Header(). Trait 14 of individual 2 gives "NA", trait 1
// of individual 3 gives "1.75".
std::string Cell(int t, int i) {
  return IsMissingCell(t, i) ? "NA" : FormatText("%g", Value(t, i));
}

std::string TraitMajorFile() {
  std::string text = Header() + "-start traits\n";
  for (int t = 0; t < kTraits; ++t) {
    text += FormatText("trait%d", t);
    for (int i = 0; i < kIndividuals; ++i) text += " " + Cell(t, i);
    text += "\n";
  }
  return text + "-stop traits\n-SNPflag 1\n-quit\n";
}

std::string IndividualMajorFile() {
  // No line break here: in this layout the trait names follow on the start line itself, and each
  // later line holds one individual.
  std::string text = Header() + "-start individuals traits";
  for (int t = 0; t < kTraits; ++t) text += FormatText(" trait%d", t);
  text += "\n";
  for (int i = 0; i < kIndividuals; ++i) {
    text += FormatText("I%d", i + 1);
    for (int t = 0; t < kTraits; ++t) text += " " + Cell(t, i);
    text += "\n";
  }
  return text + "-stop individuals traits\n-quit\n";
}

// `record` indexes the window in memory, `t` the whole data set. They differ by the first trait
// loaded: after paging to 320, record 179 holds trait 499.
void ExpectRecordHoldsTrait(const CSourceData& d, int record, int t) {
  EXPECT_EQ(d.m_traits[record].m_name, FormatText("trait%d", t));
  for (int i = 0; i < kIndividuals; ++i) {
    const double value = d.m_traits[record].m_rawValues[i];
    if (IsMissingCell(t, i)) {
      EXPECT_TRUE(IsMissingValue(value)) << record << " " << i;
    } else {
      EXPECT_DOUBLE_EQ(value, Value(t, i)) << record << " " << i;
    }
  }
}

TEST(LargeTraitSet, KeepsAWindowOfTraitsAndWritesAllToTheTraitFile) {
  const LoadedMcd loaded = LoadMcdText(TraitMajorFile(), "big.mcd");
  ASSERT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  const CSourceData& d = *loaded.data;
  EXPECT_EQ(d.m_largeTraitSet, 1);
  EXPECT_EQ(d.m_traitCount, kTraits);
  ExpectRecordHoldsTrait(d, 0, 0);
  ExpectRecordHoldsTrait(d, 319, 319);
  // The first record past the window stays unnamed, although the full name table below does know
  // trait 320.
  EXPECT_EQ(d.m_traits[320].m_name, "");
  ASSERT_EQ(d.m_allTraitNames.size(), static_cast<size_t>(kTraits));
  EXPECT_EQ(d.m_allTraitNames[499], "trait499");
  EXPECT_DOUBLE_EQ(d.m_allTraitValues[499][3], Value(499, 3));
  // 497 is 7 * 71, so individual 2 has no value there: the full table marks missing cells as the
  // records do.
  EXPECT_TRUE(IsMissingValue(d.m_allTraitValues[497][2]));
  // Its "-SNPflag 1" rescales the map as in any data set; its one
  // population is its own.
  EXPECT_EQ(d.m_snpFlag, 1);
  EXPECT_DOUBLE_EQ(d.m_markers[0][1].m_position, 135.6);
  EXPECT_EQ(d.m_populationCount, 1);
  EXPECT_EQ(d.m_populations[0].m_name, "big");
  EXPECT_EQ(d.m_populations[0].m_fileName, "big.mcd");
  EXPECT_TRUE(d.m_populations[0].m_genotypes.empty());

  const std::string& file = loaded.traitFile;
  // A line of the trait file starts with the trait's number and name. Individual 2 of trait 0 is
  // missing and appears as a period, not as the "NA" of the source.
  EXPECT_TRUE(file.starts_with(
      "-start traits\n0 trait0 0.000000 0.250000  . 0.750000 \n1 trait1 1.000000 "))
      << file.substr(0, 80);
  EXPECT_TRUE(file.ends_with(
      "\n499 trait499 499.000000 499.250000 499.500000 499.750000 \n-end traits\n"));
}

TEST(LargeTraitSet, PagesTraitBlocksInFromATraitMajorFile) {
  const LoadedMcd loaded = LoadMcdText(TraitMajorFile());
  ASSERT_EQ(loaded.result, 1);
  CSourceData& d = *loaded.data;
  // Set before any paging and checked at the end: the flag stays with record 0 while the trait in
  // it changes from 0 to 320.
  d.m_traits[0].m_selected = 1;

  std::istringstream file(loaded.traitFile);
  std::string firstLine;
  std::getline(file, firstLine);
  ASSERT_EQ(firstLine, "-start traits");
  // In this layout the stream is handed over with its start line already consumed, and the blocks
  // are asked for in file order, 0 and then 320.
  d.LoadTraitWindow(0, file, kTraitMajorLayout);
  ExpectRecordHoldsTrait(d, 5, 5);
  // The second block fills records 0 to 179 (500 - 320 = 180), so a name put into record 200 must
  // survive it.
  d.m_traits[200].m_name = "kept";
  d.LoadTraitWindow(320, file, kTraitMajorLayout);
  EXPECT_EQ(d.m_firstTraitInMemory, 320);
  ExpectRecordHoldsTrait(d, 0, 320);
  ExpectRecordHoldsTrait(d, 179, 499);
  EXPECT_EQ(d.m_traits[200].m_name, "kept");
  EXPECT_EQ(d.m_traits[0].m_selected, 1);
}

// Values of any unit come back from the trait file as they were read.
TEST(LargeTraitSet, PagedValuesKeepAllTheirDigits) {
  // The search text has to equal the row that Cell() prints. 400 % 7 is 1, so the row has no "NA"
  // in it.
  const LoadedMcd loaded =
      LoadMcdText(Replaced(TraitMajorFile(), "\ntrait400 400 400.25 400.5 400.75\n",
                           "\ntrait400 1.096e-09 0.0001096 -1.1314021114911006 3.2e7\n"));
  ASSERT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  CSourceData& d = *loaded.data;
  std::istringstream file(loaded.traitFile);
  std::string firstLine;
  std::getline(file, firstLine);
  d.LoadTraitWindow(0, file, kTraitMajorLayout);
  d.LoadTraitWindow(320, file, kTraitMajorLayout);
  // Trait 400 is record 400 - 320 = 80 of the second block.
  const std::vector<double>& values = d.m_traits[80].m_rawValues;
  // Compares exactly, without the tolerance of EXPECT_DOUBLE_EQ. With six fixed decimals 1.096e-09
  // would come back as 0. The vector may be longer than the sample, hence the cut to kIndividuals.
  EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + kIndividuals),
            (std::vector<double>{1.096e-09, 0.0001096, -1.1314021114911006, 3.2e7}));
}

// A SNP data set of `traits` traits in the trait-major layout, its map in
// physical positions, with `tail` before its "-SNPflag 1" line.
std::string SnpFile(int traits, const std::string& tail) {
  std::string text = Replaced(Replaced(Header(), "-traits 500", FormatText("-traits %d", traits)),
                              "m1 0\nm2 10\n", "m1 1000\nm2 1234567\n") +
                     "-start traits\n";
  for (int t = 0; t < traits; ++t) text += FormatText("trait%d 1 2 %d 4\n", t, t);
  return text + "-stop traits\n" + tail + "-SNPflag 1\n-quit\n";
}

// A half-sib data set of 321 traits that names a probability file.
std::string HalfSibOfMoreThan320Traits() {
  // The original row "t" plus t1 to t320 makes 321 rows, which must equal the "-traits 321"
  // written below.
  std::string traits = "t 1 2 4 3 5 .\n";
  for (int t = 1; t <= kTraitWindowSize; ++t) traits += FormatText("t%d 1 2 3 4 5 6\n", t);
  return Replaced(Replaced(kHalfSibText, "-traits 1\n", "-traits 321\n"), "t 1 2 4 3 5 .\n",
                  traits);
}

// A data set of more than 320 traits reads its "-SNPflag" line as any data
// set does: a SNP data set of 321 traits opens with the positions of the
// same data set of 320 traits, where its physical positions were taken for
// cM and refused. Its "-population" and "-ProbFile" lines are not read (it
// is one population, without a probability grid), and a warning says so.
TEST(LargeTraitSet, ReadsTheSnpFlagAndSaysWhichLinesItDoesNotRead) {
  // The reference has exactly one full window of traits, so the cases below differ from it by a
  // single trait and, in the second, by the tail line.
  const LoadedMcd window = LoadMcdText(SnpFile(kTraitWindowSize, ""));
  ASSERT_EQ(window.result, 1) << window.Failure();
  ASSERT_EQ(window.data->m_snpFlag, 1);
  const struct {
    std::string text, warnings;
  } cases[] = {
      {SnpFile(kTraitWindowSize + 1, ""), ""},
      {SnpFile(kTraitWindowSize + 1, "-population 2 pop2.mcd\n"),
       "The files that its -population line names are not read: a data set of more than 320 "
       "traits brings one population, its own (line '-population 2 pop2.mcd')\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warnings);
    const LoadedMcd large = LoadMcdText(c.text);
    ASSERT_EQ(large.result, 1) << large.Failure();
    const CSourceData& d = *large.data;
    EXPECT_EQ(d.m_largeTraitSet, 1);
    EXPECT_EQ(d.m_warnings, c.warnings);
    EXPECT_EQ(d.m_snpFlag, 1);
    EXPECT_EQ(d.m_populationCount, 1);
    for (int k = 0; k < 2; ++k) {
      // Both the rescaled and the unscaled position must equal the reference, so a map that was
      // rescaled differently or not at all shows up here.
      EXPECT_EQ(d.m_markers[0][k].m_position, window.data->m_markers[0][k].m_position);
      EXPECT_EQ(d.m_markers[0][k].m_unscaledPosition,
                window.data->m_markers[0][k].m_unscaledPosition);
    }
  }
  const LoadedMcd halfSib = LoadMcdText(HalfSibOfMoreThan320Traits());
  ASSERT_EQ(halfSib.result, 1) << halfSib.Failure();
  EXPECT_EQ(
      halfSib.data->m_warnings,
      "The probability file that its -ProbFile line names is not read: a data set of more "
      "than 320 traits is read without its probability grid (line '-ProbFile probs.txt')\r\n");
  // The load itself succeeds with a warning. The empty grid is what remains visible afterwards,
  // and MissingHalfSibGridMessage explains it to a user who wants to map.
  EXPECT_TRUE(halfSib.data->m_gridPointCounts.empty());
  EXPECT_EQ(MissingHalfSibGridMessage(*halfSib.data),
            "A half-sib data set of more than 320 traits is read without its probability grid, "
            "which half-sib mapping fits: split its traits into data sets of at most 320.");
}

TEST(LargeTraitSet, PagesTraitBlocksInFromAnIndividualMajorFile) {
  const LoadedMcd loaded = LoadMcdText(IndividualMajorFile());
  ASSERT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  CSourceData& d = *loaded.data;
  ExpectRecordHoldsTrait(d, 319, 319);
  // 46 characters are the start line with its break (25) and the first three names with their
  // blanks (21).
  EXPECT_EQ(loaded.traitFile.substr(0, 46), "-start individual traits\ntrait0 trait1 trait2 ");
  // Rows are numbered from 0, so row 3 is the fourth individual, with 0.75 for trait 0 and 1.75
  // for trait 1.
  EXPECT_NE(loaded.traitFile.find("\n3 0.750000 1.750000 "), std::string::npos);

  std::istringstream file(loaded.traitFile);
  d.LoadTraitWindow(320, file, kIndividualMajorLayout);
  ExpectRecordHoldsTrait(d, 0, 320);
  ExpectRecordHoldsTrait(d, 179, 499);
  // Goes back to the first block on the same stream, which the test does not rewind. Trait 7 also
  // has a missing cell, so the gap is checked too.
  d.LoadTraitWindow(0, file, kIndividualMajorLayout);
  ExpectRecordHoldsTrait(d, 7, 7);
}

}  // namespace
