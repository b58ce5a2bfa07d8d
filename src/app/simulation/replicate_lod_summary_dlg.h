#pragma once
// CQtlSummaryDlg: the summary of QTL found over simulated replicates. The
// user chooses a text file of the replicates' LOD profiles; OK averages them
// into "sumqtl.qrt" in that file's folder (simulation/replicate_lod_summary.h),
// reads it back as a mapping result and closes. A file whose numbers end
// too early is reported and the dialog stays open. The replications box is
// kept but the summary always takes 300 replicates.

#include <string>

#include "platform/ui/dialog.h"

class CQtlSummaryDlg : public platform::ui::Dialog {
 public:
  static constexpr int kReplications = 1116;
  static constexpr int kReplicationsSpin = 1117;
  static constexpr int kFileButton = 1073;
  static constexpr int kPath = 1080;

  explicit CQtlSummaryDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  int m_repnum = 2;
  std::string m_path;
  std::string m_folder;

 private:
  void OnFileName();
};
