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

// The entries' ids, kinds and nesting: what an in-place update must keep.
void AppendShape(const ui::Menu& menu, std::string& shape) {
  shape += '(';
  for (int i = 0; i < menu.Count(); ++i) {
    const ui::MenuItem& item = menu.At(i);
    if (item.separator) shape += '-';
    else if (item.submenu) AppendShape(*item.submenu, shape);
    else shape += std::to_string(item.id) + (item.checked ? "c" : "") + ',';
  }
  shape += ')';
}

std::string ShapeOf(const ui::Menu& menu) {
  std::string shape;
  AppendShape(menu, shape);
  return shape;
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

void UpdateMenu(wxMenu& target, const ui::Menu& menu) {
  wxMenuItemList& entries = target.GetMenuItems();
  int index = 0;
  for (wxMenuItem* entry : entries) {
    const ui::MenuItem& item = menu.At(index++);
    if (item.separator) continue;
    if (entry->GetItemLabel() != ToWx(item.text)) entry->SetItemLabel(ToWx(item.text));
    if (item.submenu) {
      UpdateMenu(*entry->GetSubMenu(), *item.submenu);
      continue;
    }
    if (entry->IsEnabled() != item.enabled) entry->Enable(item.enabled);
    if (entry->IsCheckable() && entry->IsChecked() != item.checked) entry->Check(item.checked);
  }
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
  std::string shape = ShapeOf(menu);
  wxMenuBar* bar = frame.GetMenuBar();
  if (bar != nullptr && shape == shape_) {
    for (int i = 0; i < menu.Count(); ++i) {
      const ui::MenuItem& item = menu.At(i);
      if (bar->GetMenuLabel(i) != ToWx(item.text)) bar->SetMenuLabel(i, ToWx(item.text));
      if (item.submenu) UpdateMenu(*bar->GetMenu(i), *item.submenu);
      else bar->GetMenu(i)->Enable(ToolkitId(item.id), item.enabled);
    }
    return;
  }
  if (open_) return;  // built anew once the menu has closed
  shape_ = shape;
  if (menu.Count() == 0) {
    if (bar != nullptr) {
      frame.SetMenuBar(nullptr);
      delete bar;
    }
    return;
  }
  auto* fresh = new wxMenuBar;
  for (int i = 0; i < menu.Count(); ++i) fresh->Append(TopMenu(menu.At(i)), ToWx(menu.At(i).text));
  frame.SetMenuBar(fresh);
  delete bar;
}

wxMenu* MakePopupMenu(const ui::Menu& menu) {
  auto* popup = new wxMenu;
  FillMenu(*popup, menu);
  return popup;
}

}  // namespace platform::wx
