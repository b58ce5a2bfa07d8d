#pragma once
// The working window of multi-trait interval mapping (method 6): the
// selected traits mapped jointly (or two at a time) by Jointscan, with the
// other traits chosen by "OTraits..." as background variables
// (multi_trait_scan_form.h has what it shares with its composite twin).

#include "app/scan/multi_trait_scan_form.h"

class CVeltrixpadForm6View : public MultiTraitScanForm {
 public:
  static constexpr int kStart = 1050;
  static constexpr int kClose = 1053;
  static constexpr int kOtherTraits = 1056;

  CVeltrixpadForm6View(CVeltrixpadDoc& doc, const EngineDrivers& drivers);

 protected:
  // "OTraits...": the other traits by number; the chosen ones get the "+"
  // mark that the engine reads, the others lose it.
  void OnSettings() override;
  bool SettingsAvailable() const override;
};
