#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "every_kind.h"
#include "resources/template_layout.h"

namespace resources {
namespace {

namespace ui = platform::ui;
namespace style = platform::ui::style;
using K = platform::ui::ControlKind;
using L = TemplateLayout;

bool Overlap(const ui::DialogRect& a, const ui::DialogRect& b) {
  return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

bool Inside(const ui::DialogRect& inner, const ui::DialogRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
         inner.y + inner.cy <= outer.y + outer.cy;
}

const ui::ControlTemplate& Find(const ui::DialogTemplate& dialog, int id) {
  for (const auto& control : dialog.controls)
    if (control.id == id) return control;
  throw std::out_of_range("no control " + std::to_string(id));
}

// Twice the vertical centre: centred controls differ by at most one (half a
// unit) when their heights differ by an odd number.
int CentreY(const ui::ControlTemplate& control) { return 2 * control.rect.y + control.rect.cy; }

TEST(TemplateLayoutTest, ATemplateOfEveryKindHasNoOverlapsAndFitsItsContent) {
  ui::DialogTemplate dialog = EveryKind();
  EXPECT_EQ(dialog.id, 500);
  EXPECT_EQ(dialog.caption, "Every Kind");
  const auto& controls = dialog.controls;
  ASSERT_EQ(controls.size(), 24u);
  ui::DialogRect content{L::kMargin, L::kMargin, dialog.rect.cx - 2 * L::kMargin,
                         dialog.rect.cy - 2 * L::kMargin};
  for (std::size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(controls[i].id));
    EXPECT_TRUE(Inside(controls[i].rect, content));
    EXPECT_GT(controls[i].rect.cx, 0);
    EXPECT_GT(controls[i].rect.cy, 0);
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const auto& a = controls[i];
      const auto& b = controls[j];
      // A group box holds its members; nothing else may touch.
      bool held = (a.kind == K::kGroupBox && Inside(b.rect, a.rect)) ||
                  (b.kind == K::kGroupBox && Inside(a.rect, b.rect));
      if (!held) {
        EXPECT_FALSE(Overlap(a.rect, b.rect)) << "with control " << b.id;
      }
    }
  }
  // The content reaches the margins on the right and at the bottom.
  int right = 0;
  int bottom = 0;
  for (const auto& control : controls) {
    right = std::max(right, control.rect.x + control.rect.cx);
    bottom = std::max(bottom, control.rect.y + control.rect.cy);
  }
  EXPECT_EQ(right + L::kMargin, dialog.rect.cx);
  EXPECT_EQ(bottom + L::kMargin, dialog.rect.cy);
}

TEST(TemplateLayoutTest, RowsAlignTheirTextControlsSpinsAndButtons) {
  ui::DialogTemplate dialog = EveryKind();
  const auto& name_label = dialog.controls[1];
  const auto& name = Find(dialog, 11);
  EXPECT_NEAR(CentreY(name_label), CentreY(name), 1);  // a label is centred on its edit
  EXPECT_EQ(name.rect.cy, L::kEditHeight);

  const auto& walk = Find(dialog, 12);
  const auto& spin = Find(dialog, 13);
  EXPECT_EQ(spin.rect.x, walk.rect.x + walk.rect.cx);  // against its buddy
  EXPECT_EQ(spin.rect.y, walk.rect.y);
  EXPECT_EQ(spin.rect.cy, walk.rect.cy);
  EXPECT_NE(spin.style & style::kAutoBuddy, 0u);

  // Stacked group boxes take the column's width.
  EXPECT_EQ(Find(dialog, 10).rect.cx, Find(dialog, 20).rect.cx);
  EXPECT_NE(Find(dialog, 21).style & style::kTabStop, 0u);  // the group's first radio
  EXPECT_EQ(Find(dialog, 22).style & style::kTabStop, 0u);

  // OK and Cancel end at the right margin, side by side, at least the
  // standard button width.
  const auto& ok = Find(dialog, platform::IDOK);
  const auto& cancel = Find(dialog, platform::IDCANCEL);
  EXPECT_EQ(cancel.rect.x + cancel.rect.cx, dialog.rect.cx - L::kMargin);
  EXPECT_EQ(ok.rect.x + ok.rect.cx + L::kGap, cancel.rect.x);
  EXPECT_EQ(ok.rect.y, cancel.rect.y);
  EXPECT_GE(ok.rect.cx, L::kMinButtonWidth);
  EXPECT_EQ(ok.rect.cy, L::kButtonHeight);

  // The combo box and its button share a row, centred.
  EXPECT_NEAR(CentreY(Find(dialog, 24)), CentreY(Find(dialog, 25)), 1);
}

TEST(TemplateLayoutTest, TextWidthsCountWhatIsShown) {
  struct Case {
    std::string text;
    int characters;
  };
  for (const Case& c : std::vector<Case>{{"", 0},
                                         {"OK", 2},
                                         {"&Open...", 7},
                                         {"Save && Quit", 11},
                                         {"a\tb", 10},
                                         {"r\xC3\xA9sum\xC3\xA9", 6},
                                         {"one\nlonger line", 11}}) {
    EXPECT_EQ(L::TextWidth(c.text), (c.characters * 9 + 1) / 2 + 1) << c.text;
  }
}

// A window whose caption is longer than its content is widened so that the
// title bar shows the caption beside its buttons; its right-aligned rows and
// the group alone in its row follow the wider edge. A form in a pane has no
// title bar and keeps its width.
TEST(TemplateLayoutTest, AWindowIsWideEnoughForItsCaption) {
  const std::string caption = "Category Trait Anlysis Method Selection";
  L dialog(1, caption);
  dialog.Group(-1, "Select one").Radio(10, "One").EndGroup();
  dialog.Row().RightAligned().Button(platform::IDOK, "OK");
  const ui::DialogTemplate built = dialog.Build();
  EXPECT_GE(built.rect.cx, L::TextWidth(caption) + L::kTitleBarButtons);
  const ui::ControlTemplate& ok = Find(built, platform::IDOK);
  EXPECT_EQ(ok.rect.x + ok.rect.cx, built.rect.cx - L::kMargin);
  EXPECT_EQ(built.controls[0].rect.x + built.controls[0].rect.cx, built.rect.cx - L::kMargin);

  L form(2, caption, style::kChild);
  form.Button(platform::IDOK, "OK");
  EXPECT_EQ(form.Build().rect.cx, L::kMinButtonWidth + 2 * L::kMargin);
}

TEST(TemplateLayoutTest, MistakesInTheLayoutAreReported) {
  L spin_first(1, "");
  EXPECT_THROW(spin_first.Spin(2), std::logic_error);
  L open_group(1, "");
  open_group.Group(2, "Open");
  EXPECT_THROW(open_group.Build(), std::logic_error);
  EXPECT_THROW(open_group.EndColumn(), std::logic_error);
  L no_group(1, "");
  EXPECT_THROW(no_group.EndGroup(), std::logic_error);
}

}  // namespace
}  // namespace resources
