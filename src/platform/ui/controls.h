#pragma once
// The simple controls. Each holds its own state; setters change it the way a
// program does (no notification), while the user-action methods (Type,
// Click, Choose, Step, ...) change it as a user does and notify the parent by
// the control's id. A backend feeds user input through the latter.
// The tree, rich edit and flex grid have files of their own.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dialog_template.h"
#include "platform/ui/window.h"

namespace platform::ui {

class Control : public Window {
 public:
  ControlKind Kind() const { return kind_; }
  // Enabled and visible: a user can reach it.
  bool Usable() const { return IsEnabled() && IsVisible(); }

 protected:
  Control(ControlKind kind, int id) : Window(id), kind_(kind) {}
  void NotifyParent(Notify code, int value = 0, int row = -1, int col = -1);

 private:
  ControlKind kind_;
};

class StaticText : public Control {
 public:
  explicit StaticText(int id = 0) : Control(ControlKind::kStatic, id) {}

 protected:
  StaticText(ControlKind kind, int id) : Control(kind, id) {}
};

class EditControl : public Control {
 public:
  explicit EditControl(int id = 0) : Control(ControlKind::kEdit, id) {}
  bool IsReadOnly() const;
  void SetReadOnly(bool on = true);
  bool IsMultiline() const;
  // Selection as character positions [start, end).
  void SetSel(int start, int end);  // end -1: to the end of the text
  std::pair<int, int> GetSel() const { return {sel_start_, sel_end_}; }
  void ReplaceSel(const std::string& text);
  void SetLimitText(int limit) { limit_ = limit; }

  // The user typed: replaces the text and notifies kEditChange (nothing when
  // the edit is read-only, disabled or hidden).
  bool Type(const std::string& text);

 private:
  int sel_start_ = 0;
  int sel_end_ = 0;
  int limit_ = 0;
};

// Push buttons, check boxes, radio buttons and group boxes.
class ButtonControl : public Control {
 public:
  explicit ButtonControl(ControlKind kind = ControlKind::kPushButton, int id = 0)
      : Control(kind, id) {}
  // 0 unchecked, 1 checked, 2 indeterminate.
  int GetCheck() const { return check_; }
  void SetCheck(int check);
  bool IsChecked() const { return check_ == 1; }
  // The user clicked: a check box toggles, a radio button is checked and the
  // other radio buttons of its group unchecked; then kClicked. Nothing when
  // disabled or hidden.
  bool Click();
  // The radio buttons of this one's group: the run of radio buttons around
  // it, each run starting anew at a radio button with the group style.
  std::vector<ButtonControl*> RadioGroup();

 private:
  int check_ = 0;
};

// Items of a combo box or list box.
class ItemList : public Control {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // Adds at the end (in sorted place when sorted); returns the index.
  int AddString(const std::string& text);
  int InsertString(int index, const std::string& text);  // -1: at the end
  bool DeleteString(int index);
  void ResetContent();
  std::string ItemText(int index) const;
  int FindStringExact(const std::string& text, int after = -1) const;
  void SetItemData(int index, std::intptr_t data);
  std::intptr_t ItemData(int index) const;
  int GetCurSel() const { return selection_; }  // -1: none
  bool SetCurSel(int index);                     // -1 clears
  std::string SelectedText() const { return ItemText(selection_); }

 protected:
  ItemList(ControlKind kind, int id) : Control(kind, id) {}

 private:
  struct Item {
    std::string text;
    std::intptr_t data = 0;
  };
  std::vector<Item> items_;
  int selection_ = -1;
};

class ComboBox : public ItemList {
 public:
  explicit ComboBox(int id = 0) : ItemList(ControlKind::kComboBox, id) {}
  // The user chose an entry from the list: kSelChange, then kCloseUp.
  bool Choose(int index);
};

class ListBox : public ItemList {
 public:
  explicit ListBox(int id = 0) : ItemList(ControlKind::kListBox, id) {}
  // The user selected an entry: kSelChange.
  bool Choose(int index);
  bool DoubleClick(int index);
};

class SpinButton : public Control {
 public:
  explicit SpinButton(int id = 0) : Control(ControlKind::kSpin, id) {}
  void SetRange(int lower, int upper);
  std::pair<int, int> GetRange() const { return {lower_, upper_}; }
  void SetPos(int position);  // kept within the range; the buddy shows it
  int GetPos() const { return position_; }
  void SetBuddy(Window* buddy) { buddy_ = buddy; }
  Window* Buddy() const { return buddy_.Get(); }
  // The user pressed an arrow: kDeltaPos with the step, then the position
  // moves (within the range), the buddy shows it, and kScroll with it. A
  // buddy that shows the position gives the position to start from.
  bool Step(int delta);

 private:
  void ShowInBuddy();
  int lower_ = 0;
  int upper_ = 100;
  int position_ = 0;
  WeakLink<Window> buddy_;
};

class ProgressBar : public Control {
 public:
  explicit ProgressBar(int id = 0) : Control(ControlKind::kProgress, id) {}
  void SetRange(int lower, int upper);
  std::pair<int, int> GetRange() const { return {lower_, upper_}; }
  void SetPos(int position);
  int GetPos() const { return position_; }
  void SetStep(int step) { step_ = step; }
  // Advances by the step; past the upper end it starts again at the lower.
  void StepIt();

 private:
  int lower_ = 0;
  int upper_ = 100;
  int position_ = 0;
  int step_ = 10;
};

// A static text that acts as a hyperlink. The owner (a derived class) keeps
// the address and decides colours and cursors; the control reports clicks.
class LinkLabel : public StaticText {
 public:
  explicit LinkLabel(int id = 0) : StaticText(ControlKind::kLinkLabel, id) {}
  const std::string& Address() const { return address_; }
  void SetAddress(std::string address) { address_ = std::move(address); }
  // The user clicked: kClicked to the parent and OnClicked.
  bool Click();
  virtual void OnClicked() {}

 private:
  std::string address_;
};

// An area that its owner draws: a painter function, or a derived class's
// OnPaint.
class DrawingArea : public Control {
 public:
  explicit DrawingArea(int id = 0) : Control(ControlKind::kDrawingArea, id) {}
  void SetPainter(std::function<void(Canvas&)> painter) { painter_ = std::move(painter); }
  void OnPaint(Canvas& canvas) override;

 private:
  std::function<void(Canvas&)> painter_;
};

// A generic control of a template kind (the kind's class, default state).
std::unique_ptr<Control> MakeControl(ControlKind kind, int id);

}  // namespace platform::ui
