/*
 * Keeps toolbar buttons and status panes as plain records and announces changes to them through
 * Changed. To refresh, each bar asks an owner window about its commands and stores only what
 * differs, so an unchanged state announces nothing. Clicks travel the other way, from the toolbar
 * to its parent's command routing.
 */
#include "platform/ui/bars.h"

#include "platform/ui/backend.h"

namespace platform::ui {

void Toolbar::Load(const ToolbarTemplate& toolbar) {
  // Discards labels and states, so SetButtonText must follow Load, not precede it.
  buttons_.clear();
  for (int command : toolbar.commands) buttons_.push_back({command, "", true, false});
  image_size_ = toolbar.button_image;
  image_bitmap_ = AppResources().HasBitmap(toolbar.id) ? toolbar.id : 0;
  // Replaces any size set earlier; a 16x15 image gives 23x22.
  button_size_ = {image_size_.cx + kButtonMargin, image_size_.cy + kButtonMargin};
  Changed({ChangeKind::kItems});
}

// Command 0 is never found, because separators share it. For a repeated command the first button
// is returned.
int Toolbar::IndexOf(int command) const {
  for (int i = 0; i < ButtonCount(); ++i)
    if (command != 0 && buttons_[i].command == command) return i;
  return -1;
}

void Toolbar::SetButtonText(int index, const std::string& label) {
  buttons_.at(index).label = label;
  Changed({ChangeKind::kItems, index});
}

void Toolbar::SetButtonSize(Size size) {
  button_size_ = size;
  Changed({ChangeKind::kGeometry});
}

void Toolbar::EnableButton(int command, bool on) {
  int index = IndexOf(command);
  // Unknown commands are ignored, and an unchanged state returns before Changed.
  if (index < 0 || buttons_[index].enabled == on) return;
  buttons_[index].enabled = on;
  Changed({ChangeKind::kItems, index});
}

void Toolbar::PressButton(int command, bool on) {
  int index = IndexOf(command);
  if (index < 0 || buttons_[index].pressed == on) return;
  buttons_[index].pressed = on;
  Changed({ChangeKind::kItems, index});
}

bool Toolbar::IsButtonEnabled(int command) const {
  int index = IndexOf(command);
  return index >= 0 && buttons_[index].enabled;
}

bool Toolbar::IsButtonPressed(int command) const {
  int index = IndexOf(command);
  return index >= 0 && buttons_[index].pressed;
}

bool Toolbar::ClickButton(int command) {
  // A disabled, absent or hidden button, or a toolbar without a parent, routes nothing.
  if (!IsButtonEnabled(command) || !IsVisible() || Parent() == nullptr) return false;
  return Parent()->RouteCommand(command);
}

void Toolbar::ApplyCommandStates(Window& owner) {
  // Loops over a copy, so the iteration stays valid even if answering a query alters buttons_; the
  // setters look the command up afresh.
  for (const ToolbarButton& button : std::vector<ToolbarButton>(buttons_)) {
    if (button.command == 0) continue;
    CommandState state = owner.QueryCommand(button.command);
    EnableButton(button.command, state.IsEnabled());
    // A button is either pressed or not, so any non-zero check value presses it.
    PressButton(button.command, state.Checked() != 0);
  }
}

void StatusBar::SetIndicators(const std::vector<int>& ids) {
  panes_.clear();
  for (int id : ids) panes_.push_back({id, "", 0, 0});
  Changed({ChangeKind::kItems});
}

// Unlike Toolbar::IndexOf, this finds id 0 too, giving the first such pane.
int StatusBar::CommandToIndex(int id) const {
  for (int i = 0; i < PaneCount(); ++i)
    if (panes_[i].id == id) return i;
  return -1;
}

// Leaves the pane's text alone and announces a change even when the values are the same.
void StatusBar::SetPaneInfo(int index, int id, unsigned style, int width) {
  StatusPane& pane = panes_.at(index);
  pane.id = id;
  pane.style = style;
  pane.width = width;
  Changed({ChangeKind::kItems, index});
}

void StatusBar::SetPaneText(int index, const std::string& text) {
  StatusPane& pane = panes_.at(index);
  if (pane.text == text) return;
  pane.text = text;
  Changed({ChangeKind::kItems, index});
}

void StatusBar::SetProgress(int position, int range) {
  progress_position_ = range > 0 ? position : 0;
  progress_range_ = range;
  // Progress goes straight to the backend, not through Changed.
  CurrentBackend().ShowStatusProgress(progress_position_, progress_range_);
}

void StatusBar::ApplyCommandStates(Window& owner) {
  for (int i = 0; i < PaneCount(); ++i) {
    int id = panes_[i].id;
    if (id == 0) continue;
    std::optional<CommandState> state = owner.AskCommandState(id);
    // Without an answer the pane keeps its text and style.
    if (!state) continue;
    if (state->Text()) SetPaneText(i, *state->Text());
    // Only the disabled bit moves: a stretching pane goes from 0x2 to 0x6 when disabled and back
    // when enabled.
    unsigned style = state->IsEnabled() ? panes_[i].style & ~pane_style::kDisabled
                                        : panes_[i].style | pane_style::kDisabled;
    if (style != panes_[i].style) SetPaneInfo(i, id, style, panes_[i].width);
  }
}

}  // namespace platform::ui
