#pragma once
// Menus of the model as toolkit menus: the menu bar of a frame (kept in step
// with the model's edits and update-UI states) and popup menus.

#include <string>

#include <wx/frame.h>
#include <wx/menu.h>

#include "platform/ui/menu.h"

namespace platform::wx {

class MenuBarMirror {
 public:
  // Updates the frame's menu bar to the model's menu: in place when only
  // texts and states changed, else built anew (when no menu is open).
  void Sync(wxFrame& frame, const ui::Menu& menu);
  void SetOpen(bool open) { open_ = open; }
  bool IsOpen() const { return open_; }

 private:
  std::string shape_;  // the ids and kinds of the entries the bar was built with
  bool open_ = false;
};

// The toolkit's item ids are small: each command id gets one of its own,
// the same for the command's menu entries and toolbar buttons.
int ToolkitId(int command);
// The command of a toolkit id (0 when there is none).
int CommandOf(int toolkit_id);

// A popup menu with the model's entries; the caller deletes it.
wxMenu* MakePopupMenu(const ui::Menu& menu);

}  // namespace platform::wx
