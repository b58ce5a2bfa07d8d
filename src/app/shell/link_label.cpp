/*
 * Tracks the pointer over a link and opens its address. Mouse events take the label into and out
 * of the hover state, with saved_state_ holding the state to return to, and SetState keeps state_
 * and the text colour in step. Clicks and the context menu both work through command ids, which
 * the constructor binds to their actions.
 */
#include "app/shell/link_label.h"

#include "app/shell/link_properties_sheet.h"
#include "platform/launcher.h"
#include "platform/link_shortcuts.h"
#include "platform/ui/backend.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "platform/wait_cursor.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

// The context menu's commands (menu 105).
constexpr int kOpenCommand = 32776;
constexpr int kCopyShortcutCommand = 32771;
constexpr int kPropertiesCommand = 32773;
constexpr int kFavoritesCommand = 32774;
constexpr int kDesktopCommand = 32775;

// Indexed by CLinkLabel::State, so the order must follow the enum: 0 blue, 1 purple, 2 red.
constexpr ui::Colour kStateColours[] = {ui::Rgb(0, 0, 255), ui::Rgb(128, 0, 128),
                                        ui::Rgb(255, 0, 0)};
// A context menu asked for from the keyboard opens this far into the label.
constexpr int kKeyboardMenuOffset = 5;

}  // namespace

CLinkLabel::CLinkLabel(int id) : LinkLabel(id) {
  OnCommandId(kOpenCommand, [this] { Navigate(); });
  OnCommandId(kCopyShortcutCommand,
              [this] { platform::CurrentBackend().SetClipboardText(Address()); });
  OnCommandId(kFavoritesCommand, [this] {
    platform::WaitCursor wait;
    platform::AddFavoriteShortcut(Text(), Address());
  });
  OnCommandId(kDesktopCommand, [this] {
    platform::WaitCursor wait;
    platform::AddDesktopShortcut(Text(), Address());
  });
  OnCommandId(kPropertiesCommand, [this] { ShowProperties(); });
}

void CLinkLabel::OnCreate() {
  ui::Font font = GetFont();
  font.underline = true;
  SetFont(font);
  SetTextColour(kStateColours[state_]);
  SetCursor(ui::Cursor::kHand);
}

void CLinkLabel::SetState(State state) {
  state_ = state;
  SetTextColour(kStateColours[state]);
  Invalidate();
}

bool CLinkLabel::Navigate() {
  platform::WaitCursor wait;
  if (!platform::OpenUrl(Address())) return false;
  // Under the pointer the label stays red, and the visited state waits in saved_state_ until
  // LeaveHover restores it.
  if (state_ == kHover) saved_state_ = kVisited;
  else SetState(kVisited);
  return true;
}

void CLinkLabel::OnClicked() { PostCommand(kOpenCommand); }

void CLinkLabel::OnInput(const ui::InputEvent& event) {
  switch (event.kind) {
    case ui::InputKind::kMouseMove: {
      const bool inside = ClientRect().Contains(event.point);
      if (inside && state_ != kHover) {
        // With the capture held, moves outside the label still arrive here, which is how the
        // branch below notices that the pointer has left.
        SetCapture();
        saved_state_ = state_;
        SetState(kHover);
      } else if (!inside) {
        LeaveHover();
      }
      break;
    }
    case ui::InputKind::kMouseLeave:
      LeaveHover();
      break;
    case ui::InputKind::kContextMenu:
      LeaveHover();
      // A negative x means there is no pointer position: (-1, -1) opens the menu at (5, 5).
      ShowContextMenu(event.point.x < 0 ? ui::Point{kKeyboardMenuOffset, kKeyboardMenuOffset}
                                        : event.point);
      break;
    default:
      break;
  }
}

void CLinkLabel::LeaveHover() {
  if (state_ != kHover) return;
  // The state is restored before the capture goes, so a leave event that follows returns at the
  // test above.
  SetState(saved_state_);
  ReleaseCapture();
}

void CLinkLabel::ShowContextMenu(ui::Point at) {
  ui::Menu menu(ui::AppResources().Menu(resources::kLinkPopup));
  SetCursor(ui::Cursor::kArrow);
  menu.SubMenu(0)->TrackPopup(*this, at);
  SetCursor(ui::Cursor::kHand);
}

void CLinkLabel::ShowProperties() {
  CHLinkSheet sheet(Text(), Address(), Parent());
  sheet.DoModal();
}
