#pragma once
// What the working windows of interval mapping and composite interval
// mapping share: a form with the result file, the walk speed (a spin in
// steps of 0.5 cM), the chromosome and trait lists, the LR thresholds of the
// traits (typed, or from a permutation test: "OK" of the threshold group),
// the progress and elapsed-time labels, START, Close (Cancel during a run)
// and one settings button (the CIM window's "Control...", the IM window's
// "OTraits..."). The permutation test is the same in both; each window adds
// its mapping run. The runs follow the working-window run protocol
// (working_run.h).
//
// The thresholds are LR values, one per trait the list offers plus one:
// entry 0 belongs to the list's "All Traits" (or to the only trait it
// offers), entry k to trait k (ThresholdSlot). The information block of a
// result reads the same entries.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analyses/scan/mapping_runs.h"
#include "app/shell/working_run.h"
#include "foundation/input_numbers.h"
#include "platform/ui/view.h"
#include "results/qrt_info_block.h"

class CMappingResult;
class CSourceData;
class CVeltrixpadDoc;
class EngineDrivers;

class IntervalScanForm : public platform::ui::FormView {
 public:
  // Controls the forms share.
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

  static constexpr double kDefaultThreshold = 11.5;

  // The permutation test of both windows: the document's run state, the
  // timer and the cancel value.
  static constexpr WorkingRun::Kind kPermutationRun{2, 2, 2};

  // What differs between the forms beside their runs.
  struct Setup {
    int start = 0;
    int close = 0;
    int settings = 0;  // "Control..." or "OTraits..."
    const char* elapsed_after_permutation = "";  // the elapsed-time label then
  };

  // The drivers must outlive the window.
  IntervalScanForm(int form_id, Setup setup, CVeltrixpadDoc& doc, const EngineDrivers& drivers);

  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnTimer(int timer_id) override;
  // "OK" of the threshold group: the permutation test of the chosen traits;
  // its completion turns their permutation maxima into the threshold table,
  // which opens as text, and into new thresholds.
  virtual void OnPermutationStart();
  // Close: back to the data summary; during a run, Cancel: the run stops
  // before its next trait and the user is asked whether the program ends.
  void OnClose() override;
  void OnResultFile();
  void OnAssignToAll();
  // The lists, the spin, the instructions and the threshold controls as
  // before a run.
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
  int m_largeData = 0;               // more than 320 traits
  int m_traitsInMemory = 0;          // the trait list's length
  std::vector<double> m_thresholds;  // ThresholdSlot: 0 all traits (or the only one), k trait k
  std::string m_otraitText;          // other traits chosen as background variables

 protected:
  using RunWork = void (*)(const EngineDrivers&, CSourceData&, const MappingRun&,
                           const ScanRunControl&);

  CVeltrixpadDoc& Doc() const { return doc_; }
  // The data set the window was opened for.
  const std::shared_ptr<CSourceData>& Data() const { return data_; }
  // The traits the trait list offers (the data set's traits).
  virtual int TraitCount() const;
  // Fills the trait list: "All Traits" when several traits are in memory,
  // then "Trait%d -- %s" for each.
  virtual void FillTraitList(platform::ui::ComboBox& traits) const;
  WorkingRun& Run() { return run_; }
  // The run that works or worked last.
  const MappingRun& RunSpec() const { return run_spec_; }

  // The defaults of a new window: the data set it works on (the current
  // one) with its trait file, the result file of the method in the working
  // directory, the large-data flag, the thresholds; then ResetForm.
  void InitializeForm(MappingMethod method);
  // The instructions' line about the settings button ("\r\n Click <...>").
  virtual std::string SettingsInstruction() const = 0;
  // Whether the settings button is enabled when the window is idle.
  virtual bool SettingsAvailable() const = 0;
  // Whether the window can run on this data set (false after telling the
  // user why not).
  virtual bool RunAvailable() { return true; }
  // Whether the window's runs on this data set are the engine's scans, which
  // scan an X chromosome with its own cross (x_chromosome_scan.h).
  virtual bool RunsEngineScans() const { return true; }
  // The window's own settings of a run.
  virtual void TakeRunSettings(MappingSettings& /*settings*/) const {}
  // The permutation counts the box takes: those a run makes (Intscan's
  // permutation test makes at most engine::kMostPermutations replicates).
  virtual NumberBoxRule PermutationTimesBox() const;
  // The permutation test's work, and the progress texts of the mapping run
  // (from Intscan's progress text) and of the permutation test (its
  // heading).
  virtual RunWork PermutationWork() const = 0;
  virtual std::string MappingProgress(int current, const std::string& intscan_progress) const = 0;
  virtual const char* PermutationHeading() const = 0;

  // The run's traits from the trait list (0-based): entry 0 all traits,
  // entry k trait k.
  int FirstTrait() const { return m_traitSel == 0 ? 0 : m_traitSel - 1; }
  int LastTrait() const { return m_traitSel == 0 ? TraitCount() - 1 : m_traitSel - 1; }
  // Reads the form and takes the run's data set, traits, chromosomes and
  // settings, naming the traits of the run that cannot be mapped; false
  // when the run is not available, a value failed its check, no data set is
  // loaded, the chromosome choice has no position to scan but on an X
  // chromosome that the scans leave out (said in a message), the choice is
  // that X chromosome alone, or no trait of the run can be mapped. What the
  // scans do with the X chromosome (left out, or scores taken as missing)
  // is said first.
  bool PrepareRun(bool permutation_test = false);
  // Starts the prepared run's work on the worker; `edit_cofactors` becomes
  // the worker's dialog call (working_run.h).
  void StartRun(const WorkingRun::Kind& kind, RunWork work,
                std::function<void(const WorkingRunEnding&)> done,
                std::function<void()> edit_cofactors = {});
  // When the result file exists: asks the question; No keeps it (false),
  // Yes deletes it.
  bool AskToOverwrite(const std::string& question);
  void EnableRunControls(bool on);
  // Creates the result file with the title lines and, unless the run pages
  // its traits, the information block of the run's profiles; false after
  // the message made from `failure_format` (with the path) when it cannot
  // be created.
  bool CreateResultHead(const char* failure_format, QrtProfiles profiles);
  // The controls after a run, the elapsed-time label set to `elapsed`; true
  // when the run ended normally.
  bool EndRunControls(const WorkingRunEnding& ending, const std::string& elapsed);
  // The end of a mapping run that ended normally: the result opens as a
  // graph, or a run over trait blocks appends the information block (names
  // from the run's names file) and says that the file was made. An engine
  // run's result names the chromosomes on which every fit of a trait failed
  // (failed_chromosomes.h): in a message before its graph, or in the
  // message that says that the file was made.
  void OpenMappingResult(int name_source, bool engine_run = false);

  // Whether a run that did not end normally was stopped by the user and the
  // program goes on: what it found then counts.
  static bool StoppedByUser(const WorkingRunEnding& ending) {
    return ending.stopped && !ending.Failed() && !ending.program_ends;
  }
  // The thresholds that a permutation test of N replicates at a
  // significance level found for the traits first_trait + 0, 1, ...
  // (0-based; none: the trait keeps its own) go to their slots. Returns what
  // the window says once its controls are reset (PermutationTestEndText):
  // the message of a test that the user stopped (empty for one that ended
  // normally) and, where a threshold changed with N x level below 1, the
  // note that says so.
  std::string TakeTestThresholds(int first_trait,
                                 const std::vector<std::optional<double>>& thresholds,
                                 const std::string& stopped_message, int permutations,
                                 double level);

 private:
  // Tells the user which traits of the prepared run cannot be mapped (a
  // mapping run scans them without finding a QTL, a permutation test leaves
  // them out); false when none of them can.
  bool TellUnmappableTraits(bool permutation_test) const;
  // Tells the user what the engine's scans do with the data set's X
  // chromosome when the chromosome choice holds it; false when the choice
  // is the X chromosome alone and they leave it out.
  bool TellXChromosomeScan() const;
  // The message that names the chromosomes of the run's result on which
  // every fit of a trait failed (empty when there are none).
  std::function<std::string(const CMappingResult&)> FailedChromosomesNote() const;
  void OnPermutationDone(const WorkingRunEnding& ending);
  // A permutation test that the user stopped: each trait whose replicates
  // all finished takes its new threshold; the message returned says how
  // many replicates finished and which thresholds changed.
  std::string TakeStoppedPermutations();
  // The permutation files of the run's traits turned into the threshold
  // table, which opens as text, and into their new thresholds; returns what
  // the window says of them (TakeTestThresholds).
  std::string TakePermutationThresholds();
  // The thresholds found for the traits first_trait + 0, 1, ... (0-based;
  // none: the trait keeps its own); true when one was taken.
  bool TakeNewThresholds(int first_trait, const std::vector<std::optional<double>>& thresholds);
  void UpdateThresholdControls();
  void OnThresholdEdited();
  void OnWalkScrolled(int position);

  Setup setup_;
  CVeltrixpadDoc& doc_;
  const EngineDrivers& drivers_;
  std::shared_ptr<CSourceData> data_;
  MappingMethod method_ = MappingMethod::kInterval;  // the method the window maps by
  MappingRun run_spec_;
  double run_level_ = 0.05;  // the significance level of a permutation test
  // Last: a run ends before the members it uses go. Its work holds copies
  // of what it uses, so a derived window's members may go first.
  WorkingRun run_;
};
