#pragma once
// Edits a text of several lines (Enter starts a new line), such as a list
// of trait numbers; the caption names what is edited.

#include <string>

#include "platform/ui/dialog.h"

class CStringEditDlg : public platform::ui::Dialog {
 public:
  static constexpr int kTextEdit = 1141;

  explicit CStringEditDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  std::string m_title;  // shown in the caption
  std::string m_text;
};
