/*
 * Lets the user pick a data file and writes its least-squares report directly in the button's
 * handler, so the window waits until the report is done. The document is kept only for the way
 * back to the home view. The output name is fixed, so each test writes to the same file name.
 */
#include "app/scan/regression_test_window.h"

#include <memory>

#include "analyses/scan/ols_report.h"
#include "app/shell/document.h"
#include "app/shell/window_registry.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

CVeltrixpadFormBView::CVeltrixpadFormBView(CVeltrixpadDoc& doc)
    : FormView(resources::kRegressionTestForm), doc_(doc) {
  OnNotification(kTesting, ui::Notify::kClicked, [this] { OnTesting(); });
  OnNotification(kCancel, ui::Notify::kClicked, [this] { OnCancelClicked(); });
}

void CVeltrixpadFormBView::OnTesting() {
  ui::FileDialogRequest request;
  request.default_extension = "dat";
  request.initial_name = "fuel2.dat";
  request.filters = {{"Veltrixpad Text File (*.dat)", "*.dat"}, {"All Files (*.*)", "*.*"}};
  request.overwrite_prompt = true;
  const std::optional<std::string> path = ui::ChooseOpenFile(request);
  if (!path) return;
  // The returned text is the failure message; an empty one means success and is replaced by the
  // done message.
  const std::string failure = WriteOlsReport(*path, kOlsReportFile);
  platform::MessageBox(failure.empty() ? kDoneMessage : failure);
}

void CVeltrixpadFormBView::OnCancelClicked() { doc_.ReturnToHomeView(); }

void RegisterRegressionTestWindow(WindowRegistry& registry) {
  registry.RegisterForm(FormSlot::kRegressionTest, [](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadFormBView>(doc);
  });
}
