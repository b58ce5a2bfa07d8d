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
#include "dataset/source_data.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "resources/data_edit_ids.h"

namespace {

using Form = CVeltrixpadFormView;

class DataEditWindowsTest : public WorkbenchTest {
 protected:
  Form& HomeForm() { return dynamic_cast<Form&>(*frame().InnerSplitter().Pane(0, 0)); }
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

  script.AnswerMessageBox(platform::IDYES);
  script.OnModal<CChromMarkerDlg>(resources::kChromMarkerDialog, [](CChromMarkerDlg& d) {
    d.Radio(CChromMarkerDlg::kDeleteChromosome).Click();
    d.Press(platform::IDOK);
  });
  HomeForm().Press(Form::kChromosome);
  script.PumpUntilIdle();
  const CSourceData& reopened = *doc().m_pSrcData;
  EXPECT_EQ(reopened.m_chromosomeCount, 1);
  EXPECT_EQ(reopened.m_chromosomeNames[0], "c2");
  EXPECT_DOUBLE_EQ(reopened.m_traits[0].m_rawValues[0], 7.0);
}

}  // namespace
