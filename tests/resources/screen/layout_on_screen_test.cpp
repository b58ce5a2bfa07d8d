/*
 * Shows two templates in real wxWidgets windows and compares the widgets with the layout's model:
 * texts fit, nothing overlaps, and a tall form scrolls. The GUI session is started and both
 * templates are registered before the tests run, because the windows name their templates by id.
 * Each test shows a window, lets pending events settle, measures the widgets it reaches through
 * Mirror, saves a picture and destroys the window.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "every_kind.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/resources.h"
#include "platform/ui/rich_edit.h"
#include "platform/ui/tree_control.h"
#include "platform/ui/view.h"
#include "platform/wx/gui_session.h"
#include "platform/wx/mirror.h"
#include "resources/template_layout.h"

namespace resources {
namespace {

namespace ui = platform::ui;
namespace style = platform::ui::style;
using platform::wx::Mirror;

// Points at the session that is a local of main, set before the tests start; Settle dereferences
// it without a check.
platform::wx::GuiSession* session = nullptr;

constexpr int kTallForm = 520;

// Lets the display map, lay out and paint what was shown.
void Settle() {
  // Ten rounds with pauses of 20 ms, at least 200 ms in all, so that events raised by an earlier
  // round are handled in a later one.
  for (int round = 0; round < 10; ++round) {
    session->ProcessPendingEvents();
    wxMilliSleep(20);
  }
}

std::string Screenshot(const std::string& name) {
  std::string path = std::string(VELTRIX_SCREENSHOT_DIR) + "/" + name;
  platform::wx::ScreenshotInfo shot = platform::wx::SaveScreenshot(path);
  EXPECT_TRUE(shot.saved) << path;
  // An unpainted window has few colours, so more than eight are required. EXPECT lets the test
  // carry on and destroy its window.
  EXPECT_GT(shot.distinct_colours, 8) << path << " is blank";
  return path;
}

// A form three groups tall: more than its pane shows.
ui::DialogTemplate TallForm() {
  TemplateLayout form(kTallForm, "", style::kChild);
  for (int group = 0; group < 3; ++group) {
    // Ids start at 1100, 1200 and 1300: edits at base + 1 to 6, checks at base + 50 to 55, the
    // button at base + 90. The scrolling test relies on this for 1390.
    int base = 1100 + 100 * group;
    form.Group(base, "Group " + std::to_string(group + 1));
    for (int row = 0; row < 6; ++row) {
      form.Label("Parameter " + std::to_string(row + 1) + ":", 60)
          .Edit(base + 1 + row, 60)
          .Check(base + 50 + row, "Use it");
      // After the sixth line this opens the row that holds the button.
      form.Row();
    }
    form.Button(base + 90, "Apply...").EndGroup().Row();
  }
  return form.Build();
}

// The text controls whose natural size the toolkit fixes (an empty static is
// a frame or a picture).
bool TextBearing(ui::ControlKind kind) {
  using K = ui::ControlKind;
  return kind == K::kStatic || kind == K::kPushButton || kind == K::kCheckBox ||
         kind == K::kRadioButton || kind == K::kLinkLabel;
}

TEST(LayoutOnScreenTest, EveryKindOfControlKeepsItsNaturalSizeAndNothingOverlaps) {
  class Gallery : public ui::Dialog {
   public:
    Gallery() : ui::Dialog(500) {}
    bool OnInitDialog() override {
      Edit(11).SetText("tomato F2");
      Edit(12).SetText("2.0");
      CheckItem(14);
      CheckItem(22);
      for (const char* name : {"All Chromosomes", "Chr1 -- D1M3"}) Combo(24).AddString(name);
      Combo(24).SetCurSel(1);
      for (const char* trait : {"height", "weight", "yield"}) List(30).AddString(trait);
      ui::TreeItem sources = Tree(31).InsertItem("Source Files");
      Tree(31).InsertItem("cross.mcd", sources);
      // The child is inserted first, since an item without children has nothing to expand.
      Tree(31).Expand(sources);
      Progress(32).SetPos(60);
      Rich(33).SetContent("#FileID 1\r\n-chromosomes 3\r\n");
      Grid(34).SetRows(3);
      Grid(34).SetCols(3);
      Grid(34).SetTextMatrix(0, 1, "Trait");
      return true;
    }
  } gallery;
  gallery.CreateModeless();
  gallery.Show();
  Settle();

  std::vector<wxWindow*> widgets;
  for (ui::Window* child : gallery.Children()) {
    auto* control = dynamic_cast<ui::Control*>(child);
    wxWindow* widget = Mirror::Get().WidgetOf(*child);
    ASSERT_NE(widget, nullptr);
    widgets.push_back(widget);
    // A child that is no control has no kind or text to check, but its widget already counts in
    // the overlap test.
    if (control == nullptr) continue;
    SCOPED_TRACE("control " + std::to_string(control->Id()) + " \"" + control->Text() + "\"");
    wxSize best = widget->GetBestSize();
    wxSize size = widget->GetSize();
    if (TextBearing(control->Kind()) && !control->Text().empty()) {
      EXPECT_LE(best.x, size.x);
      EXPECT_LE(best.y, size.y);
    }
    // Only the height is compared here: the width comes from the template, such as 30 for edit 12,
    // whatever the text needs.
    if (control->Kind() == ui::ControlKind::kEdit ||
        control->Kind() == ui::ControlKind::kComboBox) {
      EXPECT_LE(best.y, size.y);
    }
  }
  for (std::size_t i = 0; i < widgets.size(); ++i)
    for (std::size_t j = i + 1; j < widgets.size(); ++j) {
      wxRect a = widgets[i]->GetRect();
      wxRect b = widgets[j]->GetRect();
      bool box = dynamic_cast<wxStaticBox*>(widgets[i]) || dynamic_cast<wxStaticBox*>(widgets[j]);
      // A group box may hold its members whole; a box that only partly crosses another widget
      // still fails.
      if (box && (a.Contains(b) || b.Contains(a))) continue;
      EXPECT_FALSE(a.Intersects(b)) << "widgets " << i << " and " << j;
    }
  Screenshot("every-kind.png");
  gallery.Destroy();
}

TEST(LayoutOnScreenTest, AFormTallerThanItsPaneScrolls) {
  class Form : public ui::FormView {
   public:
    Form() : ui::FormView(kTallForm) {}
  };
  ui::Frame frame;
  frame.SetText("Scrolled Form");
  // The frame is much lower than the three groups, which forces the pane to scroll.
  frame.SetRect({0, 0, 620, 320});
  frame.Create();
  auto& form = static_cast<Form&>(frame.SetClient(std::make_unique<Form>()));
  frame.Show();
  Settle();
  EXPECT_TRUE(form.Scrolls());
  auto* pane = dynamic_cast<wxScrolledWindow*>(Mirror::Get().WidgetOf(form));
  ASSERT_NE(pane, nullptr);
  // The virtual size is the form's, widened to the pane.
  EXPECT_EQ(pane->GetVirtualSize().y, form.ContentSize().cy);
  EXPECT_GE(pane->GetVirtualSize().x, form.ContentSize().cx);
  EXPECT_TRUE(pane->HasScrollbar(wxVERTICAL));

  // 1390 is 1100 + 2 * 100 + 90.
  ui::Window& apply = *form.FindChild(1390);  // in the last group
  wxWindow* apply_widget = Mirror::Get().WidgetOf(apply);
  // wxWidgets gives a child's position relative to the visible client area, so it equals the
  // form's own position only while the pane is unscrolled.
  int at_top = apply_widget->GetPosition().y;
  EXPECT_GT(at_top, pane->GetClientSize().y);  // below the pane at first
  // Counted in scroll units and past the end of the form; wxWidgets stops at the last position.
  pane->Scroll(0, 1000);                        // to the bottom
  Settle();
  EXPECT_GT(pane->GetViewStart().y, 0);
  EXPECT_LT(apply_widget->GetPosition().y, pane->GetClientSize().y);
  EXPECT_EQ(apply.GetRect().top, at_top);  // the model keeps the form's own positions

  // A control the program moves lands where the form says, scrolled or not.
  ui::Rect rect = apply.GetRect();
  // Moved 40 to the right at the same size, while the pane is still scrolled to the bottom.
  apply.SetRect({rect.left + 40, rect.top, rect.right + 40, rect.bottom});
  EXPECT_EQ(apply_widget->GetPosition(), pane->CalcScrolledPosition(wxPoint(rect.left + 40, rect.top)));
  // Half way down for the picture: the first group cut off at the top.
  pane->Scroll(0, pane->GetViewStart().y / 2);
  Settle();
  Screenshot("scrolled-form.png");
  frame.Destroy();
}

}  // namespace
}  // namespace resources

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Comes after InitGoogleTest, which takes its own flags out of argv, and lives until main
  // returns, so it outlasts the tests.
  platform::wx::GuiSession gui(argc, argv);
  resources::session = &gui;
  platform::ui::AppResources().Add(resources::EveryKind());
  platform::ui::AppResources().Add(resources::TallForm());
  return RUN_ALL_TESTS();
}
