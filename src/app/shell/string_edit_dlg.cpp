/*
 * Shows m_text for editing under a caption built from m_title; the caller sets both before the
 * dialog opens, because OnInitDialog reads them there.
 */
#include "app/shell/string_edit_dlg.h"

#include "foundation/format_text.h"
#include "resources/resource_ids.h"

CStringEditDlg::CStringEditDlg(platform::ui::Window* owner)
    : Dialog(resources::kStringEditDialog, owner) {}

void CStringEditDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  exchange.Text(kTextEdit, m_text);
}

bool CStringEditDlg::OnInitDialog() {
  SetText(FormatText("String Edit Dialog (%s)", m_title.c_str()));
  UpdateData(false);
  return true;
}
