// A scripted run of the MIM window on a real (virtual) screen with the real
// engine and our MIM library, on a simulated backcross of which 30 % of the
// marker genotypes are missing, opened beside a second data set and chosen
// in the file tree: New Model by each method of Create New MIM Model (the
// three stepwise selections, the peaks of an interval-mapping result, the
// MIM forward search under BIC-M0 and under a score criterion), Optimise
// and the other refinements, Summary, Save and Load. After every job each
// model of the list has a finite log-likelihood whose LR against the model
// without QTL is not negative, and at the end the other data set's folder
// holds what it held. The dialogs are answered as a user would, from
// threads beside the UI thread; the screenshots (PNG files in this build
// folder) are for the eye.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../../../analyses/mim_library/library_cross.h"
#include "../../scan/screen/workbench_on_screen.h"
#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "app/graphs/result_graph_windows.h"
#include "app/mim/create_new_mim_model_dlg.h"
#include "app/mim/mim_window.h"
#include "app/mim/model_selection_criterion_dlgs.h"
#include "app/mim/refine_mim_model_dlg.h"
#include "app/mim/select_trait_for_mim_dlg.h"
#include "app/shell/file_tree_view.h"
#include "app/shell/workbench_windows.h"
#include "dataset/source_data.h"
#include "engine/modules/module_list.h"
#include "platform/current_directory.h"
#include "platform/message_box.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/tree_control.h"
#include "resources/resource_ids.h"
#include "support/dialog_answers_on_screen.h"

namespace {

using namespace std::chrono_literals;
namespace ui = platform::ui;
using Form = CVeltrixpadForm4View;
using screen_test::AnswerDialog;
using screen_test::PressWithAnswers;
using screen_test::PumpFor;
using screen_test::PumpUntil;
using screen_test::Screenshot;

// The screen's backend, except that message boxes are answered at once
// (questions with Yes) and recorded as the answering desktop does, and file
// dialogs from a list of paths (cancelled once the list is empty), so that
// no dialog of the desktop waits for a person.
class ScriptedScreen : public platform::Backend, public screen_test::AnsweringDesktop {
 public:
  explicit ScriptedScreen(platform::Backend& screen) : AnsweringDesktop(screen), screen_(screen) {}

  void AnswerFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.push_back(path);
  }

  std::optional<std::string> ChooseFile(const ui::FileDialogRequest&) override {
    std::lock_guard lock(mutex_);
    if (files_.empty()) return std::nullopt;
    std::string path = files_.front();
    files_.pop_front();
    return path;
  }

  bool SetClipboardPicture(const ui::Picture& picture) override {
    return screen_.SetClipboardPicture(picture);
  }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<ui::Colour> ChooseColour(ui::Colour) override { return std::nullopt; }
  std::optional<ui::Font> ChooseFont(const ui::Font&) override { return std::nullopt; }
  std::optional<ui::PrintSetup> ChoosePrinter(const ui::PrintDialogRequest&) override {
    return std::nullopt;
  }
  std::string PrintDocument(const ui::PrintSetup& setup, const std::string& name,
                            const std::vector<ui::Picture>& pages) override {
    return screen_.PrintDocument(setup, name, pages);
  }
  ui::Size MeasureText(const ui::Font& font, const std::string& text) override {
    return screen_.MeasureText(font, text);
  }
  ui::Size DialogBaseUnits() override { return screen_.DialogBaseUnits(); }
  bool RunModal(ui::Dialog& dialog, int template_id) override {
    return screen_.RunModal(dialog, template_id);
  }
  int TrackPopupMenu(const ui::Menu& menu, ui::Window& owner, ui::Point at) override {
    return screen_.TrackPopupMenu(menu, owner, at);
  }
  void WindowCreated(ui::Window& window) override { screen_.WindowCreated(window); }
  void WindowChanged(ui::Window& window, const ui::Change& change) override {
    screen_.WindowChanged(window, change);
  }
  void WindowDestroyed(ui::Window& window) override { screen_.WindowDestroyed(window); }
  void Invalidate(ui::Window& window) override { screen_.Invalidate(window); }
  void EndModal(ui::Dialog& dialog, int result) override { screen_.EndModal(dialog, result); }
  void QueueChanged() override { screen_.QueueChanged(); }
  bool PaintsWindows() const override { return screen_.PaintsWindows(); }

 private:
  platform::Backend& screen_;
  std::mutex mutex_;
  std::deque<std::string> files_;
};

// The LR of a model against the model without QTL: twice the difference of
// the log-likelihoods, the latter that of a normal distribution fitted to
// the trait values present.
double ModelLr(const MimModel& model, const CSourceData& data, int trait) {
  std::vector<double> y;
  for (int i = 0; i < data.m_sampleSize; ++i) {
    const double value = data.m_traits[trait].m_rawValues[i];
    if (IsPresentTraitValue(value)) y.push_back(value);
  }
  const double n = static_cast<double>(y.size());
  double mean = 0.0;
  for (double v : y) mean += v / n;
  double variance = 0.0;
  for (double v : y) variance += (v - mean) * (v - mean) / n;
  const double null = -0.5 * n * (std::log(2.0 * M_PI * variance) + 1.0);
  return 2.0 * (model.logLikelihood - null);
}

class MimWindowRunOnScreen : public screen_test::WorkbenchOnScreen {
 protected:
  // Waits until no job of the window runs (a job's follow-up estimate
  // included).
  void WaitForTheJobs(Form& form) {
    for (int k = 0; k < 2; ++k) {
      ASSERT_TRUE(PumpUntil([&form] { return !form.Running(); }, 3min));
      PumpFor(400ms);
    }
  }
  // Every model of the list: a finite log-likelihood, finite positions and
  // effects, and an LR of at least 0.
  void ExpectEveryModelSound(const Form& form, const std::string& step) {
    const CSourceData& data = *Doc().m_pSrcData;
    for (int k = 0; k < form.Models().Count(); ++k) {
      const MimModel& model = form.Models().Slot(k);
      SCOPED_TRACE(step + ", model " + std::to_string(k + 1));
      if (model.QtlCount() == 0) continue;
      ASSERT_TRUE(std::isfinite(model.logLikelihood));
      EXPECT_GE(ModelLr(model, data, Doc().m_mimtrait), -1e-6);
      for (const CMimQtlRow& row : model.qtl) {
        EXPECT_TRUE(std::isfinite(row.position) && std::isfinite(row.additive));
      }
    }
  }
  std::vector<std::string> Listing(const std::string& sub) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.File(sub)))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string WriteIn(const std::string& sub, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(folder_.File(sub));
    return folder_.Write(sub + "/" + name, text);
  }
  // An interval-mapping result of the data set, made in its own folder by
  // the engine as the mapping windows make it.
  void MapIntervals(const std::string& source, const std::string& result) {
    engine::ModuleRegistry modules;
    engine::register_engine_modules(modules);
    BayesianIntervalMapping bayesian;
    const EngineDrivers drivers{modules, bayesian};
    std::ofstream traits(folder_.File("results/cross.00t"));
    const SourceFile read = ReadSourceFile(source, traits);
    ASSERT_EQ(read.result, 1) << read.error;
    const std::string current = platform::CurrentDirectory();
    ASSERT_TRUE(platform::ChangeCurrentDirectory(folder_.File("results")));
    const ChainResult converted =
        RunBasicStatisticsChain(drivers, *read.data, "cross-tallyer.txt");
    const MappingChainResult mapped =
        RunMappingChain(drivers, *read.data, MappingMethod::kInterval, result);
    platform::ChangeCurrentDirectory(current);
    ASSERT_TRUE(converted.ok) << converted.message;
    ASSERT_TRUE(mapped.ok) << mapped.message;
  }
  // New Model through Create New MIM Model with a stepwise selection
  // (dialog 163 taken as it opens).
  void NewModelBySelection(Form& form, int method, const std::string& png) {
    ASSERT_TRUE(PressWithAnswers(form, Form::kNewModel, [method, png] {
      std::atomic<bool> criterion = false;
      std::thread answer([&criterion] {
        criterion =
            AnswerDialog<CModelCriterionDlg>([](CModelCriterionDlg&) {}, "mim-run-criterion.png");
      });
      const bool created = AnswerDialog<CNewMimModelDlg>(
          [method](CNewMimModelDlg& d) {
            d.Press(CNewMimModelDlg::kMethodRadios[method]);
            d.Press(CNewMimModelDlg::kCriterion);
            d.Press(CNewMimModelDlg::kStart);
          },
          png,
          [](CNewMimModelDlg& d) { return !d.Running() && d.Item(platform::IDOK).IsEnabled(); });
      answer.join();
      return created && criterion;
    }));
    WaitForTheJobs(form);
  }
  // Refine Model with the dialog's function and kind.
  void Refine(Form& form, int function, int kind, const std::string& png) {
    ASSERT_TRUE(PressWithAnswers(form, Form::kRefineModel, [function, kind, png] {
      return AnswerDialog<CRefineMimModelDlg>(
          [function, kind](CRefineMimModelDlg& d) {
            d.Press(CRefineMimModelDlg::kFunctionRadios[function]);
            if (kind != 0) d.Press(kind);
            d.Combo(CRefineMimModelDlg::kCriterionList).Choose(0);  // BIC-M0
          },
          png);
    }));
    WaitForTheJobs(form);
  }
};

TEST_F(MimWindowRunOnScreen, ABackcrossWithMissingGenotypesThroughEveryJob) {
  LibraryCross cross;
  cross.missingMarkerRate = 0.3;
  cross.qtl = {{0, 2, 1.0}, {2, 3, 0.7}};
  const std::string source = WriteIn("run", "cross.mcd", cross.McdText());
  LibraryCross second;
  second.seed = 99;
  const std::string other = WriteIn("other", "other.mcd", second.McdText());
  const std::string result = folder_.File("results/cross-I.qrt");
  std::filesystem::create_directories(folder_.File("results"));
  MapIntervals(source, result);

  // Both data sets open, the second last (its folder is current), the
  // first chosen in the file tree.
  ASSERT_TRUE(StartOn(source));
  ASSERT_TRUE(Doc().OpenFileOfType(other, kSourceFileKind, LoadProgress::kHidden));
  PumpFor(500ms);
  const std::vector<std::string> besideOther = Listing("other");
  ui::TreeControl& files = Frame().TreeView().Tree();
  files.Choose(files.Children(files.Children(ui::kTreeRoot).at(kSourceGroup)).at(0));
  PumpFor(300ms);
  ASSERT_EQ(Doc().m_srcpath, source);

  platform::Backend& screen = platform::CurrentBackend();
  ScriptedScreen scripted(screen);
  platform::InstallBackend(&scripted);
  std::atomic<bool> traitChosen = false;
  std::thread trait([&traitChosen] {
    traitChosen = AnswerDialog<CMimTraitSelectDlg>([](CMimTraitSelectDlg&) {}, "mim-run-trait.png");
  });
  ASSERT_TRUE(Frame().RouteCommand(resources::cmd::kMethodMim));
  trait.join();
  ASSERT_TRUE(traitChosen) << "the trait dialog did not show";
  PumpFor(500ms);
  auto* form = dynamic_cast<Form*>(Frame().InnerSplitter().Pane(0, 0));
  ASSERT_NE(form, nullptr);

  // New Model by the three stepwise selections.
  NewModelBySelection(*form, CNewMimModelDlg::kForward, "mim-run-forward.png");
  ExpectEveryModelSound(*form, "forward selection");
  NewModelBySelection(*form, CNewMimModelDlg::kBackward, "mim-run-backward.png");
  ExpectEveryModelSound(*form, "backward selection");
  NewModelBySelection(*form, CNewMimModelDlg::kForwardBackward, "mim-run-forward-backward.png");
  ExpectEveryModelSound(*form, "forward and backward selection");
  ASSERT_EQ(form->Models().Count(), 3);
  Screenshot("mim-run-selections.png");

  // New Model from the peaks of the interval-mapping result.
  scripted.AnswerFile(result);
  ASSERT_TRUE(PressWithAnswers(*form, Form::kNewModel, [] {
    std::atomic<bool> standard = false;
    std::thread answer([&standard] {
      standard = AnswerDialog<CQtlSearchStandardDlg>([](CQtlSearchStandardDlg&) {},
                                                     "mim-run-search-standard.png");
    });
    const bool created = AnswerDialog<CNewMimModelDlg>(
        [](CNewMimModelDlg& d) {
          d.Press(CNewMimModelDlg::kMethodRadios[CNewMimModelDlg::kResultFile]);
          d.Press(CNewMimModelDlg::kCriterion);
          d.Press(CNewMimModelDlg::kOpenResultFile);
        },
        "mim-run-peaks.png", [](CNewMimModelDlg& d) { return !d.m_qtl.empty(); });
    answer.join();
    return created && standard;
  }));
  WaitForTheJobs(*form);
  ASSERT_EQ(form->Models().Count(), 4);
  ExpectEveryModelSound(*form, "peaks");

  // New Model by the MIM forward search: BIC-M0 (the library), then the
  // score test at the 0.10 level (in process).
  for (const int entry : {0, 7}) {
    ASSERT_TRUE(PressWithAnswers(*form, Form::kNewModel, [entry] {
      return AnswerDialog<CNewMimModelDlg>(
                 [](CNewMimModelDlg& d) {
                   d.Press(CNewMimModelDlg::kMethodRadios[CNewMimModelDlg::kMimForwardSearch]);
                 },
                 "mim-run-new-model.png") &&
             AnswerDialog<CMimSearchParamsDlg>(
                 [entry](CMimSearchParamsDlg& d) {
                   d.Combo(CMimSearchParamsDlg::kCriterionList).Choose(entry);
                 },
                 "mim-run-search-parameters.png");
    }));
    WaitForTheJobs(*form);
    ExpectEveryModelSound(*form, "MIM forward search " + std::to_string(entry));
  }
  ASSERT_EQ(form->Models().Count(), 6);
  PumpFor(300ms);
  Screenshot("mim-run-searched.png");

  // Optimise, then the refinements of the last model.
  Refine(*form, CRefineMimModelDlg::kOptimize, 0, "mim-run-optimise.png");
  ExpectEveryModelSound(*form, "optimise");
  Refine(*form, CRefineMimModelDlg::kSearchNew, CRefineMimModelDlg::kNewMain, "mim-run-add-qtl.png");
  ExpectEveryModelSound(*form, "new main QTL");
  Refine(*form, CRefineMimModelDlg::kSearchNew, CRefineMimModelDlg::kNewInteractions,
         "mim-run-add-epistasis.png");
  ExpectEveryModelSound(*form, "new interaction");
  Refine(*form, CRefineMimModelDlg::kTestExisting, CRefineMimModelDlg::kTestMain,
         "mim-run-test-qtl.png");
  ExpectEveryModelSound(*form, "test of the main QTL");
  if (form->Models().Current().PairCount() > 0) {
    Refine(*form, CRefineMimModelDlg::kTestExisting, CRefineMimModelDlg::kTestInteractions,
           "mim-run-test-epistasis.png");
    ExpectEveryModelSound(*form, "test of the interactions");
  }
  PumpFor(300ms);
  Screenshot("mim-run-refined.png");

  // Summary, with its report and graph in a folder of results.
  scripted.AnswerFile(folder_.File("results/summary.txt"));
  scripted.AnswerFile(folder_.File("results/graph.qrt"));
  form->Press(Form::kSummary);
  ASSERT_TRUE(PumpUntil([form] { return !form->Running(); }, 3min));
  PumpFor(1s);
  Screenshot("mim-run-summary-graph.png");
  CloseResultGraphWindows();
  EXPECT_TRUE(std::filesystem::exists(folder_.File("results/graph.qrt")));
  // The report's LR of the model is the one computed here.
  const std::string report = ReadWholeFile(folder_.File("results/summary.txt"));
  const std::size_t lr = report.find("LR = ");
  ASSERT_NE(lr, std::string::npos) << report;
  EXPECT_NEAR(std::atof(report.c_str() + lr + 5),
              ModelLr(form->Models().Current(), *Doc().m_pSrcData, Doc().m_mimtrait), 1e-3);

  // Save Model, then Load Model of the saved file.
  const std::string saved = folder_.File("run/saved.mds");
  scripted.AnswerFile(saved);
  form->Press(Form::kSaveModel);
  ASSERT_TRUE(std::filesystem::exists(saved));
  scripted.AnswerFile(saved);
  form->Press(Form::kLoadModel);
  WaitForTheJobs(*form);
  ASSERT_EQ(form->Models().Count(), 7);
  ExpectEveryModelSound(*form, "load");
  PumpFor(300ms);
  Screenshot("mim-run-loaded.png");

  EXPECT_EQ(Listing("other"), besideOther);
  platform::InstallBackend(&screen);
  // No job failed or left a file unread on the way.
  for (const std::string& text : scripted.Texts()) {
    std::cout << "message: " << text << "\n";
    for (const char* failure : {"cannot create", "cannot open", "cannot be read", "failed"})
      EXPECT_EQ(text.find(failure), std::string::npos) << text;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
