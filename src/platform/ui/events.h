#pragma once
// What arrives at a window: notifications from its controls (by control id),
// user input (keys and mouse), and changes the model reports to a backend.

#include <cstdint>

#include "platform/ui/drawing.h"

namespace platform::ui {

enum class Notify {
  kClicked,         // button, check box, radio button, link label
  kDoubleClicked,   // list box, tree, button
  kSelChange,       // combo box, list box, tree
  kCloseUp,         // a combo box's list closed
  kEditChange,      // the user changed an edit's text
  kSetFocus,
  kKillFocus,
  kDeltaPos,        // a spin is about to move by `value`
  kScroll,          // a spin moved; `value` is its new position
  kGridClick,       // a grid cell was clicked; row and column in `row`, `col`
  kGridDoubleClick,
  kGridKeyPress,    // a character typed into a grid; its code in `value`
  kRightClick,      // tree
};

struct Notification {
  Notify code = Notify::kClicked;
  int id = 0;      // the control's id
  int value = 0;
  int row = -1;
  int col = -1;
};

enum class InputKind {
  kKeyDown,
  kSysKeyDown,
  kChar,
  kLButtonDown,
  kLButtonUp,
  kLButtonDoubleClick,
  kRButtonDown,
  kRButtonUp,
  kMButtonDown,
  kMouseMove,
  kMouseLeave,
  kNcLButtonDown,  // on the frame or caption
  kNcRButtonDown,
  kNcMButtonDown,
  kContextMenu,    // point (-1, -1) when asked from the keyboard
};

// Virtual key codes used by accelerators and key handlers.
inline constexpr int kKeyBack = 0x08;
inline constexpr int kKeyReturn = 0x0D;
inline constexpr int kKeyEscape = 0x1B;
inline constexpr int kKeyInsert = 0x2D;
inline constexpr int kKeyDelete = 0x2E;

struct InputEvent {
  InputKind kind = InputKind::kMouseMove;
  Point point;     // client coordinates of the window it is sent to
  int key = 0;     // virtual key, or the character of kChar
  bool shift = false;
  bool control = false;
  bool alt = false;
};

// What changed in a window, told to the backend so it can mirror the model.
enum class ChangeKind {
  kText,       // the window's text or caption
  kState,      // enabled, visible, checked, read-only, colours, font
  kGeometry,   // rectangle
  kItems,      // list, combo or tree items; menu or toolbar entries
  kSelection,  // selection or position
  kCell,       // a grid cell (index: row, index2: column)
  kContent,    // a whole content: grid dimensions, rich text
};

struct Change {
  ChangeKind kind = ChangeKind::kText;
  int index = -1;
  int index2 = -1;
};

}  // namespace platform::ui
