/*
 * Holds what the interval mapping windows have in common: the exchange with the controls, the
 * table of thresholds, and the start, progress and end of a run. PrepareRun reads the form and
 * fixes the choices in run_spec_ and run_level_, StartRun gives the worker a copy, and the
 * completion handlers call EndRunControls, take the results and finish with ResetForm. Derived
 * windows change single steps through virtual functions. InitializeForm already calls some of
 * these, so a derived window must first set the state they depend on.
 */
#include "app/scan/interval_scan_form.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/failed_chromosomes.h"
#include "analyses/scan/permutation_thresholds.h"
#include "analyses/scan/run_progress.h"
#include "analyses/scan/x_chromosome_scan.h"
#include "app/scan/scan_form_controls.h"
#include "app/scan/selection_lists.h"
#include "app/shell/document.h"
#include "app/shell/number_boxes.h"
#include "app/shell/user_errors.h"
#include "dataset/source_data.h"
#include "dataset/x_chromosome_cross.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "results/mapping_result.h"
#include "results/qrt_format.h"
#include "results/qrt_info_block.h"

namespace ui = platform::ui;

namespace {

// Spin positions count halves of the walk speed, as ResetForm doubles the speed to get a position.
// The range 1 to 16 therefore stands for speeds of 0.5 to 8.
constexpr int kSpinLowest = 1;
constexpr int kSpinHighest = 16;
constexpr int kBeforeOpeningMs = 200;
constexpr int kScanBeforeGraphMs = 300;
constexpr int kBeforeTableMs = 300;
// The profiles whose every fit failed that a message names one by one; it
// counts the others, so that it fits on the screen.
constexpr std::size_t kMostNamedFailedProfiles = 10;

}  // namespace

IntervalScanForm::IntervalScanForm(int form_id, Setup setup, CVeltrixpadDoc& doc,
                                   const EngineDrivers& drivers)
    : FormView(form_id), setup_(setup), doc_(doc), drivers_(drivers), run_(*this, doc) {
  using ui::Notify;
  // The call is virtual and made at the click, so a derived window's own permutation test runs
  // without being bound again.
  OnNotification(kPermutationStart, Notify::kClicked, [this] { OnPermutationStart(); });
  OnNotification(setup_.close, Notify::kClicked, [this] { OnClose(); });
  OnNotification(kResultFileButton, Notify::kClicked, [this] { OnResultFile(); });
  OnNotification(kAssignToAll, Notify::kClicked, [this] { OnAssignToAll(); });
  OnNotification(kWalkSpin, Notify::kScroll, [this] { OnWalkScrolled(Spin(kWalkSpin).GetPos()); });
  OnNotification(kTraitList, Notify::kSelChange, [this] {
    // The index is stored first because UpdateThresholdControls uses it to pick the threshold to
    // show. Reading the list directly, without UpdateData, leaves the number boxes out of a mere
    // change of selection.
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
      // UpdateData brings the radio choice into m_thresholdMode, from which the controls are then
      // enabled or disabled.
      if (UpdateData(true)) UpdateThresholdControls();
    });
  }
  OnNotification(kThreshold, Notify::kKillFocus, [this] { OnThresholdEdited(); });
  for (int edit : {kPermutationTimes, kSignificanceLevel})
    OnNotification(edit, Notify::kKillFocus, [this] { UpdateData(true); });
}

int IntervalScanForm::TraitCount() const { return Data() ? Data()->m_traitCount : 0; }

void IntervalScanForm::FillTraitList(ui::ComboBox& traits) const {
  ::FillTraitList(traits, Data().get());
}

NumberBoxRule IntervalScanForm::PermutationTimesBox() const { return kIntscanPermutationTimesBox; }

// The same list of fields serves both directions, loading the members or showing them. The rule
// for the permutation box comes from a virtual function, since the windows allow different ranges.
// The radio pair gives 0 for typed thresholds and 1 for a permutation test.
void IntervalScanForm::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kResultFile, m_resultFile);
  ExchangeNumberBox(exchange, kWalk, kWalkSpeedBox, m_walk);
  exchange.ComboIndex(kChromosomeList, m_chromSel);
  exchange.ComboIndex(kTraitList, m_traitSel);
  exchange.Radio(kManualThreshold, m_thresholdMode);
  ExchangeNumberBox(exchange, kThreshold, kThresholdBox, m_threshold);
  ExchangeNumberBox(exchange, kPermutationTimes, PermutationTimesBox(), m_permTimes);
  ExchangeNumberBox(exchange, kSignificanceLevel, kSignificanceLevelBox, m_sigLevel);
  exchange.Text(kProgress, m_progress);
  exchange.Text(kElapsed, m_elapsed);
  exchange.Text(kThresholdLabel, m_thresholdLabel);
  exchange.Text(kThresholdFor, m_thresholdFor);
}

void IntervalScanForm::InitializeForm(MappingMethod method) {
  method_ = method;
  data_ = doc_.m_pSrcData;
  m_resultFile = doc_.m_workdir + "/" + MappingResultName(doc_.m_srcpath, method);
  // This flag settles how a result ends. At 0 the information block is written at the head and the
  // graph opens; at 1 the block is appended after the run and only a message appears.
  m_largeData = TraitCount() > kTraitWindowSize ? 1 : 0;
  m_traitsInMemory = Data() ? Data()->TraitsInMemory() : 0;
  // The table has one entry more than there are traits, so that m_traitSel can index it directly.
  // With three traits, entry 0 belongs to "All Traits" and entries 1 to 3 to the traits. A single
  // trait uses entry 0.
  m_thresholds.assign(static_cast<std::size_t>(TraitCount()) + 1, kDefaultThreshold);
  ResetForm();
}

void IntervalScanForm::ResetForm() {
  ui::ComboBox& chromosomes = Combo(kChromosomeList);
  ui::ComboBox& traits = Combo(kTraitList);
  FillChromosomeList(chromosomes, Data().get());
  FillTraitList(traits);
  m_chromText = chromosomes.ItemText(0);
  m_traitText = traits.ItemText(0);
  Spin(kWalkSpin).SetRange(kSpinLowest, kSpinHighest);
  // A walk speed of 1.5 gives position 3. A speed between two halves is cut down, so 1.3 gives 2.6
  // and thus position 2.
  Spin(kWalkSpin).SetPos(static_cast<int>(2 * std::atof(m_walk.c_str())));
  m_progress = " Use right side window to set threshold value(s)\r\n";
  if (TraitCount() > 1) {
    m_progress +=
        " and use the Trait Selection Window on left \r\n to select different trait "
        "for the operation\r\n";
  }
  m_progress += "\r\n --------" + SettingsInstruction() +
                "\r\n Click <Start> to begin mapping analysis...\r\n";
  EnableItem(setup_.settings, SettingsAvailable());
  // The lists have just been refilled, so both selections return to the first entry before the
  // members are shown. Completion handlers call ResetForm last for this reason: work that needs
  // the run's selection must be done by then.
  m_chromSel = 0;
  m_traitSel = 0;
  UpdateData(false);
  UpdateThresholdControls();
}

void IntervalScanForm::UpdateThresholdControls() {
  // The default covers the time before InitializeForm has filled the table.
  m_threshold = m_thresholds.empty() ? kDefaultThreshold : m_thresholds[m_traitSel];
  const bool by_permutations = m_thresholdMode == 1;
  // With one trait, selection 0 means that trait and not all of them, so it needs its own labels,
  // and there is nothing to assign a threshold to. With several traits, selection 2 reads
  // "Traits-2" and shows entry 2.
  if (TraitCount() == 1) {
    m_thresholdLabel = "Trait-1";
    m_thresholdFor = "For Trait-1";
    EnableItem(kAssignToAll, false);
  } else {
    m_thresholdLabel = m_traitSel == 0 ? "All Traits" : FormatText("Traits-%d", m_traitSel);
    m_thresholdFor = m_traitSel == 0 ? "For All Traits" : FormatText("For Traits-%d", m_traitSel);
    EnableItem(kAssignToAll, !by_permutations);
  }
  EnableThresholdMode(*this, by_permutations);
  // Only the threshold's own controls: a value typed elsewhere stays.
  ui::DataExchange exchange(*this, false);
  exchange.Double(kThreshold, m_threshold);
  exchange.Text(kThresholdLabel, m_thresholdLabel);
  exchange.Text(kThresholdFor, m_thresholdFor);
}

void IntervalScanForm::OnThresholdEdited() {
  // The typed value goes to the entry of the selected trait. If the form's values are refused, the
  // stored threshold stays.
  if (UpdateData(true) && !m_thresholds.empty()) m_thresholds[m_traitSel] = m_threshold;
}

void IntervalScanForm::OnWalkScrolled(int position) {
  m_walk = WalkSpeedText(position);
  SetItemText(kWalk, m_walk);
}

void IntervalScanForm::OnAssignToAll() {
  // UpdateData loads the typed threshold into m_threshold before it is copied over the table.
  if (UpdateData(true)) AssignToAll(m_threshold, m_thresholds);
}

void IntervalScanForm::OnResultFile() {
  // An empty optional means that no file was chosen, and the present path stays.
  if (std::optional<std::string> path = ChooseResultFile(m_resultFile)) {
    m_resultFile = *path;
    SetItemText(kResultFile, m_resultFile);
  }
}

bool IntervalScanForm::PrepareRun(bool permutation_test) {
  // The order matters. UpdateData loads the chromosome selection that the later checks read, and
  // data_ is tested before it is dereferenced. The X chromosome note comes last, so it is shown
  // only for a choice that passed the other checks.
  if (!RunAvailable() || !UpdateData(true) || !data_ ||
      !MappingChoiceHasScanPosition(*data_, m_chromSel, method_) || !TellXChromosomeScan()) {
    return false;
  }
  // Starting from an empty record keeps settings of an earlier run out of this one. The spec has
  // to be complete before the last check, which takes its trait range from it.
  run_spec_ = MappingRun();
  run_spec_.settings.walk = m_walk;
  TakeRunSettings(run_spec_.settings);
  run_spec_.result_path = m_resultFile;
  run_spec_.chromosome = m_chromSel;
  run_spec_.permutations = m_permTimes;
  run_spec_.first_trait = FirstTrait();
  run_spec_.last_trait = LastTrait();
  run_spec_.trait_file = data_->m_traitFile;
  run_level_ = m_sigLevel;
  return TellUnmappableTraits(permutation_test);
}

bool IntervalScanForm::TellUnmappableTraits(bool permutation_test) const {
  const int first = run_spec_.first_trait;
  const int last = run_spec_.last_trait;
  const std::string lines = UnmappableTraitLines(*data_, first, last);
  if (lines.empty()) return true;
  // Each unmappable trait takes one line of the text, so counting line ends counts the traits.
  const long unmappable = std::count(lines.begin(), lines.end(), '\n');
  // The run is refused only if the whole range is known to be unmappable. For traits 2 to 4 that
  // takes three lines, as 4 - 2 + 1 is 3. When the range reaches past the traits in memory the
  // lines cannot settle it, and the run goes on.
  const bool none_mappable = last < data_->TraitsInMemory() && unmappable == last - first + 1;
  platform::MessageBox(lines + (none_mappable    ? "\nThere is no trait to map."
                                : permutation_test ? "\nThe permutation test leaves such a trait "
                                                     "out; its threshold stays."
                                                   : "\nThe result holds no QTL for such a trait."));
  return !none_mappable;
}

bool IntervalScanForm::TellXChromosomeScan() const {
  // A window that does not use the engine's scans gets an empty note and passes at once.
  const std::string note = RunsEngineScans() ? XChromosomeScanNote(*data_) : std::string();
  // Entry 0 of the list stands for all chromosomes, and the others are shifted by one. An X
  // chromosome at index 4 is entry 5.
  const bool x_chosen = m_chromSel == 0 || m_chromSel == data_->m_xChromosome + 1;
  if (note.empty() || !x_chosen) return true;
  // Every chromosome with nothing to scan but the X chromosome left out was
  // refused with the check of the scan positions.
  if (XChromosomeLeftOut(*data_) && m_chromSel == data_->m_xChromosome + 1) {
    // The X chromosome chosen alone would leave nothing to scan, so the run is refused. With all
    // chromosomes chosen the note is shown and the run continues without it.
    platform::MessageBox(note + "\n\nChoose another chromosome or \"All Chromosomes\".");
    return false;
  }
  platform::MessageBox(note);
  return true;
}

void IntervalScanForm::StartRun(const WorkingRun::Kind& kind, RunWork work,
                                std::function<void(const WorkingRunEnding&)> done,
                                std::function<void()> edit_cofactors) {
  // The worker gets its own copy of the spec, so preparing the form again does not alter a run
  // under way. The drivers are captured by reference and must outlive the run.
  run_.Start(
      kind,
      [work, &drivers = drivers_, data = data_,
       spec = run_spec_](const ScanRunControl& control) { work(drivers, *data, spec, control); },
      std::move(done), std::move(edit_cofactors));
}

void IntervalScanForm::OnPermutationStart() {
  // The controls are switched off only after the last possible refusal, so a refused test leaves
  // the form usable.
  if (!PrepareRun(true)) return;
  EnableRunControls(false);
  StartRun(kPermutationRun, PermutationWork(),
           [this](const WorkingRunEnding& ending) { OnPermutationDone(ending); });
}

void IntervalScanForm::OnPermutationDone(const WorkingRunEnding& ending) {
  std::string said;
  // A normal end writes the table and takes all thresholds, a stop by the user takes what was
  // finished, and a failure takes nothing. The message is shown after ResetForm, when the form
  // already displays the new values.
  if (EndRunControls(ending, setup_.elapsed_after_permutation)) {
    platform::Pause(kBeforeTableMs);
    said = TakePermutationThresholds();
  } else if (StoppedByUser(ending)) {
    said = TakeStoppedPermutations();
  }
  ResetForm();
  if (!said.empty()) platform::MessageBox(said);
}

std::string IntervalScanForm::TakeStoppedPermutations() {
  const int first = run_spec_.first_trait;
  std::vector<std::string> started;
  // Only traits that were begun have a file worth reading. If the range starts at index 2 and
  // CurrentTrait() gives 4, the files numbered 3 and 4 are read. The message reports on the whole
  // range, including traits not begun.
  for (int i = first; i < run_.CurrentTrait(); ++i)
    started.push_back(ReadTextFileChars(PermutationFileName(run_spec_.result_path, i + 1)));
  return TakeTestThresholds(
      first,
      ComputePermutationThresholds(first, started, run_spec_.permutations, run_level_).thresholds,
      StoppedPermutationMessage(first, run_spec_.last_trait - first + 1, started,
                                run_spec_.permutations),
      run_spec_.permutations, run_level_);
}

std::string IntervalScanForm::TakeTestThresholds(
    int first_trait, const std::vector<std::optional<double>>& thresholds,
    const std::string& stopped_message, int permutations, double level) {
  // The thresholds are stored first because the closing text depends on whether one of them was
  // taken.
  const bool taken = TakeNewThresholds(first_trait, thresholds);
  return PermutationTestEndText(stopped_message, taken, permutations, level);
}

bool IntervalScanForm::AskToOverwrite(const std::string& question) {
  // Opening the file for reading serves as the test of existence, and no question is asked about a
  // new name. A "Yes" deletes the old file at once, so callers make their other checks before this
  // one.
  if (!std::ifstream(m_resultFile)) return true;
  if (platform::MessageBox(question, "Veltrixpad", platform::MB_YESNO) != platform::IDYES)
    return false;
  DeleteQuietly(m_resultFile);
  return true;
}

// The close button is left out of the list because it must stay usable as "Cancel". Its caption
// changes here, while OnClose decides what it does by asking whether a run is active.
void IntervalScanForm::EnableRunControls(bool on) {
  for (int id : {kResultFileButton, setup_.settings, kWalkSpin, kChromosomeList, kTraitList,
                 setup_.start, kManualThreshold, kPermutationThreshold, kPermutationStart})
    EnableItem(id, on);
  SetItemText(setup_.close, on ? "Close" : "Cancel");
}

bool IntervalScanForm::CreateResultHead(const char* failure_format, QrtProfiles profiles) {
  // Opening with truncation creates the file or empties an existing one. The caller's format must
  // take the path as its one string argument.
  std::ofstream file(m_resultFile, std::ios::binary | std::ios::trunc);
  if (!file) {
    platform::MessageBox(FormatText(failure_format, m_resultFile.c_str()));
    return false;
  }
  file << kQrtTitleLine1 << "\n" << kQrtTitleLine2 << "\n\n";
  // A run over trait blocks writes the information block at its end.
  if (m_largeData == 0)
    WriteQrtInfoBlockIm(file, *data_, m_traitSel, m_chromSel, m_thresholds, kNamesFromDataSet, 0,
                        profiles);
  return true;
}

// Returns true only for a run that was neither stopped nor failed, and callers use this to decide
// whether there is a result to open. The close button is enabled separately because OnClose
// disables it when a stop is requested.
bool IntervalScanForm::EndRunControls(const WorkingRunEnding& ending, const std::string& elapsed) {
  m_elapsed = elapsed;
  SetItemText(kElapsed, m_elapsed);
  EnableRunControls(true);
  EnableItem(setup_.close);
  return !ending.stopped && !ending.Failed();
}

void IntervalScanForm::OpenMappingResult(int name_source, bool engine_run) {
  platform::Pause(kBeforeOpeningMs);
  if (m_largeData == 0) {
    // Opening in append mode creates the file if it is missing and leaves existing contents alone,
    // so there is a file to open next.
    std::ofstream(m_resultFile, std::ios::app).close();
    doc_.OpenFileOfType(m_resultFile, kResultFileKind, LoadProgress::kShown);
    platform::Pause(kScanBeforeGraphMs);
    std::function<std::string(const CMappingResult&)> note;
    // For other runs the function stays empty, and the graph is shown without a note on failed
    // chromosomes.
    if (engine_run && data_) note = FailedChromosomesNote();
    doc_.ShowResultGraph(m_resultFile, note);
  } else if (bool appended = false;
             ShowingUserErrors([&] {
               appended = AppendTraitBlockInfo(m_resultFile, *data_, m_traitSel, m_chromSel,
                                               m_thresholds, name_source);
             }) &&
             appended) {
    // The result is not opened: it is read for the chromosomes to name.
    std::string failed;
    if (engine_run) {
      // A result that cannot be read gives no list of failed chromosomes, but the message that the
      // file was created still appears.
      const CMappingResult result(m_resultFile);
      if (result.m_errmsg.empty()) failed = FailedChromosomesNote()(result);
    }
    platform::MessageBox(
        FormatText("The result file (%s) has been created. ", m_resultFile.c_str()) +
        (failed.empty() ? "" : "\n\n" + failed));
  }
}

std::function<std::string(const CMappingResult&)> IntervalScanForm::FailedChromosomesNote() const {
  // The first trait and the obstacles are captured by value, and the form itself is not. The
  // returned function thus keeps describing this run even if it is called after the form has
  // prepared another.
  return [first = run_spec_.first_trait,
          obstacles = TraitMappingObstacles(*data_)](const CMappingResult& result) {
    return FailedChromosomesMessage(result, first, obstacles, kMostNamedFailedProfiles);
  };
}

std::string IntervalScanForm::TakePermutationThresholds() {
  const int first = run_spec_.first_trait;
  std::vector<std::string> texts;
  // After a normal end the whole range is read, last trait included. Trait indexes start at 0 and
  // file numbers at 1, so traits 0 to 2 use files 1 to 3.
  for (int i = first; i <= run_spec_.last_trait; ++i)
    texts.push_back(ReadTextFileChars(PermutationFileName(run_spec_.result_path, i + 1)));
  const PermutationThresholds found =
      ComputePermutationThresholds(first, texts, run_spec_.permutations, run_level_);
  const std::string table = PermutationTableName(run_spec_.result_path);
  // If the table cannot be written it is not opened, but the thresholds are still taken, since
  // they come from the computed values and not from the file.
  if (ShowingUserErrors([&] { WriteTextFile(found.table, table); }))
    doc_.OpenFileOfType(table, kOtherFileKind, LoadProgress::kShown);
  return TakeTestThresholds(first, found.thresholds, "", run_spec_.permutations, run_level_);
}

bool IntervalScanForm::TakeNewThresholds(int first_trait,
                                         const std::vector<std::optional<double>>& thresholds) {
  // Each threshold goes to the entry that the window shows and the
  // information block reads.
  bool taken = false;
  for (std::size_t k = 0; k < thresholds.size(); ++k) {
    // An empty entry means that the test gave no threshold for this trait, and the stored one
    // stays.
    if (!thresholds[k]) continue;
    // Entry k belongs to the trait k places after the first, counted from 1 for the slot. With
    // first_trait 1, entry 2 is trait number 4. A slot outside the table is skipped.
    const std::size_t slot = ThresholdSlot(first_trait + static_cast<int>(k) + 1, TraitCount());
    if (slot >= m_thresholds.size()) continue;
    m_thresholds[slot] = *thresholds[k];
    taken = true;
  }
  return taken;
}

void IntervalScanForm::OnTimer(int timer_id) {
  if (!run_.IsTick(timer_id)) return;
  m_elapsed = run_.ElapsedLabel();
  const int current = run_.CurrentTrait();
  // The engine reports through files, so each tick reads them afresh and builds the whole text
  // again.
  const std::string intscan = ReadTextFileChars(kIntscanProgressFile);
  m_progress = run_.CurrentKind().run_state == kPermutationRun.run_state
                   ? PermutationProgress(PermutationHeading(), current, run_spec_.first_trait,
                                         run_spec_.last_trait, run_spec_.permutations, intscan,
                                         ReadTextFileChars(kPermutationMaximaFile))
                   : MappingProgress(current, intscan);
  // Only these two controls are written, so a tick does not disturb a value being typed elsewhere
  // on the form.
  SetItemText(kElapsed, m_elapsed);
  SetItemText(kProgress, m_progress);
}

void IntervalScanForm::OnClose() {
  // Without a run the button leaves the window. During one it asks the run to stop and is
  // disabled, so the request is made once; EndRunControls enables it again when the run has ended.
  if (!run_.IsActive()) {
    doc_.ReturnToHomeView();
    return;
  }
  run_.RequestStop();
  EnableItem(setup_.close, false);
  run_.AskToEndProgram();
}
