#pragma once
// CSimulationAdjustDlg: the last page of File > Simulation. Trait by trait it
// shows the QTL that the draws placed, their effects (scaled to the trait's
// variance ratios and heritability each time the trait is shown) and the
// variance components that follow, in a table of a column per QTL above a
// block of their pairs. The user edits a QTL's position, chromosome and
// effects or a pair's effects ("Update"), rescales the trait
// ("Adjustment"), saves the study as a ".qsi" file and loads a trait's QTL
// from a ".qpe" file. OK, which becomes available after Adjustment on the
// last trait, saves the study as "<name>_AutoSave.txt" and hands the record
// back.

#include <array>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/drawing.h"
#include "simulation/simulation_params.h"

class CSimulationAdjustDlg : public platform::ui::Dialog {
 public:
  static constexpr int kGrid = 1138;
  static constexpr int kPosition = 1080;
  static constexpr int kChromosome = 1081;
  static constexpr int kAdditive = 1139;
  static constexpr int kDominance = 1082;
  static constexpr int kDominanceLabel = 1126;
  // The pair effects AA, AD, DA, DD: check boxes and their edits.
  static constexpr std::array<int, 4> kPairChecks = {1120, 1121, 1122, 1123};
  static constexpr std::array<int, 4> kPairEdits = {1132, 1133, 1134, 1135};
  static constexpr int kSummary = 1164;
  static constexpr int kUpdate = 1079;
  static constexpr int kAdjustment = 1166;
  static constexpr int kSave = 1169;
  static constexpr int kLoad = 1170;
  static constexpr int kNextTrait = 1002;
  // Column widths in twips.
  static constexpr int kTitleColumnWidth = 1400;
  static constexpr int kQtlColumnWidth = 1050;
  static constexpr platform::ui::Colour kGreyCell = platform::ui::Rgb(191, 191, 191);
  static constexpr platform::ui::Colour kSelectedCell = platform::ui::Rgb(0, 0, 156);

  // `name` is the study's data-set name.
  CSimulationAdjustDlg(CSimulationParams& study, std::string name,
                       platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;

  int Shown() const { return m_shown; }

 private:
  // Shows the first trait with "Next Trait" and OK unavailable.
  void ShowFirstTrait();
  // Scales the trait on show, shows its variance components and its table.
  void ShowTrait();
  void FillGrid();
  // Makes the cell current, in the selection's colours, and shows its QTL
  // or pair in the edits.
  void SelectCell(int row, int col);
  void OnGridClick();
  void OnPairCheck(int k);
  void OnUpdate();
  void OnAdjustment();
  void OnNextTrait();
  void OnSave();
  void OnLoad();

  CSimulationParams& m_study;
  std::string m_name;
  int m_shown = 0;
  bool m_lastAdjusted = false;
  // The selected cell and the colours it had.
  int m_selRow = -1;
  int m_selCol = -1;
  platform::ui::Colour m_savedBack = platform::ui::kWhite;
  platform::ui::Colour m_savedFore = platform::ui::kBlack;
};
