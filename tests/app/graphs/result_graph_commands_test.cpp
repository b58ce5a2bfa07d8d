// The result-graph window's navigation, display switches and settings
// dialogs: command sequences with the enable, check and text states they
// leave, and the dialogs' OK and Cancel.

#include "app/graphs/graph_params_dlg.h"
#include "app/graphs/hypothesis_dlg.h"
#include "app/graphs/select_traits_dlg.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "result_graph_fixture.h"

namespace ui = platform::ui;
namespace graph_cmd = resources::graph_cmd;

namespace {

class ResultGraphCommandsTest : public ResultGraphFixture {};

TEST_F(ResultGraphCommandsTest, TraitAndChromosomeSteppingFollowWhatIsShown) {
  CResultGraphDlg& window = Open(Result(3));
  auto enabled = [&](int id) { return Item(window, id).enabled; };
  EXPECT_FALSE(enabled(graph_cmd::kPrevTrait));
  EXPECT_TRUE(enabled(graph_cmd::kNextTrait));
  EXPECT_FALSE(enabled(graph_cmd::kPrevChrom));
  EXPECT_TRUE(enabled(graph_cmd::kNextChrom));
  EXPECT_DOUBLE_EQ(window.m_graph.m_ymax, 5.0);  // LR 20 on the LOD scale

  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kNextTrait));
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kNextTrait));
  EXPECT_EQ(window.m_graph.m_traitsel, (std::vector<int>{0, 0, 1}));
  EXPECT_FALSE(enabled(graph_cmd::kNextTrait));  // the last trait
  EXPECT_TRUE(enabled(graph_cmd::kPrevTrait));
  // Trait 3's peak lies on chromosome 3: on chromosome 1 the axis keeps its least top.
  EXPECT_DOUBLE_EQ(window.m_graph.m_ymax, 2.0);
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kPrevTrait));
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kPrevTrait));
  EXPECT_FALSE(enabled(graph_cmd::kPrevTrait));

  // Show all traits and back; the item's text follows.
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kAllTraits));
  EXPECT_EQ(window.m_graph.m_nseltraits, 3);
  EXPECT_EQ(Item(window, graph_cmd::kAllTraits).text, "Show &First Trait");
  EXPECT_FALSE(enabled(graph_cmd::kNextTrait));
  EXPECT_FALSE(enabled(graph_cmd::kPrevTrait));
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kAllTraits));
  EXPECT_EQ(window.m_graph.m_traitsel, (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(Item(window, graph_cmd::kAllTraits).text, "Show &All Traits");

  // Chromosomes: step to the last one, then the whole genome with its grid.
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kNextChrom));
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kNextChrom));
  EXPECT_EQ(window.m_graph.m_chromslot, (std::vector<int>{-1, -2, 3}));
  EXPECT_FALSE(enabled(graph_cmd::kNextChrom));
  EXPECT_DOUBLE_EQ(window.m_graph.m_totalspan, 100.0);
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kAllChroms));
  EXPECT_EQ(window.m_graph.m_chromslot, (std::vector<int>{1, 2, 3}));
  EXPECT_DOUBLE_EQ(window.m_graph.m_totalspan, 260.0);
  EXPECT_TRUE(Item(window, graph_cmd::kVerticalGrids).checked);
  EXPECT_EQ(Item(window, graph_cmd::kAllChroms).text, "Show &First Chrom");
  EXPECT_FALSE(enabled(graph_cmd::kNextChrom));
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kAllChroms));
  EXPECT_EQ(window.m_graph.m_chromslot, (std::vector<int>{1, -2, -3}));
  EXPECT_FALSE(Item(window, graph_cmd::kVerticalGrids).checked);

  // With one trait and one chromosome nothing steps or selects.
  auto single = MakeResult({{"c1", {0, 100}}}, 1, 2, [](int, int, double, int) { return 1.0; });
  CResultGraphDlg& lone = Open(single);
  for (int id : {graph_cmd::kNextTrait, graph_cmd::kSelectTraits, graph_cmd::kAllTraits,
                 graph_cmd::kNextChrom, graph_cmd::kSelectChroms, graph_cmd::kAllChroms})
    EXPECT_FALSE(Item(lone, id).enabled) << id;
}

TEST_F(ResultGraphCommandsTest, SelectionDialogsEditTheirCopiesUntilOk) {
  CResultGraphDlg& window = Open(Result(4));
  // Traits: clicks select and drop, Cancel restores.
  script.OnModal<CSelectTraitsDlg>(resources::kSelectTraitsDialog, [](CSelectTraitsDlg& d) {
    EXPECT_EQ(d.Text(), "Traits Selection Dialog");
    EXPECT_EQ(d.Grid(1076).TextMatrix(1, 2), "trait2");
    d.Grid(1076).ClickCell(2, 3);
    EXPECT_EQ(d.ItemText(1304), "1 3 ");
    EXPECT_EQ(d.Grid(1076).TextMatrix(2, 3), "  ");
    d.Press(platform::IDCANCEL);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kSelectTraits));
  EXPECT_EQ(window.m_graph.m_traitsel, (std::vector<int>{1, 0, 0, 0}));
  // The only selected trait cannot be dropped; typed numbers decide on OK,
  // and a word that is no trait number of the result is refused, naming the
  // box, with the dialog open.
  script.OnModal<CSelectTraitsDlg>(resources::kSelectTraitsDialog, [&](CSelectTraitsDlg& d) {
    d.Grid(1076).ClickCell(0, 1);
    EXPECT_EQ(d.ItemText(1304), "1 ");
    for (const char* typed : {"4 2 9 2", "4 2 x 2", "4 2.5"}) {
      d.Edit(1304).Type(typed);
      d.Press(platform::IDOK);
      EXPECT_TRUE(d.IsOpen()) << typed;
    }
    EXPECT_EQ(script.MessageBoxTexts(),
              (std::vector<std::string>{
                  "Traits to display: \"9\" is not a whole number from 1 to 4.",
                  "Traits to display: \"x\" is not a whole number from 1 to 4.",
                  "Traits to display: \"2.5\" is not a whole number from 1 to 4."}));
    d.Edit(1304).Type("4 2 2");
    d.Press(platform::IDOK);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kSelectTraits));
  EXPECT_EQ(window.m_graph.m_traitsel, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(window.m_graph.m_nseltraits, 2);
  EXPECT_EQ(Item(window, graph_cmd::kAllTraits).text, "Show &One Trait");
  // A repeated number selects that trait alone; an empty list the first.
  script.OnModal<CSelectTraitsDlg>(resources::kSelectTraitsDialog, [](CSelectTraitsDlg& d) {
    d.Edit(1304).Type("3 3");
    d.Press(platform::IDOK);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kSelectTraits));
  EXPECT_EQ(window.m_graph.m_traitsel, (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(Item(window, graph_cmd::kAllTraits).text, "Show &All Traits");
  EXPECT_TRUE(Item(window, graph_cmd::kPrevTrait).enabled);

  // Chromosomes: show all, swap the last with the first shown (wrapping),
  // hide one; the only shown one cannot be hidden.
  script.OnModal<CSelectTraitsDlg>(resources::kSelectTraitsDialog, [](CSelectTraitsDlg& d) {
    EXPECT_EQ(d.Text(), "Chromosomes Selection Dialog");
    EXPECT_EQ(d.Grid(1076).TextMatrix(1, 2), "  -2-");
    d.Press(1133);
    d.Grid(1076).ClickCell(1, 3);
    EXPECT_EQ(d.ItemText(1304), "3 2 1 ");
    d.Grid(1076).ClickCell(2, 2);
    EXPECT_EQ(d.ItemText(1304), "3 1 ");
    d.Press(platform::IDOK);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kSelectChroms));
  EXPECT_EQ(window.m_graph.m_chromslot, (std::vector<int>{3, -2, 1}));
  EXPECT_EQ(window.m_graph.m_nselchroms, 2);
  EXPECT_EQ(Item(window, graph_cmd::kAllChroms).text, "Show &First Chrom");
  EXPECT_EQ(window.m_graph.SelectedChromosomes(), (std::vector<int>{2, 0}));
  script.OnModal<CSelectTraitsDlg>(resources::kSelectTraitsDialog, [](CSelectTraitsDlg& d) {
    d.Press(1134);
    d.Grid(1076).ClickCell(2, 1);
    EXPECT_EQ(d.ItemText(1304), "1 ");
    d.Press(platform::IDOK);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kSelectChroms));
  EXPECT_EQ(window.m_graph.m_chromslot, (std::vector<int>{1, -2, -3}));
  EXPECT_EQ(Item(window, graph_cmd::kAllChroms).text, "Show &All Chroms");
}

TEST_F(ResultGraphCommandsTest, DisplaySwitchesShowTheirState) {
  CResultGraphDlg& window = Open(Result(2));
  struct Case {
    int id;
    int ResultGraphDisplay::*flag;
    bool checks;
  };
  const Case cases[] = {
      {graph_cmd::kColourBackground, &ResultGraphDisplay::m_colorbg, true},
      {graph_cmd::kHorizontalGrids, &ResultGraphDisplay::m_hgrid, true},
      {graph_cmd::kVerticalGrids, &ResultGraphDisplay::m_vgrid, true},
      {graph_cmd::kLegend, &ResultGraphDisplay::m_legend, true},
      {graph_cmd::kMarkerNames, &ResultGraphDisplay::m_markernames, true},
      {graph_cmd::kChromosomeNames, &ResultGraphDisplay::m_chromnames, true},
      {graph_cmd::kTrace, &ResultGraphDisplay::m_trace, true},
      {graph_cmd::kBlackWhite, &ResultGraphDisplay::m_bw, false},
  };
  for (const Case& c : cases) {
    const int before = window.m_graph.*c.flag;
    ASSERT_TRUE(window.ChooseMenuCommand(c.id)) << c.id;
    EXPECT_EQ(window.m_graph.*c.flag, 1 - before) << c.id;
    if (c.checks) {
      EXPECT_EQ(Item(window, c.id).checked, before == 0) << c.id;
    }
  }
  EXPECT_EQ(Item(window, graph_cmd::kBlackWhite).text, "&Show Colorful Graph");
  // The legend on the right widens both right margins; the marker names the bottom one.
  EXPECT_EQ(window.m_graph.m_lodmargin.right, 200);
  EXPECT_EQ(window.m_graph.m_effmargin.right, 200);
  EXPECT_EQ(window.m_graph.m_lodmargin.bottom, 180);
  EXPECT_EQ(window.m_graph.m_effmargin.top, 20);
  EXPECT_TRUE(window.GetToolbar() != nullptr);
  window.OnIdleUpdate();
  EXPECT_TRUE(window.GetToolbar()->IsButtonPressed(graph_cmd::kTrace));

  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kThresholdLines));
  EXPECT_EQ(window.m_graph.m_showthresh, 0);
  EXPECT_EQ(Item(window, graph_cmd::kThresholdLines).text, "Show Threshold Lines");
  EXPECT_FALSE(Item(window, graph_cmd::kThresholdLines).checked);
  // LR and back: the axis top follows, the selection stays.
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kLrScale));
  EXPECT_DOUBLE_EQ(window.m_graph.m_lrdiv, 1.0);
  EXPECT_DOUBLE_EQ(window.m_graph.m_ymax, 20.0);
  EXPECT_EQ(Item(window, graph_cmd::kLrScale).text, "Show Graph in &LOD Scale");
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kLrScale));
  EXPECT_DOUBLE_EQ(window.m_graph.m_ymax, 5.0);
  EXPECT_EQ(Item(window, graph_cmd::kLrScale).text, "Show Graph in &LR Scale");
}

TEST_F(ResultGraphCommandsTest, ParametersDialogOkTakesClampedValues) {
  CResultGraphDlg& window = Open(Result(2));
  window.m_graph.m_thresh = {11.5, 9.21};
  script.OnModal<CGraphParamsDlg>(resources::kGraphParamsDialog, [](CGraphParamsDlg& d) {
    // Both axis limits start unchecked, the maximum's edit grayed.
    EXPECT_FALSE(d.IsChecked(1114));
    EXPECT_FALSE(d.Edit(1115).IsEnabled());
    EXPECT_EQ(d.ItemText(1115), "20");
    EXPECT_EQ(d.Combo(1325).ItemText(1), "Threshold value for Trait - 002");
    EXPECT_EQ(d.ItemText(1326), "2.5");  // 11.5 / 4.605 to one decimal
    d.Combo(1325).Choose(1);
    EXPECT_EQ(d.ItemText(1326), "2");
    EXPECT_EQ(d.Combo(1328).Count(), 1);  // the shown trait
    EXPECT_EQ(d.Combo(1328).ItemText(0), "Color and Style for Trait - 001 (trait1)");
    d.Combo(1329).Choose(3);
    d.Edit(1308).Type("1");   // Y lines: below its range
    d.Edit(1312).Type("0");   // ratio 0 : 3
    d.Spin(1307).Step(1);     // X lines 12
    EXPECT_EQ(d.ItemText(1306), "12");
    d.Edit(1326).Type("3");
    d.Combo(1325).Choose(0);
    EXPECT_EQ(d.ItemText(1326), "2.5");
    d.Check(1122).Click();    // no LOD window
    d.Press(platform::IDOK);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kDisplayParameters));
  const ResultGraphDisplay& g = window.m_graph;
  EXPECT_EQ(g.m_nylines, 3);
  EXPECT_EQ(g.m_ratioeff, 1);
  EXPECT_EQ(g.m_nxlines, 12);
  EXPECT_EQ(g.m_colorstyle[0], 3);
  // The chosen trait takes the shown 2.5 back in LR units.
  EXPECT_DOUBLE_EQ(g.m_thresh[0], 2.5 * 4.605);
  EXPECT_DOUBLE_EQ(g.m_thresh[1], 3 * 4.605);
  EXPECT_EQ(g.m_showlod, 0);
  EXPECT_DOUBLE_EQ(g.m_lodshare, 0.12);

  // With no effect shown, OK shows the additive effect; Cancel changes nothing.
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kAdditive));
  ASSERT_EQ(window.m_graph.m_effkind, kNoEffect);
  script.OnModal(resources::kGraphParamsDialog,
                 [](ui::Dialog& d) { d.Press(platform::IDOK); });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kDisplayParameters));
  EXPECT_EQ(window.m_graph.m_effkind, kAdditiveEffect);
  EXPECT_TRUE(Item(window, graph_cmd::kAdditive).checked);
  script.OnModal(resources::kGraphParamsDialog, [](ui::Dialog& d) {
    d.Edit(1308).Type("9");
    d.Press(platform::IDCANCEL);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kDisplayParameters));
  EXPECT_EQ(window.m_graph.m_nylines, 3);
  // A word where a number belongs keeps the dialog open.
  script.OnModal(resources::kGraphParamsDialog, [](ui::Dialog& d) {
    d.Edit(1308).Type("many");
    d.Press(platform::IDOK);
    EXPECT_TRUE(d.IsOpen());
    d.Press(platform::IDCANCEL);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kDisplayParameters));
}

// The LR scale's limits are finite numbers: "nan" or "inf" in either box
// keeps the dialog open, naming the box, where they were taken as limits and
// the graph drew no profile; a typed 30 is taken.
TEST_F(ResultGraphCommandsTest, ParametersDialogRefusesAScaleLimitThatIsNoFiniteNumber) {
  CResultGraphDlg& window = Open(Result(2));
  struct Box {
    int check, edit;
    const char* name;
  };
  const Box boxes[] = {{1114, 1115, "Maximum LR value in graph"}, {1116, 1117, "Minimum LR value in graph"}};
  for (const Box& box : boxes) {
    for (const char* typed : {"nan", "inf", "-inf", "1e400", "12x"}) {
      SCOPED_TRACE(std::string(box.name) + " " + typed);
      const std::size_t shown = script.MessageBoxTexts().size();
      script.OnModal(resources::kGraphParamsDialog, [&](ui::Dialog& d) {
        if (!d.IsChecked(box.check)) d.Check(box.check).Click();
        d.Edit(box.edit).Type(typed);
        d.Press(platform::IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Press(platform::IDCANCEL);
      });
      ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kDisplayParameters));
      ASSERT_EQ(script.MessageBoxTexts().size(), shown + 1);
      EXPECT_EQ(script.MessageBoxTexts().back(), std::string(box.name) + ": \"" + typed + "\" is not a number.");
    }
  }
  script.OnModal(resources::kGraphParamsDialog, [](ui::Dialog& d) {
    d.Check(1114).Click();
    d.Edit(1115).Type("30");
    d.Press(platform::IDOK);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kDisplayParameters));
  EXPECT_DOUBLE_EQ(window.m_graph.m_ymaxcap, 30.0);
}

// A threshold typed as text that is no number never becomes 0: typing goes
// on without a word, and "Set all" and OK refuse the box, naming it.
TEST_F(ResultGraphCommandsTest, ParametersDialogRefusesAThresholdThatIsNoNumber) {
  CResultGraphDlg& window = Open(Result(2));
  window.m_graph.m_thresh = {11.5, 9.21};
  const std::string message = "Threshold value for Trait - 002: \"2.x\" is not a number.";
  script.OnModal<CGraphParamsDlg>(resources::kGraphParamsDialog, [&](CGraphParamsDlg& d) {
    d.Combo(1325).Choose(1);
    d.Edit(1326).Type("2.x");
    EXPECT_TRUE(script.MessageBoxTexts().empty());
    d.Press(1133);  // Set all
    d.Press(platform::IDOK);
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(script.MessageBoxTexts(), (std::vector<std::string>{message, message}));
    d.Edit(1326).Type("3");
    d.Press(1133);
    d.Press(platform::IDOK);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kDisplayParameters));
  EXPECT_EQ(script.MessageBoxTexts().size(), 2u);
  EXPECT_DOUBLE_EQ(window.m_graph.m_thresh[0], 3 * 4.605);
  EXPECT_DOUBLE_EQ(window.m_graph.m_thresh[1], 3 * 4.605);
}

TEST_F(ResultGraphCommandsTest, HypothesisDialogChoosesTheTest) {
  CResultGraphDlg& two_genotype = Open(Result(1, 2));
  EXPECT_FALSE(Item(two_genotype, graph_cmd::kHypothesis).enabled);
  auto f2 = Result(1, 3);
  for (auto& points : f2->m_points)
    for (auto& profile : points)
      for (QrtPoint& point : profile) point.slot[8] = point.slot[2] * 2;  // H0:H1 twice as high
  CResultGraphDlg& window = Open(f2);
  ASSERT_TRUE(Item(window, graph_cmd::kHypothesis).enabled);
  script.OnModal<CHypothesisDlg>(resources::kHypothesisDialog, [](CHypothesisDlg& d) {
    EXPECT_TRUE(d.IsChecked(1087));
    EXPECT_TRUE(d.IsChecked(1091));  // effects under H3 for this result type
    d.Radio(1092).Click();
    d.Radio(1143).Click();
    d.Press(platform::IDOK);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kHypothesis));
  EXPECT_EQ(window.m_graph.m_testidx, 3);
  EXPECT_EQ(window.m_graph.m_tr2idx, 2);
  EXPECT_DOUBLE_EQ(window.m_graph.m_ymax, 9.0);  // LR 40 on the LOD scale
}

}  // namespace
