#pragma once
// The main window: labelled toolbar, status bar with date and time panes,
// and a splitter that divides the client area into three panes: the file
// tree on the left, the working form at the upper right (the data-summary
// form or one working window at a time) and the text view below it. It
// deletes the engine's temporary files when it is created and destroyed,
// and with them the trait files of the source files opened since start-up.

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/label_tool_bar.h"
#include "app/shell/window_registry.h"
#include "platform/ui/frame.h"

class CVeltrixpadDoc;
class CVeltrixpadTreeView;
class CVeltrixpadView;

class CMainFrame : public platform::ui::Frame {
 public:
  static constexpr int kDatePane = 4;
  static constexpr int kTimePane = 5;
  static constexpr int kStatusTimer = 4096;
  static constexpr int kStatusTimerMs = 10000;
  // The width of the message pane while a menu is open, so prompts fit.
  static constexpr int kMenuPromptWidth = 16384;

  CMainFrame();

  // Creates the window at the given client size for the document: bars
  // first, then the panes, then the splash window. False when a bar cannot
  // be created.
  bool CreateMainWindow(platform::ui::Size client, CVeltrixpadDoc& doc);

  // Replaces the upper right pane with a new form of the slot, at the form
  // pane size recorded when the panes were made.
  void ShowFormView(FormSlot slot = FormSlot::kDataSummary);

  // The caption: the application's name, then the document's title.
  void UpdateFrameTitle(const std::string& document_title);

  // The form pane's size recorded when the panes were made; every form
  // created later gets it.
  platform::ui::Size FormPaneSize() const { return form_pane_size_; }
  platform::ui::Splitter& InnerSplitter() { return *inner_; }
  CVeltrixpadTreeView& TreeView() { return *tree_view_; }
  CVeltrixpadView& TextView() { return *text_view_; }

  // Dropped files open as source data, as from the command line.
  void OnDropFiles(const std::vector<std::string>& paths) override;
  void OnMenuOpen() override;
  void OnMenuClose() override;
  void OnDestroy() override;

 private:
  bool CreateBars();
  void CreateClientPanes();
  std::unique_ptr<platform::ui::View> MakeForm(FormSlot slot);
  void RemoveUnofferedCommands();
  // View > Toolbar and View > Status Bar show or hide their bar.
  void ToggleBar(platform::ui::Window* bar);
  void UpdateClockPane(int pane_index, platform::ui::CommandState& state, const std::string& text);

  CVeltrixpadDoc* doc_ = nullptr;
  platform::ui::Splitter* inner_ = nullptr;
  CVeltrixpadTreeView* tree_view_ = nullptr;
  CVeltrixpadView* text_view_ = nullptr;
  platform::ui::Size form_pane_size_;
  // The message pane's settings saved while a menu is open (width -1: none).
  int saved_pane_id_ = 0;
  unsigned saved_pane_style_ = 0;
  int saved_pane_width_ = -1;
};

// The texts of the date and time panes for a local time.
std::string FormatDatePane(const std::tm& time);
std::string FormatTimePane(const std::tm& time);
