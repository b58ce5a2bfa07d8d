// File > Simulation from the main menu, scripted through its dialogs: a
// study drawn, written and opened and then mapped by the real engine, the
// ".qsi" path, "<< Prev" and the cancels; and the two hidden replicate
// tools from their Tools commands.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../real_engine_fixture.h"
#include "analyses/scan/analysis_chain.h"
#include "app/simulation/qtl_effects_adjusting_dlg.h"
#include "app/simulation/replicate_lod_summary_dlg.h"
#include "app/simulation/score_simulation_dlg.h"
#include "app/simulation/simulation_windows.h"
#include "app/simulation/study_map_and_traits_dlg.h"
#include "app/simulation/trait_effects_dlg.h"
#include "resources/resource_ids.h"
#include "resources/simulation_ids.h"
#include "results/mapping_result.h"
#include "simulation/replicate_lod_summary.h"
#include "simulation/simulation_info_file.h"

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using ::testing::ElementsAre;
using Step1 = CSimulationStep1Dlg;
using Step2 = CSimulationStep2Dlg;
using Adjust = CSimulationAdjustDlg;

// Compared whole, so the trailing space matters.
constexpr const char* kAborted = "Data simulation operation aborted ";

class FileSimulationTest : public RealEngineTest {
 protected:
  void SetUp() override {
    RealEngineTest::SetUp();
    // Adds the simulation windows to the shell the base class has set up, hence after its SetUp.
    RegisterSimulationWindows(ShellWindows());
  }
  // The dialogs run inside this call, so their handlers must be registered first. A failed ASSERT
  // leaves only this helper, not the calling test.
  void Simulate() {
    ASSERT_TRUE(frame().RouteCommand(resources::cmd::kFileSimulation));
    script.PumpUntilIdle();
  }
  // A true QTL of the study: its chromosome (from 0) and position.
  struct TrueQtl {
    int chromosome;
    // In cM, like the profile peaks it is compared with.
    double position;
  };
  // The QTL of trait 1 as the study's QTL file lists them.
  std::vector<TrueQtl> TrueQtlOf(const std::string& qtlFile) {
    // Cuts the file at the heading of trait 1. Without that heading, find gives npos and substr
    // throws, which fails the test.
    std::istringstream lines(folder().Read(qtlFile).substr(folder().Read(qtlFile).find("-qtls of trait 1")));
    std::string line;
    // Drops the heading itself, so that the loop starts at the line of the first chromosome.
    std::getline(lines, line);
    std::vector<TrueQtl> qtl;
    // One line for each chromosome, up to the next line starting with "-", an empty line or the
    // end. A line with count 0 adds no QTL but still advances c, which keeps the chromosome
    // numbers right.
    for (int c = 0; std::getline(lines, line) && line.rfind("-", 0) != 0 && !line.empty(); ++c) {
      std::istringstream words(line);
      int count = 0;
      words >> count;
      for (int q = 0; q < count; ++q) {
        double position = 0, additive = 0, dominance = 0, support = 0;
        // Each QTL takes seven numbers, of which only the position is kept. The others must still
        // be read to reach the next QTL: a line starting with 2 has 14 numbers after its count.
        words >> position >> additive >> dominance >> support >> support >> support >> support;
        qtl.push_back({c, position});
      }
    }
    return qtl;
  }
};

TEST_F(FileSimulationTest, AStudyFromTheDialogsIsWrittenOpenedAndMappedToItsQtl) {
  script.OnModal<Step1>(resources::kSimulationStep1Dialog, [](Step1& d) {
    d.Edit(Step1::kSampleSize).Type("200");
    d.Edit(Step1::kReplications).Type("10");
    d.Press(IDOK);
  });
  // Declared outside the handler, which fills it only while Simulate runs.
  std::string offered;
  script.OnModal<Step2>(resources::kSimulationStep2Dialog, [&offered](Step2& d) {
    offered = d.ItemText(Step2::kFileName);
    // Two QTL with equal additive effects and a heritability of 0.5, in 200 individuals, are what
    // the mapping below has to find again.
    d.Edit(Step2::kQtl).Type("2");
    d.Edit(Step2::kHeritability).Type("0.5");
    d.Radio(Step2::kEffects[kSimAdditive].equal).Click();
    d.Check(Step2::kEffects[kSimEpistatic].check).Click();
    d.Press(IDOK);
  });
  script.OnModal<Adjust>(resources::kSimulationAdjustDialog, [](Adjust& d) {
    d.Press(Adjust::kAdjustment);
    d.Press(IDOK);
  });
  Simulate();
  EXPECT_EQ(offered, "NSimu-01");
  // With a single trait the correlations dialog is left out.
  EXPECT_THAT(script.ModalDialogs(), ElementsAre(resources::kSimulationStep1Dialog,
                                                 resources::kSimulationStep2Dialog,
                                                 resources::kSimulationAdjustDialog));
  EXPECT_THAT(script.MessageBoxTexts(), ::testing::IsEmpty());
  for (const char* file : {"NSimu-01.qtl", "NSimu-01SimuRep-1.dat", "NSimu-01.mcd",
                           "NSimu-01_AutoSave.txt"}) {
    EXPECT_TRUE(Exists(file)) << file;
  }
  // The first 15 characters are the whole first line with its line end; the 10 is the number of
  // replications typed on the first page.
  EXPECT_EQ(folder().Read("NSimu-01SimuRep-1.dat").substr(0, 15), "#TotalRep 1 10\n");

  // Stops the test if the study was not opened, before the data set is dereferenced below.
  ASSERT_EQ(doc().m_srcpath, folder().File("NSimu-01.mcd"));
  EXPECT_THAT(app->RecentFiles(), ::testing::ElementsAre(folder().File("NSimu-01.mcd")));
  CSourceData& data = *doc().m_pSrcData;
  EXPECT_EQ(data.m_sampleSize, 200);
  EXPECT_EQ(data.m_traitCount, 1);

  const std::vector<TrueQtl> qtl = TrueQtlOf("NSimu-01.qtl");
  // Must be an assertion: with an empty list the loop below would check nothing and pass.
  ASSERT_EQ(qtl.size(), 2u);
  // The statistics run first on the same data set, and mapping starts only if they succeeded.
  const ChainResult converted = RunBasicStatisticsChain(drivers_, data, "sim-tallyer.txt");
  ASSERT_TRUE(converted.ok) << converted.message;
  const MappingChainResult mapped =
      RunMappingChain(drivers_, data, MappingMethod::kInterval, "sim-I.qrt");
  ASSERT_TRUE(mapped.ok) << mapped.message;
  const CMappingResult& result = *mapped.result;
  for (const TrueQtl& truth : qtl) {
    bool found = false;
    // A QTL counts as found when at least one peak on its own chromosome reaches the threshold and
    // lies within 10 cM. For a true position of 42, a peak at 52 passes and one at 52.5 does not.
    for (const ProfilePeak& peak : result.m_peakwork[0][0][truth.chromosome]) {
      found = found || (peak.lr[kPeak] >= result.m_threshold[0] &&
                        std::fabs(peak.position[kPeak] - truth.position) <= 10.0);
    }
    EXPECT_TRUE(found) << "QTL on chromosome " << truth.chromosome + 1 << " at "
                       << truth.position << " cM";
  }
}

TEST_F(FileSimulationTest, PrevOffersTheNextNameAndCancelsWriteNothing) {
  int firstPages = 0;
  script.OnModal<Step1>(resources::kSimulationStep1Dialog, [&firstPages](Step1& d) {
    // OK on the first two visits, Cancel on the third. Since the second page goes back each time,
    // the pages run 1, 2, 1, 2, 1, and the last Cancel ends the simulation.
    d.Press(++firstPages < 3 ? IDOK : IDCANCEL);
  });
  std::vector<std::string> offered;
  script.OnModal<Step2>(resources::kSimulationStep2Dialog, [&offered](Step2& d) {
    offered.push_back(d.ItemText(Step2::kFileName));
    d.Press(IDCANCEL);  // "<< Prev"
  });
  Simulate();
  // The name moves on each time the second page opens, although no file was written under the
  // first one.
  EXPECT_THAT(offered, ElementsAre("NSimu-01", "NSimu-02"));
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(kAborted));
  EXPECT_THAT(script.ModalDialogs(), ::testing::Not(::testing::Contains(resources::kTraitCovarianceDialog)));

  // Cancel on the adjusting page: nothing is written, the data set stays.
  script.OnModal<Step1>(resources::kSimulationStep1Dialog, [](Step1& d) { d.Press(IDOK); });
  script.OnModal<Step2>(resources::kSimulationStep2Dialog, [&offered](Step2& d) {
    offered.push_back(d.ItemText(Step2::kFileName));
    d.Press(IDOK);
  });
  script.OnModal<Adjust>(resources::kSimulationAdjustDialog, [](Adjust& d) { d.Press(IDCANCEL); });
  Simulate();
  // The numbering carries on into a second run of the command.
  EXPECT_EQ(offered.back(), "NSimu-03");
  // The script keeps the texts of both runs: one from the Cancel on the first page, one from the
  // Cancel on the adjusting page.
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(kAborted, kAborted));
  EXPECT_FALSE(Exists("NSimu-03.mcd"));
  EXPECT_FALSE(Exists("NSimu-03.qtl"));
  // No data set was open before, so an aborted study must leave none.
  EXPECT_EQ(doc().m_pSrcData, nullptr);
}

TEST_F(FileSimulationTest, SeveralTraitsAskForTheirCorrelations) {
  // Cancelling the correlations does not end the simulation: the second page still follows, as the
  // order of dialogs below shows.
  script.OnModal(resources::kTraitCovarianceDialog, [](platform::ui::Dialog& d) { d.Press(IDCANCEL); });
  script.OnModal<Step2>(resources::kSimulationStep2Dialog, [](Step2& d) { d.Press(IDCANCEL); });
  int firstPages = 0;
  script.OnModal<Step1>(resources::kSimulationStep1Dialog, [&firstPages](Step1& d) {
    // Two traits are typed on the first visit only. The second visit, reached by going back from
    // the second page, cancels to end the run.
    if (++firstPages == 1) d.Edit(Step1::kTraits).Type("2");
    d.Press(firstPages == 1 ? IDOK : IDCANCEL);
  });
  Simulate();
  EXPECT_THAT(script.ModalDialogs(),
              ElementsAre(resources::kSimulationStep1Dialog, resources::kTraitCovarianceDialog,
                          resources::kSimulationStep2Dialog, resources::kSimulationStep1Dialog));
}

TEST_F(FileSimulationTest, AQsiFileGivesTheStudyItsNamesAndOpensItsFirstReplicate) {
  // A backcross of two chromosomes with a QTL whose effect gives Va = 1.
  CSimulationParams study;
  study.m_repnum = 2;
  study.m_samplesize = 30;
  study.m_chromnum = 2;
  study.m_markernum[0] = study.m_markernum[1] = 4;
  study.m_markerpos[0] = {0, 10, 20, 30};
  study.m_markerpos[1] = {0, 12, 24, 36};
  // Sizes the arrays held for each trait, so it comes before the lines that index them.
  study.SizeTraitArrays();
  study.m_traitqtl[0] = 1;
  // No QTL on the first chromosome and one on the second. Its position, 18, lies midway between
  // the markers at 12 and 24.
  study.m_chromqtl[0] = {0, 1};
  study.m_qtlpos[0][1] = {18.0};
  // Two equally frequent genotypes whose values differ by 2 lie 1 either side of their mean, so
  // their variance is 1.
  study.m_bceffect[0][0][0] = 2.0;
  WriteQsiFile(study, folder().File("study.qsi"));
  script.OnModal<Step1>(resources::kSimulationStep1Dialog, [this](Step1& d) {
    // Queued before the press, because the button asks for the file at once.
    script.AnswerFile(folder().File("study.qsi"));
    d.Press(Step1::kFromQsi);
  });
  Simulate();
  // The file supplies the whole study, so neither the second page nor the adjusting page opens.
  EXPECT_THAT(script.ModalDialogs(), ElementsAre(resources::kSimulationStep1Dialog));
  EXPECT_THAT(script.MessageBoxTexts(), ::testing::IsEmpty());
  // The QTL file takes the plain name "study", while the data files are built on "study-" with a
  // hyphen.
  for (const char* file : {"study.qtl", "study-SimuRep-1.dat", "study-.mcd"}) {
    EXPECT_TRUE(Exists(file)) << file;
  }
  EXPECT_EQ(doc().m_srcpath, folder().File("study-.mcd"));
  EXPECT_EQ(doc().m_pSrcData->m_sampleSize, 30);
  // The second marker of the second chromosome, 12 in the study above, shows that the positions
  // survive the way through the files.
  EXPECT_EQ(doc().m_pSrcData->m_markers[1][1].m_position, 12.0);
}

TEST_F(FileSimulationTest, TheQtlSummaryToolWritesItsResultBesideItsInput) {
  std::string numbers;
  numbers.reserve(2700000);
  // One number fewer than the tool needs for its two replications; full.txt adds the missing one.
  for (long k = 0; k < kLodSummarySkipped + 300000L - 1; ++k) numbers += "1 ";
  WriteFile("lods/short.txt", numbers);
  WriteFile("lods/full.txt", numbers + "1\n");
  script.OnModal<CQtlSummaryDlg>(resources::kQtlSummaryDialog, [this](CQtlSummaryDlg& d) {
    EXPECT_EQ(d.ItemText(CQtlSummaryDlg::kReplications), "2");
    script.AnswerFile(folder().File("lods/short.txt"));
    d.Press(CQtlSummaryDlg::kFileButton);
    // The short file is refused on OK, not when it is chosen, and the dialog stays open for
    // another.
    d.Press(IDOK);
    EXPECT_TRUE(d.IsOpen());
    script.AnswerFile(folder().File("lods/full.txt"));
    d.Press(CQtlSummaryDlg::kFileButton);
    d.Press(IDOK);
  });
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kToolsRegression));
  script.PumpUntilIdle();
  // Only the short file brings a message; the full one ends the dialog silently.
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(kLodSummaryShortFile));
  const CMappingResult summary(folder().File("lods/sumqtl.qrt"));
  // An empty message means that the written result could be read back.
  EXPECT_EQ(summary.m_errmsg, "");
  EXPECT_EQ(summary.m_cnum, 10);
}

TEST_F(FileSimulationTest, TheScoreSimulationToolRunsOnTheWorkerAndStopsOnCancel) {
  // A study to run on: its data set opened, its replicate file beside it.
  script.OnModal<Step1>(resources::kSimulationStep1Dialog, [](Step1& d) {
    d.Edit(Step1::kSampleSize).Type("60");
    d.Edit(Step1::kReplications).Type("2");
    d.Edit(Step1::kChromosomes).Type("2");
    d.Press(IDOK);
  });
  script.OnModal<Step2>(resources::kSimulationStep2Dialog, [](Step2& d) { d.Press(IDOK); });
  script.OnModal<Adjust>(resources::kSimulationAdjustDialog, [](Adjust& d) {
    d.Press(Adjust::kAdjustment);
    d.Press(IDOK);
  });
  Simulate();
  ASSERT_NE(doc().m_pSrcData, nullptr);
  // A copy taken before the runs, to show at the end that they left the trait values of the open
  // data set alone.
  const std::vector<double> values = doc().m_pSrcData->m_traits[0].m_rawValues;

  script.OnModal<CScoreSimulationDlg>(resources::kScoreSimulationDialog, [this](CScoreSimulationDlg& d) {
    EXPECT_EQ(d.ItemText(CScoreSimulationDlg::kResultFile), "ScoreWVals.txt");
    // The run goes on in the background while the handler continues, so each wait pumps messages
    // until this holds.
    auto ended = [&d] { return !d.Running(); };
    // The box starts checked, so this click clears it. With no file named either, Start only asks
    // for a filename.
    d.Check(CScoreSimulationDlg::kUseInternal).Click();
    d.Press(CScoreSimulationDlg::kStart);  // neither internal data nor a file
    EXPECT_TRUE(script.PumpUntil(ended, std::chrono::minutes(2)));
    // Checked again, so this run uses the open data set and brings the first "finished" message.
    d.Check(CScoreSimulationDlg::kUseInternal).Click();
    d.Press(CScoreSimulationDlg::kStart);
    EXPECT_TRUE(script.PumpUntil(ended, std::chrono::minutes(2)));

    script.AnswerFile(folder().File("NSimu-01SimuRep-1.dat"));
    d.Press(CScoreSimulationDlg::kSourceButton);
    // Choosing a file clears the box by itself.
    EXPECT_FALSE(d.IsChecked(CScoreSimulationDlg::kUseInternal));
    d.Press(CScoreSimulationDlg::kStart);
    // Disabled during a run, so a second one cannot be started beside it.
    EXPECT_FALSE(d.Item(CScoreSimulationDlg::kStart).IsEnabled());
    EXPECT_TRUE(script.PumpUntil(ended, std::chrono::minutes(2)));
    // The status is left at the last replicate, 2 of the 2 in the file.
    EXPECT_EQ(d.ItemText(CScoreSimulationDlg::kStatus), "Repl = 2 ");
    EXPECT_THAT(folder().Read("ScoreWVals.txt"), ::testing::HasSubstr("=== Replication 2 ==="));

    d.Press(CScoreSimulationDlg::kStart);
    d.Press(IDCANCEL);  // stops the run, the dialog stays
    EXPECT_TRUE(d.IsOpen());
    // Cancel only asks the run to stop; the worker ends a little later, and the status is checked
    // after that.
    EXPECT_TRUE(script.PumpUntil(ended, std::chrono::minutes(2)));
    EXPECT_EQ(d.ItemText(CScoreSimulationDlg::kStatus), "Stopped");
    // With no run under way, the same button now closes the dialog.
    d.Press(IDCANCEL);
  });
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kToolsScoreSimulation));
  script.PumpUntilIdle();
  // Four presses of Start, three messages: the missing filename and the two completed runs. The
  // stopped run shows its end only in the status.
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("Please input simulation filename! ", "Simulation operation has finished",
                          "Simulation operation has finished"));
  EXPECT_EQ(doc().m_pSrcData->m_traits[0].m_rawValues, values);
}

}  // namespace
