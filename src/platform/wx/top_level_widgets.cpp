// Top-level windows: dialogs (a toolkit dialog, or a frame when the dialog
// has a menu), property sheets and wizards, the frame with its menu bar and
// dropped files, and other windows without a parent (a splash window).

#include <algorithm>
#include <memory>

#include <wx/dialog.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/button.h>

#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resources.h"
#include "platform/wx/conversions.h"
#include "platform/wx/menu_bar.h"
#include "platform/wx/mirror.h"

namespace platform::wx {

namespace {

long TopLevelStyle(std::uint32_t model_style, bool frame) {
  namespace s = ui::style;
  if ((model_style & s::kCaption) == 0 && !frame)
    return wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW;
  long style = wxCAPTION | wxCLIP_CHILDREN;
  if ((model_style & s::kSysMenu) != 0) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
  if ((model_style & s::kSizingBorder) != 0) style |= wxRESIZE_BORDER;
  if ((model_style & s::kMinimizeBox) != 0) style |= wxMINIMIZE_BOX;
  if ((model_style & s::kMaximizeBox) != 0) style |= wxMAXIMIZE_BOX;
  return style;
}

// The model's menu of a top-level window, if it has one.
ui::Menu* MenuOf(ui::Window& window) {
  if (auto* frame = dynamic_cast<ui::Frame*>(&window)) return &frame->MenuBar();
  if (auto* dialog = dynamic_cast<ui::Dialog*>(&window)) return dialog->MenuBar();
  return nullptr;
}

bool IsNativeEnterKey(wxWindow* focus) {
  if (auto* text = dynamic_cast<wxTextCtrl*>(focus)) return text->IsMultiLine();
  return dynamic_cast<wxButton*>(focus) != nullptr;
}

// Enter presses the default button (else acts as OK), Escape cancels.
bool HandleDialogKey(ui::Dialog& dialog, const ui::InputEvent& input) {
  if (input.kind != ui::InputKind::kKeyDown || input.control || input.alt) return false;
  if (input.key == ui::kKeyEscape) {
    dialog.Press(IDCANCEL);
    return true;
  }
  if (input.key != ui::kKeyReturn || IsNativeEnterKey(wxWindow::FindFocus())) return false;
  std::vector<ui::Window*> pending(dialog.Children().begin(), dialog.Children().end());
  while (!pending.empty()) {
    ui::Window* window = pending.back();
    pending.pop_back();
    auto* button = dynamic_cast<ui::ButtonControl*>(window);
    if (button != nullptr && button->Kind() == ui::ControlKind::kPushButton &&
        (button->Style() & ui::style::kDefault) != 0 && button->Usable() &&
        button->Parent()->IsVisible()) {
      button->Click();
      return true;
    }
    pending.insert(pending.end(), window->Children().begin(), window->Children().end());
  }
  dialog.Press(IDOK);
  return true;
}

void OnCharHook(wxWindow* top_widget, wxKeyEvent& event) {
  ui::Window* top = LiveModel<ui::Window>(top_widget);
  bool alt = event.AltDown();
  ui::InputEvent input = FromKey(event, alt ? ui::InputKind::kSysKeyDown : ui::InputKind::kKeyDown);
  if (top == nullptr || input.key == 0) {
    event.Skip();
    return;
  }
  ui::Window* target = nullptr;
  if (wxWindow* focus = wxWindow::FindFocus()) target = Mirror::Get().ModelOf(focus);
  if (target == nullptr || &target->TopLevel() != top) target = top;
  if (ui::Loop().DispatchInput(*target, input)) return;
  if (auto* dialog = dynamic_cast<ui::Dialog*>(top); dialog != nullptr && dialog->IsOpen()) {
    if (!Mirror::Get().BindingOf(*top)) return;  // gone while dispatching
    if (HandleDialogKey(*dialog, input)) return;
  }
  event.Skip();
}

class FileDrop : public wxFileDropTarget {
 public:
  explicit FileDrop(wxWindow* widget) : widget_(widget) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    auto* frame = LiveModel<ui::Frame>(widget_);
    if (frame == nullptr) return false;
    std::vector<std::string> paths;
    for (const wxString& name : names) paths.push_back(FromWx(name));
    frame->DropFiles(paths);
    return true;
  }

 private:
  wxWindow* widget_;
};

}  // namespace

// Any top-level window: caption, size, closing, keys, painting.
class TopLevelBinding : public Binding {
 public:
  TopLevelBinding(ui::Window& model, wxTopLevelWindow* widget) : Binding(model, widget) {
    ui::MinMaxInfo limits;
    model.OnGetMinMaxInfo(limits);
    if (limits.min_track.cx > 0 || limits.min_track.cy > 0)
      widget->SetMinClientSize(wxSize(limits.min_track.cx, limits.min_track.cy));
    if (limits.max_track.cx > 0 || limits.max_track.cy > 0)
      widget->SetMaxClientSize(wxSize(limits.max_track.cx > 0 ? limits.max_track.cx : -1,
                                      limits.max_track.cy > 0 ? limits.max_track.cy : -1));
    widget->Bind(wxEVT_CLOSE_WINDOW, [widget](wxCloseEvent& event) {
      ui::Window* window = LiveModel<ui::Window>(widget);
      if (window == nullptr || !event.CanVeto()) {
        event.Skip();
        return;
      }
      event.Veto();
      window->OnClose();
    });
    widget->Bind(wxEVT_SIZE, [widget](wxSizeEvent& event) {
      event.Skip();
      ui::Window* window = LiveModel<ui::Window>(widget);
      wxSize client = widget->GetClientSize();
      if (window != nullptr && window->ClientSize() != ui::Size{client.x, client.y})
        window->UserResize(client.x, client.y);
    });
    widget->Bind(wxEVT_CHAR_HOOK, [this, widget](wxKeyEvent& event) {
      // Keys pressed while a menu is open belong to the menu (Escape closes
      // the menu, not the window).
      if (menu_bar_.AnyOpen()) {
        event.Skip();
        return;
      }
      OnCharHook(widget, event);
    });
    widget->Bind(wxEVT_MENU, [widget](wxCommandEvent& event) {
      ui::Window* window = LiveModel<ui::Window>(widget);
      int command = CommandOf(event.GetId());
      if (auto* frame = dynamic_cast<ui::Frame*>(window)) frame->ChooseMenuCommand(command);
      else if (auto* dialog = dynamic_cast<ui::Dialog*>(window)) dialog->ChooseMenuCommand(command);
    });
    widget->Bind(wxEVT_MENU_OPEN, [this, widget](wxMenuEvent& event) {
      event.Skip();
      ui::Window* window = LiveModel<ui::Window>(widget);
      if (window == nullptr) return;
      menu_bar_.MenuOpened(event.GetMenu());
      if (auto* frame = dynamic_cast<ui::Frame*>(window)) {
        frame->OnMenuOpen();
        frame->UpdateMenu();
      } else if (ui::Menu* menu = MenuOf(*window)) {
        menu->ApplyCommandStates(*window, false);
      }
    });
    widget->Bind(wxEVT_MENU_CLOSE, [this, widget](wxMenuEvent& event) {
      event.Skip();
      ui::Window* window = LiveModel<ui::Window>(widget);
      if (window == nullptr) return;
      menu_bar_.MenuClosed(event.GetMenu());
      if (auto* frame = dynamic_cast<ui::Frame*>(window)) frame->OnMenuClose();
      SyncItems();  // a change of entries waited for the close
    });
  }

  bool IsTopLevel() const override { return true; }

  void Reveal() override {
    revealed_ = true;
    FitOnDisplay();
    if (dynamic_cast<ui::Dialog*>(&Model()) != nullptr) Widget()->CentreOnParent();
    Widget()->Show();
  }

 protected:
  wxTopLevelWindow* TopLevel() const { return static_cast<wxTopLevelWindow*>(Widget()); }

  // A window made larger than the display's work area (its layout in dialog
  // units on a large font, with its menu and toolbar) is shown at the size
  // of the work area, so that its borders and buttons stay in reach; the
  // resize reaches the model like the user's own.
  void FitOnDisplay() {
    const wxRect area = wxGetClientDisplayRect();
    const wxSize size = TopLevel()->GetSize();
    const wxSize fitted(std::min(size.x, area.width), std::min(size.y, area.height));
    if (fitted != size && fitted.x > 0 && fitted.y > 0) TopLevel()->SetSize(fitted);
  }

  void SyncText() override {
    wxString title = ToWx(Model().Text());
    if (TopLevel()->GetTitle() != title) TopLevel()->SetTitle(title);
  }

  void SyncState() override {
    Binding::SyncState();
    if (revealed_ && Widget()->IsShown() != Model().IsVisible()) Widget()->Show(Model().IsVisible());
  }

  void SyncItems() override {
    ui::Menu* menu = MenuOf(Model());
    auto* frame = dynamic_cast<wxFrame*>(Widget());
    if (menu != nullptr && frame != nullptr) menu_bar_.Sync(*frame, *menu);
  }

 private:
  MenuBarMirror menu_bar_;
  bool revealed_ = false;
};

// The frame window: its bars are adopted as they are realised; files may be
// dropped on it; it can be shown maximised.
class FrameBinding : public TopLevelBinding {
 public:
  FrameBinding(ui::Frame& model, wxFrame* widget) : TopLevelBinding(model, widget) {
    widget->SetDropTarget(new FileDrop(widget));
  }

  // Shown first at its size, then maximised: the window manager keeps that
  // size for restoring the window (a window shown maximised would be
  // restored to its smallest).
  void Reveal() override {
    TopLevelBinding::Reveal();
    if (static_cast<ui::Frame&>(Model()).IsMaximised()) Maximise();
  }

 protected:
  void SyncState() override {
    TopLevelBinding::SyncState();
    // Maximised once when the program asks for it; the user may restore it.
    if (static_cast<ui::Frame&>(Model()).IsMaximised() && Widget()->IsShown()) Maximise();
  }

 private:
  // Without a window manager a maximise request does nothing: the frame
  // also takes the display's work area itself.
  void Maximise() {
    if (maximised_) return;
    maximised_ = true;
    wxRect area = wxGetClientDisplayRect();
    TopLevel()->SetSize(area);
    TopLevel()->Maximize(true);
  }

  bool maximised_ = false;
};

// A property sheet or wizard: a row of page tabs (tabbed sheets), the active
// page below, and the buttons along the bottom.
class SheetBinding : public TopLevelBinding {
 public:
  SheetBinding(ui::PropertySheet& model, wxTopLevelWindow* widget)
      : TopLevelBinding(model, widget), sheet_(model) {}

  void ChildRealised(Binding&) override { Layout(); }

 protected:
  void SyncGeometry() override {}
  void SyncSelection() override {
    for (std::size_t i = 0; i < tabs_.size(); ++i)
      tabs_[i]->SetValue(static_cast<int>(i) == sheet_.ActiveIndex());
  }

 private:
  static constexpr int kMargin = 7;
  static constexpr int kGap = 6;

  ui::Size PageSize(int index) {
    ui::PropertyPage& page = sheet_.Page(index);
    if (page.IsCreated()) return page.ClientSize();
    ui::Rect rect = ui::DialogUnitsToPixels(ui::AppResources().Dialog(page.TemplateId()).rect);
    return {rect.Width(), rect.Height()};
  }

  void MakeTabs() {
    if (sheet_.IsWizard() || !tabs_.empty()) return;
    for (int i = 0; i < sheet_.PageCount(); ++i) {
      std::string caption = ui::AppResources().Dialog(sheet_.Page(i).TemplateId()).caption;
      auto* tab = new wxToggleButton(Widget(), wxID_ANY, ToWx(caption));
      tab->Bind(wxEVT_TOGGLEBUTTON, [this, i, widget = Widget()](wxCommandEvent&) {
        if (LiveModel<ui::PropertySheet>(widget) == nullptr) return;
        sheet_.SetActivePage(i);
        SyncSelection();
      });
      tabs_.push_back(tab);
    }
  }

  void Layout() {
    MakeTabs();
    ui::Size page_size;
    for (int i = 0; i < sheet_.PageCount(); ++i) {
      page_size.cx = std::max(page_size.cx, PageSize(i).cx);
      page_size.cy = std::max(page_size.cy, PageSize(i).cy);
    }
    int x = kMargin;
    int tab_height = 0;
    for (wxToggleButton* tab : tabs_) {
      wxSize best = tab->GetBestSize();
      tab->SetSize(x, kMargin, best.x, best.y);
      x += best.x;
      tab_height = best.y;
    }
    int page_top = kMargin + (tab_height > 0 ? tab_height + kGap : 0);
    std::vector<ui::Window*> buttons;
    for (ui::Window* child : sheet_.Children()) {
      if (dynamic_cast<ui::PropertyPage*>(child) != nullptr) {
        if (wxWindow* page = Mirror::Get().WidgetOf(*child))
          page->SetSize(kMargin, page_top, page_size.cx, page_size.cy);
      } else if (child->Id() != ui::ID_WIZFINISH) {
        buttons.push_back(child);
      }
    }
    const wxSize button_size(88, 30);
    int buttons_width = static_cast<int>(buttons.size()) * (button_size.x + kGap) - kGap;
    int width = std::max(page_size.cx + 2 * kMargin, buttons_width + 2 * kMargin);
    int button_top = page_top + page_size.cy + kGap;
    int bx = width - kMargin - buttons_width;
    for (ui::Window* button : buttons) {
      PlaceButton(*button, bx, button_top, button_size);
      // Finish takes the place of Next.
      if (button->Id() == ui::ID_WIZNEXT)
        if (ui::Window* finish = sheet_.FindChild(ui::ID_WIZFINISH))
          PlaceButton(*finish, bx, button_top, button_size);
      bx += button_size.x + kGap;
    }
    TopLevel()->SetClientSize(width, button_top + button_size.y + kMargin);
  }

  static void PlaceButton(ui::Window& button, int x, int y, wxSize size) {
    if (wxWindow* widget = Mirror::Get().WidgetOf(button)) widget->SetSize(x, y, size.x, size.y);
  }

  ui::PropertySheet& sheet_;
  std::vector<wxToggleButton*> tabs_;
};

std::unique_ptr<Binding> MakeTopLevelBinding(ui::Window& window, wxWindow* owner) {
  auto* dialog = dynamic_cast<ui::Dialog*>(&window);
  long style = TopLevelStyle(window.Style(), false);
  wxTopLevelWindow* widget = nullptr;
  if (dialog != nullptr && dialog->MenuBar() == nullptr) {
    widget = new wxDialog(owner, wxID_ANY, ToWx(window.Text()), wxDefaultPosition,
                          wxDefaultSize, style);
    static_cast<wxDialog*>(widget)->SetEscapeId(wxID_NONE);
  } else {
    widget = new wxFrame(owner, wxID_ANY, ToWx(window.Text()), wxDefaultPosition, wxDefaultSize,
                         style | (owner != nullptr ? wxFRAME_FLOAT_ON_PARENT : 0));
  }
  BindPainting(widget);
  BindInput(widget);
  if (auto* sheet = dynamic_cast<ui::PropertySheet*>(&window))
    return std::make_unique<SheetBinding>(*sheet, widget);
  return std::make_unique<TopLevelBinding>(window, widget);
}

namespace {

// The main window's frame, shown at once at the size it was made with. The
// toolkit shows the first window of each kind of border only once the
// window manager has told the size of its borders, and then lays it out
// once at 2 by 1 pixels before its real size: the toolbar and the scroll
// bars of the panes got less than their smallest (toolkit criticals), and
// the panes were laid out at that size too.
class MainFrameWidget : public wxFrame {
 public:
  using wxFrame::wxFrame;

  bool Show(bool show = true) override {
    m_deferShow = false;
    return wxFrame::Show(show);
  }
};

}  // namespace

std::unique_ptr<Binding> MakeFrameBinding(ui::Frame& frame) {
  // Made at its size: bars laid out in a frame of the toolkit's small
  // default size would be squeezed below their smallest.
  const ui::Rect rect = frame.GetRect();
  const wxSize size = rect.Width() > 0 && rect.Height() > 0 ? wxSize(rect.Width(), rect.Height())
                                                            : wxDefaultSize;
  auto* widget = new MainFrameWidget(nullptr, wxID_ANY, ToWx(frame.Text()), wxDefaultPosition,
                                     size, wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN);
  return std::make_unique<FrameBinding>(frame, widget);
}

}  // namespace platform::wx
