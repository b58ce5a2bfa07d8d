/*
 * Checks the text that the information block writers put at the head of a result file, and that
 * the result reader takes it back in. Two data sets loaded from fixtures, a backcross and an F2
 * with SNP markers, feed the writers, whose output is caught in a string stream and compared
 * character by character, blanks included. The last test closes the loop: it puts a title and data
 * blocks around written blocks, reads the file as a mapping result and compares the fields with
 * the data set. The shared data sets are constant, so a test that needs other values loads its own
 * copy.
 */
#include "results/qrt_info_block.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "../dataset/mcd_test_support.h"
#include "platform/current_directory.h"
#include "result_files.h"
#include "results/mapping_result.h"
#include "saved_result.h"

namespace {

using ::testing::HasSubstr;

// A backcross of 5 traits (standard deviations 1.290994, 2.581989, 0,
// 2 and 12.909944), 2 other traits and 2 chromosomes, the second the X.
const CSourceData& Backcross() {
  // Loaded on the first call and kept for the tests that follow; the check below runs on each
  // call, so a failed load shows in every test that uses the data.
  static const LoadedMcd loaded = LoadMcdText(FixtureText("info_source.mcd"));
  EXPECT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  return *loaded.data;
}

// An F2 of one trait with SNP markers.
const CSourceData& SnpIntercross() {
  static const LoadedMcd loaded = LoadMcdText(FixtureText("info_snp.mcd"));
  EXPECT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  return *loaded.data;
}

using Writer = void (*)(std::ostream&, const CSourceData&, int, int, std::span<const double>, int,
                        int, QrtProfiles);

// The three writers share one signature, so a test can pass any of them here. The defaults stand
// for an engine scan with names from the data set and no other traits, and a test spells out just
// what it varies.
std::string Block(Writer writer, const CSourceData& data, int trait, int chromosome,
                  std::span<const double> thresholds, int name_source = kNamesFromDataSet,
                  int other_traits = 0, QrtProfiles profiles = QrtProfiles::kEngineScan) {
  std::ostringstream file;
  writer(file, data, trait, chromosome, thresholds, name_source, other_traits, profiles);
  return file.str();
}

// With several traits, entry t is the threshold of trait t: trait 2 gets 12.25, and a block of all
// five traits prints entries 1 to 5. The 20.0 in entry 0 would show up in the text if a writer
// started one entry too early.
const std::vector<double> kThresholds = {20.0, 11.5, 12.25, 13.0, 9.5, 10.0};

// Trait 0 and chromosome 0 ask for all of them. The standard deviation 0 of "len" is a value and
// is written as such, unlike a missing one, which is written as -1. Thresholds are padded to five
// characters, hence the two blanks before 9.50.
TEST(QrtInfoBlock, IntervalMappingBlockOfAllTraitsAndChromosomes) {
  EXPECT_EQ(Block(WriteQrtInfoBlockIm, Backcross(), 0, 0, kThresholds),
            "\n-tnum 5  wt  ht  len  fat  yield  1.290994  2.581989  0.000000  2.000000  12.909944  "
            "\n-cnum 2\n\n"
            "chrA 3 m1 0.0000 m2 12.5000 m3 30.2500 \n"
            "chrB 2 m4 0.0000 m5 20.0000 \n"
            "\n-threshold 11.50 12.25 13.00  9.50 10.00 "
            "\n-mtraits 210"
            "\n-otrait 2 "
            "\n-cross B1 "
            "\n-xchrom 2 B1"
            "\n"
            "-origin first-marker\n");
}

// Trait and chromosome numbers count from 1, and the counts in the block are those of what is
// written, 1 and 1, not those of the data set.
TEST(QrtInfoBlock, OneTraitAndOneChromosome) {
  EXPECT_EQ(Block(WriteQrtInfoBlockMim, Backcross(), 2, 2, kThresholds, kNamesFromDataSet, 0,
                  QrtProfiles::kMapScan),
            "\n-tnum 1  ht  2.581989  "
            "\n-cnum 1\n\n"
            "chrB 2 m4 0.0000 m5 20.0000 \n"
            "\n-threshold 12.25 "
            "\n-mtraits 310"
            "\n-otrait 2 "
            "\n-cross B1 "
            "\n"
            "-origin map\n");
}

// Without thresholds the block still gives one 0.0 per trait written, here two.
TEST(QrtInfoBlock, CategoryBlockNamesTheOtherTraits) {
  // Category traits have no standard deviation of their own.
  EXPECT_EQ(Block(WriteQrtInfoBlockCategory, Backcross(), 0, 1, {}, kNamesFromDataSet, 1,
                  QrtProfiles::kMapScan),
            "\n-tnum 2  colour  size  -1.000000  -1.000000  "
            "\n-cnum 1\n\n"
            "chrA 3 m1 0.0000 m2 12.5000 m3 30.2500 \n"
            "\n-threshold 0.0 0.0 "
            "\n-mtraits 510"
            "\n-otrait 2 "
            "\n-cross B1 "
            "\n"
            "-origin map\n");
}

// Only the engine's scans run the X chromosome apart, a block per trait and
// chromosome: their block names the X chromosome by its place among the
// chromosomes written. The workbench's own scans write a block per trait
// and scan the X chromosome as the others, so theirs does not name it.
TEST(QrtInfoBlock, OnlyTheEngineScansOfTheXChromosomeNameIt) {
  struct Case {
    QrtProfiles profiles;
    int chromosome;  // 0 all
    const char* tail;
  };
  // Written alone, chromosome 2 is the first in the block, so its line says 1; with chromosome 1
  // alone there is no X chromosome to name and the line is left out.
  const Case cases[] = {
      {QrtProfiles::kEngineScan, 0, "\n-xchrom 2 B1\n-origin first-marker\n"},
      {QrtProfiles::kEngineScan, 2, "\n-xchrom 1 B1\n-origin first-marker\n"},
      {QrtProfiles::kEngineScan, 1, "\n-origin first-marker\n"},
      {QrtProfiles::kMapScan, 0, "\n-origin map\n"},
      {QrtProfiles::kMapScan, 2, "\n-origin map\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chromosome);
    for (Writer writer : {WriteQrtInfoBlockIm, WriteQrtInfoBlockMim, WriteQrtInfoBlockCategory}) {
      const std::string block =
          Block(writer, Backcross(), 0, c.chromosome, {}, kNamesFromDataSet, 0, c.profiles);
      // "\n-cross B1 " is 11 characters long, so the comparison covers everything behind it to the
      // end of the block.
      EXPECT_EQ(block.substr(block.find("\n-cross B1 ") + 11), c.tail);
    }
  }
}

TEST(QrtInfoBlock, TheOnlyOtherTraitsThresholdIsInEntryZeroWhateverTheTraits) {
  // A copy of its own, because the shared data set must not change under the other tests.
  const LoadedMcd loaded = LoadMcdText(FixtureText("info_source.mcd"));  // five traits
  CSourceData& data = *loaded.data;
  // The count and the list are cut together so that they agree.
  data.m_otherTraitCount = 1;
  data.m_otherTraits.resize(1);
  EXPECT_THAT(Block(WriteQrtInfoBlockCategory, data, 0, 1, std::vector<double>{12.34, 11.5},
                    kNamesFromDataSet, 1),
              HasSubstr("\n-threshold 12.34 \n"));
}

// Values so large that their variance is infinite give no standard
// deviation, which the reader takes as none ("inf" it refuses).
TEST(QrtInfoBlock, AStandardDeviationThatIsNotFiniteIsWrittenAsNone) {
  const LoadedMcd loaded = LoadMcdText(FixtureText("info_source.mcd"));
  CSourceData& data = *loaded.data;
  // Index 1 here is trait 2 in the call below: the list counts from 0, the writer's argument from
  // 1.
  data.m_traits[1].m_stdDev = std::numeric_limits<double>::infinity();
  EXPECT_THAT(Block(WriteQrtInfoBlockIm, data, 2, 1, kThresholds),
              HasSubstr("\n-tnum 1  ht  -1.000000  \n"));
}

TEST(QrtInfoBlock, SnpDataOfOneChromosome) {
  // One trait: the threshold is entry 0.
  const std::vector<double> one = {8.0};
  EXPECT_EQ(Block(WriteQrtInfoBlockIm, SnpIntercross(), 0, 2, one),
            "\n-tnum 1  yield  1.000000  "
            "\n-cnum 1\n\n"
            "chrB 2 rs4 0.0000 rs5 135.6000 \n"
            "\n-threshold  8.00 "
            "\n-mtraits 220"
            "\n-otrait 0 "
            "\n-cross SF2 "
            "\n"
            "-origin first-marker\n"
            "-SNPpos 2\n\n"
            "chrB 2 70 120 \n");
}

TEST(QrtInfoBlock, NamesFromTheFilesOfALargeDataRun) {
  ScratchDirectory folder;
  folder.Write("123.txt", "wt 1.500000 ht 2.500000 ");
  folder.Write("123.t~t", "len 3.000000 ");
  const std::string previous = platform::CurrentDirectory();
  // The writers get no path for the name files and look for them in the current directory, so all
  // three blocks must be made before it is changed back.
  ASSERT_TRUE(platform::ChangeCurrentDirectory(folder.File("")));
  const std::string cim = Block(WriteQrtInfoBlockIm, Backcross(), 0, 1, {}, kNamesFrom123Txt);
  // Name source 1 reads "123.t~t", which holds the one trait "len".
  const std::string im = Block(WriteQrtInfoBlockIm, Backcross(), 3, 1, {}, 1);
  ASSERT_TRUE(std::filesystem::remove(folder.File("123.txt")));
  // With the file gone the names and deviations stay empty; the writer does not fall back on the
  // data set. The count is still the data set's 5, as it is above, where the file names only two
  // traits.
  const std::string none = Block(WriteQrtInfoBlockIm, Backcross(), 0, 1, {}, kNamesFrom123Txt);
  // The current directory belongs to the whole process, so later tests would otherwise run in the
  // scratch folder.
  platform::ChangeCurrentDirectory(previous);

  EXPECT_EQ(cim.substr(0, cim.find("\n-cnum")), "\n-tnum 5  wt  ht  1.500000  2.500000  ");
  EXPECT_EQ(im.substr(0, im.find("\n-cnum")), "\n-tnum 1  len  3.000000  ");
  EXPECT_EQ(none.substr(0, none.find("\n-cnum")), "\n-tnum 5  ");
}

TEST(QrtInfoBlock, MultiPopulationBlock) {
  std::ostringstream file;
  const std::vector<int> populations = {0};
  const std::vector<int> counts = {2};
  // Population and trait indices count from 0: traits 0 and 4 are "wt" and "yield", and population
  // 0 appears as the suffix "-p1".
  const std::vector<std::vector<int>> traits = {{0, 4}};
  WriteQrtInfoBlockMtMim(file, Backcross(), 1, populations, counts, traits, {});
  EXPECT_EQ(file.str(),
            "\n-tnum 2  wt-p1  yield-p1  1.290994  12.909944  "
            "\n-cnum 2\n\n"
            "chrA 3 m1 0.0000 m2 12.5000 m3 30.2500 \n"
            "chrB 2 m4 0.0000 m5 20.0000 \n"
            "\n-threshold 0.0 0.0 "
            "\n-mtraits -3"
            "\n-otrait 2 "
            "\n-cross B1 "
            "\n"
            "-origin map\n");
}

TEST(QrtInfoBlock, BlocksReadBackWithTheResultReader) {
  ScratchDirectory folder;
  // A file as the interval mapping window and the engine make it: title,
  // information block without thresholds, one data block per trait and
  // chromosome (the data set has an X chromosome).
  std::ostringstream file;
  file << kTitle;
  WriteQrtInfoBlockIm(file, Backcross(), 0, 0, {}, kNamesFromDataSet, 0, QrtProfiles::kEngineScan);
  // The trait number serves as the LR value, so a block assigned to the wrong trait would be
  // noticed.
  for (int t = 1; t <= 5; ++t) {
    file << "\n-s\n 1  1  0.0000 " << t << " 0 0 0.5 0\n-e\n-q\n";
    file << "\n-s\n 2  1  0.1000 " << t << " 0 0 0.5 0\n-e\n-q\n";
  }
  const CMappingResult result(folder.Write("block.qrt", file.str()));
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_tnum, 5);
  EXPECT_EQ(result.m_traitnames[4], "yield");
  EXPECT_EQ(result.m_traitsd[3], 2.0);
  EXPECT_EQ(result.m_threshold, (std::vector<double>(5, 0.0)));
  EXPECT_EQ(result.m_mtraits, "210");
  EXPECT_EQ(result.m_xchrom, 2);
  EXPECT_EQ(result.m_markers[0][2].position, 30.25);
  // Points are indexed by chromosome, then trait: chromosome 2, trait 5, whose LR is 5.
  EXPECT_EQ(result.m_points[1][4][0].slot[2], 5.0);
  // The file gives positions in Morgans and the result holds cM: 0.1000 becomes 10. Chromosome 2
  // begins at 0 cM, so counting from its first marker shifts nothing.
  EXPECT_EQ(result.m_points[1][4][0].slot[0], 10.0);
  ExpectSavedResultReadsBackEqual(result, folder.File("block-saved.qrt"));

  std::ostringstream snp;
  snp << kTitle;
  WriteQrtInfoBlockCategory(snp, SnpIntercross(), 0, 0, {}, kNamesFromDataSet, 0,
                            QrtProfiles::kMapScan);
  snp << "-s\n1 1 0.0 4\n-e\n";
  const CMappingResult snp_result(folder.Write("snp.qrt", snp.str()));
  ASSERT_EQ(snp_result.m_errmsg, "");
  EXPECT_EQ(snp_result.m_snpflag, 1);
  EXPECT_EQ(snp_result.m_markers[0][1].snp, 1500);
  EXPECT_EQ(snp_result.m_markers[1][1].snp, 120);
  EXPECT_EQ(snp_result.m_mtraits, "520");
  ExpectSavedResultReadsBackEqual(snp_result, folder.File("snp-saved.qrt"));
}

}  // namespace
