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

#include <memory>
#include <string>
#include <vector>

#include "analyses/scan/cim_run.h"
#include "app/working_run.h"
#include "platform/ui/view.h"

class CSourceData;
class CVeltrixpadDoc;
class EngineDrivers;
class WindowRegistry;

class CVeltrixpadForm3View : public platform::ui::FormView {
 public:
  // Controls of form 3017.
  static constexpr int kClose = 1010;
  static constexpr int kStart = 1011;
  static constexpr int kAssignToAll = 1060;
  static constexpr int kThresholdLabel = 1061;
  static constexpr int kThresholdFor = 1062;
  static constexpr int kResultFileButton = 1197;
  static constexpr int kResultFile = 1198;
  static constexpr int kProgress = 1199;
  static constexpr int kWalk = 1200;
  static constexpr int kWalkSpin = 1201;
  static constexpr int kChromosomeList = 1202;
  static constexpr int kTraitList = 1203;
  static constexpr int kElapsed = 1204;
  static constexpr int kManualThreshold = 1206;
  static constexpr int kThreshold = 1207;
  static constexpr int kPermutationThreshold = 1208;
  static constexpr int kPermutationTimes = 1209;
  static constexpr int kSignificanceLevel = 1210;
  static constexpr int kPermutationStart = 1212;
  static constexpr int kControl = 1213;

  // The two runs: the document's run state, the timer and the cancel value.
  static constexpr WorkingRun::Kind kMappingRun{3, 1, 1};
  static constexpr WorkingRun::Kind kPermutationRun{2, 2, 2};
  static constexpr double kDefaultThreshold = 11.5;
  static constexpr int kMostPermutations = 1000000;

  CVeltrixpadForm3View(CVeltrixpadDoc& doc, const EngineDrivers& drivers);

  void OnInitialUpdate() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnTimer(int timer_id) override;

  // The handlers, as the buttons and lists call them.
  void OnStart();
  void OnPermutationStart();
  void OnClose() override;
  void OnControl();
  void OnResultFile();
  void OnAssignToAll();
  void ResetForm();

  // Fields behind the controls.
  std::string m_resultFile;
  std::string m_walk = "1.0";
  std::string m_chromText;
  int m_chromSel = 0;
  std::string m_traitText;
  int m_traitSel = 0;
  int m_thresholdMode = 1;  // 0 typed, 1 from permutations
  double m_threshold = kDefaultThreshold;
  int m_permTimes = 500;
  double m_sigLevel = 0.05;
  std::string m_progress;
  std::string m_elapsed;
  std::string m_thresholdLabel;
  std::string m_thresholdFor;
  // Further fields.
  int m_largeData = 0;       // more than 320 traits
  int m_traitsInMemory = 0;  // the trait list's length
  std::vector<double> m_thresholds;  // entry 0 all traits (or the only one), k trait k
  std::string m_model = "6";
  std::string m_nbp = "5";
  std::string m_window = "10.0";
  std::string m_regMethod = "1";
  std::string m_pIn = "0.1";
  std::string m_pOut = "0.1";
  std::string m_otraitText;
  int m_manualCofactors = 0;

 private:
  CVeltrixpadDoc& Doc() const { return doc_; }
  int TraitCount() const;
  void UpdateThresholdControls();
  void OnThresholdEdited();
  void OnWalkScrolled(int position);
  void EnableRunControls(bool on);
  // What both runs share: the form read, the controls disabled, the run's
  // traits, chromosomes and settings.
  bool PrepareRun();
  using RunWork = void (*)(const EngineDrivers&, CSourceData&, const CimRun&,
                           const ScanRunControl&);
  using RunDone = void (CVeltrixpadForm3View::*)(const WorkingRunEnding&);
  // Starts the run's work on the worker; with the markers dialog after
  // each Stepscan run when the user chooses the control markers.
  void StartRun(const WorkingRun::Kind& kind, RunWork work, RunDone done, bool markers_dialog);
  bool CreateResultHead();
  void OnRunDone(const WorkingRunEnding& ending);
  void OnPermutationDone(const WorkingRunEnding& ending);
  void TakePermutationThresholds();
  // The controls after a run; true when the run ended normally.
  bool EndRunControls(const WorkingRunEnding& ending, const std::string& elapsed);

  CVeltrixpadDoc& doc_;
  const EngineDrivers& drivers_;
  std::shared_ptr<CSourceData> data_;  // the data set the window was opened for
  std::string trait_file_;             // its trait file (more than 320 traits)
  CimRun run_spec_;  // the run that works or worked last
  double run_level_ = 0.05;  // its significance level (a permutation test)
  // Last: a run ends before the members it uses go.
  WorkingRun run_;
};

// Registers the window for the Method command's form slot; the drivers
// must outlive every window made.
void RegisterCimWindow(WindowRegistry& registry, const EngineDrivers& drivers);
