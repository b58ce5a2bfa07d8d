/*
 * Checks when the splash window appears, what it paints and what closes it. The start options
 * decide whether it is shown; once up, it is reached through CSplashWindow::Current(), which turns
 * null when the window closes, by a key or by the script's clock. Time moves only when a test
 * advances that clock.
 */
#include "app/shell/splash_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../workbench_fixture.h"
#include "platform/ui/recording_canvas.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;

class SplashWindowTest : public WorkbenchTest {
 protected:
  void StartWithSplash() { Start(ParseStartOptions({})); }
};

TEST_F(SplashWindowTest, TheFlagsForEmbeddingAndAutomationStartWithoutTheSplash) {
  // Either prefix and any of these letter cases is recognised.
  for (const char* flag : {"/Embedding", "-embedding", "/Automation", "-AUTOMATION"})
    EXPECT_FALSE(ParseStartOptions({flag}).show_splash) << flag;
  StartOptions options = ParseStartOptions({"a.mcd", "/Embedding", "b.mcd"});
  // The flag between the two names is not taken for a file, and the files keep their order.
  EXPECT_THAT(options.files, ::testing::ElementsAre("a.mcd", "b.mcd"));
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
}

TEST_F(SplashWindowTest, TheKeyThatClosesTheSplashGoesNoFurther) {
  StartWithSplash();
  ASSERT_NE(CSplashWindow::Current(), nullptr);
  EXPECT_TRUE(CSplashWindow::Current()->IsOpen());
  // Ctrl+O would open the file dialog, which the script does not answer.
  script.KeyDown(frame(), 'O', true);
  script.PumpUntilIdle();
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
  EXPECT_TRUE(script.Backend().FileDialogs().empty());
  // With an answer queued, the same key now opens one file dialog. This proves that the shortcut
  // works and that the splash swallowed the first press.
  script.CancelFile();
  script.KeyDown(frame(), 'O', true);
  EXPECT_EQ(script.Backend().FileDialogs().size(), 1u);
}

TEST_F(SplashWindowTest, TheSplashShowsItsPictureAndClosesAfterThreeSeconds) {
  StartWithSplash();
  CSplashWindow* splash = CSplashWindow::Current();
  ASSERT_NE(splash, nullptr);
  const ui::BitmapResource& picture = ui::AppResources().Bitmap(resources::kSplashBitmap);
  EXPECT_EQ(splash->ClientSize(), picture.size);
  ui::Picture painted = script.Paint(*splash);
  ASSERT_FALSE(painted.ops.empty());
  EXPECT_EQ(painted.ops[0].kind, ui::DrawKind::kBitmap);
  EXPECT_EQ(painted.ops[0].resource, resources::kSplashBitmap);
  EXPECT_EQ(painted.ops[1].text, "Veltrixpad");

  // One millisecond short of the limit the window must still be there; the next one closes it.
  script.AdvanceClock(std::chrono::milliseconds(CSplashWindow::kShownMs - 1));
  EXPECT_NE(CSplashWindow::Current(), nullptr);
  script.AdvanceClock(std::chrono::milliseconds(1));
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
}

}  // namespace
