/*
 * Reads the cross file once, shows the parameter dialog on its text and, after OK, gives the same
 * text and the chosen settings to the estimation.
 */
#include "app/import/inp_map_estimation.h"

#include "app/import/orderer_params_dlg.h"
#include "foundation/whole_file.h"
#include "import_export/map_estimation.h"
#include "platform/message_box.h"
#include "platform/wait_cursor.h"

int ImportInpWithMapEstimation(platform::ui::Window* owner, const EngineDrivers& drivers,
                               const std::string& cross_path, const std::string& name,
                               const std::string& target_path) {
  COrdererParamsDlg dialog(owner);
  try {
    // Read before the dialog opens, because the dialog works on the text. Only a FileError is
    // handled here; other exceptions pass to the caller.
    dialog.m_crossText = ReadWholeFile(cross_path);
  } catch (const FileError&) {
    platform::MessageBox("Veltrixpad cannot open the file <" + cross_path + ">. ");
    return 0;
  }
  // Leaves before the target path is used.
  if (dialog.DoModal() != platform::IDOK) {
    platform::MessageBox("User has canceled the operation OR format of data file is wrong. ");
    return 0;
  }
  ImportOutcome outcome;
  {
    const platform::WaitCursor busy;
    outcome = ImportInpEstimatingMap(drivers, dialog.m_crossText, cross_path, name,
                                     dialog.Settings(), target_path);
  }
  if (!outcome.ok()) {
    platform::MessageBox(outcome.message);
    return 0;
  }
  return 1;
}
