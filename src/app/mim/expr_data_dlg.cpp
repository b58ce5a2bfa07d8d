/*
 * Takes a platform file chosen by the user and converts it when OK is pressed. Browsing stores the
 * path twice, as the input of the conversion and as the status text on show. The dialog closes
 * once the conversion returns an empty problem text; otherwise it shows that text and stays open
 * for another choice.
 */
#include "app/mim/expr_data_dlg.h"

#include <optional>

#include "import_export/soft_platform_traits.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

CExprDataDlg::CExprDataDlg(ui::Window* owner) : Dialog(resources::kExprDataDialog, owner) {
  OnNotification(kBrowse, ui::Notify::kClicked, [this] { OnBrowse(); });
}

void CExprDataDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kStatus, m_status);
}

void CExprDataDlg::OnBrowse() {
  ui::FileDialogRequest request;
  request.filters = {{"All Files (*.*)", "*.*"}};
  // A cancelled chooser returns no path, so an earlier choice stays in both fields.
  if (const std::optional<std::string> path = ui::ChooseOpenFile(request)) {
    m_platformFile = *path;
    m_status = *path;
    UpdateData(false);
  }
}

void CExprDataDlg::OnOK() {
  // Without a platform file there is nothing to convert.
  if (m_platformFile.empty()) {
    platform::MessageBox("Please choose a GEO SOFT platform file with \"Browe...\". ");
    return;
  }
  if (const std::string problem = ConvertSoftPlatformToTraits(m_platformFile, kSoftTraitListFile);
      !problem.empty()) {
    platform::MessageBox(problem);
    return;
  }
  Dialog::OnOK();
}
