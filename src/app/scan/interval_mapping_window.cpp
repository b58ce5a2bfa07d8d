#include "app/scan/interval_mapping_window.h"

#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/other_trait_marks.h"
#include "app/scan/other_trait_select_dlg.h"
#include "app/shell/document.h"
#include "app/shell/window_registry.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

CVeltrixpadForm5View::CVeltrixpadForm5View(CVeltrixpadDoc& doc, const EngineDrivers& drivers)
    : IntervalScanForm(resources::kImForm, {kStart, kClose, kOtherTraits, ""}, doc, drivers) {
  using ui::Notify;
  OnNotification(kStart, Notify::kClicked, [this] { OnStart(); });
  OnNotification(kOtherTraits, Notify::kClicked, [this] { OnOtherTraits(); });
}

void CVeltrixpadForm5View::OnInitialUpdate() {
  Doc().m_runstate = 0;
  InitializeForm(MappingMethod::kInterval);
}

std::string CVeltrixpadForm5View::SettingsInstruction() const {
  return "\r\n Click <OTriat> to choose other trait(s)\r\n";
}

bool CVeltrixpadForm5View::SettingsAvailable() const {
  return Data() && Data()->m_otherTraitCount >= 1;
}

void CVeltrixpadForm5View::OnOtherTraits() {
  const std::shared_ptr<CSourceData> data = Data();
  if (!UpdateData(true) || !data) return;
  COtherTraitSelectDlg dialog(this);
  dialog.m_pData = data.get();
  dialog.m_list = m_otraitText;
  if (dialog.DoModal() != platform::IDOK) return;
  m_otraitText = dialog.m_list;
  MarkChosenOtherTraits(*data, m_otraitText);
}

bool CVeltrixpadForm5View::RunAvailable() {
  const bool half_sib = Data() && Data()->m_halfSib != 0;
  const char* analysis = Doc().m_method == kCategoryMethod ? "category traits"
                         : half_sib                        ? "half-sib data"
                                                           : nullptr;
  if (analysis == nullptr) return true;
  platform::MessageBox(FormatText(
      "Interval mapping of %s is not available in this version of Veltrixpad.", analysis));
  return false;
}

void CVeltrixpadForm5View::OnStart() {
  if (!PrepareRun()) return;
  // The question names the file: the path may have been typed just now.
  if (!AskToOverwrite(FormatText("The file <%s> exist, do you want to overwriter it?  ",
                                 m_resultFile.c_str()))) {
    return;
  }
  EnableRunControls(false);
  if (!CreateResultHead("Veltrixpad cannot create the file <%s>. ")) return;
  StartRun(kMappingRun, RunImTraits, [this](const WorkingRunEnding& ending) { OnRunDone(ending); });
}

void CVeltrixpadForm5View::OnRunDone(const WorkingRunEnding& ending) {
  const bool finished = EndRunControls(ending, "");
  DeleteQuietly(kStepscanProgressFile);
  DeleteQuietly(kJointscanProgressFile);
  if (finished) OpenMappingResult(kNamesFromImTraitNames);
  ResetForm();
}

std::string CVeltrixpadForm5View::MappingProgress(int current,
                                                  const std::string& intscan_progress) const {
  return ImRunProgress(current, RunSpec().first_trait, RunSpec().last_trait, intscan_progress);
}

void RegisterImWindow(WindowRegistry& registry, const EngineDrivers& drivers) {
  registry.RegisterForm(FormSlot::kIm, [&drivers](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm5View>(doc, drivers);
  });
}
