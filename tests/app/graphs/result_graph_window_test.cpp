// The result-graph window and the one-page graph window, headless: opened
// through the shell's registry, the command states that follow the result,
// the effect commands, the one-page window's steps, printing, and the
// panels of a map listed out of order.

#include <gtest/gtest.h>

#include "app/graphs/one_page_graph_dlg.h"
#include "app/graphs/result_graph_dlg.h"
#include "app/graphs/result_graph_windows.h"
#include "app/shell/window_registry.h"
#include "app/shell/window_requests.h"
#include "platform/ui/bars.h"
#include "platform/ui/headless_script.h"
#include "platform/ui/recording_canvas.h"
#include "resources/register_all.h"
#include "resources/result_graph_ids.h"
#include "../../results/result_files.h"
#include "result_graph_fixture.h"

namespace ui = platform::ui;
namespace graph_cmd = resources::graph_cmd;

namespace {

class ResultGraphWindowTest : public ResultGraphFixture {
 protected:
  // A window on a result of two chromosomes.
  CResultGraphDlg& Open(int traits, int cross_code, const std::string& mtraits = "-1") {
    auto result = MakeResult(TwoChromosomes(), traits, cross_code, [](int, int, double p, int s) {
      return s == 2 ? 20.0 - p / 10.0 : s >= 10 ? 0.5 : 0.0;
    });
    result->m_mtraits = mtraits;
    return ResultGraphFixture::Open(result);
  }
};

TEST_F(ResultGraphWindowTest, OpensOnTheResultWithItsCommandStates) {
  CResultGraphDlg& window = Open(1, 2);
  EXPECT_TRUE(window.IsVisible());
  EXPECT_EQ(window.Text(), "cross-I - Graph for QTL Mapping Result - /data/cross-I.qrt");
  EXPECT_EQ(window.m_graph.m_folder, "/data");
  std::optional<ui::Picture> picture = script.LastPicture(window);
  ASSERT_TRUE(picture);
  EXPECT_GT(picture->ops.size(), 20u);

  // A two-genotype result: the additive effect, no dominance, no R2.
  EXPECT_TRUE(Item(window, graph_cmd::kAdditive).checked);
  EXPECT_TRUE(Item(window, graph_cmd::kAdditive).enabled);
  EXPECT_FALSE(Item(window, graph_cmd::kDominance).enabled);
  EXPECT_FALSE(Item(window, graph_cmd::kR2).enabled);
  EXPECT_TRUE(Item(window, graph_cmd::kColourBackground).checked);
  window.OnIdleUpdate();
  EXPECT_TRUE(window.GetToolbar()->IsButtonPressed(graph_cmd::kAdditive));
  EXPECT_FALSE(window.GetToolbar()->IsButtonEnabled(graph_cmd::kDominance));
  EXPECT_EQ(window.GetToolbar()->ButtonAt(0).label, "Open");

  struct Case {
    int cross_code;
    const char* mtraits;
    bool dominance;
    bool statistics;
  };
  const Case cases[] = {{3, "-1", true, false}, {3, "120", false, false}, {3, "220", true, true},
                        {2, "210", false, true}};
  for (const Case& c : cases) {
    CResultGraphDlg& other = Open(2, c.cross_code, c.mtraits);
    EXPECT_EQ(Item(other, graph_cmd::kDominance).enabled, c.dominance) << c.cross_code << c.mtraits;
    EXPECT_EQ(Item(other, graph_cmd::kS).enabled, c.statistics) << c.cross_code << c.mtraits;
  }
  EXPECT_EQ(ResultGraphWindows().size(), 5u);
}

TEST_F(ResultGraphWindowTest, EffectCommandsShowHideAndScale) {
  CResultGraphDlg& window = Open(1, 3);
  EXPECT_TRUE(window.ChooseMenuCommand(graph_cmd::kAdditive));  // shown already: hidden
  EXPECT_EQ(window.m_graph.m_effkind, kNoEffect);
  EXPECT_DOUBLE_EQ(window.m_graph.m_lodshare, 1.0);
  EXPECT_FALSE(Item(window, graph_cmd::kAdditive).checked);
  EXPECT_TRUE(window.ChooseMenuCommand(graph_cmd::kDominance));
  EXPECT_EQ(window.m_graph.m_effkind, kDominanceEffect);
  EXPECT_DOUBLE_EQ(window.m_graph.m_lodshare, 0.8);
  EXPECT_TRUE(Item(window, graph_cmd::kDominance).checked);
  EXPECT_TRUE(window.ChooseMenuCommand(graph_cmd::kOneSd));
  EXPECT_EQ(window.m_graph.m_sdiv, std::vector<double>{2.0});  // the trait's SD
  EXPECT_DOUBLE_EQ(window.m_graph.m_effmax, 0.25);
  EXPECT_TRUE(Item(window, graph_cmd::kOneSd).checked);
  EXPECT_TRUE(window.ChooseMenuCommand(graph_cmd::kOneSd));
  EXPECT_EQ(window.m_graph.m_sdiv, std::vector<double>{1.0});
  // Exit hides the window; it lives on.
  EXPECT_TRUE(window.ChooseMenuCommand(graph_cmd::kExit));
  EXPECT_FALSE(window.IsVisible());
  EXPECT_EQ(ResultGraphWindows().size(), 1u);
}

// The interval mapping of a map listed out of order (c2: 50, 90, 50, 50 cM;
// its profile from 50.01 to 89.01 cM). Over all chromosomes c2's panel runs
// from 50 to 90 cM and its profile lies on it, before c3's; shown alone, its
// profile runs across the plot under X labels from 50.0 to 90.0 (a panel
// from its first marker to its last drew it as a stroke at 50 cM).
TEST_F(ResultGraphWindowTest, AMapOutOfOrderGetsAPanelOverEveryPositionItHolds) {
  ScratchDirectory folder;
  auto result = std::make_shared<CMappingResult>(CopyFixture(folder, "out_of_order_map-I.qrt"));
  ASSERT_EQ(result->m_errmsg, "");
  CResultGraphDlg& window = ResultGraphFixture::Open(result);
  ResultGraphDisplay& graph = window.m_graph;
  EXPECT_TRUE(window.ChooseMenuCommand(graph_cmd::kAllChroms));
  EXPECT_EQ(graph.m_chromstart, (std::vector<double>{0, 50, 0}));
  EXPECT_EQ(graph.m_chromend, (std::vector<double>{40, 90, 50}));
  std::vector<ui::DrawOp> profiles = CurvesAbove(script.Paint(window), graph.Y1() + 1);
  ASSERT_EQ(profiles.size(), 3u);
  // The pen draws one pixel right of a point.
  EXPECT_GE(XRange(profiles[1]).first, graph.PositionToX(1, 50.0) + 1);
  EXPECT_LE(XRange(profiles[1]).second, graph.PositionToX(1, 90.0) + 1);
  EXPECT_LT(XRange(profiles[1]).second, XRange(profiles[2]).first);

  EXPECT_TRUE(window.ChooseMenuCommand(graph_cmd::kAllChroms));  // the first alone
  EXPECT_TRUE(window.ChooseMenuCommand(graph_cmd::kNextChrom));
  ASSERT_EQ(graph.m_chromslot, (std::vector<int>{-1, 2, -3}));
  const ui::Picture alone = script.Paint(window);
  profiles = CurvesAbove(alone, graph.Y1() + 1);
  ASSERT_EQ(profiles.size(), 1u);
  const auto [left, right] = XRange(profiles[0]);
  const int usable = graph.X1() - graph.X0() - graph.Wx(graph.m_leftgap);
  EXPECT_NEAR(left, graph.X0() + graph.Wx(graph.m_leftgap) + 0.01 / 40.0 * usable, 2.0);
  EXPECT_NEAR(right, graph.X0() + graph.Wx(graph.m_leftgap) + 39.01 / 40.0 * usable, 2.0);
  std::vector<std::string> texts;
  for (const ui::DrawOp& op : alone.ops)
    if (op.kind == ui::DrawKind::kText) texts.push_back(op.text);
  for (const char* label : {"50.0", "54.0", "90.0"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
}

TEST_F(ResultGraphWindowTest, OnePageWindowStepsItsLayout) {
  CResultGraphDlg& window = Open(2, 2);
  window.m_graph.m_lrdiv = 1.0;
  using namespace resources::page_cmd;
  bool ran = false;
  script.OnModal(resources::kOnePageGraphDialog, [&](ui::Dialog& dialog) {
    auto& page = static_cast<COnePageGraphDlg&>(dialog);
    EXPECT_EQ(page.m_page.m_chromslot, (std::vector<int>{1, -2}));
    EXPECT_EQ(page.m_page.m_traitsel, (std::vector<int>{1, 0}));
    EXPECT_EQ(page.m_page.m_lrunits, 1);
    EXPECT_TRUE(dialog.MenuBar()->IsChecked(kShowFrame));
    for (int i = 0; i < 3; ++i) dialog.ChooseMenuCommand(kRowsFewer);
    EXPECT_EQ(page.m_page.m_rows, 1);
    for (int i = 0; i < 13; ++i) dialog.ChooseMenuCommand(kHSpaceMore);
    EXPECT_EQ(page.m_page.m_hspace, 50);
    dialog.ChooseMenuCommand(kColour);
    dialog.MenuBar()->ApplyCommandStates(dialog, false);
    EXPECT_TRUE(dialog.MenuBar()->IsChecked(kColour));
    ui::RecordingCanvas canvas({1000, 800});
    page.OnPaint(canvas);
    EXPECT_EQ(canvas.Texts().front(), "c1");
    dialog.ChooseMenuCommand(kQuit);
    ran = true;
  });
  EXPECT_TRUE(window.ChooseMenuCommand(graph_cmd::kOnePage));
  EXPECT_TRUE(ran);
}

TEST_F(ResultGraphWindowTest, PrintedPageUsesPaperFontsWithoutTheToolbarStrip) {
  CResultGraphDlg& window = Open(1, 2);
  script.PumpUntilIdle();
  ui::RecordingCanvas page({4800, 6600}, 600, 600);
  window.PrintPage(page, {0, 0, 4800, 6600});
  EXPECT_EQ(window.m_graph.m_printing, 0);
  EXPECT_EQ(window.m_graph.m_fonth, 16);
  EXPECT_EQ(window.m_graph.m_drawrect, (ui::Rect{336, 462, 4800 - 312, 6600 - 429}));
  for (const ui::DrawOp& op : page.Ops(ui::DrawKind::kLine))
    EXPECT_FALSE(op.points[0].y == kToolbarStrip && op.points[1].y == kToolbarStrip);
  EXPECT_TRUE(window.NeedsPaint());
  script.PumpUntilIdle();
  EXPECT_EQ(window.m_graph.m_fonth, 30);
}

}  // namespace
