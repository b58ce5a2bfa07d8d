/*
 * Runs the single marker analysis as soon as the window opens, then shows its tables one trait at
 * a time. OnInitialUpdate lets the user choose other traits and starts the work; OnRunDone finds
 * the reports and enables the controls. With more than kTraitWindowSize traits each table is read
 * from the report file when it is needed, otherwise from text kept in memory. Graphic starts a
 * second run on the same run_, which converts the report into a result file. Close is disabled
 * during both runs.
 */
#include "app/scan/single_marker_window.h"

#include <algorithm>
#include <fstream>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/other_trait_marks.h"
#include "analyses/scan/single_marker_result.h"
#include "analyses/scan/single_marker_run.h"
#include "app/scan/other_trait_select_dlg.h"
#include "app/shell/document.h"
#include "app/shell/user_errors.h"
#include "app/shell/window_registry.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/text_checks.h"
#include "foundation/whole_file.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

constexpr int kBeforeOpeningReportMs = 300;
constexpr int kBeforeReportGraphMs = 300;

// The numbers (from 1) of the other traits marked with "+", joined by ",".
std::string MarkedOtherTraits(const CSourceData& data) {
  std::string list;
  for (int o = 0; o < data.m_otherTraitCount; ++o) {
    // With the second and fifth names marked the result is "2,5", which the dialog takes as its
    // preset list.
    if (!data.m_otherTraits[o].m_name.starts_with("+")) continue;
    if (!list.empty()) list += ",";
    list += std::to_string(o + 1);
  }
  return list;
}

}  // namespace

// The document and the drivers are held by reference, so both must outlive the window.
CVeltrixpadForm1View::CVeltrixpadForm1View(CVeltrixpadDoc& doc, const EngineDrivers& drivers)
    : FormView(resources::kSingleMarkerForm), doc_(doc), drivers_(drivers), run_(*this, doc) {
  using ui::Notify;
  OnNotification(kTraitList, Notify::kSelChange, [this] { OnTraitChanged(); });
  OnNotification(kViewReport, Notify::kClicked, [this] { OnViewReport(); });
  OnNotification(kViewSummary, Notify::kClicked, [this] { OnViewSummary(); });
  OnNotification(kGraphic, Notify::kClicked, [this] { OnGraphic(); });
  OnNotification(kClose, Notify::kClicked, [this] { OnClose(); });
}

void CVeltrixpadForm1View::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kReport, m_report);
  exchange.Text(kStatus, m_status);
}

void CVeltrixpadForm1View::OnInitialUpdate() {
  ui::Font table;
  table.face = "Monospace";
  // A fixed-width font keeps the columns of the report table aligned.
  Item(kReport).SetFont(table);
  // The analysis and its report paths use the data set and source path taken here, and do not ask
  // the document again.
  data_ = Doc().m_pSrcData;
  source_path_ = Doc().m_srcpath;
  EnableReportControls(false);
  if (!data_) return;
  m_largeData = data_->m_traitCount > kTraitWindowSize ? 1 : 0;
  // The choice must be settled before the run starts, because the work takes its own copy of the
  // flags.
  ChooseOtherTraits(*data_);
  ShowStatus(true);
  EnableItem(kClose, false);
  // The work captures the source path, trait file and flags by value, so it reads no window fields
  // from the worker. Only the drivers go by reference.
  run_.Start(
      kAnalysisRun,
      [&drivers = drivers_, data = data_, source = source_path_,
       trait_file = data_->m_traitFile, flags = m_otraitFlags](
          const ScanRunControl& control) {
        RunSingleMarkerAnalysis(drivers, *data, source, trait_file, control);
        // Each marker's R2 for every trait: a regression per marker and
        // trait, too long for the window's thread on large data sets.
        data->ComputeMarkerTestsWithCovariates(flags);
      },
      [this](const WorkingRunEnding& ending) { OnRunDone(ending); });
}

void CVeltrixpadForm1View::ChooseOtherTraits(CSourceData& data) {
  // One element more than there are other traits, so data() points to a real element even when
  // there are none.
  m_otraitFlags.assign(static_cast<std::size_t>(data.m_otherTraitCount) + 1, 0);
  if (data.m_otherTraitCount > 0) {
    COtherTraitSelectDlg dialog(this);
    dialog.m_pData = &data;
    dialog.m_list = MarkedOtherTraits(data);
    // Cancel chooses none: every mark goes.
    m_otraitText = dialog.DoModal() == platform::IDOK ? dialog.m_list : "";
  }
  ParseRangeList(m_otraitText, data.m_otherTraitCount, m_otraitFlags.data());
  m_otraitCount = static_cast<int>(std::count(m_otraitFlags.begin(), m_otraitFlags.end(), 1));
  // Puts the choice into the marks on the names, which MarkedOtherTraits reads when the window is
  // next opened.
  MarkChosenOtherTraits(data, m_otraitText);
}

// Close is not in this group: it has to work again after a failed run, when these controls stay
// disabled.
void CVeltrixpadForm1View::EnableReportControls(bool on) {
  for (int id : {kViewReport, kViewSummary, kTraitList, kGraphic}) EnableItem(id, on);
}

void CVeltrixpadForm1View::ShowStatus(bool on) {
  m_status.clear();
  SetItemText(kStatus, m_status);
  ShowItem(kStatus, on);
}

void CVeltrixpadForm1View::OnRunDone(const WorkingRunEnding& ending) {
  ShowStatus(false);
  EnableItem(kClose);
  // A failed run has no report to show, so the window is left with Close as its way out.
  if (ending.Failed()) return;
  m_reportPath = SingleMarkerReportPath(source_path_);
  m_summaryPath = DataSummaryPath(source_path_);
  // A large data set leaves both texts empty; SelectedTable and OnViewSummary then go to the files
  // by path.
  if (m_largeData == 0) {
    m_reportText = ReadTextFileShowingErrors(m_reportPath);
    m_summaryText = ReadTextFileShowingErrors(m_summaryPath);
  }
  EnableReportControls(true);
  ui::ComboBox& traits = Combo(kTraitList);
  traits.ResetContent();
  for (int t = 0; t < data_->m_traitCount; ++t)
    traits.AddString(FormatText("Trait%d -- %s", t + 1, data_->TraitName(t).c_str()));
  // The selection must be set before SelectedTable is called, since that reads the trait from the
  // list.
  traits.SetCurSel(0);
  m_traitText = traits.ItemText(0);
  m_report = SelectedTable();
  UpdateData(false);
  // Their tables show no effect; the user learns why.
  const std::string unmappable = UnmappableTraitLines(*data_, 0, data_->m_traitCount - 1);
  if (!unmappable.empty()) platform::MessageBox(unmappable);
}

// A negative index, meaning no selection, counts as the first trait.
int CVeltrixpadForm1View::SelectedTrait() { return std::max(0, Combo(kTraitList).GetCurSel()); }

std::string CVeltrixpadForm1View::SelectedTable() {
  if (m_largeData != 0) return ShowSingleMarkerTraitFromFile(m_reportPath, SelectedTrait());
  return ShowSingleMarkerTrait(m_reportText, *data_, SelectedTrait(), m_otraitCount);
}

void CVeltrixpadForm1View::OnTraitChanged() {
  m_report = SelectedTable();
  m_traitText = Combo(kTraitList).SelectedText();
  SetItemText(kReport, m_report);
}

void CVeltrixpadForm1View::OnViewReport() {
  // The editor opens a file, not a text, so the table is written out first; the editor is shown
  // only when that step reports success.
  if (ShowingUserErrors([&] { WriteTextFile(SelectedTable(), kShownReportFile); }))
    Doc().ShowInTextEditor(kShownReportFile);
}

void CVeltrixpadForm1View::OnViewSummary() {
  const int trait = SelectedTrait();
  const std::string summary =
      m_largeData != 0 ? ExtractTraitSummaryFromFile(m_summaryPath, trait, data_->m_traitCount)
                       : ExtractTraitSummary(m_summaryText, trait, data_->m_traitCount);
  if (ShowingUserErrors([&] { WriteTextFile(summary, kShownSummaryFile); }))
    Doc().ShowInTextEditor(kShownSummaryFile);
}

void CVeltrixpadForm1View::OnGraphic() {
  ui::FileDialogRequest request;
  request.save = true;
  request.default_extension = "qrt";
  request.initial_name = GetPathPart(Doc().m_filepath, 2) + "-O.qrt";
  request.filters = {{"Mapping Result Files (*.qrt)", "*.qrt"}, {"All Files (*.*)", "*.*"}};
  request.overwrite_prompt = true;
  const std::optional<std::string> path = ui::ChooseSaveFile(request);
  if (!path) return;
  // Opening the file here reports a path that cannot be written before any control is disabled or
  // a run started.
  std::ofstream file(*path, std::ios::binary | std::ios::trunc);
  if (!file) {
    platform::MessageBox(CannotCreateFileMessage(*path));
    return;
  }
  graphic_path_ = *path;
  EnableItem(kGraphic, false);
  EnableItem(kClose, false);
  ShowStatus(true);
  WriteSingleMarkerResultHead(file, *data_);
  // The head must be written and the file closed before the run starts, because the work reopens
  // the same path in append mode and adds the converted tables after it.
  file.close();
  const bool from_file = m_largeData != 0;
  // The captured report is a path for a large data set and the whole report text for a small one;
  // from_file tells the converter which it has been given.
  run_.Start(
      kGraphicRun,
      [data = data_, output = graphic_path_, report = from_file ? m_reportPath : m_reportText,
       from_file](const ScanRunControl& control) {
        std::ofstream result(output, std::ios::binary | std::ios::app);
        ConvertSingleMarkerToQrt(result, *data, report, from_file, control);
        // A stream that failed to open is still in its failed state here, so one test after the
        // conversion covers that case too. Throwing passes the message to the run.
        if (!result) {
          throw ScanRunError(CannotCreateFileMessage(output));
        }
      },
      [this](const WorkingRunEnding& ending) { OnGraphicDone(ending); });
}

void CVeltrixpadForm1View::OnGraphicDone(const WorkingRunEnding& ending) {
  ShowStatus(false);
  EnableItem(kGraphic);
  EnableItem(kClose);
  // For a large data set the result file is written but neither loaded nor graphed.
  if (ending.Failed() || m_largeData != 0) return;
  platform::Pause(kBeforeOpeningReportMs);
  Doc().OpenFileOfType(graphic_path_, kResultFileKind, LoadProgress::kShown);
  platform::Pause(kBeforeReportGraphMs);
  Doc().ShowResultGraph(graphic_path_);
}

void CVeltrixpadForm1View::OnTimer(int timer_id) {
  if (!run_.IsTick(timer_id)) return;
  const std::string status = run_.Status();
  // The sign of blink_ flips at each tick, so a status "x" alternates between " _*x*_" and "
  // *_x_*". It must start nonzero, or the text would stay in the second form.
  m_status = blink_ < 0 ? " _*" + status + "*_" : " *_" + status + "_*";
  blink_ = -blink_;
  SetItemText(kStatus, m_status);
}

void CVeltrixpadForm1View::OnClose() {
  // Close is disabled while a run works; a window that is closed another way
  // waits for its run (WorkingRun).
  if (!run_.IsActive()) Doc().ReturnToHomeView();
}

void RegisterSingleMarkerWindow(WindowRegistry& registry, const EngineDrivers& drivers) {
  // Each call makes a new window for the given document; the drivers are captured by reference and
  // must outlive the windows.
  registry.RegisterForm(FormSlot::kSingleMarker, [&drivers](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm1View>(doc, drivers);
  });
}
