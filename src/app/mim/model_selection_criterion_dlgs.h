#pragma once
// The three small dialogs that set how a first MIM model is built:
//   - 163 "Set criterion of model selection" (CModelCriterionDlg): the
//     stopping rule of the stepwise marker regressions, a significance level
//     for each marker's partial R^2 or a BIC-type criterion
//     n ln(RSS / n) + p g(n) with one of six g(n), and the QTL number range;
//   - 165 "Set QTL Search Standard" (CQtlSearchStandardDlg): how the peaks of
//     a mapping result become QTL (LOD threshold, minimum distance, minimum
//     drop from top to valley, hypothesis test);
//   - 166 "Select Parameters" (CMimSearchParamsDlg): the criterion and walk
//     speed of the MIM forward search.
// Each keeps its values in plain members that the opener sets before
// showing it and reads after OK; Cancel leaves them as they were.

#include <array>
#include <string>

#include "platform/ui/dialog.h"

class CSourceData;

class CModelCriterionDlg : public platform::ui::Dialog {
 public:
  static constexpr int kBicRadio = 1112;
  static constexpr int kPartialR2Radio = 1001;
  static constexpr int kPenaltyList = 1113;
  static constexpr int kLevelList = 1114;
  static constexpr int kFrom = 1107;
  static constexpr int kTo = 1108;
  static constexpr int kX = 1109;
  static constexpr int kFromSpin = 1097;
  static constexpr int kToSpin = 1099;
  static constexpr int kXSpin = 1098;
  static constexpr int kHelp = 1118;

  // Criterion kinds.
  static constexpr int kBicKind = 0;
  static constexpr int kPartialR2Kind = 1;
  static constexpr std::array<double, 10> kLevels = {0.2,   0.1,    0.05,  0.025,  0.01,
                                                     0.005, 0.0025, 0.001, 0.0005, 0.0001};
  static constexpr int kMaxQtlCap = 15;
  static constexpr int kFbicEntry = 2;

  explicit CModelCriterionDlg(platform::ui::Window* owner = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  // Set by the opener.
  int m_categoryMode = 0;
  int m_maxQtlCount = 15;
  const CSourceData* m_pData = nullptr;
  // Set by the dialog.
  int m_qtlCap = 0;
  double m_level = 0.01;
  int m_criterionKind = kPartialR2Kind;
  int m_x = 10;
  int m_from = 1;
  int m_to = 15;
  int m_levelIndex = 4;
  int m_penaltyIndex = 1;

 private:
  void OnKind(int kind);
  void OnPenaltyChanged();
  void OnRangeMoved();
};

class CQtlSearchStandardDlg : public platform::ui::Dialog {
 public:
  static constexpr int kMinDistance = 1104;
  static constexpr int kMinDistanceSpin = 1105;
  static constexpr int kMinDrop = 1106;
  static constexpr int kMinDropSpin = 1107;
  static constexpr int kThreshold = 1005;
  static constexpr int kThresholdSpin = 1108;
  static constexpr int kHypothesisGroup = 1205;
  // The five hypothesis radios, "H0 : H3" first, and the four texts beside
  // them.
  static constexpr int kHypothesisRadios[5] = {1016, 1017, 1018, 1019, 1020};
  static constexpr int kHypothesisTexts[4] = {1021, 1022, 1023, 1024};
  static constexpr int kDefault = 3;
  static constexpr int kHelp = 1133;

  explicit CQtlSearchStandardDlg(platform::ui::Window* owner = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  // Set by the opener.
  int m_f2Type = 0;
  // Set by the opener and the dialog.
  int m_minDistance = 5;
  double m_minDrop = 1.0;
  double m_threshold = 2.0;
  int m_hypothesis = 0;

 private:
  void OnDefault();
  // The three boxes as their spins show them.
  void ShowValues();
};

class CMimSearchParamsDlg : public platform::ui::Dialog {
 public:
  static constexpr int kCriterionList = 1135;
  static constexpr int kWalkSpeed = 1027;
  static constexpr int kWalkSpeedSpin = 1015;
  static constexpr int kXLabel = 1119;
  static constexpr int kX = 1221;
  static constexpr int kXSpin = 1220;
  // The list entries that take an X value: BIC-X and Score - X.
  static constexpr int kBicXEntry = 5;
  static constexpr int kScoreXEntry = 9;
  static constexpr int kScoreTenPercentEntry = 7;

  explicit CMimSearchParamsDlg(platform::ui::Window* owner = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  // Set by the opener and on OK.
  int m_criterionCode = 7;
  double m_walkSpeed = 1.0;
  // Set by the opener.
  int m_genotypeClasses = 2;
  const CSourceData* m_pData = nullptr;
  // Set by the dialog.
  int m_criterionIndex = 0;
  double m_walkSpeedEdit = 1.0;
  double m_xValue = 0.01;

 private:
  void ShowX();
};

// The entries of the criterion lists that the MIM search and refinement
// share: the six BIC-type criteria and the four score-test levels.
extern const char* const kMimSearchBicCriteria[6];
extern const char* const kMimScoreCriteria[4];

// True when a cross type text begins with `prefix`, compared with its case.
bool CrossTypeBeginsWith(const std::string& crossType, const char* prefix);
