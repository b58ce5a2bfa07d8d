/*
 * Supplies the composite-mapping parts of the shared form: the settings dialog, the settings
 * copied into each run, and the cofactor dialog that the run may call for.
 */
#include "app/scan/multi_trait_composite_interval_mapping_window.h"

#include "app/scan/cim_control_dlg.h"
#include "app/scan/cim_markers_dlg.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

CVeltrixpadForm7View::CVeltrixpadForm7View(CVeltrixpadDoc& doc, const EngineDrivers& drivers)
    : MultiTraitScanForm({resources::kMultiTraitCimForm, kStart, kClose, kControl,
                          MappingMethod::kComposite, "\n"},
                         doc, drivers) {
  // Cofactors by forward regression unless the user chooses otherwise.
  m_cim.regression_method = "0";
}

void CVeltrixpadForm7View::OnSettings() {
  EditCimControlSettings(this, Data().get(), m_cim, m_otraitlist, m_manualCofactors);
}

// m_cim replaces the whole settings block, so the walk speed PrepareRun has just taken from the
// form is saved and put back.
void CVeltrixpadForm7View::TakeRunSettings(MultiTraitRun& run) const {
  const std::string walk = run.settings.walk;
  run.settings = m_cim;
  run.settings.walk = walk;
}

// The returned function captures nothing of the window; an empty one means no dialog.
std::function<void()> CVeltrixpadForm7View::CofactorEditor() const {
  if (m_manualCofactors == 0) return {};
  return [] {
    ui::WithDialogOnUiThread<CCimMarkersDlg>(
        [](CCimMarkersDlg& dialog) { return dialog.DoModal(); });
  };
}
