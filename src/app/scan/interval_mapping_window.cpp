/*
 * Runs one window's mapping and permutation tests along three paths: the base form's engine runs,
 * a category path chosen by the document's method code, and a half-sib path chosen by the data
 * set. A start handler checks the form, fills a run record and passes it to the worker, and a
 * completion handler brings the controls back, takes over the results and resets the form last.
 * The category and half-sib paths share progress records and permutation maxima with their worker
 * through shared pointers. The category flag is tested before the half-sib one, so it wins where
 * both hold.
 */
#include "app/scan/interval_mapping_window.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "analyses/category/category_trait_data.h"
#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/other_trait_marks.h"
#include "analyses/scan/permutation_thresholds.h"
#include "app/scan/other_trait_select_dlg.h"
#include "app/scan/scan_form_controls.h"
#include "app/shell/document.h"
#include "app/shell/user_errors.h"
#include "app/shell/window_registry.h"
#include "dataset/half_sib_grid_absence.h"
#include "dataset/half_sib_grid_reader.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"
#include "results/qrt_info_block.h"

namespace ui = platform::ui;

CVeltrixpadForm5View::CVeltrixpadForm5View(CVeltrixpadDoc& doc, const EngineDrivers& drivers)
    : IntervalScanForm(resources::kImForm, {kStart, kClose, kOtherTraits, ""}, doc, drivers) {
  using ui::Notify;
  // The base constructor binds the close button and the permutation button, so only the two
  // buttons handled here alone are bound.
  OnNotification(kStart, Notify::kClicked, [this] { OnStart(); });
  OnNotification(kOtherTraits, Notify::kClicked, [this] { OnOtherTraits(); });
}

namespace {

constexpr int kBeforeInfoBlockMs = 200;
constexpr int kBeforeThresholdsMs = 300;

}  // namespace

// The category flag must be set before InitializeForm, which calls the overrides of TraitCount,
// FillTraitList and SettingsInstruction. Those branch on the flag, and the threshold table gets
// its size from the trait count they give.
void CVeltrixpadForm5View::OnInitialUpdate() {
  Doc().m_runstate = 0;
  category_ = Doc().m_method == kCategoryMethod;
  InitializeForm(MappingMethod::kInterval);
  if (category_) {
    // These lines replace what InitializeForm has just set. With m_largeData at 0,
    // OpenMappingResult takes its graph branch however many traits there are. The name is written
    // to its control separately because the form has already shown the earlier one.
    m_largeData = 0;
    m_resultFile = Doc().m_workdir + "/" + CategoryImResultName(Doc().m_srcpath);
    SetItemText(kResultFile, m_resultFile);
  }
}

bool CVeltrixpadForm5View::IsHalfSib() const { return Data() && Data()->m_halfSib != 0; }

NumberBoxRule CVeltrixpadForm5View::PermutationTimesBox() const {
  return category_ || IsHalfSib() ? kPermutationTimesBox : IntervalScanForm::PermutationTimesBox();
}

// Category traits are kept among the data set's other traits, so the base form's threshold table,
// labels and hints all follow that count here.
int CVeltrixpadForm5View::TraitCount() const {
  if (!category_) return IntervalScanForm::TraitCount();
  return Data() ? Data()->m_otherTraitCount : 0;
}

void CVeltrixpadForm5View::FillTraitList(ui::ComboBox& traits) const {
  if (!category_) {
    IntervalScanForm::FillTraitList(traits);
    return;
  }
  traits.ResetContent();
  if (!Data()) return;
  const auto& others = Data()->m_otherTraits;
  const int count = TraitCount();
  // A single trait gets no "All Traits" entry, so list index 0 means that trait itself. With no
  // trait the entry is still added, with an empty name, and the list has an item 0 for ResetForm
  // to read.
  if (count < 2) {
    traits.AddString(FormatText("Trait1 -- %s", count > 0 ? others[0].m_name.c_str() : ""));
    return;
  }
  // From here the list index equals the trait number. Three traits give four entries, with index 0
  // for all of them and index 2 for Trait2.
  traits.AddString("All Traits");
  for (int t = 0; t < count; ++t)
    traits.AddString(FormatText("Trait%d -- %s", t + 1, others[t].m_name.c_str()));
}

std::string CVeltrixpadForm5View::SettingsInstruction() const {
  if (!category_) return "\r\n Click <OTriat> to choose other trait(s)\r\n";
  // Category traits have no settings; the individuals their analyses leave
  // out for a missing value are told instead.
  std::string left_out;
  // The data set is tested in the loop condition, so a window without data gets an empty text.
  for (int t = 0; Data() && t < Data()->m_otherTraitCount; ++t) {
    const std::string text = CategoryLeftOutText(*Data(), t);
    if (!text.empty()) left_out += "\r\n " + text;
  }
  return left_out.empty() ? left_out : left_out + "\r\n";
}

bool CVeltrixpadForm5View::SettingsAvailable() const {
  return !category_ && Data() && Data()->m_otherTraitCount >= 1;
}

void CVeltrixpadForm5View::OnOtherTraits() {
  // The dialog receives a plain pointer, and this local shared pointer keeps the data set alive
  // while the dialog is open.
  const std::shared_ptr<CSourceData> data = Data();
  if (!UpdateData(true) || !data) return;
  COtherTraitSelectDlg dialog(this);
  dialog.m_pData = data.get();
  dialog.m_list = m_otraitText;
  // Leaving the dialog without OK changes neither the kept list nor the marks in the data set.
  if (dialog.DoModal() != platform::IDOK) return;
  m_otraitText = dialog.m_list;
  MarkChosenOtherTraits(*data, m_otraitText);
}

void CVeltrixpadForm5View::OnStart() {
  if (category_) {
    StartCategoryMapping();
    return;
  }
  // The grid is checked first, so half-sib data without one is refused with a single message.
  // PrepareRun must come before the overwrite question because it reads the typed path into
  // m_resultFile, and because a "Yes" deletes the old file, which a refused run should leave in
  // place.
  if (!HalfSibGridRead() || !PrepareRun()) return;
  TellHalfSibGridCoverage();
  // The question names the file: the path may have been typed just now.
  if (!AskToOverwrite(FormatText("The file <%s> exist, do you want to overwriter it?  ",
                                 m_resultFile.c_str()))) {
    return;
  }
  EnableRunControls(false);
  // The half-sib scan is the workbench's own; every other run the engine's.
  if (!CreateResultHead("Veltrixpad cannot create the file <%s>. ",
                        IsHalfSib() ? QrtProfiles::kMapScan : QrtProfiles::kEngineScan)) {
    return;
  }
  if (IsHalfSib()) {
    StartHalfSibMapping();
    return;
  }
  StartRun(kMappingRun, RunImTraits, [this](const WorkingRunEnding& ending) { OnRunDone(ending); });
}

// The progress files go however the run ended, but only a normal end opens the result. ResetForm
// comes last because it sets the trait and chromosome selections to 0, and OpenMappingResult still
// needs them.
void CVeltrixpadForm5View::OnRunDone(const WorkingRunEnding& ending) {
  const bool finished = EndRunControls(ending, "");
  DeleteQuietly(kStepscanProgressFile);
  DeleteQuietly(kJointscanProgressFile);
  if (finished) OpenMappingResult(kNamesFromImTraitNames, true);
  ResetForm();
}

std::string CVeltrixpadForm5View::MappingProgress(int current,
                                                  const std::string& intscan_progress) const {
  return ImRunProgress(current, RunSpec().first_trait, RunSpec().last_trait, intscan_progress);
}

void CVeltrixpadForm5View::OnPermutationStart() {
  if (category_) {
    StartCategoryPermutations();
  } else if (IsHalfSib()) {
    StartHalfSibPermutations();
  } else {
    IntervalScanForm::OnPermutationStart();
  }
}

void CVeltrixpadForm5View::OnTimer(int timer_id) {
  // The in-process paths report through a progress record made when the run is prepared. Without
  // such a record the tick goes to the base form, which reads the engine's progress files.
  const bool category = category_ && category_progress_;
  const bool half_sib = !category_ && IsHalfSib() && half_sib_progress_;
  if (!category && !half_sib) {
    IntervalScanForm::OnTimer(timer_id);
    return;
  }
  if (!Run().IsTick(timer_id)) return;
  // The run state is compared and not the timer, since the half-sib runs have timers of their own:
  // 3 for mapping and 4 for permutations.
  const bool permutation = Run().CurrentKind().run_state == kPermutationRun.run_state;
  m_elapsed = Run().ElapsedLabel();
  m_progress = category ? CategoryImProgressText(permutation, *category_progress_)
                        : HalfSibImProgressText(permutation, *half_sib_progress_);
  SetItemText(kElapsed, m_elapsed);
  SetItemText(kProgress, m_progress);
}

std::string CVeltrixpadForm5View::TakeMaxima(const WorkingRunEnding& ending, int first_trait,
                                             int last_trait, int permutations,
                                             double (*round)(double)) {
  // Each row holds one value per finished replicate, so its length is the count to report. A row
  // of 400 values in a test of 1000 means that the trait was stopped after 400.
  std::vector<int> finished;
  for (const std::vector<double>& row : *maxima_) finished.push_back(static_cast<int>(row.size()));
  return TakeTestThresholds(
      first_trait, ThresholdsFromMaxima(*maxima_, permutations, level_, round),
      ending.stopped ? StoppedPermutationMessage(first_trait, last_trait - first_trait + 1,
                                                 finished, permutations)
                     : std::string(),
      permutations, level_);
}

// --- The category path ---

bool CVeltrixpadForm5View::PrepareCategoryRun() {
  // UpdateData goes first because the scan position check reads the chromosome selection it loads.
  // The data set is tested before it is dereferenced.
  if (!UpdateData(true) || !Data() ||
      !ChoiceHasScanPosition(*Data(), m_chromSel, ScanPositionRule::kCategoryWalk)) {
    return false;
  }
  // A new record is filled, so nothing is carried over from the run before. The worker gets a copy
  // of it.
  category_run_ = CategoryImRun();
  category_run_.result_path = m_resultFile;
  category_run_.first_trait = FirstTrait();
  category_run_.last_trait = LastTrait();
  category_run_.chromosome = m_chromSel;
  category_run_.walk = CategoryWalkStep(m_walk);
  category_run_.permutations = m_permTimes;
  // The level is kept apart from its control, which stays editable during a run, so the thresholds
  // are computed for the level the test was started with.
  level_ = m_sigLevel;
  category_progress_ = std::make_shared<CategoryImProgress>();
  return true;
}

void CVeltrixpadForm5View::StartCategoryMapping() {
  if (!PrepareCategoryRun()) return;
  if (!AskToOverwrite(FormatText("The file <%s> exist, do you want to overwriter it?  ",
                                 m_resultFile.c_str()))) {
    return;
  }
  EnableRunControls(false);
  // The capture initialisers are evaluated here, before the worker starts, so its function does
  // not reach into the window for them.
  Run().Start(
      kMappingRun,
      [data = Data(), block = Doc().m_ctdata, run = category_run_,
       progress = category_progress_](const ScanRunControl& control) {
        RunCategoryImTraits(*data, block, run, *progress, control);
      },
      [this](const WorkingRunEnding& ending) { OnCategoryRunDone(ending); });
}

// The information block is appended only after a normal end. The inner braces close the stream,
// which flushes it, before OpenMappingResult opens the same file. The mapping is then remembered
// so that a later permutation test can put new thresholds into its result.
void CVeltrixpadForm5View::OnCategoryRunDone(const WorkingRunEnding& ending) {
  if (EndRunControls(ending, "")) {
    platform::Pause(kBeforeInfoBlockMs);
    {
      std::ofstream file(m_resultFile, std::ios::app | std::ios::binary);
      WriteQrtInfoBlockCategory(file, *Data(), m_traitSel, m_chromSel, m_thresholds,
                                kNamesFromDataSet, 1, QrtProfiles::kMapScan);
    }
    category_mapping_ = CategoryMapping{m_resultFile, m_traitSel};
    OpenMappingResult(kNamesFromDataSet);
  }
  ResetForm();
}

void CVeltrixpadForm5View::StartCategoryPermutations() {
  if (!PrepareCategoryRun()) return;
  EnableRunControls(false);
  // The new vector stays empty until the permutation function returns and its result is assigned
  // as a whole. The completion handler reads it only after that.
  maxima_ = std::make_shared<std::vector<std::vector<double>>>();
  Run().Start(
      kPermutationRun,
      [data = Data(), run = category_run_, progress = category_progress_,
       maxima = maxima_](const ScanRunControl& control) {
        *maxima = RunCategoryImPermutations(*data, run, *progress, control);
      },
      [this](const WorkingRunEnding& ending) { OnCategoryPermutationDone(ending); });
}

void CVeltrixpadForm5View::OnCategoryPermutationDone(const WorkingRunEnding& ending) {
  platform::Pause(kBeforeThresholdsMs);
  const bool finished = EndRunControls(ending, "");
  std::string said;
  // A test stopped by the user still yields thresholds for the traits it completed. A failed one
  // skips this step and leaves the table of thresholds as it was.
  if (finished || StoppedByUser(ending)) {
    said = TakeMaxima(ending, category_run_.first_trait, category_run_.last_trait,
                      category_run_.permutations, RoundToHundredths);
  }
  // The thresholds must be taken first, because the result file is rewritten from m_thresholds.
  // The message waits until ResetForm has put the new values on the form.
  if (finished) ShowMappingWithNewThresholds();
  maxima_.reset();
  ResetForm();
  if (!said.empty()) platform::MessageBox(said);
}

void CVeltrixpadForm5View::ShowMappingWithNewThresholds() {
  // Only the result of this window's last finished category mapping is updated, and only if the
  // test was run for the same path and the file still exists. After mapping to one file, a test
  // started with another file name changes nothing here.
  if (!category_mapping_ || category_mapping_->path != category_run_.result_path ||
      !std::filesystem::exists(category_mapping_->path)) {
    return;
  }
  bool rewritten = false;
  if (ShowingUserErrors([&] {
        // The selection kept from the mapping is used, since ResetForm has set m_traitSel back to
        // 0 in the meantime and the user may have chosen another trait.
        rewritten = RewriteQrtThresholdLine(category_mapping_->path, *Data(),
                                            category_mapping_->trait_selection, m_thresholds, 1);
      }) &&
      rewritten) {
    OpenMappingResult(kNamesFromDataSet);
  }
}

// --- The half-sib path ---

void CVeltrixpadForm5View::PrepareHalfSibRun(int permutations) {
  // The trait range and the chromosome come from RunSpec(), so PrepareRun must have succeeded
  // before this is called.
  half_sib_run_ = HalfSibImRun();
  half_sib_run_.result_path = m_resultFile;
  half_sib_run_.first_trait = RunSpec().first_trait;
  half_sib_run_.last_trait = RunSpec().last_trait;
  half_sib_run_.walk = std::atof(m_walk.c_str());
  half_sib_run_.chromosome = RunSpec().chromosome;
  half_sib_run_.permutations = permutations;
  half_sib_progress_ = std::make_shared<HalfSibImProgress>();
}

void CVeltrixpadForm5View::StartHalfSibMapping() {
  // Zero permutations mark this as a plain mapping run. OnStart has already made the checks and
  // written the head of the result file.
  PrepareHalfSibRun(0);
  Run().Start(
      kHalfSibMappingRun,
      [data = Data(), run = half_sib_run_,
       progress = half_sib_progress_](const ScanRunControl& control) {
        RunHalfSibImTraits(*data, run, *progress, control);
      },
      [this](const WorkingRunEnding& ending) {
        if (EndRunControls(ending, "")) OpenMappingResult(kNamesFromDataSet);
        ResetForm();
      });
}

bool CVeltrixpadForm5View::HalfSibGridRead() const {
  // Other data needs no grid and passes, so OnStart can ask without knowing the kind of data.
  if (!IsHalfSib()) return true;
  const std::string missing = MissingHalfSibGridMessage(*Data());
  if (!missing.empty()) platform::MessageBox(missing);
  return missing.empty();
}

void CVeltrixpadForm5View::TellHalfSibGridCoverage() const {
  // This only informs: the run goes on after the box is closed. Callers use it after PrepareRun,
  // so a refused run shows no coverage note.
  if (!IsHalfSib()) return;
  if (const std::string note = HalfSibGridCoverageNote(*Data()); !note.empty())
    platform::MessageBox(note);
}

void CVeltrixpadForm5View::StartHalfSibPermutations() {
  if (!HalfSibGridRead() || !PrepareRun(true)) return;
  TellHalfSibGridCoverage();
  EnableRunControls(false);
  // The number of replicates is copied into the run record here, and the completion handler reads
  // it from there, because its edit box is not disabled during the run.
  PrepareHalfSibRun(m_permTimes);
  level_ = m_sigLevel;
  maxima_ = std::make_shared<std::vector<std::vector<double>>>();
  Run().Start(
      kHalfSibPermutationRun,
      [data = Data(), run = half_sib_run_, progress = half_sib_progress_,
       maxima = maxima_](const ScanRunControl& control) {
        *maxima = RunHalfSibImPermutations(*data, run, *progress, control);
      },
      [this](const WorkingRunEnding& ending) { OnHalfSibPermutationDone(ending); });
}

void CVeltrixpadForm5View::OnHalfSibPermutationDone(const WorkingRunEnding& ending) {
  const bool finished = EndRunControls(ending, "");
  // The table is opened only when every replicate was run. Its name comes from the path stored in
  // the run record, not from the edit box, which may have changed since.
  if (finished) {
    platform::Pause(kBeforeThresholdsMs);
    Doc().OpenFileOfType(PermutationTableName(half_sib_run_.result_path), kOtherFileKind,
                         LoadProgress::kShown);
  }
  std::string said;
  if (finished || StoppedByUser(ending)) {
    said = TakeMaxima(ending, half_sib_run_.first_trait, half_sib_run_.last_trait,
                      half_sib_run_.permutations, RoundToTenths);
  }
  maxima_.reset();
  ResetForm();
  if (!said.empty()) platform::MessageBox(said);
}

void RegisterImWindow(WindowRegistry& registry, const EngineDrivers& drivers) {
  // The document is supplied when the form is made, so one registration serves each later window.
  registry.RegisterForm(FormSlot::kIm, [&drivers](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm5View>(doc, drivers);
  });
}
