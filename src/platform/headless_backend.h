#pragma once
// The backend of tests and batch runs: nothing is shown. Message boxes are
// recorded and answered from a queue of scripted answers (the default answer
// of a box whose script is empty is its first button); the clipboard is a
// string; launched programs are recorded, not started.

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

struct ShownMessageBox {
  std::string text;
  std::string caption;
  unsigned style = 0;
};

class HeadlessBackend : public Backend {
 public:
  int ShowMessageBox(const std::string& text, const std::string& caption,
                     unsigned style) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  bool Launch(const std::vector<std::string>& argv) override;
  void ShowStatusProgress(int position, int range) override;

  // Scripting and inspection.
  void QueueAnswer(int answer);
  std::vector<ShownMessageBox> MessageBoxes() const;
  std::vector<std::vector<std::string>> Launched() const;
  void Reset();

 private:
  mutable std::mutex mutex_;
  std::deque<int> answers_;
  std::vector<ShownMessageBox> boxes_;
  std::vector<std::vector<std::string>> launched_;
  std::string clipboard_;
};

// The process's headless backend (the default backend).
HeadlessBackend& Headless();

// The first button of a style's button set: what a box answers by default.
int DefaultAnswer(unsigned style);

}  // namespace platform
