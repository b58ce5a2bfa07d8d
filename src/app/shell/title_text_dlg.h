#pragma once
// Asks for a line of text (a graph's title, a trait's new name) under a
// prompt of the caller's; OK keeps it, Esc cancels.

#include <string>

#include "platform/ui/dialog.h"

class CTitleTextDlg : public platform::ui::Dialog {
 public:
  static constexpr int kTextEdit = 1005;
  static constexpr int kPromptText = 1077;

  explicit CTitleTextDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  std::string m_caption;
  std::string m_text;
  std::string m_prompt;  // replaces the template's prompt
};
