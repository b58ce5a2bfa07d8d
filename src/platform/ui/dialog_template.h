#pragma once
// Dialog and form templates as data: the dialog's id, caption, style and
// rectangle, and its controls with kind, id, text, style and rectangle, all
// in dialog units (4 per average character width, 8 per character height).
// The window side keeps its templates in src/resources/ and registers them
// with AppResources(); a dialog class names its template id.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/drawing.h"

namespace platform::ui {

enum class ControlKind {
  kStatic,
  kEdit,
  kPushButton,
  kCheckBox,
  kRadioButton,
  kGroupBox,
  kComboBox,     // drop-down list
  kListBox,
  kSpin,         // up-down control
  kProgress,
  kTree,
  kRichEdit,
  kGrid,         // flex grid
  kLinkLabel,
  kDrawingArea,
};

// Style flags. Kinds ignore flags that do not concern them.
namespace style {
// Any window.
inline constexpr std::uint32_t kGroup = 1u << 0;     // starts a group (radio buttons, tab order)
inline constexpr std::uint32_t kTabStop = 1u << 1;
inline constexpr std::uint32_t kDisabled = 1u << 2;  // created disabled
inline constexpr std::uint32_t kHidden = 1u << 3;    // created without the visible style
inline constexpr std::uint32_t kBorder = 1u << 4;
inline constexpr std::uint32_t kVScroll = 1u << 5;
inline constexpr std::uint32_t kHScroll = 1u << 6;
// Static text.
inline constexpr std::uint32_t kCentre = 1u << 7;
inline constexpr std::uint32_t kRight = 1u << 8;
inline constexpr std::uint32_t kSunken = 1u << 9;
inline constexpr std::uint32_t kEtchedFrame = 1u << 10;
inline constexpr std::uint32_t kIcon = 1u << 11;      // the text is an icon's resource id
inline constexpr std::uint32_t kNotify = 1u << 12;    // a static that reports clicks
// Edit.
inline constexpr std::uint32_t kReadOnly = 1u << 13;
inline constexpr std::uint32_t kMultiline = 1u << 14;
inline constexpr std::uint32_t kWantReturn = 1u << 15;
inline constexpr std::uint32_t kPassword = 1u << 16;
// Push button: the default button (Enter presses it).
inline constexpr std::uint32_t kDefault = 1u << 17;
// Combo box and list box: items kept sorted.
inline constexpr std::uint32_t kSorted = 1u << 18;
// Spin: the previous control is its buddy; the buddy shows the position.
inline constexpr std::uint32_t kAutoBuddy = 1u << 19;
inline constexpr std::uint32_t kSetBuddyInt = 1u << 20;
inline constexpr std::uint32_t kHorizontal = 1u << 21;
// Tree.
inline constexpr std::uint32_t kHasLines = 1u << 22;
inline constexpr std::uint32_t kHasButtons = 1u << 23;
// Dialogs and top-level windows.
inline constexpr std::uint32_t kPopup = 1u << 24;
inline constexpr std::uint32_t kChild = 1u << 25;     // a form hosted in a pane
inline constexpr std::uint32_t kCaption = 1u << 26;
inline constexpr std::uint32_t kSysMenu = 1u << 27;
inline constexpr std::uint32_t kSizingBorder = 1u << 28;
inline constexpr std::uint32_t kMinimizeBox = 1u << 29;
inline constexpr std::uint32_t kMaximizeBox = 1u << 30;
inline constexpr std::uint32_t kVisible = 1u << 31;   // a modeless dialog shown when created
}  // namespace style

// A rectangle in dialog units: position and size.
struct DialogRect {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

// A rectangle in dialog units as pixels, with the backend's dialog base units.
Rect DialogUnitsToPixels(const DialogRect& rect);

struct ControlTemplate {
  ControlKind kind = ControlKind::kStatic;
  int id = 0;  // -1 for labels nobody addresses
  std::string text = {};
  DialogRect rect;
  std::uint32_t style = 0;
};

struct DialogTemplate {
  int id = 0;
  std::string caption = {};
  DialogRect rect;
  std::uint32_t style = style::kPopup | style::kCaption | style::kSysMenu;
  std::vector<ControlTemplate> controls = {};
  int menu = 0;  // a menu template id, 0 for none
  std::string font_face = "MS Shell Dlg";
  int font_size = 8;
};

}  // namespace platform::ui
