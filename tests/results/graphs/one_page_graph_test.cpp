// The one-page graph: its panels, value scales and tick labels, and the
// stepping of its settings.

#include <gtest/gtest.h>

#include <algorithm>

#include "../result_files.h"
#include "graph_fixture.h"
#include "platform/ui/recording_canvas.h"
#include "results/graphs/one_page_graph.h"
#include "results/graphs/result_graph_display.h"

namespace ui = platform::ui;

namespace {

std::shared_ptr<CMappingResult> FourChromosomes(double largest_lr) {
  return MakeResult({{"c1", {0, 40}}, {"c2", {10, 90}}, {"c3", {0, 60}}, {"c4", {5, 25}}}, 1, 2,
                    [largest_lr](int, int k, double p, int s) {
                      return s == 2 ? (k == 1 && p == 50.0 ? largest_lr : 1.0) : 0.0;
                    });
}

// The labels of the value ticks of the first panel, top down.
std::vector<std::string> TickLabels(const OnePageGraph& page, int panel_left) {
  ui::RecordingCanvas canvas({1000, 1000});
  page.Paint(canvas, {0, 0, 1000, 1000});
  const int axis = panel_left + static_cast<int>(0.035 * 1000);
  std::vector<std::pair<int, std::string>> found;
  for (const ui::DrawOp& op : canvas.Ops(ui::DrawKind::kText))
    if (op.points[0].x <= axis - 4 && op.points[0].x >= panel_left - 20 && op.points[0].y < 328)
      found.push_back({op.points[0].y, op.text});
  std::sort(found.begin(), found.end());
  std::vector<std::string> labels;
  for (const auto& [y, text] : found) labels.push_back(text);
  return labels;
}

}  // namespace

TEST(OnePageGraph, PanelsTakeTheShownChromosomesRowByRow) {
  auto result = FourChromosomes(2.5);
  OnePageGraph page;
  page.m_result = result.get();
  page.m_traitsel = {1};
  page.m_chromslot = {3, 1, -2, 4, 2};
  const std::vector<OnePageGraph::Panel> panels = page.Panels({0, 0, 1000, 1000});
  // 15 px between panels, (1000 - 4 x 15) / 3 = 313 px each.
  ASSERT_EQ(panels.size(), 4u);
  const int expected_chromosomes[] = {2, 0, 3, 1};
  const ui::Rect expected_rects[] = {
      {15, 15, 328, 328}, {343, 15, 656, 328}, {671, 15, 984, 328}, {15, 343, 328, 656}};
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(panels[q].chromosome, expected_chromosomes[q]);
    EXPECT_EQ(panels[q].rect, expected_rects[q]) << q;
  }
  page.m_rows = 1;
  page.m_cols = 2;
  EXPECT_EQ(page.Panels({0, 0, 1000, 1000}).size(), 2u);
  EXPECT_EQ(OnePageGraph::PrintRect({0, 0, 4800, 6600}), (ui::Rect{0, 0, 3840, 4800}));
}

TEST(OnePageGraph, TickLabelsOfASmallMaximum) {
  auto result = FourChromosomes(2.5);
  OnePageGraph page;
  page.m_result = result.get();
  page.m_traitsel = {1};
  page.m_chromslot = {2};
  page.m_lrunits = 1;
  EXPECT_EQ(TickLabels(page, 15), (std::vector<std::string>{"3", "2", "2", "1", "1", "0.0"}));
  page.m_lrunits = 0;
  EXPECT_EQ(TickLabels(page, 15),
            (std::vector<std::string>{"0.7", "0.5", "0.4", "0.3", "0.1", "0.0"}));
}

TEST(OnePageGraph, CommonScaleTakesThePagesHighestProfile) {
  auto result = FourChromosomes(20.0);
  OnePageGraph page;
  page.m_result = result.get();
  page.m_traitsel = {1};
  page.m_chromslot = {1, 2, 3, 4};
  EXPECT_DOUBLE_EQ(page.ScaleMaximum(0), 3.0);
  EXPECT_DOUBLE_EQ(page.ScaleMaximum(-1), 20.0);
  page.m_lrunits = 1;
  EXPECT_EQ(TickLabels(page, 15).front(), "3");
  page.m_samescale = 1;
  EXPECT_EQ(TickLabels(page, 15).front(), "20");
}

// The threshold (LR 11.5) lies above the scale of the panels whose profile
// stays at 1 (their top is 3) and within that of chromosome 2's (top 20):
// only there is it drawn, and no line of the trait's colour leaves the panel
// it belongs to. A threshold below 0 is drawn in no panel.
TEST(OnePageGraph, ThresholdLinesStayInTheirPanels) {
  for (const double threshold : {11.5, -2.0}) {
    SCOPED_TRACE(threshold);
    auto result = FourChromosomes(20.0);
    result->m_threshold = {threshold};
    OnePageGraph page;
    page.m_result = result.get();
    page.m_traitsel = {1};
    page.m_chromslot = {1, 2, 3, 4};
    page.m_colour = 1;
    page.m_showthresh = 1;
    const ui::Rect area{0, 0, 1000, 1000};
    const std::vector<OnePageGraph::Panel> panels = page.Panels(area);
    ui::RecordingCanvas canvas({1000, 1000});
    page.Paint(canvas, area);
    const auto inside = [](const ui::Rect& box, ui::Point point) {
      return point.x >= box.left && point.x <= box.right && point.y >= box.top &&
             point.y <= box.bottom;
    };
    std::vector<int> lines(panels.size(), 0);
    for (const ui::DrawOp& op : canvas.Ops()) {
      if (op.pen.colour != TraitPaletteColour(0) || op.points.empty()) continue;
      if (op.kind != ui::DrawKind::kLine && op.kind != ui::DrawKind::kPolyline) continue;
      const auto home = std::find_if(panels.begin(), panels.end(), [&](const auto& panel) {
        return std::all_of(op.points.begin(), op.points.end(),
                           [&](ui::Point point) { return inside(panel.rect, point); });
      });
      ASSERT_NE(home, panels.end()) << "a line from (" << op.points[0].x << ", " << op.points[0].y
                                    << ") leaves every panel";
      if (op.kind == ui::DrawKind::kLine) ++lines[home - panels.begin()];
    }
    EXPECT_EQ(lines, (threshold > 0.0 ? std::vector<int>{0, 1, 0, 0} : std::vector<int>{0, 0, 0, 0}));
  }
}

// The interval mapping of a map listed out of order (c2: 50, 90, 50, 50 cM;
// its profile from 50.01 to 89.01 cM): c2's panel runs from 50 to 90 cM
// under labels that say so, and its profile lies in the plot, from its
// start to its end.
TEST(OnePageGraph, AMapOutOfOrderGetsAPanelOverEveryPositionItHolds) {
  ScratchDirectory folder;
  const CMappingResult result(CopyFixture(folder, "out_of_order_map-I.qrt"));
  ASSERT_EQ(result.m_errmsg, "");
  OnePageGraph page;
  page.m_result = &result;
  page.m_traitsel = {1};
  page.m_chromslot = {1, 2, 3};
  const ui::Rect area{0, 0, 1000, 1000};
  ui::RecordingCanvas canvas({1000, 1000});
  page.Paint(canvas, area);
  const ui::Rect panel = page.Panels(area)[1].rect;
  const int x0 = panel.left + 35;
  const int plot_width = panel.right - 15 - 12 - x0;
  std::vector<std::string> labels;
  for (const ui::DrawOp& op : canvas.Ops(ui::DrawKind::kText))
    if (op.points[0].x > panel.left && op.points[0].x < panel.right &&
        op.points[0].y > panel.bottom - 25)
      labels.push_back(op.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"50", "90"}));
  const std::vector<ui::DrawOp> curves = canvas.Ops(ui::DrawKind::kPolyline);
  ASSERT_EQ(curves.size(), 3u);
  const auto [left, right] = XRange(curves[1]);
  EXPECT_EQ(left, x0 + static_cast<int>(0.01 / 40.0 * plot_width));
  EXPECT_EQ(right, x0 + static_cast<int>(39.01 / 40.0 * plot_width));
}

TEST(OnePageGraph, SettingsStepWithinTheirRanges) {
  struct Case {
    int value;
    int step;
    int low;
    int high;
    int after;
    bool moved;
  };
  const Case cases[] = {{1, -1, 1, 5, 1, false}, {48, 3, 3, 50, 50, false},
                        {3, 1, 1, 5, 4, true},   {10, -2, 10, 32, 10, false}};
  for (const Case& c : cases) {
    int value = c.value;
    EXPECT_EQ(StepSetting(value, c.step, c.low, c.high), c.moved) << c.value << c.step;
    EXPECT_EQ(value, c.after);
  }
}
