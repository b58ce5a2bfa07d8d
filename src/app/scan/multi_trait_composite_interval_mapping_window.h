#pragma once
// The working window of multi-trait composite interval mapping (method 7):
// before each Jointscan run Stepscan chooses the cofactors of the first
// trait, which the user may edit when "Control..." asked for it, and
// Jointscan maps with them under the CIM model of "Control..."
// (multi_trait_scan_form.h has what it shares with its interval twin).

#include <functional>

#include "app/scan/multi_trait_scan_form.h"

class CVeltrixpadForm7View : public MultiTraitScanForm {
 public:
  static constexpr int kStart = 1051;
  static constexpr int kClose = 1054;
  static constexpr int kControl = 1213;

  CVeltrixpadForm7View(CVeltrixpadDoc& doc, const EngineDrivers& drivers);

  // The CIM model, the cofactor selection and the walk speed's companions.
  MappingSettings m_cim;
  int m_manualCofactors = 0;

 protected:
  // "Control...": the control dialog of composite interval mapping.
  void OnSettings() override;
  bool SettingsAvailable() const override { return true; }
  void TakeRunSettings(MultiTraitRun& run) const override;
  std::function<void()> CofactorEditor() const override;
};
