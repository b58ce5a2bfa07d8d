#include "platform/headless_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/launcher.h"
#include "platform/message_box.h"

namespace platform {
namespace {

class HeadlessServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessDesktop().Reset(); }
  void TearDown() override { HeadlessDesktop().Reset(); }
};

TEST_F(HeadlessServicesTest, MessageBoxesAreRecordedAndAnsweredFromTheScript) {
  HeadlessDesktop().QueueAnswer(IDNO);
  EXPECT_EQ(MessageBox("Overwrite?", "Veltrixpad", MB_YESNO | MB_ICONQUESTION), IDNO);
  // With the script empty, a box answers with its first button.
  EXPECT_EQ(MessageBox("Again?", "Veltrixpad", MB_YESNOCANCEL), IDYES);
  EXPECT_EQ(MessageBox("Done"), IDOK);
  EXPECT_EQ(MessageBox("Retry?", "x", MB_RETRYCANCEL), IDRETRY);

  auto boxes = HeadlessDesktop().MessageBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, "Overwrite?");
  EXPECT_EQ(boxes[0].style, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(boxes[2].caption, "Veltrixpad");
}

TEST_F(HeadlessServicesTest, TextEditorCommandIsAnArgumentVector) {
  ::setenv("VISUAL", "myedit", 1);
  EXPECT_THAT(TextEditorCommand("/tmp/a b;rm x.txt"),
              ::testing::ElementsAre("myedit", "/tmp/a b;rm x.txt"));
  // An editor setting with arguments is split on blanks, never given to a shell.
  ::setenv("VISUAL", "  emacsclient\t-n  ", 1);
  EXPECT_THAT(TextEditorCommand("my notes.txt"),
              ::testing::ElementsAre("emacsclient", "-n", "my notes.txt"));
  ::setenv("VISUAL", "code --wait $(rm x)", 1);
  EXPECT_THAT(TextEditorCommand("f"), ::testing::ElementsAre("code", "--wait", "$(rm", "x)", "f"));
  // A blank setting counts as none.
  ::setenv("VISUAL", " ", 1);
  ::setenv("EDITOR", "ed2", 1);
  EXPECT_THAT(TextEditorCommand("f"), ::testing::ElementsAre("ed2", "f"));
  ::unsetenv("VISUAL");
  ::unsetenv("EDITOR");
  EXPECT_THAT(TextEditorCommand("f"), ::testing::ElementsAre("xdg-open", "f"));

  EXPECT_TRUE(OpenInTextEditor("notes.txt"));
  ASSERT_EQ(HeadlessDesktop().Launched().size(), 1u);
  EXPECT_EQ(HeadlessDesktop().Launched()[0].back(), "notes.txt");
  EXPECT_FALSE(LaunchProgram({}));
}

}  // namespace
}  // namespace platform
