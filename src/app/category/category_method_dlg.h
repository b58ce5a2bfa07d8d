#pragma once
// The method dialog of Method > Category Trait Analysis: which analysis the
// category trait gets. Single marker analysis and composite interval
// mapping are shown but cannot be chosen; interval mapping is chosen when
// the dialog opens.

#include "platform/ui/dialog.h"

class CCategoryMethodDlg : public platform::ui::Dialog {
 public:
  static constexpr int kSingleMarker = 1016;  // first radio of the group

  explicit CCategoryMethodDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  // 0 single marker, 1 interval mapping, 2 CIM, 3 MIM; -1 until the dialog opens.
  int m_choice = -1;
};

class WindowRegistry;

// Registers the dialog for the document's Category Trait command.
void RegisterCategoryMethodDialog(WindowRegistry& registry);
