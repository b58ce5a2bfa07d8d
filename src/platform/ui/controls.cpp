/*
 * Implements the behaviour of the simple controls and the parts of Window that create and look up
 * controls. Setters stay silent towards the parent; user actions first test Usable, then change
 * the state, then call NotifyParent, so a handler reads the new values. A spin's step also
 * notifies once before it moves. CreateControls builds a dialog's children from its template, and
 * the accessors then find them by id, throwing std::logic_error when the id or type does not
 * match.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "platform/integer_text.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/rich_edit.h"
#include "platform/ui/tree_control.h"

namespace platform::ui {

void Control::NotifyParent(Notify code, int value, int row, int col) {
  HandlerScope handler;
  if (Window* parent = Parent()) parent->OnNotify({code, Id(), value, row, col});
}

// Edit.

bool EditControl::IsReadOnly() const { return (Style() & style::kReadOnly) != 0; }
bool EditControl::IsMultiline() const { return (Style() & style::kMultiline) != 0; }

void EditControl::SetReadOnly(bool on) {
  ModifyStyle(on ? 0 : style::kReadOnly, on ? style::kReadOnly : 0);
}

// The end is settled first because it bounds the start. On "abc", (5, -1) gives end 3 and start 3,
// an empty selection behind the text; a negative start becomes 0.
void EditControl::SetSel(int start, int end) {
  int length = static_cast<int>(Text().size());
  if (end < 0 || end > length) end = length;
  start = std::clamp(start, 0, end);
  sel_start_ = start;
  sel_end_ = end;
  Changed({ChangeKind::kSelection});
}

void EditControl::ReplaceSel(const std::string& text) {
  std::string value = Text();
  // The stored positions may lie past the end if the text was set to a shorter one since, so they
  // are cut to its present length.
  int start = std::min(sel_start_, static_cast<int>(value.size()));
  int end = std::clamp(sel_end_, start, static_cast<int>(value.size()));
  value.replace(start, end - start, text);
  SetText(value);
  // The selection collapses behind the new text: replacing [1, 3) of "abcd" with "xyz" gives
  // "axyzd" and position 4.
  sel_start_ = sel_end_ = start + static_cast<int>(text.size());
}

bool EditControl::Type(const std::string& text) {
  if (!Usable() || IsReadOnly()) return false;
  // A limit of 0 or less means none. It counts bytes and applies to typing alone; ReplaceSel
  // ignores it.
  std::string typed = limit_ > 0 && static_cast<int>(text.size()) > limit_
                          ? text.substr(0, limit_) : text;
  SetText(typed);
  sel_start_ = sel_end_ = static_cast<int>(typed.size());
  NotifyParent(Notify::kEditChange);
  return true;
}

// Buttons.

void ButtonControl::SetCheck(int check) {
  if (check == check_) return;
  check_ = check;
  Changed({ChangeKind::kState});
}

// Walks back from this button to the start of its run, then forward to the end. With radio buttons
// A (group style), B, C (group style), D in child order, B gives A and B, and D gives C and D. A
// button without a parent, or of another kind, forms a group of its own. Reordering the children
// can therefore regroup them.
std::vector<ButtonControl*> ButtonControl::RadioGroup() {
  std::vector<ButtonControl*> group;
  Window* parent = Parent();
  if (parent == nullptr || Kind() != ControlKind::kRadioButton) return {this};
  const auto& siblings = parent->Children();
  auto self = std::find(siblings.begin(), siblings.end(), this);
  auto is_radio = [](Window* window) {
    auto* control = dynamic_cast<Control*>(window);
    return control != nullptr && control->Kind() == ControlKind::kRadioButton;
  };
  auto first = self;
  while (first != siblings.begin() && is_radio(*(first - 1)) &&
         ((*first)->Style() & style::kGroup) == 0)
    --first;
  for (auto it = first; it != siblings.end() && is_radio(*it); ++it) {
    // The group style ends the run only past its first button, which may carry the style itself.
    if (it != first && ((*it)->Style() & style::kGroup) != 0) break;
    group.push_back(static_cast<ButtonControl*>(*it));
  }
  return group;
}

bool ButtonControl::Click() {
  if (!Usable() || Kind() == ControlKind::kGroupBox) return false;
  if (Kind() == ControlKind::kCheckBox) {
    // An indeterminate box (2) becomes checked, as only 1 turns into 0.
    SetCheck(check_ == 1 ? 0 : 1);
  } else if (Kind() == ControlKind::kRadioButton) {
    for (ButtonControl* radio : RadioGroup()) radio->SetCheck(radio == this ? 1 : 0);
  }
  // Sent last, so the handler sees the new check states of the whole group.
  NotifyParent(Notify::kClicked);
  return true;
}

// Item lists.

int ItemList::AddString(const std::string& text) {
  int index = Count();
  if ((Style() & style::kSorted) != 0) {
    // upper_bound puts an equal text behind those already there. It compares bytes, so capitals
    // sort before small letters, and it needs the list to be in order already, which InsertString
    // does not ensure.
    auto place = std::upper_bound(items_.begin(), items_.end(), text,
                                  [](const std::string& t, const Item& item) {
                                    return t < item.text;
                                  });
    index = static_cast<int>(place - items_.begin());
  }
  return InsertString(index, text);
}

int ItemList::InsertString(int index, const std::string& text) {
  if (index < 0 || index > Count()) index = Count();
  items_.insert(items_.begin() + index, Item{text, 0});
  // Keeps the same item selected when one is inserted at or before it: selection 2 with an insert
  // at 2 becomes 3. With no selection, -1 is below the index and stays.
  if (selection_ >= index) ++selection_;
  Changed({ChangeKind::kItems});
  return index;
}

bool ItemList::DeleteString(int index) {
  if (index < 0 || index >= Count()) return false;
  items_.erase(items_.begin() + index);
  if (selection_ == index) selection_ = -1;
  else if (selection_ > index) --selection_;
  Changed({ChangeKind::kItems});
  return true;
}

void ItemList::ResetContent() {
  items_.clear();
  selection_ = -1;
  Changed({ChangeKind::kItems});
}

std::string ItemList::ItemText(int index) const {
  return index >= 0 && index < Count() ? items_[index].text : std::string();
}

// The search starts behind the given index, so passing the last hit finds the next duplicate. The
// whole text must match, case included.
int ItemList::FindStringExact(const std::string& text, int after) const {
  for (int i = after + 1; i < Count(); ++i)
    if (items_[i].text == text) return i;
  return -1;
}

void ItemList::SetItemData(int index, std::intptr_t data) {
  if (index >= 0 && index < Count()) items_[index].data = data;
}

std::intptr_t ItemList::ItemData(int index) const {
  return index >= 0 && index < Count() ? items_[index].data : 0;
}

bool ItemList::SetCurSel(int index) {
  // -1 counts as valid and returns true; 7 in a list of three also clears the selection but
  // returns false.
  bool valid = index >= -1 && index < Count();  // an index out of range clears
  selection_ = valid ? index : -1;
  Changed({ChangeKind::kSelection});
  return valid;
}

bool ComboBox::Choose(int index) {
  if (!Usable() || index < 0 || index >= Count()) return false;
  SetCurSel(index);
  NotifyParent(Notify::kSelChange);
  NotifyParent(Notify::kCloseUp);
  return true;
}

bool ListBox::Choose(int index) {
  if (!Usable() || index < 0 || index >= Count()) return false;
  SetCurSel(index);
  NotifyParent(Notify::kSelChange);
  return true;
}

bool ListBox::DoubleClick(int index) {
  if (!Choose(index)) return false;
  NotifyParent(Notify::kDoubleClicked);
  return true;
}

// Spin.

void SpinButton::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  // The ends may come high to low, so min and max order them for the clamp. Unlike SetPos, this
  // leaves the buddy's text alone.
  position_ = std::clamp(position_, std::min(lower_, upper_), std::max(lower_, upper_));
  Changed({ChangeKind::kSelection});
}

void SpinButton::SetPos(int position) {
  position_ = std::clamp(position, std::min(lower_, upper_), std::max(lower_, upper_));
  ShowInBuddy();
  Changed({ChangeKind::kSelection});
}

void SpinButton::ShowInBuddy() {
  if (Window* buddy = Buddy(); buddy != nullptr && (Style() & style::kSetBuddyInt) != 0)
    buddy->SetText(std::to_string(position_));
}

bool SpinButton::Step(int delta) {
  if (!Usable()) return false;
  const long lowest = std::min(lower_, upper_);
  const long highest = std::max(lower_, upper_);
  // A buddy that shows the position may have been edited: start from its
  // number, within the range, when the whole text is one.
  if (Window* buddy = Buddy(); buddy != nullptr && (Style() & style::kSetBuddyInt) != 0) {
    if (const std::optional<int> shown = IntegerText(buddy->Text())) {
      position_ = static_cast<int>(std::clamp<long>(*shown, lowest, highest));
    }
  }
  // The handler runs before the move. A SetPos made there becomes the new starting point, because
  // position_ is read again below.
  NotifyParent(Notify::kDeltaPos, delta);
  int before = position_;
  // A range given high to low turns the arrows round.
  const long step = lower_ <= upper_ ? delta : -static_cast<long>(delta);
  SetPos(static_cast<int>(std::clamp(position_ + step, lowest, highest)));
  // At the end of the range nothing moves, so no kScroll follows, though kDeltaPos was sent.
  if (position_ != before) NotifyParent(Notify::kScroll, position_);
  return true;
}

// Progress.

void ProgressBar::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  SetPos(position_);
}

void ProgressBar::SetPos(int position) {
  // When the upper end lies below the lower, both bounds become the lower end, which keeps the
  // clamp valid and pins the position there.
  position_ = std::clamp(position, lower_, std::max(lower_, upper_));
  Changed({ChangeKind::kSelection});
}

// Carries the overshoot into the next round: in 0 to 100 with step 10, 95 goes to 105 and so to 5.
// Landing on 100 exactly stays there until the next step.
void ProgressBar::StepIt() {
  int next = position_ + step_;
  SetPos(next > upper_ ? lower_ + (next - upper_) : next);
}

// Link label and drawing area.

bool LinkLabel::Click() {
  if (!Usable()) return false;
  NotifyParent(Notify::kClicked);
  OnClicked();
  return true;
}

void DrawingArea::OnPaint(Canvas& canvas) {
  if (painter_) painter_(canvas);
}

// The four button kinds share ButtonControl, which is told its kind. A value outside the listed
// kinds leaves the switch and throws.
std::unique_ptr<Control> MakeControl(ControlKind kind, int id) {
  switch (kind) {
    case ControlKind::kStatic:
      return std::make_unique<StaticText>(id);
    case ControlKind::kEdit:
      return std::make_unique<EditControl>(id);
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
    case ControlKind::kGroupBox:
      return std::make_unique<ButtonControl>(kind, id);
    case ControlKind::kComboBox:
      return std::make_unique<ComboBox>(id);
    case ControlKind::kListBox:
      return std::make_unique<ListBox>(id);
    case ControlKind::kSpin:
      return std::make_unique<SpinButton>(id);
    case ControlKind::kProgress:
      return std::make_unique<ProgressBar>(id);
    case ControlKind::kTree:
      return std::make_unique<TreeControl>(id);
    case ControlKind::kRichEdit:
      return std::make_unique<RichEdit>(id);
    case ControlKind::kGrid:
      return std::make_unique<FlexGrid>(id);
    case ControlKind::kLinkLabel:
      return std::make_unique<LinkLabel>(id);
    case ControlKind::kDrawingArea:
      return std::make_unique<DrawingArea>(id);
  }
  throw std::logic_error("unknown control kind");
}

// The control accessors of Window.

template <typename T>
T& Window::ControlAs(int id, const char* kind) {
  // The cast accepts derived classes, so Static also returns a LinkLabel. Since this template is
  // defined here, a new accessor that uses it belongs in this file.
  Window* child = FindChild(id);
  if (child == nullptr)
    throw std::logic_error("window " + std::to_string(id_) + " has no control " +
                           std::to_string(id));
  auto* control = dynamic_cast<T*>(child);
  if (control == nullptr)
    throw std::logic_error("control " + std::to_string(id) + " is not " + kind);
  return *control;
}

Control& Window::Item(int id) { return ControlAs<Control>(id, "a control"); }
StaticText& Window::Static(int id) { return ControlAs<StaticText>(id, "a static text"); }
EditControl& Window::Edit(int id) { return ControlAs<EditControl>(id, "an edit"); }
ButtonControl& Window::Button(int id) { return ControlAs<ButtonControl>(id, "a button"); }
ComboBox& Window::Combo(int id) { return ControlAs<ComboBox>(id, "a combo box"); }
ListBox& Window::List(int id) { return ControlAs<ListBox>(id, "a list box"); }
SpinButton& Window::Spin(int id) { return ControlAs<SpinButton>(id, "a spin"); }
ProgressBar& Window::Progress(int id) { return ControlAs<ProgressBar>(id, "a progress bar"); }
TreeControl& Window::Tree(int id) { return ControlAs<TreeControl>(id, "a tree"); }
RichEdit& Window::Rich(int id) { return ControlAs<RichEdit>(id, "a rich edit"); }
FlexGrid& Window::Grid(int id) { return ControlAs<FlexGrid>(id, "a grid"); }
LinkLabel& Window::Link(int id) { return ControlAs<LinkLabel>(id, "a link label"); }
DrawingArea& Window::Drawing(int id) { return ControlAs<DrawingArea>(id, "a drawing area"); }

std::string Window::ItemText(int id) { return Item(id).Text(); }
void Window::SetItemText(int id, const std::string& text) { Item(id).SetText(text); }
// atoi reads the leading number and ignores the rest: "12 mm" gives 12, and text without a number
// gives 0.
int Window::ItemInt(int id) { return std::atoi(Item(id).Text().c_str()); }
void Window::SetItemInt(int id, int value) { Item(id).SetText(std::to_string(value)); }
bool Window::IsChecked(int id) { return Button(id).IsChecked(); }
void Window::CheckItem(int id, bool on) { Button(id).SetCheck(on ? 1 : 0); }
void Window::EnableItem(int id, bool on) { Item(id).Enable(on); }
void Window::ShowItem(int id, bool on) { Item(id).Show(on); }

bool Window::Press(int id) {
  Window* child = FindChild(id);
  // A null from FindChild passes through both casts, so an unknown id and a control of another
  // type reach the same throw. A disabled or hidden control does not throw; its Click returns
  // false.
  if (auto* button = dynamic_cast<ButtonControl*>(child)) return button->Click();
  if (auto* link = dynamic_cast<LinkLabel*>(child)) return link->Click();
  throw std::logic_error("window " + std::to_string(id_) + " has no button " + std::to_string(id));
}

// Must run before CreateControls, which looks the id up here. Just the address is kept, so the
// control has to stay alive until then.
void Window::UseControl(int id, Control& control) {
  control.SetId(id);
  custom_controls_[id] = &control;
}

void Window::CreateControls(const DialogTemplate& dialog_template) {
  Rect outer = DialogUnitsToPixels(dialog_template.rect);
  // The template decides the size alone; the window keeps its current top left corner.
  SetRect({rect_.left, rect_.top, rect_.left + outer.Width(), rect_.top + outer.Height()});
  Window* previous = nullptr;
  for (const ControlTemplate& item : dialog_template.controls) {
    Control* control = nullptr;
    // A registered object replaces the one the template kind would create; its text, style, place
    // and state still come from the template.
    if (auto custom = custom_controls_.find(item.id); custom != custom_controls_.end()) {
      control = custom->second;
      AttachChild(*control);
    } else {
      control = static_cast<Control*>(&AddChild(MakeControl(item.kind, item.id)));
    }
    control->SetText(item.text);
    control->SetStyle(item.style);
    control->SetRect(DialogUnitsToPixels(item.rect));
    control->Enable((item.style & style::kDisabled) == 0);
    control->Show((item.style & style::kHidden) == 0);
    if (auto* spin = dynamic_cast<SpinButton*>(control);
        spin != nullptr && (item.style & style::kAutoBuddy) != 0)
      spin->SetBuddy(previous);
    // Template order matters: an auto-buddy spin takes the control listed just before it, or none
    // when it comes first.
    previous = control;
  }
}

}  // namespace platform::ui
