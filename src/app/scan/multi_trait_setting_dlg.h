#pragma once
// The choices of multi-trait mapping before its working window opens: the
// method (interval or composite interval mapping), the traits as a list of
// numbers and ranges, whether they are analysed two at a time, and the
// hypothesis to test (the F2-type crosses offer four, the others "H1:H0"
// and "H4"). The dialog keeps nothing between runs and checks nothing; the
// Method command turns its answers into the document's multi-trait
// settings.

#include <string>

#include "platform/ui/dialog.h"

class CSourceData;

class CMultiTraitSettingDlg : public platform::ui::Dialog {
 public:
  static constexpr int kImMethod = 1184;  // first of the method radios
  static constexpr int kTraitsGroup = 1092;
  static constexpr int kTraitList = 1091;
  static constexpr int kTraitListButton = 1116;
  static constexpr int kPairwise = 1142;
  static constexpr int kHypothesis = 1188;       // first of the hypothesis radios 1188..1191
  static constexpr int kFirstTestLabel = 1087;   // the tests beside the radios, 1087..1090
  static constexpr int kFirstDefinition = 1083;  // the definitions 1083..1086

  explicit CMultiTraitSettingDlg(platform::ui::Window* owner = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  const CSourceData* m_pSrcData = nullptr;  // set by the caller
  int m_imcim = 0;                          // 0 multi-trait IM, 1 multi-trait CIM
  int m_hypo = 0;                           // hypothesis choice 0 to 3
  std::string m_traitlist = "1,2";          // trait numbers and ranges, from 1
  int m_pairwise = 0;                       // 1: every pair of the traits on its own

 private:
  void AdaptToCross(bool f2_type);
  void ShowTraitList();
};

// Every trait of the data set as "Trait List" shows it: its number in three
// columns, eight hyphens and its name, one line each.
std::string TraitListText(const CSourceData& data);
