#pragma once
// The Add / Delete Values dialog of the source-data grid: from the grid's
// selected cell it offers ten structural operations (delete or add
// individuals, chromosomes, markers, traits, other traits). Additions take
// their values from a text file ("Browse...") or the clipboard ("Paste",
// kept as "NewFile-<n>.txt" in the working directory); the dialog only
// collects and checks the values, and the grid applies the operation.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CAddDeleteValuesDlg : public platform::ui::Dialog {
 public:
  // Operations, in the order of the radio group.
  enum Operation {
    kDeleteIndividual,
    kAddIndividuals,
    kDeleteChromosome,
    kAddChromosome,
    kDeleteMarker,
    kAddMarkers,
    kDeleteTrait,
    kAddTraits,
    kDeleteOtherTrait,
    kAddOtherTraits,
  };
  static constexpr int kOperationCount = 10;
  static constexpr int kRadios[kOperationCount] = {1170, 1165, 1171, 1166, 1172,
                                                   1167, 1003, 1168, 1004, 1169};
  static constexpr int kInsertAfter = 1122;
  static constexpr int kBrowse = 1173;
  static constexpr int kDataFile = 1174;
  static constexpr int kMessages = 1175;
  static constexpr int kData = 1176;
  static constexpr int kCount = 1177;
  static constexpr int kCountSpin = 1178;
  static constexpr int kCountLabel = 1179;
  static constexpr int kPaste = 1180;

  explicit CAddDeleteValuesDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  static bool IsAddition(int op) { return op % 2 == 1; }

  // Set by the caller.
  int m_preselect = 0;
  int m_chromosomes = 0;
  int m_individuals = 0;
  int m_markers = 0;  // of the view's chromosome (the first one outside the marker view)
  int m_totalMarkers = 0;
  int m_traits = 0;
  int m_otherTraits = 0;
  int m_row = 0;  // the grid's selected cell
  int m_col = 0;
  int m_chr = 0;
  int m_viewMode = 1;  // 1 markers, 2 traits, 3 other traits

  // The values OK produces.
  std::vector<std::string> m_newGeno;
  std::vector<std::string> m_newTraits;
  std::vector<std::string> m_newOtraits;
  std::vector<std::string> m_newPositions;
  std::vector<std::string> m_newLabels;
  std::vector<std::vector<std::string>> m_newMarkers;

  int m_perInd = 0;
  int m_indno = 0;  // the selected row's individual, from 1
  std::string m_posLines[5];
  std::vector<std::string> m_values;  // read by Browse or Paste
  int m_op = 0;
  std::string m_data;
  std::string m_messages;
  int m_insertAfter = 0;
  std::string m_countLabel;
  int m_count = 1;
  std::string m_datafile;

 private:
  void OnOperation(int op);
  // Sets up the controls for an operation.
  void ApplyOperation(int op);
  void OnDataChange();
  void OnBrowse();
  void OnPaste();
  void ReadValuesFile(const std::string& file);
  std::string PositionMessage() const;
  // The number of values the chosen addition needs.
  int ExpectedValues() const;
  void SplitValues();
};
