#pragma once
// The working window of composite interval mapping (method 3), in the upper
// right pane: the result file, the walk speed, the chromosome and trait
// lists, the LR thresholds (typed, or from a permutation test) and, through
// "Control...", the CIM model and its background control markers. START
// runs, for each chosen trait, Stepscan (the cofactors) and Intscan (the
// scan with them) on the window's worker; the result opens as a graph when
// the run is done. "OK" of the threshold group runs the permutation test and
// takes new thresholds from it. Both runs follow the working-window run
// protocol (working_run.h).

#include <string>

#include "analyses/scan/cim_run.h"
#include "app/scan/interval_scan_form.h"

class CVeltrixpadDoc;
class EngineDrivers;
class WindowRegistry;

class CVeltrixpadForm3View : public IntervalScanForm {
 public:
  // Controls of form 3017 beside those of every interval scan form.
  static constexpr int kClose = 1010;
  static constexpr int kStart = 1011;
  static constexpr int kControl = 1213;

  // The mapping run: the document's run state, the timer and the cancel
  // value (the permutation test's are kPermutationRun).
  static constexpr WorkingRun::Kind kMappingRun{3, 1, 1};

  CVeltrixpadForm3View(CVeltrixpadDoc& doc, const EngineDrivers& drivers);

  void OnInitialUpdate() override;

  // The handlers, as the buttons call them.
  void OnStart();
  void OnControl();

  // The CIM settings of "Control...".
  std::string m_model = "6";
  std::string m_nbp = "5";
  std::string m_window = "10.0";
  std::string m_regMethod = "1";
  std::string m_pIn = "0.1";
  std::string m_pOut = "0.1";
  int m_manualCofactors = 0;

 protected:
  std::string SettingsInstruction() const override;
  bool SettingsAvailable() const override { return true; }
  void TakeRunSettings(MappingSettings& settings) const override;
  RunWork PermutationWork() const override { return RunCimPermutations; }
  std::string MappingProgress(int current, const std::string& intscan_progress) const override;
  const char* PermutationHeading() const override { return kCimPermutationHeading; }

 private:
  void OnRunDone(const WorkingRunEnding& ending);
};

// Registers the window for the Method command's form slot; the drivers
// must outlive every window made.
void RegisterCimWindow(WindowRegistry& registry, const EngineDrivers& drivers);
