/*
 * Connects each request type with the code that answers it. The window handlers fill a window from
 * the request, run it modally and write results back only after Finish or OK, so a cancelled
 * request keeps its values. The Excel export opens no window and writes its outcome back in every
 * case.
 */
#include "app/import/import_windows.h"

#include <memory>

#include "app/import/copy_trait_dlg.h"
#include "app/import/export_data_dlg.h"
#include "app/import/import_file_sheet.h"
#include "app/import/new_file_sheet.h"
#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"
#include "import_export/source_excel_export.h"
#include "platform/wait_cursor.h"

namespace ui = platform::ui;

void RegisterImportWindows(WindowRegistry& registry, const EngineDrivers& drivers) {
  registry.RegisterWindow<ImportWizardRequest>([&drivers](ImportWizardRequest& request) {
    CImportFileSheet sheet("Sample", nullptr, drivers);
    sheet.m_page2.m_directory = request.workdir;
    // A wizard ends with ID_WIZFINISH and not with IDOK, so this is the only result that counts as
    // success.
    if (sheet.DoModal() != ui::ID_WIZFINISH) return;
    request.finished = true;
    request.directory = sheet.m_page2.m_directory;
    request.path = sheet.m_page2.m_target;
  });

  // The wizard's data are made when it first opens and kept for the
  // following runs of the program's session.
  auto new_file_data = std::make_shared<std::unique_ptr<CNewFileData>>();
  // The shared pointer keeps the data alive after this function returns and lets the handler be
  // copied; the unique pointer inside stays null until the first run.
  registry.RegisterWindow<NewFileWizardRequest>([new_file_data](NewFileWizardRequest& request) {
    if (*new_file_data == nullptr) *new_file_data = std::make_unique<CNewFileData>();
    CNewFileSheet sheet("Sample", nullptr, **new_file_data);
    // The folder is passed anew on each run, and the first page builds its proposed path from it,
    // replacing the path kept in the data.
    sheet.m_page1.m_workdir = request.workdir;
    if (sheet.DoModal() != ui::ID_WIZFINISH) return;
    request.finished = true;
    request.path = sheet.m_page6.m_written;
  });

  registry.RegisterWindow<ExportDataRequest>([&drivers](ExportDataRequest& request) {
    CExportDataDlg dialog(*request.data, drivers);
    dialog.m_base = request.name;
    dialog.m_directory = request.folder;
    dialog.m_sourcePath = request.source_path;
    dialog.m_format = request.format;
    if (dialog.DoModal() != platform::IDOK) return;
    request.ok = true;
    request.map_path = dialog.m_mapPath;
    request.cross_path = dialog.m_crossPath;
  });

  registry.RegisterWindow<SourceExcelExportRequest>([](SourceExcelExportRequest& request) {
    const platform::WaitCursor busy;
    const ExcelExportStatus status = ExportSourceToExcel(*request.data, request.path);
    request.written = status.written;
    request.written_path = status.path;
    request.message = status.message;
  });

  registry.RegisterWindow<CopyTraitRequest>([](CopyTraitRequest& request) {
    CCopyTraitDlg dialog;
    // The dialog edits its own lists, so cancelling leaves those of the request untouched.
    dialog.m_traits = request.traits;
    dialog.m_otherTraits = request.other_traits;
    if (dialog.DoModal() != platform::IDOK) return;
    request.ok = true;
    request.traits = dialog.m_traits;
    request.other_traits = dialog.m_otherTraits;
  });
}
