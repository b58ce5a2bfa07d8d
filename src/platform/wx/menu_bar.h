#pragma once
// Menus of the model as toolkit menus: the menu bar of a frame (kept in step
// with the model's edits and update-UI states) and popup menus.

#include <set>

#include <wx/frame.h>
#include <wx/menu.h>

#include "platform/ui/menu.h"

namespace platform::wx {

// The menu bar is never replaced once made: the toolkit keeps using a bar
// that one of its menus was opened from (sliding the pointer from menu to
// menu goes on after the first one closes), and a bar taken away from its
// window meanwhile ends the program. Each menu follows the model in place:
// its entries' texts and states at once, a change of its entries (added,
// removed, made checkable) only while it is not shown; such a change waits
// for the menu to close.
class MenuBarMirror {
 public:
  // Updates the frame's menu bar to the model's menu.
  void Sync(wxFrame& frame, const ui::Menu& menu);
  // A menu of the window was opened or closed (bar menus, their submenus,
  // popups).
  void MenuOpened(const wxMenu* menu);
  void MenuClosed(const wxMenu* menu);
  bool AnyOpen() const { return !open_.empty(); }

 private:
  // Brings a menu to the model's entries (see above).
  void Reconcile(wxMenu& target, const ui::Menu& menu);
  // The menu or one of its submenus is open.
  bool IsShown(const wxMenu& menu) const;
  std::set<const wxMenu*> open_;
};

// The toolkit's item ids are small: each command id gets one of its own,
// the same for the command's menu entries and toolbar buttons.
int ToolkitId(int command);
// The command of a toolkit id (0 when there is none).
int CommandOf(int toolkit_id);

// A popup menu with the model's entries; the caller deletes it.
wxMenu* MakePopupMenu(const ui::Menu& menu);

}  // namespace platform::wx
