// The simulation dialogs on a real (virtual) screen, each with the values of
// a study: the two step pages, the adjusting page of an SF2 study with
// epistasis, the trait correlations, and the two replicate tools (the score
// tool also while it runs, when it must still answer and stop on Cancel). The
// screenshots (PNG files in this build folder) are for the eye; a blank
// picture fails the test.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../../foundation/scratch_directory.h"
#include "../../screen_test_support.h"
#include "app/simulation/qtl_effects_adjusting_dlg.h"
#include "app/simulation/replicate_lod_summary_dlg.h"
#include "app/simulation/score_simulation_dlg.h"
#include "app/simulation/study_map_and_traits_dlg.h"
#include "app/simulation/trait_correlation_dlg.h"
#include "app/simulation/trait_effects_dlg.h"
#include "foundation/whole_file.h"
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
  // A heritability that is no share is refused, naming the box.
  step2.Edit(CSimulationStep2Dlg::kHeritability).SetText("1.2");
  EXPECT_EQ(screen_test::ShownOnScreen("simulation-step2-refused.png",
                                       [&] { step2.Press(CSimulationStep2Dlg::kNextTrait); }),
            (std::vector<std::string>{"Heritability: \"1.2\" is not a number above 0 and below 1."}));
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

// The replicates of a study handed to the score tool through a pipe that
// holds them back until the test lets them through: the run waits at its
// first replicate however fast the machine is.
class HeldReplicates {
 public:
  HeldReplicates(std::string path, std::string text) : path_(std::move(path)) {
    // A tool that stops reading early leaves the rest unread, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    if (mkfifo(path_.c_str(), 0600) != 0) return;
    writer_ = std::thread([this, text = std::move(text)] { Write(text); });
  }
  ~HeldReplicates() {
    Release();
    if (writer_.joinable()) writer_.join();
  }
  // The rest of the replicates reach the tool.
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  // The first line, then the rest once released; nothing when the tool did
  // not open the pipe within a minute.
  void Write(const std::string& text) {
    int pipe = -1;
    for (int tenth = 0; tenth < 600 && pipe < 0; ++tenth) {
      pipe = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (pipe < 0) std::this_thread::sleep_for(100ms);
    }
    if (pipe < 0) return;
    fcntl(pipe, F_SETFL, fcntl(pipe, F_GETFL) & ~O_NONBLOCK);
    const std::size_t head = text.find('\n') + 1;
    WriteAll(pipe, text.substr(0, head));
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return released_; });
    }
    WriteAll(pipe, text.substr(head));
    close(pipe);
  }
  static void WriteAll(int pipe, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t written = write(pipe, text.data() + done, text.size() - done);
      if (written <= 0) return;
      done += static_cast<std::size_t>(written);
    }
  }

  std::string path_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  std::thread writer_;
};

TEST(SimulationDialogsOnScreen, TheScoreToolAnswersWhileItRuns) {
  ScratchDirectory folder;
  const std::string previous = platform::CurrentDirectory();
  ASSERT_TRUE(platform::ChangeCurrentDirectory(folder.File("")));
  CSimulationParams study;
  study.m_samplesize = 100;
  study.m_repnum = 3;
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
  HeldReplicates replicates(folder.File("held.dat"),
                            ReadWholeFile(folder.File("studySimuRep-1.dat")));

  CScoreSimulationDlg score(*data);
  score.m_simfile = folder.File("held.dat");
  score.m_internal = 0;
  Show(score, "simulation-score-test-running-before.png");
  score.Press(CScoreSimulationDlg::kStart);
  const bool atWork = PumpUntil(
      [&score] { return score.ItemText(CScoreSimulationDlg::kStatus) == "Repl = 1 "; }, 60s);
  EXPECT_TRUE(atWork) << "the run did not reach its first replicate";
  PumpFor(500ms);
  Screenshot("simulation-score-test-running.png");
  EXPECT_TRUE(score.Running());
  EXPECT_FALSE(score.Item(CScoreSimulationDlg::kStart).IsEnabled());
  score.Press(platform::IDCANCEL);  // stops the run; the dialog stays
  EXPECT_TRUE(score.IsVisible());
  replicates.Release();
  EXPECT_TRUE(PumpUntil([&score] { return !score.Running(); }, 60s)) << "Cancel did not stop the run";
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
