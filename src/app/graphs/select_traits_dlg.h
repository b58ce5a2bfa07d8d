#pragma once
// CSelectTraitsDlg: chooses the traits the result graph shows, or, in its
// chromosome mode, which chromosomes it shows and in which order, on a grid
// of one column per trait (or display slot). A click on a trait's column
// selects or drops it; in chromosome mode a click in the "Chromosomes" row
// swaps the column's chromosome with the next shown one to its right, one in
// the "Deletion" row shows or hides it. The last selected item cannot be
// dropped. The edit lists the selection; in trait mode OK reads it back
// (typed numbers included).

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CMappingResult;

class CSelectTraitsDlg : public platform::ui::Dialog {
 public:
  static constexpr int kGrid = 1076;
  static constexpr int kList = 1304;
  static constexpr int kHint = 1305;
  static constexpr int kSelectAll = 1133;
  static constexpr int kSelectFirst = 1134;
  static constexpr int kHelp = 1330;
  static constexpr int kTraitMode = 0;
  static constexpr int kChromosomeMode = 1;

  explicit CSelectTraitsDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  std::string m_caption;
  int m_mode = kTraitMode;
  const CMappingResult* m_result = nullptr;
  std::vector<int> m_traitsel;   // trait mode: one flag per trait
  int m_nseltraits = 0;
  std::vector<int> m_chromslot;  // chromosome mode: +k shown, -k hidden
  int m_nselchroms = 0;
  std::string m_list;

 private:
  void FillTraitGrid();
  void FillChromosomeGrid();
  void ListTraits();
  void OnGridClick(int row, int column);
  void ClickTrait(int column);
  void SwapChromosome(int slot);
  void ShowOrHideChromosome(int slot);
  void OnSelectAll();
  void OnSelectFirst();
  void OnHelp();
  int ShownChromosomes() const;
};
