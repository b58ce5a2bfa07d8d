#pragma once
// Dialog 149 "eQTL-MIM Dialog": multiple interval mapping of a range of
// expression traits in one call of the MIM library's eQTL entry
// (analyses/mim_workbench/eqtl_mim_run.h). The user names the engine's map
// and cross files (or has the export dialog write them from the loaded data
// set with "Create..."), sets the trait range and the search settings, and
// presses Start: the library runs on the dialog's worker while a 1-second
// timer shows its status line from the progress page "MMFDEMO". When the
// library has written its two result files the dialog names them and
// closes; a run that did not write them says why and the dialog stays.
//
// One run at a time: Start is refused while a run works. Cancel during a
// run asks the library to stop (it ends at its next look at the page) and
// the dialog stays open until it has.

#include <cstdint>
#include <string>

#include "analyses/mim_workbench/eqtl_mim_run.h"
#include "platform/ui/dialog.h"
#include "platform/ui/worker_thread.h"

class CSourceData;

class CExprMimDlg : public platform::ui::Dialog {
 public:
  static constexpr int kCreate = 1196;
  static constexpr int kMapData = 1197;
  static constexpr int kCrossData = 1198;
  static constexpr int kMapFile = 1199;
  static constexpr int kCrossFile = 1200;
  static constexpr int kFirstTrait = 1201;
  static constexpr int kLastTrait = 1205;
  static constexpr int kMaxQtl = 1034;
  static constexpr int kLrToAdd = 1202;
  static constexpr int kWalkSpeed = 1203;
  static constexpr int kPermutations = 1035;
  static constexpr int kRandomSeed = 1204;
  static constexpr int kSeed = 1298;
  static constexpr int kStatus = 1168;
  static constexpr int kStatusTimer = 1;
  static constexpr int kTickMs = 1000;
  static constexpr std::uint32_t kDoneMessage = platform::ui::kUserMessage + 52;

  explicit CExprMimDlg(platform::ui::Window* owner = nullptr);
  ~CExprMimDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnTimer(int timer_id) override;
  void OnOK() override { OnStart(); }
  void OnCancel() override;

  // The library's command of the current settings.
  std::string BuildCommandLine() const;
  bool Running() const { return running_; }

  // Set by the opener.
  int m_flag = 0;  // 1 when a data set is loaded
  std::string m_srcpath;
  int m_traits = 3;
  const CSourceData* m_pData = nullptr;
  // The dialog's fields.
  std::string m_mapfile;
  std::string m_crossfile;
  int m_permutations = 10;
  int m_seed = 372829104;
  double m_walk = 2.0;
  std::string m_status;
  int m_maxqtl = 6;
  double m_lr = 9.2;
  int m_first = 1;
  int m_last = 3;

 private:
  void OnStart();
  void ChooseFile(const char* filter, const char* pattern, std::string& member);
  void OnCreateFiles();
  void OnRandomSeed();
  void OnExprMimDone();
  EqtlMimSettings Settings() const;
  // Opened on a data set, whose files the run maps: false, with the message
  // that says why shown, where the data set's map function lacks its
  // parameter; else true, with the note of how the models read the map
  // (map_reading_note.h) shown before the dialog's first run.
  bool TellMapReading();

  bool running_ = false;
  bool cancelled_ = false;
  bool mapReadingSaid_ = false;
  int sign_ = -1;  // which decoration the status line gets next
  std::string command_;
  EqtlMimOutcome outcome_;
  platform::ui::WorkerThread worker_;  // last: joined before the fields go
};
