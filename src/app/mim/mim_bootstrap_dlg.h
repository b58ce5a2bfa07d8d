#pragma once
// Dialog 154 "MIM Bootstrap Dialog": the MIM QTL search by score test
// (analyses/mim_workbench/mim_bootstrap_run.h) on the current data set
// ("Internal data") or on the replicates of a simulated replicate file, each
// with bootstrap repetitions, written to the result file and its detail
// file. START runs the search on the dialog's worker while a 1-second timer
// shows its status line from the progress page "MMFDEMO"; START stays
// disabled once a search has started. The search reads the replicates into
// a copy of the data set of its own, so the user's data set stays as it is.
// Cancel during a run stops the search between two candidates; the dialog
// stays open until it has. Before the search, where its models read the
// data set's map with another function than interval mapping, a message
// says so (map_reading_note.h).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "analyses/mim_workbench/mim_bootstrap_run.h"
#include "platform/ui/dialog.h"
#include "platform/ui/worker_thread.h"

class CSourceData;

class CMimBootstrapDlg : public platform::ui::Dialog {
 public:
  static constexpr int kSimulationButton = 1208;
  static constexpr int kResultButton = 1209;
  static constexpr int kSimulationFile = 1210;
  static constexpr int kResultFile = 1211;
  static constexpr int kInternal = 1212;
  static constexpr int kStatus = 1168;
  static constexpr int kExtend = 1169;
  static constexpr int kReplications = 1176;
  static constexpr int kWindow = 1172;
  static constexpr int kBootstrap = 1213;
  static constexpr int kBootstrapSpin = 1214;
  static constexpr int kFromLabel = 1196;
  static constexpr int kFirst = 1217;
  static constexpr int kFirstSpin = 1218;
  static constexpr int kToLabel = 1192;
  static constexpr int kLast = 1219;
  static constexpr int kLastSpin = 1220;
  static constexpr int kAppend = 1215;
  static constexpr int kSignificance = 1173;  // first of "%1", "%5", "%10"
  static constexpr int kStatusTimer = 1;
  static constexpr int kTickMs = 1000;
  static constexpr std::uint32_t kDoneMessage = platform::ui::kUserMessage + 350;  // 0x55e

  explicit CMimBootstrapDlg(const CSourceData& data, platform::ui::Window* owner = nullptr);
  ~CMimBootstrapDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnTimer(int timer_id) override;
  void OnOK() override { OnStart(); }
  void OnCancel() override;

  bool Running() const { return running_; }

  std::string m_simfile;
  std::string m_resultfile = "MIMBootstrap.txt";
  int m_internal = 1;
  std::string m_status;
  int m_extend = 1;
  int m_replications = 1000;
  double m_window = 5.0;
  std::string m_bootstrap = "0";
  int m_first = 1;
  int m_last = 20;
  int m_append = 1;
  int m_significance = 1;
  // Threads for the candidates of a search step; 0: every core.
  int m_threads = 0;

 private:
  void OnSimulationFile();
  void OnInternal();
  void OnResultFile();
  void OnSpin(int id, int position);
  void EnableReplicateRange(bool on);
  void OnStart();
  void OnRunDone();

  const CSourceData& m_data;
  bool running_ = false;
  bool ticked_ = false;  // the status line's decoration alternates
  std::atomic<bool> cancel_{false};
  std::unique_ptr<MimScoreStudy> study_;
  MimBootstrapOutcome outcome_;
  platform::ui::WorkerThread worker_;  // last: joined before the study goes
};
