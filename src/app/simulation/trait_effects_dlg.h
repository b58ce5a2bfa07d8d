#pragma once
// CSimulationStep2Dlg: the second page of File > Simulation. For each trait
// in turn ("Next Trait") the user sets its QTL number, heritability, V(d)
// and V(i), and for the additive, dominance and epistatic effects whether
// they are simulated, the direction of their signs and the distribution of
// their sizes; for the whole study the output file's name and folder. The
// per-trait values go into the study record's arrays and the effect
// settings in place. A trait whose heritability lies outside (0, 1), or
// whose entries would give it no genetic variance, is reported and the page
// stays open. "<< Prev" (Cancel) returns to the first page.

#include <array>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "simulation/simulation_params.h"

class CSimulationStep2Dlg : public platform::ui::Dialog {
 public:
  static constexpr int kQtl = 1121;
  static constexpr int kQtlSpin = 1097;
  static constexpr int kHeritability = 1071;
  static constexpr int kVd = 1076;
  static constexpr int kVdLabel = 1164;
  static constexpr int kVi = 1072;
  static constexpr int kViLabel = 1163;
  static constexpr int kFileName = 1167;
  static constexpr int kFolderButton = 1232;
  static constexpr int kFolder = 1168;
  static constexpr int kNextTrait = 1002;

  // The controls of one kind of effect (additive, dominance, epistatic).
  struct EffectIds {
    int check;
    int directionBox, same, both, ratioLabel, oneLabel, ratio, ratioSpin;
    int distributionBox, equal, normal, gamma, parameterLabel, parameter;
  };
  static constexpr std::array<EffectIds, 3> kEffects = {{
      {1122, 1149, 1125, 1126, 1154, 1158, 1146, 1147, 1151, 1129, 1130, 1131, 1160, 1073},
      {1123, 1148, 1132, 1133, 1155, 1157, 1134, 1135, 1152, 1136, 1137, 1138, 1161, 1074},
      {1124, 1150, 1139, 1140, 1156, 1159, 1141, 1142, 1153, 1143, 1144, 1145, 1162, 1075},
  }};

  // The study's cross and trait count are read from the record; `settings`
  // gets one entry per trait.
  CSimulationStep2Dlg(CSimulationParams& study, std::vector<CSimEffectSettings>& settings,
                      platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  // The trait on show (from 0) and its values.
  int m_shown = 0;
  int m_qtlnum = 0;
  double m_heritability = 0.0;
  double m_vd = 0.0;
  double m_vi = 0.0;
  CSimEffectSettings m_effects;
  // The output file's name (cut before its first "." by OK) and folder.
  std::string m_filename;
  std::string m_folder;

 private:
  void ShowTitle();
  // Stores the values on show into the shown trait's entries.
  void StoreShownTrait();
  void LoadShownTrait();
  void ResetSpins();
  // The message for the first trait from `first` to `last` whose entries
  // cannot make a study, or the empty text.
  std::string TraitProblem(int first, int last) const;
  void OnDirection(int kind, bool both);
  void OnDistribution(int kind, bool gamma);
  void OnDominanceCheck();
  void OnEpistasisCheck();
  void OnNextTrait();
  void OnFolder();
  void EnableDominanceColumn(bool on);
  void EnableEffectColumn(int kind, bool on);

  CSimulationParams& m_study;
  std::vector<CSimEffectSettings>& m_settings;
};
