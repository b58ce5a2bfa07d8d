// The main window on a real (virtual) screen while the reader's warning box
// of a newly opened file is up: the data summary behind the box names that
// file with its counts. The screenshot (reader-warnings.png in this build
// folder) is for the eye; a blank picture fails the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../scan/screen/workbench_on_screen.h"
#include "app/shell/document.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"

namespace {

class ReaderWarningsOnScreen : public screen_test::WorkbenchOnScreen {};

TEST_F(ReaderWarningsOnScreen, TheSummaryBehindTheWarningBoxNamesTheNewFile) {
  const std::string examples = std::string(VELTRIX_SOURCE_DIR) + "/examples/";
  ASSERT_TRUE(StartOn(folder_.Write("intercross.mcd", ReadWholeFile(examples + "intercross.mcd"))));
  std::string warned = ReadWholeFile(examples + "backcross.mcd");
  warned.replace(warned.find("c1m1  AA"), 8, "c1m1  XX");  // a genotype outside the table
  const std::string path = folder_.Write("warned-backcross.mcd", warned);
  const std::vector<std::string> shown = screen_test::ShownOnScreen("reader-warnings.png", [&] {
    EXPECT_TRUE(Doc().OpenFileOfType(path, kSourceFileKind, LoadProgress::kShown));
  });
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "  Please check warnning error messages in file <WarnErrMsg.txt>. "}));
  EXPECT_EQ(Doc().m_srcpath, path);
}

}  // namespace

int main(int argc, char** argv) { return screen_test::RunOnScreen(argc, argv); }
