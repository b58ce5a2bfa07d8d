#pragma once
// The import wizard ("Source Data Import"): step 1 chooses the format of the
// data to import, step 2 the files, the new file's name and its folder; on
// Finish step 2 runs the format's route into "<folder>/<name>.mcd". A route
// that fails has shown its message and keeps the wizard on step 2 with every
// entry; a finished wizard hands the new file to the caller, which opens it.
// The expression format (offered disabled) makes expression and gene tables
// and never finishes.

#include <string>

#include "import_export/import_wizard_rules.h"
#include "platform/ui/property_sheet.h"

class EngineDrivers;

class CImportFilePage1 : public platform::ui::PropertyPage {
 public:
  static constexpr int kPicture = 1000;
  static constexpr int kFirstFormat = 1034;  // the six radio buttons, 1034 to 1039

  CImportFilePage1();
  bool OnInitDialog() override;
  bool OnSetActive() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  int m_format = 0;  // the index of the format's radio button
};

class CImportFilePage2 : public platform::ui::PropertyPage {
 public:
  static constexpr int kPicture = 1000;
  static constexpr int kInferMap = 1122;
  static constexpr int kFirstFile = 1041;
  static constexpr int kSecondFile = 1042;
  static constexpr int kFirstFileButton = 1043;
  static constexpr int kSecondFileButton = 1044;
  static constexpr int kDirectoryButton = 1045;
  static constexpr int kDirectory = 1046;
  static constexpr int kExpressButton = 1047;
  static constexpr int kExpressFile = 1048;
  static constexpr int kFirstProgress = 1138;
  static constexpr int kSecondProgress = 1139;
  static constexpr int kNewName = 1145;

  // The format comes from step 1 each time this page becomes active.
  CImportFilePage2(const CImportFilePage1& formats, const EngineDrivers& drivers);
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnWizardFinish() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  ImportFormat Format() const { return static_cast<ImportFormat>(m_format); }

  int m_format = 0;
  std::string m_target;     // the new file; set by a finished route
  bool m_infer = false;     // INP: the map is estimated from the cross file
  std::string m_second;     // cross file, MapMaker raw file or gene file
  std::string m_first;      // map, workbook, CSV or source file
  std::string m_name;       // the new file's name, without folder and extension
  std::string m_directory;  // its folder; the caller sets its working directory
  std::string m_express;    // the expression file (expression format)

 private:
  void ShowFinishRule();
  void OnFirstFile();
  void OnSecondFile();
  void OnExpressFile();
  void OnDirectory();
  void OnInferMap();
  // The expression and gene tables, named after the new file's name.
  void ConvertExpressionData();

  const CImportFilePage1& formats_;
  const EngineDrivers& drivers_;
};

class CImportFileSheet : public platform::ui::PropertySheet {
 public:
  CImportFileSheet(const std::string& caption, platform::ui::Window* owner,
                   const EngineDrivers& drivers);

  CImportFilePage1 m_page1;
  CImportFilePage2 m_page2;
};
