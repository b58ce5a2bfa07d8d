#pragma once
// The parameter dialog of Bayesian interval mapping: the values of the
// parameter file "nval.dat", one edit each, and the revjump setting with a
// spin over its 34 choices and the text that explains the chosen one. OK
// writes the file (bim_parameter_file.h) and stays open when it cannot.
// Each opening starts from the defaults.

#include "analyses/scan/bim_parameter_file.h"
#include "platform/ui/dialog.h"

class CBimParamsDlg : public platform::ui::Dialog {
 public:
  static constexpr int kRevjump = 1301;
  static constexpr int kRevjumpSpin = 1302;
  static constexpr int kRevjumpText = 1303;
  static constexpr int kBurnin = 1304;
  static constexpr int kPreburn = 1306;
  static constexpr int kNiter = 1308;
  static constexpr int kNby = 1309;
  static constexpr int kNqtl = 1310;
  static constexpr int kChromosomes = 1316;
  static constexpr int kLoci = 1317;
  static constexpr int kMu = 1319;
  static constexpr int kSigmasq = 1320;
  static constexpr int kMuPriorMn = 1323;
  static constexpr int kMuPriorSd = 1324;
  static constexpr int kSigsqPriorA = 1325;
  static constexpr int kSigsqPriorB = 1326;
  static constexpr int kAddPriorMn = 1327;
  static constexpr int kAddPriorSd = 1328;
  static constexpr int kDomPriorMn = 1329;
  static constexpr int kDomPriorSd = 1330;
  static constexpr int kQtlPriorMn = 1332;
  // The spin's first position.
  static constexpr int kDefaultRevjump = 1;

  explicit CBimParamsDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  BimParameterTexts m_texts;  // the edits' texts
  std::string m_revjumpText;  // the chosen revjump's explanation

 private:
  void OnRevjumpScrolled(int position);
};
