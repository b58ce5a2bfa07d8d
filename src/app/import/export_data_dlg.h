#pragma once
// "Export Source Data": the loaded data set written in one of six forms
// (export_choices.h): the map and cross sections in the source-data grammar,
// the engine's map and cross files, a workbook, or a ".mcd" copy without the
// individuals of one other-trait value, with chosen chromosomes reversed, or
// with chosen traits only. The dialog proposes the file names from the base
// name, offers the form's choice (the other-trait values, the chromosome
// list, the trait selection with its "Edit..." box) and writes the files into
// the directory on OK. A file that cannot be written is reported and keeps
// the dialog open; it ends with OK only when every file was written.

#include <string>

#include "import_export/export_choices.h"
#include "platform/ui/dialog.h"

class CSourceData;
class EngineDrivers;

class CExportDataDlg : public platform::ui::Dialog {
 public:
  static constexpr int kNameLabel = 1003;
  static constexpr int kMapName = 1004;
  static constexpr int kChoiceLabel = 1005;
  static constexpr int kCrossName = 1006;
  static constexpr int kHint = 1140;
  static constexpr int kOtherTraitValues = 1287;
  static constexpr int kEdit = 1333;
  // The radio buttons in the order of the forms.
  static constexpr int kFormRadios[6] = {1034, 1035, 1137, 1036, 1136, 1138};

  CExportDataDlg(const CSourceData& data, const EngineDrivers& drivers,
                 platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  ExportForm Form() const { return static_cast<ExportForm>(m_format); }

  // Set by the caller.
  std::string m_base;        // the source file's name without extension
  std::string m_directory;   // where the files go
  std::string m_sourcePath;  // the source file, read for data sets of 320 traits or more
  int m_format = 0;          // the form chosen first
  // Exchanged with the controls.
  std::string m_mapName;    // the map file, or the one file of the form
  std::string m_crossName;  // the cross file, the chromosome list or the trait selection
  int m_otherTraitValue = -1;
  // After OK: the files written.
  std::string m_mapPath;
  std::string m_crossPath;

 private:
  // Shows the names and controls of the chosen form.
  void ShowForm();
  void OnForm();
  void OnEditSelection();

  const CSourceData& data_;
  const EngineDrivers& drivers_;
};
