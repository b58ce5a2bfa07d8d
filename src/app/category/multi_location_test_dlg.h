#pragma once
// The test dialog of the hidden Tools command: "Test" runs the
// multi-location MIM test run on the input files of the folder "txt" in the
// working directory and writes its report "sss.txt" there; the dialog
// stays open and its text says how the run ended.

#include <string>

#include "platform/ui/dialog.h"

class CTestDlg : public platform::ui::Dialog {
 public:
  static constexpr int kOutcome = 1047;
  static constexpr int kTest = 1048;

  explicit CTestDlg(platform::ui::Window* owner = nullptr);

  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnTest();

  std::string m_outcome;  // empty when the dialog opens
};

class WindowRegistry;

void RegisterMultiLocationTestDialog(WindowRegistry& registry);
