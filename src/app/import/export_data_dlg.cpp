/*
 * Runs the export dialog: the chosen form decides the proposed names, the visible controls and the
 * meaning of the second text, and OK turns the fields into an ExportJob. ShowForm changes the
 * members, so OnForm reads the controls before it and writes them back after it. OnOK checks the
 * input, asks about files to be replaced and then exports; the dialog closes with its result paths
 * set only when the export reports success.
 */
#include "app/import/export_data_dlg.h"

#include "app/shell/string_edit_dlg.h"
#include "app/shell/user_errors.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "import_export/source_export.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/wait_cursor.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;

// The number of the next trait-selection file of this program run.
int NextSelectionFileNumber() {
  // Each call uses up a number, so showing the selected-traits form twice in one run proposes
  // names with 1 and then 2.
  static int next = 1;
  return next++;
}

}  // namespace

CExportDataDlg::CExportDataDlg(const CSourceData& data, const EngineDrivers& drivers,
                               ui::Window* owner)
    : Dialog(resources::kExportDataDialog, owner), data_(data), drivers_(drivers) {
  for (int radio : kFormRadios) OnNotification(radio, ui::Notify::kClicked, [this] { OnForm(); });
  OnNotification(kEdit, ui::Notify::kClicked, [this] { OnEditSelection(); });
}

void CExportDataDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Radio(kFormRadios[0], m_format);
  exchange.Text(kMapName, m_mapName);
  exchange.Text(kCrossName, m_crossName);
  exchange.ComboIndex(kOtherTraitValues, m_otherTraitValue);
}

bool CExportDataDlg::OnInitDialog() {
  EnableItem(kFormRadios[static_cast<int>(ExportForm::kWithoutOtherTraitValue)],
             data_.m_otherTraitCount > 0);
  ShowForm();
  return Dialog::OnInitDialog();
}

void CExportDataDlg::ShowForm() {
  const ExportForm form = Form();
  const bool two_files = form == ExportForm::kInp || form == ExportForm::kSuiteOut;
  // Only the selected-traits form draws a number; the other forms pass 0 and leave the counter
  // alone.
  const ExportNames names = ExportTargetNames(
      form, m_base, form == ExportForm::kSelectedTraits ? NextSelectionFileNumber() : 0);
  m_mapName = names.first;
  // A one-file form leaves m_crossName alone here; the chromosome and trait forms fill it with
  // their list further down.
  if (two_files) m_crossName = names.second;
  SetItemText(kNameLabel, two_files ? "Map file name:"
                          : form == ExportForm::kWithoutOtherTraitValue ? "Source File Name"
                                                                        : "Source File Name:");
  ShowItem(kChoiceLabel, form != ExportForm::kExcel);
  ShowItem(kCrossName, form != ExportForm::kExcel && form != ExportForm::kWithoutOtherTraitValue);
  ShowItem(kOtherTraitValues, form == ExportForm::kWithoutOtherTraitValue);
  ShowItem(kHint, form == ExportForm::kReversedChromosomes || form == ExportForm::kSelectedTraits);
  ShowItem(kEdit, form == ExportForm::kSelectedTraits);
  switch (form) {
    case ExportForm::kInp:
    case ExportForm::kSuiteOut:
      SetItemText(kChoiceLabel, "Cross file name:");
      break;
    case ExportForm::kExcel:
      break;
    case ExportForm::kWithoutOtherTraitValue: {
      SetItemText(kChoiceLabel, "The OTrait Value");
      ui::ComboBox& values = Combo(kOtherTraitValues);
      values.ResetContent();
      for (const std::string& entry : CollectOtherTraitValues(data_)) values.AddString(entry);
      // The entries were just rebuilt, so an earlier index could point at another value; -1 makes
      // OnOK ask for a new choice.
      m_otherTraitValue = -1;
      break;
    }
    case ExportForm::kReversedChromosomes:
      SetItemText(kChoiceLabel, "Chrom. Number:");
      SetItemText(kHint, "Enter chromosome numbers separated by commas");
      m_crossName = AllChromosomesText(data_.m_chromosomeCount);
      break;
    case ExportForm::kSelectedTraits:
      SetItemText(kChoiceLabel, "Trait Number:");
      SetItemText(kHint, FormatText("Enter trait numbers separated by comma or hypen (%d)",
                                    data_.m_traitCount));
      m_crossName = FirstTraitsText(data_.m_traitCount);
      break;
  }
}

void CExportDataDlg::OnForm() {
  UpdateData(true);
  ShowForm();
  UpdateData(false);
}

void CExportDataDlg::OnEditSelection() {
  UpdateData(true);
  CStringEditDlg dialog(this);
  dialog.m_title = "Trait Selection";
  dialog.m_text = m_crossName;
  if (dialog.DoModal() != platform::IDOK) return;
  m_crossName = dialog.m_text;
  UpdateData(false);
}

void CExportDataDlg::OnOK() {
  if (!UpdateData(true)) return;
  ExportJob job;
  job.form = Form();
  std::string why;
  // Only the reversed-chromosome list is checked here, against the chromosome count, and the
  // reason for a refusal comes back in why.
  if (job.form == ExportForm::kReversedChromosomes &&
      !ReversedChromosomeListValue(m_crossName, data_.m_chromosomeCount, why)) {
    platform::MessageBox(why);
    return;
  }
  job.first_path = PathInFolder(m_directory, m_mapName);
  // Filled for every form, although m_crossName may hold a chromosome or trait list; only the
  // two-file forms hand this path to the caller.
  job.second_path = PathInFolder(m_directory, m_crossName);
  job.choice = m_crossName;
  job.source_path = m_sourcePath;
  if (job.form == ExportForm::kWithoutOtherTraitValue) {
    if (m_otherTraitValue < 0) {
      platform::MessageBox("Please choose the OTrait value whose individuals are left out.   ");
      return;
    }
    // This form has its choice in the combo box, so the entry's text replaces the m_crossName
    // assigned above.
    job.choice = Combo(kOtherTraitValues).ItemText(m_otherTraitValue);
  }
  // Asked after the input checks and before the export; a refusal returns to the open dialog with
  // its entries unchanged.
  if (!MayReplaceFiles([&] { return FilesReplacedByExport(data_, job); })) return;
  ExportStatus status;
  {
    // The inner block ends the wait cursor before a message box can open.
    const platform::WaitCursor busy;
    status = ExportSourceData(drivers_, data_, job);
  }
  if (!status.written) {
    if (!status.message.empty()) platform::MessageBox(status.message);
    return;
  }
  if (job.form == ExportForm::kExcel)
    platform::MessageBox(FormatText("File %s has been saved.   \r\n", status.written_path.c_str()));
  const bool two_files = job.form == ExportForm::kInp || job.form == ExportForm::kSuiteOut;
  m_mapPath = job.first_path;
  // A one-file form reports its file in m_mapPath, so m_crossPath is emptied.
  m_crossPath = two_files ? job.second_path : "";
  EndDialog(platform::IDOK);
}
