/*
 * Drives a two-page wizard whose second page takes the format index from the first and fits its
 * buttons, labels and file filters to it. The file buttons store paths in the page's members,
 * propose a name while none is entered and let ShowFinishRule decide whether Finish is available.
 * OnWizardFinish then takes one of three ways: the expression conversion, which keeps the wizard
 * open, the map estimation from an INP cross file, or the general import route. The button
 * handlers read the controls before they change a member, so that text typed into the other boxes
 * survives the write back.
 */
#include "app/import/import_file_sheet.h"

#include <optional>

#include "app/import/inp_map_estimation.h"
#include "app/shell/working_dir_dlg.h"
#include "foundation/path_parts.h"
#include "import_export/expression_tables.h"
#include "import_export/import_routes.h"
#include "platform/current_directory.h"
#include "platform/message_box.h"
#include "platform/ui/canvas.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/wait_cursor.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;

using platform::ui::kAllFiles;

// The picture of a page, drawn unscaled at the top left of its area.
void ShowPicture(ui::Window& page, int area_id, int bitmap_id) {
  // The id is captured by value because the painter can run after this function has returned.
  page.Drawing(area_id).SetPainter(
      [bitmap_id](ui::Canvas& canvas) { canvas.DrawBitmap(bitmap_id, {0, 0}); });
}

std::vector<ui::FileFilter> FirstFileFilters(ImportFormat format) {
  switch (format) {
    case ImportFormat::kInp:
      return {{"Map File (*.inp)", "*.inp"}, kAllFiles};
    case ImportFormat::kSuiteOut:
      return {{"Map File (*.map)", "*.map"}, kAllFiles};
    case ImportFormat::kMapMaker:
      return {{"Map File (*.map)", "*.map"}, {"Map File (*.mps)", "*.mps"}, kAllFiles};
    case ImportFormat::kExcel:
      return {{"Excel File (*.xls;*.xlsx)", "*.xls;*.xlsx"}, kAllFiles};
    case ImportFormat::kExpression:
      return {{"MCD File (*.mcd)", "*.mcd"}, kAllFiles};
    case ImportFormat::kCsv:
      return {{"CSV File (*.csv)", "*.csv"}, kAllFiles};
  }
  // Reached for a value that no case names; Format() casts a plain int, so the switch alone cannot
  // rule that out.
  return {kAllFiles};
}

std::vector<ui::FileFilter> SecondFileFilters(ImportFormat format) {
  switch (format) {
    case ImportFormat::kSuiteOut:
      return {{"Cro Files (*.cro)", "*.cro"}, kAllFiles};
    case ImportFormat::kMapMaker:
      return {{"Cro Files (*.raw)", "*.raw"}, kAllFiles};
    case ImportFormat::kExpression:
      return {{"Gene Files (*.gff)", "*.gff"}, kAllFiles};
    default:
      // INP shares this filter with Excel and CSV, for which OnSetActive disables the second file
      // button.
      return {{"Cro Files (*.inp)", "*.inp"}, kAllFiles};
  }
}

// An open-file dialog with the read-only box hidden and the overwrite prompt
// on; `follow` makes the chosen file's folder the current directory.
std::optional<std::string> ChooseInputFile(std::vector<ui::FileFilter> filters, bool follow) {
  ui::FileDialogRequest request;
  request.filters = std::move(filters);
  request.overwrite_prompt = true;
  request.keep_current_directory = !follow;
  return ui::ChooseOpenFile(request);
}

}  // namespace

// --- Step 1 ---

CImportFilePage1::CImportFilePage1() : PropertyPage(resources::kImportFilePage1) {}

bool CImportFilePage1::OnInitDialog() {
  ShowPicture(*this, kPicture, resources::kImportPage1Bitmap);
  return PropertyPage::OnInitDialog();
}

bool CImportFilePage1::OnSetActive() {
  Sheet()->SetWizardButtons(ui::kWizardNext);
  return PropertyPage::OnSetActive();
}

void CImportFilePage1::DoDataExchange(ui::DataExchange& exchange) {
  // The index within the radio group becomes the ImportFormat by a cast on page 2, so the order of
  // the buttons and of the enumerators must agree.
  exchange.Radio(kFirstFormat, m_format);
}

// --- Step 2 ---

CImportFilePage2::CImportFilePage2(const CImportFilePage1& formats, const EngineDrivers& drivers)
    : PropertyPage(resources::kImportFilePage2), formats_(formats), drivers_(drivers) {
  OnNotification(kFirstFileButton, ui::Notify::kClicked, [this] { OnFirstFile(); });
  OnNotification(kSecondFileButton, ui::Notify::kClicked, [this] { OnSecondFile(); });
  OnNotification(kExpressButton, ui::Notify::kClicked, [this] { OnExpressFile(); });
  OnNotification(kDirectoryButton, ui::Notify::kClicked, [this] { OnDirectory(); });
  OnNotification(kInferMap, ui::Notify::kClicked, [this] { OnInferMap(); });
}

void CImportFilePage2::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Check(kInferMap, m_infer);
  exchange.Text(kSecondFile, m_second);
  exchange.Text(kFirstFile, m_first);
  exchange.Text(kNewName, m_name);
  exchange.Text(kDirectory, m_directory);
  exchange.Text(kExpressFile, m_express);
}

bool CImportFilePage2::OnInitDialog() {
  ShowPicture(*this, kPicture, resources::kImportPage2Bitmap);
  return PropertyPage::OnInitDialog();
}

void CImportFilePage2::ShowFinishRule() {
  // Works from the members and not from the controls, so a caller must have brought m_first,
  // m_second, m_infer and m_format up to date first.
  const bool finish = ImportFinishEnabled(Format(), !m_first.empty(), !m_second.empty(), m_infer);
  Sheet()->SetWizardButtons(ui::kWizardBack |
                            (finish ? ui::kWizardFinish : ui::kWizardDisabledFinish));
}

bool CImportFilePage2::OnSetActive() {
  m_format = formats_.m_format;
  // Only an INP cross file has its map inferred: other formats clear the box.
  if (Format() != ImportFormat::kInp) m_infer = false;
  PropertyPage::OnSetActive();
  // Comes after m_format and m_infer are settled, because the Finish rule depends on both.
  ShowFinishRule();
  EnableItem(kFirstFileButton, true);
  const bool expression = Format() == ImportFormat::kExpression;
  ShowItem(kFirstProgress, expression);
  ShowItem(kSecondProgress, expression);
  ShowItem(kInferMap, !expression);
  ShowItem(kExpressButton, expression);
  ShowItem(kExpressFile, expression);
  switch (Format()) {
    case ImportFormat::kInp:
    case ImportFormat::kSuiteOut:
    case ImportFormat::kMapMaker:
      SetItemText(kFirstFileButton, "Map File...");
      SetItemText(kSecondFileButton, "Cross Data...");
      EnableItem(kSecondFileButton, true);
      EnableItem(kInferMap, Format() == ImportFormat::kInp);
      // An estimated map takes the place of the map file, so this button is available only while
      // the box is clear. OnInferMap applies the same rule when the box is clicked.
      EnableItem(kFirstFileButton, !m_infer);
      break;
    case ImportFormat::kExcel:
    case ImportFormat::kCsv:
      SetItemText(kFirstFileButton,
                  Format() == ImportFormat::kExcel ? "Excel File..." : "CSV File...");
      SetItemText(kSecondFileButton, "Cross Data...");
      // These formats take their data from one file; the second button stays visible but cannot be
      // used.
      EnableItem(kSecondFileButton, false);
      EnableItem(kInferMap, false);
      break;
    case ImportFormat::kExpression:
      SetItemText(kFirstFileButton, "MCD File...");
      SetItemText(kSecondFileButton, "Gene File...");
      EnableItem(kSecondFileButton, true);
      break;
  }
  return true;
}

void CImportFilePage2::OnFirstFile() {
  UpdateData(true);
  const std::optional<std::string> path = ChooseInputFile(FirstFileFilters(Format()), true);
  if (!path) return;
  m_first = *path;
  // A name that was typed, or proposed for a file chosen earlier, is kept; only an empty one is
  // filled in.
  if (m_name.empty())
    m_name = ProposedImportName(*path, ImportNameWord(Format(), ImportFileButton::kFirst));
  ShowFinishRule();
  UpdateData(false);
}

void CImportFilePage2::OnSecondFile() {
  UpdateData(true);
  // Passes false, unlike the other two file buttons, so choosing this file does not move the
  // current directory to its folder.
  const std::optional<std::string> path = ChooseInputFile(SecondFileFilters(Format()), false);
  if (!path) return;
  m_second = *path;
  if (m_name.empty())
    m_name = ProposedImportName(*path, ImportNameWord(Format(), ImportFileButton::kSecond));
  ShowFinishRule();
  UpdateData(false);
}

void CImportFilePage2::OnExpressFile() {
  UpdateData(true);
  const std::optional<std::string> path = ChooseInputFile(
      {{"EQTL Express Files (*.soft)", "*.soft"}, {"EQTL Files(*.express)", "*.express"}, kAllFiles},
      true);
  if (!path) return;
  m_express = *path;
  if (m_name.empty())
    m_name = ProposedImportName(*path, ImportNameWord(Format(), ImportFileButton::kExpress));
  ShowFinishRule();
  UpdateData(false);
}

void CImportFilePage2::OnDirectory() {
  UpdateData(true);
  CWorkingDirDlg dialog(Sheet());
  dialog.m_dir = m_directory;
  if (dialog.DoModal() == platform::IDOK) m_directory = dialog.m_dir;
  // Runs after Cancel too, so the current directory then returns to the folder in the box even if
  // a file button had moved it.
  platform::ChangeCurrentDirectory(m_directory);
  UpdateData(false);
}

void CImportFilePage2::OnInferMap() {
  UpdateData(true);
  EnableItem(kFirstFileButton, !m_infer);
  ShowFinishRule();
  UpdateData(false);
}

void CImportFilePage2::ConvertExpressionData() {
  // The conversion runs inside this call, so the callbacks write the progress texts straight to
  // the controls instead of waiting for a data exchange.
  const ConversionProgress progress{
      [this](const std::string& text) { SetItemText(kFirstProgress, text); },
      [this](const std::string& text) { SetItemText(kSecondProgress, text); }};
  const platform::WaitCursor busy;
  // The table names are built from m_name alone, without m_directory, unlike the target path of
  // the other formats.
  const ExpressionLabels labels = ConvertExpressionFile(m_express, m_name + ".express", progress);
  // A message ends the run here, since the gene conversion needs the labels of the expression
  // file; a warning is shown and the run goes on.
  if (!labels.message.empty()) {
    platform::MessageBox(labels.message);
    return;
  }
  if (!labels.warning.empty()) platform::MessageBox(labels.warning);
  const std::string gene_message = ConvertGeneFile(m_second, labels.labels, m_name + ".gene", progress);
  if (!gene_message.empty()) platform::MessageBox(gene_message);
}

bool CImportFilePage2::OnWizardFinish() {
  UpdateData(true);
  // Checked before the formats part ways, because the name goes into the output file names of all
  // of them.
  if (const std::string problem = ImportNameProblem(m_name); !problem.empty()) {
    platform::MessageBox(problem);
    return false;
  }
  if (Format() == ImportFormat::kExpression) {
    ConvertExpressionData();
    // Returning false keeps the wizard open whether or not the conversion succeeded.
    return false;
  }
  // Both remaining ways take this path as their output. A failure clears it again, so the caller
  // never finds the path of a failed import in m_target.
  m_target = ImportTargetPath(m_directory, m_name);
  if (Format() == ImportFormat::kInp && m_infer) {
    // Only the cross file is passed on; a map path left in m_first from before the box was ticked
    // plays no part.
    if (ImportInpWithMapEstimation(Sheet(), drivers_, m_second, m_name, m_target) == 0) {
      m_target.clear();
      return false;
    }
    return true;
  }
  ImportRouteResult result;
  {
    // The block limits the wait cursor to the route itself, so it is gone when a message is shown.
    const platform::WaitCursor busy;
    result = RunImportRoute(Format(), drivers_, m_first, m_second, m_target);
  }
  if (!result.ok()) {
    platform::MessageBox(result.message);
    m_target.clear();
    return false;
  }
  // A warning does not count as failure: it is shown, m_target stays set and the wizard finishes.
  if (!result.warning.empty()) platform::MessageBox(result.warning);
  return true;
}

// --- The sheet ---

CImportFileSheet::CImportFileSheet(const std::string& caption, ui::Window* owner,
                                   const EngineDrivers& drivers)
    : PropertySheet(caption, owner), m_page2(m_page1, drivers) {
  // The order of these calls is the order of the steps. Page 2 holds a reference to page 1, which
  // is why both are members of the sheet and share its lifetime.
  AddPage(m_page1);
  AddPage(m_page2);
  SetWizardMode();
}
