#include "app/scan/bayesian_interval_mapping_window.h"

#include <algorithm>
#include <fstream>

#include "analyses/scan/bim_parameter_file.h"
#include "app/scan/bim_params_dlg.h"
#include "app/scan/scan_form_controls.h"
#include "app/scan/selection_lists.h"
#include "app/shell/document.h"
#include "app/shell/number_boxes.h"
#include "app/shell/user_errors.h"
#include "app/shell/window_registry.h"
#include "dataset/source_data.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/shared_page.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

constexpr int kBeforeOpeningResultsMs = 100;

// The controls a run disables; Cancel (1013) stays enabled.
constexpr int kRunControls[] = {
    CVeltrixpadForm2View::kChromosomeList, CVeltrixpadForm2View::kTraitList,
    CVeltrixpadForm2View::kSeed,           CVeltrixpadForm2View::kNewSeed,
    CVeltrixpadForm2View::kResultFileButton, CVeltrixpadForm2View::kParameters,
    CVeltrixpadForm2View::kStart,          CVeltrixpadForm2View::kResultFile,
};

std::string Greeting() { return ui::AppResources().String(resources::kBimGreeting); }

platform::SharedPage& ProgressPage() {
  return platform::OpenSharedPage(platform::kProgressPageName);
}

}  // namespace

CVeltrixpadForm2View::CVeltrixpadForm2View(CVeltrixpadDoc& doc, const EngineDrivers& drivers)
    : FormView(resources::kBayesianForm), doc_(doc), drivers_(drivers), run_(*this, doc) {
  using ui::Notify;
  OnNotification(kStart, Notify::kClicked, [this] { OnStart(); });
  OnNotification(kClose, Notify::kClicked, [this] { OnClose(); });
  OnNotification(kResultFileButton, Notify::kClicked, [this] { OnResultFile(); });
  OnNotification(kNewSeed, Notify::kClicked, [this] { OnNewSeed(); });
  OnNotification(kParameters, Notify::kClicked, [this] { OnParameters(); });
}

CVeltrixpadForm2View::~CVeltrixpadForm2View() {
  if (run_.IsActive()) ProgressPage().WriteText(platform::kProgressPageCancelText);
}

int CVeltrixpadForm2View::TraitCount() const { return data_ ? data_->m_traitCount : 0; }

void CVeltrixpadForm2View::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kResultFile, m_rltfile);
  // The seed goes to the library as typed: a whole number.
  ExchangeNumberBox(exchange, kSeed, {"Random Seed", -kNoLimit, kNoLimit, true}, m_seed);
  exchange.Text(kProgress, m_progress);
  exchange.Text(kElapsed, m_elapsed);
}

void CVeltrixpadForm2View::OnInitialUpdate() {
  // The window works on the data set it was opened for.
  data_ = Doc().m_pSrcData;
  m_paramsset = 0;
  ResetForm();
}

void CVeltrixpadForm2View::ResetForm() {
  ui::ComboBox& chromosomes = Combo(kChromosomeList);
  ui::ComboBox& traits = Combo(kTraitList);
  FillSelectionLists(chromosomes, traits, data_.get());
  chromosomes.SetCurSel(0);
  traits.SetCurSel(0);
  std::string name = GetPathPart(Doc().m_srcpath, 2);
  std::erase(name, ' ');
  m_rltfile = Doc().m_workdir + "/" + name + "-BIM.txt";
  m_progress = Greeting();
  UpdateData(false);
}

void CVeltrixpadForm2View::OnResultFile() {
  UpdateData(true);
  ui::FileDialogRequest request;
  request.save = true;
  request.default_extension = "txt";
  request.initial_name = m_rltfile;
  request.filters = {{"Veltrixpad BIM Result File (*.txt)", "*.txt"}, {"All Files (*.*)", "*.*"}};
  request.overwrite_prompt = true;
  if (std::optional<std::string> path = ui::ChooseSaveFile(request)) {
    m_rltfile = *path;
    UpdateData(false);
  }
}

void CVeltrixpadForm2View::OnNewSeed() {
  UpdateData(true);
  m_seed = NextBayesianSeed(m_seed);
  UpdateData(false);
}

void CVeltrixpadForm2View::OnParameters() {
  CBimParamsDlg dialog(this);
  if (dialog.DoModal() == platform::IDOK) m_paramsset = 1;
}

void CVeltrixpadForm2View::EnableRunControls(bool on) {
  for (int id : kRunControls) EnableItem(id, on);
}

void CVeltrixpadForm2View::OnStart() {
  // What the form shows now is what runs (a seed or path typed last included).
  if (!UpdateData(true) || !data_) return;
  // The library maps every interval of the engine's map of the data set,
  // which the map function makes only with a parameter in its range.
  if (!EngineMapsEveryInterval(*data_, Combo(kChromosomeList).GetCurSel())) return;
  // Yes keeps the file until the new result replaces it whole.
  if (std::ifstream(m_rltfile) &&
      platform::MessageBox("The file exist, do you want to overwriter it?  ", "Veltrixpad",
                           platform::MB_YESNO) != platform::IDYES) {
    return;
  }
  EnableRunControls(false);
  if (m_paramsset == 0 &&
      !ShowingUserErrors([] { WriteBimParameterFile(kDefaultBimParameters); }))
    return;
  m_traitsel = Combo(kTraitList).GetCurSel();
  run_spec_ = BayesianRun();
  run_spec_.seed = m_seed;
  run_spec_.chromosome = Combo(kChromosomeList).GetCurSel();
  // The trait list's first entry is all traits (or the only one).
  run_spec_.first_trait = m_traitsel <= 0 ? 0 : m_traitsel - 1;
  run_spec_.last_trait = m_traitsel <= 0 ? TraitCount() - 1 : m_traitsel - 1;
  run_spec_.trait_file = data_->m_traitFile;
  StartRun();
}

void CVeltrixpadForm2View::StartRun() {
  auto outcome = std::make_shared<BayesianRunOutcome>();
  run_.Start(
      kBayesianRun,
      [outcome, &drivers = drivers_, data = data_, spec = run_spec_](const ScanRunControl& control) {
        *outcome = RunBayesianTraits(drivers, *data, spec, control);
      },
      [this, outcome](const WorkingRunEnding& ending) { OnRunDone(ending, *outcome); });
}

void CVeltrixpadForm2View::OnRunDone(const WorkingRunEnding& ending,
                                     const BayesianRunOutcome& outcome) {
  // The run has left its running state: the window is ready again whatever
  // follows.
  EnableRunControls(true);
  EnableItem(kClose);
  m_elapsed.clear();
  if (ending.stopped) {
    // A cancel that no library call read is not left for the next run.
    if (ProgressPage().ReadText() == platform::kProgressPageCancelText) ProgressPage().WriteText("");
    ResetForm();
    SetItemText(kElapsed, m_elapsed);
    return;
  }
  if (!ending.Failed() && WriteResult(outcome)) SetItemText(kClose, "Close");
  m_progress = Greeting();
  UpdateData(false);
}

bool CVeltrixpadForm2View::WriteResult(const BayesianRunOutcome& outcome) {
  if (!ShowingUserErrors([&] {
        WriteTextFileWhole(BayesianResultText(run_spec_.first_trait, outcome), m_rltfile);
      })) {
    return false;
  }
  platform::Pause(kBeforeOpeningResultsMs);
  Doc().OpenFileOfType(m_rltfile, kOtherFileKind, LoadProgress::kShown);
  return true;
}

void CVeltrixpadForm2View::OnClose() {
  if (!run_.IsActive()) {
    Doc().ReturnToHomeView();
    return;
  }
  run_.RequestStop();
  // The library ends the trait it maps at its next look at the page.
  ProgressPage().WriteText(platform::kProgressPageCancelText);
  EnableItem(kClose, false);
  run_.AskToEndProgram();
}

void CVeltrixpadForm2View::OnTimer(int timer_id) {
  if (!run_.IsTick(timer_id)) return;
  m_elapsed = run_.ElapsedLabel();
  m_progress = BayesianRunProgress(run_.CurrentTrait(), run_spec_.first_trait,
                                   run_spec_.last_trait, ProgressPage().ReadText());
  SetItemText(kElapsed, m_elapsed);
  SetItemText(kProgress, m_progress);
}

void RegisterBayesianWindow(WindowRegistry& registry, const EngineDrivers& drivers) {
  registry.RegisterForm(FormSlot::kBayesian, [&drivers](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm2View>(doc, drivers);
  });
}
