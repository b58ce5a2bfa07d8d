/*
 * Keeps the controls of the two QTL sources in step with the chosen radio button. The members are
 * set before the dialog opens, OnInitDialog sets up the spins and shows the values, and
 * DoDataExchange moves them both ways and holds the two limits to their ranges. Changing the
 * source reads the controls, switches the enabled set and writes the values back.
 */
#include "app/graphs/qtl_info_dlg.h"

#include "app/shell/number_boxes.h"
#include "foundation/format_text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "resources/result_graph_ids.h"

namespace ui = platform::ui;

namespace {

// The controls of automatic locating: the file it writes and its two limits
// with their labels and spins.
constexpr int kLocatingControls[] = {1293, 1294, 1295, 1296, 1297, 1298, 1299, 1300};
// The LOD spin moves in steps of 0.2.
constexpr double kLodStep = 0.2;
// The limits take what their spins offer.
constexpr NumberBoxRule kMinCmBox{"Min cM between QTLs", 1, 30, true};
// The upper limit is 15 steps of 0.2, which is 3.0; it has to match the spin's range of 0 to 15
// set in OnInitDialog.
constexpr NumberBoxRule kMinLodBox{"Min LOD from top to valley", 0.0, 15 * kLodStep};

}  // namespace

CQtlInfoDlg::CQtlInfoDlg(ui::Window* owner) : Dialog(resources::kQtlInfoDialog, owner) {
  OnNotification(kOpenFile, ui::Notify::kClicked, [this] { OnSource(false); });
  OnNotification(kLocate, ui::Notify::kClicked, [this] { OnSource(true); });
  // The spin counts whole steps, so its position is scaled for the text: position 7 shows as 1.4.
  OnNotification(kMinLodSpin, ui::Notify::kScroll, [this] {
    SetItemText(kMinLod, FormatText("%3.1f", Spin(kMinLodSpin).GetPos() * kLodStep));
  });
  OnNotification(kBrowse, ui::Notify::kClicked, [this] { OnBrowse(); });
  OnNotification(kHelp, ui::Notify::kClicked, [this] { OnHelp(); });
}

void CQtlInfoDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Radio(kOpenFile, m_locate);
  exchange.Radio(kOneLod, m_interval);
  exchange.Text(kQtlFile, m_qtlfile);
  exchange.Text(kSaveFile, m_savefile);
  ExchangeNumberBox(exchange, kMinCm, kMinCmBox, m_mincm);
  ExchangeNumberBox(exchange, kMinLod, kMinLodBox, m_minlod);
}

bool CQtlInfoDlg::OnInitDialog() {
  Spin(kMinCmSpin).SetRange(1, 30);
  Spin(kMinCmSpin).SetPos(m_mincm);
  Spin(kMinLodSpin).SetRange(0, 15);
  // Adding 0.5 rounds to the nearest step. 0.6 / 0.2 comes out just below 3 in floating point, and
  // the cast alone would give 2.
  Spin(kMinLodSpin).SetPos(static_cast<int>(m_minlod / kLodStep + 0.5));
  for (int id : kLocatingControls) EnableItem(id, false);
  EnableItem(kHelp, false);
  UpdateData(false);
  return true;
}

void CQtlInfoDlg::EnableSource(bool locate) {
  for (int id : kLocatingControls) EnableItem(id, locate);
  EnableItem(kHelp, locate);
  EnableItem(kBrowse, !locate);
  EnableItem(kQtlFile, !locate);
}

void CQtlInfoDlg::OnSource(bool locate) {
  // Input that fails the exchange leaves the enabled controls as they were.
  if (!UpdateData(true)) return;
  EnableSource(locate);
  UpdateData(false);
}

void CQtlInfoDlg::OnBrowse() {
  ui::FileDialogRequest request;
  request.filters = {{"QTL Files (*.qtl)", "*.qtl"}, {"All Files (*.*)", "*.*"}};
  request.overwrite_prompt = true;
  std::optional<std::string> path = ui::ChooseOpenFile(request);
  if (!path) return;
  // The controls are read first so that the write-back keeps what was typed in them. The path is
  // stored after that read, which would otherwise replace it with the old text of the file box.
  UpdateData(true);
  m_browsed = *path;
  m_qtlfile = *path;
  UpdateData(false);
}

void CQtlInfoDlg::OnHelp() {
  platform::MessageBox(
      "1. Min cM between QTLs:\r\n"
      "    Define minimum distance (cM) between any two adjacent QTLs. \r\n"
      "    A distance less than this value will be considered as one QTL. \r\n"
      "2. Min LOD from top to valley:\r\n"
      "    Define the minimum LOD value separating the top and bottom of a QTL peak. \r\n"
      "    A LOD value must EXCEED this minimum value to be considered a QTL.  \r\n\r\n"
      "Note: To be considered a QTL, a peak's highest LOD value must be larger than the threshold "
      "value.  \r\n");
}
