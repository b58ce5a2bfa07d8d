/*
 * Builds a dialog template from chained calls, working out each rectangle from the order in which
 * controls are added. boxes_ is a stack: the bottom box is the template's content, Group and
 * Column push a box on top, and their End calls pop it and place it in the parent's row as one
 * item. While a row is open its controls hold provisional positions. FinishRow then settles them
 * vertically, and CloseBox settles them horizontally once the box's full width is known. Build
 * does this last step on a copy and adds the margins.
 */
#include "resources/template_layout.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/message_box.h"

namespace resources {

namespace ui = platform::ui;
namespace style = platform::ui::style;
using K = platform::ui::ControlKind;

namespace {

// Room a check box or radio button takes beside its text, and a push
// button around its text.
constexpr int kIndicatorWidth = 14;
// Split over both sides: "Cancel" is 28 units wide by TextWidth, so it needs 40 and still gets the
// minimum of 50.
constexpr int kButtonPadding = 12;

// Counts line breaks plus one, so an empty text is one line and a trailing newline adds an empty
// line.
int LineCount(const std::string& text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// Measures the longest line of the text, not its whole length. "Cancel" has 6 characters: (6 * 9 +
// 1) / 2 + 1 = 28 units. An empty text still gives 1, so the result is never 0, the value of
// kAuto.
int TemplateLayout::TextWidth(const std::string& text) {
  int widest = 0;
  int characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      widest = std::max(widest, characters);
      characters = 0;
    } else if (c == '\t') {
      // A flat eight characters, whatever column the tab starts in.
      characters += 8;
    } else if (c == '&') {
      // A doubled ampersand shows as one character, and the extra ++i keeps its second half from
      // being read as a new mnemonic. "A&&B" counts 3, "&File" counts 4.
      if (i + 1 < text.size() && text[i + 1] == '&') characters += 1, ++i;
    } else if ((c & 0xC0) != 0x80) {  // not a UTF-8 continuation byte
      characters += 1;
    }
  }
  // The last line has no newline after it, so the loop has not compared it yet.
  widest = std::max(widest, characters);
  // Four units are an average character; wide letters need more.
  return (widest * 9 + 1) / 2 + 1;
}

// The root box starts at (7, 7), inside the margin, and is never popped. boxes_.back() is
// therefore valid in every method, and a Box starts with one empty row, so rows.back() is too.
TemplateLayout::TemplateLayout(int id, std::string caption, std::uint32_t style) {
  template_.id = id;
  template_.caption = std::move(caption);
  template_.style = style;
  Box root;
  root.left = root.x = kMargin;
  root.top = root.y = kMargin;
  boxes_.push_back(root);
}

// Calling this on an empty row adds nothing, so a leading or repeated Row() leaves no blank line.
TemplateLayout& TemplateLayout::Row() {
  FinishRow(boxes_.back());
  return *this;
}

// Only sets a flag. The shift waits for CloseBox, because a later row may still widen the box.
TemplateLayout& TemplateLayout::RightAligned() {
  boxes_.back().rows.back().right_aligned = true;
  return *this;
}

TemplateLayout& TemplateLayout::OkCancelRow() {
  return Row()
      .RightAligned()
      .Button(platform::IDOK, "OK", kAuto, style::kDefault | style::kTabStop)
      .Button(platform::IDCANCEL, "Cancel", kAuto, style::kTabStop);
}

// Moves the position only. The box's width grows when the next item is placed, so a gap at the end
// of a row does not widen the box.
TemplateLayout& TemplateLayout::Gap(int width) {
  boxes_.back().x += width;
  return *this;
}

TemplateLayout& TemplateLayout::Add(K kind, int id, const std::string& text, int width,
                                    int height, std::uint32_t style, bool centred) {
  Box& box = boxes_.back();
  std::size_t index = template_.controls.size();
  template_.controls.push_back({kind, id, text, {box.x, box.y, width, height}, style});
  // A single control is a range of one. It must be placed after the rectangle above has taken
  // box.x, since PlaceItem moves that on.
  PlaceItem({index, index + 1, height, centred, -1}, width);
  return *this;
}

// Records the item in the innermost open box. The width is taken before the gap is added, so the
// trailing gap is not counted: two 50-unit buttons from left 7 give 50, then 61 + 50 - 7 = 104.
void TemplateLayout::PlaceItem(Item item, int width) {
  Box& box = boxes_.back();
  box.rows.back().items.push_back(item);
  box.width = std::max(box.width, box.x + width - box.left);
  box.x += width + kGap;
}

TemplateLayout& TemplateLayout::Label(const std::string& text, int width) {
  return Static(-1, text, width);
}

TemplateLayout& TemplateLayout::Static(int id, const std::string& text, int width,
                                       std::uint32_t style, int lines) {
  // A text with more line breaks than the caller's line count gets the height it needs. Only a
  // one-line static is centred; a taller one stays at the top of the row.
  lines = std::max(lines, LineCount(text));
  return Add(K::kStatic, id, text, width == kAuto ? TextWidth(text) : width,
             lines * kTextHeight, style, lines == 1);
}

TemplateLayout& TemplateLayout::Edit(int id, int width, std::uint32_t style, int lines) {
  style |= style::kTabStop;
  if (lines > 1) style |= style::kMultiline;
  // The 5 units are the same surplus that a single-line edit has over its text (13 against 8).
  // Three lines take 29.
  int height = lines > 1 ? lines * kTextHeight + 5 : kEditHeight;
  return Add(K::kEdit, id, "", width, height, style, lines <= 1);
}

// Takes its height and centring from the control before it, so FinishRow shifts both by the same
// amount. The item before must hold exactly one control; an empty row or a column of several
// controls throws.
TemplateLayout& TemplateLayout::Spin(int id, std::uint32_t style) {
  Box& box = boxes_.back();
  const auto& items = box.rows.back().items;
  if (items.empty() || items.back().end != items.back().first + 1)
    throw std::logic_error("a spin button needs a control before it in its row");
  const ui::ControlTemplate& buddy = template_.controls[items.back().first];
  // Takes back the gap that PlaceItem left after the buddy.
  box.x -= kGap;  // against its buddy
  return Add(K::kSpin, id, "", kSpinWidth, buddy.rect.cy, style | style::kAutoBuddy,
             items.back().centred);
}

TemplateLayout& TemplateLayout::Button(int id, const std::string& text, int width,
                                       std::uint32_t style) {
  if (width == kAuto) width = std::max(kMinButtonWidth, TextWidth(text) + kButtonPadding);
  return Add(K::kPushButton, id, text, width, kButtonHeight, style | style::kTabStop, true);
}

TemplateLayout& TemplateLayout::Check(int id, const std::string& text, std::uint32_t style,
                                      int width) {
  if (width == kAuto) width = TextWidth(text) + kIndicatorWidth;
  return Add(K::kCheckBox, id, text, width, kCheckHeight, style | style::kTabStop, true);
}

TemplateLayout& TemplateLayout::Radio(int id, const std::string& text, std::uint32_t style,
                                      int width) {
  if (width == kAuto) width = TextWidth(text) + kIndicatorWidth;
  // Only the radio button that opens a group is a tab stop, so Tab enters the group once and does
  // not halt at each choice.
  if ((style & style::kGroup) != 0) style |= style::kTabStop;
  return Add(K::kRadioButton, id, text, width, kCheckHeight, style, true);
}

TemplateLayout& TemplateLayout::Combo(int id, int width, std::uint32_t style) {
  return Add(K::kComboBox, id, "", width, kComboHeight,
             style | style::kTabStop | style::kVScroll, true);
}

TemplateLayout& TemplateLayout::Link(int id, const std::string& text, int width,
                                     std::uint32_t style) {
  return Add(K::kLinkLabel, id, text, width == kAuto ? TextWidth(text) : width, kTextHeight,
             style | style::kNotify, true);
}

TemplateLayout& TemplateLayout::Progress(int id, int width) {
  return Add(K::kProgress, id, "", width, kTextHeight, 0, true);
}

// Not centred: it stays at the row's top and does not affect how the text controls beside it line
// up.
TemplateLayout& TemplateLayout::Area(K kind, int id, int width, int height, std::uint32_t style) {
  return Add(kind, id, "", width, height, style, false);
}

// The frame goes into the controls before its content, with size 0 by 0 until EndGroup knows
// better. The parent's position does not move until then either. The parent reference must not be
// used after the push_back, which may reallocate boxes_.
TemplateLayout& TemplateLayout::Group(int id, const std::string& caption) {
  Box& parent = boxes_.back();
  int group = static_cast<int>(template_.controls.size());
  template_.controls.push_back({K::kGroupBox, id, caption, {parent.x, parent.y, 0, 0}, 0});
  Box box;
  box.left = box.x = parent.x + kGroupSide;
  box.top = box.y = parent.y + kGroupTop;
  box.group = group;
  boxes_.push_back(box);
  return *this;
}

TemplateLayout& TemplateLayout::EndGroup() {
  if (boxes_.size() < 2 || boxes_.back().group < 0)
    throw std::logic_error("EndGroup without a group");
  // The box is popped before PlaceItem runs, because PlaceItem works on boxes_.back(), which must
  // now be the parent.
  Box box = std::move(boxes_.back());
  boxes_.pop_back();
  ui::Size content = CloseBox(box);
  ui::ControlTemplate& frame = template_.controls[box.group];
  // The frame fits the wider of content and caption. Content of 90 by 16 under "Summary
  // information" (87 units) gives max(102, 99) = 102 wide and 11 + 16 + 6 = 33 high.
  frame.rect.cx = std::max(content.cx + 2 * kGroupSide, TextWidth(frame.text) + 2 * kGroupSide);
  frame.rect.cy = kGroupTop + content.cy + kGroupSide;
  auto first = static_cast<std::size_t>(box.group);
  // The range runs from the frame to the last control added, nested ones included, so a later
  // Shift moves the group as a whole.
  PlaceItem({first, template_.controls.size(), frame.rect.cy, false, box.group}, frame.rect.cx);
  return *this;
}

TemplateLayout& TemplateLayout::Column() {
  Box& parent = boxes_.back();
  Box box;
  box.left = box.x = parent.x;
  box.top = box.y = parent.y;
  // The index the next control will get. A column has no frame, so this is the only record of
  // where its range begins.
  box.first = template_.controls.size();
  boxes_.push_back(box);
  return *this;
}

TemplateLayout& TemplateLayout::EndColumn() {
  if (boxes_.size() < 2 || boxes_.back().group >= 0)
    throw std::logic_error("EndColumn without a column");
  Box box = std::move(boxes_.back());
  boxes_.pop_back();
  ui::Size content = CloseBox(box);
  PlaceItem({box.first, template_.controls.size(), content.cy, false, -1}, content.cx);
  return *this;
}

TemplateLayout& TemplateLayout::Menu(int menu_id) {
  template_.menu = menu_id;
  return *this;
}

// Rectangles are in template coordinates at every nesting level, so moving a container means
// moving each control in its range.
void TemplateLayout::Shift(const Item& item, int dx, int dy) {
  for (std::size_t i = item.first; i < item.end; ++i) {
    template_.controls[i].rect.x += dx;
    template_.controls[i].rect.y += dy;
  }
}

// Centres the line controls on the tallest of them, not on the row's full height: beside a
// 100-unit list a label stays at the top. An 8-unit label next to a 13-unit edit moves down (13 -
// 8) / 2 = 2. An empty row is left as it is, which lets CloseBox call this straight after Row().
void TemplateLayout::FinishRow(Box& box) {
  RowState& row = box.rows.back();
  if (row.items.empty()) return;
  int line = 0;
  int height = 0;
  for (const Item& item : row.items) {
    if (item.centred) line = std::max(line, item.height);
    height = std::max(height, item.height);
  }
  for (const Item& item : row.items)
    if (item.centred) Shift(item, 0, (line - item.height) / 2);
  box.y += height + kRowGap;
  box.x = box.left;
  box.rows.push_back(RowState{});
}

// Ends the last row, then does what needs the final width. With left 7 and width 200 the right
// edge is 207; an OK and Cancel row ending at 111 moves right by 96. The returned height leaves
// out the gap below the last row and is 0 for an empty box.
ui::Size TemplateLayout::CloseBox(Box& box) {
  FinishRow(box);
  int right = box.left + box.width;
  for (const RowState& row : box.rows) {
    if (row.right_aligned) {
      int end = box.left;
      for (const Item& item : row.items)
        for (std::size_t i = item.first; i < item.end; ++i)
          end = std::max(end, template_.controls[i].rect.x + template_.controls[i].rect.cx);
      for (const Item& item : row.items) Shift(item, right - end, 0);
    }
    // A group box alone in its row spans the column.
    if (row.items.size() == 1 && row.items[0].group >= 0) {
      // Only the frame grows. Its content was placed when the group's own box closed.
      ui::DialogRect& frame = template_.controls[row.items[0].group].rect;
      frame.cx = std::max(frame.cx, right - frame.x);
    }
  }
  int height = box.y > box.top ? box.y - kRowGap - box.top : 0;
  return {box.width, height};
}

ui::DialogTemplate TemplateLayout::Build() const {
  if (boxes_.size() != 1) throw std::logic_error("a group or column was not ended");
  // Closing the root box shifts controls and ends its row, so it is done on a copy. The layout
  // itself stays unchanged and can be built again.
  TemplateLayout finished = *this;
  Box& content_box = finished.boxes_.back();
  // A window's title bar shows its caption beside the window manager's
  // buttons: the window is at least as wide as both.
  if ((template_.style & style::kCaption) != 0) {
    // Must come before CloseBox, so that right-aligned rows and lone group boxes use the widened
    // edge. The margins are subtracted because they are added again below: a 7-character caption
    // measures 33, giving 33 + 60 - 14 = 79 here and 93 for the window.
    content_box.width = std::max(
        content_box.width, TextWidth(template_.caption) + kTitleBarButtons - 2 * kMargin);
  }
  ui::Size content = finished.CloseBox(content_box);
  finished.template_.rect = {0, 0, content.cx + 2 * kMargin, content.cy + 2 * kMargin};
  return finished.template_;
}

}  // namespace resources
