/*
 * Checks that message boxes on the headless desktop take queued answers first, then their default
 * button, and are recorded in order.
 */
#include "platform/headless_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/message_box.h"

namespace platform {
namespace {

class HeadlessServicesTest : public ::testing::Test {
 protected:
  // The desktop is shared by all tests, so answers or boxes left over would leak into the next
  // one.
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
  // Box 2 was shown without a caption and got the default.
  EXPECT_EQ(boxes[2].caption, "Veltrixpad");
}

}  // namespace
}  // namespace platform
