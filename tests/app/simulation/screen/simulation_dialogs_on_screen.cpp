// The simulation dialogs on a real (virtual) screen, each with the values of
// a study: the two step pages, the adjusting page of an SF2 study with
// epistasis, the trait correlations, and the two replicate tools (the score
// tool also while it runs, when it must still answer). The
// screenshots (PNG files in this build folder) are for the eye; a blank
// picture fails the test.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../../../foundation/scratch_directory.h"
#include "../../screen_test_support.h"
#include "app/simulation/qtl_effects_adjusting_dlg.h"
#include "app/simulation/replicate_lod_summary_dlg.h"
#include "app/simulation/score_simulation_dlg.h"
#include "app/simulation/study_map_and_traits_dlg.h"
#include "app/simulation/trait_correlation_dlg.h"
#include "app/simulation/trait_effects_dlg.h"
#include "platform/current_directory.h"
#include "platform/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "simulation/simulation_study.h"

namespace {

using namespace std::chrono_literals;
using screen_test::PumpFor;
using screen_test::PumpUntil;
using screen_test::Screenshot;

template <typename Dialog>
void Show(Dialog& dialog, const std::string& picture) {
  dialog.CreateModeless();
  dialog.Show();
  PumpFor(600ms);
  Screenshot(picture);
}

TEST(SimulationDialogsOnScreen, TheStepPages) {
  ScratchDirectory folder;
  platform::UseSettingsFile(folder.File("settings.ini"));
  CSimulationParams study;
  study.m_traitnum = 3;
  CSimulationStep1Dlg step1(study);
  step1.LoadFromStudy();
  Show(step1, "simulation-step1.png");
  step1.Radio(CSimulationStep1Dlg::kSF2).Click();
  step1.Check(CSimulationStep1Dlg::kFromFile).Click();
  PumpFor(300ms);
  Screenshot("simulation-step1-from-file.png");
  step1.Destroy();

  study.m_cross = kSimCrossSF2;
  study.SizeTraitArrays();
  std::vector<CSimEffectSettings> settings;
  CSimulationStep2Dlg step2(study, settings);
  step2.m_filename = "NSimu-01";
  step2.m_folder = folder.File("");
  Show(step2, "simulation-step2.png");
  step2.Radio(CSimulationStep2Dlg::kEffects[kSimAdditive].both).Click();
  step2.Press(CSimulationStep2Dlg::kNextTrait);
  step2.Press(CSimulationStep2Dlg::kNextTrait);
  PumpFor(300ms);
  Screenshot("simulation-step2-trait3.png");
  step2.Destroy();
  PumpFor(200ms);
}

TEST(SimulationDialogsOnScreen, TheAdjustingPageAndTheCorrelations) {
  ScratchDirectory folder;
  CSimulationParams study;
  study.m_cross = kSimCrossSF2;
  study.m_traitnum = 2;
  study.SizeTraitArrays();
  CSimEffectSettings settings;
  settings.m_on = {1, 1, 1};
  settings.m_signratio = {2, 2, 2};
  settings.m_distribution = {kSimGammaEffects, kSimGammaEffects, kSimGammaEffects};
  settings.m_parameter = {3.0, 1.2, 2.0};
  settings.m_direction = {kSimBothSigns, kSimSameSign, kSimBothSigns};
  for (int t = 0; t < 2; ++t) {
    study.m_traitqtl[t] = 5;
    study.m_heritability[t] = 0.6;
    study.m_viratio[t] = 0.1;
    study.m_vdratio[t] = 0.1;
  }
  const std::vector<CSimEffectSettings> all(2, settings);
  ApplyVarianceSettings(study, all);
  DrawStudy(study, all, {});
  CSimulationAdjustDlg adjust(study, "NSimu-01");
  Show(adjust, "simulation-adjusting.png");
  adjust.Grid(CSimulationAdjustDlg::kGrid).ClickCell(5, 3);
  PumpFor(300ms);
  Screenshot("simulation-adjusting-pair.png");
  adjust.Destroy();

  std::vector<std::vector<double>> matrix = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  CTraitCovarianceDlg correlations(matrix);
  Show(correlations, "simulation-correlations.png");
  correlations.Grid(CTraitCovarianceDlg::kGrid).ClickCell(1, 3);
  correlations.Edit(CTraitCovarianceDlg::kValue).Type("0.35");
  correlations.Press(CTraitCovarianceDlg::kUpdateCell);
  PumpFor(300ms);
  Screenshot("simulation-correlations-set.png");
  correlations.Destroy();
  PumpFor(200ms);
}

TEST(SimulationDialogsOnScreen, TheReplicateTools) {
  CQtlSummaryDlg summary;
  summary.m_path = "/home/user/simulations/replicate-lods.txt";
  Show(summary, "simulation-qtl-summary.png");
  summary.Destroy();

  CSimulationParams study;
  study.m_samplesize = 20;
  study.SizeTraitArrays();
  std::unique_ptr<CSourceData> data = MakeWorkingDataSet(study);
  CScoreSimulationDlg score(*data);
  score.m_simfile = "/home/user/simulations/NSimu-01SimuRep-1.dat";
  score.m_internal = 0;
  score.m_controlfile = "control.txt";
  score.m_status = "Repl = 12 ";
  Show(score, "simulation-score-test.png");
  score.Destroy();
  PumpFor(200ms);
}

TEST(SimulationDialogsOnScreen, TheScoreToolAnswersWhileItRuns) {
  // A study of many replicates, so that the run outlasts the look at it.
  ScratchDirectory folder;
  const std::string previous = platform::CurrentDirectory();
  ASSERT_TRUE(platform::ChangeCurrentDirectory(folder.File("")));
  CSimulationParams study;
  study.m_samplesize = 100;
  study.m_repnum = 200;
  study.m_chromnum = 2;
  study.SizeTraitArrays();
  study.m_traitqtl[0] = 2;
  study.m_heritability[0] = 0.5;
  CSimEffectSettings settings;
  settings.m_on = {1, 0, 0};
  settings.m_distribution = {kSimEqualEffects, kSimEqualEffects, kSimEqualEffects};
  const std::vector<CSimEffectSettings> all(1, settings);
  ApplyVarianceSettings(study, all);
  std::unique_ptr<CSourceData> data = DrawStudy(study, all, {});
  std::string qtlFileProblem;
  ASSERT_FALSE(
      WriteStudyFiles(study, *data, folder.File(""), {"study", "study"}, qtlFileProblem).empty());

  CScoreSimulationDlg score(*data);
  score.m_simfile = folder.File("studySimuRep-1.dat");
  score.m_internal = 0;
  Show(score, "simulation-score-test-running-before.png");
  score.Press(CScoreSimulationDlg::kStart);
  auto atWork = [&score] {
    return score.ItemText(CScoreSimulationDlg::kStatus).rfind("Repl = ", 0) == 0;
  };
  EXPECT_TRUE(PumpUntil(atWork, 60s));
  PumpFor(500ms);
  Screenshot("simulation-score-test-running.png");
  EXPECT_TRUE(score.Running());
  EXPECT_FALSE(score.Item(CScoreSimulationDlg::kStart).IsEnabled());
  EXPECT_TRUE(atWork());
  score.Press(platform::IDCANCEL);  // stops the run; the dialog stays
  EXPECT_TRUE(PumpUntil([&score] { return !score.Running(); }, 60s));
  PumpFor(200ms);
  Screenshot("simulation-score-test-stopped.png");
  EXPECT_EQ(score.ItemText(CScoreSimulationDlg::kStatus), "Stopped");
  EXPECT_TRUE(score.Item(CScoreSimulationDlg::kStart).IsEnabled());
  score.Destroy();
  PumpFor(200ms);
  platform::ChangeCurrentDirectory(previous);
}

}  // namespace

int main(int argc, char** argv) { return screen_test::RunOnScreen(argc, argv); }
