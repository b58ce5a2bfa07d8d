/*
 * Starts the multi-location run from a button and shows the message it returns in the dialog's
 * text; a request sent through the window registry opens the dialog.
 */
#include "app/category/multi_location_test_dlg.h"

#include "analyses/multi_location/multi_location_test_run.h"
#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"
#include "platform/current_directory.h"
#include "platform/ui/data_exchange.h"
#include "platform/wait_cursor.h"
#include "resources/resource_ids.h"

CTestDlg::CTestDlg(platform::ui::Window* owner)
    : Dialog(resources::kMultiLocationTestDialog, owner) {
  OnNotification(kTest, platform::ui::Notify::kClicked, [this] { OnTest(); });
}

void CTestDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  exchange.Text(kOutcome, m_outcome);
}

void CTestDlg::OnTest() {
  const std::string folder = platform::CurrentDirectory();
  multi_location::MultiLocationTestOutcome outcome;
  {
    // The inner block ends the wait cursor's life as soon as the run returns, before the text
    // changes.
    platform::WaitCursor wait;
    outcome = multi_location::RunMultiLocationTest(folder + "/txt", folder);
  }
  m_outcome = outcome.message;
  UpdateData(false);
}

void RegisterMultiLocationTestDialog(WindowRegistry& registry) {
  // Each request builds a new dialog, so no earlier outcome is shown.
  registry.RegisterWindow<MultiLocationTestRequest>([](MultiLocationTestRequest&) {
    CTestDlg dialog;
    dialog.DoModal();
  });
}
