#pragma once
// The basic-information dialog: the counts of the data set (read only), the
// symbol for a missing trait value, the cross type with its generation, the
// six genotype symbols (those the cross uses are open to edit) and the map
// function, position type and units, kept consistent with each other: a
// fixed map function goes with intervals given as recombination fractions.

#include "dataset/source_header_rewrite.h"
#include "platform/ui/dialog.h"

class CBasicInfoDlg : public platform::ui::Dialog {
 public:
  static constexpr int kChromosomes = 1016;
  static constexpr int kTraits = 1018;
  static constexpr int kOtherTraits = 1020;
  static constexpr int kIndividuals = 1022;
  static constexpr int kPositionTypeList = 1024;
  static constexpr int kUnitsList = 1025;
  static constexpr int kGeneration = 1026;
  static constexpr int kGenerationSpin = 1027;
  static constexpr int kMissing = 1060;
  static constexpr int kCrossList = 1148;
  static constexpr int kMapFunctionList = 1154;
  // The symbol boxes of AA, Aa, aa, A-, a-, --.
  static constexpr int kSymbolEdits[6] = {1053, 1054, 1055, 1057, 1059, 1058};

  // Indexes of the map lists.
  static constexpr int kHaldane = 0;
  static constexpr int kKosambi = 1;
  static constexpr int kFixed = 2;
  static constexpr int kPosition = 0;
  static constexpr int kInterval = 1;
  static constexpr int kCentiMorgan = 0;
  static constexpr int kMorgan = 1;
  static constexpr int kRecombination = 2;

  explicit CBasicInfoDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  int m_chrnum = 0;
  int m_traitnum = 0;
  int m_indnum = 0;
  int m_otraitnum = 0;
  BasicInfoChoices m_choices;  // the editable facts

  // Shows the data set's counts and the facts of it and of its file's text
  // (ReadBasicInfo).
  void FillFrom(const CSourceData& data, const std::string& text);

 private:
  // Opens the symbol boxes (and the generation) that the cross uses.
  void EnableSymbols();
  void OnCrossChange();
  void OnMapFunctionChange();
  void OnUnitsChange();
  void OnPosTypeChange();
};
