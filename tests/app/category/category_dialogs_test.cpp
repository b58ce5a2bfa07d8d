// The method dialog of the Category Trait command and the multi-location
// test dialog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../foundation/in_scratch_folder.h"
#include "app/category/category_method_dlg.h"
#include "app/category/multi_location_test_dlg.h"
#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/headless_script.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::HasSubstr;

// Drives two modal dialogs without a screen. Each test first queues a handler with the script,
// then opens the dialog; the handler plays the user while the dialog is up, and its last press
// ends it. Results are read from the request after the dialog returns, or from the dialog's own
// items inside the handler.
class CategoryDialogs : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    resources::RegisterAll();
  }
  ui::test::Script script;
};

// The method the request gets: interval mapping (1) unless MIM (3) is
// chosen, none (-1) after Cancel.
TEST_F(CategoryDialogs, MethodDialogOffersIntervalMappingAndMim) {
  struct Case {
    int radio;  // 0: press the button at once
    int button;
    int expected;
  };
  WindowRegistry registry;
  RegisterCategoryMethodDialog(registry);
  // The third row picks radio 1109 and then cancels: it must give -1, not 3, so a cancelled choice
  // is not kept.
  for (const Case& c : {Case{0, platform::IDOK, 1}, Case{1109, platform::IDOK, 3},
                        Case{1109, platform::IDCANCEL, -1}, Case{0, platform::IDCANCEL, -1}}) {
    // Set anew on each pass, before Open, because the handler reads this pass's `c` by reference.
    script.OnModal(resources::kCategoryMethodDialog, [&](ui::Dialog& d) {
      EXPECT_EQ(d.Text(), "Category Trait Anlysis Method Selection");
      EXPECT_TRUE(d.IsChecked(1019));
      for (int disabled : {1016, 1018}) EXPECT_FALSE(d.Item(disabled).IsEnabled());
      if (c.radio != 0) d.Button(c.radio).Click();
      d.Press(c.button);
    });
    CategoryMethodRequest request;
    ASSERT_TRUE(registry.Open(request));
    EXPECT_EQ(request.choice, c.expected) << "radio " << c.radio << ", button " << c.button;
  }
}

TEST_F(CategoryDialogs, TestDialogSaysWhyTheRunCannotStart) {
  CTestDlg dialog;
  // The test writes no recmap.txt, so the outcome, empty at first, must name that file after
  // kTest.
  script.OnModal(resources::kMultiLocationTestDialog, [](ui::Dialog& d) {
    EXPECT_EQ(d.ItemText(CTestDlg::kOutcome), "");
    d.Press(CTestDlg::kTest);
    EXPECT_THAT(d.ItemText(CTestDlg::kOutcome), HasSubstr("recmap.txt"));
    d.Press(platform::IDOK);
  });
  dialog.DoModal();
}

}  // namespace
