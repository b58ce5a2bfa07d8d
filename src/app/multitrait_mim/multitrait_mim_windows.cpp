#include "app/multitrait_mim/multitrait_mim_windows.h"

#include "app/multitrait_mim/mt_mim_param_dlg.h"
#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"

void RegisterMultiTraitMimWindow(WindowRegistry& registry) {
  registry.RegisterWindow<MtMimParamRequest>([](MtMimParamRequest& request) {
    if (request.data == nullptr) return;
    CMtMimParamDlg dialog(*request.data, request.result_name, request.control_file,
                          request.pair_file);
    dialog.DoModal();
  });
}
