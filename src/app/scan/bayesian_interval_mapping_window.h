#pragma once
// The working window of Bayesian interval mapping (method 5), in the upper
// right pane: the result file, the random seed, the chromosome and trait
// lists and, through "Parameters...", the parameter file of the chain. START
// hands each chosen trait to the Bayesian library on the window's worker
// while the message pane shows the library's status from the progress page;
// when the run is done the library's outputs are joined into one text
// result, which opens as text (an earlier result stays until then: a run
// that is cancelled or fails leaves it). The run follows the working-window run
// protocol (working_run.h); Cancel also asks the library, through the
// progress page, to end the trait it maps.

#include <memory>
#include <string>

#include "analyses/scan/bayesian_run.h"
#include "app/shell/working_run.h"
#include "platform/ui/view.h"

class CSourceData;
class CVeltrixpadDoc;
class EngineDrivers;
class WindowRegistry;

class CVeltrixpadForm2View : public platform::ui::FormView {
 public:
  // Controls of form 3029.
  static constexpr int kNewSeed = 1072;
  static constexpr int kStart = 1012;
  static constexpr int kClose = 1013;
  static constexpr int kResultFileButton = 1197;
  static constexpr int kResultFile = 1198;
  static constexpr int kProgress = 1199;
  static constexpr int kChromosomeList = 1202;
  static constexpr int kTraitList = 1203;
  static constexpr int kElapsed = 1204;
  static constexpr int kParameters = 1213;
  static constexpr int kSeed = 1298;

  static constexpr WorkingRun::Kind kBayesianRun{9, 1, 1};
  static constexpr const char* kDefaultSeed = "1058995109";

  CVeltrixpadForm2View(CVeltrixpadDoc& doc, const EngineDrivers& drivers);
  // A window that goes during a run asks the library to end its trait
  // (the run then stops before its next one).
  ~CVeltrixpadForm2View() override;

  void OnInitialUpdate() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnTimer(int timer_id) override;

  // The handlers, as the buttons call them.
  void OnStart();
  void OnClose() override;
  void OnResultFile();
  void OnNewSeed();
  void OnParameters();
  // The lists, the default result path and the greeting.
  void ResetForm();

  // Fields behind the controls.
  std::string m_rltfile;
  std::string m_seed = kDefaultSeed;
  std::string m_progress;
  std::string m_elapsed;
  // Further fields.
  int m_paramsset = 0;  // 1 once the parameter dialog was confirmed
  int m_traitsel = 0;   // the trait list's selection at START

 private:
  CVeltrixpadDoc& Doc() const { return doc_; }
  int TraitCount() const;
  void EnableRunControls(bool on);
  void StartRun();
  void OnRunDone(const WorkingRunEnding& ending, const BayesianRunOutcome& outcome);
  // Writes the joined result, in place of an earlier file only once it is
  // whole, and opens it; false when it cannot be created.
  bool WriteResult(const BayesianRunOutcome& outcome);

  CVeltrixpadDoc& doc_;
  const EngineDrivers& drivers_;
  std::shared_ptr<CSourceData> data_;  // the data set the window was opened for
  BayesianRun run_spec_;               // the run that works or worked last
  // Last: a run ends before the members it uses go.
  WorkingRun run_;
};

// Registers the window for the Method command's form slot; the drivers
// must outlive every window made.
void RegisterBayesianWindow(WindowRegistry& registry, const EngineDrivers& drivers);
