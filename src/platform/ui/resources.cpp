/*
 * Stores resource templates, bitmaps and strings in one map per kind, so the same id can be used
 * once in each kind. Adding under an id already present replaces the earlier entry. Getters for
 * templates and bitmaps return references into the maps and fail loudly on an unknown id, while a
 * missing string reads as empty.
 */
#include "platform/ui/resources.h"

#include <stdexcept>

namespace platform::ui {

namespace {

template <typename Map>
const typename Map::mapped_type& Lookup(const Map& map, int id, const char* what) {
  // Uses find rather than operator[], which would insert an empty entry and cannot be called on a
  // const map.
  auto found = map.find(id);
  if (found == map.end())
    throw std::out_of_range(std::string(what) + " " + std::to_string(id) + " is not registered");
  return found->second;
}

}  // namespace

void Resources::Add(DialogTemplate dialog) { dialogs_[dialog.id] = std::move(dialog); }
void Resources::Add(MenuTemplate menu) { menus_[menu.id] = std::move(menu); }
void Resources::Add(AcceleratorTemplate table) { accelerators_[table.id] = std::move(table); }
void Resources::Add(ToolbarTemplate toolbar) { toolbars_[toolbar.id] = std::move(toolbar); }
void Resources::Add(BitmapResource bitmap) {
  // Negative sides are refused first because the product is unsigned: -2 by -3 would wrap round to
  // 6 and match six pixels. A 16 by 15 bitmap needs exactly 240.
  if (bitmap.size.cx < 0 || bitmap.size.cy < 0 ||
      bitmap.pixels.size() != static_cast<std::size_t>(bitmap.size.cx) * bitmap.size.cy)
    throw std::invalid_argument("bitmap " + std::to_string(bitmap.id) +
                                ": the pixels do not fill its size");
  bitmaps_[bitmap.id] = std::move(bitmap);
}

void Resources::AddString(int id, std::string text) { strings_[id] = std::move(text); }

const DialogTemplate& Resources::Dialog(int id) const {
  return Lookup(dialogs_, id, "dialog template");
}
const MenuTemplate& Resources::Menu(int id) const { return Lookup(menus_, id, "menu"); }
const AcceleratorTemplate& Resources::Accelerators(int id) const {
  return Lookup(accelerators_, id, "accelerator table");
}
const ToolbarTemplate& Resources::Toolbar(int id) const { return Lookup(toolbars_, id, "toolbar"); }
const BitmapResource& Resources::Bitmap(int id) const { return Lookup(bitmaps_, id, "bitmap"); }

std::string Resources::String(int id) const {
  auto found = strings_.find(id);
  return found == strings_.end() ? std::string() : found->second;
}

void Resources::Clear() {
  dialogs_.clear();
  menus_.clear();
  accelerators_.clear();
  toolbars_.clear();
  bitmaps_.clear();
  strings_.clear();
}

Resources& AppResources() {
  // Built on the first call, so other static initialisers can use it whatever their order.
  static Resources resources;
  return resources;
}

}  // namespace platform::ui
