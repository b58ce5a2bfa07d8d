// The MIM window on the backcross example with the real engine and our MIM
// library: Method > MIM through the trait dialog, models loaded from ".mds"
// files and estimated on the worker, the model list's capacity, the grid's
// clicks and edits, Finish with its save dialogs, and a job's locked
// controls, progress and Cancel.

#include "app/mim/mim_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../real_engine_fixture.h"
#include "../worker_gate.h"
#include "analyses/mim/mim_data.h"
#include "analyses/mim/mim_model_text.h"
#include "analyses/mim/mim_progress_page.h"
#include "analyses/mim_workbench/mim_model_file.h"
#include "app/mim/select_trait_for_mim_dlg.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/shared_page.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"
#include "support/two_qtl_half_sib_data.h"
#include "../../results/saved_result.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using Form = CVeltrixpadForm4View;

class MimWindowTest : public RealEngineTest {
 protected:
  void SetUp() override {
    RealEngineTest::SetUp();
    RegisterMimWindow(ShellWindows(), drivers_);
  }

  // Opens the backcross example (under the map function `function` when
  // one is given) and chooses Method > MIM with the trait.
  Form& OpenMim(int trait = 0, const std::string& function = "") {
    const std::string example =
        ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/backcross.mcd");
    source_ = WriteFile("example/backcross.mcd", example);
    EXPECT_TRUE(Open(source_, kSourceFileKind));
    if (!function.empty()) doc().m_pSrcData->m_mapFunction = function;
    script.OnModal<CMimTraitSelectDlg>(resources::kMimTraitSelectDialog,
                                       [trait](CMimTraitSelectDlg& dialog) {
                                         dialog.Combo(CMimTraitSelectDlg::kTraitList).Choose(trait);
                                         dialog.Press(platform::IDOK);
                                       });
    EXPECT_TRUE(frame().RouteCommand(resources::cmd::kMethodMim));
    script.PumpUntilIdle();
    return dynamic_cast<Form&>(*frame().InnerSplitter().Pane(0, 0));
  }
  const CSourceData& Data() { return *doc().m_pSrcData; }
  // The window on half-sib data (two simulated QTL at 20 cM of chromosome
  // 1 and 30 cM of chromosome 2) held in place of the example.
  Form& OpenHalfSibMim() {
    const std::string example =
        ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/backcross.mcd");
    source_ = WriteFile("example/backcross.mcd", example);
    EXPECT_TRUE(Open(source_, kSourceFileKind));
    doc().m_pSrcData = TwoQtlHalfSibData();
    EXPECT_TRUE(frame().RouteCommand(resources::cmd::kMethodMim));  // one trait: no dialog
    script.PumpUntilIdle();
    return dynamic_cast<Form&>(*frame().InnerSplitter().Pane(0, 0));
  }
  // QTL Effects when its table "qtltestall.txt" cannot be created (a folder
  // of that name stands in the example's folder): the job fails with the
  // message and opens nothing.
  void ExpectQtlEffectsWithoutTableOpenNothing(Form& form) {
    std::filesystem::create_directories(folder().File("example/qtltestall.txt"));
    const std::string shown = doc().m_filepath;
    form.Press(Form::kQtlEffects);
    WaitForTheJob(form);
    EXPECT_THAT(script.MessageBoxTexts(),
                ElementsAre("Veltrixpad cannot create the file <qtltestall.txt>. "));
    EXPECT_EQ(doc().m_filepath, shown);
  }

  // A model of QTL (chromosome from 0, position) with pairs (QTL from 0,
  // AA flag set), written to a model file of the example.
  std::string ModelFile(const std::string& name, const std::vector<std::pair<int, double>>& qtl,
                        const std::vector<std::pair<int, int>>& pairs = {}) {
    MimModel model;
    for (const auto& [chromosome, position] : qtl) {
      model.qtl.push_back({.chromosome = chromosome, .position = position, .additive = 0.1,
                           .dominance = 0.1});
    }
    for (const auto& [a, b] : pairs) {
      CMimEpistasisRow pair = NewPair(a, b);
      pair.flagAA = 1;
      model.pairs.push_back(pair);
    }
    const std::string path = folder().File(name);
    EXPECT_TRUE(WriteMdsFile(path, model, source_));
    return path;
  }
  // Loads a model file and waits for its estimate.
  void Load(Form& form, const std::string& path) {
    script.AnswerFile(path);
    EXPECT_TRUE(form.Button(Form::kLoadModel).Click());
    WaitForTheJob(form);
  }
  void WaitForTheJob(Form& form) {
    ASSERT_TRUE(script.PumpUntil([&form] { return !form.Running(); }, std::chrono::minutes(2)));
    script.PumpUntilIdle();
  }
  static int CountOf(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
      ++count;
    return count;
  }
  static std::vector<std::pair<int, int>> PairsOf(const MimModel& model) {
    std::vector<std::pair<int, int>> pairs;
    for (const CMimEpistasisRow& pair : model.pairs) pairs.emplace_back(pair.qtl1, pair.qtl2);
    return pairs;
  }

  std::string source_;
};

TEST_F(MimWindowTest, MethodMimChoosesTheTraitAndOpensAnEmptyWindow) {
  Form& form = OpenMim(1);
  EXPECT_EQ(doc().m_method, 4);
  EXPECT_EQ(doc().m_mimtrait, 1);
  ui::ComboBox& list = form.Combo(Form::kModelList);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ItemText(0), "No MIM Model Exist");
  EXPECT_EQ(form.ItemText(Form::kNewModel), "New Model...");
  EXPECT_EQ(form.ItemText(Form::kFinish), "Close");
  for (int id : {Form::kSaveModel, Form::kSummary, Form::kQtlEffects, Form::kRefineModel,
                 Form::kAppendQtl, Form::kDeleteQtl}) {
    EXPECT_FALSE(form.Item(id).IsEnabled()) << id;
  }
  EXPECT_TRUE(form.Item(Form::kLoadModel).IsEnabled());
  // One population: no permutation, and the estimate button is never shown.
  EXPECT_FALSE(form.Item(Form::kPermutation).IsVisible());
  EXPECT_FALSE(form.Item(Form::kEstimateModel).IsVisible());
  // Finish without models returns to the data summary.
  script.AnswerMessageBox(platform::IDYES);
  form.Press(Form::kFinish);
  script.PumpUntilIdle();
  EXPECT_EQ(doc().m_working, 0);
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(Form::kFinishQuestion));
}

// Under the arctangent form (4) interval mapping and the models read other
// recombination fractions between the markers: the window says so before
// its first job, once.
TEST_F(MimWindowTest, AMapFunctionTheModelsReadAsKosambisIsSaidOnceBeforeTheFirstJob) {
  Form& form = OpenMim(0, "4");
  EXPECT_TRUE(script.MessageBoxTexts().empty());
  Load(form, ModelFile("one.mds", {{0, 40.0}}));
  Load(form, ModelFile("two.mds", {{0, 40.0}, {1, 30.0}}));
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("The data set's map function is the arctangent form (4).\n\nInterval "
                          "mapping reads marker distances with it; the models of this window read "
                          "them with Kosambi's function (2), as they do under every map function "
                          "code but \"1\"."));
  ASSERT_EQ(form.Models().Count(), 2);
  EXPECT_LT(form.Models().Slot(1).logLikelihood, 0.0);
}

// Under Sturt's function without its parameter the engine's map of the
// data set, on which the library estimates every model, has no marker
// interval: New Model and Load Model are refused before their dialogs.
TEST_F(MimWindowTest, WithoutTheMapFunctionsParameterNewAndLoadModelAreRefused) {
  Form& form = OpenMim(0, "6");
  const std::size_t dialogs = script.ModalDialogs().size();
  form.Press(Form::kNewModel);
  form.Press(Form::kLoadModel);
  script.PumpUntilIdle();
  const std::vector<std::string> texts = script.MessageBoxTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], texts[1]);
  EXPECT_THAT(texts[0], ::testing::StartsWith("Multiple interval mapping in this window fits its "
                                              "models on the map that the engine makes of the "
                                              "data set"));
  EXPECT_THAT(texts[0], ::testing::HasSubstr("Map function 6, Sturt's, takes a parameter"));
  EXPECT_EQ(script.ModalDialogs().size(), dialogs);
  EXPECT_EQ(form.Models().Count(), 0);
  EXPECT_FALSE(form.Running());
}

TEST_F(MimWindowTest, TheListTakesTenModelsAndItsLabelFollowsTheSelection) {
  Form& form = OpenMim();
  const std::string one = ModelFile("one.mds", {{0, 40.0}});
  const std::string two = ModelFile("two.mds", {{0, 40.0}, {1, 30.0}});
  for (int k = 0; k < 10; ++k) Load(form, k % 2 == 0 ? one : two);
  EXPECT_EQ(form.ItemText(Form::kNewModel), "Add Model...");
  ui::ComboBox& list = form.Combo(Form::kModelList);
  ASSERT_EQ(list.Count(), 10);
  EXPECT_EQ(list.ItemText(0), "MIM Model - 1 of Trait 1");
  EXPECT_EQ(list.ItemText(9), "MIM Model - 10 of Trait 1");
  EXPECT_EQ(form.Models().Count(), 10);
  EXPECT_TRUE(script.MessageBoxTexts().empty());
  // Every model was estimated: the last one shows its log-likelihood.
  EXPECT_EQ(form.Models().CurrentIndex(), 9);
  EXPECT_LT(form.Models().Slot(9).logLikelihood, 0.0);
  EXPECT_EQ(form.ItemText(Form::kLogLikelihoodLabel), "L(2):");

  // The eleventh is refused and the current model stays.
  script.AnswerFile(one);
  form.Press(Form::kLoadModel);
  script.PumpUntilIdle();
  EXPECT_FALSE(form.Running());
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(Form::kTooManyModels));
  EXPECT_EQ(form.Models().Count(), 10);
  EXPECT_EQ(form.Models().Current().QtlCount(), 2);

  list.Choose(4);
  EXPECT_EQ(form.ItemText(Form::kLogLikelihoodLabel), "L(1):");
  EXPECT_EQ(form.ItemText(Form::kQtlCount), "1");
  EXPECT_EQ(form.Grid(Form::kQtlGrid).Cols(), 2);
  list.Choose(5);
  EXPECT_EQ(form.ItemText(Form::kLogLikelihoodLabel), "L(2):");
  EXPECT_EQ(form.Grid(Form::kQtlGrid).Cols(), 3);
  EXPECT_NEAR(std::atof(form.ItemText(Form::kLogLikelihood).c_str()),
              form.Models().Slot(5).logLikelihood, 1e-9);
}

TEST_F(MimWindowTest, FinishOffersToSaveEachChangedModelInListOrder) {
  Form& form = OpenMim();
  Load(form, ModelFile("one.mds", {{0, 40.0}}));
  Load(form, ModelFile("two.mds", {{0, 40.0}, {1, 30.0}}));
  ASSERT_EQ(form.Models().ChangedSlots(), (std::vector<int>{0, 1}));

  // A save that cannot be written says so and keeps the model's flag.
  script.AnswerFile(folder().File("no such folder/model.mds"));
  form.Press(Form::kSaveModel);
  ASSERT_EQ(script.MessageBoxTexts().size(), 1u);
  EXPECT_THAT(script.MessageBoxTexts()[0], ::testing::HasSubstr("cannot create the file"));
  EXPECT_TRUE(form.Models().IsChanged(1));

  const std::string first = folder().File("first.mds");
  const std::string second = folder().File("second.mds");
  script.AnswerMessageBox(platform::IDYES);
  script.AnswerFile(first);
  script.AnswerFile(second);
  const std::size_t dialogs = script.Backend().FileDialogs().size();
  form.Press(Form::kFinish);
  script.PumpUntilIdle();
  EXPECT_EQ(doc().m_working, 0);
  const std::vector<ui::FileDialogRequest> asked = script.Backend().FileDialogs();
  ASSERT_EQ(asked.size(), dialogs + 2);
  EXPECT_EQ(asked[dialogs].initial_name, "backcross-t1-md1.mds");
  EXPECT_EQ(asked[dialogs + 1].initial_name, "backcross-t1-md2.mds");
  EXPECT_EQ(ReadMdsFile(first, source_, Data()).model.QtlCount(), 1);
  EXPECT_EQ(ReadMdsFile(second, source_, Data()).model.QtlCount(), 2);
}

TEST_F(MimWindowTest, ModelFilesThatDoNotFitAreRefusedWithoutAModel) {
  Form& form = OpenMim();
  const std::string wrong = folder().Write("wrong.mds", "backcross.mcd\n-Begin\n1\n10.0\n7\n");
  const std::string off = folder().Write(
      "off.mds", "backcross.mcd\n-Begin\n1\n398.0\n0\n0.1\n0.1\n\n0\n\n-End\n");
  const std::string many = folder().Write("many.mds", "backcross.mcd\n-Begin\n17\n");
  const std::string other = folder().Write("other.mds", "source file -> f2.mcd\n-Begin\n");
  for (const std::string& path : {wrong, off, many, other}) {
    script.AnswerFile(path);
    form.Press(Form::kLoadModel);
  }
  script.PumpUntilIdle();
  const std::string refused = "This is a wrong MIM model file!\n";
  EXPECT_THAT(
      script.MessageBoxTexts(),
      ElementsAre(refused + wrong + ", line 5: QTL 1 names chromosome 7 (counted from 0) of a map of 4",
                  refused + off +
                      ", line 4: QTL 1: the position 398.0 cM lies off chromosome 1, which runs "
                      "from 0.0 to 99.4 cM",
                  refused + many + ", line 3: the QTL count 17 is not from 1 to 16",
                  "This MIM model cannot be used for current source data set. "));
  EXPECT_EQ(form.Models().Count(), 0);
  EXPECT_EQ(form.LastModelPath(), other);
}

// Chromosome 4 ends at its last marker, 112.1606 cM; a model saved with a
// QTL there holds 112.2, which Load Model reads as the chromosome's end.
TEST_F(MimWindowTest, AModelSavedWithAQtlAtAChromosomesLastMarkerLoadsAgain) {
  Form& form = OpenMim();
  ASSERT_EQ(Data().m_markers[3][11].m_position, 112.1606);
  const std::string path = ModelFile("end.mds", {{1, 30.0}, {3, 112.1606}});
  ASSERT_THAT(ReadWholeFile(path), ::testing::HasSubstr("   112.2\t"));
  Load(form, path);
  EXPECT_TRUE(script.MessageBoxTexts().empty()) << script.MessageBoxTexts()[0];
  ASSERT_EQ(form.Models().Count(), 1);
  const MimModel& model = form.Models().Current();
  ASSERT_EQ(model.QtlCount(), 2);
  EXPECT_EQ(model.qtl[1].chromosome, 3);
  // The estimate writes a QTL on a marker 0.1 cM into its interval.
  EXPECT_NEAR(model.qtl[1].position, 112.1606, 0.1 + 1e-3);
  EXPECT_LT(model.logLikelihood, 0.0);
}

TEST_F(MimWindowTest, AnEstimateThatCannotTellTheEffectsApartIsRefusedAndSaysWhy) {
  Form& form = OpenMim();
  // Two QTL at one place: the new model's first estimate fails and the
  // model does not join the list.
  const std::string twice = ModelFile("twice.mds", {{0, 40.0}, {0, 40.0}});
  Load(form, twice);
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("The model cannot be estimated: QTL 1 and QTL 2 are at one place "
                          "(chromosome 1, 40.0 cM), so that their effects cannot be told apart."));
  EXPECT_EQ(form.Models().Count(), 0);
  EXPECT_FALSE(form.Models().HasCurrent());
  ui::ComboBox& list = form.Combo(Form::kModelList);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ItemText(0), "No MIM Model Exist");
  EXPECT_EQ(form.ItemText(Form::kNewModel), "New Model...");
  EXPECT_EQ(form.ItemText(Form::kLogLikelihoodLabel), "L(k):");
  EXPECT_FALSE(form.Item(Form::kAppendQtl).IsEnabled());
  EXPECT_EQ(form.Grid(Form::kQtlGrid).Cols(), 1);
  EXPECT_FALSE(form.Item(Form::kCellEdit).IsVisible());

  // After an estimated model, the list keeps that one, current and shown.
  Load(form, ModelFile("one.mds", {{0, 40.0}}));
  const double estimated = form.Models().Current().logLikelihood;
  ASSERT_LT(estimated, 0.0);
  Load(form, twice);
  ASSERT_EQ(form.Models().Count(), 1);
  EXPECT_EQ(form.Models().CurrentIndex(), 0);
  EXPECT_EQ(form.Models().Current().QtlCount(), 1);
  EXPECT_EQ(form.Models().Current().logLikelihood, estimated);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ItemText(0), "MIM Model - 1 of Trait 1");
  EXPECT_EQ(form.ItemText(Form::kLogLikelihoodLabel), "L(1):");
  EXPECT_TRUE(form.Item(Form::kAppendQtl).IsEnabled());
}

TEST_F(MimWindowTest, AQtlAppendedAfterOneAtAChromosomesEndStaysOnItAndIsEstimated) {
  Form& form = OpenMim();
  // Chromosome 1 ends at 99.41 cM; the estimate places the QTL at 99.31 cM.
  Load(form, ModelFile("end.mds", {{0, 99.4}}));
  form.Press(Form::kAppendQtl);
  WaitForTheJob(form);
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre("QTL-2 has been append in current model. "));
  const MimModel& model = form.Models().Current();
  ASSERT_EQ(model.QtlCount(), 2);
  EXPECT_EQ(model.qtl[0].chromosome, 0);
  EXPECT_NEAR(model.qtl[0].position, 99.2, 1e-3);
  EXPECT_LT(model.logLikelihood, 0.0);
}

TEST_F(MimWindowTest, DeletingAQtlKeepsThePairsOfTheOthers) {
  Form& form = OpenMim();
  Load(form, ModelFile("four.mds", {{0, 20.0}, {0, 60.0}, {1, 30.0}, {2, 50.0}},
                       {{0, 1}, {0, 2}, {2, 3}}));
  ASSERT_EQ(form.Models().Current().QtlCount(), 4);
  ui::FlexGrid& grid = form.Grid(Form::kQtlGrid);
  grid.ClickCell(1, 2);
  script.AnswerMessageBox(platform::IDYES);
  form.Press(Form::kDeleteQtl);
  EXPECT_EQ(script.MessageBoxTexts().back(), "Do you want to delete QTL-2 from current model? ");
  WaitForTheJob(form);
  const MimModel& model = form.Models().Current();
  ASSERT_EQ(model.QtlCount(), 3);
  EXPECT_EQ(model.qtl[1].chromosome, 1);
  EXPECT_THAT(PairsOf(model), ElementsAre(std::pair{0, 1}, std::pair{1, 2}));
  EXPECT_TRUE(form.Models().IsChanged(0));
  EXPECT_EQ(form.ItemText(Form::kPairCount), "2");
}

TEST_F(MimWindowTest, GridClicksChooseCellsAndEditsReEstimateTheModel) {
  Form& form = OpenMim();
  Load(form, ModelFile("two.mds", {{0, 40.0}, {1, 30.0}}));
  ui::FlexGrid& grid = form.Grid(Form::kQtlGrid);
  // Backcross: position, chromosome, additive, then the pair matrix.
  ASSERT_EQ(grid.Rows(), 6);
  EXPECT_EQ(grid.TextMatrix(0, 0), "<< QTL");
  EXPECT_EQ(grid.TextMatrix(0, 2), "   QTL - 2");
  EXPECT_EQ(grid.TextMatrix(2, 2), "       2");
  EXPECT_EQ(grid.TextMatrix(5, 0), "QTL - 2");

  // Below the diagonal: its mirror above it; on the diagonal: the position.
  grid.ClickCell(5, 1);
  EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(4, 2));
  EXPECT_EQ(grid.CellBackColour(), kGridHighlightBack);
  // A backcross has no dominance: AA only.
  EXPECT_TRUE(form.Item(Form::kPairChecks[0]).IsVisible());
  for (int kind : {1, 2, 3}) EXPECT_FALSE(form.Item(Form::kPairChecks[kind]).IsVisible()) << kind;
  EXPECT_FALSE(form.Item(Form::kCellEdit).IsVisible());
  grid.ClickCell(5, 2);
  EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(1, 2));
  EXPECT_TRUE(form.Item(Form::kCellEdit).IsVisible());
  EXPECT_FALSE(form.Item(Form::kPairChecks[0]).IsVisible());

  // A chromosome typed in the cell editor moves the QTL and re-estimates.
  grid.ClickCell(2, 2);
  EXPECT_EQ(form.ItemText(Form::kCellEdit), "2");
  form.Edit(Form::kCellEdit).SetText("3");
  form.Press(Form::kCellUpdate);
  EXPECT_TRUE(form.Running());
  WaitForTheJob(form);
  EXPECT_EQ(form.Models().Current().qtl[1].chromosome, 2);
  // A chromosome that does not exist, a position off the QTL's chromosome
  // or one that is not a number are refused, named, and change nothing.
  const double estimated = form.Models().Current().logLikelihood;
  const struct {
    int row;
    const char* text;
    const char* message;
  } refused[] = {
      {2, "5",
       "The Chromosome cell of QTL-2 cannot take \"5\": chromosome 5 is not one of the 4 "
       "chromosomes of the map. "},
      {1, "-5",
       "The Position(cM) cell of QTL-2 cannot take \"-5\": the position -5.0 cM lies off "
       "chromosome 3, which runs from 0.0 to 104.2 cM. "},
      {1, "398",
       "The Position(cM) cell of QTL-2 cannot take \"398\": the position 398.0 cM lies off "
       "chromosome 3, which runs from 0.0 to 104.2 cM. "},
  };
  for (const auto& c : refused) {
    grid.ClickCell(c.row, 2);
    form.Edit(Form::kCellEdit).SetText(c.text);
    form.Press(Form::kCellUpdate);
    EXPECT_FALSE(form.Running());
    EXPECT_EQ(script.MessageBoxTexts().back(), c.message);
  }
  EXPECT_EQ(form.Models().Current().qtl[1].chromosome, 2);
  EXPECT_NEAR(form.Models().Current().qtl[1].position, 30.0, 1e-3);
  EXPECT_EQ(form.Models().Current().logLikelihood, estimated);

  // AA ticked on the new pair (1,2) adds it; none ticked removes it.
  grid.ClickCell(4, 2);
  form.Button(Form::kPairChecks[0]).Click();
  EXPECT_EQ(form.ItemText(Form::kPairValues[0]), "0.1000");
  form.Press(Form::kCellUpdate);
  WaitForTheJob(form);
  ASSERT_EQ(form.Models().Current().PairCount(), 1);
  EXPECT_EQ(grid.TextMatrix(4, 2), "      AA");
  grid.ClickCell(4, 2);
  EXPECT_TRUE(form.Button(Form::kPairChecks[0]).IsChecked());
  form.Button(Form::kPairChecks[0]).Click();
  EXPECT_EQ(form.ItemText(Form::kPairValues[0]), " ");
  form.Press(Form::kCellUpdate);
  WaitForTheJob(form);
  EXPECT_EQ(form.Models().Current().PairCount(), 0);
  EXPECT_EQ(grid.TextMatrix(4, 2), "");
  // The types of a pair, centred in its cell.
  CMimEpistasisRow pair = NewPair(0, 1);
  pair.flagAA = pair.flagDD = 1;
  EXPECT_EQ(PairCellText(pair), "    AA,DD");
  EXPECT_EQ(PairCellText(NewPair(0, 1)), " ");

  // Append: on the last QTL's chromosome, 0.1 cM behind it.
  const CMimQtlRow last = form.Models().Current().qtl.back();
  form.Press(Form::kAppendQtl);
  EXPECT_EQ(script.MessageBoxTexts().back(), "QTL-3 has been append in current model. ");
  WaitForTheJob(form);
  ASSERT_EQ(form.Models().Current().QtlCount(), 3);
  EXPECT_EQ(form.Models().Current().qtl[2].chromosome, last.chromosome);
  EXPECT_NEAR(form.Models().Current().qtl[2].position, last.position + 0.1, 1e-3);
}

// Least squares of y on an intercept and one column per QTL, weighted:
// the coefficients, intercept first, by the normal equations.
std::vector<double> LeastSquares(const std::vector<double>& y,
                                 const std::vector<std::vector<double>>& columns,
                                 const std::vector<double>& weights) {
  const std::size_t p = columns.size() + 1;
  const auto x = [&](std::size_t i, std::size_t j) { return j == 0 ? 1.0 : columns[j - 1][i]; };
  std::vector<std::vector<double>> a(p, std::vector<double>(p + 1, 0.0));
  for (std::size_t i = 0; i < y.size(); ++i) {
    for (std::size_t j = 0; j < p; ++j) {
      for (std::size_t k = 0; k < p; ++k) a[j][k] += weights[i] * x(i, j) * x(i, k);
      a[j][p] += weights[i] * x(i, j) * y[i];
    }
  }
  for (std::size_t j = 0; j < p; ++j) {
    for (std::size_t r = 0; r < p; ++r) {
      if (r == j) continue;
      const double f = a[r][j] / a[j][j];
      for (std::size_t k = j; k <= p; ++k) a[r][k] -= f * a[j][k];
    }
  }
  std::vector<double> beta;
  for (std::size_t j = 0; j < p; ++j) beta.push_back(a[j][p] / a[j][j]);
  return beta;
}

// The two-QTL backcross mixture at QTL inside marker intervals, fitted by
// EM: each individual's four QTL genotype configurations, weighted by their
// probabilities given the flanking markers, as rows of a weighted least
// squares. `flanks[i][q]` holds the left and right marker's additive codes
// (0.5 or -0.5) at QTL q, `ratio[q]` the recombination fraction between the
// left marker and the QTL over that between the markers; flanks that agree
// give their genotype (no double recombination). Returns the intercept and
// the two additive effects.
std::vector<double> MixtureEstimate(const std::vector<double>& y,
                                    const std::vector<std::array<std::pair<double, double>, 2>>& flanks,
                                    const std::array<double, 2>& ratio) {
  // Prior of QTL q carrying code +0.5, per individual.
  std::vector<std::array<double, 2>> prior(y.size());
  for (std::size_t i = 0; i < y.size(); ++i) {
    for (int q = 0; q < 2; ++q) {
      const auto [left, right] = flanks[i][q];
      prior[i][q] = left == right ? (left > 0 ? 1.0 : 0.0) : left > 0 ? 1.0 - ratio[q] : ratio[q];
    }
  }
  std::vector<double> rows_y;
  std::vector<std::vector<double>> columns(2);
  for (std::size_t i = 0; i < y.size(); ++i) {
    for (int g = 0; g < 4; ++g) {
      rows_y.push_back(y[i]);
      columns[0].push_back(g & 1 ? 0.5 : -0.5);
      columns[1].push_back(g & 2 ? 0.5 : -0.5);
    }
  }
  std::vector<double> beta = {0.0, 0.0, 0.0};
  double variance = 1.0;
  std::vector<double> posterior(rows_y.size(), 0.25);
  for (int round = 0; round < 500; ++round) {
    beta = LeastSquares(rows_y, columns, posterior);
    double squares = 0.0;
    for (std::size_t k = 0; k < rows_y.size(); ++k) {
      const double e = rows_y[k] - beta[0] - beta[1] * columns[0][k] - beta[2] * columns[1][k];
      squares += posterior[k] * e * e;
    }
    variance = squares / static_cast<double>(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
      double total = 0.0;
      for (int g = 0; g < 4; ++g) {
        const std::size_t k = 4 * i + g;
        const double e = rows_y[k] - beta[0] - beta[1] * columns[0][k] - beta[2] * columns[1][k];
        const double p1 = g & 1 ? prior[i][0] : 1.0 - prior[i][0];
        const double p2 = g & 2 ? prior[i][1] : 1.0 - prior[i][1];
        posterior[k] = p1 * p2 * std::exp(-0.5 * e * e / variance);
        total += posterior[k];
      }
      for (int g = 0; g < 4; ++g) posterior[4 * i + g] /= total;
    }
  }
  return beta;
}

double Haldane(double centimorgans) { return 0.5 * (1.0 - std::exp(-0.02 * centimorgans)); }

TEST_F(MimWindowTest, TheEstimateOfQtlOnTypedMarkersIsLeastSquaresOnThem) {
  Form& form = OpenMim();
  // QTL typed on markers 4 of chromosome 1 and 6 of chromosome 2.
  const std::vector<std::pair<int, int>> markers = {{0, 3}, {1, 5}};
  Load(form, ModelFile("one.mds", {{0, 1.0}}));
  form.Press(Form::kAppendQtl);
  WaitForTheJob(form);
  ui::FlexGrid& grid = form.Grid(Form::kQtlGrid);
  const CSourceData& data = Data();
  const auto position = [&data](int chromosome, int marker) {
    return data.m_markers[chromosome][marker].m_position;
  };
  for (int q = 1; q >= 0; --q) {
    grid.ClickCell(2, q + 1);
    form.Edit(Form::kCellEdit).SetText(std::to_string(markers[q].first + 1));
    form.Press(Form::kCellUpdate);
    WaitForTheJob(form);
    grid.ClickCell(1, q + 1);
    form.Edit(Form::kCellEdit).SetText(FormatText("%.4f", position(markers[q].first, markers[q].second)));
    form.Press(Form::kCellUpdate);
    WaitForTheJob(form);
  }
  ASSERT_EQ(form.Models().Current().QtlCount(), 2);

  // The additive codes of the markers and of their right neighbours: 0.5
  // for AA, -0.5 for Aa.
  const auto code = [&data](int chromosome, int marker, int i) {
    const std::string& g = data.m_markers[chromosome][marker].m_genotypes[i];
    EXPECT_TRUE(g == "AA" || g == "Aa") << g;
    return g == "AA" ? 0.5 : -0.5;
  };
  std::vector<double> y;
  std::vector<std::vector<double>> columns(2);
  std::vector<std::array<std::pair<double, double>, 2>> flanks;
  for (int i = 0; i < data.m_sampleSize; ++i) {
    const double value = data.m_traits[0].m_rawValues[i];
    if (!IsPresentTraitValue(value)) continue;
    y.push_back(value);
    flanks.emplace_back();
    for (int q = 0; q < 2; ++q) {
      const auto [c, m] = markers[q];
      columns[q].push_back(code(c, m, i));
      flanks.back()[q] = {code(c, m, i), code(c, m + 1, i)};
    }
  }
  const std::vector<double> ols = LeastSquares(y, columns, std::vector<double>(y.size(), 1.0));
  // The model keeps a QTL typed on a marker 0.1 cM inside its interval; the
  // mixture there, fitted here by EM, is what the window shows.
  std::array<double, 2> ratio;
  for (int q = 0; q < 2; ++q) {
    const auto [c, m] = markers[q];
    EXPECT_NEAR(form.Models().Current().qtl[q].position, position(c, m) + 0.1, 1e-6);
    ratio[q] = Haldane(0.1) / Haldane(position(c, m + 1) - position(c, m));
  }
  const std::vector<double> mixture = MixtureEstimate(y, flanks, ratio);
  for (int q = 0; q < 2; ++q) {
    const double shown = std::atof(grid.TextMatrix(3, q + 1).c_str());
    EXPECT_NEAR(shown, mixture[q + 1], 1e-4) << q;
    // A recombination within 0.1 cM is rare: least squares on the markers
    // is close.
    EXPECT_NEAR(shown, ols[q + 1], 0.01) << q;
  }
}

TEST_F(MimWindowTest, AJobLocksTheWindowShowsItsProgressAndCanBeCancelled) {
  Form& form = OpenMim();
  Load(form, ModelFile("two.mds", {{0, 40.0}, {1, 30.0}}));
  const MimModel before = form.Models().Current();
  // The next estimate is held on the worker (the half-sib path, which the
  // window hands to its in-process jobs).
  Gate gate;
  MimInProcessJobs jobs;
  jobs.halfSib = [&gate](MimJobRecord&) {
    gate.Wait();
    MimJobOutcome outcome;
    if (MimProgressPage().Read() == platform::kProgressPageCancelText)
      outcome.ending = MimJobOutcome::Ending::kCancelled;
    return outcome;
  };
  form.SetInProcessJobs(jobs);
  doc().m_pSrcData->m_halfSib = 1;
  doc().m_pSrcData->m_gridProbabilities.resize(1);  // read with its probability grid
  form.Grid(Form::kQtlGrid).ClickCell(3, 1);
  form.Edit(Form::kCellEdit).SetText("2.5");
  form.Press(Form::kCellUpdate);
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));

  EXPECT_TRUE(form.Running());
  for (int id : {Form::kNewModel, Form::kLoadModel, Form::kSaveModel, Form::kSummary,
                 Form::kQtlEffects, Form::kRefineModel, Form::kAppendQtl, Form::kDeleteQtl,
                 Form::kFinish, Form::kModelList}) {
    EXPECT_FALSE(form.Item(id).IsEnabled()) << id;
  }
  EXPECT_EQ(form.ItemText(Form::kCellUpdate), "Cancel");
  EXPECT_EQ(doc().m_runstate, Form::kMimRunState);
  script.AdvanceClock(std::chrono::milliseconds(500));
  EXPECT_EQ(form.ItemText(Form::kProgress), "  + Estimate\r\n  QTL Model *");
  script.AdvanceClock(std::chrono::milliseconds(500));
  EXPECT_EQ(form.ItemText(Form::kProgress), "  * Estimate\r\n  QTL Model +");

  form.Press(Form::kCellUpdate);  // Cancel
  EXPECT_EQ(MimProgressPage().Read(), platform::kProgressPageCancelText);
  script.AdvanceClock(std::chrono::milliseconds(500));
  EXPECT_EQ(form.ItemText(Form::kProgress), "  +  cancel  *");
  gate.Open();
  WaitForTheJob(form);

  // The cancelled estimate leaves the edited model as it was typed.
  EXPECT_EQ(form.Models().Current().qtl[0].additive, 2.5);
  EXPECT_EQ(form.Models().Current().logLikelihood, before.logLikelihood);
  EXPECT_EQ(form.ItemText(Form::kCellUpdate), "Cell Update");
  EXPECT_EQ(form.ItemText(Form::kProgress), " ");
  EXPECT_TRUE(form.Item(Form::kFinish).IsEnabled());
  EXPECT_EQ(doc().m_runstate, 0);
  EXPECT_NE(MimProgressPage().Read(), platform::kProgressPageCancelText);
}

TEST_F(MimWindowTest, QtlEffectsTestsTheModelAndShowsItsTable) {
  Form& form = OpenMim();
  Load(form, ModelFile("two.mds", {{0, 40.0}, {1, 30.0}}));
  form.Press(Form::kQtlEffects);
  EXPECT_TRUE(form.Running());
  EXPECT_FALSE(form.Item(Form::kRefineModel).IsEnabled());
  WaitForTheJob(form);
  // The table of the effect tests is the document's current text, a line
  // for the additive effect of each QTL.
  EXPECT_EQ(std::filesystem::path(doc().m_filepath).filename(), "qtltestall.txt");
  EXPECT_EQ(CountOf(doc().m_filetext, "Additive"), 2) << doc().m_filetext;
  EXPECT_EQ(form.ItemText(Form::kProgress), " ");
  EXPECT_TRUE(form.Item(Form::kRefineModel).IsEnabled());
}

// Refine jobs whose in-process work is a test hook: it records what the
// worker was handed (the command in "cmd.txt" and the record) and hands
// back what the test wants.
class MimRefineJobTest : public MimWindowTest {
 protected:
  struct Seen {
    std::string command;
    int job = 0;
    double significance = 0.0;
    double window = 0.0;
    int kind = 0;
    int qtlRows = 0;
  };

  Form& OpenWithModel(int trait = 0) {
    Form& form = OpenMim(trait);
    Load(form, ModelFile("two.mds", {{0, 40.0}, {1, 30.0}}));
    MimInProcessJobs jobs;
    jobs.refine = [this](MimJobRecord& job) {
      seen_.push_back({ReadWholeFile("cmd.txt"), job.mimJobCode, job.mimSignificance,
                       job.mimExclusionWindow, job.mimEpistasisSearchKind,
                       static_cast<int>(job.mimWorkQtlRows.size())});
      if (gate_) gate_->Wait();
      return reply_ ? reply_(job) : MimJobOutcome{MimJobOutcome::Ending::kCancelled, ""};
    };
    jobs.scoreSearch = jobs.refine;
    form.SetInProcessJobs(jobs);
    return form;
  }
  // A reply that hands back the model with the QTL and pairs given.
  void ReplyWithModel(const std::vector<std::pair<int, double>>& qtl,
                      const std::vector<std::pair<int, int>>& pairs, std::string words = "",
                      int inProcess = 0) {
    reply_ = [=, this](MimJobRecord& job) {
      std::vector<CMimQtlRow> rows;
      for (const auto& [chromosome, position] : qtl)
        rows.push_back({.chromosome = chromosome, .position = position, .additive = 0.1});
      std::vector<CMimEpistasisRow> links;
      for (const auto& [a, b] : pairs) {
        links.push_back(NewPair(a, b));
        links.back().flagAA = 1;
      }
      WriteMimModelFile(0, static_cast<int>(rows.size()), rows.data(),
                        static_cast<int>(links.size()), links.data(), Data(), 0.0, 0.0,
                        "NewModel.txt");
      job.mimResultWords = words;
      job.mimDoneInProcess = inProcess;
      return MimJobOutcome{};
    };
  }
  void Refine(Form& form, const MimRefineChoice& choice) {
    ASSERT_TRUE(form.StartRefineJob(choice));
    WaitForTheJob(form);
  }

  std::vector<Seen> seen_;
  Gate* gate_ = nullptr;
  std::function<MimJobOutcome(MimJobRecord&)> reply_;
};

TEST_F(MimRefineJobTest, RefineJobsCarryTheirCommandsAndLevelsAndACancelledOneChangesNothing) {
  Form& form = OpenWithModel(1);
  const MimModel before = form.Models().Current();
  struct Case {
    MimRefineChoice choice;
    const char* tail;  // the command behind "-t"
    double significance;
  };
  // Job 41 runs in process when both kinds of effect are tested; the others
  // with the score criteria (7 and up). 300 individuals and 2 QTL without
  // pairs: 4 > 34 - 2 - 0 is false, so job 52 searches broadly ("B").
  const Case cases[] = {
      {{.job = 41, .criterion = 5, .walkSpeed = 2.0, .optimizeInProcess = 1},
       "2  -q 18 -k 36 -d 2.0 -S 5 -L 0.0 -I sMpAtseC -p 0", 10.0 * 0.01},
      {{.job = 51, .criterion = 8, .walkSpeed = 1.0}, "2  -q 18 -k 36 -d 1.0 -S 8 -L 0.0 -I sMprtAeC -p 0", 0.10},
      {{.job = 52, .criterion = 10, .walkSpeed = 2.0, .x = 15.0, .epistasisSearchKind = 2},
       "2  -q 18 -k 36 -d 2.0 -S 10 -L 0.0 -I sMprtsBC -p 0", 0.15},
      {{.job = 61, .criterion = 7, .walkSpeed = 2.0, .exclusionWindow = 5.0},
       "2  -q 18 -k 36 -d 2.0 -S 7 -L 0.0 -I sMprTseC -p 0", 0.05},
      {{.job = 62, .criterion = 9, .walkSpeed = 2.0}, "2  -q 18 -k 36 -d 2.0 -S 9 -L 0.0 -I sMprEseC -p 0", 0.20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice.job);
    seen_.clear();
    Refine(form, c.choice);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].job, c.choice.job);
    EXPECT_THAT(seen_[0].command, ::testing::EndsWith(std::string("-t ") + c.tail + "\n"));
    EXPECT_DOUBLE_EQ(seen_[0].significance, c.significance);
    EXPECT_EQ(seen_[0].window, c.choice.exclusionWindow);
    EXPECT_EQ(seen_[0].kind, c.choice.epistasisSearchKind);
    EXPECT_EQ(seen_[0].qtlRows, 2);
    // The job ended without finishing: the model is as it was, unestimated.
    EXPECT_EQ(form.Models().Current().QtlCount(), 2);
    EXPECT_EQ(form.Models().Current().logLikelihood, before.logLikelihood);
    EXPECT_FALSE(form.Running());
  }
  EXPECT_TRUE(script.MessageBoxTexts().empty());
}

TEST_F(MimRefineJobTest, ProgressTextsFollowTheJob) {
  Form& form = OpenWithModel();
  Gate gate;
  gate_ = &gate;
  MimProgressPage page;
  page.Write("QTL-02 ch 3 pos 45.0");
  ASSERT_TRUE(form.StartRefineJob({.job = 51, .criterion = 7}));
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  // The line breaks three characters after the first "-".
  script.AdvanceClock(std::chrono::milliseconds(500));
  EXPECT_EQ(form.ItemText(Form::kProgress), "  +QTL-02\r\n ch 3 pos 45.0 *");
  script.AdvanceClock(std::chrono::milliseconds(500));
  EXPECT_EQ(form.ItemText(Form::kProgress), "  *QTL-02\r\n ch 3 pos 45.0 +");
  gate.Open();
  WaitForTheJob(form);

  // The score-test forward search shows the page's line as it is.
  Gate second;
  gate_ = &second;
  page.Write("Forward search : QTL 3 on ch 2");
  ASSERT_TRUE(form.StartNewModelSearch(7, 2.0, 0.05));
  ASSERT_TRUE(script.PumpUntil([&second] { return second.Reached(); }));
  script.AdvanceClock(std::chrono::milliseconds(500));
  EXPECT_EQ(form.ItemText(Form::kProgress), " +Forward search : QTL 3 on ch 2*");
  second.Open();
  WaitForTheJob(form);
}

TEST_F(MimRefineJobTest, TheLibrarysBestFindsAreOfferedWhenValid) {
  // The hook hands back words as the library does (criterion 7 only takes
  // the jobs to it).
  Form& form = OpenWithModel();
  const double marker = Data().m_markers[1][4].m_position;
  // Job 51 found no QTL: its best position (chromosome 2, marker 5, 4.5 cM
  // on) is offered, and Yes adds it.
  ReplyWithModel({{0, 40.0}, {1, 30.0}}, {}, "Mulscan 2 5 4.500000");
  script.AnswerMessageBox(platform::IDYES);
  Refine(form, {.job = 51, .criterion = 7});
  WaitForTheJob(form);  // the estimate that follows
  ASSERT_EQ(script.MessageBoxTexts().size(), 1u);
  EXPECT_THAT(script.MessageBoxTexts()[0],
              ::testing::HasSubstr("   Chromosome: 2\r\n   Marker: 5\r\n   position: 4.50\r\n"));
  EXPECT_EQ(platform::HeadlessDesktop().MessageBoxes().back().caption, Form::kQtlAddingCaption);
  ASSERT_EQ(form.Models().Current().QtlCount(), 3);
  // (The estimate's model text keeps positions as recombination fractions.)
  EXPECT_NEAR(form.Models().Current().qtl[2].position, marker + 4.5, 1e-3);
  EXPECT_LT(form.Models().Current().logLikelihood, 0.0);

  // Job 52: the best pair with its type; words of no pair are not offered.
  ReplyWithModel({{0, 40.0}, {1, 30.0}, {1, marker + 4.5}}, {}, "x 1 3 3");
  script.AnswerMessageBox(platform::IDYES);
  Refine(form, {.job = 52, .criterion = 7});
  WaitForTheJob(form);
  ASSERT_EQ(script.MessageBoxTexts().size(), 2u);
  EXPECT_THAT(script.MessageBoxTexts()[1],
              ::testing::HasSubstr("QTL: 1 and QTL: 3, the interaction type is: AA"));
  EXPECT_EQ(platform::HeadlessDesktop().MessageBoxes().back().caption,
            Form::kEpistasisAddingCaption);
  ASSERT_EQ(form.Models().Current().PairCount(), 1);
  EXPECT_EQ(PairsOf(form.Models().Current()), (std::vector<std::pair<int, int>>{{0, 2}}));
  EXPECT_EQ(form.Models().Current().pairs[0].flagAA, 1);

  ReplyWithModel({{0, 40.0}, {1, 30.0}, {1, marker + 4.5}}, {{0, 2}},
                 "mimrlt.txt -e veltrix.log -m");
  Refine(form, {.job = 52, .criterion = 7});
  WaitForTheJob(form);
  EXPECT_EQ(script.MessageBoxTexts().size(), 2u);
}

TEST_F(MimRefineJobTest, BackwardTestsAskBeforeTheModelLosesQtl) {
  Form& form = OpenWithModel();
  ReplyWithModel({{0, 40.0}}, {}, "", 1);
  script.AnswerMessageBox(platform::IDNO);
  Refine(form, {.job = 61, .criterion = 7});
  WaitForTheJob(form);
  ASSERT_EQ(script.MessageBoxTexts().size(), 1u);
  EXPECT_EQ(script.MessageBoxTexts()[0],
            "The Existed QTLs in Current Model have been Tested \t\r\n     and There are 1 "
            "QTL(s) that are not significant and been Deleted \t\r\n\r\n      Click YES to Accept "
            "the New Model and Click NO to Restore Old Model ");
  EXPECT_EQ(platform::HeadlessDesktop().MessageBoxes().back().caption, Form::kAcceptCaption);
  EXPECT_EQ(form.Models().Current().QtlCount(), 2);

  script.AnswerMessageBox(platform::IDYES);
  Refine(form, {.job = 61, .criterion = 7});
  WaitForTheJob(form);
  EXPECT_EQ(form.Models().Current().QtlCount(), 1);
  EXPECT_TRUE(form.Models().IsChanged(0));

  // No QTL significant: the model may lose all of them.
  ReplyWithModel({}, {}, "", 1);
  script.AnswerMessageBox(platform::IDYES);
  Refine(form, {.job = 61, .criterion = 7});
  ASSERT_EQ(script.MessageBoxTexts().size(), 3u);
  EXPECT_THAT(script.MessageBoxTexts()[2], ::testing::HasSubstr("There are 1 QTL(s)"));
  EXPECT_EQ(form.Models().Current().QtlCount(), 0);
  EXPECT_EQ(form.Models().Slot(0).QtlCount(), 0);
}

TEST_F(MimRefineJobTest, NewModelsFromTheSearchJoinTheList) {
  Form& form = OpenWithModel();
  ReplyWithModel({{2, 10.0}}, {});
  ASSERT_TRUE(form.StartNewModelSearch(8, 2.0, 0.05));
  WaitForTheJob(form);
  WaitForTheJob(form);  // the new model's estimate
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].job, kMimScoreSearch);
  EXPECT_DOUBLE_EQ(seen_[0].significance, 0.10);
  ASSERT_EQ(form.Models().Count(), 2);
  EXPECT_EQ(form.Models().CurrentIndex(), 1);
  EXPECT_EQ(form.Models().Current().qtl[0].chromosome, 2);
  EXPECT_LT(form.Models().Current().logLikelihood, 0.0);

  ReplyWithModel({}, {});
  ASSERT_TRUE(form.StartNewModelSearch(8, 2.0, 0.05));
  WaitForTheJob(form);
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(Form::kNoQtlFound));
  EXPECT_EQ(form.Models().Count(), 2);
}

TEST_F(MimWindowTest, SummaryWritesTheReportAndTheGraph) {
  Form& form = OpenMim();
  Load(form, ModelFile("two.mds", {{0, 40.0}, {1, 30.0}}, {{0, 1}}));
  const std::string report = folder().File("report.txt");
  const std::string graph = folder().File("graph.qrt");
  script.AnswerFile(report);
  script.AnswerFile(graph);
  form.Press(Form::kSummary);
  EXPECT_TRUE(form.Running());
  WaitForTheJob(form);
  EXPECT_TRUE(script.MessageBoxTexts().empty()) << script.MessageBoxTexts()[0];
  // The backcross's report is rebuilt around its effect table.
  const std::string text = ReadWholeFile(report);
  EXPECT_THAT(text, ::testing::StartsWith("#    Result of MIM analysis for Model 1 of Trait 1\n"));
  EXPECT_THAT(text, ::testing::HasSubstr("This is the Variance-Covariance Matrix."));
  const std::string qrt = ReadWholeFile(graph);
  EXPECT_THAT(qrt, ::testing::StartsWith("#=# Graphic "));
  EXPECT_THAT(qrt, ::testing::HasSubstr("\n-startme\n0 0   40.0 "));
  EXPECT_THAT(qrt, ::testing::HasSubstr("-endm\n-1 0 1 "));
  EXPECT_THAT(qrt, ::testing::EndsWith("-ende\n\n"));
  EXPECT_EQ(doc().m_filepath, graph);
}

// The summary's graph, the library's profile of every chromosome alike in
// one block, opens also on a data set with an X chromosome.
TEST_F(MimWindowTest, TheSummaryGraphOfADataSetWithAnXChromosomeOpens) {
  Form& form = OpenMim();
  doc().m_pSrcData->m_xChromosome = 1;
  doc().m_pSrcData->m_xChromosomeWord = "B1";
  Load(form, ModelFile("two.mds", {{0, 40.0}, {1, 30.0}}));
  const std::string graph = folder().File("graph.qrt");
  script.AnswerFile(folder().File("report.txt"));
  script.AnswerFile(graph);
  form.Press(Form::kSummary);
  WaitForTheJob(form);
  EXPECT_TRUE(script.MessageBoxTexts().empty()) << script.MessageBoxTexts()[0];
  const CMappingResult result(graph);
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_GT(result.m_ptnum[0][0], 0);
  EXPECT_GT(result.m_ptnum[1][0], 0);
  ExpectSavedResultReadsBackEqual(result, folder().File("saved.qrt"));
}

TEST_F(MimWindowTest, TheLibrarysForwardSearchAddsItsModelToTheList) {
  Form& form = OpenMim();
  ASSERT_TRUE(form.StartNewModelSearch(1, 2.0, 0.05));
  WaitForTheJob(form);
  WaitForTheJob(form);  // the new model's estimate
  ASSERT_EQ(form.Models().Count(), 1);
  EXPECT_EQ(form.ItemText(Form::kNewModel), "Add Model...");
  // The example's first trait has its QTL on chromosome 1 near 35 cM and on
  // chromosome 2 near 62 cM.
  const MimModel& model = form.Models().Current();
  ASSERT_GE(model.QtlCount(), 2);
  EXPECT_EQ(model.qtl[0].chromosome, 0);
  EXPECT_NEAR(model.qtl[0].position, 35.0, 6.0);
  EXPECT_EQ(model.qtl[1].chromosome, 1);
  EXPECT_NEAR(model.qtl[1].position, 62.0, 6.0);
  EXPECT_LT(model.logLikelihood, 0.0);
  EXPECT_TRUE(script.MessageBoxTexts().empty());
}

TEST_F(MimRefineJobTest, CancelReachesTheInProcessSearchAndNothingIsTaken) {
  Form& form = OpenWithModel();
  const MimModel before = form.Models().Current();
  Gate gate;
  gate_ = &gate;
  bool cancelSeen = false;
  reply_ = [&cancelSeen](MimJobRecord& job) {
    cancelSeen = job.mimCancel;
    return MimJobOutcome{MimJobOutcome::Ending::kCancelled, ""};
  };
  ASSERT_TRUE(form.StartRefineJob({.job = 41, .criterion = 1, .optimizeInProcess = 1}));
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  form.Press(Form::kCellUpdate);  // Cancel
  gate.Open();
  WaitForTheJob(form);
  EXPECT_TRUE(cancelSeen);
  EXPECT_EQ(form.Models().Current().qtl[0].position, before.qtl[0].position);
  EXPECT_EQ(form.ItemText(Form::kCellUpdate), "Cell Update");
  EXPECT_TRUE(script.MessageBoxTexts().empty());
}

TEST_F(MimWindowTest, TheKeepQuestionOfTheInProcessSearchIsAskedAndNoKeepsTheModel) {
  Form& form = OpenMim();
  Load(form, ModelFile("three.mds", {{0, 35.0}, {1, 62.0}, {3, 12.0}}));
  const MimModel before = form.Models().Current();
  // A fourth QTL of the example's first trait is noise.
  script.AnswerMessageBox(platform::IDNO);
  ASSERT_TRUE(form.StartRefineJob({.job = 51, .criterion = 7, .walkSpeed = 2.0}));
  WaitForTheJob(form);
  WaitForTheJob(form);  // the estimate that follows
  ASSERT_EQ(script.MessageBoxTexts().size(), 1u);
  EXPECT_THAT(script.MessageBoxTexts()[0],
              ::testing::StartsWith(" No new QTL has found according the searching criterion "));
  EXPECT_EQ(form.Models().Current().QtlCount(), 3);
  EXPECT_NEAR(form.Models().Current().qtl[2].position, before.qtl[2].position, 1e-3);
}

// On half-sib data (two simulated QTL at 20 cM of chromosome 1 and 30 cM
// of chromosome 2) the backward test of Refine Model drops a third QTL that
// has no effect, and the summary writes its report and graph: both run in
// our MIM library on the data set itself.
TEST_F(MimWindowTest, OnHalfSibDataTheBackwardTestAndTheSummaryRun) {
  Form& form = OpenHalfSibMim();
  Load(form, ModelFile("halfsib.mds", {{0, 20.0}, {0, 45.0}, {1, 30.0}}));
  ASSERT_EQ(form.Models().Current().QtlCount(), 3);

  script.AnswerMessageBox(platform::IDYES);  // accept the model without the third QTL
  ASSERT_TRUE(form.StartRefineJob({.job = kMimTestQtl, .criterion = 5, .walkSpeed = 2.0}));
  WaitForTheJob(form);  // the test, then the new model's estimate
  WaitForTheJob(form);
  const MimModel& tested = form.Models().Current();
  ASSERT_EQ(tested.QtlCount(), 2);
  EXPECT_EQ(tested.qtl[0].chromosome, 0);
  EXPECT_EQ(tested.qtl[1].chromosome, 1);
  EXPECT_GT(std::fabs(tested.qtl[0].additive), 0.5);

  const std::string summary = folder().File("halfsib-sum.txt");
  const std::string graph = folder().File("halfsib-mim.qrt");
  script.AnswerFile(summary);
  script.AnswerFile(graph);
  form.Press(Form::kSummary);
  WaitForTheJob(form);
  const std::string report = ReadWholeFile(summary);
  EXPECT_THAT(report, ::testing::HasSubstr("This is the Variance-Covariance Matrix."));
  EXPECT_THAT(ReadWholeFile(graph),
              ::testing::StartsWith("#=# Graphic Format of Mapping Result #=#"));
  EXPECT_EQ(form.ItemText(Form::kCellUpdate), "Cell Update");
}

// New Model by the library's forward search on half-sib data runs on the
// data set in memory, as the other half-sib jobs do; QTL Effects whose table
// cannot be created fails and opens nothing.
TEST_F(MimWindowTest,
       OnHalfSibDataNewModelFindsTheQtlAndAnEffectTableThatCannotBeMadeOpensNothing) {
  Form& form = OpenHalfSibMim();
  ASSERT_TRUE(form.StartNewModelSearch(1, 2.0, 0.05));
  WaitForTheJob(form);  // the search, then the new model's estimate
  WaitForTheJob(form);
  EXPECT_TRUE(script.MessageBoxTexts().empty()) << script.MessageBoxTexts()[0];
  ASSERT_EQ(form.Models().Count(), 1);
  const MimModel& model = form.Models().Current();
  ASSERT_GE(model.QtlCount(), 2);
  EXPECT_EQ(model.qtl[0].chromosome, 0);
  EXPECT_NEAR(model.qtl[0].position, 20.0, 6.0);
  EXPECT_EQ(model.qtl.back().chromosome, 1);
  EXPECT_NEAR(model.qtl.back().position, 30.0, 6.0);
  EXPECT_LT(model.logLikelihood, 0.0);

  ExpectQtlEffectsWithoutTableOpenNothing(form);
}

// Half-sib data read without their probability grid fail every job: New
// Model and Refine Model are refused with the message that says why before
// their dialogs open (they were filled in first, and the job failed after).
TEST_F(MimWindowTest, OnHalfSibDataWithoutTheirGridNewAndRefineModelAreRefusedBeforeTheirDialogs) {
  Form& form = OpenHalfSibMim();
  Load(form, ModelFile("halfsib.mds", {{0, 20.0}, {1, 30.0}}));  // estimated on the grid
  ASSERT_EQ(form.Models().Current().QtlCount(), 2);
  CSourceData& data = *doc().m_pSrcData;
  data.m_gridProbabilities.clear();
  data.m_probFileName = "family.prob";
  data.m_probGridAbsence = ProbGridAbsence::kEmptyFile;
  int dialogs = 0;
  for (const int dialog : {resources::kCreateNewMimModelDialog, resources::kMimSearchParamsDialog,
                           resources::kRefineMimModelDialog}) {
    script.OnModal(dialog, [&dialogs](ui::Dialog& shown) {
      ++dialogs;
      shown.Press(platform::IDCANCEL);
    });
  }
  const std::string refusal =
      "The probability file <family.prob> that the half-sib data set's \"-ProbFile\" line names "
      "is empty, so the data set is read without the probability grid that half-sib mapping "
      "fits: write the grid into that file, or name the file that holds it, and then close this "
      "window, open the data set again with File > Open and open the window again.";
  form.Press(Form::kNewModel);
  form.Press(Form::kRefineModel);
  script.PumpUntilIdle();
  EXPECT_EQ(dialogs, 0);
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(refusal, refusal));
  EXPECT_FALSE(form.Running());
  EXPECT_EQ(form.Models().Count(), 1);
}

// A grid that leaves a chromosome's markers uncovered was named only as
// the data set opened: each half-sib job names it again as it starts (here
// the estimate of a model loaded), as the interval mapping window names it
// before its runs, and the job runs.
TEST_F(MimWindowTest, OnHalfSibDataAGridThatLeavesMarkersUncoveredIsNamedAsAJobStarts) {
  Form& form = OpenHalfSibMim();
  // Chromosome 2's grid ends at 40 cM, its markers at 50 cM.
  CutHalfSibGrid(*doc().m_pSrcData, 1, 81);
  Load(form, ModelFile("halfsib.mds", {{0, 20.0}, {1, 30.0}}));
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("The probability grid of chromosome 2 runs from 0 to 40 cM, its markers "
                          "from 0 to 50 cM: the grid leaves 40 to 50 cM uncovered, more than its "
                          "step of 0.5 cM; a position there takes the probabilities of the grid's "
                          "nearest point (grid positions are positions on the data set's map)."));
  EXPECT_LT(form.Models().Current().logLikelihood, 0.0);  // estimated
}

TEST_F(MimWindowTest, QtlEffectsWhoseTableCannotBeCreatedFailsAndOpensNothing) {
  Form& form = OpenMim();
  Load(form, ModelFile("two.mds", {{0, 40.0}, {1, 30.0}}));
  ExpectQtlEffectsWithoutTableOpenNothing(form);
  EXPECT_TRUE(form.Item(Form::kQtlEffects).IsEnabled());
}

// The editors take only what the cross has and whole numbers: a text such
// as "0.12.5" is refused with the message of the number fields, and the
// model stays as it was, unestimated.
TEST_F(MimWindowTest, TheEditorsTakeOnlyWholeNumbers) {
  Form& form = OpenMim();
  Load(form, ModelFile("two.mds", {{0, 40.0}, {1, 30.0}}));
  // The criterion button serves the Design III path only.
  EXPECT_FALSE(form.Item(Form::kCriterionButton).IsEnabled());
  EXPECT_TRUE(form.Item(Form::kSummary).IsEnabled());
  const MimModel before = form.Models().Current();
  ui::FlexGrid& grid = form.Grid(Form::kQtlGrid);
  struct Case {
    int row;
    int col;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {1, 1, "0.12.5", "Position(cM) of QTL-1: \"0.12.5\" is not a number."},
      {1, 2, "45cM", "Position(cM) of QTL-2: \"45cM\" is not a number."},
      {2, 1, "2.0", "Chromosome of QTL-1: \"2.0\" is not a whole number."},
      {2, 2, "3x", "Chromosome of QTL-2: \"3x\" is not a whole number."},
      {3, 1, "", "Additive of QTL-1: \"\" is not a number."},
      {3, 2, "nan", "Additive of QTL-2: \"nan\" is not a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    grid.ClickCell(c.row, c.col);
    form.Edit(Form::kCellEdit).SetText(c.typed);
    form.Press(Form::kCellUpdate);
    EXPECT_FALSE(form.Running());
    ASSERT_FALSE(script.MessageBoxTexts().empty());
    EXPECT_EQ(script.MessageBoxTexts().back(), c.message);
  }
  // A pair's ticked kind with a value that is not one number.
  grid.ClickCell(4, 2);
  form.Button(Form::kPairChecks[0]).Click();
  form.Edit(Form::kPairValues[0]).SetText("0.1.2");
  form.Press(Form::kCellUpdate);
  EXPECT_FALSE(form.Running());
  EXPECT_EQ(script.MessageBoxTexts().back(), "AA of QTL-1 and QTL-2: \"0.1.2\" is not a number.");
  EXPECT_EQ(script.MessageBoxTexts().size(), std::size(cases) + 1);
  const MimModel& after = form.Models().Current();
  ASSERT_EQ(after.QtlCount(), 2);
  for (int q = 0; q < 2; ++q) {
    EXPECT_EQ(after.qtl[q].position, before.qtl[q].position);
    EXPECT_EQ(after.qtl[q].chromosome, before.qtl[q].chromosome);
    EXPECT_EQ(after.qtl[q].additive, before.qtl[q].additive);
  }
  EXPECT_EQ(after.PairCount(), 0);
  EXPECT_EQ(after.logLikelihood, before.logLikelihood);
  // Blanks around a number are no part of it.
  grid.ClickCell(3, 1);
  form.Edit(Form::kCellEdit).SetText(" 0.25 ");
  form.Press(Form::kCellUpdate);
  EXPECT_TRUE(form.Running());
  WaitForTheJob(form);
}

// With two data sets open and the first chosen in the file tree (the
// working directory stays with the second, opened last), the window works
// in the first one's folder: the engine files, the library's files, the
// effect tables, the reports and the proposed model file are there, nothing
// is written beside the second, and the engine's temporary files go when
// the workbench ends.
TEST_F(MimWindowTest, TheWindowWorksInTheFolderOfItsDataSet) {
  const std::string example =
      ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/backcross.mcd");
  source_ = WriteFile("first/backcross.mcd", example);
  ASSERT_TRUE(Open(source_, kSourceFileKind));
  ASSERT_TRUE(Open(WriteFile("second/other.mcd", example), kSourceFileKind));
  const auto listed = [this](const std::string& sub) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder().File(sub)))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> second = listed("second");
  ui::TreeControl& files = tree().Tree();
  files.Choose(files.Children(files.Children(ui::kTreeRoot).at(kSourceGroup)).at(0));
  ASSERT_EQ(doc().m_srcpath, source_);
  script.OnModal<CMimTraitSelectDlg>(
      resources::kMimTraitSelectDialog,
      [](CMimTraitSelectDlg& dialog) { dialog.Press(platform::IDOK); });
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodMim));
  script.PumpUntilIdle();
  Form& form = dynamic_cast<Form&>(*frame().InnerSplitter().Pane(0, 0));

  Load(form, ModelFile("two.mds", {{0, 40.0}, {1, 30.0}}));
  form.Press(Form::kQtlEffects);
  WaitForTheJob(form);
  for (const char* name : {"tmp.00c", "temp.00m", "veltrix.log", "cmd.txt", "mimrlt.eqt",
                           "qtltestall.txt", "GenotypePredic-Summary.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(folder().File(std::string("first/") + name))) << name;
  }
  EXPECT_EQ(listed("second"), second);
  script.CancelFile();
  form.Press(Form::kSaveModel);
  ASSERT_FALSE(script.Backend().FileDialogs().empty());
  EXPECT_EQ(script.Backend().FileDialogs().back().initial_folder, folder().File("first"));

  // A summary graph saved elsewhere moves the working directory there when
  // it opens; the next job still works beside its data set.
  std::filesystem::create_directories(folder().File("results"));
  script.AnswerFile(folder().File("results/report.txt"));
  script.AnswerFile(folder().File("results/graph.qrt"));
  form.Press(Form::kSummary);
  WaitForTheJob(form);
  EXPECT_EQ(script.Backend().FileDialogs().back().initial_folder, folder().File("first"));
  form.Grid(Form::kQtlGrid).ClickCell(3, 1);
  form.Edit(Form::kCellEdit).SetText("0.3");
  std::filesystem::remove(folder().File("first/NewModel.txt"));
  form.Press(Form::kCellUpdate);
  WaitForTheJob(form);
  EXPECT_TRUE(std::filesystem::exists(folder().File("first/NewModel.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder().File("results/NewModel.txt")));
  EXPECT_EQ(listed("second"), second);

  // The workbench ends with another folder current.
  script.AnswerMessageBox(platform::IDYES);
  script.CancelFile();  // the changed model is not saved
  form.Press(Form::kFinish);
  script.PumpUntilIdle();
  ASSERT_EQ(doc().m_working, 0);
  ASSERT_TRUE(Open(folder().File("results/graph.qrt"), kResultFileKind));
  frame().OnClose();
  ASSERT_FALSE(frame().IsCreated());
  for (const char* name : {"tmp.00c", "temp.00m", "veltrix.log"})
    EXPECT_FALSE(std::filesystem::exists(folder().File(std::string("first/") + name))) << name;
}

}  // namespace
