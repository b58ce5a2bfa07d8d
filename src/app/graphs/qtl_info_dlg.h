#pragma once
// CQtlInfoDlg: where the result graph's QTL information comes from: a QTL
// information file (typed or browsed), or automatic locating from the
// result's peaks with the file it writes, the least distance between two
// QTL and the least LOD drop between a peak and its troughs; and whether
// one- or two-LOD support intervals are drawn.

#include <string>

#include "platform/ui/dialog.h"

class CQtlInfoDlg : public platform::ui::Dialog {
 public:
  static constexpr int kOpenFile = 1288;
  static constexpr int kLocate = 1291;
  static constexpr int kOneLod = 1289;
  static constexpr int kQtlFile = 1292;
  static constexpr int kBrowse = 1031;
  static constexpr int kSaveFile = 1293;
  static constexpr int kMinCm = 1295;
  static constexpr int kMinCmSpin = 1297;
  static constexpr int kMinLod = 1299;
  static constexpr int kMinLodSpin = 1300;
  static constexpr int kHelp = 1133;

  explicit CQtlInfoDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  int m_locate = 0;    // 0 open a file, 1 locate automatically
  int m_interval = 0;  // 0 one-LOD, 1 two-LOD support intervals
  std::string m_qtlfile;
  std::string m_savefile;
  int m_mincm = 5;
  double m_minlod = 1.0;
  std::string m_browsed;

 private:
  // Enables the controls of the chosen source.
  void EnableSource(bool locate);
  void OnSource(bool locate);
  void OnBrowse();
  void OnHelp();
};
