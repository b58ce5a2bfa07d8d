/*
 * Keeps a menu as a tree of items, where a popup item owns its submenu, and turns key presses into
 * command ids. Lookups and state updates walk the tree recursively and address commands by id,
 * skipping separators and the popup items themselves. Edits end in Edited, which tells the owner
 * window, if one is set, that the items changed. Enabled and checked states come from the owner's
 * command routing through ApplyCommandStates, which TrackPopup runs before showing the menu.
 */
#include "platform/ui/menu.h"

#include <cctype>
#include <stdexcept>

#include "platform/ui/backend.h"
#include "platform/ui/window.h"

namespace platform::ui {

Menu::Menu(const MenuTemplate& menu_template) : Menu(menu_template.items) {}

Menu::Menu(const std::vector<MenuItemTemplate>& items) {
  for (const MenuItemTemplate& item : items) {
    MenuItem entry;
    entry.id = item.id;
    entry.text = item.text;
    entry.separator = (item.flags & menu_flag::kSeparator) != 0;
    entry.enabled = (item.flags & menu_flag::kGrayed) == 0;
    entry.checked = (item.flags & menu_flag::kChecked) != 0;
    // The child list alone decides what becomes a popup; an entry with no children is an ordinary
    // item.
    if (!item.items.empty()) entry.submenu = std::make_unique<Menu>(item.items);
    items_.push_back(std::move(entry));
  }
}

Menu* Menu::SubMenu(int position) {
  if (position < 0 || position >= Count()) return nullptr;
  return items_[position].submenu.get();
}

// Searches depth first and returns the first match, so a command inside an earlier popup wins over
// a later top-level item with the same id. The pointer leads into items_, so inserting or removing
// items can invalidate it.
MenuItem* Menu::Find(int command_id) {
  for (MenuItem& item : items_) {
    if (item.submenu) {
      if (MenuItem* found = item.submenu->Find(command_id)) return found;
    } else if (!item.separator && item.id == command_id) {
      return &item;
    }
  }
  return nullptr;
}

const MenuItem* Menu::Find(int command_id) const {
  // Casting away const is sound here because the search changes nothing; it spares a second copy
  // of the walk.
  return const_cast<Menu*>(this)->Find(command_id);
}

// Lists ids in display order, depth first, with disabled commands and duplicates included.
std::vector<int> Menu::Commands() const {
  std::vector<int> commands;
  for (const MenuItem& item : items_) {
    if (item.submenu) {
      auto inner = item.submenu->Commands();
      commands.insert(commands.end(), inner.begin(), inner.end());
    } else if (!item.separator) {
      commands.push_back(item.id);
    }
  }
  return commands;
}

void Menu::SetOwnerWindow(Window* window) {
  owner_window_ = window;
  for (MenuItem& item : items_)
    if (item.submenu) item.submenu->SetOwnerWindow(window);
}

void Menu::Edited() {
  if (owner_window_ != nullptr) owner_window_->Changed({ChangeKind::kItems});
}

// Removes the first match only, and returns at once because erasing invalidates the iterator. A
// popup emptied this way stays in place. For a nested command each level calls Edited, so the
// owner may hear of one removal more than once.
bool Menu::Remove(int command_id) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (!it->submenu && !it->separator && it->id == command_id) {
      items_.erase(it);
      Edited();
      return true;
    }
    if (it->submenu && it->submenu->Remove(command_id)) {
      Edited();
      return true;
    }
  }
  return false;
}

// Works by position, so unlike Remove it can also take out a separator or a popup with its whole
// submenu.
void Menu::RemoveAt(int position) {
  if (position < 0 || position >= Count()) return;
  items_.erase(items_.begin() + position);
  Edited();
}

void Menu::Append(int command_id, const std::string& text) { Insert(Count(), command_id, text); }

void Menu::AppendSeparator() {
  MenuItem separator;
  separator.separator = true;
  items_.push_back(std::move(separator));
  Edited();
}

Menu& Menu::AppendPopup(const std::string& text) {
  MenuItem popup;
  popup.text = text;
  popup.submenu = std::make_unique<Menu>();
  // Passes the owner on now, so that items added through the returned reference also notify it.
  popup.submenu->SetOwnerWindow(owner_window_);
  items_.push_back(std::move(popup));
  Edited();
  // The submenu lives on the heap, so this reference survives growth of items_, until the popup
  // item itself is removed.
  return *items_.back().submenu;
}

void Menu::Insert(int position, int command_id, const std::string& text) {
  // Out-of-range positions append: with three items, both -1 and 7 become 3.
  if (position < 0 || position > Count()) position = Count();
  MenuItem item;
  item.id = command_id;
  item.text = text;
  items_.insert(items_.begin() + position, std::move(item));
  Edited();
}

bool Menu::Check(int command_id, bool on) {
  MenuItem* item = Find(command_id);
  if (item == nullptr) return false;
  item->checked = on;
  Edited();
  return true;
}

bool Menu::Enable(int command_id, bool on) {
  MenuItem* item = Find(command_id);
  if (item == nullptr) return false;
  item->enabled = on;
  Edited();
  return true;
}

bool Menu::SetText(int command_id, const std::string& text) {
  MenuItem* item = Find(command_id);
  if (item == nullptr) return false;
  item->text = text;
  Edited();
  return true;
}

bool Menu::IsEnabled(int command_id) const {
  const MenuItem* item = Find(command_id);
  return item != nullptr && item->enabled;
}

bool Menu::IsChecked(int command_id) const {
  const MenuItem* item = Find(command_id);
  return item != nullptr && item->checked;
}

void Menu::ApplyCommandStates(Window& owner, bool disable_unhandled) {
  for (MenuItem& item : items_) {
    if (item.submenu) {
      item.submenu->ApplyCommandStates(owner, disable_unhandled);
      continue;
    }
    if (item.separator) continue;
    if (std::optional<CommandState> state = owner.AskCommandState(item.id)) {
      item.enabled = state->IsEnabled();
      // Any non-zero state counts as checked, so a value of 2 looks the same as 1.
      item.checked = state->Checked() != 0;
      if (state->Text()) item.text = *state->Text();
    } else if (disable_unhandled) {
      item.enabled = false;
    }
  }
  Edited();
}

int Menu::TrackPopup(Window& owner, Point at) {
  // Unhandled items are left as they are, so a popup can offer commands that have no state
  // handler.
  ApplyCommandStates(owner, false);
  int command = CurrentBackend().TrackPopupMenu(*this, owner, at);
  if (command == 0) return 0;
  const MenuItem* item = Find(command);
  // Rejects an answer the menu could not have produced, such as a scripted id that is absent or
  // greyed, before anything is routed.
  if (item == nullptr || !item->enabled)
    throw std::logic_error("popup menu has no enabled command " + std::to_string(command));
  owner.RouteCommand(command);
  return command;
}

// Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S. Letter case is
// ignored, so 's' (115) and 'S' (83) are the same key, and the first matching entry wins. An empty
// result means the key is no accelerator.
std::optional<int> AcceleratorTable::Translate(const InputEvent& event) const {
  if (event.kind != InputKind::kKeyDown && event.kind != InputKind::kSysKeyDown) return {};
  int key = std::toupper(event.key);
  for (const Accelerator& entry : entries_)
    if (std::toupper(entry.key) == key && entry.control == event.control &&
        entry.shift == event.shift && entry.alt == event.alt)
      return entry.command;
  return {};
}

}  // namespace platform::ui
