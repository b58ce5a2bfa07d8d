#pragma once
// Dialog and form templates built by rows and columns instead of hand-made
// rectangles. Controls are added left to right into the current row; Row()
// starts the next row below the tallest control of this one. A Group() is a
// group box around the rows added until its EndGroup(), a Column() a stack
// of rows that sits in its parent's row; both nest. Build() gives the
// template with every rectangle in dialog units and the template's size
// from its content.
//
// The sizes suit the toolkit's natural widget heights (GTK's buttons and
// drop-down lists are taller than a Windows dialog's), so every template
// looks alike: text controls in one row are centred on each other, a spin
// button sits against its buddy, a group box alone in its row spans its
// column, a RightAligned() row (OK, Cancel) ends at its column's right edge.
//
//   TemplateLayout form(3030, "", style::kChild);
//   form.Group(1214, "Summary information")
//       .Combo(1183, 90, style::kDisabled)
//       .Row().Static(1215, "File name: ", 160)
//       .EndGroup();
//   form.Row().Label("Walk speed:").Edit(1200, 30).Spin(1201);
//   form.Row().RightAligned().Button(IDOK, "OK", kAuto, style::kDefault)
//       .Button(IDCANCEL, "Cancel");
//   AppResources().Add(form.Build());

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/dialog_template.h"

namespace resources {

class TemplateLayout {
 public:
  // A width (or a line count) left to the layout: a text control is as wide
  // as its text.
  static constexpr int kAuto = 0;

  // Spacing in dialog units.
  static constexpr int kMargin = 7;       // around the template's content
  static constexpr int kTitleBarButtons = 60;  // a title bar's icon and buttons
  static constexpr int kGap = 4;          // between controls of a row
  static constexpr int kRowGap = 4;       // between rows
  static constexpr int kGroupSide = 6;    // a group box's left, right and bottom padding
  static constexpr int kGroupTop = 11;    // a group box's caption band

  // Heights in dialog units of the controls whose height the toolkit fixes.
  static constexpr int kTextHeight = 8;   // one line of a static text
  static constexpr int kEditHeight = 13;  // one line of an edit
  static constexpr int kButtonHeight = 16;
  static constexpr int kComboHeight = 16;
  static constexpr int kCheckHeight = 11;  // check boxes and radio buttons
  static constexpr int kSpinWidth = 10;
  static constexpr int kMinButtonWidth = 50;

  TemplateLayout(int id, std::string caption,
                 std::uint32_t style = platform::ui::style::kPopup |
                                       platform::ui::style::kCaption |
                                       platform::ui::style::kSysMenu);

  // Rows.
  TemplateLayout& Row();
  // The current row ends at the right edge of its column or group.
  TemplateLayout& RightAligned();
  // Empty space in the current row.
  TemplateLayout& Gap(int width);
  // A new right-aligned row with the dialog's OK (the default) and Cancel
  // buttons.
  TemplateLayout& OkCancelRow();

  // Controls. Styles are added to each kind's usual ones.
  TemplateLayout& Label(const std::string& text, int width = kAuto);  // a static nobody addresses
  TemplateLayout& Static(int id, const std::string& text, int width = kAuto,
                         std::uint32_t style = 0, int lines = 1);
  TemplateLayout& Edit(int id, int width, std::uint32_t style = 0, int lines = 1);
  // An up-down control whose buddy is the control added just before it.
  TemplateLayout& Spin(int id, std::uint32_t style = platform::ui::style::kSetBuddyInt);
  TemplateLayout& Button(int id, const std::string& text, int width = kAuto,
                         std::uint32_t style = 0);
  TemplateLayout& Check(int id, const std::string& text, std::uint32_t style = 0,
                        int width = kAuto);
  // A radio button; give the first of a group platform::ui::style::kGroup.
  TemplateLayout& Radio(int id, const std::string& text, std::uint32_t style = 0,
                        int width = kAuto);
  TemplateLayout& Combo(int id, int width, std::uint32_t style = 0);
  TemplateLayout& Link(int id, const std::string& text, int width = kAuto,
                       std::uint32_t style = 0);
  TemplateLayout& Progress(int id, int width);
  // A control of a size of its own: list box, tree, rich edit, grid, drawing
  // area, or a static used as a frame or picture.
  TemplateLayout& Area(platform::ui::ControlKind kind, int id, int width, int height,
                       std::uint32_t style = 0);

  // Containers in the current row.
  TemplateLayout& Group(int id, const std::string& caption);  // id -1: nobody addresses it
  TemplateLayout& EndGroup();
  TemplateLayout& Column();
  TemplateLayout& EndColumn();

  // The template's menu (a dialog with a menu bar).
  TemplateLayout& Menu(int menu_id);

  // The finished template; every group and column must have been ended.
  platform::ui::DialogTemplate Build() const;

  // The width of a text in dialog units, with room for wide letters; '&'
  // marks a mnemonic and takes no room, a tab takes eight characters.
  static int TextWidth(const std::string& text);

 private:
  // One item of a row: the controls [first, end) of the template, moved
  // together (a control, or a group or column with its content).
  struct Item {
    std::size_t first = 0;
    std::size_t end = 0;
    int height = 0;
    bool centred = false;  // a line control, centred on the row's other line controls
    int group = -1;        // the index of a group box that this item is, else -1
  };
  struct RowState {
    std::vector<Item> items;
    bool right_aligned = false;
  };
  // A column of rows (the template's content, a group's or a column's).
  struct Box {
    int left = 0;   // where its rows start (template coordinates)
    int top = 0;
    int x = 0;      // the next control's position in the current row
    int y = 0;      // the current row's top
    int width = 0;  // the widest row so far
    std::vector<RowState> rows = {RowState{}};
    int group = -1;         // the group box this box fills, else -1 (a column)
    std::size_t first = 0;  // a column's first control
  };

  TemplateLayout& Add(platform::ui::ControlKind kind, int id, const std::string& text, int width,
                      int height, std::uint32_t style, bool centred);
  void PlaceItem(Item item, int width);
  void FinishRow(Box& box);
  // Ends the box's rows; returns its content size.
  platform::ui::Size CloseBox(Box& box);
  void Shift(const Item& item, int dx, int dy);

  platform::ui::DialogTemplate template_;
  std::vector<Box> boxes_;
};

}  // namespace resources
