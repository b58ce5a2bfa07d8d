#pragma once
// The working window of single marker analysis (method 1), in the upper
// right pane. When it is first shown it asks which other traits to take as
// factors, then runs, on its worker, the basic statistics (Tallyer) into
// the data summary and the single-marker regression (Slopescan) of every
// trait into the single-marker report (single_marker_run.h), and each
// marker's R2 for every trait. When the run has ended (a message names the
// traits that cannot be mapped) the user picks a trait and reads its
// regression table, with each marker's R2, in the window, opens it or the trait's statistical summary in
// the text editor, and turns every trait's results into a mapping-result
// file that opens as a graph ("Graphic", single_marker_result.h).
//
// The runs follow the working-window run protocol (working_run.h) with the
// run state left at 0 and no cancel: Close stays disabled while a run
// works, so that no other analysis starts on the same engine files.

#include <memory>
#include <string>
#include <vector>

#include "app/shell/working_run.h"
#include "platform/ui/view.h"

class CSourceData;
class CVeltrixpadDoc;
class EngineDrivers;
class WindowRegistry;

class CVeltrixpadForm1View : public platform::ui::FormView {
 public:
  // Controls of form 3020.
  static constexpr int kTraitList = 1224;
  static constexpr int kViewReport = 1225;
  static constexpr int kViewSummary = 1227;
  static constexpr int kGraphic = 1229;
  static constexpr int kClose = 1230;
  static constexpr int kReport = 1232;
  static constexpr int kStatus = 1305;

  // The runs: the analysis and the result file, both at run state 0.
  static constexpr WorkingRun::Kind kAnalysisRun{0, 1, 1};
  static constexpr WorkingRun::Kind kGraphicRun{0, 2, 1};

  // The files shown in the text editor, in the current directory.
  static constexpr const char* kShownReportFile = "singleAna.txt";
  static constexpr const char* kShownSummaryFile = "suminfo.txt";

  CVeltrixpadForm1View(CVeltrixpadDoc& doc, const EngineDrivers& drivers);

  void OnInitialUpdate() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnTimer(int timer_id) override;

  // The handlers, as the buttons and the list call them.
  void OnTraitChanged();
  void OnViewReport();
  void OnViewSummary();
  void OnGraphic();
  void OnClose() override;

  bool Running() const { return run_.IsActive(); }

  // Fields behind the controls.
  std::string m_traitText;
  std::string m_report;
  std::string m_status;
  // Further fields.
  int m_largeData = 0;             // more than 320 traits
  std::vector<int> m_otraitFlags;  // per other trait: 1 when it is a factor
  int m_otraitCount = 0;
  std::string m_otraitText;
  std::string m_reportPath;
  std::string m_summaryPath;
  std::string m_reportText;
  std::string m_summaryText;

 private:
  CVeltrixpadDoc& Doc() const { return doc_; }
  // Asks for the other traits taken as factors and marks them.
  void ChooseOtherTraits(CSourceData& data);
  // The controls that wait for the analysis's reports.
  void EnableReportControls(bool on);
  void ShowStatus(bool on);
  int SelectedTrait();
  std::string SelectedTable();
  void OnRunDone(const WorkingRunEnding& ending);
  void OnGraphicDone(const WorkingRunEnding& ending);

  CVeltrixpadDoc& doc_;
  const EngineDrivers& drivers_;
  std::shared_ptr<CSourceData> data_;  // the data set analysed
  std::string source_path_;
  std::string graphic_path_;  // the result file of the last "Graphic"
  int blink_ = 1;
  // Last: a run ends before the members it uses go.
  WorkingRun run_;
};

// Registers the window for the Method command's form slot; the drivers
// must outlive every window made.
void RegisterSingleMarkerWindow(WindowRegistry& registry, const EngineDrivers& drivers);
