// The two MIM forms that no command opens, shown in the upper right pane
// through their form slots on the backcross fixture: what they show and
// enable at the start, the reduced form's estimate message, and Finish back
// to the data summary.

#include <gtest/gtest.h>

#include "../workbench_fixture.h"
#include "app/mim/mim_tool_windows.h"
#include "app/mim/multi_population_mim_form.h"
#include "app/mim/reduced_mim_form.h"
#include "app/shell/window_registry.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/view.h"
#include "resources/resource_ids.h"

namespace {

class MimUnopenedFormsTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    RegisterMimToolWindows(ShellWindows());
    ASSERT_TRUE(Open(WriteFile("data/bc.mcd", BackcrossText()), kSourceFileKind));
  }
  template <typename Form>
  Form& Show(FormSlot slot) {
    frame().ShowFormView(slot);
    script.PumpUntilIdle();
    return dynamic_cast<Form&>(*frame().InnerSplitter().Pane(0, 0));
  }
  bool AtDataSummary() {
    auto* form = dynamic_cast<platform::ui::FormView*>(frame().InnerSplitter().Pane(0, 0));
    return form != nullptr && form->TemplateId() == resources::kDataSummaryForm;
  }
};

TEST_F(MimUnopenedFormsTest, TheMultiPopulationFormListsThePopulationsAndFinishes) {
  using Form = CVeltrixpadForm9View;
  Form& form = Show<Form>(FormSlot::kMultiPopulationMim);
  EXPECT_EQ(Entries(form.Combo(Form::kPopulationList)),
            std::vector<std::string>{"Population - 1"});
  for (int id : {Form::kPopulationList, Form::kModelList, Form::kSaveModel, Form::kRefineModel,
                 Form::kEditEffects, Form::kTraits}) {
    EXPECT_FALSE(form.Item(id).IsEnabled()) << id;
  }
  // New Model shows Create New MIM Model, whose result the form leaves.
  bool created = false;
  script.OnModal(resources::kCreateNewMimModelDialog, [&](platform::ui::Dialog& d) {
    created = true;
    d.Press(platform::IDCANCEL);
  });
  form.Press(Form::kNewModel);
  EXPECT_TRUE(created);
  ASSERT_EQ(form.m_qtlCounts.size(), 20u);
  EXPECT_EQ(form.m_qtlCounts[19], std::vector<int>{0});
  form.Press(Form::kFinish);
  script.PumpUntilIdle();
  EXPECT_TRUE(AtDataSummary());
}

TEST_F(MimUnopenedFormsTest, TheReducedFormEstimatesNothingAndFinishesWithoutAsking) {
  using Form = CVeltrixpadFormAView;
  Form& form = Show<Form>(FormSlot::kReducedMim);
  EXPECT_EQ(Entries(form.Combo(Form::kModelList)),
            std::vector<std::string>{"No MIM Model Exist"});
  EXPECT_EQ(form.ItemText(Form::kFinish), "Close");
  EXPECT_EQ(form.Grid(Form::kQtlGrid).TextMatrix(1, 0), "Position(cM)");
  form.Press(Form::kEstimateModel);
  EXPECT_EQ(form.ItemText(Form::kCellUpdate), "Cancel");
  ASSERT_TRUE(script.PumpUntil([&] { return !form.Estimating(); }));
  script.PumpUntilIdle();
  form.Press(Form::kFinish);
  script.PumpUntilIdle();
  EXPECT_TRUE(script.MessageBoxTexts().empty());
  EXPECT_TRUE(AtDataSummary());
}

}  // namespace
