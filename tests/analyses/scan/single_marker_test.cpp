// Single marker analysis: the run's reports on a fake engine, the tables and
// summaries the window shows from them, and the mapping-result file made
// from the report.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "../../results/saved_result.h"
#include "analyses/scan/single_marker_result.h"
#include "analyses/scan/single_marker_run.h"
#include "dataset/source_data.h"
#include "fake_engine.h"
#include "results/mapping_result.h"
#include "synthetic_mcd.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One chromosome of three markers at 0, 10 and 25 cM (or the positions
// given), four individuals, two traits.
std::string ThreeMarkerMcd(const std::string& cross, const std::string& map_lines,
                           const std::string& positions = "m1 0\nm2 10\nm3 25\n") {
  return "#FileID three\n#bychromosome\n" + map_lines +
         "-chromosomes 1\n-maximum 3\n-named yes\n-start\n-Chromosome c1\n" +
         (map_lines.find("interval") != std::string::npos ? "m1 0.1\nm2 0.0\nm3 0.0\n"
                                                          : positions) +
         "-stop\n#bycross\n-SampleSize 4\n-Cross " + cross +
         "\n-traits 2\n-otraits 0\n-missingtrait .\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\n"
         "A- 12 12\na- 10 10\n-- -1 -\n-start markers\nm1 2 1 2 1\nm2 1 1 2 2\nm3 2 2 1 1\n"
         "-stop markers\n-start traits\nt1 1 2 3 4\nt2 2 4 6 9\n-stop traits\n-quit\n";
}

class SingleMarkerTest : public InScratchFolder {
 protected:
  CSourceData& Load(const std::string& text) {
    loaded_ = LoadMcdText(text, "cross.mcd");
    EXPECT_EQ(loaded_.result, 1) << loaded_.Failure();
    folder().Write("cross.00t", loaded_.traitFile);
    return *loaded_.data;
  }
  // Runs the analysis of the data set on the fake engine; returns the
  // report's text.
  std::string Analyse(CSourceData& data) {
    RunSingleMarkerAnalysis(engine_.Drivers(), data, folder().File("cross.mcd"),
                            folder().File("cross.00t"), control_);
    return folder().Read("cross.mcd-singleAna.txt");
  }
  // The result file "single.qrt" of the data set made from the report.
  void WriteResultFile(const CSourceData& data, const std::string& report) {
    std::ofstream file(folder().File("single.qrt"));
    WriteSingleMarkerResultHead(file, data);
    ConvertSingleMarkerToQrt(file, data, report, false, control_);
  }

  FakeEngine engine_;
  ScanRunControl control_;
  LoadedMcd loaded_;
};

TEST_F(SingleMarkerTest, TheRunWritesTheDataSummaryAndEachTraitsSectionOfTheReport) {
  CSourceData& data = Load(SyntheticMcdText({"B1", 2, 2}));
  std::vector<std::string> statuses;
  control_.status_changed = [&statuses](const std::string& status) { statuses.push_back(status); };
  const std::string report = Analyse(data);

  EXPECT_THAT(statuses, ElementsAre("map...", "cro...", "sta...", "T-1", "T-2"));
  EXPECT_EQ(report.rfind(kSingleMarkerReportHead, 0), 0u);
  EXPECT_THAT(report, HasSubstr("the 5%, 1%, 0.1% and 0.01% levels are indicated by"));
  EXPECT_THAT(report, HasSubstr("\n-t    2 is the number of trait"));
  EXPECT_TRUE(report.ends_with("\n#EndTrait 2\n\n"));
  // The report names keep the source's extension.
  const std::string summary = folder().Read("cross.mcd-dataSum.txt");
  EXPECT_EQ(summary.substr(summary.size() - 7), "\n#end#\n");
  std::vector<std::string> modules;
  for (const FakeRun& run : engine_.Runs()) modules.push_back(run.module + " t" + run.trait);
  EXPECT_THAT(modules,
              ElementsAre("Linkgen t", "Popugen t", "Tallyer t", "Slopescan t1", "Slopescan t2"));
}

TEST_F(SingleMarkerTest, ALargeDataSetNamesEachTraitByItsPlaceInTheLoadedBlock) {
  CSourceData& data = Load(SyntheticMcdText({"B1", 2, 700}));
  engine_.ReportShape(320, {2, 2});
  const std::string report = Analyse(data);
  std::vector<std::string> slopescan;
  for (const FakeRun& run : engine_.Runs())
    if (run.module == "Slopescan") slopescan.push_back(run.trait);
  ASSERT_EQ(slopescan.size(), 700u);
  EXPECT_EQ(slopescan[319], "320");
  EXPECT_EQ(slopescan[320], "1");
  EXPECT_EQ(slopescan[649], "10");
  EXPECT_THAT(report, HasSubstr("#EndTrait 700\n"));
  // The table of trait 650 is its section, read from the file.
  const std::string shown =
      ShowSingleMarkerTraitFromFile(folder().File("cross.mcd-singleAna.txt"), 649);
  EXPECT_EQ(shown.rfind("\r\nThis analysis fits", 0), 0u);
  EXPECT_THAT(shown, HasSubstr("-t   10 is the number of trait being analyzed (t10).\r\n"));
  EXPECT_EQ(shown.find("#EndTrait"), std::string::npos);
}

TEST_F(SingleMarkerTest, TheTraitsTableGetsAnR2Column) {
  CSourceData& data = Load(SyntheticMcdText({"B1", 2, 2}));
  const std::string report = Analyse(data);
  for (int c = 0; c < 2; ++c)
    for (int m = 0; m < 2; ++m) data.m_markers[c][m].m_traitValues[1] = 0.1 * (2 * c + m + 1);

  const std::string rule(78, '-');
  const std::string longer = rule + "--------------------\r\n";
  const std::string table =
      "-t    2 is the number of trait being analyzed (t2).\r\n" + longer + longer +
      "Chrom.  Marker     b0         b1      -2ln(L0/L1)   F(1,n-2)      pr(F)\t\t  R2\n" + longer +
      "01        1      1.000      2.100         21.000      2.000   0.010000000 *\t0.1000\n"
      "01        2      1.000      2.200         22.000      2.000   0.500000000\t0.2000\n"
      "02        1      1.000      2.300         23.000      2.000   0.010000000 *\t0.3000\n"
      "02        2      1.000      2.400         24.000      2.000   0.500000000\t0.4000\n" +
      longer + longer;
  const std::string shown = ShowSingleMarkerTrait(report, data, 1, 0);
  EXPECT_EQ(shown.substr(shown.size() - table.size()), table);
  EXPECT_EQ(shown.rfind("This analysis fits the data to the simple linear regression model\r\n", 0),
            0u);
  // With other traits as covariates an unmarked row gets one more tab.
  EXPECT_THAT(ShowSingleMarkerTrait(report, data, 1, 1),
              HasSubstr("0.500000000\t\t0.2000\n02        1"));
  EXPECT_EQ(ShowSingleMarkerTrait(report, data, 2, 0), "Wrong trait number!!!");
}

TEST_F(SingleMarkerTest, ATraitsSummaryIsItsSectionFollowedByTheMissingDataSummary) {
  const std::string summary =
      "#FileID x\n\n\tThis is for -trait 1 called a\n  one\n\n\tThis is for -trait 2 called b\n"
      "  two\n\n\n  Here is a summary of missing data for each individual.\n  none\n\n#end#\n";
  const std::string missing =
      "Here is a summary of missing data for each individual.\n  none\n\n#end#\n";
  EXPECT_EQ(ExtractTraitSummary(summary, 0, 2),
            "This is for -trait 1 called a\n  one\n\n" + missing);
  // The last trait's section runs up to the missing-data summary.
  EXPECT_EQ(ExtractTraitSummary(summary, 1, 2),
            "This is for -trait 2 called b\n  two\n\n\n " + missing);
  EXPECT_EQ(ExtractTraitSummary(summary, 2, 2), "");

  // From the file (large data sets): lines trimmed, up to "#end#".
  folder().Write("summary.txt", summary);
  const std::string file = folder().File("summary.txt");
  EXPECT_EQ(ExtractTraitSummaryFromFile(file, 0, 2),
            "This is for -trait 1 called a\r\none\r\n\r\nnone\r\n\r\n");
  EXPECT_EQ(ExtractTraitSummaryFromFile(file, 1, 2),
            "This is for -trait 2 called b\r\ntwo\r\n\r\n\r\nnone\r\n\r\n");
}

TEST_F(SingleMarkerTest, TheResultFileHasOnePointPerMarkerForEachTrait) {
  CSourceData& data = Load(ThreeMarkerMcd("B1", "-type position\n"));
  engine_.ReportShape(2, {3});
  const std::string report = Analyse(data);
  std::ostringstream file;
  WriteSingleMarkerResultHead(file, data);
  ConvertSingleMarkerToQrt(file, data, report, false, control_);

  const std::string zeros = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  EXPECT_EQ(
      file.str(),
      "#=# Graphic Format of Mapping Result #=#\n#=# Used by Davozar AVI Veltrixian V2.5 #=#\n\n"
      "\n-tnum 2  t1  t2  1.290994  2.986079  "
      "\n-cnum 1\n\nc1 3 m1 0.0000 m2 10.0000 m3 25.0000 \n"
      "\n-threshold 11.50 11.50 \n-mtraits 110 \n-otrait 0 \n-cross B1\n-origin map\n\n"
      "\n\n-s\n"
      "01    1    0.000      11.000  0 0      1.100" +
          zeros + "01    2    0.100      12.000  0 0      1.200" + zeros +
          "01    3    0.250      13.000  0 0      1.300" + zeros +
          "\n-e\n"
          "\n\n-s\n"
          "01    1    0.000      21.000  0 0      2.100" +
          zeros + "01    2    0.100      22.000  0 0      2.200" + zeros +
          "01    3    0.250      23.000  0 0      2.300" + zeros + "\n-e\n");

  // The same from the report file, as a large data set reads it.
  std::ostringstream from_file;
  ConvertSingleMarkerToQrt(from_file, data, folder().File("cross.mcd-singleAna.txt"), true,
                           control_);
  EXPECT_EQ(from_file.str(), file.str().substr(file.str().find("\n\n-s\n")));
}

// On a map whose chromosome begins at 3.3 cM each point stands at its
// marker's map position, in the file and as the result graph reads it.
TEST_F(SingleMarkerTest, EachPointStandsAtItsMarkersMapPosition) {
  CSourceData& data =
      Load(ThreeMarkerMcd("B1", "-type position\n", "m1 3.3\nm2 13.3\nm3 28.3\n"));
  engine_.ReportShape(2, {3});
  const std::string report = Analyse(data);
  WriteResultFile(data, report);
  const std::string text = folder().Read("single.qrt");
  EXPECT_THAT(text, HasSubstr("\n01    1    0.033      11.000  0 0      1.100"));
  EXPECT_THAT(text, HasSubstr("\n01    2    0.133      12.000  0 0      1.200"));
  EXPECT_THAT(text, HasSubstr("\n01    3    0.283      13.000  0 0      1.300"));
  const CMappingResult result(folder().File("single.qrt"));
  ASSERT_EQ(result.m_errmsg, "");
  for (int t = 0; t < 2; ++t) {
    ASSERT_EQ(result.m_points[0][t].size(), 3u);
    const double at[] = {3.3, 13.3, 28.3};
    for (int m = 0; m < 3; ++m) EXPECT_NEAR(result.m_points[0][t][m].Position(), at[m], 1e-9);
  }
}

// The result of a data set whose second chromosome is the X names no X
// chromosome (the regressions test it as the others, a block per trait):
// it opens with both chromosomes' points and reads back equal once saved.
TEST_F(SingleMarkerTest, TheResultOfADataSetWithAnXChromosomeOpens) {
  CSourceData& data = Load(SyntheticMcdText({"B1", 2, 2, 0, 2}));
  ASSERT_EQ(data.m_xChromosome, 1);
  const std::string report = Analyse(data);
  WriteResultFile(data, report);
  const CMappingResult result(folder().File("single.qrt"));
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_xchrom, -1);
  EXPECT_EQ(result.m_ptnum, (std::vector<std::vector<int>>{{2, 2}, {2, 2}}));
  ExpectSavedResultReadsBackEqual(result, folder().File("saved.qrt"));
}

TEST_F(SingleMarkerTest, IntercrossesAndMapsInRecombinationFractions) {
  // An F2 cross: result code 120, one zero field less.
  CSourceData& f2 = Load(ThreeMarkerMcd("SF2", "-type position\n"));
  engine_.ReportShape(2, {3});
  std::ostringstream f2_file;
  WriteSingleMarkerResultHead(f2_file, f2);
  ConvertSingleMarkerToQrt(f2_file, f2, Analyse(f2), false, control_);
  EXPECT_THAT(f2_file.str(), HasSubstr("\n-mtraits 120 \n"));
  EXPECT_THAT(
      f2_file.str(),
      HasSubstr("01    1    0.000      11.000  0 0      1.100 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"));

  // Haldane's map of a recombination fraction 0.1: -50 ln(0.8) = 11.157 cM.
  CSourceData& haldane = Load(ThreeMarkerMcd("B1", "-type interval\n-function 1\n-Units r\n"));
  const std::vector<double> positions = MarkerPositionsInMorgans(haldane, 0);
  ASSERT_EQ(positions.size(), 3u);
  EXPECT_NEAR(positions[1], -0.5 * std::log(0.8), 1e-9);
  EXPECT_NEAR(positions[2], positions[1], 1e-12);
}

}  // namespace
