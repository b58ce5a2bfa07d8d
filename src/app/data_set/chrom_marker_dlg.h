#pragma once
// Adds a marker to a chromosome or appends a chromosome, from a text file or
// the clipboard, or deletes markers (by a number-range list, keeping at least
// four) or the chosen chromosome of the data set.
//
// Inputs (n = individuals):
//   one marker: its name, its position, then its n genotypes;
//   one chromosome: the marker count t (2 to 300) and the chromosome's name
//   on the first line, then for each marker, on a new line, its name, its
//   position and its n genotypes (which may go on over following lines).

#include <string>
#include <vector>

#include "app/data_set/data_edit_dlg.h"

class CChromMarkerDlg : public CDataEditDlg {
 public:
  static constexpr int kChromosomes = 1085;
  static constexpr int kMarkerCount = 1086;
  static constexpr int kDeleteMarkers = 1087;
  static constexpr int kDeleteChromosome = 1088;
  static constexpr int kInsertMarker = 1089;
  static constexpr int kAppendChromosome = 1090;
  static constexpr int kMinimumMarkers = 4;
  static constexpr int kMaxAppendedMarkers = 300;

  explicit CChromMarkerDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  int m_chrcount = 0;
  std::vector<std::string> m_chrlabels;
  int m_chrsel = 0;
  int m_addkind = 0;  // 0 insert one marker, 1 append one chromosome
  int m_delkind = 0;  // 0 delete markers, 1 delete the chosen chromosome
  std::string m_countText;

 protected:
  void EnableAddGroup(bool on) override;
  void EnableDeleteGroup(bool on) override;

 private:
  void OnSelchangeChromosome();
  // Each false (the dialog stays open) when the input or the edit is
  // refused.
  bool DeleteSelected();
  bool AppendChromosome();
  bool InsertMarker();
};
