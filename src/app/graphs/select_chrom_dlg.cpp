/*
 * Turns the chromosome ranks into an editable text list and, on OK, reads the text back into
 * m_rank. The caller fills m_rank and m_names before showing the dialog and takes the new ranks
 * from m_rank afterwards.
 */
#include "app/graphs/select_chrom_dlg.h"

#include "foundation/format_text.h"
#include "resources/result_graph_ids.h"
#include "results/graphs/chromosome_graph.h"

namespace ui = platform::ui;

CSelectChromDlg::CSelectChromDlg(ui::Window* owner) : Dialog(resources::kSelectChromDialog, owner) {
  OnNotification(kNames, ui::Notify::kClicked, [this] { OnListNames(); });
}

void CSelectChromDlg::DoDataExchange(ui::DataExchange& exchange) { exchange.Text(kList, m_list); }

bool CSelectChromDlg::OnInitDialog() {
  m_list = ChromosomeListText(m_rank);
  SetItemText(kCount, FormatText("The Total Chromsomes number is  %d", static_cast<int>(m_rank.size())));
  UpdateData(false);
  return true;
}

void CSelectChromDlg::OnOK() {
  // A failed exchange keeps the dialog open with the ranks unchanged.
  if (!UpdateData(true)) return;
  ReadChromosomeList(m_list, m_rank);
  EndDialog(platform::IDOK);
}

void CSelectChromDlg::OnListNames() {
  std::string text = "\t===== Chromosome Name List =====\r\n\r\n";
  for (int i = 0; i < static_cast<int>(m_names.size()); ++i) {
    text += FormatText(" %.3d : %s", i + 1, m_names[i].c_str());
    // Puts two names on a line: even indexes end in tabs, odd ones in a line break.
    text += i % 2 == 0 ? "\t\t\t" : "\t\r\n";
  }
  platform::MessageBox(text, "Veltrixpad", platform::MB_ICONINFORMATION);
}
