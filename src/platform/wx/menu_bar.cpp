#include "platform/wx/menu_bar.h"

#include <map>
#include <vector>

#include "platform/wx/conversions.h"

namespace platform::wx {

namespace {

// Toolkit ids handed out from here on, one per command.
constexpr int kFirstToolkitId = 10000;

struct IdTable {
  std::map<int, int> toolkit;   // command -> toolkit id
  std::vector<int> commands;    // toolkit id - kFirstToolkitId -> command
};

IdTable& Ids() {
  static IdTable table;
  return table;
}

void FillMenu(wxMenu& target, const ui::Menu& menu) {
  for (int i = 0; i < menu.Count(); ++i) {
    const ui::MenuItem& item = menu.At(i);
    if (item.separator) {
      target.AppendSeparator();
    } else if (item.submenu) {
      auto* submenu = new wxMenu;
      FillMenu(*submenu, *item.submenu);
      target.AppendSubMenu(submenu, ToWx(item.text));
    } else {
      // Entries that show a check mark are made checkable.
      wxMenuItem* entry = target.Append(ToolkitId(item.id), ToWx(item.text), wxEmptyString,
                                        item.checked ? wxITEM_CHECK : wxITEM_NORMAL);
      if (item.checked) entry->Check(true);
      entry->Enable(item.enabled);
    }
  }
}

// Whether a toolkit entry can show the model's entry as it is: the same
// kind and command, and checkable when the entry is checked (an entry once
// made checkable stays so).
bool Matches(const wxMenuItem& entry, const ui::MenuItem& item) {
  if (item.separator) return entry.IsSeparator();
  if (item.submenu) return entry.IsSubMenu();
  if (entry.IsSeparator() || entry.IsSubMenu()) return false;
  return CommandOf(entry.GetId()) == item.id && (entry.IsCheckable() || !item.checked);
}

bool SameEntries(const wxMenu& target, const ui::Menu& menu) {
  const wxMenuItemList& entries = target.GetMenuItems();
  if (static_cast<int>(entries.size()) != menu.Count()) return false;
  int index = 0;
  for (const wxMenuItem* entry : entries)
    if (!Matches(*entry, menu.At(index++))) return false;
  return true;
}

void ClearMenu(wxMenu& target) {
  while (target.GetMenuItemCount() > 0) target.Destroy(target.FindItemByPosition(0));
}

// A top-level entry that is a command of its own gets a menu holding it.
wxMenu* TopMenu(const ui::MenuItem& item) {
  auto* menu = new wxMenu;
  if (item.submenu) FillMenu(*menu, *item.submenu);
  else menu->Append(ToolkitId(item.id), ToWx(item.text))->Enable(item.enabled);
  return menu;
}

}  // namespace

int ToolkitId(int command) {
  IdTable& ids = Ids();
  auto [found, added] = ids.toolkit.try_emplace(command, 0);
  if (added) {
    found->second = kFirstToolkitId + static_cast<int>(ids.commands.size());
    ids.commands.push_back(command);
  }
  return found->second;
}

int CommandOf(int toolkit_id) {
  const IdTable& ids = Ids();
  int index = toolkit_id - kFirstToolkitId;
  return index >= 0 && index < static_cast<int>(ids.commands.size()) ? ids.commands[index] : 0;
}

void MenuBarMirror::Sync(wxFrame& frame, const ui::Menu& menu) {
  wxMenuBar* bar = frame.GetMenuBar();
  if (bar == nullptr) {
    if (menu.Count() == 0) return;
    auto* fresh = new wxMenuBar;
    for (int i = 0; i < menu.Count(); ++i) fresh->Append(TopMenu(menu.At(i)), ToWx(menu.At(i).text));
    frame.SetMenuBar(fresh);
    return;
  }
  while (static_cast<int>(bar->GetMenuCount()) > menu.Count()) {
    const std::size_t last = bar->GetMenuCount() - 1;
    if (IsShown(*bar->GetMenu(last))) return;
    delete bar->Remove(last);
  }
  for (int i = 0; i < menu.Count(); ++i) {
    const ui::MenuItem& item = menu.At(i);
    if (i >= static_cast<int>(bar->GetMenuCount())) {
      bar->Append(TopMenu(item), ToWx(item.text));
      continue;
    }
    if (bar->GetMenuLabel(i) != ToWx(item.text)) bar->SetMenuLabel(i, ToWx(item.text));
    if (item.submenu) Reconcile(*bar->GetMenu(i), *item.submenu);
    else bar->GetMenu(i)->Enable(ToolkitId(item.id), item.enabled);
  }
}

void MenuBarMirror::Reconcile(wxMenu& target, const ui::Menu& menu) {
  if (!SameEntries(target, menu) && !IsShown(target)) {
    ClearMenu(target);
    FillMenu(target, menu);
    return;
  }
  // Entry by entry; in a shown menu the entries that no longer match wait
  // until it has closed.
  int index = 0;
  for (wxMenuItem* entry : target.GetMenuItems()) {
    if (index >= menu.Count()) break;
    const ui::MenuItem& item = menu.At(index++);
    if (item.separator || !Matches(*entry, item)) continue;
    if (entry->GetItemLabel() != ToWx(item.text)) entry->SetItemLabel(ToWx(item.text));
    if (item.submenu) {
      Reconcile(*entry->GetSubMenu(), *item.submenu);
      continue;
    }
    if (entry->IsEnabled() != item.enabled) entry->Enable(item.enabled);
    if (entry->IsCheckable() && entry->IsChecked() != item.checked) entry->Check(item.checked);
  }
}

void MenuBarMirror::MenuOpened(const wxMenu* menu) {
  if (menu != nullptr) open_.insert(menu);
}

void MenuBarMirror::MenuClosed(const wxMenu* menu) {
  // A close without a menu closes them all.
  if (menu == nullptr) open_.clear();
  else open_.erase(menu);
}

bool MenuBarMirror::IsShown(const wxMenu& menu) const {
  if (open_.count(&menu) != 0) return true;
  for (const wxMenuItem* entry : menu.GetMenuItems())
    if (entry->IsSubMenu() && IsShown(*entry->GetSubMenu())) return true;
  return false;
}

wxMenu* MakePopupMenu(const ui::Menu& menu) {
  auto* popup = new wxMenu;
  FillMenu(*popup, menu);
  return popup;
}

}  // namespace platform::wx
