// The criterion dialogs of MIM model building: what each offers by data
// set and opener, how its controls follow each other, and what the opener
// reads after OK.

#include "app/mim/model_selection_criterion_dlgs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../analyses/mim_library/library_cross.h"
#include "../../dataset/mcd_test_support.h"
#include "../workbench_fixture.h"
#include "dataset/source_data.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;

// Drives three criterion dialogs through a scripted modal run and checks both their live controls
// and the members they leave behind. A test sets the opener's inputs on the dialog object and
// passes Show a callback. The callback reads or works the controls while the dialog is up and ends
// by pressing OK. Control states have to be copied into locals inside the callback, while the
// chosen values are read from the dialog's members after Show returns.
class CriterionDialogsTest : public WorkbenchTest {
 protected:
  // A backcross of chromosomes x markers.
  static LoadedMcd Cross(int chromosomes, int markers) {
    // Thirty individuals are fixed because the tests vary only the marker map. The map size is
    // chromosomes times markers, so Cross(2, 4) has 8 markers.
    LibraryCross cross;
    cross.individuals = 30;
    cross.chromosomes = chromosomes;
    cross.markers = markers;
    return LoadMcdText(cross.McdText());
  }

  // Shows a dialog modally; `use` looks at it and closes it.
  template <typename D>
  int Show(D& dialog, int id, const std::function<void(D&)>& use) {
    // The handler must be registered before DoModal, which returns only once the dialog has been
    // closed. Capturing `use` by reference works because the handler runs inside this call. A
    // callback that leaves the dialog open would keep DoModal from returning. Callers name D
    // explicitly, since it cannot be deduced from a lambda passed as a std::function.
    script.OnModal<D>(id, [&](D& shown) { use(shown); });
    return dialog.DoModal();
  }
};

// The upper end is the smallest of three limits, and each case lets a different one win: 2 x 4 = 8
// markers under a maximum of 20, the maximum of 12 under 40 markers, and the fixed 15 under 40
// markers and a maximum of 20.
TEST_F(CriterionDialogsTest, TheQtlRangeEndsAtTheMarkersTheOpenersMaximumAndFifteen) {
  struct Case {
    int chromosomes, markers, maximum, to;
  } const cases[] = {{2, 4, 20, 8}, {4, 10, 12, 12}, {4, 10, 20, 15}};
  for (const Case& c : cases) {
    // The dialog gets only a raw pointer into this object, so it is declared first and outlives
    // the dialog.
    const LoadedMcd loaded = Cross(c.chromosomes, c.markers);
    CModelCriterionDlg dialog;
    dialog.m_pData = loaded.data.get();
    dialog.m_maxQtlCount = c.maximum;
    int shownTo = 0;
    Show<CModelCriterionDlg>(dialog, resources::kModelCriterionDialog, [&](auto& d) {
      shownTo = d.ItemInt(CModelCriterionDlg::kTo);
      d.Press(platform::IDOK);
    });
    EXPECT_EQ(shownTo, c.to);
    EXPECT_EQ(dialog.m_to, c.to);
    EXPECT_EQ(dialog.m_from, 1);
  }
}

TEST_F(CriterionDialogsTest, ThePartialR2RuleIsTheDefaultWithItsLevelList) {
  const LoadedMcd loaded = Cross(2, 4);
  CModelCriterionDlg dialog;
  dialog.m_pData = loaded.data.get();
  std::vector<std::string> levels;
  // The flags start at the opposite of what is expected, so a callback that never ran would fail
  // the checks.
  bool penaltyEnabled = true;
  bool xEnabledAtStart = true;
  bool xEnabledForFbic = false;
  Show<CModelCriterionDlg>(dialog, resources::kModelCriterionDialog, [&](auto& d) {
    levels = Entries(d.Combo(CModelCriterionDlg::kLevelList));
    penaltyEnabled = d.Item(CModelCriterionDlg::kPenaltyList).IsEnabled();
    xEnabledAtStart = d.Item(CModelCriterionDlg::kXSpin).IsEnabled();
    // Entry 2 is the 0.05 level. It is chosen before the detour through the BIC rule, so the final
    // m_level also shows that switching rules keeps the choice.
    d.Combo(CModelCriterionDlg::kLevelList).Choose(2);
    // The BIC rule with fBIC makes X usable.
    d.Press(CModelCriterionDlg::kBicRadio);
    d.Combo(CModelCriterionDlg::kPenaltyList).Choose(2);
    xEnabledForFbic = d.Item(CModelCriterionDlg::kXSpin).IsEnabled();
    // Going back to partial R2 before OK decides the stored kind; otherwise the BIC rule would
    // still be the one selected.
    d.Press(CModelCriterionDlg::kPartialR2Radio);
    d.Press(platform::IDOK);
  });
  // This stops the test on a wrong size before entries 0 and 9 are indexed.
  ASSERT_EQ(levels.size(), 10u);
  EXPECT_EQ(levels[0], "Significance level: 0.2000");
  EXPECT_EQ(levels[9], "Significance level: 0.0001");
  EXPECT_FALSE(penaltyEnabled);
  EXPECT_FALSE(xEnabledAtStart);
  EXPECT_TRUE(xEnabledForFbic);
  EXPECT_EQ(dialog.m_criterionKind, CModelCriterionDlg::kPartialR2Kind);
  EXPECT_DOUBLE_EQ(dialog.m_level, 0.05);
}

TEST_F(CriterionDialogsTest, CategoryModeOffersOnlyTheBicRules) {
  const LoadedMcd loaded = Cross(2, 4);
  CModelCriterionDlg dialog;
  dialog.m_pData = loaded.data.get();
  dialog.m_categoryMode = 1;
  bool partialR2 = true;
  bool levels = true;
  Show<CModelCriterionDlg>(dialog, resources::kModelCriterionDialog, [&](auto& d) {
    partialR2 = d.Item(CModelCriterionDlg::kPartialR2Radio).IsEnabled();
    levels = d.Item(CModelCriterionDlg::kLevelList).IsEnabled();
    // The range's ends do not pass each other.
    d.Spin(CModelCriterionDlg::kToSpin).Step(-6);
    // To has already dropped from 8 to 2, so From, starting at 1, stops at 2 instead of reaching
    // 6. The order matters: with To still at 8, five steps would not meet the limit.
    d.Spin(CModelCriterionDlg::kFromSpin).Step(5);
    d.Press(platform::IDOK);
  });
  EXPECT_FALSE(partialR2);
  EXPECT_FALSE(levels);
  EXPECT_EQ(dialog.m_criterionKind, CModelCriterionDlg::kBicKind);
  // The callback chooses no penalty, so index 1 is the dialog's own preselection.
  EXPECT_EQ(dialog.m_penaltyIndex, 1);
  EXPECT_EQ(dialog.m_to, 2);
  EXPECT_EQ(dialog.m_from, 2);
}

TEST_F(CriterionDialogsTest, TheSearchStandardShowsItsSpinsAndResetsToDefaults) {
  CQtlSearchStandardDlg dialog;
  // None of the three seeds equals its default (5, 1.0 and 2.0), so the values read after OK can
  // come only from the reset.
  dialog.m_minDistance = 8;
  dialog.m_minDrop = 2.0;
  dialog.m_threshold = 3.0;
  std::string dropShown;
  std::string thresholdMoved;
  bool hypotheses = true;
  Show<CQtlSearchStandardDlg>(dialog, resources::kQtlSearchStandardDialog, [&](auto& d) {
    dropShown = d.ItemText(CQtlSearchStandardDlg::kMinDrop);
    // The two states are joined with "or", so either control being enabled fails the test.
    hypotheses = d.Item(CQtlSearchStandardDlg::kHypothesisRadios[1]).IsEnabled() ||
                 d.Item(CQtlSearchStandardDlg::kHypothesisGroup).IsEnabled();
    // One step adds 0.2, taking 3.0 to 3.2. The text is read before Default is pressed, which
    // would overwrite it.
    d.Spin(CQtlSearchStandardDlg::kThresholdSpin).Step(1);
    thresholdMoved = d.ItemText(CQtlSearchStandardDlg::kThreshold);
    d.Press(CQtlSearchStandardDlg::kDefault);
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(dropShown, "2.0");
  EXPECT_EQ(thresholdMoved, "3.2");
  // A backcross has no dominance: only "H0 : H3".
  EXPECT_FALSE(hypotheses);
  EXPECT_EQ(dialog.m_minDistance, 5);
  EXPECT_DOUBLE_EQ(dialog.m_minDrop, 1.0);
  EXPECT_DOUBLE_EQ(dialog.m_threshold, 2.0);
  EXPECT_EQ(dialog.m_hypothesis, 0);
}

TEST_F(CriterionDialogsTest, TheSearchStandardOfAnF2TakesAHypothesis) {
  CQtlSearchStandardDlg dialog;
  // This flag makes the hypothesis radios usable; the previous test leaves it unset and finds them
  // disabled.
  dialog.m_f2Type = 1;
  Show<CQtlSearchStandardDlg>(dialog, resources::kQtlSearchStandardDialog, [&](auto& d) {
    d.Press(CQtlSearchStandardDlg::kHypothesisRadios[3]);
    // Two steps from the default of 5 give the 7 expected below.
    d.Spin(CQtlSearchStandardDlg::kMinDistanceSpin).Step(2);
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(dialog.m_hypothesis, 3);
  EXPECT_EQ(dialog.m_minDistance, 7);
}

TEST_F(CriterionDialogsTest, TheSearchParametersOfferScoreTestsOnBackcrossesAndSelfedCrosses) {
  LoadedMcd loaded = Cross(2, 4);
  struct Case {
    const char* cross;
    std::size_t entries;
    // The list index counts from 0 and the stored code from 1, so preselected entry 7 is returned
    // as code 8 and entry 0 as code 1. "SF2" and "sf2" differ only in case, yet the lower-case one
    // gets the short list.
    int selected;
  } const cases[] = {{"B1", 10, 7}, {"SF2", 10, 7}, {"sf2", 6, 0}, {"RI1", 6, 0}};
  for (const Case& c : cases) {
    // Only the cross type is overwritten; the same loaded markers serve all cases. A new dialog
    // per case keeps one selection from carrying over to the next.
    loaded.data->m_crossType = c.cross;
    CMimSearchParamsDlg dialog;
    dialog.m_pData = loaded.data.get();
    dialog.m_walkSpeed = 2.0;
    std::vector<std::string> entries;
    int selected = -1;
    std::string walk;
    Show<CMimSearchParamsDlg>(dialog, resources::kMimSearchParamsDialog, [&](auto& d) {
      entries = Entries(d.Combo(CMimSearchParamsDlg::kCriterionList));
      selected = d.Combo(CMimSearchParamsDlg::kCriterionList).GetCurSel();
      walk = d.ItemText(CMimSearchParamsDlg::kWalkSpeed);
      d.Press(platform::IDOK);
    });
    EXPECT_EQ(entries.size(), c.entries) << c.cross;
    EXPECT_EQ(selected, c.selected) << c.cross;
    EXPECT_EQ(walk, "2.0");
    EXPECT_EQ(dialog.m_criterionCode, c.selected + 1);
  }
}

TEST_F(CriterionDialogsTest, TheSearchParametersShowXForBicXAndScoreX) {
  LoadedMcd loaded = Cross(2, 4);
  CMimSearchParamsDlg dialog;
  dialog.m_pData = loaded.data.get();
  bool hiddenAtStart = false;
  bool shownForScoreX = false;
  Show<CMimSearchParamsDlg>(dialog, resources::kMimSearchParamsDialog, [&](auto& d) {
    hiddenAtStart = !d.Item(CMimSearchParamsDlg::kX).IsVisible();
    d.Combo(CMimSearchParamsDlg::kCriterionList).Choose(CMimSearchParamsDlg::kScoreXEntry);
    shownForScoreX = d.Item(CMimSearchParamsDlg::kX).IsVisible();
    // X starts at 0.01 and moves by 0.01, so 14 steps give 0.15.
    d.Spin(CMimSearchParamsDlg::kXSpin).Step(14);
    d.Spin(CMimSearchParamsDlg::kWalkSpeedSpin).Step(3);
    d.Press(platform::IDOK);
  });
  EXPECT_TRUE(hiddenAtStart);
  EXPECT_TRUE(shownForScoreX);
  EXPECT_EQ(dialog.m_criterionCode, 10);
  EXPECT_DOUBLE_EQ(dialog.m_xValue, 0.15);
  EXPECT_DOUBLE_EQ(dialog.m_walkSpeed, 2.5);
}

// Each number box takes what its arrows offer; anything else is refused with
// the box's name and the dialog stays open.
TEST_F(CriterionDialogsTest, NumbersOutsideTheirBoxsRangeAreRefused) {
  LoadedMcd loaded = Cross(2, 4);
  CMimSearchParamsDlg search;
  search.m_pData = loaded.data.get();
  Show<CMimSearchParamsDlg>(search, resources::kMimSearchParamsDialog, [&](auto& d) {
    // Zero lies below the 0.5 minimum, so the first OK is refused and the same callback can go on
    // to correct the box and press OK again.
    d.Edit(CMimSearchParamsDlg::kWalkSpeed).SetText("0");
    d.Press(platform::IDOK);
    d.Edit(CMimSearchParamsDlg::kWalkSpeed).SetText("1.5");
    d.Press(platform::IDOK);
  });
  EXPECT_DOUBLE_EQ(search.m_walkSpeed, 1.5);
  CQtlSearchStandardDlg standard;
  Show<CQtlSearchStandardDlg>(standard, resources::kQtlSearchStandardDialog, [&](auto& d) {
    d.Edit(CQtlSearchStandardDlg::kMinDistance).SetText("0");
    d.Press(platform::IDOK);
    d.Edit(CQtlSearchStandardDlg::kMinDistance).SetText("3");
    // The distance is now valid, so the second OK is refused for the threshold alone: a decimal
    // comma does not count as a number.
    d.Edit(CQtlSearchStandardDlg::kThreshold).SetText("2,5");
    d.Press(platform::IDOK);
    d.Edit(CQtlSearchStandardDlg::kThreshold).SetText("2.5");
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(standard.m_minDistance, 3);
  EXPECT_DOUBLE_EQ(standard.m_threshold, 2.5);
  // The script collects the messages of both dialogs in order. Comparing the whole list also shows
  // that the accepted values raised no message.
  EXPECT_EQ(script.MessageBoxTexts(),
            (std::vector<std::string>{
                "MIM search walk speed in cM: \"0\" is not a number from 0.5 to 15.",
                "Min cM between QTLs: \"0\" is not a whole number from 1 to 30.",
                "Threshold value (LOD): \"2,5\" is not a number from 0.2 to 5."}));
}

}  // namespace
