/*
 * Connects the shell's requests and form slots to the MIM tools. Each request handler builds its
 * dialog when the request comes, hands over what the request carries, if anything, and runs it
 * modally, so no dialog outlives its handler.
 */
#include "app/mim/mim_tool_windows.h"

#include "app/mim/expr_data_dlg.h"
#include "app/mim/expr_mim_dlg.h"
#include "app/mim/mim_bootstrap_dlg.h"
#include "app/mim/multi_population_mim_form.h"
#include "app/mim/reduced_mim_form.h"
#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"

void RegisterMimToolWindows(WindowRegistry& registry) {
  registry.RegisterWindow<ExprMimRequest>([](ExprMimRequest& request) {
    CExprMimDlg dialog;
    dialog.m_flag = request.flag;
    dialog.m_pData = request.data;
    dialog.m_traits = request.traits;
    dialog.m_srcpath = request.source_path;
    dialog.DoModal();
  });
  registry.RegisterWindow<ExprDataRequest>([](ExprDataRequest&) {
    CExprDataDlg dialog;
    dialog.DoModal();
  });
  registry.RegisterWindow<MimBootstrapRequest>([](MimBootstrapRequest& request) {
    // Checked first, as the dialog takes the data set by reference.
    if (request.data == nullptr) return;
    CMimBootstrapDlg dialog(*request.data);
    dialog.DoModal();
  });
  RegisterMultiPopulationMimForm(registry);
  RegisterReducedMimForm(registry);
}
