#include "app/multitrait_mim/multitrait_mim_windows.h"

#include "app/multitrait_mim/mt_mim_param_dlg.h"
#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"
#include "platform/ui/application.h"

void RegisterMultiTraitMimWindow(WindowRegistry& registry) {
  registry.RegisterWindow<MtMimParamRequest>([](MtMimParamRequest& request) {
    if (request.data == nullptr) return;
    // The main window owns the dialog, so that the dialog stays above it
    // alone: the result graph its graph task opens can be raised above the
    // dialog while the dialog is open.
    platform::ui::Application* app = platform::ui::Application::Instance();
    CMtMimParamDlg dialog(*request.data, request.result_name, request.control_file,
                          request.pair_file, app != nullptr ? app->MainWindow() : nullptr);
    dialog.DoModal();
  });
}
