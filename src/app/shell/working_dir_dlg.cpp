/*
 * Keeps two copies of the path: the box's text, which browsing changes, and the caller's m_dir,
 * which takes over that text once the directory change has succeeded.
 */
#include "app/shell/working_dir_dlg.h"

#include "app/shell/folder_picker.h"
#include "platform/current_directory.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

CWorkingDirDlg::CWorkingDirDlg(platform::ui::Window* owner)
    : Dialog(resources::kWorkingDirDialog, owner) {
  OnNotification(kModifyButton, platform::ui::Notify::kClicked, [this] { OnModify(); });
}

void CWorkingDirDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  exchange.Text(kDirectoryEdit, m_dirEdit);
}

bool CWorkingDirDlg::OnInitDialog() {
  m_dirEdit = m_dir;
  UpdateData(false);
  return true;
}

void CWorkingDirDlg::OnModify() {
  UpdateData(true);
  CFolderPicker picker;
  if (picker.Browse() != 1) return;
  m_dirEdit = picker.m_path;
  UpdateData(false);
}

void CWorkingDirDlg::OnOK() {
  UpdateData(true);
  // The change itself tests the path; when it fails, m_dir keeps its old value and the user can
  // browse again.
  if (!platform::ChangeCurrentDirectory(m_dirEdit)) {
    platform::MessageBox(" The specified directory cannot be found.  ");
    Item(kDirectoryEdit).SetFocus();
    return;
  }
  m_dir = m_dirEdit;
  EndDialog(platform::IDOK);
}
