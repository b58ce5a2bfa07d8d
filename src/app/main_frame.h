#pragma once
// The main window: labelled toolbar, status bar with date and time panes,
// and a splitter that divides the client area into three panes: the file
// tree on the left, the working form at the upper right and the text view
// below it. The panes' own contents arrive with their windows; until then
// they are empty views of the right shape.

#include <ctime>
#include <memory>
#include <string>

#include "app/label_tool_bar.h"
#include "platform/ui/frame.h"

class CMainFrame : public platform::ui::Frame {
 public:
  static constexpr int kDatePane = 4;
  static constexpr int kTimePane = 5;
  static constexpr int kStatusTimer = 4096;
  static constexpr int kStatusTimerMs = 10000;

  CMainFrame();

  // Creates the window at the given client size: bars first, then panes.
  // False when a bar cannot be created.
  bool CreateMainWindow(platform::ui::Size client);

  // The form pane's size recorded when the panes were made; every form
  // created later gets it.
  platform::ui::Size FormPaneSize() const { return form_pane_size_; }
  platform::ui::Splitter& InnerSplitter() { return *inner_; }

 private:
  bool CreateBars();
  void CreateClientPanes();
  void RemoveUnofferedCommands();
  void UpdateClockPane(int pane_index, platform::ui::CommandState& state, const std::string& text);

  platform::ui::Splitter* inner_ = nullptr;
  platform::ui::Size form_pane_size_;
};

// The texts of the date and time panes for a local time.
std::string FormatDatePane(const std::tm& time);
std::string FormatTimePane(const std::tm& time);
