/*
 * Averages the LOD profiles in a chosen text file and writes the result beside it. Browsing fills
 * the path box, and OK takes the path from the box again before it reads, averages and writes, in
 * that order. A failure to read or to average leaves the dialog open; once the averages exist it
 * closes, even if they could not be written.
 */
#include "app/simulation/replicate_lod_summary_dlg.h"

#include <optional>

#include "app/shell/number_boxes.h"
#include "app/shell/user_errors.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "resources/simulation_ids.h"
#include "results/mapping_result.h"
#include "simulation/replicate_files.h"
#include "simulation/replicate_lod_summary.h"

namespace ui = platform::ui;

namespace {

constexpr int kMaxReplications = 1000;

}  // namespace

CQtlSummaryDlg::CQtlSummaryDlg(ui::Window* owner) : Dialog(resources::kQtlSummaryDialog, owner) {
  OnNotification(kFileButton, ui::Notify::kClicked, [this] { OnFileName(); });
}

void CQtlSummaryDlg::DoDataExchange(ui::DataExchange& exchange) {
  ExchangeNumberBox(exchange, kReplications, {"Replications", 1, kMaxReplications, true}, m_repnum);
  exchange.Text(kPath, m_path);
}

bool CQtlSummaryDlg::OnInitDialog() {
  Spin(kReplicationsSpin).SetRange(1, kMaxReplications);
  Spin(kReplicationsSpin).SetPos(m_repnum);
  UpdateData(false);
  return true;
}

void CQtlSummaryDlg::OnFileName() {
  // Fetches the boxes first, so that the refresh at the end does not put an older replications
  // number back.
  UpdateData(true);
  ui::FileDialogRequest request;
  request.filters = {{"QTL Result File (*.txt)", "*.txt"}, {"All Files (*.*)", "*.*"}};
  const std::optional<std::string> path = ui::ChooseOpenFile(request);
  if (!path) return;
  m_path = *path;
  m_folder = GetPathPart(m_path, 0);
  UpdateData(false);
}

void CQtlSummaryDlg::OnOK() {
  // A replications value outside 1 to 1000 is refused here, before the file is touched.
  if (!UpdateData(true)) return;
  std::string text;
  try {
    text = ReadWholeFile(m_path);
  } catch (const FileError&) {
    platform::MessageBox(FormatText("Veltrixpad cannot open the file <%s>. ", m_path.c_str()));
    return;
  }
  LodSummaryAverages averages{};
  if (const std::string problem = AverageReplicateLods(text, m_path, averages); !problem.empty()) {
    platform::MessageBox(problem);
    return;
  }
  // Derived again from the path just read, as the folder set by browsing may belong to another
  // file.
  m_folder = GetPathPart(m_path, 0);
  const std::string summary = StudyFilePath(m_folder, "sumqtl.qrt");
  if (ShowingUserErrors([&] { WriteTextFile(SumQtlText(averages), summary); })) {
    const CMappingResult written(summary);  // read as the result graph reads it
  }
  EndDialog(platform::IDOK);
}
