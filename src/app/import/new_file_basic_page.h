#pragma once
// The new-file wizard's first step ("Basic Information"): the counts of
// chromosomes, traits, other traits and individuals on spins, the missing
// trait symbol, the cross type with its generation, the genotype symbols and
// the file to write. Each time the step becomes active the genotype symbols
// start again from those of the chosen cross type. Next refuses symbols that
// would not make a translation table (an empty one, two classes sharing
// one), with the reason.

#include <string>

#include "import_export/new_file_data.h"
#include "platform/ui/property_sheet.h"

class CNewFilePage1 : public platform::ui::PropertyPage {
 public:
  static constexpr int kChromosomes = 1016;
  static constexpr int kChromosomesSpin = 1017;
  static constexpr int kTraits = 1018;
  static constexpr int kTraitsSpin = 1019;
  static constexpr int kOtherTraits = 1020;
  static constexpr int kOtherTraitsSpin = 1021;
  static constexpr int kIndividuals = 1022;
  static constexpr int kIndividualsSpin = 1023;
  static constexpr int kGeneration = 1026;
  static constexpr int kGenerationSpin = 1027;
  static constexpr int kFilenameButton = 1044;
  static constexpr int kMissingSymbol = 1060;
  static constexpr int kExpressionData = 1139;
  static constexpr int kPath = 1146;
  static constexpr int kCrossType = 1148;
  // The symbol fields of AA, Aa, aa, A-, a- and --.
  static constexpr int kSymbols[kGenotypeClassCount] = {1053, 1054, 1055, 1057, 1059, 1058};

  explicit CNewFilePage1(CNewFileData& data);
  bool OnInitDialog() override;
  bool OnSetActive() override;
  int OnWizardNext() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  // Sets the genotype symbols of the chosen cross type and enables the
  // fields (and the generation) that apply to it.
  void UpdateGenotypeSymbols();

  std::string m_workdir;  // set by the caller: the new file goes there first

 private:
  void OnSelchangeCrossType();
  void OnFilename();

  CNewFileData& data_;
};
