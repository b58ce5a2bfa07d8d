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
// Category traits (method 82) and half-sib data are analysed in process
// instead: a category trait (the list offers the other traits) by the
// category kernel's one-QTL profile scan, each trait of half-sib data by the
// multi-trait MIM model's one-QTL scan with a ".csv" copy of the profile.
// Each has its own mapping run and permutation test on the same controls.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analyses/scan/category_im_run.h"
#include "analyses/scan/half_sib_im_run.h"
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

  // The half-sib runs' timers.
  static constexpr WorkingRun::Kind kHalfSibMappingRun{1, 3, 1};
  static constexpr WorkingRun::Kind kHalfSibPermutationRun{2, 4, 2};

  void OnInitialUpdate() override;
  void OnTimer(int timer_id) override;

  // The handlers, as the buttons call them.
  void OnStart();
  void OnOtherTraits();
  void OnPermutationStart() override;

  bool IsCategoryAnalysis() const { return category_; }

 protected:
  int TraitCount() const override;
  void FillTraitList(platform::ui::ComboBox& traits) const override;
  std::string SettingsInstruction() const override;
  bool SettingsAvailable() const override;
  RunWork PermutationWork() const override { return RunImPermutations; }
  std::string MappingProgress(int current, const std::string& intscan_progress) const override;
  const char* PermutationHeading() const override { return kImPermutationHeading; }
  // The category and half-sib paths run every permutation asked for.
  NumberBoxRule PermutationTimesBox() const override;
  // The half-sib scan is the workbench's own.
  bool RunsEngineScans() const override { return !IsHalfSib(); }

 private:
  void OnRunDone(const WorkingRunEnding& ending);
  bool IsHalfSib() const;

  // The category path.
  bool PrepareCategoryRun();
  void StartCategoryMapping();
  void OnCategoryRunDone(const WorkingRunEnding& ending);
  void StartCategoryPermutations();
  void OnCategoryPermutationDone(const WorkingRunEnding& ending);
  // After a permutation test of the window's last category mapping (its
  // result file): the result's thresholds become the new ones and its graph
  // opens.
  void ShowMappingWithNewThresholds();

  // The half-sib path: whether the data set holds the probability grid
  // that the half-sib runs fit (when it does not, a message box says why);
  // a message box naming the stretches of the markers that the grid leaves
  // uncovered, before a run starts (HalfSibGridCoverageNote); the run of the
  // chosen traits (a mapping run without permutations) with a new progress
  // record.
  bool HalfSibGridRead() const;
  void TellHalfSibGridCoverage() const;
  void PrepareHalfSibRun(int permutations);
  void StartHalfSibMapping();
  void StartHalfSibPermutations();
  void OnHalfSibPermutationDone(const WorkingRunEnding& ending);

  // The end of a category or half-sib permutation test that ended normally
  // or that the user stopped: the maxima of the run's traits (rows of
  // maxima_) give the thresholds of those whose replicates all finished
  // (kept by `round`); returns what the window says (TakeTestThresholds),
  // for a stopped test how many replicates finished.
  std::string TakeMaxima(const WorkingRunEnding& ending, int first_trait, int last_trait,
                         int permutations, double (*round)(double));

  bool category_ = false;  // method 82
  CategoryImRun category_run_;
  // The last category mapping that ended normally: its result file and the
  // trait selection its information block was written for.
  struct CategoryMapping {
    std::string path;
    int trait_selection = 0;
  };
  std::optional<CategoryMapping> category_mapping_;
  HalfSibImRun half_sib_run_;
  double level_ = 0.05;
  // Written by the worker, read by the timer and the completion.
  std::shared_ptr<CategoryImProgress> category_progress_;
  std::shared_ptr<HalfSibImProgress> half_sib_progress_;
  std::shared_ptr<std::vector<std::vector<double>>> maxima_;
};

// Registers the window for the Method command's form slot; the drivers
// must outlive every window made.
void RegisterImWindow(WindowRegistry& registry, const EngineDrivers& drivers);
