#pragma once
// The new-file wizard's map steps. Step 2 ("Map Infomation 1"): the map
// function, position type and units, which change each other, and the
// chromosome labels and marker numbers; step 3 ("Map Infomation 2"): the
// marker labels or positions. Both take their data as white-space separated
// text typed, pasted, loaded from a file (Browse...) or from the clipboard
// into their edit window, and store it with Send Data when it holds exactly
// the tokens they need. Each activation puts the format help into the edit
// window; a step is complete once its data are in.

#include <string>

#include "import_export/new_file_data.h"
#include "platform/ui/property_sheet.h"

// What both map steps share: the edit window and its buttons.
class CNewFileBulkDataPage : public platform::ui::PropertyPage {
 public:
  static constexpr int kNotepad = 1001;
  static constexpr int kGrid = 1020;
  static constexpr int kEditWindow = 1021;
  static constexpr int kClipboard = 1134;
  static constexpr int kBrowse = 1333;
  static constexpr int kSendData = 1342;

  bool Complete() const { return m_complete; }

  std::string m_text;  // the edit window's text
  bool m_complete = false;

 protected:
  CNewFileBulkDataPage(int template_id, CNewFileData& data, std::string browse_filter);
  // Back, and Next once the step is complete.
  void ShowWizardButtons();
  virtual void OnSendData() = 0;

  CNewFileData& data_;

 private:
  void OnBrowse();
  void OnClipboard();

  std::string browse_filter_;
};

class CNewFilePage2 : public CNewFileBulkDataPage {
 public:
  static constexpr int kPositionType = 1018;
  static constexpr int kUnits = 1019;
  static constexpr int kIncludeLabel = 1040;
  static constexpr int kMapFunction = 1154;

  explicit CNewFilePage2(CNewFileData& data);
  bool OnInitDialog() override;
  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  // The format help for the label choice.
  static std::string FormatHelp(bool with_labels);

  bool m_includeLabel = true;

 private:
  void OnSendData() override;
  void OnIncludeLabel();
  void OnMapSettingChanged(int setting);
  // The labels and marker numbers as the grid shows them.
  void ReadGridBack();
};

class CNewFilePage3 : public CNewFileBulkDataPage {
 public:
  static constexpr int kLabels = 1042;
  static constexpr int kPositions = 1043;
  static constexpr int kTypeText = 1053;
  static constexpr int kUnitText = 1054;

  explicit CNewFilePage3(CNewFileData& data);
  bool OnSetActive() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  // The format help for labels (0) or positions (1).
  static std::string FormatHelp(int choice);

  int m_choice = 0;  // 0 labels, 1 positions
  std::string m_typeText;
  std::string m_unitText;

 private:
  void OnSendData() override;
  void OnChoice();
};
