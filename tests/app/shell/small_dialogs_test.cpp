/*
 * Drives six small modal dialogs and the folder picker without a screen. A test fills a dialog's
 * public members, registers a handler with the script for the dialog's resource id, and calls
 * DoModal, which runs that handler as the user. Checks then compare the return value, the members
 * the dialog wrote back and the message boxes the script recorded. Handlers and queued answers
 * must therefore be in place before DoModal or Browse is called.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../foundation/in_scratch_folder.h"
#include "app/data_set/trait_view_range_dlg.h"
#include "app/scan/other_trait_select_dlg.h"
#include "app/shell/folder_picker.h"
#include "app/shell/string_edit_dlg.h"
#include "app/shell/title_text_dlg.h"
#include "app/shell/working_dir_dlg.h"
#include "dataset/source_data.h"
#include "platform/current_directory.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/headless_script.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SmallDialogsTest : public InScratchFolder {
 protected:
  // The handlers are matched to dialogs by resource id, so the resources are registered before a
  // test body runs.
  void SetUp() override {
    InScratchFolder::SetUp();
    resources::RegisterAll();
  }
  // Shared by a whole test: its message box texts add up over the test and are not cleared between
  // steps.
  ui::test::Script script;
};

TEST_F(SmallDialogsTest, TheWorkingDirectoryChangesOnlyThroughTheBrowserAndOnlyToAFolderThatExists) {
  // Only "next" is created. "gone" stays a mere name, which is what makes the first OK fail.
  std::filesystem::create_directories(folder().File("next"));
  CWorkingDirDlg dlg;
  dlg.m_dir = folder().File("gone");
  script.OnModal(resources::kWorkingDirDialog, [&](ui::Dialog& d) {
    EXPECT_EQ(d.ItemText(CWorkingDirDlg::kDirectoryEdit), folder().File("gone"));
    // Type returns false because the edit takes no typing; the path can change only through the
    // Modify button.
    EXPECT_FALSE(d.Edit(CWorkingDirDlg::kDirectoryEdit).Type("/tmp"));
    d.Press(platform::IDOK);  // the folder does not exist: the dialog stays
    EXPECT_TRUE(static_cast<ui::Dialog&>(d).IsOpen());
    EXPECT_TRUE(d.Edit(CWorkingDirDlg::kDirectoryEdit).HasFocus());
    d.Press(CWorkingDirDlg::kModifyButton);  // cancelled: unchanged
    d.Press(CWorkingDirDlg::kModifyButton);
    EXPECT_EQ(d.ItemText(CWorkingDirDlg::kDirectoryEdit), folder().File("next"));
    d.Press(platform::IDOK);
  });
  // The answers are used up in order: the first press of Modify gets the cancel, the second gets
  // "next". Swapped, the cancel would come last and the check between the presses and the final OK
  // would no longer test it.
  script.Backend().QueueFolderAnswer(std::nullopt);
  script.AnswerFolder(folder().File("next"));
  EXPECT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_EQ(dlg.m_dir, folder().File("next"));
  // OK does more than fill m_dir: it also makes the folder the current directory of the process.
  EXPECT_EQ(platform::CurrentDirectory(), folder().File("next"));
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(" The specified directory cannot be found.  "));

  // The picker takes folders of the file system only.
  CFolderPicker picker;
  script.AnswerFolder(folder().File("no such folder"));
  // A folder that does not exist counts as no choice: Browse returns 0 and m_path stays empty.
  EXPECT_EQ(picker.Browse(), 0);
  EXPECT_EQ(picker.m_path, "");
}

TEST_F(SmallDialogsTest, TheStringEditDialogNamesItsTextInTheCaption) {
  CStringEditDlg dlg;
  dlg.m_title = "Trait Selection";
  dlg.m_text = "1-3";
  script.OnModal(resources::kStringEditDialog, [](ui::Dialog& d) {
    EXPECT_EQ(d.Text(), "String Edit Dialog (Trait Selection)");
    EXPECT_EQ(d.ItemText(CStringEditDlg::kTextEdit), "1-3");
    // The edit holds several lines, and the line break must come back in m_text as the same
    // "\r\n".
    d.Edit(CStringEditDlg::kTextEdit).Type("1-3\r\n7");
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_EQ(dlg.m_text, "1-3\r\n7");
}

TEST_F(SmallDialogsTest, TheTraitRangeKeepsAtMost120TraitsApartAsTheNumbersAreTyped) {
  CTraitViewRangeDlg dlg;
  dlg.m_total = 150;
  dlg.m_from = 1;
  dlg.m_to = 120;
  script.OnModal(resources::kTraitViewRangeDialog, [](ui::Dialog& d) {
    EXPECT_EQ(d.ItemText(CTraitViewRangeDlg::kInfoText),
              "The total trait number is 150 and max number of traits for view is 120");
    d.Edit(CTraitViewRangeDlg::kFromEdit).Type("500");
    // The last number follows the first at a distance of 120: 500 + 120 = 620.
    EXPECT_EQ(d.ItemText(CTraitViewRangeDlg::kToEdit), "620");
    d.Edit(CTraitViewRangeDlg::kToEdit).Type("1000");
    // 1000 is more than 120 above 500, so it is pulled back to 620 at once, without a message.
    EXPECT_EQ(d.ItemText(CTraitViewRangeDlg::kToEdit), "620");
    // A last number below the first, typed last, stays.
    d.Edit(CTraitViewRangeDlg::kToEdit).Type("300");
    EXPECT_EQ(d.ItemText(CTraitViewRangeDlg::kToEdit), "300");
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), platform::IDOK);
  // The pair is handed back as typed, neither swapped nor adjusted on OK.
  EXPECT_EQ(dlg.m_from, 500);
  EXPECT_EQ(dlg.m_to, 300);
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
}

TEST_F(SmallDialogsTest, TraitNumbersOutsideTheRangeAreRefusedAndTheDialogStays) {
  CTraitViewRangeDlg dlg;
  script.OnModal(resources::kTraitViewRangeDialog, [this](ui::Dialog& d) {
    d.Edit(CTraitViewRangeDlg::kFromEdit).Type("0");  // refused on OK, not as it is typed
    EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
    d.Press(platform::IDOK);
    EXPECT_TRUE(static_cast<ui::Dialog&>(d).IsOpen());
    d.Edit(CTraitViewRangeDlg::kFromEdit).Type("5");
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_EQ(dlg.m_from, 5);
  // Typing 5 as the first number leaves the last one at 5 + 120 = 125, though the test never types
  // it.
  EXPECT_EQ(dlg.m_to, 125);
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("From trait number: \"0\" is not a whole number from 1 to 30000."));
}

TEST_F(SmallDialogsTest, TheOtherTraitListNumbersEveryOtherTrait) {
  CSourceData data(10, 1, 2);
  // The count and the vector are separate members, so both are set to 12 to agree.
  data.m_otherTraitCount = 12;
  data.m_otherTraits.resize(12);
  for (int k = 0; k < 12; ++k) data.m_otherTraits[k].m_name = "ot" + std::to_string(k + 1);
  COtherTraitSelectDlg dlg;
  dlg.m_pData = &data;
  dlg.m_list = "2";
  script.OnModal(resources::kOtherTraitSelectDialog, [](ui::Dialog& d) {
    EXPECT_EQ(d.ItemText(COtherTraitSelectDlg::kGroupBox),
              "Other Traits selection (total otraits = 12)");
    EXPECT_EQ(d.ItemText(COtherTraitSelectDlg::kListEdit), "2");
    // Shows the numbered list in a message box, which makes it the first recorded text; the
    // refusal of "1.5" becomes the second.
    d.Press(COtherTraitSelectDlg::kListButton);
    // Read whole: "1.5" chose other trait 1; refused, the dialog stays open.
    d.Edit(COtherTraitSelectDlg::kListEdit).Type("2, 1.5");
    d.Press(platform::IDOK);
    d.Edit(COtherTraitSelectDlg::kListEdit).Type("1, 10-12");
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_EQ(dlg.m_list, "1, 10-12");
  const std::vector<std::string> shown = script.MessageBoxTexts();
  // An assertion, because the checks below index both texts.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1],
            "Other traits: \"1.5\" is not a whole number, nor two joined by a hyphen (\"10-12\").");
  // The number is right-aligned in three places ("  1", " 12"), and five spaces follow the name
  // whatever its length.
  EXPECT_THAT(shown[0], ::testing::StartsWith("  1 -------- ot1     \r\n  2 -------- ot2     \r\n"));
  EXPECT_THAT(shown[0], ::testing::EndsWith(" 12 -------- ot12     \r\n"));
  // One line end for each of the 12 traits, so there is no heading or closing line.
  EXPECT_EQ(std::count(shown[0].begin(), shown[0].end(), '\n'), 12);
}

TEST_F(SmallDialogsTest, TheTitleTextDialogShowsTheCallersCaptionAndPromptAndEscCancels) {
  CTitleTextDlg dlg;
  dlg.m_caption = "Trait Name";
  dlg.m_prompt = "New name of trait 2 :";
  dlg.m_text = "weight";
  script.OnModal(resources::kTitleTextDialog, [](ui::Dialog& d) {
    EXPECT_EQ(d.Text(), "Trait Name");
    EXPECT_EQ(d.ItemText(CTitleTextDlg::kPromptText), "New name of trait 2 :");
    EXPECT_EQ(d.ItemText(CTitleTextDlg::kTextEdit), "weight");
    d.Edit(CTitleTextDlg::kTextEdit).Type("body weight");
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_EQ(dlg.m_text, "body weight");

  CTitleTextDlg cancelled;
  // Registering the same dialog id again replaces the handler above; its caption checks would fail
  // for this dialog, which has no caption set.
  script.OnModal(resources::kTitleTextDialog, [](ui::Dialog& d) {
    d.Edit(CTitleTextDlg::kTextEdit).Type("dropped");
    d.Press(platform::IDCANCEL);
  });
  EXPECT_EQ(cancelled.DoModal(), platform::IDCANCEL);
  // Cancel leaves the member as it was before the dialog opened, here empty.
  EXPECT_EQ(cancelled.m_text, "");
}

}  // namespace
