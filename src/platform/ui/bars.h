#pragma once
// The toolbar (buttons with images and text labels, one button size) and the
// status bar (panes with ids, texts, widths and styles, and a progress bar
// over the first pane). Both take their command states from their owner's
// chain at idle time, as menus do when they open.

#include <string>
#include <vector>

#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace platform::ui {

struct ToolbarButton {
  int command = 0;  // 0: a separator
  std::string label;
  bool enabled = true;
  bool pressed = false;
};

class Toolbar : public Window {
 public:
  // What a button takes beyond its image (and label) in each direction.
  static constexpr int kButtonMargin = 7;

  explicit Toolbar(int id = 0) : Window(id) {}
  void Load(const ToolbarTemplate& toolbar);
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  const ToolbarButton& ButtonAt(int index) const { return buttons_.at(index); }
  int IndexOf(int command) const;  // -1 when absent
  void SetButtonText(int index, const std::string& label);
  void SetButtonSize(Size size);
  Size ButtonSize() const { return button_size_; }
  Size ImageSize() const { return image_size_; }
  // The bitmap of the buttons' images (registered under the toolbar's
  // template id), 0 when there is none.
  int ImageBitmap() const { return image_bitmap_; }
  void EnableButton(int command, bool on = true);
  void PressButton(int command, bool on = true);
  bool IsButtonEnabled(int command) const;
  bool IsButtonPressed(int command) const;
  // The user clicked a button: its command is routed from the owner.
  bool ClickButton(int command);
  // Update-UI of every button from the owner's chain.
  void ApplyCommandStates(Window& owner);

 private:
  std::vector<ToolbarButton> buttons_;
  Size button_size_{23, 22};
  Size image_size_{16, 15};
  int image_bitmap_ = 0;
};

namespace pane_style {
inline constexpr unsigned kNoBorders = 1u << 0;
inline constexpr unsigned kStretch = 1u << 1;
inline constexpr unsigned kDisabled = 1u << 2;
inline constexpr unsigned kPopout = 1u << 3;
}  // namespace pane_style

struct StatusPane {
  int id = 0;
  std::string text;
  int width = 0;
  unsigned style = 0;
};

class StatusBar : public Window {
 public:
  explicit StatusBar(int id = 0) : Window(id) {}
  // One pane per id; id 0 is the message pane.
  void SetIndicators(const std::vector<int>& ids);
  int PaneCount() const { return static_cast<int>(panes_.size()); }
  const StatusPane& Pane(int index) const { return panes_.at(index); }
  int CommandToIndex(int id) const;  // -1 when absent
  void SetPaneInfo(int index, int id, unsigned style, int width);
  void SetPaneText(int index, const std::string& text);
  std::string PaneText(int index) const { return Pane(index).text; }
  // The progress bar over the first pane; a range of 0 removes it.
  void SetProgress(int position, int range);
  int ProgressPosition() const { return progress_position_; }
  int ProgressRange() const { return progress_range_; }
  // Update-UI of every pane with an id: a handler sets the pane's text
  // (SetText) and enables or disables it.
  void ApplyCommandStates(Window& owner);

 private:
  std::vector<StatusPane> panes_;
  int progress_position_ = 0;
  int progress_range_ = 0;
};

}  // namespace platform::ui
