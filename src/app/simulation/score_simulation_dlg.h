#pragma once
// CScoreSimulationDlg: the score-test simulation tool on the loaded data set
// or on the replicates of a simulated replicate file
// (simulation/score_simulation.h). Start and Summary run on the worker
// helper while the status line shows the replicate at work; Cancel then
// stops the run between two fits instead of closing the dialog. The tool
// works on its own copy of the data set, which stays as it is.

#include <atomic>
#include <memory>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/worker_thread.h"
#include "simulation/score_simulation.h"

class CSourceData;

class CScoreSimulationDlg : public platform::ui::Dialog {
 public:
  static constexpr int kUseInternal = 1154;
  static constexpr int kSourceFile = 1041;
  static constexpr int kSourceButton = 1155;
  static constexpr int kStatus = 1156;
  static constexpr int kParameterFile = 1043;
  static constexpr int kParameterButton = 1158;
  static constexpr int kModelListFile = 1042;
  static constexpr int kModelListButton = 1157;
  static constexpr int kReplications = 1123;
  static constexpr int kWindow = 1172;
  static constexpr int kExtend = 1169;
  static constexpr int kSignificance = 1173;  // first of "%1", "%5", "%10"
  static constexpr int kBootstraps = 1176;
  static constexpr int kControlFile = 1044;
  static constexpr int kControlButton = 1160;
  static constexpr int kResultFile = 1193;
  static constexpr int kResultButton = 1161;
  static constexpr int kStart = 1177;
  static constexpr int kSummary = 1159;
  // The worker's note that it starts a replicate (its number in wparam).
  static constexpr std::uint32_t kReplicateMessage = platform::ui::kUserMessage + 45;

  explicit CScoreSimulationDlg(const CSourceData& data, platform::ui::Window* owner = nullptr);
  ~CScoreSimulationDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnCancel() override;

  bool Running() const { return worker_.IsRunning() || running_; }

  int m_internal = 1;
  std::string m_simfile;
  std::string m_status;
  std::string m_parafile = "para.txt";
  std::string m_wfile;
  int m_repnum = 1000;
  double m_window = 5.0;
  int m_extend = 1;
  int m_significance = 1;
  int m_bootstraps = 1000;
  std::string m_controlfile;
  std::string m_resultfile = "ScoreWVals.txt";

 private:
  enum class Operation { kStart, kSummary };
  void OnSourceFile();
  // An open-file dialog that leaves the chosen file's folder current; the
  // chosen path goes into `member`.
  void ChooseInput(const char* filter, const char* pattern, std::string& member);
  void OnResultFile();
  void Run(Operation operation);
  void OnRunEnded(const std::string& message);
  void EnableControls(bool on);

  const CSourceData& m_data;
  std::unique_ptr<ScoreSimulation> tool_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
  std::string message_;  // the ending run's message
  platform::ui::WorkerThread worker_;  // last: joined before the tool goes
};
