/*
 * Drives a composite interval mapping run from the form. OnStart prepares the run, asks about an
 * existing result file, writes the result's head and passes RunCimTraits to the base form's
 * StartRun; OnRunDone then clears up and, after a finished run, opens the result. The settings are
 * kept as texts in the members, changed by OnControl and copied into a run by TakeRunSettings.
 */
#include "app/scan/composite_interval_mapping_window.h"

#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/other_trait_marks.h"
#include "app/scan/cim_control_dlg.h"
#include "app/scan/cim_markers_dlg.h"
#include "app/shell/document.h"
#include "app/shell/window_registry.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "results/qrt_info_block.h"

namespace ui = platform::ui;

CVeltrixpadForm3View::CVeltrixpadForm3View(CVeltrixpadDoc& doc, const EngineDrivers& drivers)
    : IntervalScanForm(resources::kCimForm, {kStart, kClose, kControl, " "}, doc, drivers) {
  using ui::Notify;
  OnNotification(kStart, Notify::kClicked, [this] { OnStart(); });
  OnNotification(kControl, Notify::kClicked, [this] { OnControl(); });
}

void CVeltrixpadForm3View::OnInitialUpdate() { InitializeForm(MappingMethod::kComposite); }

std::string CVeltrixpadForm3View::SettingsInstruction() const {
  return "\r\n Click <Control> to choose control parameters\r\n";
}

void CVeltrixpadForm3View::OnControl() {
  CCimControlDlg dialog(this);
  dialog.m_otraits = m_otraitText;
  dialog.m_manual = m_manualCofactors;
  dialog.m_nbpIo = m_nbp;
  dialog.m_windowIo = m_window;
  dialog.m_methodIo = m_regMethod;
  dialog.m_pInIo = m_pIn;
  dialog.m_pOutIo = m_pOut;
  dialog.m_modelOut = m_model;
  // The dialog holds only a plain pointer, so this shared pointer keeps the data set alive while
  // the dialog is open and for the marking after it.
  const std::shared_ptr<CSourceData> data = Data();
  dialog.m_pData = data.get();
  if (dialog.DoModal() != platform::IDOK) return;
  m_manualCofactors = dialog.m_manual;
  m_model = dialog.m_modelOut;
  m_nbp = dialog.m_nbpIo;
  m_window = dialog.m_windowIo;
  m_regMethod = dialog.m_methodIo;
  m_pIn = dialog.m_pInIo;
  m_pOut = dialog.m_pOutIo;
  m_otraitText = dialog.m_otraits;
  if (!m_otraitText.empty() && data) MarkChosenOtherTraits(*data, m_otraitText);
}

// The other traits and the manual choice are not copied here: the first act through the marks that
// OnControl sets in the data set, the second through the function that OnStart passes to the run.
void CVeltrixpadForm3View::TakeRunSettings(MappingSettings& settings) const {
  settings.model = m_model;
  settings.background = m_nbp;
  settings.window = m_window;
  settings.regression_method = m_regMethod;
  settings.probability_in = m_pIn;
  settings.probability_out = m_pOut;
}

void CVeltrixpadForm3View::OnStart() {
  if (!PrepareRun()) return;
  // Asked before the controls are disabled and the head is written, so a refusal leaves the form
  // and the existing file as they were.
  if (!AskToOverwrite("The file exist, do you want to overwriter it?  ")) return;
  EnableRunControls(false);
  if (!CreateResultHead("Veltrixpad could not creat the file %s ", QrtProfiles::kEngineScan))
    return;
  // Stays empty unless the user picks the control markers. The run works on the worker thread, so
  // the dialog has to be opened through the UI thread. The flag is read once, at START.
  std::function<void()> edit_cofactors;
  if (m_manualCofactors != 0) {
    edit_cofactors = [] {
      ui::WithDialogOnUiThread<CCimMarkersDlg>(
          [](CCimMarkersDlg& dialog) { return dialog.DoModal(); });
    };
  }
  StartRun(
      kMappingRun, RunCimTraits, [this](const WorkingRunEnding& ending) { OnRunDone(ending); },
      std::move(edit_cofactors));
}

void CVeltrixpadForm3View::OnRunDone(const WorkingRunEnding& ending) {
  const bool finished = EndRunControls(ending, "");
  // The progress files go however the run ended; the cofactor table is kept and the result opened
  // only when it finished.
  DeleteQuietly(kStepscanProgressFile);
  DeleteQuietly(kJointscanProgressFile);
  if (finished) {
    KeepCofactorTable();
    OpenMappingResult(kNamesFrom123Txt, true);
  }
  ResetForm();
}

// A trait passes through two programs, so both progress texts are needed: Intscan's is handed in,
// Stepscan's is read here at each call. The trait range comes from the run's own specification,
// not from the lists on the form.
std::string CVeltrixpadForm3View::MappingProgress(int current,
                                                  const std::string& intscan_progress) const {
  return CimRunProgress(current, RunSpec().first_trait, RunSpec().last_trait, intscan_progress,
                        ReadTextFileChars(kStepscanProgressFile));
}

void RegisterCimWindow(WindowRegistry& registry, const EngineDrivers& drivers) {
  // The drivers are captured by reference and used whenever a window is made, which can be long
  // after this function has returned.
  registry.RegisterForm(FormSlot::kCim, [&drivers](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm3View>(doc, drivers);
  });
}
