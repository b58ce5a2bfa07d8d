/*
 * Finds a starting list of QTL for a model and lets the user correct it. A stepwise method goes
 * from OnCriterion to OnStart, runs on the worker and comes back through a posted message to
 * OnSearchDone; a result file goes from OnCriterion to TakeResultFile; the MIM forward search just
 * enables OK. Searches that find something end in ShowFoundQtl, which fills the grid from m_qtl,
 * where column c stands for m_qtl[c - 1]. The worker fills the trace or the category result, which
 * the dialog reads only after the completion message.
 */
#include "app/mim/create_new_mim_model_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analyses/mim_workbench/scan_peak_report.h"
#include "analyses/mim_workbench/stepwise_control_file.h"
#include "app/mim/mim_model_grid.h"
#include "app/mim/model_selection_criterion_dlgs.h"
#include "app/shell/number_boxes.h"
#include "app/shell/user_errors.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/flex_grid.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"

namespace ui = platform::ui;

namespace {

constexpr int kPositionRow = 1;
constexpr int kChromosomeRow = 2;
// Wider than the 1150 twips the grid was drawn with, so that "Position(cM)" and
// "Chromosome" fit at the toolkit's default font.
constexpr int kLabelColumnTwips = 1500;
// The limit of a position typed for a QTL whose chromosome is unknown.
constexpr double kUnknownChromosomeLimit = 200.0;

}  // namespace

// For 160 individuals, 2 * sqrt(160) is 25.3, cut to 25; an F2-type cross halves that to 12, again
// rounding down.
int DefaultMaxQtlCount(const CSourceData& data) {
  const int count = static_cast<int>(2.0 * std::sqrt(static_cast<double>(data.m_sampleSize)));
  return data.IsF2TypeCross() != 0 ? count / 2 : count;
}

CNewMimModelDlg::CNewMimModelDlg(ui::Window* owner)
    : Dialog(resources::kCreateNewMimModelDialog, owner) {
  for (int id : kMethodRadios) OnNotification(id, ui::Notify::kClicked, [this] { OnMethodChanged(); });
  OnNotification(kCriterion, ui::Notify::kClicked, [this] { OnCriterion(); });
  OnNotification(kStart, ui::Notify::kClicked, [this] { OnStart(); });
  OnNotification(kOpenResultFile, ui::Notify::kClicked, [this] { OnOpenQtlResultFile(); });
  OnNotification(kAddQtl, ui::Notify::kClicked, [this] { OnAddQtl(); });
  OnNotification(kDelQtl, ui::Notify::kClicked, [this] { OnDelQtl(); });
  OnNotification(kCellUpdate, ui::Notify::kClicked, [this] { OnCellUpdate(); });
  OnNotification(kGrid, ui::Notify::kGridClick, [this] { OnGridClick(); });
  OnMessage(kSearchDoneMessage, [this](std::intptr_t, std::intptr_t) { OnSearchDone(); });
  // Lets a stepwise selection see the cancel flag that OnCancel and the destructor set.
  progress_.stopRequested = [this] { return worker_.Cancel() != 0; };
}

CNewMimModelDlg::~CNewMimModelDlg() { worker_.SetCancel(1); }

void CNewMimModelDlg::DoDataExchange(ui::DataExchange& exchange) {
  // The radio's place in the group becomes the method number, so kMethodRadios must keep the order
  // of the method constants.
  exchange.Radio(kMethodRadios[0], m_method);
  exchange.Text(kCellEdit, m_cellText);
  exchange.Text(kPrompt, m_prompt);
}

bool CNewMimModelDlg::OnInitDialog() {
  m_qtl.clear();
  m_pairs.clear();
  highlight_ = {};
  const int individuals = m_pData->m_sampleSize;
  // The bound is cut to a whole number: 101 markers give 121, so 121 individuals still allow
  // backward selection and 120 do not.
  const int markers = m_pData->GetTotalMarkerCount();
  // Backward elimination starts from every marker at once.
  if (individuals < static_cast<int>(1.2 * markers)) EnableItem(kMethodRadios[kBackward], false);
  if (m_categoryMode == 1) {
    for (int method : {kForwardBackward, kResultFile, kMimForwardSearch})
      EnableItem(kMethodRadios[method], false);
  }
  ui::FlexGrid& grid = Grid(kGrid);
  grid.SetRows(3);
  grid.SetCols(2);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetColWidth(0, kLabelColumnTwips);
  grid.SetTextMatrix(0, 0, "QTL");
  grid.SetTextMatrix(kPositionRow, 0, "Position(cM)");
  grid.SetTextMatrix(kChromosomeRow, 0, "Chromosome");
  for (int id : {platform::IDOK, kStart, kOpenResultFile, kDelQtl, kCellUpdate, kControl})
    EnableItem(id, false);
  m_cellText = " ";
  m_method = kMimForwardSearch;
  ApplyMethodLayout();
  // Must follow ApplyMethodLayout, whose layout is for the MIM forward search. Category mode does
  // not offer that method, so forward selection is chosen instead and OK waits for a search
  // result.
  if (m_categoryMode == 1) {
    m_method = kForward;
    EnableItem(kCriterion, true);
    EnableItem(platform::IDOK, false);
    m_prompt = kCriterionPrompt;
  }
  UpdateData(false);
  return true;
}

void CNewMimModelDlg::ApplyMethodLayout() {
  // Relies on the numbering of the methods: 0 to 2 are the stepwise ones.
  const bool regression = m_method <= kForwardBackward;
  const bool search = m_method == kMimForwardSearch;
  EnableItem(kCriterion, !search);
  EnableItem(kAddQtl, !search);
  EnableItem(platform::IDOK, search);
  // A change of method closes both buttons again, so the criterion has to be set for the new
  // method before a search can start or a file be opened.
  EnableItem(kStart, false);
  EnableItem(kOpenResultFile, false);
  if (regression || search) {
    EnableItem(kControl, false);
    SetItemText(kControl, "Control...");
  }
  m_prompt = search ? kOkPrompt : kCriterionPrompt;
}

void CNewMimModelDlg::OnMethodChanged() {
  // The layout depends on m_method, so the radios are read first; the second call shows the new
  // prompt.
  UpdateData(true);
  ApplyMethodLayout();
  UpdateData(false);
}

// Setting the criterion opens the next step: Start for the stepwise methods, the result file
// button for method 3. Cancelling the stepwise dialog changes nothing, whereas cancelling the
// search standard keeps the old values and still opens the file button.
void CNewMimModelDlg::OnCriterion() {
  UpdateData(true);
  if (m_method <= kForwardBackward) {
    CModelCriterionDlg dialog(this);
    dialog.m_categoryMode = m_categoryMode;
    dialog.m_maxQtlCount = m_maxQtlCount;
    dialog.m_pData = m_pData;
    if (dialog.DoModal() != platform::IDOK) return;
    m_criterionKind = dialog.m_criterionKind;
    m_from = dialog.m_from;
    m_to = dialog.m_to;
    // m_level has two meanings: the level itself for partial R2, otherwise a tenth of the dialog's
    // x, so an x of 5 is stored as 0.5. Readers need m_criterionKind to tell them apart.
    if (m_criterionKind == CModelCriterionDlg::kPartialR2Kind) {
      m_level = dialog.m_level;
    } else {
      m_penalty = dialog.m_penaltyIndex;
      m_level = dialog.m_x * 0.1;
    }
    EnableItem(kStart, true);
    EnableItem(kOpenResultFile, false);
    return;
  }
  CQtlSearchStandardDlg dialog(this);
  dialog.m_f2Type = m_pData->IsF2TypeCross() != 0 ? 1 : 0;
  dialog.m_minDistance = m_minDistance;
  dialog.m_minDrop = m_minDrop;
  dialog.m_threshold = m_lodThreshold;
  dialog.m_hypothesis = m_hypothesis;
  if (dialog.DoModal() == platform::IDOK) {
    m_lodThreshold = dialog.m_threshold;
    m_minDrop = dialog.m_minDrop;
    m_minDistance = dialog.m_minDistance;
    m_hypothesis = dialog.m_hypothesis;
  }
  EnableItem(kStart, false);
  EnableItem(kOpenResultFile, true);
}

void CNewMimModelDlg::OnStart() {
  UpdateData(true);
  // OnAddQtl enables Start without looking at the method, so the method is checked here as well as
  // a selection still under way.
  if (Running() || m_method > kForwardBackward) return;
  m_pairs.clear();
  for (int id : {kStart, kOpenResultFile, kAddQtl, kCriterion}) EnableItem(id, false);
  waitCursor_.emplace();
  if (m_categoryMode == 1) {
    StartCategorySearch();
    return;
  }
  // The design is a member because the worker goes on using it after this function has returned.
  design_ = BuildSelectionDesign(*m_pData, m_trait);
  const int n = m_pData->m_sampleSize;
  const int p = design_.x.Cols();
  // The engine's mode joins method and criterion: backward selection (1) becomes mode 4 under
  // criterion kind 0 and stays 1 under the others.
  const int mode = m_method + (m_criterionKind == 0 ? 3 : 0);
  // Trace and pass counter are cleared before the worker starts, since it writes to both.
  trace_ = {};
  progress_.passes = 0;
  shownPasses_ = 0;
  bar_.reset();
  bar_.emplace(SelectionProgressRange(mode, n, p));
  bar_->Step();
  RunSelection([this, mode] { trace_ = StepwiseMarkerSelection(mode, design_, progress_); });
  SetTimer(kProgressTimer, kProgressTickMs);
}

// The category engine's selection has no progress to show and cannot be
// stopped; it runs as one piece. The control file only records the settings,
// so the search runs even when it cannot be written.
void CNewMimModelDlg::StartCategorySearch() {
  StepwiseControl control;
  control.method = m_method;
  control.penalty = m_penalty;
  control.classFactor = m_pData->IsF2TypeCross() != 0 ? 2 : 1;
  control.xOver10 = m_level;
  control.individuals = m_pData->m_sampleSize;
  control.from = m_from;
  control.to = m_to;
  ShowingUserErrors([&] {
    WriteTextFile(StepwiseControlText(control), m_sourceFolder + "/" + kStepwiseControlFileName);
  });
  CategoryMimSearchArgs args;
  args.otherTrait = m_trait;
  args.minQtl = m_from;
  args.maxQtl = m_to;
  // The penalty is an index from 0 here and a code from 1 in the engine, while the control file
  // above takes the index itself.
  args.penaltyCode = m_penalty + 1;
  args.criterionCode = 2;
  args.x = m_level;
  categoryFound_ = {};
  // The arguments are captured by copy because this function returns while the worker still needs
  // them.
  RunSelection([this, args] { categoryFound_ = SelectCategoryQtlMarkers(*m_pData, args); });
}

void CNewMimModelDlg::RunSelection(std::function<void()> body) {
  // Set before the worker starts and cleared in EndSelection, so Running() stays true between the
  // worker's end and the handling of its message. Without it a second search could overwrite
  // results not yet read.
  selecting_ = true;
  worker_.Start(
      *this,
      [this, body = std::move(body)] {
        body();
        // Posted rather than called, because OnSearchDone works on the controls and belongs on the
        // dialog's thread. If the body throws, this line is skipped and the outcome handler below
        // ends the selection.
        ui::PostToWindow(worker_.OwnerHandle(), kSearchDoneMessage, 0, 0);
      },
      [this](const ui::WorkerOutcome& outcome) {
        if (!outcome.Failed()) return;
        // Comes before the message box, so the wait cursor and the timer are gone while the box is
        // open.
        EndSelection();
        platform::MessageBox(outcome.message);
        EnableItem(kCriterion, true);
        EnableItem(kAddQtl, true);
      });
}

// The worker only raises the pass counter; the bar is moved here, on the dialog's thread.
// shownPasses_ remembers how far it has come: if it is 3 and the counter reads 7, the bar takes
// four steps.
void CNewMimModelDlg::OnTimer(int timer_id) {
  if (timer_id != kProgressTimer || !bar_) return;
  // One step of the bar for every pass the worker made since the last tick.
  for (const int passes = progress_.passes.load(); shownPasses_ < passes; ++shownPasses_) bar_->Step();
}

void CNewMimModelDlg::EndSelection() {
  KillTimer(kProgressTimer);
  selecting_ = false;
  waitCursor_.reset();
}

void CNewMimModelDlg::OnSearchDone() {
  EndSelection();
  if (m_categoryMode == 1) {
    // The category engine leaves out individuals with too many unknown
    // markers: the message and the window say how many it used.
    m_searchIndividuals = categoryFound_.individuals;
    if (categoryFound_.qtl.empty()) {
      platform::MessageBox("No significant marker found! \n" + m_searchIndividuals);
      EnableItem(kCriterion, true);
      return;
    }
    m_qtl = categoryFound_.qtl;
    ShowFoundQtl();
    return;
  }
  // Without a recorded step there is no mask to pick from, and the list stays as it was.
  if (trace_.Recorded() == 0) return;
  SelectionRule rule;
  rule.method = m_method;
  rule.criterionKind = m_criterionKind;
  // The same value goes into level and xOver10, because OnCriterion stored whichever of the two
  // the criterion kind calls for.
  rule.level = m_level;
  rule.penalty = m_penalty;
  rule.xOver10 = m_level;
  rule.from = m_from;
  rule.to = m_to;
  // The result is an index into the trace: the markers in that step's mask become the proposed
  // QTL.
  const int step = ChooseSelectedStep(rule, trace_, m_pData->m_sampleSize);
  m_qtl = QtlRowsOfMask(*m_pData, trace_.masks[step]);
  ShowFoundQtl();
}

void CNewMimModelDlg::ShowFoundQtl() {
  EnableItem(kDelQtl, m_qtl.size() > 1);
  // The cast gives the list a single element type, which a braced list in a range loop needs.
  for (int id : {kAddQtl, kCriterion, static_cast<int>(platform::IDOK)}) EnableItem(id, true);
  EnableItem(kStart, false);
  FillQtlGrid();
  UpdateData(false);
}

void CNewMimModelDlg::OnCancel() {
  // A running selection stops after its pass; its completion goes nowhere.
  worker_.SetCancel(1);
  Dialog::OnCancel();
}

// --- Peaks of a result file ---

void CNewMimModelDlg::OnOpenQtlResultFile() {
  UpdateData(true);
  ui::FileDialogRequest request;
  request.filters = {{"QTL Mapping Result File (*.qrt)", "*.qrt"}, {"All Files (*.*)", "*.*"}};
  request.default_extension = "qrt";
  request.keep_current_directory = true;
  if (const std::optional<std::string> path = ui::ChooseOpenFile(request)) TakeResultFile(*path);
}

// Checks the reader's error, then the map, then the peak report, and replaces m_qtl only when all
// have passed, so a refused file leaves the earlier list in place. m_resultPath is set in every
// case.
void CNewMimModelDlg::TakeResultFile(const std::string& path) {
  m_resultPath = path;
  result_ = std::make_unique<CMappingResult>(path);
  // A result the reader refuses has no peak report of its own: one beside it
  // belongs to another run.
  if (!result_->m_errmsg.empty()) {
    platform::MessageBox(result_->m_errmsg);
    return;
  }
  // The marker counts are compared only when the chromosome counts agree, which keeps the loop
  // within both maps; it stops at the first difference.
  bool sameMap = result_->m_cnum == m_pData->m_chromosomeCount;
  for (int c = 0; sameMap && c < m_pData->m_chromosomeCount; ++c)
    sameMap = result_->m_mknum[c] == m_pData->m_markerCounts[c];
  if (!sameMap) {
    platform::MessageBox("The format of result file is not right, Try again... ");
    return;
  }
  EnableItem(kCriterion, true);
  EnableItem(kControl, false);
  // The hypothesis is counted from 0 in the dialog and from 1 in the report's name.
  const std::string reportPath = PeakReportPath(ResultFolder(path), m_hypothesis + 1);
  const std::string report = ReadTextFileShowingErrors(reportPath);
  const PeakSearchStandard standard{m_lodThreshold, m_minDrop, static_cast<double>(m_minDistance)};
  std::string problem;
  std::vector<CMimQtlRow> found =
      ScanPeakReport(report, reportPath, m_trait, standard, *m_pData, &problem);
  if (!problem.empty()) {
    platform::MessageBox(problem);
    return;
  }
  if (found.empty()) {
    platform::MessageBox("No QTL is found according to the search standard. ");
    return;
  }
  m_qtl = std::move(found);
  m_pairs.clear();
  ShowFoundQtl();
  EnableItem(kOpenResultFile, false);
}

// --- The QTL grid ---

void CNewMimModelDlg::FillQtlGrid() {
  ui::FlexGrid& grid = Grid(kGrid);
  const int count = static_cast<int>(m_qtl.size());
  grid.SetCols(count + 1);
  grid.SetTextMatrix(0, 0, FormatText("QTLs (%d)", count));
  for (int i = 1; i <= count; ++i) {
    const CMimQtlRow& row = m_qtl[i - 1];
    grid.SetTextMatrix(0, i, FormatText("QTL - %d", i));
    grid.SetTextMatrix(kPositionRow, i, FormatText("%8.1f", row.position));
    // Chromosomes are stored from 0 and shown from 1; OnCellUpdate takes the 1 off again.
    grid.SetTextMatrix(kChromosomeRow, i, FormatText("%7d", row.chromosome + 1));
  }
  if (count == 0) return;
  // Selects the first QTL's position and acts as if it had been clicked, which puts its value in
  // the edit box and enables the update button.
  grid.SetRow(kPositionRow);
  grid.SetCol(1);
  OnGridClick();
}

void CNewMimModelDlg::OnGridClick() {
  if (m_qtl.empty()) return;
  ui::FlexGrid& grid = Grid(kGrid);
  const int row = grid.Row();
  const int col = grid.Col();
  // Headings and row labels cannot be edited.
  if (row < kPositionRow || col < 1) return;
  highlight_.MoveTo(grid, row, col);
  m_cellText = grid.TextMatrix(row, col);
  SetItemText(kCellEdit, m_cellText);
  EnableItem(kCellUpdate, true);
  Item(kCellEdit).SetFocus();
}

// Compares one column with its neighbours by chromosome, then position; equal positions count as
// ordered. It reads the grid's text, not m_qtl, so the new value must be in the grid before the
// call. With 30.0 in column 1 and 20.0 in column 2 on one chromosome, either column gives true.
bool CNewMimModelDlg::OutOfMapOrder(int col) const {
  ui::FlexGrid& grid = const_cast<CNewMimModelDlg*>(this)->Grid(kGrid);
  const auto chromosome = [&grid](int c) { return std::atoi(grid.TextMatrix(kChromosomeRow, c).c_str()); };
  const auto position = [&grid](int c) { return std::atof(grid.TextMatrix(kPositionRow, c).c_str()); };
  const int count = static_cast<int>(m_qtl.size());
  if (col > 1 && (chromosome(col) < chromosome(col - 1) ||
                  (chromosome(col) == chromosome(col - 1) && position(col) < position(col - 1))))
    return true;
  return col < count && (chromosome(col) > chromosome(col + 1) ||
                         (chromosome(col) == chromosome(col + 1) && position(col) > position(col + 1)));
}

void CNewMimModelDlg::OnCellUpdate() {
  ui::FlexGrid& grid = Grid(kGrid);
  const int row = grid.Row();
  const int col = grid.Col();
  if (col < 1 || col > static_cast<int>(m_qtl.size())) return;
  CMimQtlRow& qtl = m_qtl[col - 1];
  if (row != kPositionRow && row != kChromosomeRow) return;
  const std::string box =
      FormatText("%s of QTL-%d", row == kPositionRow ? "Position(cM)" : "Chromosome", col);
  const std::optional<double> typed =
      ReadNumberBox(*this, kCellEdit, {box.c_str(), -kNoLimit, kNoLimit, row != kPositionRow});
  if (!typed) return;
  if (row == kPositionRow) {
    const double value = *typed;
    const int chromosome = qtl.chromosome;
    const bool known = chromosome >= 0 && chromosome < m_pData->m_chromosomeCount &&
                       m_pData->m_markerCounts[chromosome] > 0;
    // A position must lie before the chromosome's last marker.
    const double limit =
        known ? m_pData->m_markers[chromosome][m_pData->m_markerCounts[chromosome] - 1].m_position
              : kUnknownChromosomeLimit;
    // Written as a negation so that NaN is refused too. With the last marker at 120.0, 119.9
    // passes and 120.0 does not; a refused value leaves the QTL and the grid unchanged.
    if (!(value >= 0.0 && value < limit)) {
      SetItemText(kCellEdit, FormatText("%8.1f", limit));
      return;
    }
    qtl.position = value;
    grid.SetTextMatrix(row, col, FormatText("%8.1f", value));
  } else {
    const int value = static_cast<int>(*typed);
    if (value == std::atoi(grid.TextMatrix(row, col).c_str())) return;
    if (value < 1 || value > m_pData->m_chromosomeCount) {
      SetItemText(kCellEdit, FormatText("%d", m_pData->m_chromosomeCount));
      return;
    }
    qtl.chromosome = value - 1;
    grid.SetTextMatrix(row, col, FormatText("%7d", value));
  }
  if (m_qtl.size() > 1 && OutOfMapOrder(col)) {
    // The sort moves rows within the vector, so qtl may now refer to another QTL and must not be
    // used after this.
    SortQtlModel(static_cast<int>(m_qtl.size()), m_qtl.data(), 0, nullptr);
    FillQtlGrid();
  }
  // Has to come after FillQtlGrid, whose simulated click fills the edit box and enables the update
  // button again.
  m_cellText.clear();
  SetItemText(kCellEdit, m_cellText);
  EnableItem(kCellUpdate, false);
  EnableItem(platform::IDOK, true);
  Item(kCellEdit).SetFocus();
}

void CNewMimModelDlg::OnAddQtl() {
  if (m_qtl.size() >= kMimMaxQtlRows) return;
  m_qtl.push_back(CMimQtlRow{});
  // The new row takes its place in map order, so it need not be the last column.
  SortQtlModel(static_cast<int>(m_qtl.size()), m_qtl.data(), 0, nullptr);
  const bool several = m_qtl.size() > 1;
  EnableItem(kDelQtl, several);
  if (several) EnableItem(kStart, true);
  FillQtlGrid();
}

void CNewMimModelDlg::OnDelQtl() {
  // The list keeps at least one QTL, which also gives the clamp below a valid range.
  if (m_qtl.size() <= 1) {
    EnableItem(kDelQtl, false);
    return;
  }
  // The selected column may lie outside the QTL: with four listed, column 0 deletes the first and
  // column 6 would delete the fourth.
  const int col = std::clamp(Grid(kGrid).Col(), 1, static_cast<int>(m_qtl.size()));
  m_qtl.erase(m_qtl.begin() + (col - 1));
  // The highlighted column may vanish in the refill, so the remembered cell is dropped first.
  // Erasing keeps the others in order, and no sort is needed.
  highlight_.row = -1;
  FillQtlGrid();
}
