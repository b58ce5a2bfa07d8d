/*
 * Ties the data set's request types to modal dialogs: opening a request through the registry
 * builds the dialog, lends it the request's data set and runs it. The answer comes back in the
 * request itself, with ok set when the dialog closed with OK.
 */
#include "app/data_set/data_edit_windows.h"

#include "app/data_set/chrom_marker_dlg.h"
#include "app/data_set/item_edit_dlg.h"
#include "app/data_set/source_grid_dlg.h"
#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"

namespace {

template <typename Dialog, typename Request>
void RegisterEditDialog(WindowRegistry& registry) {
  registry.RegisterWindow<Request>([](Request& request) {
    Dialog dialog;
    dialog.m_pData = request.data;
    request.ok = dialog.DoModal() == platform::IDOK;
  });
}

}  // namespace

void RegisterDataEditWindows(WindowRegistry& registry) {
  registry.RegisterWindow<SourceGridRequest>([](SourceGridRequest& request) {
    CSourceGridDlg dialog;
    dialog.m_pData = request.data;
    dialog.m_caption = request.caption;
    dialog.m_mode = request.mode;
    dialog.m_chr = request.chromosome;
    dialog.m_firstReq = request.first;
    dialog.m_last = request.last;
    request.ok = dialog.DoModal() == platform::IDOK;
    // Reported apart from ok, so that a caller can skip saving when OK closed an unchanged grid.
    request.changed = dialog.m_bChanged != 0;
  });
  RegisterEditDialog<CChromMarkerDlg, ChromosomeEditRequest>(registry);
  RegisterEditDialog<CIndividualDlg, IndividualEditRequest>(registry);
  RegisterEditDialog<CTraitEditDlg, TraitEditRequest>(registry);
  RegisterEditDialog<COtherTraitEditDlg, OtherTraitEditRequest>(registry);
}
