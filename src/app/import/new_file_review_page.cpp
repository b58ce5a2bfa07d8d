/*
 * Shows the collected map and individuals afresh at each activation and has the source file
 * written on Finish.
 */
#include "app/import/new_file_review_page.h"

#include "app/import/new_file_grids.h"
#include "import_export/new_source_file.h"
#include "platform/message_box.h"
#include "platform/ui/flex_grid.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

CNewFilePage6::CNewFilePage6(CNewFileData& data)
    : PropertyPage(resources::kNewFilePage6), data_(data) {}

bool CNewFilePage6::OnSetActive() {
  PropertyPage::OnSetActive();
  Sheet()->SetWizardButtons(ui::kWizardBack | ui::kWizardFinish);
  FillMapGrid(Grid(kMapGrid), data_);
  FillCrossGrid(Grid(kCrossGrid), data_);
  return true;
}

bool CNewFilePage6::OnWizardFinish() {
  const ImportOutcome outcome = WriteSourceFile(data_);
  if (!outcome.ok()) {
    // Clears the path of any earlier success, so m_written names a file only if the latest Finish
    // succeeded.
    m_written.clear();
    platform::MessageBox(outcome.message);
    return false;
  }
  m_written = data_.m_path;
  return true;
}
