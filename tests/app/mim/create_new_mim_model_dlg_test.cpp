// The Create New MIM Model dialog: the methods a data set allows, the
// stepwise selection on its worker with the criterion of dialog 163, the
// QTL grid and its edits, and the refusals of a result file.

#include "app/mim/create_new_mim_model_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../analyses/mim_library/library_cross.h"
#include "../../dataset/mcd_test_support.h"
#include "../workbench_fixture.h"
#include "app/mim/model_selection_criterion_dlgs.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/flex_grid.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"
#include "results/qrt_format.h"
#include "results/qrt_info_block.h"

namespace {

namespace ui = platform::ui;
using Dlg = CNewMimModelDlg;

class CreateNewMimModelTest : public WorkbenchTest {
 protected:
  // A backcross of 60 individuals on three chromosomes of six markers 20 cM
  // apart, with QTL on chromosome 1's third and chromosome 3's fifth marker.
  void SetUp() override {
    WorkbenchTest::SetUp();
    LibraryCross cross;
    cross.individuals = 60;
    cross.spacing = 20.0;
    cross.qtl = {{0, 2, 1.5}, {2, 4, -1.5}};
    loaded_ = LoadMcdText(cross.McdText());
    ASSERT_EQ(loaded_.result, 1) << loaded_.Failure();
  }

  // Shows the dialog on the data set; `use` works it and closes it.
  int Show(Dlg& dialog, const std::function<void(Dlg&)>& use) {
    dialog.m_pData = loaded_.data.get();
    dialog.m_trait = 0;
    dialog.m_maxQtlCount = 15;
    script.OnModal<Dlg>(resources::kCreateNewMimModelDialog, [&](Dlg& shown) { use(shown); });
    return dialog.DoModal();
  }
  // Answers dialog 163 with its defaults, or with the range from .. to.
  void AnswerCriterion(int from = 0, int to = 0) {
    script.OnModal<CModelCriterionDlg>(resources::kModelCriterionDialog,
                                       [from, to](CModelCriterionDlg& d) {
                                         if (from > 0) {
                                           d.SetItemInt(CModelCriterionDlg::kFrom, from);
                                           d.SetItemInt(CModelCriterionDlg::kTo, to);
                                         }
                                         d.Press(platform::IDOK);
                                       });
  }
  // Runs the selection of the method and waits for its list.
  void Select(Dlg& d, int method) {
    d.Press(Dlg::kMethodRadios[method]);
    d.Press(Dlg::kCriterion);
    ASSERT_TRUE(d.Item(Dlg::kStart).IsEnabled());
    d.Press(Dlg::kStart);
    ASSERT_TRUE(script.PumpUntil([&d] { return !d.Running(); }));
  }
  static std::vector<std::string> GridRow(Dlg& d, int row) {
    ui::FlexGrid& grid = d.Grid(Dlg::kGrid);
    std::vector<std::string> texts;
    for (int c = 0; c < grid.Cols(); ++c) texts.push_back(grid.TextMatrix(row, c));
    return texts;
  }

  // A result of a data set's map, as an interval scan writes it, with the
  // information-block keys `keys` behind the block, and a peak report beside
  // it whose one peak stands on chromosome 1 at 40 cM.
  std::string WriteResultWithPeak(const CSourceData& data, const std::string& name, const std::string& keys) {
    std::ostringstream block;
    WriteQrtInfoBlockIm(block, data, 1, 0, {}, kNamesFromDataSet, 0, QrtProfiles::kEngineScan);
    std::string point = " 1  1  0.0000";
    for (int k = 0; k < 16; ++k) point += "      0.1000000";
    const std::string path = WriteFile(name, std::string(kQrtTitleLine1) + "\n" + kQrtTitleLine2 + "\n" +
                                                 block.str() + keys + "-s\n" + point + "\n-e\n");
    WriteTextFile("01 01 -> (    1.00   40.00    1.00 ) (   35.00   40.00   45.00 )    0.5000    0.0000 "
                  "(    0.00    0.00 ) (    0.00    0.00 ) (    0.00    0.00 )  \n",
                  PeakReportPath(ResultFolder(path), 1));
    return path;
  }

  LoadedMcd loaded_;
};

TEST_F(CreateNewMimModelTest, BackwardSelectionNeedsMoreIndividualsThanMarkers) {
  // 18 markers need 21 individuals.
  struct Case {
    int individuals;
    bool backward;
  } const cases[] = {{20, false}, {21, true}};
  for (const Case& c : cases) {
    LibraryCross cross;
    cross.individuals = c.individuals;
    loaded_ = LoadMcdText(cross.McdText());
    Dlg dialog;
    bool backward = !c.backward;
    bool both = false;
    bool forward = false;
    std::string prompt;
    Show(dialog, [&](Dlg& d) {
      backward = d.Item(Dlg::kMethodRadios[Dlg::kBackward]).IsEnabled();
      both = d.Item(Dlg::kMethodRadios[Dlg::kForwardBackward]).IsEnabled();
      forward = d.IsChecked(Dlg::kMethodRadios[Dlg::kMimForwardSearch]);
      prompt = d.ItemText(Dlg::kPrompt);
      d.Press(platform::IDCANCEL);
    });
    EXPECT_EQ(backward, c.backward) << c.individuals;
    EXPECT_TRUE(both);
    EXPECT_TRUE(forward);
    EXPECT_EQ(prompt, "Click 'OK' to start model creation");
  }
}

TEST_F(CreateNewMimModelTest, TheForwardSearchReturnsOnlyItsChoice) {
  Dlg dialog;
  ASSERT_EQ(Show(dialog, [](Dlg& d) { d.Press(platform::IDOK); }), platform::IDOK);
  EXPECT_EQ(dialog.m_method, Dlg::kMimForwardSearch);
  EXPECT_TRUE(dialog.m_qtl.empty());
}

TEST_F(CreateNewMimModelTest, EachStepwiseMethodFindsTheSimulatedQtl) {
  for (int method : {Dlg::kForward, Dlg::kBackward, Dlg::kForwardBackward}) {
    Dlg dialog;
    std::vector<std::string> positions;
    std::vector<std::string> chromosomes;
    bool okBefore = true;
    AnswerCriterion();
    const int result = Show(dialog, [&](Dlg& d) {
      d.Press(Dlg::kMethodRadios[method]);
      okBefore = d.Item(platform::IDOK).IsEnabled();
      EXPECT_EQ(d.ItemText(Dlg::kPrompt), "Click 'Criterion' to start model creation");
      Select(d, method);
      positions = GridRow(d, 1);
      chromosomes = GridRow(d, 2);
      EXPECT_TRUE(d.Item(platform::IDOK).IsEnabled());
      EXPECT_FALSE(d.Item(Dlg::kStart).IsEnabled());
      d.Press(platform::IDOK);
    });
    ASSERT_EQ(result, platform::IDOK);
    EXPECT_FALSE(okBefore);
    EXPECT_EQ(dialog.m_method, method);
    ASSERT_EQ(dialog.m_qtl.size(), 2u) << "method " << method;
    EXPECT_EQ(positions, (std::vector<std::string>{"Position(cM)", "    40.0", "    80.0"}));
    EXPECT_EQ(chromosomes, (std::vector<std::string>{"Chromosome", "      1", "      3"}));
    EXPECT_EQ(dialog.m_qtl[1].chromosome, 2);
  }
}

TEST_F(CreateNewMimModelTest, ARangeOfThreeToThreeGivesThreeQtl) {
  Dlg dialog;
  AnswerCriterion(3, 3);
  std::string heading;
  Show(dialog, [&](Dlg& d) {
    Select(d, Dlg::kForward);
    heading = d.Grid(Dlg::kGrid).TextMatrix(0, 0);
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(dialog.m_qtl.size(), 3u);
  EXPECT_EQ(heading, "QTLs (3)");
}

TEST_F(CreateNewMimModelTest, GridEditsKeepPositionsOnTheChromosomeAndTheListInMapOrder) {
  Dlg dialog;
  struct Seen {
    std::string refusedPosition, refusedChromosome, afterAdd;
  } seen;
  Show(dialog, [&](Dlg& d) {
    d.Press(Dlg::kMethodRadios[Dlg::kForward]);
    d.Press(Dlg::kAddQtl);
    d.Press(Dlg::kAddQtl);
    ui::FlexGrid& grid = d.Grid(Dlg::kGrid);
    // The last marker of a chromosome lies at 100 cM: refused, 0 taken.
    grid.ClickCell(1, 2);
    d.SetItemText(Dlg::kCellEdit, "100");
    d.Press(Dlg::kCellUpdate);
    seen.refusedPosition = d.ItemText(Dlg::kCellEdit);
    // Only a whole number is taken.
    d.SetItemText(Dlg::kCellEdit, "99.5.1");
    d.Press(Dlg::kCellUpdate);
    d.SetItemText(Dlg::kCellEdit, "99.5");
    d.Press(Dlg::kCellUpdate);
    // Four chromosomes do not exist; the third does, and sorts the list.
    grid.ClickCell(2, 1);
    d.SetItemText(Dlg::kCellEdit, "4");
    d.Press(Dlg::kCellUpdate);
    seen.refusedChromosome = d.ItemText(Dlg::kCellEdit);
    d.SetItemText(Dlg::kCellEdit, "3rd");
    d.Press(Dlg::kCellUpdate);
    d.SetItemText(Dlg::kCellEdit, "3");
    d.Press(Dlg::kCellUpdate);
    // A new QTL goes to the front.
    d.Press(Dlg::kAddQtl);
    seen.afterAdd = grid.TextMatrix(2, 1) + "|" + grid.TextMatrix(1, 1);
    // Deleting the selected column's QTL.
    grid.ClickCell(1, 3);
    d.Press(Dlg::kDelQtl);
    d.Press(platform::IDOK);
  });
  EXPECT_THAT(script.MessageBoxTexts(),
              ::testing::ElementsAre("Position(cM) of QTL-2: \"99.5.1\" is not a number.",
                                     "Chromosome of QTL-1: \"3rd\" is not a whole number."));
  EXPECT_EQ(seen.refusedPosition, "   100.0");
  EXPECT_EQ(seen.refusedChromosome, "3");
  EXPECT_EQ(seen.afterAdd, "      1|     0.0");
  ASSERT_EQ(dialog.m_qtl.size(), 2u);
  EXPECT_EQ(dialog.m_qtl[0].chromosome, 0);
  EXPECT_DOUBLE_EQ(dialog.m_qtl[1].position, 99.5);
  EXPECT_EQ(dialog.m_qtl[1].chromosome, 0);
}

// A result file that is not one of this data set gives its reason and no
// QTL: a file that is missing, one of another map, and one of this map that
// the result reader refuses (an "-xchrom" that is no chromosome number),
// whose peak report, beside it but of no result the dialog read, gave the
// model its QTL before.
TEST_F(CreateNewMimModelTest, AResultFileThatIsNotOfThisDataSetGivesNoQtl) {
  LibraryCross other;
  other.individuals = 60;
  other.markers = 5;
  const LoadedMcd another = LoadMcdText(other.McdText());
  ASSERT_EQ(another.result, 1) << another.Failure();
  const std::string refused = WriteResultWithPeak(*loaded_.data, "refused/a.qrt", "-xchrom 1.5 X\n");
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {folder().File("missing.qrt"), "Veltrixpad cannot open the selected file. "},
      {WriteResultWithPeak(*another.data, "another/a.qrt", ""),
       "The format of result file is not right, Try again... "},
      {refused, CMappingResult(refused).m_errmsg},
  };
  EXPECT_NE(cases[2].message.find("line 16: the X chromosome \"1.5\""), std::string::npos) << cases[2].message;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    script.OnModal<CQtlSearchStandardDlg>(resources::kQtlSearchStandardDialog,
                                          [](CQtlSearchStandardDlg& d) { d.Press(platform::IDOK); });
    Dlg dialog;
    bool openEnabled = false;
    Show(dialog, [&](Dlg& d) {
      d.Press(Dlg::kMethodRadios[Dlg::kResultFile]);
      d.Press(Dlg::kCriterion);
      openEnabled = d.Item(Dlg::kOpenResultFile).IsEnabled();
      d.TakeResultFile(c.path);
      d.Press(platform::IDCANCEL);
    });
    EXPECT_TRUE(openEnabled);
    ASSERT_FALSE(script.MessageBoxTexts().empty());
    EXPECT_EQ(script.MessageBoxTexts().back(), c.message);
    EXPECT_TRUE(dialog.m_qtl.empty());
  }
}

}  // namespace
