/*
 * Runs the working window in which models of QTL and epistatic pairs are built, edited, refitted,
 * saved and handed to background jobs. The model on show is a working copy, current_, which is
 * separate from the stored list models_; StoreCurrent carries it back, so a change that should
 * outlast a switch of model has to pass through there. Cell edits, deletions and added models go
 * through Refit, which also replaces the document's category trait block. StartJob copies the
 * model and that block into a job record for the worker, and OnJobEnded takes the results back
 * only if the job neither failed nor was cancelled.
 */
#include "app/category/category_mim_window.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "analyses/category/category_mim_entry.h"
#include "analyses/category/category_mim_jobs.h"
#include "analyses/category/category_model_criteria.h"
#include "analyses/category/category_trait_data.h"
#include "analyses/mim/mim_model_rows.h"
#include "analyses/mim_workbench/mim_model_file.h"
#include "app/mim/create_new_mim_model_dlg.h"
#include "app/mim/refine_mim_model_dlg.h"
#include "app/shell/document.h"
#include "app/shell/number_boxes.h"
#include "app/shell/user_errors.h"
#include "app/shell/window_registry.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "resources/resource_ids.h"
#include "results/qrt_info_block.h"

namespace ui = platform::ui;

namespace {

constexpr const char* kTooManyModels = "There are too many MIM QTL models!!!";
constexpr const char* kStopJobQuestion =
    "A job is running. Do you want to stop it and close the window? ";
constexpr const char* kScanFile = "ctrait.qrt";
constexpr const char* kQtlTestFile = "qtltestall.txt";
constexpr int kCategoryBeforeGraphMs = 300;
// Grid column widths in twips.
constexpr int kFirstColumnWidth = 1100;
constexpr int kValueColumnWidth = 1500;
constexpr int kPairColumnWidth = 1000;
constexpr ui::Colour kGrey{191, 191, 191};
constexpr ui::Colour kBlue{0, 0, 255};

const std::vector<ui::FileFilter> kModelFilters = {
    {"MIM Model Parameters File (*.mds)", "*.mds"}, {"All Files (*.*)", "*.*"}};

// The QTL rows take their effects from the block's estimates of the last
// fit: one per QTL, two (additive, dominance) on F2-type data.
void TakeEffects(const CCategoryTraitData& block, bool f2, std::vector<CMimQtlRow>& rows) {
  // On F2-type data the estimates alternate additive and dominance, so the second QTL (i = 1)
  // reads m_effects[2] and m_effects[3]; on other data it reads m_effects[1] and its dominance is
  // set to 0. The block must come from a fit of these same rows in this order.
  const int k = f2 ? 2 : 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].additive = block.m_effects[k * i];
    rows[i].dominance = f2 ? block.m_effects[k * i + 1] : 0.0;
  }
}

}  // namespace

CVeltrixpadForm8View::CVeltrixpadForm8View(CVeltrixpadDoc& doc)
    : FormView(resources::kCategoryMimForm), doc_(doc) {
  using ui::Notify;
  OnNotification(kNewModel, Notify::kClicked, [this] { OnNewModel(); });
  OnNotification(kSaveModel, Notify::kClicked, [this] {
    // SaveCurrent clears the changed mark in the working copy only; storing it afterwards clears
    // the mark in the list too, where OnFinish looks for it.
    if (current_index_ >= 0 && SaveCurrent()) StoreCurrent();
  });
  OnNotification(kLoadModel, Notify::kClicked, [this] { OnLoadModel(); });
  OnNotification(kDeleteQtl, Notify::kClicked, [this] { OnDeleteQtl(); });
  OnNotification(kRefineModel, Notify::kClicked, [this] { OnRefineModel(); });
  OnNotification(kFinish, Notify::kClicked, [this] { OnFinish(); });
  OnNotification(kQtlEffects, Notify::kClicked, [this] { StartJob(kCategoryJobQtlEffects); });
  OnNotification(kAddQtl, Notify::kClicked, [this] { StartJob(kCategoryJobAddQtl); });
  OnNotification(kResult, Notify::kClicked, [this] { StartJob(kCategoryJobScan); });
  for (int grid : {kQtlGrid, kEpistasisGrid}) {
    OnNotification(grid, Notify::kGridClick, [this, grid] {
      OnGridClick(grid, Grid(grid).MouseRow(), Grid(grid).MouseCol());
    });
  }
  OnNotification(kCellUpdate, Notify::kClicked, [this] { OnCellUpdate(); });
  OnNotification(kModelList, Notify::kSelChange, [this] {
    // Before the first model the list holds only a placeholder line, which has no entry in
    // models_.
    if (!JobRunning() && ModelCount() > 0) SelectModel(Combo(kModelList).GetCurSel());
  });
}

CVeltrixpadForm8View::~CVeltrixpadForm8View() {
  // A job still running stops at its next fit.
  worker_.SetCancel(1);
  // The job polls this window's worker_ through its stopRequested callback, so the window may not
  // go before the worker has ended.
  worker_.Join();
}

// Needs a loaded data set: the pointer is followed unchecked. OnInitialUpdate and ShowLeftOut,
// which can run without one, test the pointer first.
const CSourceData& CVeltrixpadForm8View::Data() const { return *doc_.m_pSrcData; }

// The document counts its category traits from 0, names and labels count from 1: index 0 is Trait
// 1.
int CVeltrixpadForm8View::TraitNumber() const { return doc_.m_ctotrait + 1; }

void CVeltrixpadForm8View::OnInitialUpdate() {
  // Decides the grid layout: with the dominance column the pair columns begin at 5, without it at
  // 4.
  f2_ = doc_.m_pSrcData && doc_.m_pSrcData->IsF2TypeCross();
  models_.clear();
  current_index_ = -1;
  current_ = CategoryMimModel();
  Combo(kModelList).ResetContent();
  Combo(kModelList).AddString("No MIM Model Exist");
  Combo(kModelList).SetCurSel(0);
  SetItemText(kNewModel, "New Model...");
  SetItemText(kFinish, "Close");
  ShowItem(1253, false);
  ShowItem(kEpistasisGrid, false);
  HideCellEditors();
  EnableModelButtons(false);
  ShowModel();
  ShowLeftOut();
}

void CVeltrixpadForm8View::ShowLeftOut() {
  SetItemText(kStatus, doc_.m_pSrcData ? CategoryLeftOutText(Data(), doc_.m_ctotrait) : "");
}

void CVeltrixpadForm8View::EnableModelButtons(bool on) {
  for (int id : {kSaveModel, kResult, kQtlEffects, kRefineModel, kAddQtl, kDeleteQtl})
    EnableItem(id, on);
}

// Fits the working copy and writes the results to it and to the document's block, but does not
// store the model in the list; callers follow with StoreCurrent or, in AddModel, with push_back.
// Positions go to the fit as whole numbers with the fraction cut off: a QTL at 37.8 is fitted at
// 37 while its row keeps 37.8.
void CVeltrixpadForm8View::Refit() {
  const int m = static_cast<int>(current_.qtl.size());
  std::vector<int> positions(m), chromosomes(m);
  for (int i = 0; i < m; ++i) {
    positions[i] = static_cast<int>(current_.qtl[i].position);
    chromosomes[i] = current_.qtl[i].chromosome;
  }
  // The fit works on a copy, and the document gets its block only afterwards, so a fit that throws
  // leaves the document's block and the model's figures as they were.
  CCategoryTraitData block = doc_.m_ctdata;
  const CategoryModelCriteria fitted =
      FitCategoryModelWithCriteria(m, positions.data(), chromosomes.data(), block, work_);
  current_.value = fitted.fit.value;
  current_.logLikelihood = fitted.logLikelihood;
  current_.bic = fitted.bic;
  doc_.m_ctdata = block;
  TakeEffects(block, f2_, current_.qtl);
}

void CVeltrixpadForm8View::StoreCurrent() {
  // An index of -1 means that no model exists yet, and then there is nowhere to store.
  if (current_index_ >= 0) models_[current_index_] = current_;
}

void CVeltrixpadForm8View::SelectModel(int index) {
  if (index < 0 || index >= ModelCount()) return;
  // Has to come before current_index_ moves, or the model being left would be written over the one
  // being chosen.
  StoreCurrent();
  current_index_ = index;
  current_ = models_[index];
  ShowModel();
}

// Takes both new and loaded models, so the limit of kModels holds for either way in. False means
// that nothing was changed.
bool CVeltrixpadForm8View::AddModel(CategoryMimModel model) {
  if (ModelCount() >= kModels) {
    platform::MessageBox(kTooManyModels);
    return false;
  }
  StoreCurrent();
  ui::ComboBox& list = Combo(kModelList);
  // The first model replaces the placeholder line and unlocks the model buttons. The test works
  // only while the new model is not yet in models_.
  if (models_.empty()) {
    SetItemText(kNewModel, "Add Model...");
    list.ResetContent();
    EnableModelButtons(true);
  }
  // The number is taken before the model is appended, hence the + 1: with two models present the
  // new one is listed as model 3.
  list.AddString(FormatText("MIM Model - %d of Trait %d", ModelCount() + 1, TraitNumber()));
  current_ = std::move(model);
  Refit();
  // A loaded model counts as changed as well, so OnFinish offers it for saving unless it has been
  // saved before.
  current_.changed = true;
  models_.push_back(current_);
  current_index_ = ModelCount() - 1;
  list.SetCurSel(current_index_);
  ShowModel();
  return true;
}

void CVeltrixpadForm8View::ShowModel() {
  const int m = static_cast<int>(current_.qtl.size());
  SetItemText(kQtlCount, std::to_string(m));
  SetItemText(kValueLabel, FormatText("L(%d):", m));
  SetItemText(kValue, FormatText("%.4f", current_.logLikelihood));
  SetItemText(kPairCount, std::to_string(current_.pairs.size()));
  SetItemText(kBic, FormatText("%.4f", current_.bic));
  HideCellEditors();
  FillGrid(kQtlGrid, "<< QTL");
  // While hidden, the epistasis grid is left as it is; ShowEpistasisGrid fills it afresh when it
  // opens.
  if (Item(kEpistasisGrid).IsVisible()) FillGrid(kEpistasisGrid, "QTL >>");
}

// Both grids get the same content and differ only in the corner text, which tells where a click on
// the corner leads. Row i + 1 belongs to QTL i; after the value columns comes one pair column per
// QTL. Three QTL on data without dominance give 4 rows and 4 + 3 = 7 columns.
void CVeltrixpadForm8View::FillGrid(int grid_id, const char* corner) {
  ui::FlexGrid& grid = Grid(grid_id);
  grid.Clear();
  const int m = static_cast<int>(current_.qtl.size());
  // With no QTL the grid shrinks to an empty 2 by 2, without the corner text.
  if (m == 0) {
    grid.SetRows(2);
    grid.SetCols(2);
    return;
  }
  const int effects = f2_ ? 2 : 1;
  const int first_pair_col = FirstPairColumn();
  grid.SetRows(m + 1);
  grid.SetCols(first_pair_col + m);
  grid.SetColWidth(0, kFirstColumnWidth);
  for (int col = 1; col < first_pair_col; ++col) grid.SetColWidth(col, kValueColumnWidth);
  for (int i = 0; i < m; ++i) grid.SetColWidth(first_pair_col + i, kPairColumnWidth);
  grid.SetTextMatrix(0, 0, corner);
  grid.SetRow(0);
  grid.SetCol(0);
  grid.SetCellForeColour(kBlue);
  const char* headers[] = {"Position(cM)", "Chromosome", "Additive", "Dominant"};
  // Prints three headings, or four on F2-type data, so "Dominant" appears only where its column
  // exists.
  for (int h = 0; h < 2 + effects; ++h) grid.SetTextMatrix(0, h + 1, headers[h]);
  for (int i = 0; i < m; ++i) {
    const CMimQtlRow& row = current_.qtl[i];
    grid.SetTextMatrix(i + 1, 0, FormatText("   QTL - %d", i + 1));
    grid.SetTextMatrix(i + 1, 1, FormatText("%9.1f", row.position));
    grid.SetTextMatrix(i + 1, 2, FormatText("%8d", row.chromosome + 1));
    grid.SetTextMatrix(i + 1, 3, FormatText("%.4f  ", row.additive));
    if (f2_) grid.SetTextMatrix(i + 1, 4, FormatText("%.4f  ", row.dominance));
    grid.SetTextMatrix(0, first_pair_col + i, FormatText("QTL - %d", i + 1));
    // Greys the diagonal and all above it, since a pair is entered once, below the diagonal. For
    // the third QTL (i = 2) rows 1 to 3 of its column turn grey.
    for (int j = 0; j <= i; ++j) {
      grid.SetRow(j + 1);
      grid.SetCol(first_pair_col + i);
      grid.SetCellBackColour(kGrey);
    }
  }
  for (const CMimEpistasisRow& pair : current_.pairs) {
    std::string names;
    for (auto [flag, name] : {std::pair{pair.flagAA, "AA,"}, {pair.flagAD, "AD,"},
                              {pair.flagDA, "DA,"}, {pair.flagDD, "DD,"}}) {
      if (flag == 1) names += name;
    }
    // Each name brings its own comma, so the last one is cut: flags AA and DD give "AA,DD,", shown
    // as "AA,DD".
    if (!names.empty() && names.back() == ',') names.pop_back();
    // A pair may name its QTL in either order; the larger index gives the row and the smaller the
    // column, which keeps the text below the diagonal. QTL 0 and 2 without dominance land in row
    // 3, column 4.
    const int low = std::min(pair.qtl1, pair.qtl2);
    const int high = std::max(pair.qtl1, pair.qtl2);
    if (high < m) grid.SetTextMatrix(high + 1, first_pair_col + low, " " + names + " ");
  }
  // Colouring the cells moved the grid's current cell. It returns to the first QTL's row, which is
  // also the row OnDeleteQtl reads if no other is picked.
  grid.SetRow(1);
  grid.SetCol(1);
}

void CVeltrixpadForm8View::HideCellEditors() {
  // The -1 also disarms OnCellUpdate, which does nothing without a row of the model.
  edit_row_ = edit_col_ = -1;
  for (int id = kPairChecks; id < kPairChecks + 4; ++id) EnableItem(id, false);
  for (int id = kPairValues; id < kPairValues + 4; ++id) EnableItem(id, false);
  EnableItem(kCellEdit, false);
  ShowItem(kCellUpdate, false);
}

void CVeltrixpadForm8View::ShowEpistasisGrid(bool on) {
  // The epistasis grid covers the whole window while it shows.
  for (ui::Window* child : Children()) {
    if (child->Id() != kEpistasisGrid && child->Id() != kCellUpdate) child->Show(!on);
  }
  // When the epistasis grid closes, the loop above shows every child but two, so control 1253,
  // hidden since OnInitialUpdate, has to be hidden again.
  ShowItem(1253, false);
  ShowItem(kCellUpdate, false);
  if (on) {
    Item(kEpistasisGrid).SetRect(ClientRect());
    FillGrid(kEpistasisGrid, "QTL >>");
  }
  ShowItem(kEpistasisGrid, on);
  HideCellEditors();
}

void CVeltrixpadForm8View::OnGridClick(int grid_id, int row, int col) {
  if (JobRunning() || current_index_ < 0) return;
  // Handled before the range check, which would drop row 0. The corner of the QTL grid opens the
  // epistasis grid and the other grid's corner closes it; no other cell of the epistasis grid
  // reacts.
  if (row == 0 && col == 0) {
    ShowEpistasisGrid(grid_id == kQtlGrid);
    return;
  }
  const int m = static_cast<int>(current_.qtl.size());
  if (grid_id != kQtlGrid || row < 1 || row > m || col < 1) return;
  HideCellEditors();
  const int first_pair_col = FirstPairColumn();
  if (col >= first_pair_col) {
    // A pair cell lies below the diagonal: the row's QTL with the column's.
    const int low = col - first_pair_col;
    const int high = row - 1;
    if (low >= high) return;
    CMimEpistasisRow pair;
    pair.qtl1 = low;
    pair.qtl2 = high;
    // A pair the model does not hold yet opens with all boxes unchecked; a stored one replaces
    // this blank in the loop below, whichever order it names its QTL in.
    pair.valueAA = pair.valueAD = pair.valueDA = pair.valueDD = kCategoryStartEffect;
    for (const CMimEpistasisRow& p : current_.pairs) {
      if (std::min(p.qtl1, p.qtl2) == low && std::max(p.qtl1, p.qtl2) == high) pair = p;
    }
    const int flags[4] = {pair.flagAA, pair.flagAD, pair.flagDA, pair.flagDD};
    const double values[4] = {pair.valueAA, pair.valueAD, pair.valueDA, pair.valueDD};
    for (int e = 0; e < 4; ++e) {
      EnableItem(kPairChecks + e, true);
      EnableItem(kPairValues + e, true);
      Button(kPairChecks + e).SetCheck(flags[e] == 1 ? 1 : 0);
      SetItemText(kPairValues + e, flags[e] == 1 ? FormatText("%.4f", values[e]) : "");
    }
  } else {
    const CMimQtlRow& qtl = current_.qtl[row - 1];
    // The last case is reached on F2-type data only: without dominance, column 4 is already a pair
    // column and was handled above.
    const std::string text = col == 1   ? FormatText("%.1f", qtl.position)
                             : col == 2 ? FormatText("%d", qtl.chromosome + 1)
                             : col == 3 ? FormatText("%.4f", qtl.additive)
                                        : FormatText("%.4f", qtl.dominance);
    EnableItem(kCellEdit, true);
    SetItemText(kCellEdit, text);
  }
  // Recorded after HideCellEditors, which resets both, so that OnCellUpdate knows which cell the
  // typed text belongs to.
  edit_row_ = row;
  edit_col_ = col;
  ShowItem(kCellUpdate, true);
}

void CVeltrixpadForm8View::OnCellUpdate() {
  // While a job runs the button reads "Cancel".
  if (JobRunning()) {
    CancelJob();
    return;
  }
  const int m = static_cast<int>(current_.qtl.size());
  if (edit_row_ < 1 || edit_row_ > m) return;
  const int q = edit_row_ - 1;
  const CCategoryTraitData& block = doc_.m_ctdata;
  const auto sort = [this] {
    // The pairs are passed along with the QTL because they refer to them by index, and sorting can
    // change those indexes.
    SortQtlModel(static_cast<int>(current_.qtl.size()), current_.qtl.data(),
                 static_cast<int>(current_.pairs.size()), current_.pairs.data());
  };
  // A typed value that is no number, or lies off its range, is refused with
  // a message that names the cell, and the model stays as it was.
  if (edit_col_ >= FirstPairColumn()) {
    // Edits are gathered in a local pair, so a refused number in a later box leaves the model
    // untouched even if earlier boxes were fine.
    CMimEpistasisRow pair;
    pair.qtl1 = edit_col_ - FirstPairColumn();
    pair.qtl2 = q;
    int32_t* flags[4] = {&pair.flagAA, &pair.flagAD, &pair.flagDA, &pair.flagDD};
    double* values[4] = {&pair.valueAA, &pair.valueAD, &pair.valueDA, &pair.valueDD};
    const char* kinds[4] = {"AA", "AD", "DA", "DD"};
    bool any = false;
    for (int e = 0; e < 4; ++e) {
      *flags[e] = Button(kPairChecks + e).IsChecked() ? 1 : 0;
      *values[e] = kCategoryStartEffect;
      // An empty box is no error: that effect keeps kCategoryStartEffect.
      if (!TrimWhitespace(ItemText(kPairValues + e)).empty()) {
        const std::string box =
            FormatText("%s of QTL-%d and QTL-%d", kinds[e], pair.qtl1 + 1, pair.qtl2 + 1);
        const std::optional<double> value = ReadNumberBox(*this, kPairValues + e, {box.c_str()});
        if (!value) return;
        *values[e] = *value;
      }
      any = any || *flags[e] == 1;
    }
    auto found = std::find_if(current_.pairs.begin(), current_.pairs.end(), [&](const auto& p) {
      return std::min(p.qtl1, p.qtl2) == pair.qtl1 && std::max(p.qtl1, p.qtl2) == pair.qtl2;
    });
    // With no effect checked the pair leaves the model; otherwise it replaces the stored one or is
    // added while there is room under kMimMaxPairRows. After the erase, found is no longer valid;
    // the two tests that follow check any first and so never use it.
    if (!any && found != current_.pairs.end()) current_.pairs.erase(found);
    if (any && found != current_.pairs.end()) *found = pair;
    if (any && found == current_.pairs.end() && current_.pairs.size() < kMimMaxPairRows)
      current_.pairs.push_back(pair);
  } else if (edit_col_ == 1) {
    // A QTL lies between its chromosome's first and last marker.
    const std::vector<double>& markers = block.m_markerPositions[current_.qtl[q].chromosome];
    const std::string box = FormatText("Position(cM) of QTL-%d", q + 1);
    const std::optional<double> value =
        ReadNumberBox(*this, kCellEdit, {box.c_str(), markers.front(), markers.back()});
    if (!value) return;
    current_.qtl[q].position = *value;
    sort();
  } else if (edit_col_ == 2) {
    const std::string box = FormatText("Chromosome of QTL-%d", q + 1);
    const std::optional<double> number = ReadNumberBox(
        *this, kCellEdit, {box.c_str(), 1, static_cast<double>(block.m_chromosomeCount), true});
    if (!number) return;
    // Chromosomes are typed from 1 and kept from 0: a typed 3 is stored as 2. The marker list
    // below has to be looked up after this.
    current_.qtl[q].chromosome = static_cast<int>(*number) - 1;
    // The position stays within the new chromosome's markers.
    const std::vector<double>& markers = block.m_markerPositions[current_.qtl[q].chromosome];
    // A QTL at 95 that moves to a chromosome with markers from 0 to 80 ends up at 80.
    current_.qtl[q].position = std::clamp(current_.qtl[q].position, markers.front(), markers.back());
    sort();
  } else {
    const std::string box =
        FormatText("%s of QTL-%d", edit_col_ == 3 ? "Additive" : "Dominant", q + 1);
    const std::optional<double> value = ReadNumberBox(*this, kCellEdit, {box.c_str()});
    if (!value) return;
    (edit_col_ == 3 ? current_.qtl[q].additive : current_.qtl[q].dominance) = *value;
  }
  Refit();
  current_.changed = true;
  StoreCurrent();
  ShowModel();
}

void CVeltrixpadForm8View::OnNewModel() {
  if (JobRunning()) return;
  // AddModel checks this too; asking here spares the user a filled-in dialog that would then be
  // refused.
  if (ModelCount() >= kModels) {
    platform::MessageBox(kTooManyModels);
    return;
  }
  CNewMimModelDlg dialog(this);
  dialog.m_categoryMode = 1;
  dialog.m_trait = doc_.m_ctotrait;
  dialog.m_pData = doc_.m_pSrcData.get();
  dialog.m_maxQtlCount = std::max(DefaultMaxQtlCount(Data()), 1);
  dialog.m_sourceFolder = GetPathPart(doc_.m_srcpath, 0);
  if (dialog.DoModal() != platform::IDOK) return;
  // The forward search choice and an empty QTL list both end here without adding a model.
  if (dialog.m_method == CNewMimModelDlg::kMimForwardSearch || dialog.m_qtl.empty()) return;
  CategoryMimModel model;
  model.method = dialog.m_method;
  model.qtl = dialog.m_qtl;
  // Only starting values; the refit in AddModel replaces them with estimates.
  for (CMimQtlRow& row : model.qtl) row.additive = row.dominance = kCategoryStartEffect;
  model.pairs = dialog.m_pairs;
  if (AddModel(std::move(model))) SetItemText(kStatus, dialog.m_searchIndividuals);
}

std::string CVeltrixpadForm8View::DefaultModelName() const {
  return DefaultMdsFileName(doc_.m_srcpath, doc_.m_ctotrait, current_index_);
}

// True only when a file was written in full. A cancelled file dialog gives false, and the model
// stays marked as changed.
bool CVeltrixpadForm8View::SaveCurrent() {
  ui::FileDialogRequest request;
  request.save = true;
  request.filters = kModelFilters;
  request.default_extension = "mds";
  request.initial_name = DefaultModelName();
  request.initial_folder = GetPathPart(doc_.m_srcpath, 0);
  request.overwrite_prompt = true;
  const std::optional<std::string> path = ui::ChooseSaveFile(request);
  if (!path) return false;
  std::ofstream out(*path, std::ios::binary | std::ios::trunc);
  out << CategoryModelFileText(current_, doc_.m_srcpath);
  // Closing writes out what is still buffered and records a failure in the stream, so the test
  // below also catches a disk that fills up at the end.
  out.close();
  // The model counts as saved only once the file is complete.
  if (!out) {
    platform::MessageBox(CannotCreateFileMessage(*path));
    return false;
  }
  current_.changed = false;
  return true;
}

void CVeltrixpadForm8View::OnLoadModel() {
  if (JobRunning()) return;
  ui::FileDialogRequest request;
  request.filters = kModelFilters;
  request.default_extension = "mds";
  request.initial_folder = GetPathPart(doc_.m_srcpath, 0);
  const std::optional<std::string> path = ui::ChooseOpenFile(request);
  if (!path) return;
  std::string text;
  try {
    text = ReadWholeFile(*path);
  } catch (const std::exception&) {
    platform::MessageBox(kMdsWrongFileMessage);
    return;
  }
  CategoryModelRead read = ReadCategoryModelText(text, *path, doc_.m_srcpath, Data());
  if (!read.error.empty()) {
    platform::MessageBox(read.error);
    return;
  }
  AddModel(std::move(read.model));
}

void CVeltrixpadForm8View::OnDeleteQtl() {
  if (JobRunning() || current_index_ < 0) return;
  const int row = Grid(kQtlGrid).Row();
  // The heading row gives -1 and is refused like any row past the last QTL.
  const int qtl = row - 1;
  if (qtl < 0 || qtl >= static_cast<int>(current_.qtl.size())) return;
  if (platform::MessageBox(FormatText("Do you want to delete QTL-%d from current model? ", row),
                           "Veltrixpad", platform::MB_YESNO) != platform::IDYES) {
    return;
  }
  current_.qtl.erase(current_.qtl.begin() + qtl);
  // Pairs of the deleted QTL go first, then higher indexes move down by one. Deleting QTL 1 drops
  // pair (1, 3) and turns (0, 2) into (0, 1). In the reverse order, a pair naming QTL 2 would
  // become one naming QTL 1 and be dropped by mistake.
  std::erase_if(current_.pairs,
                [qtl](const CMimEpistasisRow& p) { return p.qtl1 == qtl || p.qtl2 == qtl; });
  for (CMimEpistasisRow& p : current_.pairs) {
    if (p.qtl1 > qtl) --p.qtl1;
    if (p.qtl2 > qtl) --p.qtl2;
  }
  Refit();
  current_.changed = true;
  StoreCurrent();
  ShowModel();
}

void CVeltrixpadForm8View::OnFinish() {
  // A job works on the window's model: the window closes once it has
  // stopped.
  if (JobRunning()) {
    if (platform::MessageBox(kStopJobQuestion, "Veltrixpad", platform::MB_YESNO) !=
        platform::IDYES) {
      return;
    }
    // Set before the cancel; OnJobEnded sees it and calls this method again, this time with no job
    // running.
    close_after_job_ = true;
    CancelJob();
    return;
  }
  for (int i = 0; i < ModelCount(); ++i) {
    if (!models_[i].changed) continue;
    // The file is written from the working copy, so each changed model is made current before it
    // is saved. Cancelling its file dialog passes over that model and does not keep the window
    // open.
    SelectModel(i);
    if (SaveCurrent()) StoreCurrent();
  }
  doc_.ReturnToHomeView();
}

void CVeltrixpadForm8View::OnRefineModel() {
  if (JobRunning() || current_index_ < 0) return;
  CRefineMimModelDlg dialog(this);
  dialog.m_addDelete = 1;
  dialog.m_design3 = 0;
  dialog.m_qtlCount = static_cast<int>(current_.qtl.size());
  dialog.m_pairCount = static_cast<int>(current_.pairs.size());
  dialog.m_genotypeClasses = f2_ ? 3 : 2;
  dialog.m_pData = doc_.m_pSrcData.get();
  dialog.m_crossType = Data().m_crossType;
  dialog.m_walkSpeed = refine_walk_speed_;
  if (dialog.DoModal() != platform::IDOK) return;
  refine_walk_speed_ = dialog.m_walkSpeed;
  const int kind = doc_.m_ctdata.m_crossKind;
  const int n = doc_.m_ctdata.m_sampleSize;
  // The threshold of the last remembered criterion, worked out again for the present sample size.
  // It is handed to the next call for dialog entries that define no threshold of their own.
  const double kept = CategoryCriterionThreshold(refine_criterion_, refine_x_, kind, n, 0.0);
  CategoryRefineSettings refine;
  refine.threshold = CategoryCriterionThreshold(dialog.m_criterionIndex, dialog.m_x, kind, n, kept);
  // Score entries are not remembered, so the next refinement can still fall back on a criterion
  // that yields a threshold.
  if (dialog.m_criterionIndex < CRefineMimModelDlg::kFirstScoreEntry) {
    refine_criterion_ = dialog.m_criterionIndex;
    refine_x_ = dialog.m_x;
  }
  refine.addAtLeastOne = dialog.m_addAtLeastOne != 0;
  refine.deleteAtLeastOne = dialog.m_deleteAtLeastOne != 0;
  constexpr int kJobs[3] = {kCategoryJobOptimize, kCategoryJobSearchNew, kCategoryJobTestQtl};
  // The dialog's function picks the job: 0 optimizes, 1 searches for new QTL, 2 tests the present
  // ones. The clamp keeps the index within the table.
  StartJob(kJobs[std::clamp(dialog.m_function, 0, 2)], refine);
}

void CVeltrixpadForm8View::StartJob(int job, const CategoryRefineSettings& refine) {
  if (JobRunning() || current_index_ < 0) return;
  // Each job gets a fresh record with its own copy of the model's positions and of the block, so
  // the job does not work on the document's data and a stopped one can simply be dropped.
  job_ = std::make_shared<CategoryJobRecord>();
  CategoryJobRecord& record = *job_;
  record.job = job;
  record.reference = current_.value;
  record.qtlCount = std::min(static_cast<int>(current_.qtl.size()), kCategoryJobQtlCapacity - 1);
  for (int i = 0; i < record.qtlCount; ++i) {
    record.positions[i] = static_cast<int>(current_.qtl[i].position);
    record.chromosomes[i] = current_.qtl[i].chromosome;
  }
  record.block = doc_.m_ctdata;
  record.threshold = refine.threshold;
  record.addAtLeastOne = refine.addAtLeastOne;
  record.deleteAtLeastOne = refine.deleteAtLeastOne;
  record.scanPath = GetPathPart(doc_.m_srcpath, 0) + "/" + kScanFile;
  record.progress.stopRequested = [this] { return worker_.Cancel() != 0; };
  // Keeps JobRunning() true until OnJobEnded has run, even if the worker itself has already
  // finished, so no edit slips in before the results are taken.
  job_active_ = true;
  cancelled_ = false;
  EnableModelButtons(false);
  for (int id : {kNewModel, kModelList}) EnableItem(id, false);
  HideCellEditors();
  // Cell Update serves as the Cancel button during a job. HideCellEditors has just hidden it, so
  // it is shown again after that call.
  SetItemText(kCellUpdate, "Cancel");
  ShowItem(kCellUpdate, true);
  blink_ = 0;
  SetTimer(kJobTimer, kJobTickMs);
  // The worker's function holds its own share of the record, which therefore lives as long as the
  // job needs it.
  worker_.Start(
      *this, [job = job_] { RunCategoryJob(*job); },
      [this](const ui::WorkerOutcome& outcome) { OnJobEnded(outcome); });
}

void CVeltrixpadForm8View::CancelJob() {
  if (!JobRunning()) return;
  // Remembered apart from the worker's flag: a job that finishes before it notices the request
  // still has its results discarded.
  cancelled_ = true;
  worker_.SetCancel(1);
}

void CVeltrixpadForm8View::OnJobEnded(const ui::WorkerOutcome& outcome) {
  // Cleared first, because the steps below, OnFinish above all, ask JobRunning().
  job_active_ = false;
  KillTimer(kJobTimer);
  ShowLeftOut();
  EnableModelButtons(true);
  for (int id : {kNewModel, kModelList}) EnableItem(id, true);
  SetItemText(kCellUpdate, "Cell Update");
  ShowItem(kCellUpdate, false);
  // A stopped job leaves the model and the document's block as they were.
  if (outcome.Failed()) {
    platform::MessageBox(outcome.message);
  } else if (!cancelled_) {
    OnJobDone();
  }
  if (close_after_job_) {
    // Reset before closing, so that the request is used up and cannot close the window after some
    // later job.
    close_after_job_ = false;
    OnFinish();
  }
}

void CVeltrixpadForm8View::OnTimer(int timer_id) {
  if (timer_id != kJobTimer || !job_) return;
  const std::string text = CategoryJobProgressText(*job_);
  // Swaps the two marks around the text at each tick, which shows that the job is alive even when
  // its progress text stands still.
  blink_ ^= 1;
  SetItemText(kStatus, blink_ ? "+ " + text + " *" : "* " + text + " +");
}

void CVeltrixpadForm8View::OnJobDone() {
  CategoryJobRecord& record = *job_;
  if (record.job == kCategoryJobQtlEffects) {
    const std::string text = CategoryQtlTestText(record);
    // If the report cannot be written, the method ends here and the job's block is not taken.
    if (!ShowingUserErrors([&] { WriteTextFile(text, kQtlTestFile); })) return;
    doc_.OpenFileOfType(kQtlTestFile, kOtherFileKind, LoadProgress::kShown);
  }
  if (record.job == kCategoryJobScan) {
    if (!record.error.empty()) {
      platform::MessageBox(record.error);
      return;
    }
    SaveScanGraph();
  }
  // Comes before the refit below, which starts from the document's block.
  doc_.m_ctdata = record.block;
  if (record.fitted) {
    // The job returns chromosomes and positions only; additive and dominance effects are filled in
    // by the refit.
    std::vector<CMimQtlRow> rows(record.qtlCount);
    for (int i = 0; i < record.qtlCount; ++i) {
      rows[i].chromosome = record.chromosomes[i];
      rows[i].position = record.positions[i];
    }
    // Pairs name QTL by index: those the model no longer has go.
    const int m = static_cast<int>(rows.size());
    std::erase_if(current_.pairs,
                  [m](const CMimEpistasisRow& p) { return p.qtl1 >= m || p.qtl2 >= m; });
    current_.qtl = std::move(rows);
    // The job's model fitted again: the job's V and effects, with its ln L
    // and BIC.
    Refit();
  }
  StoreCurrent();
  ShowModel();
}

void CVeltrixpadForm8View::SaveScanGraph() {
  const CategoryJobRecord& record = *job_;
  ui::FileDialogRequest request;
  request.save = true;
  request.filters = {{"MIM Graph Result Files (*.qrt)", "*.qrt"}, {"All Files (*.*)", "*.*"}};
  request.default_extension = "qrt";
  // For Trait 1 and the second model the proposed name ends in "-cmim-t1-md2.qrt".
  request.initial_name = FormatText("%s-cmim-t%d-md%d.qrt", GetPathPart(doc_.m_srcpath, 2).c_str(),
                                    TraitNumber(), current_index_ + 1);
  request.initial_folder = GetPathPart(doc_.m_srcpath, 0);
  request.overwrite_prompt = true;
  const std::optional<std::string> path = ui::ChooseSaveFile(request);
  // Cancelling skips only the saved copy and its graph; OnJobDone goes on and takes the job's
  // block.
  if (!path) return;
  std::ofstream out;
  if (!ShowingUserErrors([&] { out = CreateTextFile(*path); })) return;
  // The result file is the job's scan output followed by an information block, written in that
  // order.
  out << ReadWholeFile(record.scanPath);
  const std::vector<double> thresholds(static_cast<std::size_t>(Data().m_traitCount) + 1, 0.0);
  WriteQrtInfoBlockMim(out, Data(), 1, 0, thresholds, kNamesFromDataSet, 0, QrtProfiles::kMapScan);
  // The file has to be complete and closed before the document opens it below.
  if (!ShowingUserErrors([&] { FinishTextFile(out, *path); })) return;
  doc_.OpenFileOfType(*path, kResultFileKind, LoadProgress::kShown);
  platform::Pause(kCategoryBeforeGraphMs);
  doc_.ShowResultGraph(*path);
}

void RegisterCategoryMimWindow(WindowRegistry& registry) {
  registry.RegisterForm(FormSlot::kCategoryMim, [](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm8View>(doc);
  });
}
