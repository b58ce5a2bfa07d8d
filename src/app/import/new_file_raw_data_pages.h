#pragma once
// The new-file wizard's cross-data steps. Step 4 ("Cross Infomation 1")
// describes the raw data files: all data in one file (with or without
// individual labels) or three files (genotypes, trait values, other-trait
// values), each in individual order or in the order of its items, with or
// without labels; each activation starts again from one file and genotypes
// in individual order. Step 5 ("Cross Infomation 2") says what each file of
// the layout holds, names the files and reads each one with its Send Data
// when it holds exactly the tokens its layout needs; the step is complete
// when every file of the layout has been read for the layout now chosen.

#include <array>
#include <string>

#include "import_export/new_file_data.h"
#include "import_export/new_file_raw_data.h"
#include "platform/ui/property_sheet.h"

class CNewFilePage4 : public platform::ui::PropertyPage {
 public:
  static constexpr int kOneFile = 1016;
  static constexpr int kFormat2 = 1017;
  static constexpr int kFormat1 = 1018;
  static constexpr int kThreeFiles = 1019;
  static constexpr int kOneFileGroup = 1196;
  static constexpr int kThreeFileGroup = 1192;
  // The three sub-groups (genotypes, traits, other traits): their box, their
  // first radio button (individual order; the next is item order) and their
  // first check box (individual labels; the next is item labels).
  static constexpr std::array<int, 3> kSubGroups = {1026, 1027, 1028};
  static constexpr std::array<int, 3> kIndividualOrder = {1020, 1022, 1024};
  static constexpr std::array<int, 3> kIndividualLabels = {1029, 1031, 1033};

  explicit CNewFilePage4(CNewFileData& data);
  bool OnSetActive() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  void EnableOneFileControls(bool on);
  void EnableThreeFileControls(bool on);

 private:
  // Enables the label box of a sub-group that its arrangement asks for.
  void EnableLabelBox(int sub_group);

  CNewFileData& data_;
};

class CNewFilePage5 : public platform::ui::PropertyPage {
 public:
  static constexpr int kFirstLabel = 1196;
  static constexpr int kTraitLabel = 1192;
  static constexpr int kOtherLabel = 1193;
  static constexpr int kGrid = 1020;
  static constexpr int kLayoutText = 1040;
  // Per file (first, traits, other traits): the name shown, Browse and Send
  // Data.
  static constexpr std::array<int, 3> kNames = {1031, 1032, 1033};
  static constexpr std::array<int, 3> kBrowse = {1034, 1035, 1036};
  static constexpr std::array<int, 3> kSend = {1037, 1038, 1039};

  explicit CNewFilePage5(CNewFileData& data);
  bool OnSetActive() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  RawFilesRead m_read;
  std::array<std::string, 3> m_paths;
  std::array<std::string, 3> m_texts;  // as last read
  std::array<std::string, 3> m_names;  // name and extension, shown

 private:
  bool ThreeFiles() const { return data_.m_threefiles != 0; }
  void ShowWizardButtons();
  void EnableRows();
  void OnBrowse(int file);
  void OnSendData(int file);

  CNewFileData& data_;
};
