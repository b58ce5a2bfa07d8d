#pragma once
// The working-directory dialog: shows the working directory in a read-only
// box that only "Modify..." (a folder browser) changes; "SET" makes it the
// process's current directory, or says that it cannot be found and stays
// open.

#include <string>

#include "platform/ui/dialog.h"

class CWorkingDirDlg : public platform::ui::Dialog {
 public:
  static constexpr int kDirectoryEdit = 1143;
  static constexpr int kModifyButton = 1031;

  explicit CWorkingDirDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  std::string m_dir;  // set by the caller; the new directory after OK

 private:
  void OnModify();

  std::string m_dirEdit;
};
