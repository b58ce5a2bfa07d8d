/*
 * Runs the form of composite interval mapping: it keeps the settings in fields, starts a mapping
 * or permutation run on them, shows its progress and takes its outcome. Controls and fields are
 * synchronized through DoDataExchange, and PrepareRun copies the fields into run_spec_, which
 * StartRun hands to the worker. While a run works, OnTimer refreshes the texts; its completion
 * handler enables the controls, uses the results and calls ResetForm last. The list selection, the
 * threshold table and the trait range of a run share one numbering, so a change to one must be
 * carried to the others.
 */
#include "app/veltrixpad_form3_view.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/other_trait_marks.h"
#include "app/cim_control_dlg.h"
#include "app/cim_markers_dlg.h"
#include "app/veltrixpad_doc.h"
#include "app/window_registry.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "results/qrt_format.h"
#include "results/qrt_info_block.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

// Spin positions count half units of the walk speed, so 1 to 16 stands for 0.5 to 8.0.
constexpr int kSpinLowest = 1;
constexpr int kSpinHighest = 16;
constexpr int kBeforeOpeningMs = 200;
constexpr int kBeforeGraphMs = 300;

// The controls a run disables.
constexpr int kRunControls[] = {
    CVeltrixpadForm3View::kResultFileButton,     CVeltrixpadForm3View::kControl,
    CVeltrixpadForm3View::kWalkSpin,             CVeltrixpadForm3View::kChromosomeList,
    CVeltrixpadForm3View::kTraitList,            CVeltrixpadForm3View::kStart,
    CVeltrixpadForm3View::kManualThreshold,      CVeltrixpadForm3View::kPermutationThreshold,
    CVeltrixpadForm3View::kPermutationStart,
};

std::string Instructions(bool several_traits) {
  std::string text = " Use right side window to set threshold value(s)\r\n";
  if (several_traits) {
    text += " and use the Trait Selection Window on left \r\n to select different trait for the "
            "operation\r\n";
  }
  return text + "\r\n --------" + "\r\n Click <Control> to choose control parameters\r\n" +
         "\r\n Click <Start> to begin mapping analysis...\r\n";
}

}  // namespace

// The notifications are tied to the handlers here. A value typed in the threshold group is read
// when its edit loses the focus, so it is in the fields before another control acts on them.
CVeltrixpadForm3View::CVeltrixpadForm3View(CVeltrixpadDoc& doc, const EngineDrivers& drivers)
    : FormView(resources::kCimForm), doc_(doc), drivers_(drivers), run_(*this, doc) {
  using ui::Notify;
  OnNotification(kStart, Notify::kClicked, [this] { OnStart(); });
  OnNotification(kPermutationStart, Notify::kClicked, [this] { OnPermutationStart(); });
  OnNotification(kClose, Notify::kClicked, [this] { OnClose(); });
  OnNotification(kControl, Notify::kClicked, [this] { OnControl(); });
  OnNotification(kResultFileButton, Notify::kClicked, [this] { OnResultFile(); });
  OnNotification(kAssignToAll, Notify::kClicked, [this] { OnAssignToAll(); });
  OnNotification(kWalkSpin, Notify::kScroll, [this] { OnWalkScrolled(Spin(kWalkSpin).GetPos()); });
  OnNotification(kTraitList, Notify::kSelChange, [this] {
    // The index has to be stored first, because UpdateThresholdControls uses it to look up the
    // threshold to show.
    m_traitSel = Combo(kTraitList).GetCurSel();
    UpdateThresholdControls();
    m_traitText = Combo(kTraitList).SelectedText();
  });
  OnNotification(kChromosomeList, Notify::kSelChange, [this] {
    m_chromSel = Combo(kChromosomeList).GetCurSel();
    UpdateThresholdControls();
    m_chromText = Combo(kChromosomeList).SelectedText();
  });
  for (int radio : {kManualThreshold, kPermutationThreshold}) {
    OnNotification(radio, Notify::kClicked, [this] {
      // Reading the form brings the newly clicked radio into m_thresholdMode, which then decides
      // the controls to enable. If the read fails, they stay as they were.
      if (UpdateData(true)) UpdateThresholdControls();
    });
  }
  OnNotification(kThreshold, Notify::kKillFocus, [this] { OnThresholdEdited(); });
  for (int edit : {kPermutationTimes, kSignificanceLevel})
    OnNotification(edit, Notify::kKillFocus, [this] { UpdateData(true); });
}

// Without a data set the count is 0, so the form can still be built with a threshold table of one
// entry; PrepareRun then refuses to start a run.
int CVeltrixpadForm3View::TraitCount() const { return data_ ? data_->m_traitCount : 0; }

void CVeltrixpadForm3View::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kResultFile, m_resultFile);
  exchange.Text(kWalk, m_walk);
  exchange.ComboIndex(kChromosomeList, m_chromSel);
  exchange.ComboIndex(kTraitList, m_traitSel);
  exchange.Radio(kManualThreshold, m_thresholdMode);
  exchange.Double(kThreshold, m_threshold);
  // The numbers after the field are its limits: 1 to 1000000 permutations here, and a significance
  // level from 0 to 1 below.
  exchange.Int(kPermutationTimes, m_permTimes, 1, kMostPermutations);
  exchange.Double(kSignificanceLevel, m_sigLevel, 0.0, 1.0);
  exchange.Text(kProgress, m_progress);
  exchange.Text(kElapsed, m_elapsed);
  exchange.Text(kThresholdLabel, m_thresholdLabel);
  exchange.Text(kThresholdFor, m_thresholdFor);
}

void CVeltrixpadForm3View::OnInitialUpdate() {
  // The window works on the data set it was opened for.
  data_ = Doc().m_pSrcData;
  trait_file_ = TraitFilePath(Doc().m_srcpath);
  m_resultFile = Doc().m_workdir + "/" + MappingResultName(Doc().m_srcpath, MappingMethod::kComposite);
  m_largeData = TraitCount() > kTraitWindowSize ? 1 : 0;
  m_traitsInMemory = data_ ? data_->TraitsInMemory() : 0;
  // One entry more than there are traits: five traits give entries 0 to 5, with 0 for the whole
  // set. The table must be filled before ResetForm, which shows entry 0.
  m_thresholds.assign(static_cast<std::size_t>(TraitCount()) + 1, kDefaultThreshold);
  ResetForm();
}

// Rebuilds the lists and returns both selections to their first entry, on opening and after either
// run. The thresholds, walk speed and model settings are kept. Completion handlers call it last,
// since it clears the selections they may still need.
void CVeltrixpadForm3View::ResetForm() {
  ui::ComboBox& chromosomes = Combo(kChromosomeList);
  ui::ComboBox& traits = Combo(kTraitList);
  chromosomes.ResetContent();
  traits.ResetContent();
  if (const std::shared_ptr<CSourceData>& data = data_) {
    if (data->m_chromosomeCount > 1) chromosomes.AddString("All Chromosomes");
    for (int c = 0; c < data->m_chromosomeCount; ++c)
      chromosomes.AddString(FormatText("Chr%d -- %s", c + 1, data->m_chromosomeNames[c].c_str()));
    // The extra first entry moves trait k to index k, the same index as its threshold. With a
    // single trait there is no such entry, and index 0 is the trait itself.
    if (m_traitsInMemory > 1) traits.AddString("All Traits");
    for (int t = 0; t < m_traitsInMemory; ++t)
      traits.AddString(FormatText("Trait%d -- %s", t + 1, data->m_traits[t].m_name.c_str()));
  }
  m_chromText = chromosomes.ItemText(0);
  m_traitText = traits.ItemText(0);
  Spin(kWalkSpin).SetRange(kSpinLowest, kSpinHighest);
  // The inverse of OnWalkScrolled: a walk of "1.0" gives position 2, and "2.5" gives 5.
  Spin(kWalkSpin).SetPos(static_cast<int>(2 * std::atof(m_walk.c_str())));
  m_progress = Instructions(TraitCount() > 1);
  EnableItem(kControl);
  m_chromSel = 0;
  m_traitSel = 0;
  // The fields go to the controls only after the lists are filled, so that the selected index 0
  // has an entry to refer to.
  UpdateData(false);
  UpdateThresholdControls();
}

// Loads the selected entry of the table into m_threshold and enables either the typed threshold or
// the permutation controls, by the mode. Whatever m_threshold held before is replaced, so a typed
// value must already be in the table.
void CVeltrixpadForm3View::UpdateThresholdControls() {
  m_threshold = m_thresholds.empty() ? kDefaultThreshold : m_thresholds[m_traitSel];
  const bool by_permutations = m_thresholdMode == 1;
  if (TraitCount() == 1) {
    m_thresholdLabel = "Trait-1";
    m_thresholdFor = "For Trait-1";
    EnableItem(kAssignToAll, false);
  } else {
    m_thresholdLabel = m_traitSel == 0 ? "All Traits" : FormatText("Traits-%d", m_traitSel);
    m_thresholdFor = m_traitSel == 0 ? "For All Traits" : FormatText("For Traits-%d", m_traitSel);
    EnableItem(kAssignToAll, !by_permutations);
  }
  EnableItem(kPermutationStart, by_permutations);
  EnableItem(kThreshold, !by_permutations);
  EnableItem(kPermutationTimes, by_permutations);
  EnableItem(kSignificanceLevel, by_permutations);
  // Only the threshold's own controls: a value typed elsewhere stays.
  ui::DataExchange exchange(*this, false);
  exchange.Double(kThreshold, m_threshold);
  exchange.Text(kThresholdLabel, m_thresholdLabel);
  exchange.Text(kThresholdFor, m_thresholdFor);
}

// Writes the typed value into the selected entry alone. With "All Traits" selected that is entry
// 0, and the single traits keep theirs until OnAssignToAll. A failed read leaves the table
// unchanged.
void CVeltrixpadForm3View::OnThresholdEdited() {
  if (UpdateData(true) && !m_thresholds.empty()) m_thresholds[m_traitSel] = m_threshold;
}

// Position 3 becomes "1.5". Only the walk control is rewritten, so values being typed elsewhere
// are not disturbed.
void CVeltrixpadForm3View::OnWalkScrolled(int position) {
  m_walk = FormatText("%3.1f", position * 0.5);
  SetItemText(kWalk, m_walk);
}

void CVeltrixpadForm3View::OnAssignToAll() {
  if (!UpdateData(true)) return;
  const std::string question =
      FormatText("Do you want to assign the value %6.2f to all traits?   ", m_threshold);
  if (platform::MessageBox(question, "Veltrixpad", platform::MB_YESNO) != platform::IDYES) return;
  // Entry 0 is filled too, so the all-traits threshold agrees with the single ones.
  std::fill(m_thresholds.begin(), m_thresholds.end(), m_threshold);
}

void CVeltrixpadForm3View::OnResultFile() {
  ui::FileDialogRequest request;
  request.save = true;
  request.default_extension = "qrt";
  request.initial_name = m_resultFile;
  request.filters = {{"Mapping Result File (*.qrt)", "*.qrt"}, {"All Files (*.*)", "*.*"}};
  request.overwrite_prompt = true;
  if (std::optional<std::string> path = ui::ChooseSaveFile(request)) {
    m_resultFile = *path;
    SetItemText(kResultFile, m_resultFile);
  }
}

// The dialog works on copies of the settings, which come back only on OK; any other ending leaves
// the fields as they were. It borrows the data set by plain pointer, which data_ keeps alive while
// the dialog is open.
void CVeltrixpadForm3View::OnControl() {
  CCimControlDlg dialog(this);
  dialog.m_otraits = m_otraitText;
  dialog.m_manual = m_manualCofactors;
  dialog.m_nbpIo = m_nbp;
  dialog.m_windowIo = m_window;
  dialog.m_methodIo = m_regMethod;
  dialog.m_pInIo = m_pIn;
  dialog.m_pOutIo = m_pOut;
  dialog.m_modelOut = m_model;
  dialog.m_pData = data_.get();
  if (dialog.DoModal() != platform::IDOK) return;
  m_manualCofactors = dialog.m_manual;
  m_model = dialog.m_modelOut;
  m_nbp = dialog.m_nbpIo;
  m_window = dialog.m_windowIo;
  m_regMethod = dialog.m_methodIo;
  m_pIn = dialog.m_pInIo;
  m_pOut = dialog.m_pOutIo;
  m_otraitText = dialog.m_otraits;
  if (!m_otraitText.empty() && data_) MarkChosenOtherTraits(*data_, m_otraitText);
}

// Close is not among the run controls: it stays usable during a run and is relabelled, since
// OnClose then stops the run instead of leaving the window.
void CVeltrixpadForm3View::EnableRunControls(bool on) {
  for (int id : kRunControls) EnableItem(id, on);
  SetItemText(kClose, on ? "Close" : "Cancel");
}

// Reads the form and builds a new run_spec_, or returns false when the read fails or there is no
// data set. The callers disable the controls afterwards, so a refusal here leaves the form usable.
bool CVeltrixpadForm3View::PrepareRun() {
  if (!UpdateData(true) || !data_) return false;
  run_spec_ = CimRun();
  MappingSettings& settings = run_spec_.settings;
  settings.walk = m_walk;
  settings.model = m_model;
  settings.background = m_nbp;
  settings.window = m_window;
  settings.regression_method = m_regMethod;
  settings.probability_in = m_pIn;
  settings.probability_out = m_pOut;
  run_spec_.result_path = m_resultFile;
  run_spec_.chromosome = m_chromSel;
  run_spec_.permutations = m_permTimes;
  // The trait list's first entry is all traits (or the only one).
  run_spec_.first_trait = m_traitSel == 0 ? 0 : m_traitSel - 1;
  // Traits count from 0 in a run but from 1 in the list: of five traits, selection 0 gives 0 to 4
  // and selection 3 gives 2 to 2.
  run_spec_.last_trait = m_traitSel == 0 ? TraitCount() - 1 : m_traitSel - 1;
  run_spec_.trait_file = trait_file_;
  return true;
}

void CVeltrixpadForm3View::StartRun(const WorkingRun::Kind& kind, RunWork work, RunDone done,
                                    bool markers_dialog) {
  // Stays empty unless the markers are chosen by hand. The dialog is requested from the run's
  // side, hence the detour through the UI thread.
  std::function<void()> edit_cofactors;
  if (markers_dialog) {
    edit_cofactors = [] {
      ui::WithDialogOnUiThread<CCimMarkersDlg>([](CCimMarkersDlg& dialog) { return dialog.DoModal(); });
    };
  }
  run_.Start(
      kind,
      [work, &drivers = drivers_, data = data_, spec = run_spec_](const ScanRunControl& control) {
        work(drivers, *data, spec, control);
      },
      [this, done](const WorkingRunEnding& ending) { (this->*done)(ending); },
      std::move(edit_cofactors));
}

// The overwrite question comes before any control is disabled, so answering No leaves the form and
// the old file untouched. The head of the result file is written before the worker starts.
void CVeltrixpadForm3View::OnStart() {
  if (!PrepareRun()) return;
  if (std::ifstream(m_resultFile)) {
    if (platform::MessageBox("The file exist, do you want to overwriter it?  ", "Veltrixpad",
                             platform::MB_YESNO) != platform::IDYES) {
      return;
    }
    DeleteQuietly(m_resultFile);
  }
  EnableRunControls(false);
  if (!CreateResultHead()) return;
  StartRun(kMappingRun, RunCimTraits, &CVeltrixpadForm3View::OnRunDone, m_manualCofactors != 0);
}

// Needs the data set PrepareRun has checked. Binary mode keeps the line ends as single "\n"
// characters.
bool CVeltrixpadForm3View::CreateResultHead() {
  std::ofstream file(m_resultFile, std::ios::binary | std::ios::trunc);
  if (!file) {
    platform::MessageBox(FormatText("Veltrixpad could not creat the file %s ", m_resultFile.c_str()));
    return false;
  }
  file << kQrtTitleLine1 << "\n" << kQrtTitleLine2 << "\n\n";
  // A run over trait blocks writes the information block at its end.
  if (m_largeData == 0)
    WriteQrtInfoBlockIm(file, *data_, m_traitSel, m_chromSel, m_thresholds, kNamesFromDataSet, 0);
  return true;
}

bool CVeltrixpadForm3View::EndRunControls(const WorkingRunEnding& ending,
                                          const std::string& elapsed) {
  m_elapsed = elapsed;
  SetItemText(kElapsed, m_elapsed);
  EnableRunControls(true);
  // OnClose disables this button when it requests a stop, and the run controls do not include it,
  // so it needs enabling separately.
  EnableItem(kClose);
  return !ending.stopped && !ending.Failed();
}

// The progress files are removed however the run ended; the cofactor table and the result are
// taken up only after a normal end. Up to 320 traits the result opens as a file and then as a
// graph, while a larger set gets its information block appended and a message.
void CVeltrixpadForm3View::OnRunDone(const WorkingRunEnding& ending) {
  const bool finished = EndRunControls(ending, "");
  DeleteQuietly(kStepscanProgressFile);
  DeleteQuietly(kJointscanProgressFile);
  if (finished) {
    KeepCofactorTable();
    platform::Pause(kBeforeOpeningMs);
    if (m_largeData == 0) {
      std::ofstream(m_resultFile, std::ios::app).close();
      Doc().OpenFileOfType(m_resultFile, kResultFileKind, LoadProgress::kShown);
      platform::Pause(kBeforeGraphMs);
      Doc().ShowResultGraph(m_resultFile);
    } else if (AppendTraitBlockInfo(m_resultFile, *data_, m_traitSel, m_chromSel,
                                    m_thresholds)) {
      platform::MessageBox(
          FormatText("The result file (%s) has been created. ", m_resultFile.c_str()));
    }
  }
  ResetForm();
}

// Without a run this leaves for the home view. During one it only requests the stop and disables
// itself against a second click; the window stays until the run's completion handler restores the
// controls.
void CVeltrixpadForm3View::OnClose() {
  if (!run_.IsActive()) {
    Doc().ReturnToHomeView();
    return;
  }
  run_.RequestStop();
  EnableItem(kClose, false);
  run_.AskToEndProgram();
}

// Progress is worked out anew at each tick from the current trait and the engines' progress files.
// The timer's id tells which run is working, and so which files and wording apply.
void CVeltrixpadForm3View::OnTimer(int timer_id) {
  if (!run_.IsTick(timer_id)) return;
  m_elapsed = run_.ElapsedLabel();
  const int current = run_.CurrentTrait();
  const std::string intscan = ReadTextFileChars(kIntscanProgressFile);
  m_progress = timer_id == kMappingRun.timer_id
                   ? CimRunProgress(current, run_spec_.first_trait, run_spec_.last_trait, intscan,
                                    ReadTextFileChars(kStepscanProgressFile))
                   : CimPermutationProgress(current, run_spec_.first_trait, run_spec_.last_trait,
                                            run_spec_.permutations, intscan,
                                            ReadTextFileChars(kPermutationMaximaFile));
  SetItemText(kElapsed, m_elapsed);
  SetItemText(kProgress, m_progress);
}

void RegisterCimWindow(WindowRegistry& registry, const EngineDrivers& drivers) {
  registry.RegisterForm(FormSlot::kCim, [&drivers](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm3View>(doc, drivers);
  });
}
