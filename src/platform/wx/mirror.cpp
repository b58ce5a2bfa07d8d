/*
 * Keeps a toolkit widget in step with each realised model window and carries input and paint
 * requests back to the model. Realise makes a binding, records it in two maps (model to binding,
 * widget to model), realises the children and then copies the model's whole state over; later
 * changes come through Sync one kind at a time. Unrealise takes the map entries away first and
 * only then disposes of the widget, at once for a top-level window and through the graveyard and
 * BuryDead for a child. Event handlers hold the widget, not the model, and look the model up for
 * each event.
 */
#include "platform/wx/mirror.h"

#include <algorithm>

#include <wx/cursor.h>
#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/view.h"
#include "platform/wx/conversions.h"
#include "platform/wx/dc_canvas.h"

namespace platform::wx {

namespace {

wxStockCursor ToWxCursor(ui::Cursor cursor) {
  switch (cursor) {
    case ui::Cursor::kHand:
      return wxCURSOR_HAND;
    case ui::Cursor::kWait:
      return wxCURSOR_WAIT;
    case ui::Cursor::kNo:
      return wxCURSOR_NO_ENTRY;
    case ui::Cursor::kArrow:
      break;
  }
  return wxCURSOR_ARROW;
}

}  // namespace

// Binding.

void Binding::SyncAll() {
  // Items and content go before the selection, because a selection can only name an entry or cell
  // the widget already has: the grid's SyncSelection, for one, ignores a cell beyond the widget's
  // present size.
  SyncText();
  SyncItems();
  SyncContent();
  SyncSelection();
  SyncState();
  SyncGeometry();
}

// Each change touches one aspect of the widget. Only a cell change uses the two indices, which the
// grid takes as row and column.
void Binding::Sync(const ui::Change& change) {
  switch (change.kind) {
    case ui::ChangeKind::kText:
      SyncText();
      break;
    case ui::ChangeKind::kState:
      SyncState();
      break;
    case ui::ChangeKind::kGeometry:
      SyncGeometry();
      break;
    case ui::ChangeKind::kItems:
      SyncItems();
      break;
    case ui::ChangeKind::kSelection:
      SyncSelection();
      break;
    case ui::ChangeKind::kCell:
      SyncCell(change.index, change.index2);
      break;
    case ui::ChangeKind::kContent:
      SyncContent();
      break;
  }
}

void Binding::SyncText() {
  wxString text = ToWx(model_.Text());
  if (widget_->GetLabel() != text) widget_->SetLabel(text);
}

void Binding::SyncState() {
  // IsThisEnabled reads the widget's own flag. IsEnabled would also be false under a disabled
  // parent and so report a difference that is not the widget's own.
  if (widget_->IsThisEnabled() != model_.IsEnabled()) widget_->Enable(model_.IsEnabled());
  // Top-level windows are left out: a new one is first shown by ShowNewTopLevels, after its
  // children and contents are in place.
  if (!IsTopLevel() && widget_->IsShown() != model_.IsVisible()) widget_->Show(model_.IsVisible());
  if (const ui::Colour* colour = model_.BackgroundColour()) {
    // The setter returns true only when the colour really changed, so an unrelated state change
    // causes no repaint.
    if (widget_->SetBackgroundColour(wx::ToWx(*colour))) widget_->Refresh();
  }
  if (const ui::Colour* colour = model_.TextColour()) {
    if (widget_->SetForegroundColour(wx::ToWx(*colour))) widget_->Refresh();
  }
  if (model_.GetFont() != ui::Font{}) widget_->SetFont(ToWxFont(model_.GetFont()));
  widget_->SetCursor(wxCursor(ToWxCursor(model_.GetCursor())));
  // Focus moves only when the model has it, the widget does not, and the widget and its parents
  // are all shown.
  if (model_.HasFocus() && wxWindow::FindFocus() != widget_ && widget_->IsShownOnScreen())
    widget_->SetFocus();
}

void Binding::SyncGeometry() {
  if (IsTopLevel()) {
    ui::Size size = model_.ClientSize();
    // The size is that of the client area, so the toolkit adds title bar and borders itself. An
    // empty model size leaves the widget as it is.
    if (size.cx > 0 && size.cy > 0 && widget_->GetClientSize() != wxSize(size.cx, size.cy))
      widget_->SetClientSize(size.cx, size.cy);
    return;
  }
  PlaceChild();
}

void Binding::PlaceChild() {
  ui::Rect rect = model_.GetRect();
  // Panes of a splitter leave a bar on their inner edges for dragging.
  if (auto* splitter = dynamic_cast<ui::Splitter*>(model_.Parent())) {
    ui::Size client = splitter->ClientSize();
    // Only an edge inside the splitter is shortened: with a client width of 400, a pane from 0 to
    // 200 ends kSplitterBar earlier, while one ending at 400 keeps its edge. The max keeps a pane
    // narrower than the bar from ending before it starts.
    if (rect.right < client.cx) rect.right = std::max(rect.left, rect.right - kSplitterBar);
    if (rect.bottom < client.cy) rect.bottom = std::max(rect.top, rect.bottom - kSplitterBar);
  }
  wxPoint at(rect.left, rect.top);
  // In a scrolled form the model's positions are the form's own.
  if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(widget_->GetParent()))
    at = scrolled->CalcScrolledPosition(at);
  // An inverted rectangle becomes an empty one; a size of -1 would mean "default" to the toolkit.
  wxRect target(at, wxSize(std::max(rect.Width(), 0), std::max(rect.Height(), 0)));
  if (widget_->GetRect() != target) widget_->SetSize(target);
}

// Mirror.

Mirror& Mirror::Get() {
  static Mirror mirror;
  return mirror;
}

Binding* Mirror::BindingOf(const ui::Window& window) const {
  auto found = bindings_.find(&window);
  return found == bindings_.end() ? nullptr : found->second.get();
}

wxWindow* Mirror::WidgetOf(const ui::Window& window) const {
  Binding* binding = BindingOf(window);
  return binding != nullptr ? binding->Widget() : nullptr;
}

ui::Window* Mirror::ExactModelOf(const wxWindow* widget) const {
  auto found = models_.find(widget);
  return found == models_.end() ? nullptr : found->second;
}

// Starts at the widget itself and climbs, so an inner widget without an entry of its own resolves
// to the nearest enclosing model window. Gives null when no ancestor has one.
ui::Window* Mirror::ModelOf(const wxWindow* widget) const {
  for (; widget != nullptr; widget = widget->GetParent())
    if (ui::Window* model = ExactModelOf(widget)) return model;
  return nullptr;
}

// Without a parent the window becomes a frame or another top-level window; a dialog's widget is
// owned by that of its owner's top-level window, if that is realised. A child needs a realised
// parent, otherwise the result is null and Realise does nothing. Whatever no test recognises
// becomes a panel.
std::unique_ptr<Binding> Mirror::MakeBinding(ui::Window& window) {
  ui::Window* parent = window.Parent();
  if (parent == nullptr) {
    if (auto* frame = dynamic_cast<ui::Frame*>(&window)) return MakeFrameBinding(*frame);
    wxWindow* owner = nullptr;
    if (auto* dialog = dynamic_cast<ui::Dialog*>(&window); dialog && dialog->Owner())
      owner = WidgetOf(dialog->Owner()->TopLevel());
    return MakeTopLevelBinding(window, owner);
  }
  Binding* parent_binding = BindingOf(*parent);
  if (parent_binding == nullptr) return nullptr;
  wxWindow* parent_widget = parent_binding->ChildParent();
  if (auto* toolbar = dynamic_cast<ui::Toolbar*>(&window))
    return MakeToolbarBinding(*toolbar, *parent_binding);
  if (auto* status_bar = dynamic_cast<ui::StatusBar*>(&window))
    return MakeStatusBarBinding(*status_bar, *parent_binding);
  if (auto* splitter = dynamic_cast<ui::Splitter*>(&window))
    return MakeSplitterBinding(*splitter, parent_widget);
  if (auto* control = dynamic_cast<ui::Control*>(&window))
    return MakeControlBinding(*control, parent_widget);
  return MakePanelBinding(window, parent_widget);
}

void Mirror::Realise(ui::Window& window) {
  if (bindings_.contains(&window)) return;
  std::unique_ptr<Binding> made = MakeBinding(window);
  if (!made) return;
  Binding& binding = *made;
  // Both maps are filled before the children are realised, since MakeBinding finds a child's
  // parent through them. The reference stays good after the move, because only the pointer's owner
  // changes.
  models_[binding.Widget()] = &window;
  bindings_[&window] = std::move(made);
  // A child not yet created is passed over here and needs a Realise call of its own later.
  for (ui::Window* child : window.Children())
    if (child->IsCreated()) Realise(*child);
  binding.SyncAll();
  if (window.Parent() != nullptr) {
    if (Binding* parent = BindingOf(*window.Parent())) parent->ChildRealised(binding);
  }
  if (binding.IsTopLevel()) new_top_levels_.push_back(&window);
}

// Drops the bindings and map entries of the whole subtree, children first, but leaves the widgets
// alone: Unrealise still works with the top one afterwards. The widget's key must be read before
// the binding that holds it is erased.
void Mirror::Forget(ui::Window& window) {
  for (ui::Window* child : window.Children()) Forget(*child);
  auto found = bindings_.find(&window);
  if (found == bindings_.end()) return;
  models_.erase(found->second->Widget());
  std::erase(new_top_levels_, &window);
  bindings_.erase(found);
}

void Mirror::Unrealise(ui::Window& window) {
  Binding* binding = BindingOf(window);
  if (binding == nullptr) return;
  // Everything needed from the binding is read now, because Forget deletes it. Forgetting before
  // hiding also means that events raised by the hiding find no entry for the model.
  wxWindow* widget = binding->Widget();
  bool top_level = binding->IsTopLevel();
  wxWindow* parent_widget = widget->GetParent();
  Forget(window);
  widget->Hide();
  if (top_level) {
    widget->Destroy();  // deferred by the toolkit until it is safe
    return;
  }
  // The widget may be inside its own event handler: bury it now and
  // delete it at idle.
  if (auto* frame = dynamic_cast<wxFrame*>(parent_widget)) {
    // The frame keeps its own pointers to these bars and lays them out, so they are cleared before
    // the widget moves away.
    if (frame->GetToolBar() == widget) frame->SetToolBar(nullptr);
    if (frame->GetStatusBar() == widget) frame->SetStatusBar(nullptr);
  }
  // Under its old parent the widget would be deleted along with that parent, and dead_ would keep
  // a dangling pointer for BuryDead to delete again.
  if (graveyard_ != nullptr) widget->Reparent(graveyard_);
  dead_.push_back(widget);
}

void Mirror::Sync(ui::Window& window, const ui::Change& change) {
  if (Binding* binding = BindingOf(window)) binding->Sync(change);
}

void Mirror::ShowNewTopLevels() {
  // The list is emptied first, so a top-level window realised while another is being revealed
  // waits for the next call instead of changing the list under the loop.
  std::vector<ui::Window*> shown = std::move(new_top_levels_);
  new_top_levels_.clear();
  for (ui::Window* window : shown) {
    Binding* binding = BindingOf(*window);
    auto* dialog = dynamic_cast<ui::Dialog*>(window);
    if (binding == nullptr || !window->IsVisible() || (dialog != nullptr && dialog->IsModal()))
      continue;
    if (!binding->Widget()->IsShown()) binding->Reveal();
  }
}

void Mirror::BuryDead() {
  // Taken out before deleting, so widgets buried during the deletions go to the next call.
  std::vector<wxWindow*> dead = std::move(dead_);
  dead_.clear();
  for (wxWindow* widget : dead) delete widget;
}

// Has to run while the graveyard frame still exists: the dead widgets are its children and would
// be deleted with it, then a second time here.
void Mirror::Reset() {
  bindings_.clear();
  models_.clear();
  new_top_levels_.clear();
  BuryDead();
  graveyard_ = nullptr;
}

std::vector<wxWindow*> Mirror::TopLevelWidgets() const {
  std::vector<wxWindow*> widgets;
  for (const auto& [model, binding] : bindings_)
    if (binding->IsTopLevel()) widgets.push_back(binding->Widget());
  return widgets;
}

// Input and painting of the model's own windows.

namespace {

void Dispatch(wxWindow* widget, const ui::InputEvent& input) {
  if (ui::Window* model = LiveModel<ui::Window>(widget)) ui::Loop().DispatchInput(*model, input);
}

template <typename Event>
void BindMouse(wxWindow* widget, const wxEventTypeTag<Event>& type, ui::InputKind kind) {
  widget->Bind(type, [widget, kind](wxMouseEvent& event) {
    // Skipping lets the toolkit go on with its own handling of the click, such as giving focus.
    event.Skip();
    Dispatch(widget, FromMouse(event, kind));
  });
}

}  // namespace

void BindInput(wxWindow* widget) {
  BindMouse(widget, wxEVT_LEFT_DOWN, ui::InputKind::kLButtonDown);
  BindMouse(widget, wxEVT_LEFT_UP, ui::InputKind::kLButtonUp);
  BindMouse(widget, wxEVT_LEFT_DCLICK, ui::InputKind::kLButtonDoubleClick);
  BindMouse(widget, wxEVT_RIGHT_DOWN, ui::InputKind::kRButtonDown);
  BindMouse(widget, wxEVT_RIGHT_UP, ui::InputKind::kRButtonUp);
  BindMouse(widget, wxEVT_MIDDLE_DOWN, ui::InputKind::kMButtonDown);
  BindMouse(widget, wxEVT_MOTION, ui::InputKind::kMouseMove);
  BindMouse(widget, wxEVT_LEAVE_WINDOW, ui::InputKind::kMouseLeave);
  widget->Bind(wxEVT_CONTEXT_MENU, [widget](wxContextMenuEvent& event) {
    ui::InputEvent input;
    input.kind = ui::InputKind::kContextMenu;
    wxPoint at = event.GetPosition();
    // A request from the keyboard has no point.
    input.point = at == wxDefaultPosition ? ui::Point{-1, -1}
                                          : ui::Point{widget->ScreenToClient(at).x,
                                                      widget->ScreenToClient(at).y};
    Dispatch(widget, input);
  });
  widget->Bind(wxEVT_CHAR, [widget](wxKeyEvent& event) {
    event.Skip();
    Dispatch(widget, FromKey(event, ui::InputKind::kChar));
  });
}

void BindPainting(wxWindow* widget) {
  // The toolkit then leaves the background to the paint handler, which the buffered context below
  // requires.
  widget->SetBackgroundStyle(wxBG_STYLE_PAINT);
  widget->Bind(wxEVT_PAINT, [widget](wxPaintEvent&) {
    // A paint handler must create its paint context even when there is nothing to draw, so the
    // test for a missing model comes only after the clearing.
    wxAutoBufferedPaintDC dc(widget);
    ui::Window* model = LiveModel<ui::Window>(widget);
    wxColour background = model != nullptr && model->BackgroundColour() != nullptr
                              ? wx::ToWx(*model->BackgroundColour())
                              : widget->GetBackgroundColour();
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    if (model == nullptr) return;
    wxSize size = widget->GetClientSize();
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(widget)) {
      // Shifts the origin by the scroll position, so the model paints in the form's own
      // coordinates. The canvas takes the larger value in each direction: a 300 by 200 pane with a
      // virtual size of 500 by 150 gives 500 by 200.
      scrolled->DoPrepareDC(dc);
      size.IncTo(scrolled->GetVirtualSize());
    }
    DcCanvas canvas(dc, {size.x, size.y});
    model->Paint(canvas);
  });
}

// A window of the model's own (a view, a form, a drawing window): painted by
// the model, its input dispatched to it.
class PanelBinding : public Binding {
 public:
  PanelBinding(ui::Window& model, wxWindow* widget) : Binding(model, widget) {
    BindPainting(widget);
    BindInput(widget);
  }
  void SyncText() override {}
};

// The scrolled pane of a form. The toolkit's own scrolling moves every child
// widget, hidden ones too, and each hidden one raises a toolkit critical; the
// pane moves its children itself and is painted anew.
class FormPane : public wxScrolledWindow {
 public:
  using wxScrolledWindow::wxScrolledWindow;

  // Moves every child by the scrolled distance. The flag makes -1 count as a real coordinate: a
  // child at y 15 scrolled by -16 lands on -1, which the toolkit would otherwise read as "keep the
  // present position".
  void ScrollWindow(int dx, int dy, const wxRect* /*rect*/) override {
    for (wxWindow* child : GetChildren())
      child->SetSize(wxRect(child->GetPosition() + wxPoint(dx, dy), child->GetSize()),
                     wxSIZE_ALLOW_MINUS_ONE);
    Refresh();
  }
};

// A form view: a scrolled pane whose virtual size is the form's template, so
// a form taller or wider than its pane gets scroll bars.
class FormBinding : public PanelBinding {
 public:
  FormBinding(ui::FormView& form, wxScrolledWindow* widget) : PanelBinding(form, widget) {
    // Four by eight dialog units are one average character, so a scroll step is a character wide
    // and a character high.
    wxSize step = widget->ConvertDialogToPixels(wxSize(4, 8));
    widget->SetScrollRate(step.x, step.y);
  }

 protected:
  void SyncGeometry() override {
    auto* scrolled = static_cast<wxScrolledWindow*>(Widget());
    ui::Size content = static_cast<ui::FormView&>(Model()).ContentSize();
    if (scrolled->GetVirtualSize() != wxSize(content.cx, content.cy))
      scrolled->SetVirtualSize(content.cx, content.cy);
    PanelBinding::SyncGeometry();
  }
};

namespace {

// The style is fixed when the widget is made, from the children the window has then. Without
// wxWANTS_CHARS, keys such as Tab and the arrows may go to navigation instead. A sunken border
// wins over a plain one, and splitter panes get a border even without asking.
long PanelStyle(const ui::Window& window) {
  long style = wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE;
  // A window without controls takes every key itself (a drawing, a graph).
  if (window.Children().empty()) style |= wxWANTS_CHARS;
  if ((window.Style() & ui::style::kSunken) != 0) style |= wxBORDER_SUNKEN;
  else if ((window.Style() & ui::style::kBorder) != 0 || dynamic_cast<ui::Splitter*>(window.Parent()))
    style |= wxBORDER_THEME;
  return style;
}

}  // namespace

// The toolkit parent owns the new widget; the binding only refers to it.
std::unique_ptr<Binding> MakePanelBinding(ui::Window& window, wxWindow* parent) {
  if (auto* form = dynamic_cast<ui::FormView*>(&window)) {
    auto* widget = new FormPane(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                PanelStyle(window) | wxHSCROLL | wxVSCROLL);
    return std::make_unique<FormBinding>(*form, widget);
  }
  auto* widget = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             PanelStyle(window));
  return std::make_unique<PanelBinding>(window, widget);
}

}  // namespace platform::wx
