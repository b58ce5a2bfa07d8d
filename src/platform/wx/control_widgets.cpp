// The simple controls: static texts and icons, edits, buttons, check boxes,
// radio buttons, group boxes, drop-down lists, list boxes, spins, progress
// bars, link labels and drawing areas. Programs change them through the
// model; the user's changes go through the model's user-action methods.

#include <algorithm>
#include <memory>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/rich_edit.h"
#include "platform/ui/tree_control.h"
#include "platform/wx/conversions.h"
#include "platform/wx/mirror.h"

namespace platform::wx {

namespace {

namespace s = ui::style;

bool Has(const ui::Control& control, std::uint32_t flag) { return (control.Style() & flag) != 0; }

// The user's focus moves into the model too.
void BindFocus(wxWindow* widget) {
  // Skip lets the toolkit finish its own focus handling, such as showing the caret.
  widget->Bind(wxEVT_SET_FOCUS, [widget](wxFocusEvent& event) {
    event.Skip();
    // The HasFocus test stops an echo: when the model itself moved the focus here, SetFocus is not
    // called a second time.
    if (auto* control = LiveModel<ui::Control>(widget); control && !control->HasFocus())
      control->SetFocus();
  });
}

// Serves plain labels, icons, etched lines and frames, and link labels alike. Which text rule
// applies is found from the widget's real type, not from the model.
class StaticBinding : public Binding {
 public:
  using Binding::Binding;

 protected:
  void SyncText() override {
    // A label shows '&' as a mnemonic; the static's text is shown as it is.
    wxString text = ToWx(Model().Text());
    // SetLabelText escapes each '&' and GetLabelText undoes it, so both sides of the comparison
    // are plain text. "R&D" is stored as "R&&D" and read back as "R&D", so an unchanged text is
    // not set again.
    if (auto* label = dynamic_cast<wxStaticText*>(Widget())) {
      if (label->GetLabelText() != text) label->SetLabelText(text);
    } else if (!dynamic_cast<wxStaticBitmap*>(Widget())) {
      // Lines and frames take the base class's way of setting a text. An icon is left out of both
      // branches, since it has no text to show.
      Binding::SyncText();
    }
  }
};

// Text travels both ways here. Typing raises wxEVT_TEXT, which hands the whole new content to the
// model's Type; a change in the model comes back through SyncText. Each direction compares first,
// so neither answers the other without end.
class EditBinding : public Binding {
 public:
  EditBinding(ui::EditControl& model, wxTextCtrl* widget) : Binding(model, widget) {
    widget->Bind(wxEVT_TEXT, [widget](wxCommandEvent&) {
      auto* edit = LiveModel<ui::EditControl>(widget);
      std::string text = FromWx(widget->GetValue());
      if (edit != nullptr && edit->Text() != text) edit->Type(text);
    });
    BindFocus(widget);
  }

 protected:
  // The cast holds because the constructor accepts nothing but a wxTextCtrl.
  wxTextCtrl* Text() const { return static_cast<wxTextCtrl*>(Widget()); }
  void SyncText() override {
    wxString text = ToWx(Model().Text());
    // ChangeValue, unlike SetValue, raises no wxEVT_TEXT, so a program's change is not taken for
    // typing. Skipping equal text also leaves the caret where the user has it.
    if (Text()->GetValue() != text) Text()->ChangeValue(text);
  }
  void SyncState() override {
    Binding::SyncState();
    // The read-only state can change after creation, so it is compared on each state sync and not
    // just taken from the style that MakeEdit reads.
    bool editable = !static_cast<ui::EditControl&>(Model()).IsReadOnly();
    if (Text()->IsEditable() != editable) Text()->SetEditable(editable);
  }
  void SyncSelection() override {
    auto [start, end] = static_cast<ui::EditControl&>(Model()).GetSel();
    Text()->SetSelection(start, end);
  }
};

// Covers push buttons, check boxes, radio buttons and group boxes. The model holds the check; the
// widget only reports clicks and shows what the model decided.
class ButtonBinding : public Binding {
 public:
  ButtonBinding(ui::ButtonControl& model, wxWindow* widget) : Binding(model, widget) {
    // One handler does for the three events, as a widget raises just the one of its own kind. By
    // the time it runs, the toolkit has already changed the mark of a check box or radio button,
    // which is why the model's state must be copied back even if Click changed nothing.
    auto clicked = [widget](wxCommandEvent&) {
      // The click's handler may delete the button's window: not before the
      // button's state has been copied back.
      ui::HandlerScope handler;
      if (auto* button = LiveModel<ui::ButtonControl>(widget)) {
        button->Click();
        // The model decides the check: copy it back (a radio button of a
        // disabled group, a click the model refused).
        if (Binding* binding = Mirror::Get().BindingOf(*button))
          binding->Sync({ui::ChangeKind::kState});
      }
    };
    widget->Bind(wxEVT_BUTTON, clicked);
    widget->Bind(wxEVT_CHECKBOX, clicked);
    widget->Bind(wxEVT_RADIOBUTTON, clicked);
    BindFocus(widget);
  }

 protected:
  void SyncState() override {
    Binding::SyncState();
    // Push buttons and group boxes match neither cast below, so for them the check is read and
    // ignored.
    int check = static_cast<ui::ButtonControl&>(Model()).GetCheck();
    if (auto* box = dynamic_cast<wxCheckBox*>(Widget())) {
      // 2 is the undetermined state, 1 is checked, and other values show as unchecked. Setting the
      // state from code raises no event, so this does not lead back to Click.
      auto state = check == 2 ? wxCHK_UNDETERMINED : check == 1 ? wxCHK_CHECKED : wxCHK_UNCHECKED;
      if (box->Get3StateValue() != state) box->Set3StateValue(state);
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(Widget())) {
      if (radio->GetValue() != (check == 1)) radio->SetValue(check == 1);
    }
  }
};

// Shared by drop-down lists and list boxes, which both offer their rows through wxItemContainer.
// It carries rows and selection from model to widget; the user's choices go the other way in the
// handlers bound by the two factory functions below.
class ItemListBinding : public Binding {
 public:
  // Callers pass the same object twice: wxItemContainer is not a wxWindow, so both views of it are
  // kept. The list is held as a reference and must outlive the binding.
  ItemListBinding(ui::ItemList& model, wxItemContainer* items, wxWindow* widget)
      : Binding(model, widget), list_(model), items_(items) {
    BindFocus(widget);
  }

 protected:
  // These widgets have no caption; their texts are the rows, which SyncItems handles.
  void SyncText() override {}
  void SyncItems() override {
    wxArrayString texts;
    for (int i = 0; i < list_.Count(); ++i) texts.Add(ToWx(list_.ItemText(i)));
    // One differing row replaces the whole content. Equal rows are left alone, which avoids
    // flicker and a lost scroll position.
    if (items_->GetStrings() != texts) {
      items_->Clear();
      if (!texts.IsEmpty()) items_->Append(texts);
    }
    // This must come after the refill, because Clear drops the widget's selection.
    SyncSelection();
  }
  void SyncSelection() override {
    // A negative index means no selection in the model and becomes wxNOT_FOUND. SetSelection
    // raises no event, so Choose is not called for a program's change.
    int selection = list_.GetCurSel();
    if (items_->GetSelection() != selection)
      items_->SetSelection(selection < 0 ? wxNOT_FOUND : selection);
  }
  void SyncGeometry() override {
    // A drop-down list's rectangle includes its list: the closed box takes
    // its natural height.
    PlaceChild();
    // PlaceChild has to run first: position and width are read back from the placed widget, and
    // just the height is replaced. List boxes fail the cast and keep their full rectangle.
    if (auto* choice = dynamic_cast<wxChoice*>(Widget())) {
      wxRect rect = choice->GetRect();
      choice->SetSize(rect.x, rect.y, rect.width, choice->GetBestSize().y);
    }
  }

 private:
  ui::ItemList& list_;
  wxItemContainer* items_;
};

std::unique_ptr<Binding> MakeComboBinding(ui::ComboBox& combo, wxWindow* parent) {
  auto* widget = new wxChoice(parent, wxID_ANY);
  // Each choice event is passed on, even if it names the row already selected; the list box below
  // filters that case out.
  widget->Bind(wxEVT_CHOICE, [widget](wxCommandEvent& event) {
    if (auto* model = LiveModel<ui::ComboBox>(widget)) model->Choose(event.GetSelection());
  });
  return std::make_unique<ItemListBinding>(combo, widget, widget);
}

std::unique_ptr<Binding> MakeListBinding(ui::ListBox& list, wxWindow* parent) {
  long style = wxLB_SINGLE | (Has(list, s::kVScroll) ? wxLB_ALWAYS_SB : 0);
  auto* widget = new wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               style);
  widget->Bind(wxEVT_LISTBOX, [widget](wxCommandEvent& event) {
    auto* model = LiveModel<ui::ListBox>(widget);
    // An event that repeats the model's current row is dropped, so Choose runs just for a real
    // change.
    if (model != nullptr && model->GetCurSel() != event.GetSelection())
      model->Choose(event.GetSelection());
  });
  // A double click is reported even though its row is already selected, since it is an action and
  // not a change of selection.
  widget->Bind(wxEVT_LISTBOX_DCLICK, [widget](wxCommandEvent& event) {
    if (auto* model = LiveModel<ui::ListBox>(widget)) model->DoubleClick(event.GetSelection());
  });
  return std::make_unique<ItemListBinding>(list, widget, widget);
}

// An up-down control of the template's size: two arrow buttons, the upper
// (or right) one stepping up. The toolkit's spin button needs more room than
// templates give it, so it is drawn here.
class ArrowPair : public wxWindow {
 public:
  ArrowPair(wxWindow* parent, bool horizontal)
      : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        horizontal_(horizontal) {
    // With this style the toolkit does not erase the background, which avoids flicker; Paint must
    // therefore cover the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { Press(event.GetPosition()); });
    // The second press of a quick pair arrives as a double click and not as a button-down. Without
    // this line fast clicking would lose every other step.
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) { Press(event.GetPosition()); });
  }

 private:
  // The half that steps up: the upper one, or the right one when horizontal.
  bool IsUpHalf(wxPoint point) const {
    wxSize size = GetClientSize();
    // With a height of 20, y from 0 to 9 steps up and 10 to 19 steps down. With a width of 30, x
    // from 15 on steps up. Paint divides the area at the same point, so keep the two in agreement.
    return horizontal_ ? point.x >= size.x / 2 : point.y < size.y / 2;
  }

  void Press(wxPoint point) {
    // The widget keeps no value of its own; it only tells the model the direction.
    if (auto* spin = LiveModel<ui::SpinButton>(this)) spin->Step(IsUpHalf(point) ? +1 : -1);
  }

  void Paint() {
    wxPaintDC dc(this);
    wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // Entry 0 is the half that steps up, in both layouts. The second half takes the odd pixel: a
    // height of 21 gives 10 and 11.
    wxRect halves[2] = {wxRect(0, 0, size.x, size.y / 2),
                        wxRect(0, size.y / 2, size.x, size.y - size.y / 2)};
    // The comma joins both assignments into the one statement governed by the if. The right half
    // becomes entry 0.
    if (horizontal_)
      halves[0] = wxRect(size.x / 2, 0, size.x - size.x / 2, size.y),
      halves[1] = wxRect(0, 0, size.x / 2, size.y);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    for (int i = 0; i < 2; ++i) {
      wxRect half = halves[i];
      dc.DrawRectangle(half);
      wxPoint centre(half.x + half.width / 2, half.y + half.height / 2);
      // A quarter of the shorter side, but at least 2 pixels so that the arrow stays visible. A
      // half of 40 by 16 gives 4.
      int r = std::max(2, std::min(half.width, half.height) / 4);
      wxPoint arrow[3];
      bool up = i == 0;
      if (horizontal_) {
        int d = up ? r : -r;
        arrow[0] = {centre.x + d, centre.y};
        arrow[1] = {centre.x - d, centre.y - r};
        arrow[2] = {centre.x - d, centre.y + r};
      } else {
        // Device y grows downwards, so the upward tip has a negative offset. With centre (10, 5)
        // and r 2 the tip is (10, 3) and the base runs from (8, 7) to (12, 7).
        int d = up ? -r : r;
        arrow[0] = {centre.x, centre.y + d};
        arrow[1] = {centre.x - r, centre.y - d};
        arrow[2] = {centre.x + r, centre.y - d};
      }
      dc.SetBrush(wxBrush(IsEnabled() ? *wxBLACK : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)));
      dc.DrawPolygon(3, arrow);
      // The next half's rectangle is filled with this brush, so the face colour has to be put back
      // after the arrow.
      dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    }
  }

  bool horizontal_;
};

class SpinBinding : public Binding {
 public:
  using Binding::Binding;

 protected:
  void SyncText() override {}
  void SyncState() override {
    Binding::SyncState();
    // Paint picks the arrow colour from IsEnabled, so a changed state shows only after a repaint.
    Widget()->Refresh();
  }
};

class ProgressBinding : public Binding {
 public:
  using Binding::Binding;

 protected:
  void SyncText() override {}
  void SyncSelection() override {
    auto& progress = static_cast<ui::ProgressBar&>(Model());
    auto* gauge = static_cast<wxGauge*>(Widget());
    auto [lower, upper] = progress.GetRange();
    // An empty or reversed range becomes 1, so the gauge never gets a range of zero or less.
    int range = std::max(upper - lower, 1);
    if (gauge->GetRange() != range) gauge->SetRange(range);
    // The gauge counts from 0, so the lower bound is subtracted: a range of 50 to 150 at position
    // 75 gives range 100 and value 25. Positions outside the range stop at its ends.
    gauge->SetValue(std::clamp(progress.GetPos() - lower, 0, range));
  }
};

// An etched frame without text is decoration: a line when it is thin, else
// a frame around a rectangle.
wxWindow* MakeEtchedFrame(const ui::Control& control, wxWindow* parent) {
  constexpr int kThinnest = 8;  // pixels: thinner is a line
  ui::Rect rect = control.GetRect();
  // 200 by 2 gives a horizontal line and 2 by 100 a vertical one. A small square, such as 5 by 5,
  // fails the width test here and becomes vertical below. A side of exactly 8 still counts as
  // thin.
  if (rect.Height() <= kThinnest && rect.Width() > rect.Height())
    return new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  if (rect.Width() <= kThinnest)
    return new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL);
  return new wxStaticBox(parent, wxID_ANY, wxString());
}

std::unique_ptr<Binding> MakeStatic(ui::Control& control, wxWindow* parent) {
  // This test comes first: an etched frame with a text must go on to become a label with a themed
  // border.
  if (Has(control, s::kEtchedFrame) && control.Text().empty())
    return std::make_unique<StaticBinding>(control, MakeEtchedFrame(control, parent));
  if (Has(control, s::kIcon)) {
    auto* icon = new wxStaticBitmap(parent, wxID_ANY,
                                    wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX));
    return std::make_unique<StaticBinding>(control, icon);
  }
  // Without this style the label would shrink or grow to fit each new text, losing the model's
  // rectangle and with it the effect of centring or right alignment.
  long style = wxST_NO_AUTORESIZE;
  if (Has(control, s::kCentre)) style |= wxALIGN_CENTRE_HORIZONTAL;
  if (Has(control, s::kRight)) style |= wxALIGN_RIGHT;
  if (Has(control, s::kSunken)) style |= wxBORDER_SUNKEN;
  if (Has(control, s::kEtchedFrame)) style |= wxBORDER_THEME;
  auto* label = new wxStaticText(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 style);
  return std::make_unique<StaticBinding>(control, label);
}

std::unique_ptr<Binding> MakeEdit(ui::EditControl& edit, wxWindow* parent) {
  // These styles are read once, at creation. The text starts empty and is filled in by SyncText.
  long style = 0;
  if (Has(edit, s::kMultiline)) style |= wxTE_MULTILINE;
  if (Has(edit, s::kReadOnly)) style |= wxTE_READONLY;
  if (Has(edit, s::kPassword)) style |= wxTE_PASSWORD;
  if (Has(edit, s::kRight)) style |= wxTE_RIGHT;
  auto* widget = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                style);
  return std::make_unique<EditBinding>(edit, widget);
}

std::unique_ptr<Binding> MakeButton(ui::ButtonControl& button, wxWindow* parent) {
  wxWindow* widget = nullptr;
  switch (button.Kind()) {
    case ui::ControlKind::kCheckBox:
      // Three states are allowed for the program, but without the style that offers the third one
      // to the user, a click never sets it.
      widget = new wxCheckBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxCHK_3STATE);
      break;
    case ui::ControlKind::kRadioButton:
      // The toolkit groups a run of radio buttons as the model does; a
      // button with the group style starts a new run.
      widget = new wxRadioButton(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 Has(button, s::kGroup) ? wxRB_GROUP : 0);
      break;
    case ui::ControlKind::kGroupBox:
      widget = new wxStaticBox(parent, wxID_ANY, wxString());
      break;
    default: {
      auto* push = new wxButton(parent, wxID_ANY);
      // Enter in the dialog then presses this button.
      if (Has(button, s::kDefault)) push->SetDefault();
      widget = push;
      break;
    }
  }
  return std::make_unique<ButtonBinding>(button, widget);
}

// A link label: its owner chooses the font, colours and cursor; a click
// reaches the model's Click, other mouse input its input handlers.
std::unique_ptr<Binding> MakeLink(ui::LinkLabel& link, wxWindow* parent) {
  auto* label = new wxStaticText(parent, wxID_ANY, wxString());
  // A static text has no click event of its own, so the release of the left button stands for it.
  label->Bind(wxEVT_LEFT_UP, [label](wxMouseEvent&) {
    if (auto* model = LiveModel<ui::LinkLabel>(label)) model->Click();
  });
  BindInput(label);
  return std::make_unique<StaticBinding>(link, label);
}

}  // namespace

// Chooses the widget by Kind alone. The static casts are unchecked, so a control's Kind must match
// its concrete class. The toolkit parent owns the new widget, while the caller owns the returned
// binding.
std::unique_ptr<Binding> MakeControlBinding(ui::Control& control, wxWindow* parent) {
  switch (control.Kind()) {
    case ui::ControlKind::kStatic:
      return MakeStatic(control, parent);
    case ui::ControlKind::kEdit:
      return MakeEdit(static_cast<ui::EditControl&>(control), parent);
    case ui::ControlKind::kPushButton:
    case ui::ControlKind::kCheckBox:
    case ui::ControlKind::kRadioButton:
    case ui::ControlKind::kGroupBox:
      return MakeButton(static_cast<ui::ButtonControl&>(control), parent);
    case ui::ControlKind::kComboBox:
      return MakeComboBinding(static_cast<ui::ComboBox&>(control), parent);
    case ui::ControlKind::kListBox:
      return MakeListBinding(static_cast<ui::ListBox&>(control), parent);
    case ui::ControlKind::kSpin:
      // The direction is fixed at creation; ArrowPair has no way to change it later.
      return std::make_unique<SpinBinding>(
          control, new ArrowPair(parent, Has(control, s::kHorizontal)));
    case ui::ControlKind::kProgress:
      // 100 is just a starting range; SyncSelection replaces it with the model's.
      return std::make_unique<ProgressBinding>(control, new wxGauge(parent, wxID_ANY, 100));
    case ui::ControlKind::kLinkLabel:
      return MakeLink(static_cast<ui::LinkLabel&>(control), parent);
    case ui::ControlKind::kTree:
      return MakeTreeBinding(static_cast<ui::TreeControl&>(control), parent);
    case ui::ControlKind::kRichEdit:
      return MakeRichEditBinding(static_cast<ui::RichEdit&>(control), parent);
    case ui::ControlKind::kGrid:
      return MakeGridBinding(static_cast<ui::FlexGrid&>(control), parent);
    case ui::ControlKind::kDrawingArea:
      break;
  }
  // A drawing area is painted by the model.
  return MakePanelBinding(control, parent);
}

}  // namespace platform::wx
