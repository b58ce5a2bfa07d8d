#pragma once
// The working window of interval mapping (method 2), in the upper right
// pane: the result file, the walk speed, the chromosome and trait lists, the
// LR thresholds (typed, or from a permutation test) and, through
// "OTraits...", the other traits taken into the model as background
// variables. START runs Intscan for each chosen trait on the window's
// worker; the result opens as a graph when the run is done. "OK" of the
// threshold group runs the permutation test and takes new thresholds from
// it. Both runs follow the working-window run protocol (working_run.h).
//
// Category traits (method 82) and half-sib data are analysed by other
// models than the engine's; this window tells the user that those analyses
// are not available and runs nothing for them.

#include <string>

#include "analyses/scan/im_run.h"
#include "app/scan/interval_scan_form.h"

class CVeltrixpadDoc;
class EngineDrivers;
class WindowRegistry;

class CVeltrixpadForm5View : public IntervalScanForm {
 public:
  // Controls of form 3037 beside those of every interval scan form.
  static constexpr int kStart = 1049;
  static constexpr int kClose = 1052;
  static constexpr int kOtherTraits = 1056;
  static constexpr int kScoreTest = 1153;

  // The mapping run: the document's run state, the timer and the cancel
  // value (the permutation test's are kPermutationRun).
  static constexpr WorkingRun::Kind kMappingRun{1, 1, 1};
  // The method code of category-trait interval mapping.
  static constexpr int kCategoryMethod = 82;

  CVeltrixpadForm5View(CVeltrixpadDoc& doc, const EngineDrivers& drivers);

  void OnInitialUpdate() override;

  // The handlers, as the buttons call them.
  void OnStart();
  void OnOtherTraits();

 protected:
  std::string SettingsInstruction() const override;
  bool SettingsAvailable() const override;
  // False, after telling the user, when the data set or the method needs a
  // path of the window that is not available.
  bool RunAvailable() override;
  RunWork PermutationWork() const override { return RunImPermutations; }
  std::string MappingProgress(int current, const std::string& intscan_progress) const override;
  const char* PermutationHeading() const override { return kImPermutationHeading; }

 private:
  void OnRunDone(const WorkingRunEnding& ending);
};

// Registers the window for the Method command's form slot; the drivers
// must outlive every window made.
void RegisterImWindow(WindowRegistry& registry, const EngineDrivers& drivers);
