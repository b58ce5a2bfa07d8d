// The Select Trait for MIM Analysis dialog through the shell's request, in
// each of its uses: a quantitative trait (with the branch buttons by data
// set), a category trait, and the two Design III steps.

#include "app/mim/select_trait_for_mim_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "../workbench_fixture.h"
#include "app/shell/shell_requests.h"
#include "dataset/source_data.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

using TraitSelectDlg = CMimTraitSelectDlg;
using Request = MimTraitSelectRequest;

// Fixture that opens the dialog by sending a request to the shell, as the program's own windows
// would. Each test reads two results: the controls as they stood on opening, returned by Open, and
// the answer that the dialog wrote back into the request.
class SelectTraitForMimTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    RegisterMimTraitSelectDialog(ShellWindows());
    // Two traits, one other trait.
    loaded_ = LoadMcdText(BackcrossText());
    // A fatal failure in SetUp makes gtest skip the test body, so the tests may dereference
    // loaded_.data without a check.
    ASSERT_EQ(loaded_.result, 1) << loaded_.Failure();
  }

  // What the dialog showed when it opened, and how the script closed it.
  struct Shown {
    std::string title;
    std::vector<std::string> entries;
    // -1 matches no list entry, so a handler that never ran cannot pass for a selection of the
    // first trait.
    int selected = -1;
    bool multiTrait = false;
    bool eqtl = false;
    bool precision = false;
    bool adjustW = false;
    std::string okText;
  };
  // Records the controls before it calls `close`, so Shown holds the opening state whatever the
  // script then chooses. `close` must end the dialog; the outcome is left in `request`.
  Shown Open(Request& request, const std::function<void(TraitSelectDlg&)>& close) {
    Shown shown;
    // Scripted before the request is opened, because the modal dialog runs within that call; the
    // captured references stay valid for the same reason.
    script.OnModal<TraitSelectDlg>(resources::kMimTraitSelectDialog, [&](TraitSelectDlg& dialog) {
      shown.title = dialog.Text();
      platform::ui::ComboBox& list = dialog.Combo(TraitSelectDlg::kTraitList);
      shown.entries = Entries(list);
      shown.selected = list.GetCurSel();
      shown.multiTrait = dialog.Item(TraitSelectDlg::kMultiTraitMim).IsEnabled();
      shown.eqtl = dialog.Item(TraitSelectDlg::kEqtlMim).IsEnabled();
      // One radio button, the last that these tests use, stands for the whole precision group.
      shown.precision = dialog.Item(TraitSelectDlg::kPrecisionRadios[2]).IsEnabled();
      shown.adjustW = dialog.Item(TraitSelectDlg::kAdjustW).IsEnabled();
      shown.okText = dialog.ItemText(platform::IDOK);
      close(dialog);
    });
    // The request only borrows the data set; loaded_ keeps it alive for the whole test.
    request.data = loaded_.data.get();
    EXPECT_TRUE(ShellWindows().Open(request));
    return shown;
  }

  LoadedMcd loaded_;
};

TEST_F(SelectTraitForMimTest, AQuantitativeTraitWithTheBranchesTheDataSetAllows) {
  Request request;
  Shown shown = Open(request, [](TraitSelectDlg& dialog) {
    // List indexes count from 0, so this is the second trait, and request.trait comes back as 1.
    dialog.Combo(TraitSelectDlg::kTraitList).Choose(1);
    dialog.Press(TraitSelectDlg::kEqtlMim);
  });
  EXPECT_EQ(shown.title, "Select a Quantitative Trait for MIM Analysis");
  EXPECT_EQ(shown.entries, (std::vector<std::string>{loaded_.data->m_traits[0].m_name,
                                                     loaded_.data->m_traits[1].m_name}));
  EXPECT_EQ(shown.selected, 0);
  EXPECT_TRUE(shown.multiTrait && shown.eqtl);
  EXPECT_FALSE(shown.precision || shown.adjustW);
  EXPECT_EQ(shown.okText, "MIM...");
  // The branch still ends with OK and the chosen trait.
  EXPECT_EQ(request.ending, Request::kEqtlMim);
  EXPECT_EQ(request.trait, 1);

  // With half_sib set, the eQTL branch is closed while the multi-trait branch stays open.
  Request halfSib{.half_sib = 1};
  shown = Open(halfSib, [](TraitSelectDlg& dialog) { dialog.Press(TraitSelectDlg::kMultiTraitMim); });
  EXPECT_TRUE(shown.multiTrait);
  EXPECT_FALSE(shown.eqtl);
  EXPECT_EQ(halfSib.ending, Request::kMultiTraitMim);

  Request category{.mode = Request::kCategory};
  shown = Open(category, [](TraitSelectDlg& dialog) { dialog.Press(platform::IDCANCEL); });
  EXPECT_EQ(shown.title, "Select a Category Trait for MIM Analysis");
  // In category mode the list is filled from m_otherTraits, not m_traits.
  EXPECT_EQ(shown.entries, (std::vector<std::string>{loaded_.data->m_otherTraits[0].m_name}));
  EXPECT_FALSE(shown.multiTrait || shown.eqtl);
  EXPECT_EQ(category.ending, Request::kCancelled);
}

TEST_F(SelectTraitForMimTest, TheDesignIIIStepsChooseB1WithItsPrecisionThenB2) {
  Request first{.mode = Request::kDesignIIIFirst};
  Shown shown = Open(first, [](TraitSelectDlg& dialog) {
    dialog.Button(TraitSelectDlg::kPrecisionRadios[2]).Click();  // "1.0-e-5"
    dialog.Combo(TraitSelectDlg::kTraitList).Choose(1);
    dialog.Press(platform::IDOK);
  });
  EXPECT_EQ(shown.title, "Select a Trait as B1 of Design III for MIM Analysis");
  EXPECT_TRUE(shown.precision && shown.adjustW);
  EXPECT_FALSE(shown.multiTrait || shown.eqtl);
  EXPECT_EQ(shown.okText, "OK");
  EXPECT_EQ(first.ending, Request::kMim);
  EXPECT_EQ(first.trait, 1);
  EXPECT_EQ(first.precision, 2);
  // The script never touches the adjust box, so 1 is the answer of a box left as it opened.
  EXPECT_EQ(first.adjust_w, 1);

  // B1 was the last trait: the B2 step falls back to the first.
  Request second{.mode = Request::kDesignIIISecond, .trait = first.trait + 1};
  shown = Open(second, [](TraitSelectDlg& dialog) { dialog.Press(platform::IDOK); });
  EXPECT_EQ(shown.title, "Select a Trait as B2 of Design III for MIM Analysis");
  // The request asked for trait 1 + 1 = 2, but the two entries have indexes 0 and 1.
  EXPECT_EQ(shown.selected, 0);
  EXPECT_FALSE(shown.precision || shown.adjustW || shown.multiTrait || shown.eqtl);
  EXPECT_EQ(shown.okText, "DIII MIM");
  // OK without a choice writes the fallback selection back over the 2 that was passed in.
  EXPECT_EQ(second.trait, 0);
}

}  // namespace
