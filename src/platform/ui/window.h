#pragma once
// A window of the model: a plain object that holds its own state (id, text,
// style, enabled, visible, rectangle, font, colours, children) and receives
// commands, notifications from its controls, timers, posted messages, input
// and paint requests through virtual handlers. Dialogs, form views, frames,
// splitters and every control derive from it.
//
// A window is created (Create) before it takes part in the message loop: it
// then has a handle, which workers use to post to it, and the backend is told
// about it. Destroy ends that; the object and its state stay.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/command_target.h"
#include "platform/ui/drawing.h"
#include "platform/ui/events.h"

namespace platform::ui {

class Canvas;
class DataExchange;
class StaticText;
class EditControl;
class ButtonControl;
class ComboBox;
class ListBox;
class SpinButton;
class ProgressBar;
class TreeControl;
class RichEdit;
class FlexGrid;
class LinkLabel;
class DrawingArea;
class Control;
struct DialogTemplate;

using WindowHandle = std::uint64_t;  // 0: no window

// The first private message number; windows define theirs as kUserMessage + n.
inline constexpr std::uint32_t kUserMessage = 0x0400;

struct MinMaxInfo {
  Size min_track;  // smallest size the user may drag the window to (0: none)
  Size max_track;  // largest (0: none)
};

enum class Cursor { kArrow, kHand, kWait, kNo };

class Window : public CommandTarget {
 public:
  explicit Window(int id = 0);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Identity and tree.
  int Id() const { return id_; }
  void SetId(int id) { id_ = id; }
  WindowHandle Handle() const { return handle_; }
  Window* Parent() const { return parent_; }
  Window& TopLevel();
  const std::vector<Window*>& Children() const { return children_; }
  // Adds an owned child; it is created at once when this window exists.
  Window& AddChild(std::unique_ptr<Window> child);
  // Adds a child owned elsewhere (a member object of a derived class).
  void AttachChild(Window& child);
  // Removes a child, destroying it; an owned child is deleted, but only once
  // the handler that runs (see HandlerScope) has returned.
  void RemoveChild(Window& child);
  // Removes every child.
  void RemoveChildren();
  // The first descendant with this id (depth first), or nullptr.
  Window* FindChild(int id) const;

  // Lifetime.
  void Create();
  void Destroy();
  bool IsCreated() const { return handle_ != 0; }

  // State.
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  std::uint32_t Style() const { return style_; }
  void SetStyle(std::uint32_t style);
  void ModifyStyle(std::uint32_t remove, std::uint32_t add);
  bool IsEnabled() const { return enabled_; }
  void Enable(bool on = true);
  bool IsVisible() const { return visible_; }
  void Show(bool on = true);
  Rect GetRect() const { return rect_; }  // outer rectangle in the parent's client coordinates
  Size ClientSize() const { return client_; }
  Rect ClientRect() const { return {0, 0, client_.cx, client_.cy}; }
  // Moves the window; the client area gets the same size.
  void SetRect(Rect rect);
  // A size change made by the user (or the backend): kept within the
  // window's minimum and maximum tracking sizes, then OnSize.
  void UserResize(int cx, int cy);
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& font);
  void SetTextColour(Colour colour);
  void SetBackgroundColour(Colour colour);
  const Colour* TextColour() const { return has_text_colour_ ? &text_colour_ : nullptr; }
  const Colour* BackgroundColour() const { return has_back_colour_ ? &back_colour_ : nullptr; }
  Cursor GetCursor() const { return cursor_; }
  void SetCursor(Cursor cursor);

  // Focus and mouse capture (one of each in the process).
  void SetFocus();
  bool HasFocus() const;
  static Window* Focused();
  void SetCapture();
  static void ReleaseCapture();
  bool HasCapture() const;

  // Painting: Invalidate asks for a repaint; Paint draws the window now. A
  // window needs painting too when it is created, shown or resized; the
  // message loop paints it (headless) or the screen does.
  void Invalidate(bool erase = true);
  bool NeedsPaint() const { return needs_paint_; }
  bool NeedsErase() const { return needs_erase_; }
  void Paint(Canvas& canvas);

  // Timers (periodic, per window and id) and posted messages.
  void SetTimer(int timer_id, int period_ms);
  void KillTimer(int timer_id);
  void PostMessage(std::uint32_t message, std::intptr_t wparam = 0, std::intptr_t lparam = 0);
  void PostCommand(int command_id);

  // Commands along this window's chain.
  bool RouteCommand(int command_id);
  // The state the first target of the chain with an update or command
  // handler gives the command; nothing when no target answers.
  std::optional<CommandState> AskCommandState(int command_id);
  // The same, with a command nobody answers disabled.
  CommandState QueryCommand(int command_id);
  bool IsCommandEnabled(int command_id) { return QueryCommand(command_id).IsEnabled(); }
  virtual void CommandChain(std::vector<CommandTarget*>& chain);

  // Controls of this window by id; each throws std::logic_error naming the
  // id when there is no such control or it is of another kind.
  Control& Item(int id);
  StaticText& Static(int id);
  EditControl& Edit(int id);
  ButtonControl& Button(int id);  // push buttons, check boxes, radio buttons, group boxes
  ButtonControl& Check(int id) { return Button(id); }
  ButtonControl& Radio(int id) { return Button(id); }
  ComboBox& Combo(int id);
  ListBox& List(int id);
  SpinButton& Spin(int id);
  ProgressBar& Progress(int id);
  TreeControl& Tree(int id);
  RichEdit& Rich(int id);
  FlexGrid& Grid(int id);
  LinkLabel& Link(int id);
  DrawingArea& Drawing(int id);
  // Shorthands over Item(id).
  std::string ItemText(int id);
  void SetItemText(int id, const std::string& text);
  int ItemInt(int id);  // the text read as an integer (atoi)
  void SetItemInt(int id, int value);
  bool IsChecked(int id);
  void CheckItem(int id, bool on = true);
  void EnableItem(int id, bool on = true);
  void ShowItem(int id, bool on = true);
  // Clicks a button of this window as the user would (nothing when it is
  // disabled or hidden); returns whether it was clicked.
  virtual bool Press(int id);

  // Data exchange between the fields of a derived class and the controls:
  // UpdateData(true) reads the controls into the fields (false when a value
  // failed its validation: the message was shown and the control focused),
  // UpdateData(false) writes the fields to the controls.
  virtual void DoDataExchange(DataExchange& /*exchange*/) {}
  bool UpdateData(bool save = true);

  // Builds the controls of a dialog template as children of this window.
  void CreateControls(const DialogTemplate& dialog_template);
  // Uses `control` (a member of a derived class) for the template control of
  // this id instead of a generic one; call before the controls are built.
  void UseControl(int id, Control& control);

  // Handlers.
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  virtual void OnNotify(const Notification& notification);
  virtual void OnTimer(int /*timer_id*/) {}
  virtual void OnPaint(Canvas& /*canvas*/) {}
  virtual void OnSize(int /*cx*/, int /*cy*/) {}
  virtual void OnGetMinMaxInfo(MinMaxInfo& /*info*/) {}
  virtual bool OnUserMessage(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam);
  // Input that reaches this window; see Loop().DispatchInput.
  virtual bool PreTranslateInput(const InputEvent& /*event*/) { return false; }
  virtual void OnInput(const InputEvent& /*event*/) {}
  // The user asked to close the window (caption button, Alt+F4).
  virtual void OnClose() { Destroy(); }
  // Idle-time refresh of the update-UI state of this window's bars.
  virtual void OnIdleUpdate() {}

  // Tells the backend about a change (only once the window exists).
  void Changed(const Change& change);

 protected:
  // Handler tables, filled by derived classes.
  void OnNotification(int control_id, Notify code, std::function<void()> handler);
  // One handler for the controls first..last (a row of buttons, a column of
  // edits); it receives the control's id. A handler for a single id wins.
  void OnNotificationRange(int first, int last, Notify code,
                           std::function<void(int control_id)> handler);
  void OnMessage(std::uint32_t message,
                 std::function<void(std::intptr_t wparam, std::intptr_t lparam)> handler);

 private:
  template <typename T>
  T& ControlAs(int id, const char* kind);
  void CreateTree();
  void DestroyTree();
  void ForgetFocusAndCapture();
  void NeedPaint();

  int id_;
  WindowHandle handle_ = 0;
  bool creating_ = false;  // inside CreateTree: children are created after OnCreate
  Window* parent_ = nullptr;
  std::vector<Window*> children_;
  std::vector<std::unique_ptr<Window>> owned_;
  std::map<int, Control*> custom_controls_;
  std::string text_;
  std::uint32_t style_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  Rect rect_;
  Size client_;
  Font font_;
  Colour text_colour_;
  Colour back_colour_;
  bool has_text_colour_ = false;
  bool has_back_colour_ = false;
  Cursor cursor_ = Cursor::kArrow;
  bool needs_paint_ = false;
  bool needs_erase_ = false;
  std::map<std::pair<int, Notify>, std::function<void()>> notifications_;
  struct NotificationRange {
    int first;
    int last;
    Notify code;
    std::function<void(int)> handler;
  };
  std::vector<NotificationRange> notification_ranges_;
  std::map<std::uint32_t, std::function<void(std::intptr_t, std::intptr_t)>> messages_;
};

// Marks a handler of the model running: a command, a control's
// notification, a posted message, a timer, input, idle processing, painting.
// Windows removed from their parents meanwhile are destroyed at once and
// deleted when the outermost handler returns, so a handler may replace the
// view it belongs to (a working form returning to the home form) and still
// use its own members afterwards. UI thread only.
class HandlerScope {
 public:
  HandlerScope();
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
};

// The window of a handle on the UI thread, or nullptr once it is destroyed.
Window* FromHandle(WindowHandle handle);
// The created windows without a parent, oldest first.
std::vector<Window*> TopLevelWindows();

}  // namespace platform::ui
