/*
 * Lets the user choose the analysis for a category trait and answers a CategoryMethodRequest with
 * the index of the chosen radio, or with -1 when the dialog closes without OK.
 */
#include "app/category/category_method_dlg.h"

#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"
#include "platform/message_box.h"
#include "platform/ui/data_exchange.h"
#include "resources/resource_ids.h"

CCategoryMethodDlg::CCategoryMethodDlg(platform::ui::Window* owner)
    : Dialog(resources::kCategoryMethodDialog, owner) {}

void CCategoryMethodDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  exchange.Radio(kSingleMarker, m_choice);
}

bool CCategoryMethodDlg::OnInitDialog() {
  m_choice = 1;
  // Must follow the assignment: false copies m_choice to the radios, not back.
  UpdateData(false);
  return true;
}

void RegisterCategoryMethodDialog(WindowRegistry& registry) {
  registry.RegisterWindow<CategoryMethodRequest>([](CategoryMethodRequest& request) {
    CCategoryMethodDlg dialog;
    request.choice = dialog.DoModal() == platform::IDOK ? dialog.m_choice : -1;
  });
}
