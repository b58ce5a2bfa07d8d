/*
 * Runs joint or pairwise mapping and its permutation test from one window, for both the interval
 * and the composite method. PrepareRun turns the controls into run_spec_, the worker gets a copy
 * of it, and a completion handler on the form finishes the result or takes new thresholds, then
 * calls InitMtControls. While a run works, OnTimer shows its progress from shared counters and the
 * engine's progress files. m_thresholds covers the whole selection, while a run may map only some
 * of its pairs; RunEntries translates between the two.
 */
#include "app/scan/multi_trait_scan_form.h"

#include <algorithm>
#include <fstream>

#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/multi_trait_obstacles.h"
#include "analyses/scan/multi_trait_result.h"
#include "analyses/scan/multi_trait_setting.h"
#include "analyses/scan/permutation_thresholds.h"
#include "app/scan/selection_lists.h"
#include "app/shell/document.h"
#include "app/shell/number_boxes.h"
#include "app/shell/user_errors.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "foundation/word_list.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"

namespace ui = platform::ui;

namespace {

// The walk spin counts half centimorgans, so positions 1 to 16 stand for 0.5 to 8 cM.
constexpr int kTraitSpinLowest = 1;
constexpr int kTraitSpinHighest = 16;
constexpr int kBeforeResultMs = 200;
constexpr int kBeforeReportMs = 300;

constexpr const char* kInstructions =
    " Use right side window to set threshold value(s)\r\n"
    " and use the Trait Selection Window on left \r\n to select different trait for the "
    "operation\r\n"
    "\r\n --------"
    "\r\n Click <OTriat> to choose other trait(s)\r\n"
    "\r\n Click <Start> to begin mapping analysis...\r\n";

constexpr const char* kChooseOtherTraits =
    "\nNothing was run: choose other traits with Method > Mutiple Traits IM-CIM Analysis.";
// "\nThe pair 1,3 is left out; the others are mapped." for the pairs of the
// window's selection that are not among those mapped.
std::string LeftOutPairsText(const std::vector<std::pair<int, int>>& all,
                             const std::vector<std::pair<int, int>>& mapped) {
  std::vector<std::string> left_out;
  for (const std::pair<int, int>& pair : all) {
    // The pairs hold 0-based trait indices and are shown 1-based, so (0,2) is printed as "1,3".
    if (std::find(mapped.begin(), mapped.end(), pair) == mapped.end())
      left_out.push_back(FormatText("%d,%d", pair.first + 1, pair.second + 1));
  }
  return FormatText("\nThe %s %s %s left out; the others are mapped.",
                    left_out.size() == 1 ? "pair" : "pairs", WordList(left_out).c_str(),
                    left_out.size() == 1 ? "is" : "are");
}

constexpr const char* kEveryFitFailed =
    "Every fit of the multi-trait mapping failed (the traits' residual covariance was singular "
    "at every position, for example), so no result was written to <%s>.";

}  // namespace

// The button ids that differ between the two windows come from setup, the rest are shared.
// OnSettings is virtual and is looked up when the button is clicked, so each derived window
// answers with its own dialog.
MultiTraitScanForm::MultiTraitScanForm(const Setup& setup, CVeltrixpadDoc& doc,
                                       const EngineDrivers& drivers)
    : FormView(setup.form), setup_(setup), doc_(doc), drivers_(drivers), run_(*this, doc) {
  using ui::Notify;
  OnNotification(setup.start, Notify::kClicked, [this] { OnStart(); });
  OnNotification(kPermutationStart, Notify::kClicked, [this] { OnPermutationStart(); });
  OnNotification(setup.close, Notify::kClicked, [this] { OnClose(); });
  OnNotification(setup.settings, Notify::kClicked, [this] { OnSettings(); });
  OnNotification(kResultFileButton, Notify::kClicked, [this] { OnResultFile(); });
  OnNotification(kAssignToAll, Notify::kClicked, [this] { OnAssignToAll(); });
  OnNotification(kWalkSpin, Notify::kScroll, [this] { OnWalkScrolled(Spin(kWalkSpin).GetPos()); });
  OnNotification(kTraitList, Notify::kSelChange, [this] {
    m_traitsel = Combo(kTraitList).GetCurSel();
    UpdateThresholdControls();
  });
  OnNotification(kChromosomeList, Notify::kSelChange, [this] {
    m_chrsel = Combo(kChromosomeList).GetCurSel();
    UpdateThresholdControls();
  });
  for (int radio : {kManualThreshold, kPermutationThreshold}) {
    OnNotification(radio, Notify::kClicked, [this] {
      // The radio choice must reach m_thrmode before the threshold controls are set from it; when
      // a box fails its check they stay as they are.
      if (UpdateData(true)) UpdateThresholdControls();
    });
  }
  OnNotification(kThreshold, Notify::kKillFocus, [this] { OnThresholdEdited(); });
  for (int edit : {kPermutationTimes, kSignificanceLevel})
    OnNotification(edit, Notify::kKillFocus, [this] { UpdateData(true); });
}

// UpdateData(true) runs this to fill the fields and UpdateData(false) to fill the controls. The
// number boxes check what was typed, which is why callers test the result before using a field.
void MultiTraitScanForm::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kResultFile, m_rltfile);
  exchange.ComboIndex(kChromosomeList, m_chrsel);
  exchange.ComboIndex(kTraitList, m_traitsel);
  ExchangeNumberBox(exchange, kWalk, kWalkSpeedBox, m_walkspeed);
  exchange.Radio(kManualThreshold, m_thrmode);
  ExchangeNumberBox(exchange, kThreshold, kThresholdBox, m_threshold);
  ExchangeNumberBox(exchange, kPermutationTimes, kPermutationTimesBox, m_permnum);
  ExchangeNumberBox(exchange, kSignificanceLevel, kSignificanceLevelBox, m_siglevel);
  exchange.Check(kIndependent, m_independent);
  exchange.Text(kThresholdLabel, m_trlabel);
  exchange.Text(kProgress, m_progress);
  exchange.Text(kElapsed, m_elapsed);
}

void MultiTraitScanForm::OnInitialUpdate() {
  // The window keeps its own share of the data set, so its runs go on with this one even if the
  // document's pointer changes later.
  data_ = Doc().m_pSrcData;
  pairwise_ = Doc().m_mtpairwise == 1;
  m_rltfile =
      Doc().m_workdir + "/" + MultiTraitResultName(Doc().m_srcpath, setup_.method, Doc().m_mtcode);
  const int traits = data_ ? data_->m_traitCount : 0;
  // Each pair owns three consecutive thresholds, so three pairs give 9 entries. A joint analysis
  // of a data set with 4 traits gives 5: entry 0 for all traits, then one per trait.
  const std::size_t entries = pairwise_ ? 3 * Doc().m_mtpairs.size() : traits + 1;
  m_thresholds.assign(entries, kDefaultThreshold);
  InitMtControls();
}

// Puts the controls into their idle state, both when the window opens and after each run. The
// thresholds are kept, but the chromosome and trait choices go back to the first item.
void MultiTraitScanForm::InitMtControls() {
  if (data_) data_->MarkSelectedTraitNames();
  FillChromosomeList(Combo(kChromosomeList), data_.get());
  // The window maps the selected traits together; it lists no single one.
  ui::ComboBox& traits = Combo(kTraitList);
  traits.ResetContent();
  traits.AddString(pairwise_ ? "All Traits (pariwise)" : "All Traits");
  Spin(kWalkSpin).SetRange(kTraitSpinLowest, kTraitSpinHighest);
  // The default text form "1.0" would give position 2; this is the inverse of what OnWalkScrolled
  // does.
  Spin(kWalkSpin).SetPos(static_cast<int>(2 * std::atof(m_walkspeed.c_str())));
  m_progress = kInstructions;
  EnableItem(setup_.settings, SettingsAvailable());
  // The thresholds of pairs come from permutations only.
  EnableItem(kManualThreshold, !pairwise_);
  m_traitsel = 0;
  m_chrsel = 0;
  // The fields go to the controls first; UpdateThresholdControls then reads the trait list and
  // overwrites the threshold and its label.
  UpdateData(false);
  UpdateThresholdControls();
}

void MultiTraitScanForm::UpdateThresholdControls() {
  // The trait list has a single item, so entry 0 is the one shown; in pairwise mode that is the
  // first of the first pair's three thresholds.
  m_threshold = m_thresholds.empty() ? kDefaultThreshold : m_thresholds[0];
  m_trlabel = Combo(kTraitList).ItemText(0);
  const bool by_permutations = m_thrmode == 1;
  EnableThresholdMode(*this, by_permutations);
  EnableItem(kAssignToAll, !by_permutations);
  // Only the threshold's own controls: a value typed elsewhere stays.
  ui::DataExchange exchange(*this, false);
  exchange.Double(kThreshold, m_threshold);
  exchange.Text(kThresholdLabel, m_trlabel);
}

void MultiTraitScanForm::OnThresholdEdited() {
  // With the list's one item chosen, this stores into entry 0, the entry that
  // UpdateThresholdControls shows.
  if (UpdateData(true) && !m_thresholds.empty()) m_thresholds[m_traitsel] = m_threshold;
}

void MultiTraitScanForm::OnWalkScrolled(int position) {
  m_walkspeed = WalkSpeedText(position);
  SetItemText(kWalk, m_walkspeed);
}

void MultiTraitScanForm::OnAssignToAll() {
  if (UpdateData(true)) AssignToAll(m_threshold, m_thresholds);
}

void MultiTraitScanForm::OnResultFile() {
  if (!UpdateData(true)) return;
  if (std::optional<std::string> path = ChooseResultFile(m_rltfile)) {
    m_rltfile = *path;
    SetItemText(kResultFile, m_rltfile);
  }
}

// The close button is left enabled during a run, because OnClose then serves as Cancel; only its
// text changes.
void MultiTraitScanForm::EnableRunControls(bool on) {
  for (int id : {kResultFileButton, setup_.settings, kWalkSpin, kChromosomeList, kTraitList,
                 setup_.start, kManualThreshold, kPermutationStart, kPermutationThreshold})
    EnableItem(id, on);
  SetItemText(setup_.close, on ? "Close" : "Cancel");
}

// Returns true only when run_spec_ is complete and can be started. Both the mapping run and the
// permutation test go through here, so neither can start with unchecked values.
bool MultiTraitScanForm::PrepareRun() {
  if (!UpdateData(true) || !data_) return false;
  const int chromosome = Combo(kChromosomeList).GetCurSel();
  if (!ChoiceHasScanPosition(*data_, chromosome, ScanPositionRule::kEngineTestPositions))
    return false;
  // Starting from an empty spec keeps pairs and settings of an earlier run from leaking into this
  // one.
  run_spec_ = MultiTraitRun();
  run_spec_.method = setup_.method;
  run_spec_.result_path = m_rltfile;
  run_spec_.chromosome = chromosome;
  m_chrsel = run_spec_.chromosome;
  run_spec_.hypothesis_code = Doc().m_mtcode;
  run_spec_.settings.walk = m_walkspeed;
  run_spec_.traits = SelectedTraits(*data_);
  if (pairwise_) run_spec_.pairs = Doc().m_mtpairs;
  run_spec_.permutations = m_permnum;
  run_spec_.independent = m_independent;
  // This comes after the walk speed is set, which the composite window preserves, and before the
  // obstacle check, which examines the finished spec.
  TakeRunSettings(run_spec_);
  // Traits whose fits would fail are refused before anything runs; two at a
  // time, only the pairs they keep from being mapped, while one is left.
  const MultiTraitObstacles obstacles = MultiTraitMappingObstacles(*data_, run_spec_);
  // A joint run needs all its traits, so any obstacle ends it. A pairwise run goes on with the
  // pairs that can be mapped, after telling the user which are left out.
  if (!obstacles.text.empty()) {
    if (!run_spec_.Pairwise() || obstacles.mappable_pairs.empty()) {
      platform::MessageBox(obstacles.text + kChooseOtherTraits);
      return false;
    }
    platform::MessageBox(obstacles.text +
                         LeftOutPairsText(Doc().m_mtpairs, obstacles.mappable_pairs));
    // Only the run's pairs shrink; the document's list stays whole, since RunEntries finds each
    // pair's thresholds by its place there.
    run_spec_.pairs = obstacles.mappable_pairs;
  }
  // The timer reads these counters, so they must not still show the previous run's position.
  progress_->pair.store(0);
  progress_->replication.store(0);
  return true;
}

void MultiTraitScanForm::OnStart() {
  // A run refused for its values or its chromosome asks nothing.
  if (!PrepareRun()) return;
  // Opening the file for reading serves as the test that it exists.
  if (std::ifstream(m_rltfile)) {
    if (platform::MessageBox("The file exist, do you want to overwriter it?  ", "Veltrixpad",
                             platform::MB_YESNO) != platform::IDYES) {
      return;
    }
  }
  EnableRunControls(false);
  // A progress file left by an earlier run would otherwise be shown by OnTimer until the engine
  // writes a new one.
  if (setup_.method == MappingMethod::kComposite) DeleteQuietly(kJointscanProgressFile);
  if (!CreateMultiTraitResult(m_rltfile, setup_.title_line_end)) {
    platform::MessageBox(CannotCreateFileMessage(m_rltfile));
    return;
  }
  // The work captures the spec by value and pointers to the data and progress, not the form, so it
  // doesn't read fields the user may edit meanwhile. The drivers are captured by reference and
  // must outlive the run.
  run_.Start(
      kMappingRun,
      [&drivers = drivers_, data = data_, spec = run_spec_,
       progress = progress_](const ScanRunControl& control) {
        RunMultiTraitMapping(drivers, *data, spec, control, *progress);
      },
      [this](const WorkingRunEnding& ending) { OnRunDone(ending); }, CofactorEditor());
}

void MultiTraitScanForm::EndRunControls() {
  m_elapsed.clear();
  SetItemText(kElapsed, m_elapsed);
  EnableRunControls(true);
  // The box stays off until InitMtControls, which both completion handlers call later, sets it by
  // the threshold mode.
  EnableItem(kThreshold, false);
  if (setup_.method == MappingMethod::kComposite) DeleteQuietly(kStepscanProgressFile);
  DeleteQuietly(kJointscanProgressFile);
}

void MultiTraitScanForm::OnRunDone(const WorkingRunEnding& ending) {
  // The order matters: failed fits are dropped before anything is appended, and the graph opens
  // only on a completed file.
  EndRunControls();
  // A stopped run is dropped: its pieces stay where Jointscan wrote them.
  if (!ending.stopped && !ending.Failed() && !DropFailedFits() && CompleteResult()) {
    platform::Pause(kBeforeResultMs);
    // A run some of whose fits failed says so before its graph.
    Doc().ShowResultGraph(run_spec_.result_path, PartlyFailedMultiTraitMessage);
    platform::Pause(kBeforeResultMs);
    ListResultInTree();
  }
  // Needed however the run ended: EnableRunControls(true) also switched on the settings button and
  // the typed-threshold choice, which may not be available here.
  InitMtControls();
}

// True means that no fit succeeded and the run's files are gone, including the result file that
// OnStart had created with its title; the caller must then not complete or show it.
bool MultiTraitScanForm::DropFailedFits() {
  if (!EveryMultiTraitFitFailed(run_spec_)) return false;
  DeleteMultiTraitPieces(run_spec_);
  DeleteQuietly(run_spec_.result_path);
  platform::MessageBox(FormatText(kEveryFitFailed, run_spec_.result_path.c_str()));
  return true;
}

bool MultiTraitScanForm::CompleteResult() {
  platform::Pause(kBeforeResultMs);
  // Append mode keeps the title lines written by OnStart; the pieces follow them, and the
  // information block comes last.
  std::ofstream result(run_spec_.result_path, std::ios::binary | std::ios::app);
  if (!result) {
    platform::MessageBox(CannotCreateFileMessage(run_spec_.result_path));
    return false;
  }
  AppendMultiTraitPieces(result, run_spec_);
  WriteQrtMultiTraitInfo(result, *data_, run_spec_, RunThresholds());
  // The stream's state also covers the writes above, so a failed write keeps the graph from
  // opening.
  return static_cast<bool>(result);
}

// Lists the places in m_thresholds that the run uses, in the run's own order. With selected pairs
// (0,1), (0,2), (1,2) and only the first and last mapped, the result is 0, 1, 2, 6, 7, 8.
std::vector<std::size_t> MultiTraitScanForm::RunEntries() const {
  std::vector<std::size_t> entries;
  if (!run_spec_.Pairwise()) {
    for (std::size_t entry = 0; entry < m_thresholds.size(); ++entry) entries.push_back(entry);
    return entries;
  }
  const std::vector<std::pair<int, int>>& all = Doc().m_mtpairs;
  for (const std::pair<int, int>& pair : run_spec_.pairs) {
    // The place in the full list counts, not the place in the run. A pair not found would give
    // entries past the table's end, which the callers check for.
    const auto j = static_cast<std::size_t>(std::find(all.begin(), all.end(), pair) - all.begin());
    for (std::size_t c = 0; c < 3; ++c) entries.push_back(3 * j + c);
  }
  return entries;
}

std::vector<double> MultiTraitScanForm::RunThresholds() const {
  std::vector<double> thresholds;
  for (const std::size_t entry : RunEntries())
    thresholds.push_back(entry < m_thresholds.size() ? m_thresholds[entry] : kDefaultThreshold);
  return thresholds;
}

// The reverse of RunThresholds: value k goes back to the entry it was read from. Entries of pairs
// left out of the run aren't touched.
void MultiTraitScanForm::KeepRunThresholds(const std::vector<double>& thresholds) {
  const std::vector<std::size_t> entries = RunEntries();
  for (std::size_t k = 0; k < entries.size() && k < thresholds.size(); ++k)
    if (entries[k] < m_thresholds.size()) m_thresholds[entries[k]] = thresholds[k];
}

void MultiTraitScanForm::ListResultInTree() {
  CVeltrixpadDoc& doc = Doc();
  // The document's result list is filled with this one file before the command that shows it is
  // posted.
  doc.m_rltnum = 1;
  doc.m_rltgroup[0] = kResultGroup;
  doc.m_rltpath[0] = run_spec_.result_path;
  doc.m_rlttext[0] = ReadTextFileShowingErrors(run_spec_.result_path);
  doc.PostTreeCommand(kTreeAddResultList);
}

void MultiTraitScanForm::OnPermutationStart() {
  if (!PrepareRun()) return;
  // The level is kept for OnPermutationDone, because its box isn't disabled during the run and
  // leaving it updates m_siglevel.
  run_level_ = m_siglevel;
  EnableRunControls(false);
  run_.Start(
      kPermutationRun,
      [&drivers = drivers_, data = data_, spec = run_spec_, progress = progress_,
       outcome = outcome_](const ScanRunControl& control) {
        RunMultiTraitPermutations(drivers, *data, spec, control, *progress, *outcome);
      },
      [this](const WorkingRunEnding& ending) { OnPermutationDone(ending); });
}

void MultiTraitScanForm::OnPermutationDone(const WorkingRunEnding& ending) {
  EndRunControls();
  std::string said;
  if (!ending.Failed() && !ending.program_ends) {
    // A test that the user stopped changes the thresholds of the tables
    // whose replications all finished, and opens no report.
    if (!ending.stopped) {
      platform::Pause(kBeforeReportMs);
      Doc().OpenFileOfType(outcome_->report_path, kOtherFileKind, LoadProgress::kShown);
    }
    // The current values go in, in run order, so that a table without a new threshold can keep its
    // old one; KeepRunThresholds then writes the list back.
    std::vector<double> thresholds = RunThresholds();
    const bool taken =
        TakeMultiTraitThresholds(run_spec_, outcome_->tables, run_level_, thresholds);
    KeepRunThresholds(thresholds);
    said = PermutationTestEndText(
        ending.stopped ? StoppedMultiTraitMessage(run_spec_, *outcome_) : std::string(), taken,
        run_spec_.permutations, run_level_);
  }
  // The controls show the new thresholds before the message appears. A failed test, or one that
  // ends the program, changes none and says nothing.
  InitMtControls();
  if (!said.empty()) platform::MessageBox(said);
}

// When idle, the trait selection is cleared before the names are marked again, so the marks go
// with it. During a run the window stays open and a stop is requested; the completion handler
// resets the controls later.
void MultiTraitScanForm::OnClose() {
  if (!run_.IsActive()) {
    if (data_) {
      data_->ClearTraitSelection();
      data_->MarkSelectedTraitNames();
    }
    Doc().ReturnToHomeView();
    return;
  }
  run_.AskToEndProgram();
  run_.RequestStop();
}

void MultiTraitScanForm::OnTimer(int timer_id) {
  if (!run_.IsTick(timer_id)) return;
  m_elapsed = run_.ElapsedLabel();
  // The worker advances the pair counter while this runs on the form's side, hence the atomic
  // load.
  const std::string pair_text = pairwise_ ? CurrentPairText(run_spec_, progress_->pair.load()) : "";
  const std::string jointscan = ReadTextFileChars(kJointscanProgressFile);
  // The timer's id tells which kind of run is working; Stepscan's file matters only for composite
  // mapping.
  if (timer_id == kMappingRun.timer_id) {
    const std::string stepscan = setup_.method == MappingMethod::kComposite
                                     ? ReadTextFileChars(kStepscanProgressFile)
                                     : std::string();
    m_progress = MultiTraitMappingProgress(setup_.method, pair_text, jointscan, stepscan);
  } else {
    m_progress = MultiTraitPermutationProgress(
        setup_.method, pair_text, progress_->replication.load(), run_spec_.permutations, jointscan);
  }
  // Only these two labels are written; UpdateData(false) would also overwrite text the user is
  // typing in a box.
  SetItemText(kElapsed, m_elapsed);
  SetItemText(kProgress, m_progress);
}
