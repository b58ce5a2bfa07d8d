/*
 * Checks when pumping the message loop paints a window, and in what order. The fixture puts a form
 * into a frame and attaches a document; UpdateAllViews marks the form as invalid, and the next
 * pump paints it, which is when the form copies the document's state into its controls. Counting
 * the paints tells a pump that painted from one that had nothing to do.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/document.h"
#include "platform/ui/frame.h"
#include "platform/ui/headless_script.h"
#include "sample_templates.h"

namespace platform::ui {
namespace {

using namespace sample;
using ::testing::ElementsAre;

class SummaryDocument : public Document {
 public:
  bool loaded = false;
  int populations = 1;
};

// A form that, like the data summary, refreshes its controls whenever it is
// painted: the choice of population returns to the first on every paint.
class SummaryForm : public FormView {
 public:
  SummaryForm() : FormView(kFormTemplate) {}
  void OnDraw(Canvas& canvas) override {
    ++paints;
    // Relies on a SummaryDocument being attached before the first paint, as SetUp does; the cast
    // is unchecked.
    auto* document = static_cast<SummaryDocument*>(GetDocument());
    EnableItem(1011, document->loaded);
    population = 0;
    SetItemText(1199, document->loaded ? "Population - 1 of " +
                                             std::to_string(document->populations)
                                       : "");
    // Draws the control's text, not the document's, so the recorded picture also shows that the
    // control was refreshed first.
    canvas.TextOut(7, 60, ItemText(1199));
  }
  int population = 0;
  int paints = 0;
};

class HeadlessPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSampleTemplates();
    frame.SetRect({0, 0, 800, 600});
    frame.Create();
    // The frame owns the form; the fixture keeps a plain pointer, valid while the frame keeps its
    // client.
    form = &static_cast<SummaryForm&>(frame.SetClient(std::make_unique<SummaryForm>()));
    form->SetDocument(&document);
  }

  test::Script script;
  // Declared before the frame and so destroyed after it: the document outlives the form that
  // points to it.
  SummaryDocument document;
  Frame frame;
  SummaryForm* form = nullptr;
};

TEST_F(HeadlessPaintTest, PumpingPaintsWhatNeedsItAndTheTestSeesTheRefresh) {
  script.PumpUntilIdle();  // the new form is painted once
  EXPECT_EQ(form->paints, 1);
  EXPECT_FALSE(form->Item(1011).IsEnabled());

  document.loaded = true;
  document.populations = 3;
  document.UpdateAllViews(nullptr);  // the views invalidate themselves
  EXPECT_EQ(form->paints, 1);        // nothing is painted before the loop runs
  script.PumpUntilIdle();
  EXPECT_EQ(form->ItemText(1199), "Population - 1 of 3");
  EXPECT_TRUE(form->Item(1011).IsEnabled());
  auto picture = script.LastPicture(*form);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->size, (Size{800, 600}));
  ASSERT_EQ(picture->ops.size(), 1u);
  EXPECT_EQ(picture->ops[0].text, "Population - 1 of 3");

  script.PumpUntilIdle();  // nothing invalid: no paint
  EXPECT_EQ(form->paints, 2);

  // Covered and uncovered: painted again, and back to the first population.
  form->population = 2;
  form->Show(false);
  form->Invalidate();
  script.PumpUntilIdle();  // hidden: not painted
  EXPECT_EQ(form->paints, 2);
  form->Show(true);
  script.PumpUntilIdle();
  EXPECT_EQ(form->paints, 3);
  EXPECT_EQ(form->population, 0);
}

TEST_F(HeadlessPaintTest, ChildrenArePaintedAfterTheirParentsAndModalDialogsBeforeTheirScript) {
  std::vector<std::string> order;
  class Painted : public Window {
   public:
    Painted(std::string name, std::vector<std::string>& order)
        : name_(std::move(name)), order_(order) {}
    void OnPaint(Canvas&) override { order_.push_back(name_); }

   private:
    std::string name_;
    std::vector<std::string>& order_;
  };
  // Both windows write to the same list, so its order is the order of painting.
  Painted parent("parent", order);
  parent.AddChild(std::make_unique<Painted>("child", order));
  parent.Create();
  script.PumpUntilIdle();
  EXPECT_THAT(order, ElementsAre("parent", "child"));

  class Preview : public Dialog {
   public:
    Preview() : Dialog(kSampleDialog) {}
    // The text is changed only by painting, so a script that reads "painted" must have run after
    // the paint.
    void OnPaint(Canvas&) override { SetItemText(kName, "painted"); }
  } preview;
  std::string seen;
  script.OnModal(kSampleDialog, [&](Dialog& dialog) {
    seen = dialog.ItemText(kName);
    dialog.Press(IDCANCEL);
  });
  preview.DoModal();
  EXPECT_EQ(seen, "painted");
}

}  // namespace
}  // namespace platform::ui
