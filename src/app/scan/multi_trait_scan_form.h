#pragma once
// What the working windows of multi-trait interval mapping and multi-trait
// composite interval mapping share: a form with the result file, the walk
// speed (a spin in steps of 0.5 cM), the chromosome list, the trait list
// (one entry: all selected traits, jointly or two at a time), the LR
// thresholds (typed, or from a permutation test: "OK" of the threshold
// group), the progress and elapsed-time labels, START, Close (Cancel during
// a run) and one settings button (the IM window's "OTraits...", the CIM
// window's "Control...").
//
// The window works on the data set and the trait selection that the
// multiple traits setting dialog chose (the document's multi-trait fields):
// the selected traits' names carry "+" marks while it is open, and Close
// clears the selection and the marks. START runs the mapping on the worker
// (multi_trait_run.h), then joins Jointscan's pieces into the result file,
// shows it as a graph and lists it in the file tree; "OK" runs the
// permutation test (multi_trait_permutation.h), opens its report and takes
// new thresholds from it; a cancelled test opens nothing, changes only the
// thresholds whose replications all finished and says how many finished.
// Both runs follow the working-window run protocol (working_run.h).
//
// The thresholds are LR values laid out as the result's information block
// reads them: all traits jointly, entry 0 the joint test and entry t + 1
// trait t; two traits at a time, three entries per pair.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analyses/scan/multi_trait_permutation.h"
#include "analyses/scan/multi_trait_run.h"
#include "app/scan/scan_form_controls.h"
#include "app/shell/working_run.h"
#include "platform/ui/view.h"

class CSourceData;
class CVeltrixpadDoc;
class EngineDrivers;

class MultiTraitScanForm : public platform::ui::FormView {
 public:
  // Controls the forms share.
  static constexpr int kIndependent = 1063;
  static constexpr int kAssignToAll = 1060;
  static constexpr int kThresholdLabel = 1061;
  static constexpr int kResultFileButton = 1197;
  static constexpr int kResultFile = 1198;
  static constexpr int kProgress = 1199;
  static constexpr int kWalk = 1200;
  static constexpr int kWalkSpin = 1201;
  static constexpr int kChromosomeList = 1202;
  static constexpr int kTraitList = 1203;
  static constexpr int kElapsed = 1204;
  static constexpr int kManualThreshold = 1206;
  static constexpr int kThreshold = kScanFormThreshold;
  static constexpr int kPermutationThreshold = 1208;
  static constexpr int kPermutationTimes = kScanFormPermutationTimes;
  static constexpr int kSignificanceLevel = kScanFormSignificanceLevel;
  static constexpr int kPermutationStart = kScanFormPermutationStart;

  // The two runs: the document's run state, the timer and the cancel value.
  static constexpr WorkingRun::Kind kMappingRun{1, 1, 1};
  static constexpr WorkingRun::Kind kPermutationRun{6, 2, 1};
  static constexpr double kDefaultThreshold = 11.5;

  // What differs between the forms beside their settings.
  struct Setup {
    int form = 0;
    int start = 0;
    int close = 0;
    int settings = 0;  // "OTraits..." or "Control..."
    MappingMethod method = MappingMethod::kInterval;
    const char* title_line_end = "\n";  // of the result file's title lines
  };

  // The drivers must outlive the window.
  MultiTraitScanForm(const Setup& setup, CVeltrixpadDoc& doc, const EngineDrivers& drivers);

  void OnInitialUpdate() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnTimer(int timer_id) override;

  void OnStart();
  void OnPermutationStart();
  // Close: the selection and its marks cleared, back to the data summary;
  // during a run, Cancel: the user is asked whether the program ends, and
  // the run is asked to stop (a mapping run finishes and is dropped).
  void OnClose() override;
  void OnResultFile();
  void OnAssignToAll();
  // The marks, lists, spin, instructions and threshold controls as before a
  // run.
  void InitMtControls();

  bool Pairwise() const { return pairwise_; }
  int StartId() const { return setup_.start; }
  int CloseId() const { return setup_.close; }
  int SettingsId() const { return setup_.settings; }

  // Fields behind the controls.
  std::string m_rltfile;
  std::string m_walkspeed = "2.0";
  int m_chrsel = 0;
  int m_traitsel = 0;
  int m_thrmode = 1;  // 0 typed, 1 from permutations
  double m_threshold = 0.0;
  int m_permnum = 10;
  double m_siglevel = 0.05;
  int m_independent = 0;
  std::string m_trlabel;
  std::string m_progress;
  std::string m_elapsed;
  // Further fields.
  std::string m_otraitlist;          // other traits chosen as background variables
  std::vector<double> m_thresholds;  // see above

 protected:
  CVeltrixpadDoc& Doc() const { return doc_; }
  // The data set the window was opened for.
  const std::shared_ptr<CSourceData>& Data() const { return data_; }

  // The settings button's handler.
  virtual void OnSettings() = 0;
  // Whether the settings button is enabled when the window is idle.
  virtual bool SettingsAvailable() const = 0;
  // The window's own settings of a run (the CIM model and its cofactors).
  virtual void TakeRunSettings(MultiTraitRun& /*run*/) const {}
  // Called on the worker after each Stepscan run, or empty.
  virtual std::function<void()> CofactorEditor() const { return {}; }

 private:
  void UpdateThresholdControls();
  void OnThresholdEdited();
  void OnWalkScrolled(int position);
  void EnableRunControls(bool on);
  // Reads the form and takes the run's traits, chromosome and settings;
  // false when a value failed its check, the chromosome choice has no
  // position to scan, or the traits cannot be mapped jointly
  // (multi_trait_obstacles.h; said in a message). Two traits at a time, the
  // pairs that cannot be mapped are named and left out of the run, which
  // maps the others; it is refused when none is left.
  bool PrepareRun();
  // The controls after a run and the progress files removed.
  void EndRunControls();
  void OnRunDone(const WorkingRunEnding& ending);
  void OnPermutationDone(const WorkingRunEnding& ending);
  // A run whose fits all failed makes no result: its pieces and the result
  // file go, and the user is told; true then.
  bool DropFailedFits();
  // The pieces and the information block appended to the result file.
  bool CompleteResult();
  void ListResultInTree();
  // The entries of m_thresholds that the run's traits take, in the run's
  // layout: two traits at a time the three of each pair that runs (a pair
  // that cannot be mapped is left out of a run); else all of them. The
  // run's thresholds are read and written through them.
  std::vector<std::size_t> RunEntries() const;
  std::vector<double> RunThresholds() const;
  void KeepRunThresholds(const std::vector<double>& thresholds);

  Setup setup_;
  CVeltrixpadDoc& doc_;
  const EngineDrivers& drivers_;
  std::shared_ptr<CSourceData> data_;
  bool pairwise_ = false;
  MultiTraitRun run_spec_;   // the run that works or worked last
  double run_level_ = 0.05;  // the significance level of a permutation test
  std::shared_ptr<MultiTraitProgress> progress_ = std::make_shared<MultiTraitProgress>();
  std::shared_ptr<MultiTraitPermutationOutcome> outcome_ =
      std::make_shared<MultiTraitPermutationOutcome>();
  // Last: a run ends before the members it uses go. Its work holds copies
  // of what it uses, so a derived window's members may go first.
  WorkingRun run_;
};
