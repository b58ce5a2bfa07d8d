/*
 * Shows the caller's caption, prompt and starting text; all three members must be set before the
 * dialog opens, since OnInitDialog copies them to the window.
 */
#include "app/shell/title_text_dlg.h"

#include "resources/resource_ids.h"

CTitleTextDlg::CTitleTextDlg(platform::ui::Window* owner)
    : Dialog(resources::kTitleTextDialog, owner) {}

void CTitleTextDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  exchange.Text(kTextEdit, m_text);
  exchange.Text(kPromptText, m_prompt);
}

bool CTitleTextDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetText(m_caption);
  UpdateData(false);
  return true;
}
