#pragma once
// The new-file wizard's last step ("View and Finish"): the map and the
// individuals of the new data set for review; Finish writes the source file
// once the source-data reader has read it back. A file that cannot be
// written, or that the reader refuses (its message is shown), keeps the
// wizard open and writes nothing.

#include <string>

#include "import_export/new_file_data.h"
#include "platform/ui/property_sheet.h"

class CNewFilePage6 : public platform::ui::PropertyPage {
 public:
  static constexpr int kMapGrid = 1020;
  static constexpr int kCrossGrid = 1153;

  explicit CNewFilePage6(CNewFileData& data);
  bool OnSetActive() override;
  bool OnWizardFinish() override;

  std::string m_written;  // the file written by Finish

 private:
  CNewFileData& data_;
};
