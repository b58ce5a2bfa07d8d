#pragma once
// Menus: a menu bar or popup menu built from a template and edited at run
// time (remove, append, insert, check, enable, rename by command id), and
// accelerator tables. Update-UI applies the command states of an owner's
// chain to the entries before a menu opens.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/drawing.h"
#include "platform/ui/events.h"
#include "platform/ui/resources.h"

namespace platform::ui {

class Window;
class Menu;

struct MenuItem {
  int id = 0;
  std::string text;
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  std::unique_ptr<Menu> submenu;
};

class Menu {
 public:
  Menu() = default;
  explicit Menu(const MenuTemplate& menu_template);
  explicit Menu(const std::vector<MenuItemTemplate>& items);
  Menu(Menu&&) = default;
  Menu& operator=(Menu&&) = default;

  int Count() const { return static_cast<int>(items_.size()); }
  MenuItem& At(int position) { return items_.at(position); }
  const MenuItem& At(int position) const { return items_.at(position); }
  // The submenu at a position, or nullptr.
  Menu* SubMenu(int position);
  // The entry of a command, searched through the submenus; nullptr if none.
  MenuItem* Find(int command_id);
  const MenuItem* Find(int command_id) const;
  // Every command id, depth first.
  std::vector<int> Commands() const;

  // Runtime edits; the by-command ones return false when the id is absent.
  bool Remove(int command_id);  // the first entry of that id
  void RemoveAt(int position);
  void Append(int command_id, const std::string& text);
  void AppendSeparator();
  Menu& AppendPopup(const std::string& text);
  void Insert(int position, int command_id, const std::string& text);
  bool Check(int command_id, bool on = true);
  bool Enable(int command_id, bool on = true);
  bool SetText(int command_id, const std::string& text);
  bool IsEnabled(int command_id) const;
  bool IsChecked(int command_id) const;

  // Sets every command entry from `owner`'s command chain; with
  // `disable_unhandled` an entry no target handles is disabled (frames),
  // otherwise it keeps its state (dialogs with their own menus).
  void ApplyCommandStates(Window& owner, bool disable_unhandled);

  // Shows the menu as a popup for `owner` at a point of the owner's client
  // area (update-UI first); the chosen command is routed from the owner and
  // returned (0: dismissed).
  int TrackPopup(Window& owner, Point at);

  // Told of every edit of this menu and its submenus (the window whose menu
  // bar this is).
  void SetOwnerWindow(Window* window);

 private:
  void Edited();
  std::vector<MenuItem> items_;
  Window* owner_window_ = nullptr;
};

class AcceleratorTable {
 public:
  AcceleratorTable() = default;
  explicit AcceleratorTable(const AcceleratorTemplate& table) : entries_(table.entries) {}
  // The command of a key press, if one is bound.
  std::optional<int> Translate(const InputEvent& event) const;

 private:
  std::vector<Accelerator> entries_;
};

}  // namespace platform::ui
