#pragma once
// Dialog 211 "Refine MIM Model": the settings of one refinement of the
// current MIM model - optimise the QTL positions, search for new QTL (main
// effects, or interactions of identified QTL with one- or two-dimensional
// scans), or test the existing QTL (main effects or interactions) - under
// one model-selection criterion, a walk speed and a window size. The dialog
// keeps its controls consistent and its values in plain members; the opener
// turns them into a job. On the Design III path the criterion list offers
// the permutation thresholds of "D3ThresholdVals.txt" instead of the score
// tests; a category-trait opener gets "Add at least one QTL" and "Delete at
// least one QTL" in place of the interaction choices.

#include <array>
#include <string>

#include "analyses/mim_workbench/design3_thresholds.h"
#include "platform/ui/dialog.h"

class CSourceData;

class CRefineMimModelDlg : public platform::ui::Dialog {
 public:
  // Controls of dialog 211.
  static constexpr int kFunctionRadios[3] = {1112, 1001, 1002};
  static constexpr int kNewMain = 1018;
  static constexpr int kNewInteractions = 1017;
  static constexpr int kTestMain = 1019;
  static constexpr int kTestInteractions = 1020;
  static constexpr int kCriterionList = 1113;
  static constexpr int kXLabel = 1119;
  static constexpr int kX = 1109;
  static constexpr int kXSpin = 1118;
  static constexpr int kWalkSpeed = 1200;
  static constexpr int kWalkSpeedSpin = 1201;
  static constexpr int kWindowSizeGroup[4] = {1123, 1172, 1231, 1122};
  static constexpr int kWindowSize = 1172;
  static constexpr int kDeleteAtLeastOne = 1121;
  static constexpr int kAddAtLeastOne = 1120;
  static constexpr int kProduceGraph = 1111;
  static constexpr int kTestMainAndEpistatic = 1223;
  static constexpr int kScanRadios[3] = {1226, 1224, 1225};
  static constexpr int kOnlyWithoutInteraction = 1227;

  // Functions.
  static constexpr int kOptimize = 0;
  static constexpr int kSearchNew = 1;
  static constexpr int kTestExisting = 2;
  // The first score-test entry of the one-population list (and the first
  // permutation entry of the Design III list).
  static constexpr int kFirstScoreEntry = 6;
  // The score tests suit models of up to this many QTL.
  static constexpr int kScoreQtlLimit = 13;

  static constexpr const char* kThresholdFileName = kD3ThresholdFileName;

  explicit CRefineMimModelDlg(platform::ui::Window* owner = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  // Set by the opener.
  int m_qtlCount = 0;
  int m_pairCount = 0;
  int m_design3 = 0;
  int m_genotypeClasses = 2;
  int m_addDelete = 0;
  const CSourceData* m_pData = nullptr;
  std::string m_crossType;
  // Kept by the dialog.
  std::array<double, 5> m_thresholds = {0.0, 0.0, 0.0, 0.0, 0.0};
  bool m_thresholdsRead = false;
  int m_function = kOptimize;
  int m_newKind = 0;
  int m_testKind = 0;
  int m_criterionIndex = 7;
  int m_walkSpeed = 1;
  int m_x = 10;
  int m_windowSize = 10;
  int m_deleteAtLeastOne = 0;
  int m_addAtLeastOne = 0;
  int m_produceGraph = 1;
  int m_testMainAndEpistatic = 0;
  int m_scanType = 0;
  int m_onlyWithoutInteraction = 1;

  void UpdateControlStates();

 private:
  void OnCriterionChanged();
  void FillCriterionList();
};

