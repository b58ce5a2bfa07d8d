// The data set's views and edits opened from the data-summary form with their
// real dialogs: a confirmed edit saves the data set over its file and the
// file, read again, holds the edit; a cancelled one writes nothing.

#include "app/data_set/data_edit_windows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../workbench_fixture.h"
#include "app/data_set/chrom_marker_dlg.h"
#include "app/data_set/data_summary_form.h"
#include "app/data_set/source_grid_dlg.h"
#include "dataset/half_sib_grid_absence.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "resources/data_edit_ids.h"

namespace {

using Form = CVeltrixpadFormView;

class DataEditWindowsTest : public WorkbenchTest {
 protected:
  Form& HomeForm() { return dynamic_cast<Form&>(*frame().InnerSplitter().Pane(0, 0)); }
  // The data set's first chromosome deleted in the chromosome dialog, its
  // question answered Yes; the form saves the data set and opens it again.
  void DeleteTheFirstChromosome() {
    script.AnswerMessageBox(platform::IDYES);
    script.OnModal<CChromMarkerDlg>(resources::kChromMarkerDialog, [](CChromMarkerDlg& d) {
      d.Radio(CChromMarkerDlg::kDeleteChromosome).Click();
      d.Press(platform::IDOK);
    });
    HomeForm().Press(Form::kChromosome);
    script.PumpUntilIdle();
  }
};

TEST_F(DataEditWindowsTest, ConfirmedEditsAreSavedAndReadBackCancelledOnesWriteNothing) {
  RegisterDataEditWindows(ShellWindows());
  const std::string path = WriteFile("bc.mcd", BackcrossText());
  ASSERT_TRUE(Open(path, kSourceFileKind));
  script.Paint(HomeForm());

  script.OnModal<CSourceGridDlg>(resources::kSourceGridDialog, [](CSourceGridDlg& d) {
    d.Grid(CSourceGridDlg::kGrid).KeyPress('7');
    d.Press(platform::IDOK);
  });
  HomeForm().Press(Form::kTraitView);
  script.PumpUntilIdle();
  EXPECT_DOUBLE_EQ(doc().m_pSrcData->m_traits[0].m_rawValues[0], 7.0);
  const std::string saved = ReadWholeFile(path);

  script.OnModal<CChromMarkerDlg>(resources::kChromMarkerDialog, [](CChromMarkerDlg& d) {
    d.Radio(CChromMarkerDlg::kDeleteChromosome).Click();
    d.Press(platform::IDCANCEL);
  });
  HomeForm().Press(Form::kChromosome);
  script.PumpUntilIdle();
  EXPECT_EQ(ReadWholeFile(path), saved);

  DeleteTheFirstChromosome();
  const CSourceData& reopened = *doc().m_pSrcData;
  EXPECT_EQ(reopened.m_chromosomeCount, 1);
  EXPECT_EQ(reopened.m_chromosomeNames[0], "c2");
  EXPECT_DOUBLE_EQ(reopened.m_traits[0].m_rawValues[0], 7.0);
}

// Deleting chromosome 1 of the half-sib example in the data window wrote
// the file with two chromosomes beside the grid of three, and the data set
// no longer read ("the grid codes hold more values than the 204 points of
// the grid"). The grid now goes with the chromosome: the saved data set
// reads again with chromosomes 2 and 3 and their points and probabilities.
// A chromosome added, for which the grid holds no points, is refused before
// anything changes or is written, with the reason.
TEST_F(DataEditWindowsTest, AHalfSibDataSetsGridFollowsItsChromosomesOrTheEditIsRefused) {
  RegisterDataEditWindows(ShellWindows());
  const std::string examples = std::string(VELTRIX_TEST_DATA) + "/../../examples/";
  const std::string grid = WriteFile("halfsib.prob", ReadWholeFile(examples + "halfsib.prob"));
  const std::string path = WriteFile("halfsib.mcd", ReadWholeFile(examples + "halfsib.mcd"));
  ASSERT_TRUE(Open(path, kSourceFileKind));
  script.Paint(HomeForm());
  const std::vector<std::vector<int>> codes = doc().m_pSrcData->m_gridCodes;
  const std::vector<std::vector<double>> positions = doc().m_pSrcData->m_gridPositions;
  const auto probabilities = doc().m_pSrcData->m_gridProbabilities;

  DeleteTheFirstChromosome();
  const CSourceData& reopened = *doc().m_pSrcData;
  ASSERT_EQ(reopened.m_chromosomeCount, 2);
  EXPECT_EQ(reopened.m_chromosomeNames[0], "c2");
  EXPECT_EQ(reopened.m_warnings, "");
  EXPECT_EQ(MissingHalfSibGridMessage(reopened), "");
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(reopened.m_gridCodes[c], std::vector<int>(codes[c + 1].size(), c + 1));
    EXPECT_EQ(reopened.m_gridPositions[c], positions[c + 1]);
    EXPECT_EQ(reopened.m_gridProbabilities[c], probabilities[c + 1]);
  }

  const std::string saved = ReadWholeFile(path);
  const std::string savedGrid = ReadWholeFile(grid);
  std::string chromosome = "2 c4\n";
  for (const char* marker : {"n1 0", "n2 10"}) {
    chromosome += marker;
    for (int i = 0; i < reopened.m_sampleSize; ++i) chromosome += " AA";
    chromosome += "\n";
  }
  platform::ui::SetClipboardText(chromosome);
  script.OnModal<CChromMarkerDlg>(resources::kChromMarkerDialog, [](CChromMarkerDlg& d) {
    d.Radio(CChromMarkerDlg::kAdd).Click();
    d.Radio(CChromMarkerDlg::kAppendChromosome).Click();
    d.Check(CChromMarkerDlg::kFromClipboard).Click();
    d.Press(platform::IDOK);  // refused: stays open
    d.Press(platform::IDCANCEL);
  });
  HomeForm().Press(Form::kChromosome);
  script.PumpUntilIdle();
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "Adding the chromosome is refused, and nothing is changed or written: the half-sib "
            "data set's probability file <halfsib.prob> holds no grid points of chromosome 3, "
            "which the edit adds, so the data set would be read without the probability grid "
            "that half-sib mapping fits. The workbench does not compute the grid: edit the data "
            "set's file and its probability file together, then close this window and open the "
            "data set again with File > Open.");
  EXPECT_EQ(doc().m_pSrcData->m_chromosomeCount, 2);
  EXPECT_EQ(ReadWholeFile(path), saved);
  EXPECT_EQ(ReadWholeFile(grid), savedGrid);
}

}  // namespace
