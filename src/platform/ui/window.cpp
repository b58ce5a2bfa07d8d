/*
 * Implements the window tree, its lifetime and the routing of input to handlers. A window object
 * exists apart from its created state: Create assigns a handle and announces the tree to the
 * backend, Destroy takes the handle away, and setters work in either state. Commands travel along
 * a chain of targets, while notifications and user messages are looked up in handler tables.
 * Windows removed while a HandlerScope is open are kept until the outermost scope closes, so code
 * still running on them stays valid.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/ui/backend.h"
#include "platform/ui/application.h"
#include "platform/ui/message_loop.h"

namespace platform::ui {

namespace {

// Maps handles to created windows, guarded by the mutex. Numbering starts at 1 because 0 marks a
// window without a handle.
struct HandleTable {
  std::mutex mutex;
  std::map<WindowHandle, Window*> windows;
  WindowHandle next = 1;
};

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

// Atomic: a window object may be built and deleted on a worker thread (a
// dialog it runs on the UI thread), and its destructor checks them.
std::atomic<Window*> focused_window{nullptr};
std::atomic<Window*> capture_window{nullptr};

// Handlers running on the UI thread, and the windows waiting for them to end.
struct Handlers {
  int depth = 0;
  std::vector<std::unique_ptr<Window>> doomed;
};

Handlers& RunningHandlers() {
  static Handlers handlers;
  return handlers;
}

// With no handler running, the window is deleted on return, when the parameter goes out of scope.
void DeleteAfterHandlers(std::unique_ptr<Window> window) {
  Handlers& handlers = RunningHandlers();
  if (handlers.depth > 0) handlers.doomed.push_back(std::move(window));
}

}  // namespace

HandlerScope::HandlerScope() { ++RunningHandlers().depth; }

HandlerScope::~HandlerScope() {
  Handlers& handlers = RunningHandlers();
  // Only the outermost scope deletes. It keeps depth at 1 meanwhile, so windows removed by
  // destructors join the list instead of being deleted in the middle of another deletion.
  if (handlers.depth > 1) {
    --handlers.depth;
    return;
  }
  // Deleting a window may remove others: they are deleted in this loop too.
  while (!handlers.doomed.empty()) {
    // The batch is moved to a local because destructors may append to the shared list while it is
    // being cleared.
    auto doomed = std::move(handlers.doomed);
    handlers.doomed.clear();
    doomed.clear();
  }
  handlers.depth = 0;
}

// Gives nullptr once the window is destroyed; a window created again gets a new handle, so its old
// one stays dead.
Window* FromHandle(WindowHandle handle) {
  auto& table = Handles();
  std::lock_guard lock(table.mutex);
  auto found = table.windows.find(handle);
  return found == table.windows.end() ? nullptr : found->second;
}

std::vector<Window*> TopLevelWindows() {
  auto& table = Handles();
  std::lock_guard lock(table.mutex);
  std::vector<Window*> result;
  for (auto& [handle, window] : table.windows)
    if (window->Parent() == nullptr) result.push_back(window);
  return result;
}

Window::Window(int id) : id_(id) {}

// Virtual calls made by Destroy from here reach Window's own versions, as the derived part is
// already gone. A class whose overrides must run has to call Destroy in its own destructor, as
// View does.
Window::~Window() {
  Destroy();
  ForgetFocusAndCapture();  // a window that was never created may hold them too
  // Children are unlinked before the owned ones are deleted, so their destructors do not reach
  // back into this list. Children attached without ownership live on with no parent.
  for (Window* child : children_) child->parent_ = nullptr;
  children_.clear();
  owned_.clear();
  if (parent_ != nullptr) std::erase(parent_->children_, this);
}

Window& Window::TopLevel() {
  Window* window = this;
  while (window->parent_ != nullptr) window = window->parent_;
  return *window;
}

// Takes ownership as well as linking; AttachChild alone only links, and the caller keeps the
// object alive.
Window& Window::AddChild(std::unique_ptr<Window> child) {
  Window& added = *child;
  owned_.push_back(std::move(child));
  AttachChild(added);
  return added;
}

void Window::AttachChild(Window& child) {
  if (child.parent_ != nullptr) std::erase(child.parent_->children_, &child);
  child.parent_ = this;
  children_.push_back(&child);
  // During this window's own creation the child is left to the loop in CreateTree, which runs
  // after OnCreate.
  if (IsCreated() && !creating_) child.Create();
}

void Window::RemoveChild(Window& child) {
  child.Destroy();
  std::erase(children_, &child);
  child.parent_ = nullptr;
  auto owned = std::find_if(owned_.begin(), owned_.end(),
                            [&](const auto& pointer) { return pointer.get() == &child; });
  // A child that is not owned is only destroyed and detached; its object remains.
  if (owned == owned_.end()) return;
  // Taken out of the list before deletion, so the list is consistent if the destructor leads back
  // here.
  std::unique_ptr<Window> removed = std::move(*owned);
  owned_.erase(owned);
  DeleteAfterHandlers(std::move(removed));
}

void Window::RemoveChildren() {
  while (!children_.empty()) RemoveChild(*children_.back());
}

Window* Window::FindChild(int id) const {
  // All direct children are checked before any grandchild, so a direct child wins over a deeper
  // window with the same id.
  for (Window* child : children_)
    if (child->id_ == id) return child;
  for (Window* child : children_)
    if (Window* found = child->FindChild(id)) return found;
  return nullptr;
}

// The backend is told once, for the top of the new tree, after all of it has been built.
void Window::Create() {
  if (IsCreated()) return;
  CreateTree();
  CurrentBackend().WindowCreated(*this);
}

// The inner block releases the table's lock before OnCreate, which may create further windows and
// need the same non-recursive mutex.
void Window::CreateTree() {
  {
    auto& table = Handles();
    std::lock_guard lock(table.mutex);
    handle_ = table.next++;
    table.windows[handle_] = this;
  }
  NeedPaint();
  creating_ = true;
  OnCreate();
  // Works on a copy, since creating a child may change the list, and skips children that OnCreate
  // has already created.
  for (Window* child : std::vector<Window*>(children_))
    if (!child->IsCreated()) child->CreateTree();
  creating_ = false;
}

void Window::Destroy() {
  if (!IsCreated()) return;
  // The program ends with its main window, whatever other windows (hidden
  // ones kept for later, owned dialogs) are still there.
  Application* app = Application::Instance();
  const bool main_window = app != nullptr && app->MainWindow() == this;
  // Announced while the handles are still valid; Quit waits until the teardown is over.
  CurrentBackend().WindowDestroyed(*this);
  DestroyTree();
  if (main_window) app->Quit(app->ExitCode());
}

// OnDestroy runs before the children go, so it can still use them. Timers and the picture are
// released by handle, so the handle is cleared last.
void Window::DestroyTree() {
  OnDestroy();
  for (Window* child : std::vector<Window*>(children_))
    if (child->IsCreated()) child->DestroyTree();
  Loop().KillTimers(handle_);
  Loop().ForgetPicture(handle_);
  ForgetFocusAndCapture();
  // Locked only after the recursion, because each child takes the same mutex.
  auto& table = Handles();
  std::lock_guard lock(table.mutex);
  table.windows.erase(handle_);
  handle_ = 0;
}

// Before creation, setters only store their values and the backend hears nothing.
void Window::Changed(const Change& change) {
  if (IsCreated()) CurrentBackend().WindowChanged(*this, change);
}

void Window::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed({ChangeKind::kText});
}

void Window::SetStyle(std::uint32_t style) {
  if (style == style_) return;
  style_ = style;
  Changed({ChangeKind::kState});
}

void Window::ModifyStyle(std::uint32_t remove, std::uint32_t add) {
  SetStyle((style_ & ~remove) | add);
}

void Window::Enable(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Changed({ChangeKind::kState});
}

void Window::Show(bool on) {
  if (on == visible_) return;
  visible_ = on;
  if (on) NeedPaint();
  Changed({ChangeKind::kState});
}

void Window::SetRect(Rect rect) {
  // A pure move, such as from (0,0,100,50) to (10,10,110,60), reports new geometry but causes
  // neither a repaint nor OnSize.
  bool resized = rect.Width() != client_.cx || rect.Height() != client_.cy;
  rect_ = rect;
  client_ = {rect.Width(), rect.Height()};
  if (resized) NeedPaint();
  Changed({ChangeKind::kGeometry});
  if (resized && IsCreated()) OnSize(client_.cx, client_.cy);
}

void Window::UserResize(int cx, int cy) {
  MinMaxInfo info;
  OnGetMinMaxInfo(info);
  // Limits of 0 or less are ignored. The maximum is applied last and so wins a conflict: minimum
  // 200 with maximum 150 gives 150.
  if (info.min_track.cx > 0) cx = std::max(cx, info.min_track.cx);
  if (info.min_track.cy > 0) cy = std::max(cy, info.min_track.cy);
  if (info.max_track.cx > 0) cx = std::min(cx, info.max_track.cx);
  if (info.max_track.cy > 0) cy = std::min(cy, info.max_track.cy);
  SetRect({rect_.left, rect_.top, rect_.left + cx, rect_.top + cy});
}

void Window::SetFont(const Font& font) {
  font_ = font;
  Changed({ChangeKind::kState});
}

void Window::SetTextColour(Colour colour) {
  text_colour_ = colour;
  has_text_colour_ = true;
  Changed({ChangeKind::kState});
}

void Window::SetBackgroundColour(Colour colour) {
  back_colour_ = colour;
  has_back_colour_ = true;
  Changed({ChangeKind::kState});
}

void Window::SetCursor(Cursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  Changed({ChangeKind::kState});
}

void Window::SetFocus() {
  if (focused_window == this) return;
  // Keeps both windows alive to the end of this method, even if a notification handler removes one
  // of them.
  HandlerScope handler;
  Window* old = focused_window;
  // Set before the notifications, so handlers already see the new focus.
  focused_window = this;
  if (old != nullptr && old->parent_ != nullptr)
    old->parent_->OnNotify({Notify::kKillFocus, old->id_});
  if (parent_ != nullptr) parent_->OnNotify({Notify::kSetFocus, id_});
  Changed({ChangeKind::kState});
}

void Window::ForgetFocusAndCapture() {
  Window* self = this;
  focused_window.compare_exchange_strong(self, nullptr);
  // A failed exchange writes the current holder into self, so it must be reset before the second
  // test.
  self = this;
  capture_window.compare_exchange_strong(self, nullptr);
}

bool Window::HasFocus() const { return focused_window == this; }
Window* Window::Focused() { return focused_window; }
void Window::SetCapture() { capture_window = this; }
void Window::ReleaseCapture() { capture_window = nullptr; }
bool Window::HasCapture() const { return capture_window == this; }

void Window::Invalidate(bool erase) {
  needs_paint_ = true;
  // A request to erase sticks until the next Paint, even if later calls do not ask for it.
  needs_erase_ = needs_erase_ || erase;
  if (IsCreated()) CurrentBackend().Invalidate(*this);
}

// Only sets the flags, without telling the backend as Invalidate does.
void Window::NeedPaint() {
  needs_paint_ = true;
  needs_erase_ = true;
}

void Window::Paint(Canvas& canvas) {
  // Cleared before drawing, so an Invalidate made inside OnPaint is not lost.
  needs_paint_ = false;
  needs_erase_ = false;
  OnPaint(canvas);
}

void Window::SetTimer(int timer_id, int period_ms) {
  if (!IsCreated()) throw std::logic_error("SetTimer on a window that does not exist");
  Loop().SetTimer(handle_, timer_id, period_ms);
}

void Window::KillTimer(int timer_id) {
  // Nothing to do without a handle, since DestroyTree has already stopped the window's timers.
  if (IsCreated()) Loop().KillTimer(handle_, timer_id);
}

void Window::PostMessage(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) {
  if (!IsCreated()) throw std::logic_error("PostMessage to a window that does not exist");
  Loop().PostMessage(handle_, message, wparam, lparam);
}

void Window::PostCommand(int command_id) {
  if (!IsCreated()) throw std::logic_error("PostCommand to a window that does not exist");
  Loop().PostCommand(handle_, command_id);
}

void Window::CommandChain(std::vector<CommandTarget*>& chain) {
  chain.push_back(this);
  if (Application* app = Application::Instance()) chain.push_back(app);
}

bool Window::RouteCommand(int command_id) {
  // Windows in the chain that a handler removes through RemoveChild stay allocated until the loop
  // has finished.
  HandlerScope handler;
  std::vector<CommandTarget*> chain;
  CommandChain(chain);
  for (CommandTarget* target : chain)
    if (target->OnCommand(command_id)) return true;
  return false;
}

// An empty result means that no target knows the command, which QueryCommand turns into a disabled
// state.
std::optional<CommandState> Window::AskCommandState(int command_id) {
  std::vector<CommandTarget*> chain;
  CommandChain(chain);
  CommandState state(command_id);
  for (CommandTarget* target : chain)
    if (target->OnUpdateCommandUI(state)) return state;
  return std::nullopt;
}

CommandState Window::QueryCommand(int command_id) {
  if (std::optional<CommandState> state = AskCommandState(command_id)) return *state;
  CommandState unhandled(command_id);
  unhandled.Enable(false);
  return unhandled;
}

// At most one handler runs. An exact id and code match comes first, then the ranges in order of
// registration, both ends included: with 100-109 registered before 105-120 for one code, id 107
// goes to the former.
void Window::OnNotify(const Notification& notification) {
  if (auto found = notifications_.find({notification.id, notification.code});
      found != notifications_.end()) {
    auto handler = found->second;  // the handler may edit the table
    handler();
    return;
  }
  for (const NotificationRange& range : notification_ranges_) {
    if (range.code != notification.code || notification.id < range.first ||
        notification.id > range.last)
      continue;
    // Copied because the handler may register another range, which can move the vector's elements.
    auto handler = range.handler;
    handler(notification.id);
    return;
  }
}

// The result says whether a handler is registered, not what it did.
bool Window::OnUserMessage(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) {
  auto found = messages_.find(message);
  if (found == messages_.end()) return false;
  auto handler = found->second;
  handler(wparam, lparam);
  return true;
}

void Window::OnNotification(int control_id, Notify code, std::function<void()> handler) {
  // Registering the same id and code again replaces the handler, whereas ranges accumulate.
  notifications_[{control_id, code}] = std::move(handler);
}

void Window::OnNotificationRange(int first, int last, Notify code,
                                 std::function<void(int)> handler) {
  notification_ranges_.push_back({first, last, code, std::move(handler)});
}

void Window::OnMessage(std::uint32_t message,
                       std::function<void(std::intptr_t, std::intptr_t)> handler) {
  messages_[message] = std::move(handler);
}

}  // namespace platform::ui
