// The category MIM window: Method > Category Trait Analysis with its MIM
// choice opens it on the other trait chosen in the MIM trait dialog; New Model proposes the QTL of
// a simulated ordinal trait through Create New MIM Model in its category mode; the jobs refit and test the model; models are
// counted, saved with their creation method and their QTL deleted.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "../../analyses/category/ordinal_cross.h"
#include "../workbench_fixture.h"
#include "app/category/category_mim_window.h"
#include "app/category/category_windows.h"
#include "app/mim/create_new_mim_model_dlg.h"
#include "app/mim/model_selection_criterion_dlgs.h"
#include "app/mim/refine_mim_model_dlg.h"
#include "app/mim/select_trait_for_mim_dlg.h"
#include "app/shell/shell_requests.h"
#include "app/shell/window_requests.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "foundation/format_text.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"
#include "../../results/saved_result.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using CategoryForm = CVeltrixpadForm8View;

class CategoryMimWindowTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    RegisterCategoryWindows(ShellWindows());
    ShellWindows().RegisterWindow<CategoryMethodRequest>(
        [](CategoryMethodRequest& request) { request.choice = 3; });
    // The MIM trait dialog itself, in its category mode: it lists the other
    // traits and its OK chooses the first.
    RegisterMimTraitSelectDialog(ShellWindows());
    script.OnModal<CMimTraitSelectDlg>(
        resources::kMimTraitSelectDialog, [](CMimTraitSelectDlg& dialog) {
          EXPECT_EQ(dialog.Text(), "Select a Category Trait for MIM Analysis");
          EXPECT_THAT(Entries(dialog.Combo(CMimTraitSelectDlg::kTraitList)),
                      ElementsAre("grade"));
          dialog.Press(platform::IDOK);
        });
    ShellWindows().RegisterWindow<ResultGraphRequest>(
        [this](ResultGraphRequest& request) { graphs.push_back(request.path); });
  }

  // A backcross whose ordinal trait (3 categories) has one QTL at 40 cM of
  // its second chromosome, in a file whose name has capitals; the
  // individuals of `withoutGrade` have the missing symbol for the trait;
  // its map function is `function`.
  CategoryForm& OpenWindow(const std::vector<int>& withoutGrade = {},
                           const std::string& function = "1") {
    OrdinalCrossSpec spec;
    spec.individuals = 150;
    spec.chromosomes = 2;
    spec.markers = 6;
    spec.spacing = 20.0;
    spec.qtl = {{1, 40.0, 3.0}};
    spec.withoutGrade = withoutGrade;
    std::string text = OrdinalCrossText(SimulateOrdinalCross(spec));
    text.replace(text.find("-function 1\n"), 11, "-function " + function);
    EXPECT_TRUE(Open(WriteFile("Grades.mcd", text), kSourceFileKind));
    return ShowWindow();
  }
  // Method > Category Trait Analysis on the open data set.
  CategoryForm& ShowWindow() {
    EXPECT_TRUE(frame().RouteCommand(resources::cmd::kMethodCategoryTrait));
    auto* form = dynamic_cast<CategoryForm*>(frame().InnerSplitter().Pane(0, 0));
    if (form == nullptr) throw std::logic_error("the window did not open");
    script.PumpUntilIdle();
    return *form;
  }
  // A model of one QTL.
  static CategoryMimModel OneQtlModel(int chromosome, double position) {
    CategoryMimModel model;
    CMimQtlRow row;
    row.chromosome = chromosome;
    row.position = position;
    model.qtl = {row};
    return model;
  }
  void WaitForTheJob(CategoryForm& form) {
    ASSERT_TRUE(script.PumpUntil([&] { return !form.JobRunning(); }));
  }
  std::vector<std::string> graphs;
};

TEST_F(CategoryMimWindowTest, NewModelFindsTheQtlAndTheJobsTestIt) {
  CategoryForm& form = OpenWindow();
  EXPECT_EQ(doc().m_method, 8);
  EXPECT_EQ(form.Combo(CategoryForm::kModelList).ItemText(0), "No MIM Model Exist");
  EXPECT_EQ(form.ItemText(CategoryForm::kFinish), "Close");
  EXPECT_FALSE(form.Item(CategoryForm::kSaveModel).IsEnabled());

  // Create New MIM Model in its category mode: forward or backward
  // selection only; the criterion dialog offers the BIC-type rules, whose
  // default (BIC) Start runs on the dialog's worker.
  using Dlg = CNewMimModelDlg;
  script.OnModal<CModelCriterionDlg>(resources::kModelCriterionDialog, [](CModelCriterionDlg& d) {
    EXPECT_EQ(d.m_categoryMode, 1);
    EXPECT_FALSE(d.Item(CModelCriterionDlg::kPartialR2Radio).IsEnabled());
    d.Press(platform::IDOK);
  });
  std::vector<std::string> proposed;
  script.OnModal<Dlg>(resources::kCreateNewMimModelDialog, [&](Dlg& d) {
    EXPECT_TRUE(d.IsChecked(Dlg::kMethodRadios[Dlg::kForward]));
    EXPECT_TRUE(d.Item(Dlg::kMethodRadios[Dlg::kBackward]).IsEnabled());
    for (int method : {Dlg::kForwardBackward, Dlg::kResultFile, Dlg::kMimForwardSearch})
      EXPECT_FALSE(d.Item(Dlg::kMethodRadios[method]).IsEnabled()) << method;
    EXPECT_EQ(d.ItemText(Dlg::kPrompt), "Click 'Criterion' to start model creation");
    EXPECT_FALSE(d.Item(platform::IDOK).IsEnabled());
    d.Press(Dlg::kCriterion);
    d.Press(Dlg::kStart);
    EXPECT_FALSE(d.Item(Dlg::kStart).IsEnabled());
    ASSERT_TRUE(script.PumpUntil([&d] { return !d.Running(); }));
    script.PumpUntilIdle();
    EXPECT_TRUE(d.Item(platform::IDOK).IsEnabled());
    for (const CMimQtlRow& row : d.m_qtl)
      proposed.push_back(FormatText("%d %.1f", row.chromosome, row.position));
    d.Press(platform::IDOK);
  });
  form.Press(CategoryForm::kNewModel);
  EXPECT_FALSE(form.JobRunning());
  // The selection's settings, left beside the data file: BIC, and at most
  // 12 QTL (the markers; trunc(2 sqrt 150) = 24 is more).
  EXPECT_EQ(ReadWholeFile(folder().File("controlfile.txt")),
            "SelectionMethod  f\nCriticalValue -2\nUseCustomizedN  0\nLB_NumberOfMarker  1\n"
            "UB_NumberOfMarker  12\n");
  ASSERT_EQ(form.ModelCount(), 1);
  EXPECT_THAT(Entries(form.Combo(CategoryForm::kModelList)), ElementsAre("MIM Model - 1 of Trait 1"));
  EXPECT_EQ(form.ItemText(CategoryForm::kNewModel), "Add Model...");
  EXPECT_TRUE(form.Item(CategoryForm::kSaveModel).IsEnabled());
  const CategoryMimModel& model = form.CurrentModel();
  ASSERT_GE(model.qtl.size(), 1u);
  EXPECT_EQ(model.method, Dlg::kForward);
  // The model holds the dialog's list, in map order.
  std::vector<std::string> taken;
  for (const CMimQtlRow& row : model.qtl)
    taken.push_back(FormatText("%d %.1f", row.chromosome, row.position));
  EXPECT_EQ(taken, proposed);
  bool found = false;
  for (const CMimQtlRow& row : model.qtl)
    found = found || (row.chromosome == 1 && std::fabs(row.position - 40.0) <= 5.0);
  EXPECT_TRUE(found);
  EXPECT_EQ(form.ItemText(CategoryForm::kQtlCount), std::to_string(model.qtl.size()));
  EXPECT_EQ(form.ItemText(CategoryForm::kValueLabel), "L(" + std::to_string(model.qtl.size()) + "):");
  // The search's individuals; the model's log-likelihood of its three
  // categories and its BIC (two thresholds and one effect per QTL).
  EXPECT_EQ(form.ItemText(CategoryForm::kStatus), "The search used all 150 individuals. ");
  EXPECT_LT(model.logLikelihood, 0.0);
  EXPECT_EQ(form.ItemText(CategoryForm::kValue), FormatText("%.4f", model.logLikelihood));
  const double parameters = 2.0 + static_cast<double>(model.qtl.size());
  EXPECT_NEAR(model.bic, -2.0 * model.logLikelihood + parameters * std::log(150.0), 1e-9);
  EXPECT_EQ(form.ItemText(CategoryForm::kBic), FormatText("%.4f", model.bic));
  EXPECT_EQ(form.Grid(CategoryForm::kQtlGrid).TextMatrix(0, 0), "<< QTL");
  EXPECT_EQ(form.Grid(CategoryForm::kQtlGrid).TextMatrix(1, 0), "   QTL - 1");

  // QTL Effects: one LR line per QTL; the model stays.
  const std::size_t count = model.qtl.size();
  form.Press(CategoryForm::kQtlEffects);
  WaitForTheJob(form);
  const std::string report = ReadWholeFile(folder().File("qtltestall.txt"));
  EXPECT_THAT(report, StartsWith("QTL        LR        \n--------------\n"));
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2 + static_cast<long>(count));
  EXPECT_EQ(form.CurrentModel().qtl.size(), count);

  // Result...: the profile scan saved as a graph with the MIM info block.
  const std::string graph = folder().File("grades-cmim.qrt");
  script.AnswerFile(graph);
  form.Press(CategoryForm::kResult);
  WaitForTheJob(form);
  ASSERT_THAT(graphs, ElementsAre(graph));
  EXPECT_THAT(ReadWholeFile(graph), StartsWith("#=# Graphic Format of Mapping Result #=#\n"));
}

// Individuals whose value of the trait is missing are in no category: the
// window's analyses leave them out, and its status line says how many, when
// it opens and after each job.
TEST_F(CategoryMimWindowTest, TellsHowManyIndividualsHaveNoValueOfTheTrait) {
  CategoryForm& form = OpenWindow({4, 50, 51, 149});
  const std::string leftOut =
      "The analysis uses 146 of 150 individuals: 4 left out, with no value of other trait 1 "
      "(grade). ";
  EXPECT_EQ(form.ItemText(CategoryForm::kStatus), leftOut);
  EXPECT_EQ(doc().m_ctdata.m_sampleSize, 146);
  EXPECT_EQ(doc().m_ctdata.m_categoryCount, 3);
  ASSERT_TRUE(form.AddModel(OneQtlModel(1, 40.0)));
  form.Press(CategoryForm::kQtlEffects);
  WaitForTheJob(form);
  EXPECT_EQ(form.ItemText(CategoryForm::kStatus), leftOut);
}

// The category-trait models read the map with Haldane's function under
// every map function: on a data set of Kosambi's function the window says
// so as it opens, before anything runs, and not again at its jobs.
TEST_F(CategoryMimWindowTest, TheMapFunctionTheModelsDoNotReadIsSaidOnceAsTheWindowOpens) {
  CategoryForm& form = OpenWindow({}, "2");
  const std::string note =
      "The data set's map function is Kosambi's function (2).\n\nThe category-trait models of "
      "this window read marker distances with Haldane's function (1) under every map function.";
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(note));
  ASSERT_TRUE(form.AddModel(OneQtlModel(1, 40.0)));
  form.Press(CategoryForm::kQtlEffects);
  WaitForTheJob(form);
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(note));
}

TEST_F(CategoryMimWindowTest, ModelsAreCountedSavedAndEdited) {
  CategoryForm& form = OpenWindow();
  CategoryMimModel model;
  model.method = 3;
  for (int c : {0, 1, 1}) {
    CMimQtlRow row;
    row.chromosome = c;
    row.position = c == 0 ? 30 : 20 + 40 * static_cast<int>(model.qtl.size() - 1);
    model.qtl.push_back(row);
  }
  CMimEpistasisRow first, later;
  first.qtl1 = 0;
  first.qtl2 = 1;
  first.flagAA = 1;
  later.qtl1 = 1;
  later.qtl2 = 2;
  later.flagAA = later.flagDD = 1;
  model.pairs = {first, later};
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(form.AddModel(model));
  EXPECT_FALSE(form.AddModel(model));
  EXPECT_EQ(script.MessageBoxTexts().back(), "There are too many MIM QTL models!!!");

  // The typed effects give way to the fitted ones.
  EXPECT_NE(form.CurrentModel().qtl[0].additive, 0.0);

  // Save: the data file's name in lower case, the creation method last.
  const std::string path = folder().File("model.mds");
  script.AnswerFile(path);
  form.Press(CategoryForm::kSaveModel);
  const std::string text = ReadWholeFile(path);
  EXPECT_THAT(text, StartsWith("#This file includes parameters of a MIM model for source file -> "
                               "grades.mcd\n-Begin\n3\n"));
  EXPECT_THAT(text, HasSubstr("\n2\n0  1  1  0  0  0  0.0000  0.0000 0.0000  0.0000 1  2  1  0  0  1  "));
  EXPECT_THAT(text, testing::EndsWith("\n3\n\n-End\n"));

  // Cell Update: a typed effect gives way to the fitted one; a position off
  // the chromosome's markers is refused; a pair without effects goes.
  const double fitted = form.CurrentModel().qtl[0].additive;
  form.Grid(CategoryForm::kQtlGrid).ClickCell(1, 3);
  EXPECT_EQ(form.ItemText(CategoryForm::kCellEdit), FormatText("%.4f", fitted));
  form.Edit(CategoryForm::kCellEdit).SetText("5.0");
  form.Press(CategoryForm::kCellUpdate);
  EXPECT_NEAR(form.CurrentModel().qtl[0].additive, fitted, 1e-9);
  form.Grid(CategoryForm::kQtlGrid).ClickCell(2, 1);
  form.Edit(CategoryForm::kCellEdit).SetText("101");
  form.Press(CategoryForm::kCellUpdate);
  EXPECT_EQ(form.CurrentModel().qtl[1].position, 20.0);
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "Position(cM) of QTL-2: \"101\" is not a number from 0 to 100.");
  form.Grid(CategoryForm::kQtlGrid).ClickCell(2, 4);  // the pair of QTL 1 and 2
  EXPECT_TRUE(form.Button(CategoryForm::kPairChecks).IsChecked());
  form.Button(CategoryForm::kPairChecks).Click();
  form.Press(CategoryForm::kCellUpdate);
  ASSERT_EQ(form.CurrentModel().pairs.size(), 1u);
  EXPECT_EQ(form.CurrentModel().pairs[0].qtl1, 1);
  form.Grid(CategoryForm::kQtlGrid).ClickCell(2, 4);
  form.Button(CategoryForm::kPairChecks).Click();
  form.Press(CategoryForm::kCellUpdate);
  ASSERT_EQ(form.CurrentModel().pairs.size(), 2u);
  // The corner cell switches to the epistasis grid and back.
  form.Grid(CategoryForm::kQtlGrid).ClickCell(0, 0);
  EXPECT_TRUE(form.Item(CategoryForm::kEpistasisGrid).IsVisible());
  EXPECT_FALSE(form.Item(CategoryForm::kQtlGrid).IsVisible());
  form.Grid(CategoryForm::kEpistasisGrid).ClickCell(0, 0);
  EXPECT_FALSE(form.Item(CategoryForm::kEpistasisGrid).IsVisible());
  EXPECT_TRUE(form.Item(CategoryForm::kQtlGrid).IsVisible());

  // Deleting QTL 1 takes its pair; the later pair keeps its QTL under their new numbers.
  form.Grid(CategoryForm::kQtlGrid).ClickCell(1, 1);
  script.AnswerMessageBox(platform::IDYES);
  form.Press(CategoryForm::kDeleteQtl);
  ASSERT_EQ(form.CurrentModel().qtl.size(), 2u);
  ASSERT_EQ(form.CurrentModel().pairs.size(), 1u);
  EXPECT_EQ(form.CurrentModel().pairs[0].qtl1, 0);
  EXPECT_EQ(form.CurrentModel().pairs[0].qtl2, 1);
}

// A typed cell value that is no number, or lies off its range, is refused
// with a message that names the cell; the model stays as it was.
TEST_F(CategoryMimWindowTest, CellUpdateRefusesWhatIsNoNumberOrOffItsRange) {
  CategoryForm& form = OpenWindow();
  CategoryMimModel model;
  model.method = 3;
  for (int c : {0, 1}) {
    CMimQtlRow row;
    row.chromosome = c;
    row.position = 30.0 + 10 * c;
    model.qtl.push_back(row);
  }
  ASSERT_TRUE(form.AddModel(model));
  const CategoryMimModel before = form.CurrentModel();
  const struct {
    int row, col;
    int box;
    const char* typed;
    const char* why;
  } cases[] = {
      {1, 1, CategoryForm::kCellEdit, "a", "Position(cM) of QTL-1: \"a\" is not a number from 0 to 100."},
      {2, 1, CategoryForm::kCellEdit, "-5", "Position(cM) of QTL-2: \"-5\" is not a number from 0 to 100."},
      {1, 2, CategoryForm::kCellEdit, "3", "Chromosome of QTL-1: \"3\" is not a whole number from 1 to 2."},
      {2, 2, CategoryForm::kCellEdit, "1.5", "Chromosome of QTL-2: \"1.5\" is not a whole number from 1 to 2."},
      {1, 3, CategoryForm::kCellEdit, "x", "Additive of QTL-1: \"x\" is not a number."},
      {2, 4, CategoryForm::kPairValues, "0.1.2", "AA of QTL-1 and QTL-2: \"0.1.2\" is not a number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    form.Grid(CategoryForm::kQtlGrid).ClickCell(c.row, c.col);
    form.Edit(c.box).SetText(c.typed);
    const std::size_t shown = script.MessageBoxTexts().size();
    form.Press(CategoryForm::kCellUpdate);
    ASSERT_EQ(script.MessageBoxTexts().size(), shown + 1);
    EXPECT_EQ(script.MessageBoxTexts().back(), c.why);
  }
  const CategoryMimModel& after = form.CurrentModel();
  ASSERT_EQ(after.qtl.size(), 2u);
  for (std::size_t q = 0; q < 2; ++q) {
    EXPECT_EQ(after.qtl[q].position, before.qtl[q].position);
    EXPECT_EQ(after.qtl[q].chromosome, before.qtl[q].chromosome);
    EXPECT_EQ(after.qtl[q].additive, before.qtl[q].additive);
  }
  EXPECT_TRUE(after.pairs.empty());
}

// Refine Model opens Refine MIM Model in its category mode and runs the
// chosen job: a search under a threshold no spurious QTL reaches keeps the
// model, "Add at least one QTL" adds one anyway, "Delete at least one QTL"
// drops the weakest, and optimising moves a misplaced QTL to the true one.
TEST_F(CategoryMimWindowTest, RefineModelRunsTheChosenJob) {
  using Dlg = CRefineMimModelDlg;
  CategoryForm& form = OpenWindow();
  EXPECT_FALSE(form.Item(CategoryForm::kRefineModel).IsEnabled());
  CategoryMimModel model = OneQtlModel(1, 40);
  ASSERT_TRUE(form.AddModel(model));
  EXPECT_TRUE(form.Item(CategoryForm::kRefineModel).IsEnabled());

  const auto refine = [&](int function, const std::function<void(Dlg&)>& choose) {
    script.OnModal<Dlg>(resources::kRefineMimModelDialog, [&](Dlg& d) {
      EXPECT_TRUE(d.Item(Dlg::kAddAtLeastOne).IsVisible());
      EXPECT_FALSE(d.Item(Dlg::kNewInteractions).IsVisible());
      d.Press(Dlg::kFunctionRadios[function]);
      choose(d);
      d.Press(platform::IDOK);
    });
    form.Press(CategoryForm::kRefineModel);
    WaitForTheJob(form);
  };
  // BIC-X with X = 50: a threshold of 5 ln 150, about 25.
  refine(Dlg::kSearchNew, [](Dlg& d) {
    d.Edit(Dlg::kX).SetText("50");
    d.Combo(Dlg::kCriterionList).Choose(5);
  });
  const double value = form.CurrentModel().value;
  ASSERT_EQ(form.CurrentModel().qtl.size(), 1u);
  refine(Dlg::kSearchNew, [](Dlg& d) { d.Button(Dlg::kAddAtLeastOne).Click(); });
  ASSERT_EQ(form.CurrentModel().qtl.size(), 2u);
  EXPECT_NE(form.CurrentModel().value, value);
  refine(Dlg::kTestExisting, [](Dlg& d) { d.Button(Dlg::kDeleteAtLeastOne).Click(); });
  ASSERT_EQ(form.CurrentModel().qtl.size(), 1u);
  EXPECT_EQ(form.CurrentModel().qtl[0].chromosome, 1);
  EXPECT_EQ(form.CurrentModel().qtl[0].position, 40.0);
  EXPECT_NEAR(form.CurrentModel().value, value, 1e-9);

  // A QTL put at 10 cM walks to the true one at 40 cM.
  model.qtl[0].position = 10;
  ASSERT_TRUE(form.AddModel(model));
  refine(Dlg::kOptimize, [](Dlg&) {});
  ASSERT_EQ(form.CurrentModel().qtl.size(), 1u);
  EXPECT_EQ(form.CurrentModel().qtl[0].chromosome, 1);
  EXPECT_NEAR(form.CurrentModel().qtl[0].position, 40.0, 6.0);
}

// The profile scan's graph, a block of every chromosome alike, opens also
// on a data set with an X chromosome.
TEST_F(CategoryMimWindowTest, TheScanGraphOfADataSetWithAnXChromosomeOpens) {
  CategoryForm& form = OpenWindow();
  doc().m_pSrcData->m_xChromosome = 1;
  doc().m_pSrcData->m_xChromosomeWord = "B1";
  ASSERT_TRUE(form.AddModel(OneQtlModel(1, 40.0)));
  const std::string graph = folder().File("grades-cmim.qrt");
  script.AnswerFile(graph);
  form.Press(CategoryForm::kResult);
  WaitForTheJob(form);
  ASSERT_THAT(graphs, ElementsAre(graph));
  EXPECT_TRUE(script.MessageBoxTexts().empty()) << script.MessageBoxTexts().front();
  const CMappingResult result(graph);
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_GT(result.m_ptnum[0][0], 0);
  EXPECT_GT(result.m_ptnum[1][0], 0);
  ExpectSavedResultReadsBackEqual(result, folder().File("saved.qrt"));
}

// A job stops at Cancel (the model stays as it was) and at Close, which
// asks first and closes the window once the job has stopped; a window
// destroyed during a job stops it too. A scan that ran to its end would
// write 200 profile lines and offer its graph file.
TEST_F(CategoryMimWindowTest, JobsStopAtCancelAtCloseAndWhenTheWindowGoes) {
  const auto profileLines = [this] {
    const std::string scan = ReadWholeFile(folder().File("ctrait.qrt"));
    return std::count(scan.begin(), scan.end(), '\n');
  };
  CategoryForm& form = OpenWindow();
  const CategoryMimModel model = OneQtlModel(1, 40);
  ASSERT_TRUE(form.AddModel(model));
  const double value = form.CurrentModel().value;
  EXPECT_FALSE(form.Item(CategoryForm::kCellUpdate).IsVisible());

  form.Press(CategoryForm::kResult);
  EXPECT_TRUE(form.JobRunning());
  EXPECT_TRUE(form.Item(CategoryForm::kCellUpdate).IsVisible());
  EXPECT_EQ(form.ItemText(CategoryForm::kCellUpdate), "Cancel");
  form.Press(CategoryForm::kCellUpdate);
  WaitForTheJob(form);
  EXPECT_LT(profileLines(), 50);
  EXPECT_TRUE(graphs.empty());
  EXPECT_EQ(form.ItemText(CategoryForm::kCellUpdate), "Cell Update");
  EXPECT_FALSE(form.Item(CategoryForm::kCellUpdate).IsVisible());
  EXPECT_EQ(form.CurrentModel().qtl.size(), 1u);
  EXPECT_EQ(form.CurrentModel().value, value);

  // Close during a job asks; No leaves the job running, Yes stops it and
  // closes the window (after the offer to save the changed model).
  form.Press(CategoryForm::kAddQtl);
  script.AnswerMessageBox(platform::IDNO);
  form.Press(CategoryForm::kFinish);
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "A job is running. Do you want to stop it and close the window? ");
  EXPECT_TRUE(form.JobRunning());
  script.AnswerMessageBox(platform::IDYES);
  form.Press(CategoryForm::kFinish);
  script.CancelFile();
  ASSERT_TRUE(script.PumpUntil([this] { return doc().m_working == 0; }));
  EXPECT_EQ(dynamic_cast<CategoryForm*>(frame().InnerSplitter().Pane(0, 0)), nullptr);

  CategoryForm& reopened = ShowWindow();
  ASSERT_TRUE(reopened.AddModel(model));
  reopened.Press(CategoryForm::kResult);
  frame().ShowFormView(FormSlot::kDataSummary);
  EXPECT_LT(profileLines(), 50);
}

}  // namespace
