#pragma once
// The mirror of the window model on screen: one binding per created model
// window, holding its widget. A binding copies the model's state onto the
// widget (all of it when made, then each change the model reports) and turns
// the user's actions on the widget into the model's user-action methods, so
// the model stays the truth. Widget events find their model through the
// mirror, so a widget whose window is gone does nothing.

#include <map>
#include <memory>
#include <vector>

#include <wx/window.h>

#include "platform/ui/events.h"
#include "platform/ui/window.h"

namespace platform::ui {
class Control;
class Frame;
class Splitter;
class StatusBar;
class Toolbar;
class TreeControl;
class RichEdit;
class FlexGrid;
}  // namespace platform::ui

namespace platform::wx {

class Binding {
 public:
  Binding(ui::Window& model, wxWindow* widget) : model_(model), widget_(widget) {}
  virtual ~Binding() = default;
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  ui::Window& Model() const { return model_; }
  wxWindow* Widget() const { return widget_; }
  virtual bool IsTopLevel() const { return false; }
  // The widget that the children's widgets are made in.
  virtual wxWindow* ChildParent() { return widget_; }
  // A child's binding was made (frames adopt their bars, sheets lay out).
  virtual void ChildRealised(Binding& /*child*/) {}

  // Shows a top-level widget for the first time.
  virtual void Reveal() { widget_->Show(); }

  // Copies the whole model state onto the widget.
  virtual void SyncAll();
  // Copies one change.
  void Sync(const ui::Change& change);

 protected:
  virtual void SyncText();
  virtual void SyncState();
  virtual void SyncGeometry();
  virtual void SyncItems() {}
  virtual void SyncSelection() {}
  virtual void SyncContent() {}
  virtual void SyncCell(int /*row*/, int /*col*/) { SyncContent(); }
  // Places a child widget at the model's rectangle.
  void PlaceChild();

 private:
  ui::Window& model_;
  wxWindow* widget_;
};

class Mirror {
 public:
  static Mirror& Get();

  // Makes the widgets of a created window and its descendants.
  void Realise(ui::Window& window);
  // Drops the bindings of a window and its descendants and disposes of
  // their widgets (top levels are destroyed, children buried until idle).
  void Unrealise(ui::Window& window);
  void Sync(ui::Window& window, const ui::Change& change);

  Binding* BindingOf(const ui::Window& window) const;
  wxWindow* WidgetOf(const ui::Window& window) const;
  // The model window of a widget, or of its nearest ancestor that has one.
  ui::Window* ModelOf(const wxWindow* widget) const;
  ui::Window* ExactModelOf(const wxWindow* widget) const;

  // Shows the top-level windows made since the last call whose model is
  // visible (modal dialogs are shown by their loop).
  void ShowNewTopLevels();
  // Deletes the widgets of destroyed child windows: only at idle, never
  // inside their own event handlers.
  void BuryDead();
  // Top-level widgets still open (the session closes them at its end).
  std::vector<wxWindow*> TopLevelWidgets() const;
  void SetGraveyard(wxWindow* graveyard) { graveyard_ = graveyard; }
  // Forgets every binding (the session ends; its widgets are destroyed).
  void Reset();

 private:
  std::unique_ptr<Binding> MakeBinding(ui::Window& window);
  void Forget(ui::Window& window);

  std::map<const ui::Window*, std::unique_ptr<Binding>> bindings_;
  std::map<const wxWindow*, ui::Window*> models_;
  std::vector<ui::Window*> new_top_levels_;
  std::vector<wxWindow*> dead_;
  wxWindow* graveyard_ = nullptr;
};

// The model of a widget as a type, or nullptr when it is gone.
template <typename T>
T* LiveModel(const wxWindow* widget) {
  return dynamic_cast<T*>(Mirror::Get().ExactModelOf(widget));
}

// Binds the mouse and character input of a widget to the model's input
// dispatch, and painting to the model's OnPaint (painted widgets only).
void BindInput(wxWindow* widget);
void BindPainting(wxWindow* widget);

// The makers of each kind of binding.
std::unique_ptr<Binding> MakeControlBinding(ui::Control& control, wxWindow* parent);
std::unique_ptr<Binding> MakeTreeBinding(ui::TreeControl& tree, wxWindow* parent);
std::unique_ptr<Binding> MakeRichEditBinding(ui::RichEdit& rich, wxWindow* parent);
std::unique_ptr<Binding> MakeGridBinding(ui::FlexGrid& grid, wxWindow* parent);
std::unique_ptr<Binding> MakeTopLevelBinding(ui::Window& window, wxWindow* owner);
std::unique_ptr<Binding> MakeFrameBinding(ui::Frame& frame);
std::unique_ptr<Binding> MakeToolbarBinding(ui::Toolbar& toolbar, Binding& parent);
std::unique_ptr<Binding> MakeStatusBarBinding(ui::StatusBar& status_bar, Binding& parent);
std::unique_ptr<Binding> MakeSplitterBinding(ui::Splitter& splitter, wxWindow* parent);
std::unique_ptr<Binding> MakePanelBinding(ui::Window& window, wxWindow* parent);

// The status-bar progress of the main window.
void ShowStatusProgress(int position, int range);

// Space left between splitter panes for dragging their borders.
inline constexpr int kSplitterBar = 4;

}  // namespace platform::wx
