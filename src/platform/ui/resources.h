#pragma once
// The program's resources as data: dialog templates, menus, accelerator
// tables, toolbars and the string table, each found by its numeric id.
// The window side registers them at start-up (tests register their own).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialog_template.h"
#include "platform/ui/drawing.h"

namespace platform::ui {

namespace menu_flag {
inline constexpr unsigned kSeparator = 1u << 0;
inline constexpr unsigned kGrayed = 1u << 1;
inline constexpr unsigned kChecked = 1u << 2;
}  // namespace menu_flag

// A menu entry: a command (id), a submenu (items) or a separator.
struct MenuItemTemplate {
  std::string text = {};
  int id = 0;
  std::vector<MenuItemTemplate> items = {};
  unsigned flags = 0;
};

struct MenuTemplate {
  int id = 0;
  std::vector<MenuItemTemplate> items = {};
};

struct Accelerator {
  int key = 0;  // an upper-case letter or a virtual key code
  bool control = false;
  bool shift = false;
  bool alt = false;
  int command = 0;
};

struct AcceleratorTemplate {
  int id = 0;
  std::vector<Accelerator> entries = {};
};

// A toolbar; a bitmap registered under its id holds its buttons' images
// side by side, one per command in order, each button_image wide.
struct ToolbarTemplate {
  int id = 0;
  Size button_image{16, 15};
  std::vector<int> commands = {};  // 0 is a separator
};

// A bitmap: rows of pixels from the top, left to right. Pixels of the
// transparent colour, when there is one, let the background show (the mask
// of an image list).
struct BitmapResource {
  int id = 0;
  Size size;
  std::vector<Colour> pixels = {};  // size.cx * size.cy
  std::optional<Colour> transparent = {};
  const Colour& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size.cx + x]; }
};

class Resources {
 public:
  void Add(DialogTemplate dialog);
  void Add(MenuTemplate menu);
  void Add(AcceleratorTemplate table);
  void Add(ToolbarTemplate toolbar);
  // Throws std::invalid_argument when the pixels do not fill its size.
  void Add(BitmapResource bitmap);
  void AddString(int id, std::string text);

  // Each throws std::out_of_range naming the id when it is not registered.
  const DialogTemplate& Dialog(int id) const;
  const MenuTemplate& Menu(int id) const;
  const AcceleratorTemplate& Accelerators(int id) const;
  const ToolbarTemplate& Toolbar(int id) const;
  const BitmapResource& Bitmap(int id) const;
  bool HasDialog(int id) const { return dialogs_.contains(id); }
  bool HasBitmap(int id) const { return bitmaps_.contains(id); }
  // A string of the string table; empty when there is none.
  std::string String(int id) const;

  void Clear();

 private:
  std::map<int, DialogTemplate> dialogs_;
  std::map<int, MenuTemplate> menus_;
  std::map<int, AcceleratorTemplate> accelerators_;
  std::map<int, ToolbarTemplate> toolbars_;
  std::map<int, BitmapResource> bitmaps_;
  std::map<int, std::string> strings_;
};

// The process's resources (UI thread).
Resources& AppResources();

}  // namespace platform::ui
