// The regression test window: "Testing" reports the least-squares test of
// the chosen data file, or what was wrong with it; Cancel goes home.

#include <gtest/gtest.h>

#include <string>

#include "../workbench_fixture.h"
#include "app/scan/regression_test_window.h"

namespace {

using RegressionForm = CVeltrixpadFormBView;

class RegressionTestWindowTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    RegisterRegressionTestWindow(ShellWindows());
  }
};

TEST_F(RegressionTestWindowTest, TestingReportsTheTestOrWhatWasWrong) {
  ASSERT_TRUE(doc().ShowRegressionTestView());
  EXPECT_EQ(doc().m_method, 9);
  auto& form = dynamic_cast<RegressionForm&>(*frame().InnerSplitter().Pane(0, 0));
  // The answer is queued before the press, since Testing asks for its file while the press is
  // handled. The rows lie exactly on a line, first column = 2 x second + 1 (7 = 2 x 3 + 1), so R2
  // must be 1.
  script.AnswerFile(WriteFile("fuel2.dat", "4 1 1\n1 0\n3 1\n5 2\n7 3\n"));
  form.Press(RegressionForm::kTesting);
  EXPECT_EQ(script.MessageBoxTexts().back(), "OLS calculation is OK ");
  EXPECT_NE(folder().Read("fuel-rlt.txt").find("R2 Matrix: (1 x 1)\n    1.000000 \n"),
            std::string::npos);

  // The header promises 4 observations of 1 + 1 variables, 8 values, but only 2 follow.
  script.AnswerFile(WriteFile("short.dat", "4 1 1\n1 0\n"));
  form.Press(RegressionForm::kTesting);
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "The file <" + folder().File("short.dat") +
                "> holds fewer values than its 4 observations of 2 variables need. ");

  // A cancelled file choice adds no message: the count stays at the two from the earlier presses.
  script.CancelFile();
  form.Press(RegressionForm::kTesting);
  EXPECT_EQ(script.MessageBoxTexts().size(), 2u);

  form.Press(RegressionForm::kCancel);
  script.PumpUntilIdle();
  EXPECT_EQ(doc().m_working, 0);
}

}  // namespace
