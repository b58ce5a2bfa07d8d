// The toolbar (buttons with text labels), the status bar (panes and the
// progress bar over the first one) and static splitters (panes placed by the
// model, borders dragged by the user).

#include <algorithm>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "platform/ui/application.h"
#include "platform/ui/bars.h"
#include "platform/ui/frame.h"
#include "platform/ui/resources.h"
#include "platform/wx/conversions.h"
#include "platform/wx/menu_bar.h"
#include "platform/wx/mirror.h"

namespace platform::wx {

namespace {

// Labels under the images; labels alone when the toolbar has no images.
long ToolbarStyle(const ui::Toolbar& toolbar) {
  long style = wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT;
  return toolbar.ImageBitmap() != 0 ? style : style | wxTB_NOICONS;
}

// The image of the button with this place among the buttons (separators
// not counted), blank when the bitmap has none.
wxBitmap ButtonImage(const ui::Toolbar& toolbar, int place) {
  ui::Size size = toolbar.ImageSize();
  if (toolbar.ImageBitmap() == 0 || !ui::AppResources().HasBitmap(toolbar.ImageBitmap()))
    return wxBitmap(size.cx, size.cy);
  const ui::BitmapResource& strip = ui::AppResources().Bitmap(toolbar.ImageBitmap());
  // The images lie side by side in one strip. With 16-pixel images and a strip 64 wide, place 3
  // covers 48 to 64 and fits, while place 4 would end at 80 and gets a blank image.
  int x = place * size.cx;
  if (x + size.cx > strip.size.cx) return wxBitmap(size.cx, size.cy);
  return ToWxBitmap(strip, {x, 0, x + size.cx, size.cy});
}

// The toolbar's button list: commands and labels, what a rebuild must match.
std::string ButtonsShape(const ui::Toolbar& toolbar) {
  // Enabled and pressed states are left out on purpose: a change in them keeps the string equal,
  // so SyncItems updates the existing tools instead of rebuilding them.
  std::string shape;
  for (int i = 0; i < toolbar.ButtonCount(); ++i)
    shape += std::to_string(toolbar.ButtonAt(i).command) + ":" + toolbar.ButtonAt(i).label + "\n";
  return shape;
}

}  // namespace

// A toolbar shows its labels while they fit in its window; in a narrower
// window it shows its images alone, each label then the button's tooltip,
// so that every button stays in reach.
class ToolbarBinding : public Binding {
 public:
  ToolbarBinding(ui::Toolbar& model, wxToolBar* widget, bool owned_by_frame)
      : Binding(model, widget), toolbar_(model), owned_by_frame_(owned_by_frame) {
    // The parent's size is watched, not the bar's own, because FitLabels measures against the
    // parent's client width. Skip lets the parent's own layout still handle the event.
    widget->GetParent()->Bind(wxEVT_SIZE, [this, widget](wxSizeEvent& event) {
      event.Skip();
      if (LiveModel<ui::Toolbar>(widget) != nullptr) FitLabels();
    });
    widget->Bind(wxEVT_TOOL, [widget](wxCommandEvent& event) {
      if (auto* toolbar = LiveModel<ui::Toolbar>(widget)) {
        int command = CommandOf(event.GetId());
        // The click runs model code that may end this toolbar, so the live model is looked up
        // again before the widget is touched.
        toolbar->ClickButton(command);
        // A check tool toggles itself: the model says whether it is pressed.
        if (LiveModel<ui::Toolbar>(widget) != nullptr)
          widget->ToggleTool(event.GetId(), toolbar->IsButtonPressed(command));
      }
    });
  }

 protected:
  wxToolBar* Bar() const { return static_cast<wxToolBar*>(Widget()); }
  void SyncText() override {}
  void SyncGeometry() override {
    if (owned_by_frame_) return;  // the frame places its own bar
    wxSize best = Bar()->GetBestSize();
    wxSize parent = Bar()->GetParent()->GetClientSize();
    // At least as wide as the parent, but never narrower than the tools need: a best width of 620
    // gives 800 in a parent of 800 and 620 in one of 500.
    Bar()->SetSize(0, 0, std::max(parent.x, best.x), best.y);
  }

  // Works in two steps: the tools are rebuilt only when the commands or labels differ from the
  // last build, then the enabled and pressed states are brought in line on every call. A toolbar
  // without buttons has an empty shape, equal to the initial shape_, so nothing is built for it.
  void SyncItems() override {
    std::string shape = ButtonsShape(toolbar_);
    if (shape != shape_) {
      shape_ = shape;
      Bar()->ClearTools();
      // Labels must be on before the width is measured below; an earlier FitLabels may have turned
      // them off.
      ShowLabels(true);
      int place = 0;
      for (int i = 0; i < toolbar_.ButtonCount(); ++i) {
        const ui::ToolbarButton& button = toolbar_.ButtonAt(i);
        // Command 0 marks a separator. It does not advance place, so the button after it takes the
        // next image of the strip.
        if (button.command == 0) {
          Bar()->AddSeparator();
          continue;
        }
        Bar()->AddCheckTool(ToolkitId(button.command), ToWx(button.label),
                            ButtonImage(toolbar_, place++), wxNullBitmap, ToWx(button.label));
      }
      Bar()->Realize();
      labelled_width_ = Bar()->GetBestSize().x;
      FitLabels();
      // A rebuild can change the bar's height, so the frame has to lay out its client area again.
      if (auto* frame = dynamic_cast<wxFrame*>(Bar()->GetParent()); frame && owned_by_frame_)
        frame->SendSizeEvent();
    }
    for (int i = 0; i < toolbar_.ButtonCount(); ++i) {
      const ui::ToolbarButton& button = toolbar_.ButtonAt(i);
      if (button.command == 0) continue;
      int id = ToolkitId(button.command);
      // Setting a state only when it differs spares the bar needless redraws.
      if (Bar()->GetToolEnabled(id) != button.enabled) Bar()->EnableTool(id, button.enabled);
      if (Bar()->GetToolState(id) != button.pressed) Bar()->ToggleTool(id, button.pressed);
    }
  }

 private:
  // A toolbar without images always shows its labels.
  bool LabelsOnly() const { return Bar()->HasFlag(wxTB_NOICONS); }

  void ShowLabels(bool on) {
    if (LabelsOnly() || Bar()->HasFlag(wxTB_TEXT) == on) return;
    const long style = Bar()->GetWindowStyleFlag();
    Bar()->SetWindowStyleFlag(on ? style | wxTB_TEXT : style & ~wxTB_TEXT);
    Bar()->Realize();
  }

  // Compares the parent's width with the width stored at the last rebuild, not with the current
  // best size, which shrinks once the labels are gone and would make them flip back on. With a
  // stored width of 640, a parent of 640 shows the labels and one of 639 hides them. A stored
  // width of 0 means that no tools have been built yet.
  void FitLabels() {
    const int available = Bar()->GetParent()->GetClientSize().x;
    if (LabelsOnly() || labelled_width_ <= 0 || available <= 0) return;
    const bool labels = labelled_width_ <= available;
    // This also ends the cycle with the size event requested below: when that event arrives here,
    // the flag already matches.
    if (labels == Bar()->HasFlag(wxTB_TEXT)) return;
    ShowLabels(labels);
    // Posted rather than sent, because this can run inside the parent's size handler; the new
    // layout follows once that event is done.
    if (auto* frame = dynamic_cast<wxFrame*>(Bar()->GetParent()); frame && owned_by_frame_)
      frame->SendSizeEvent(wxSEND_EVENT_POST);
    else SyncGeometry();
  }

  ui::Toolbar& toolbar_;
  bool owned_by_frame_;
  std::string shape_;
  int labelled_width_ = 0;  // the toolbar's width with its labels
};

// The first toolbar of a frame becomes the frame's own bar, which the frame places. A further one,
// or one in another kind of parent, is a plain child that SyncGeometry places.
std::unique_ptr<Binding> MakeToolbarBinding(ui::Toolbar& toolbar, Binding& parent) {
  if (auto* frame = dynamic_cast<wxFrame*>(parent.Widget()); frame && !frame->GetToolBar()) {
    wxToolBar* bar = frame->CreateToolBar(ToolbarStyle(toolbar));
    return std::make_unique<ToolbarBinding>(toolbar, bar, true);
  }
  auto* bar = new wxToolBar(parent.ChildParent(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            ToolbarStyle(toolbar));
  return std::make_unique<ToolbarBinding>(toolbar, bar, false);
}

// The status bar: one field per pane, the message pane stretching.
class StatusBarBinding : public Binding {
 public:
  StatusBarBinding(ui::StatusBar& model, wxStatusBar* widget) : Binding(model, widget), bar_(model) {
    widget->Bind(wxEVT_SIZE, [this, widget](wxSizeEvent& event) {
      event.Skip();
      if (LiveModel<ui::StatusBar>(widget) != nullptr) PlaceProgress();
    });
  }

  // The gauge exists only while there is progress to show: the first call with a positive range
  // creates it, and a range of 0 or less removes it. Positions are clamped, so 130 of 100 shows as
  // 100.
  void ShowProgress(int position, int range) {
    if (range <= 0) {
      if (gauge_ != nullptr) gauge_->Destroy();
      gauge_ = nullptr;
      return;
    }
    if (gauge_ == nullptr) {
      gauge_ = new wxGauge(Widget(), wxID_ANY, range);
      PlaceProgress();
    }
    if (gauge_->GetRange() != range) gauge_->SetRange(range);
    gauge_->SetValue(std::clamp(position, 0, range));
    // Repaints at once, so the progress is visible even when the caller does not return to the
    // event loop between steps.
    gauge_->Update();
  }

 protected:
  wxStatusBar* Bar() const { return static_cast<wxStatusBar*>(Widget()); }
  void SyncText() override {}
  void SyncGeometry() override {}

  void SyncItems() override {
    int count = std::max(bar_.PaneCount(), 1);
    std::vector<int> widths;
    for (int i = 0; i < bar_.PaneCount(); ++i) widths.push_back(PaneWidth(bar_.Pane(i)));
    // The size grip is drawn over the right end of the last field.
    if (!widths.empty() && widths.back() > 0 && Bar()->HasFlag(wxSTB_SIZEGRIP))
      widths.back() += Bar()->GetBestSize().y;
    // The field count comes first, since SetStatusWidths expects as many widths as there are
    // fields. Without panes one field remains and keeps its default width.
    if (Bar()->GetFieldsCount() != count) Bar()->SetFieldsCount(count);
    if (!widths.empty()) Bar()->SetStatusWidths(count, widths.data());
    for (int i = 0; i < bar_.PaneCount(); ++i) {
      const ui::StatusPane& pane = bar_.Pane(i);
      bool disabled = (pane.style & ui::pane_style::kDisabled) != 0;
      wxString text = disabled ? wxString() : ToWx(pane.text);
      if (Bar()->GetStatusText(i) != text) Bar()->SetStatusText(text, i);
    }
    PlaceProgress();
  }

 private:
  // A width of -1 makes the toolkit give the field a share of the remaining space. A fixed width
  // of 60 becomes 68; without one the text decides, so a text 20 wide gives the minimum of 40 and
  // one 50 wide gives 62.
  int PaneWidth(const ui::StatusPane& pane) const {
    if (pane.id == 0 || (pane.style & ui::pane_style::kStretch) != 0) return -1;
    if (pane.width > 0) return pane.width + 8;
    return std::max(40, Widget()->GetTextExtent(ToWx(pane.text)).x + 12);
  }

  void PlaceProgress() {
    if (gauge_ == nullptr) return;
    wxRect field;
    if (Bar()->GetFieldRect(0, field)) gauge_->SetSize(field);
  }

  ui::StatusBar& bar_;
  wxGauge* gauge_ = nullptr;
};

std::unique_ptr<Binding> MakeStatusBarBinding(ui::StatusBar& status_bar, Binding& parent) {
  if (auto* frame = dynamic_cast<wxFrame*>(parent.Widget()); frame && !frame->GetStatusBar()) {
    wxStatusBar* bar = frame->CreateStatusBar(std::max(status_bar.PaneCount(), 1));
    return std::make_unique<StatusBarBinding>(status_bar, bar);
  }
  auto* bar = new wxStatusBar(parent.ChildParent(), wxID_ANY);
  return std::make_unique<StatusBarBinding>(status_bar, bar);
}

// Looks for the frame through the application's main window first, then among the top-level
// windows. Without a frame, a status bar or a binding for it, the call does nothing.
void ShowStatusProgress(int position, int range) {
  ui::Window* main = nullptr;
  if (ui::Application* app = ui::Application::Instance()) main = app->MainWindow();
  if (main == nullptr) {
    // The loop does not stop at the first match, so the newest frame wins.
    for (ui::Window* window : ui::TopLevelWindows())
      if (dynamic_cast<ui::Frame*>(window) != nullptr) main = window;
  }
  auto* frame = dynamic_cast<ui::Frame*>(main);
  if (frame == nullptr || frame->GetStatusBar() == nullptr) return;
  auto* binding = dynamic_cast<StatusBarBinding*>(Mirror::Get().BindingOf(*frame->GetStatusBar()));
  if (binding != nullptr) binding->ShowProgress(position, range);
}

// A splitter: the panes are children placed by the model; the bars between
// them can be dragged.
class SplitterBinding : public Binding {
 public:
  SplitterBinding(ui::Splitter& model, wxWindow* widget) : Binding(model, widget), splitter_(model) {
    widget->Bind(wxEVT_MOTION, [this, widget](wxMouseEvent& event) {
      if (LiveModel<ui::Splitter>(widget) == nullptr) return;
      if (dragging_) Drag(event.GetPosition());
      else widget->SetCursor(wxCursor(CursorAt(event.GetPosition())));
    });
    widget->Bind(wxEVT_LEFT_DOWN, [this, widget](wxMouseEvent& event) {
      if (LiveModel<ui::Splitter>(widget) == nullptr) return;
      Border border = BorderAt(event.GetPosition());
      if (border.index < 0) return;
      dragging_ = true;
      border_ = border;
      // With the mouse captured, moves and the release still arrive when the pointer leaves the
      // panel.
      widget->CaptureMouse();
    });
    widget->Bind(wxEVT_LEFT_UP, [this, widget](wxMouseEvent&) { EndDrag(widget); });
    // The capture is already gone here, so only the flag is cleared; EndDrag would have nothing to
    // release.
    widget->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragging_ = false; });
  }

 protected:
  void SyncText() override {}

 private:
  struct Border {
    bool column = true;
    int index = -1;
  };

  // The border under a point: the bar on the right of a column or below a row.
  Border BorderAt(wxPoint point) const {
    // The last column has no bar on its right. Row 0 stands for the whole column, and columns are
    // tested before rows, so a column wins where two bars cross.
    for (int col = 0; col + 1 < splitter_.Cols(); ++col)
      if (ui::Window* pane = splitter_.Pane(0, col)) {
        int right = pane->GetRect().right;
        // The bar takes the last pixels inside the pane's rectangle: with a bar of 4 and a right
        // edge of 200, x from 196 to 199 hits and 200 does not.
        if (point.x >= right - kSplitterBar && point.x < right) return {true, col};
      }
    for (int row = 0; row + 1 < splitter_.Rows(); ++row)
      if (ui::Window* pane = splitter_.Pane(row, 0)) {
        int bottom = pane->GetRect().bottom;
        if (point.y >= bottom - kSplitterBar && point.y < bottom) return {false, row};
      }
    return {};
  }

  wxStockCursor CursorAt(wxPoint point) const {
    Border border = BorderAt(point);
    if (border.index < 0) return wxCURSOR_ARROW;
    return border.column ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS;
  }

  void Drag(wxPoint point) {
    // Half a bar is added because the edge lies at the bar's far side: with a bar of 4, a pointer
    // at 198 gives 200, which keeps the pointer mid-bar.
    if (border_.column) splitter_.MoveColumnBorder(border_.index, point.x + kSplitterBar / 2);
    else splitter_.MoveRowBorder(border_.index, point.y + kSplitterBar / 2);
  }

  void EndDrag(wxWindow* widget) {
    if (!dragging_) return;
    dragging_ = false;
    // ReleaseMouse may only be called by the window that holds the capture, hence the check.
    if (widget->HasCapture()) widget->ReleaseMouse();
  }

  ui::Splitter& splitter_;
  bool dragging_ = false;
  Border border_;
};

std::unique_ptr<Binding> MakeSplitterBinding(ui::Splitter& splitter, wxWindow* parent) {
  auto* widget = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxCLIP_CHILDREN);
  return std::make_unique<SplitterBinding>(splitter, widget);
}

}  // namespace platform::wx
