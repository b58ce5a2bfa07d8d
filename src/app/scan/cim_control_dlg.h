#pragma once
// The control parameters of composite interval mapping: the CIM model, the
// background control markers (how many, the stepwise-regression method and
// its probabilities), the window size, the other traits fitted as background
// variables and whether the user chooses the control markers of each trait.
// The composite interval mapping window passes its values in (the "Io"
// fields) and takes them back after OK.

#include <string>

#include "analyses/scan/mapping_runs.h"
#include "platform/ui/dialog.h"

class CSourceData;

class CCimControlDlg : public platform::ui::Dialog {
 public:
  static constexpr int kModelList = 1103;
  static constexpr int kMarkerCount = 1104;
  static constexpr int kMethodList = 1105;
  static constexpr int kProbabilityIn = 1106;
  static constexpr int kOtherTraits = 1107;
  static constexpr int kWindowSize = 1071;
  static constexpr int kProbabilityOut = 1072;
  static constexpr int kOtherTraitList = 1116;
  static constexpr int kManual = 1122;

  explicit CCimControlDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  // Passed in by the caller and returned after OK: the model ("1", "2" or
  // "6"; returned only), the number of control markers, the window size,
  // the regression method's index ("0" forward, "1" backward, "2" both) and
  // the probabilities for into and out of the model.
  std::string m_modelOut;
  std::string m_nbpIo;
  std::string m_windowIo;
  std::string m_methodIo;
  std::string m_pInIo;
  std::string m_pOutIo;
  // The controls' fields.
  std::string m_pInEdit = "0.1";
  std::string m_nbpEdit = "5";
  int m_manual = 0;
  int m_modelIndex = -1;
  std::string m_otraits;  // other-trait numbers and ranges
  std::string m_pOutEdit = "0.1";
  int m_methodIndex = -1;
  std::string m_windowEdit = "10.0";
  const CSourceData* m_pData = nullptr;  // set by the caller

 private:
  // Model 6 uses the window size and the regression method, and by the
  // method either the two probabilities (forward and backward) or the
  // number of control markers; models 1 and 2 use none of them.
  void EnableByModel();
  void EnableByMethod();
  void ShowOtherTraitList();
};

// The dialog on a composite interval mapping window's settings: the CIM
// model, the control markers (count, regression method, probabilities),
// the window size, the other traits as background variables and whether the
// user chooses each run's control markers. After OK the settings take the
// answers and a non-empty other-trait list marks the chosen other traits
// with "+" (an empty one changes no mark); false when cancelled.
bool EditCimControlSettings(platform::ui::Window* owner, CSourceData* data,
                            MappingSettings& settings, std::string& other_traits, int& manual);

// The numbered other traits as "OTrait List" shows them, two to a line.
std::string OtherTraitNameList(const CSourceData& data);
