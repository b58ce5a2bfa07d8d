// The result graph's settings taken from its parameters dialog (clamped to
// their ranges), its trace marks and readout.

#include <gtest/gtest.h>

#include "graph_fixture.h"
#include "platform/ui/recording_canvas.h"
#include "results/graphs/result_graph_display.h"

namespace ui = platform::ui;

namespace {

ResultGraphDisplay Display(double peak_lr) {
  ResultGraphDisplay display;
  display.m_result = MakeResult(TwoChromosomes(), 2, 3, [peak_lr](int, int k, double p, int s) {
    if (s == 2) return k == 0 && p == 50.0 ? peak_lr : 1.0;
    return s == 10 ? 0.5 : 0.0;
  });
  display.m_mtraits = "-1";
  display.InitDisplayState();
  ui::RecordingCanvas canvas({1000, 1029});
  display.Paint(canvas, {0, 0, 1000, 1029});
  return display;
}

}  // namespace

TEST(GraphParameters, IntegersAreHeldToTheirRanges) {
  ResultGraphDisplay display = Display(20.0);
  GraphParameters p = display.CurrentParameters();
  EXPECT_EQ(p.use_max, 0);
  EXPECT_EQ(p.max_value, 20.0);
  EXPECT_EQ(p.mklabelsize, 7);
  p.xlines = 100;
  p.ylines = 1;
  p.efflines = 0;
  p.ratioeff = 0;
  p.ratiolod = 0;
  p.chromgap = -3;
  p.penwidth = 0;
  p.titlesize = 99;
  p.mklabelsize = 50;
  p.blockview = 1;
  display.ApplyParameters(p);
  EXPECT_EQ(display.m_nxlines, 39);
  EXPECT_EQ(display.m_nylines, 3);
  EXPECT_EQ(display.m_nefflines, 2);
  EXPECT_EQ(display.m_chromgap, 0);
  EXPECT_EQ(display.m_penwidth, 1);
  EXPECT_EQ(display.m_titlesize, 25);
  EXPECT_DOUBLE_EQ(display.m_mklabelsize, 1.2);
  EXPECT_DOUBLE_EQ(display.m_lodshare, 0.5);  // 1 : 1
  EXPECT_EQ(display.m_legendright, 1);        // the block view keeps its scale on the right
  ui::RecordingCanvas canvas({800, 600});
  display.Paint(canvas, {0, 0, 800, 600});  // the block view divides by the line count

  // Ratio 1 : 3, and "No LOD window" whatever the ratio.
  p.ratioeff = 1;
  p.ratiolod = 3;
  display.ApplyParameters(p);
  EXPECT_DOUBLE_EQ(display.m_lodshare, 0.75);
  p.no_lod_window = 1;
  display.ApplyParameters(p);
  EXPECT_DOUBLE_EQ(display.m_lodshare, 0.12);
  EXPECT_EQ(display.m_showlod, 0);
}

TEST(GraphParameters, AxisLimitsFollowTheirBoxes) {
  ResultGraphDisplay display = Display(40.0);
  display.SwitchLrScale();
  ASSERT_DOUBLE_EQ(display.m_ymax, 40.0);
  GraphParameters p = display.CurrentParameters();
  p.use_max = 1;
  p.max_value = 20.0;
  p.use_min = 1;
  p.min_value = 35.0;  // above the new axis top (20) minus 10: lowered to 10
  display.ApplyParameters(p);
  EXPECT_DOUBLE_EQ(display.m_ymaxcap, 20.0);
  EXPECT_DOUBLE_EQ(display.m_ymax, 20.0);
  EXPECT_DOUBLE_EQ(display.m_yminset, 10.0);
  EXPECT_DOUBLE_EQ(display.m_ymin, 10.0);
  // The dialog opens with both boxes clear: OK restores the cap and the minimum.
  display.ApplyParameters(display.CurrentParameters());
  EXPECT_DOUBLE_EQ(display.m_yminset, 0.0);
  EXPECT_DOUBLE_EQ(display.m_ymaxcap, 5000.0);
  EXPECT_DOUBLE_EQ(display.m_ymax, 40.0);
}

TEST(TraceMarks, ProfileMarksKeepLrsEffectMarksTheirEffect) {
  ResultGraphDisplay display = Display(20.0);  // LOD scale, axis top 5
  const int x = display.PositionToX(0, 50.0);
  // A point of the profile window at LOD 2, one of the effect window at 0.25.
  const int y_lod = display.ValueToY(2.0);
  const int y_effect = display.EffectToY(0.25);
  ASSERT_TRUE(display.AddTraceMark(x, y_lod));
  ASSERT_TRUE(display.AddTraceMark(x, y_effect));
  EXPECT_EQ(display.m_nmarks, 2);
  EXPECT_NEAR(display.m_markval[0], display.YToValue(y_lod) * kLodDivisor, 1e-12);
  EXPECT_EQ(display.m_markinlod[0], 1);
  EXPECT_NEAR(display.m_markval[1], display.YToEffect(y_effect), 1e-12);
  EXPECT_NEAR(display.m_markval[1], 0.25, 0.02);
  EXPECT_EQ(display.m_markinlod[1], 0);
  EXPECT_NEAR(display.m_markpos[0], 50.0, 1.0);
  // Switching to LR relabels the profile mark only: the effect mark is
  // drawn as it was read.
  auto mark_labels = [&display] {
    ui::RecordingCanvas canvas({1000, 1029});
    display.Paint(canvas, {0, 0, 1000, 1029});
    std::vector<std::string> labels;
    for (const std::string& text : canvas.Texts())
      if (text.starts_with("(1, ")) labels.push_back(text);
    return labels;
  };
  const std::vector<std::string> in_lod = mark_labels();
  display.SwitchLrScale();
  const std::vector<std::string> in_lr = mark_labels();
  ASSERT_EQ(in_lod.size(), 2u);
  ASSERT_EQ(in_lr.size(), 2u);
  EXPECT_NE(in_lod[0], in_lr[0]);
  EXPECT_EQ(in_lod[1], in_lr[1]);
  // Left of the first chromosome: no mark; at most 199 marks.
  EXPECT_FALSE(display.AddTraceMark(display.X0() - 5, y_lod));
  while (display.AddTraceMark(x, y_lod)) {
  }
  EXPECT_EQ(display.m_nmarks, kTraceMarkCapacity - 1);
  const std::string readout = display.TraceReadout(x, display.ValueToY(8.0));
  EXPECT_EQ(readout.size(), 17u);
  EXPECT_EQ(readout.substr(0, 4), "  1,");
}
