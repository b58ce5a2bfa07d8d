// The result graph's display state, mappings and drawing, on results built
// in memory and a recording canvas (the headless metrics: a character is as
// wide as its font's width).

#include "results/graphs/result_graph_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graph_fixture.h"
#include "platform/ui/recording_canvas.h"

namespace ui = platform::ui;

namespace {

// A display of the result with the window's defaults.
ResultGraphDisplay Display(std::shared_ptr<CMappingResult> result) {
  ResultGraphDisplay display;
  // The traits string is read before the pointer is moved into the display, since the parameter is
  // null afterwards. InitDisplayState comes last because it derives the selection, scales and
  // layout from the result.
  display.m_mtraits = result->m_mtraits;
  display.m_result = std::move(result);
  display.m_path = "/data/cross-I.qrt";
  display.InitDisplayState();
  return display;
}

// LR peaking at `peak` in the middle of chromosome 1 for trait 1, flat 1.0 elsewhere.
SlotValue PeakOnFirst(double peak) {
  // Slots 2 to 9 hold a tent that falls to half the peak 50 cM away from its top: with a peak of
  // 46.05, the ends at 0 and 100 cM get 23.025, which is LOD 5. The other slots hold a tenth of
  // their number, so the additive effect in slot 10 is 1.0 at each point.
  return [peak](int t, int k, double p, int s) {
    if (s >= 2 && s <= 9) return t == 0 && k == 0 ? peak - std::fabs(p - 50.0) * peak / 100.0 : 1.0;
    return 0.1 * s;
  };
}

// The display is taken by reference because painting leaves state in it that tests read
// afterwards: the pixel mappings of the painted area and the block view's levels. Calls such as
// ValueToY that are compared with the picture therefore follow the paint.
ui::Picture PaintScreen(ResultGraphDisplay& display, int width = 1000, int height = 1029) {
  ui::RecordingCanvas canvas({width, height});
  display.Paint(canvas, {0, 0, width, height});
  return canvas.TakePicture();
}

// Drawing order is kept, which the legend test needs when it looks at the last text drawn.
std::vector<std::string> Texts(const ui::Picture& picture) {
  std::vector<std::string> texts;
  for (const ui::DrawOp& op : picture.ops)
    if (op.kind == ui::DrawKind::kText) texts.push_back(op.text);
  return texts;
}

// Both end points must match exactly and in the direction drawn; the same line drawn from `to` to
// `from` does not count.
bool HasLine(const ui::Picture& picture, ui::Point from, ui::Point to) {
  return std::any_of(picture.ops.begin(), picture.ops.end(), [&](const ui::DrawOp& op) {
    return op.kind == ui::DrawKind::kLine && op.points[0] == from && op.points[1] == to;
  });
}

}  // namespace

TEST(ResultGraphDisplay, DefaultsShowTheFirstTraitOnTheFirstChromosome) {
  ResultGraphDisplay display;
  display.m_yminset = 3.0;  // the user's minimum outlives a reinitialisation
  display.m_mtraits = "-1";
  display.m_result = MakeResult(TwoChromosomes(), 2, 3, PeakOnFirst(30.0));
  display.InitDisplayState();
  // The selection holds one flag per trait, while the chromosome slots below hold numbers counted
  // from 1, negated for a chromosome that is not shown: {1, -2} shows the first and keeps the
  // second hidden in its place.
  EXPECT_EQ(display.m_traitsel, (std::vector<int>{1, 0}));
  EXPECT_EQ(display.m_nseltraits, 1);
  EXPECT_EQ(display.m_chromslot, (std::vector<int>{1, -2}));
  EXPECT_EQ(display.m_nselchroms, 1);
  EXPECT_DOUBLE_EQ(display.m_lrdiv, 4.605);
  EXPECT_DOUBLE_EQ(display.m_lodshare, 0.75);
  EXPECT_EQ(display.m_lodplot, (PerMilleRect{42, 40, 968, 688}));
  EXPECT_EQ(display.m_effplot, (PerMilleRect{42, 760, 968, 965}));
  EXPECT_EQ(display.m_effkind, kAdditiveEffect);
  EXPECT_EQ(display.m_addidx, 1);  // an F2-type "-1" result shows the effects under H3
  EXPECT_EQ(display.m_domidx, 1);
  EXPECT_DOUBLE_EQ(display.m_ymax, 7.0);  // int(30 / 4.605 + 0.99)
  EXPECT_DOUBLE_EQ(display.m_ymin, 3.0);
  // Only the shown chromosome counts: the 100 cM of c1, without the 60 cM of c2.
  EXPECT_DOUBLE_EQ(display.m_totalspan, 100.0);
  EXPECT_EQ(display.m_thresh, (std::vector<double>{11.5, 11.5}));
  EXPECT_EQ(display.m_sdiv, (std::vector<double>{1.0, 1.0}));
  EXPECT_EQ(display.m_nmarks, 0);
  EXPECT_EQ(ResultGraphTitle("/data/cross-I.qrt"),
            "cross-I - Graph for QTL Mapping Result - /data/cross-I.qrt");

  // A result of cross code 2 starts at effect index 0, where code 3 above starts at 1. The effect
  // curve test shows the consequence: the additive curve comes from slot 10 for code 2 and from
  // slot 11 for code 3.
  auto backcross = Display(MakeResult(TwoChromosomes(), 2, 2, PeakOnFirst(30.0)));
  EXPECT_EQ(backcross.m_addidx, 0);
  auto empty = Display(MakeResult(TwoChromosomes(), 0, 2, PeakOnFirst(30.0)));
  EXPECT_EQ(empty.m_nseltraits, 0);
  // Even without a trait the axis keeps a usable height: 8 / 4.605 + 0.99 = 2.73, cut to 2.
  EXPECT_DOUBLE_EQ(empty.m_ymax, 2.0);  // no trait: r stays 8
}

TEST(ResultGraphDisplay, AxisTopIsAWholeNumberOfTheShownScale) {
  struct Case {
    double largest_lr;
    double lrdiv;
    double cap;
    double top;
  };
  // The top is int(r / divisor + 0.99), where r is the largest LR, at least 8 and at most the cap.
  // So 20.5 gives int(21.49) = 21, an exact 46.05 / 4.605 stays at 10, and 100 under a cap of
  // 46.05 also gives 10, because the cap is applied before the division.
  const Case cases[] = {
      {3.0, 4.605, 5000.0, 2.0},   // r starts at 8: int(1.737 + 0.99)
      {46.05, 4.605, 5000.0, 10.0},
      {3.0, 1.0, 5000.0, 8.0},
      {20.5, 1.0, 5000.0, 21.0},
      {6000.0, 1.0, 5000.0, 5000.0},  // the user's cap, in LR
      {100.0, 4.605, 46.05, 10.0},
  };
  for (const Case& c : cases) {
    auto display = Display(MakeResult(TwoChromosomes(), 1, 2, [&](int, int, double, int s) {
      return s == 2 ? c.largest_lr : 0.0;
    }));
    // Divisor and cap are set after the display is initialised, as initialisation puts the divisor
    // back to 4.605. MaxProfileValue reads both when called, so no rescaling is needed in between.
    display.m_lrdiv = c.lrdiv;
    display.m_ymaxcap = c.cap;
    EXPECT_DOUBLE_EQ(display.MaxProfileValue(1), c.top) << c.largest_lr << " / " << c.lrdiv;
  }
}

TEST(ResultGraphDisplay, MappingsAndTheirInversesOnTwoChromosomes) {
  auto display = Display(MakeResult(TwoChromosomes(), 1, 2, PeakOnFirst(46.05)));
  display.ToggleAllChromosomes();
  ASSERT_EQ(display.m_nselchroms, 2);
  EXPECT_EQ(display.m_vgrid, 1);
  // Nothing has been painted yet, so the drawing area is set by hand. At 1000 by 1000 a per mille
  // of the layout is one pixel, and the numbers below can be checked directly.
  display.m_drawrect = {0, 0, 1000, 1000};
  // X0 42, X1 968, 10 px left gap, 5 px between the chromosomes:
  // 911 px for 160 cM.
  const double scale = 911.0 / 160.0;
  EXPECT_EQ(display.PositionToX(0, 0.0), 52);
  EXPECT_EQ(display.PositionToX(0, 100.0), 52 + static_cast<int>(scale * 100.0));
  // The gap is added before the cut to whole pixels: 569.375 + 5 = 574.375, cut to 574, gives x
  // 626. The first chromosome ends at 52 + 569 = 621.
  EXPECT_EQ(display.PositionToX(1, 10.0), 52 + static_cast<int>(scale * 100.0 + 5));
  EXPECT_EQ(display.PositionToX(1, 70.0), 968);
  int chromosome = -1;
  // Because of that cut, plain inversion of x 626 would give 569 / 5.69375 = 99.93 cM along, or
  // 9.93 cM on c2, just before its start. The result is held to the chromosome's first position,
  // 10.
  EXPECT_DOUBLE_EQ(display.XToPosition(626, chromosome), 10.0);
  EXPECT_EQ(chromosome, 1);
  EXPECT_NEAR(display.XToPosition(300, chromosome), 248.0 * 160.0 / 911.0, 1e-9);
  EXPECT_EQ(chromosome, 0);
  // One x left of the plot, one in the gap between 621 and 626, and one right of 968. The
  // chromosome is set to 0 for them, which is also a valid index, so a caller must test the
  // position for -1.
  for (int outside : {40, 623, 990}) {
    EXPECT_DOUBLE_EQ(display.XToPosition(outside, chromosome), -1.0) << outside;
    EXPECT_EQ(chromosome, 0);
  }
  // Mapping to a position and back may lose one pixel, since PositionToX cuts the fraction off,
  // but never gains one.
  for (int x = 52; x <= 968; x += 37) {
    const double p = display.XToPosition(x, chromosome);
    if (p < 0) continue;
    const int back = display.PositionToX(chromosome, p);
    EXPECT_TRUE(back == x || back == x - 1) << x << " -> " << back;
  }

  // The profile axis: Y0 40, Y1 688, 30 px band above the axis for QTL marks.
  display.m_ymin = 0.0;
  display.m_ymax = 10.0;
  EXPECT_EQ(display.ValueToY(10.0), 40);
  EXPECT_EQ(display.ValueToY(0.0), 658);
  EXPECT_EQ(display.ValueToY(5.0), 349);
  // One pixel is worth 10 / 618 = 0.016, so the tolerance of 0.02 allows for the rounding to whole
  // pixels and little more.
  for (double v : {0.0, 2.5, 7.25, 10.0}) EXPECT_NEAR(display.YToValue(display.ValueToY(v)), v, 0.02);

  // The effect axis is symmetric around 0; its maximum keeps its sign.
  display.m_effmax = -2.0;
  EXPECT_EQ(display.EffectToY(2.0), 760);
  EXPECT_EQ(display.EffectToY(-2.0), 965);
  // The middle of 760 and 965 is 862.5, cut to 862.
  EXPECT_EQ(display.EffectToY(0.0), 862);
  EXPECT_DOUBLE_EQ(display.YToEffect(760), 2.0);
  EXPECT_DOUBLE_EQ(display.YToEffect(965), -2.0);
}

TEST(ResultGraphDisplay, ThresholdLineOnlyBelowTheAxisTopAndAboveZero) {
  struct Case {
    double threshold;
    int show;
    bool drawn;
    double minimum = 0.0;  // LOD
  };
  // The axis top is 10 LOD. A threshold of 43.0 is LOD 9.34 and is drawn, while 44.0, at LOD 9.55,
  // is already too close to the top. With the minimum at 6 LOD, 11.5 (LOD 2.5) falls below the
  // axis and 32.235 (LOD 7.0) lies on it.
  const Case cases[] = {{11.5, 1, true},   {43.0, 1, true},  {44.0, 1, false},
                        {0.001, 1, false}, {11.5, 0, false}, {11.5, 1, false, 6.0},
                        {32.235, 1, true, 6.0}};
  for (const Case& c : cases) {
    auto result = MakeResult(TwoChromosomes(), 1, 2, PeakOnFirst(46.05));
    result->m_threshold = {c.threshold};
    ResultGraphDisplay display;
    // The minimum has to be in place before InitDisplayState, which works out the axis from it;
    // the Display helper initialises at once and so cannot be used here.
    display.m_yminset = c.minimum;
    display.m_mtraits = result->m_mtraits;
    display.m_result = result;
    display.InitDisplayState();  // axis top 10 LOD
    display.m_showthresh = c.show;
    const ui::Picture picture = PaintScreen(display);
    // Taken after painting, so that the mapping is that of the picture. The line itself is drawn
    // one pixel lower, hence y + 1 below.
    const int y = display.ValueToY(c.threshold / 4.605);
    EXPECT_EQ(HasLine(picture, {display.X0(), y + 1}, {display.X1(), y + 1}), c.drawn)
        << c.threshold;
    const std::vector<std::string> texts = Texts(picture);
    // Labels are padded on the left to eight characters. The last alternative also falls to the
    // thresholds 44.0 and 0.001, but those draw no line and their label is not looked up.
    const std::string label = c.threshold == 11.5   ? "     2.5"
                              : c.threshold == 43.0 ? "     9.3"
                                                    : "     7.0";
    if (c.drawn) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end());
    }
  }
}

// With the axis's minimum raised to 6 LOD, a profile's values below it
// (from 5 LOD at the chromosome's ends) are drawn on the axis, not below
// it: no point of a curve lies below the x axis.
TEST(ResultGraphDisplay, ProfilesBelowTheAxisMinimumStandOnTheAxis) {
  auto result = MakeResult(TwoChromosomes(), 1, 2, PeakOnFirst(46.05));
  ResultGraphDisplay display;
  display.m_yminset = 6.0;
  display.m_mtraits = result->m_mtraits;
  display.m_result = result;
  display.InitDisplayState();
  // With the effect window gone, every polyline in the picture is a profile, so the loop needs no
  // further test to tell them apart.
  display.m_effkind = kNoEffect;  // the profiles alone
  const ui::Picture picture = PaintScreen(display);
  int curves = 0;
  int on_axis = 0;
  for (const ui::DrawOp& op : picture.ops) {
    if (op.kind != ui::DrawKind::kPolyline) continue;
    ++curves;
    for (const ui::Point& point : op.points) {
      // Pixel rows grow downwards, so "not below the axis" is a y no greater than the axis row;
      // the pen's width is allowed for.
      EXPECT_LE(point.y, display.ValueToY(6.0) + display.m_penwidth);
      on_axis += point.y == display.ValueToY(6.0) + 1 ? 1 : 0;
    }
  }
  // Without these two checks the test would pass on a picture with no curves, or with none
  // reaching the axis. The points at 0 and 100 cM, at LOD 5, are the ones raised to 6.
  EXPECT_GT(curves, 0);
  EXPECT_GT(on_axis, 0);
}

TEST(ResultGraphDisplay, AxesOfOneChromosomeAndOfSeveral) {
  auto display = Display(MakeResult(TwoChromosomes(), 1, 2, PeakOnFirst(46.05)));
  std::vector<std::string> texts = Texts(PaintScreen(display));
  // One chromosome: 11 X labels from its start, the unit, the value labels.
  for (const char* label : {"0.0", "10.0", "50.0", "100.0", "cM", "LOD0", "2.0", "10.0"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
  display.ToggleAllChromosomes();
  display.m_lrdiv = 1.0;
  // The divisor was changed directly, so the axis must be worked out again before painting:
  // int(46.05 + 0.99) = 47, with a label at a fifth of it, 9.4.
  display.RecomputeScales();
  texts = Texts(PaintScreen(display));
  // Several: start and end of each chromosome, "cM" after the last slot.
  for (const char* label : {"0", "100", "10", "70", "cM", "LR0", "47.0", "9.4"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
}

TEST(ResultGraphDisplay, LegendEndsWithDotsWhenTraitsOverflow) {
  auto display = Display(MakeResult(TwoChromosomes(), 40, 2, PeakOnFirst(20.0)));
  std::fill(display.m_traitsel.begin(), display.m_traitsel.end(), 1);
  // The flags were filled directly, so the count of selected traits has to be brought into line
  // with them by hand.
  display.m_nseltraits = 40;
  display.m_legend = 1;
  // Both windows get the same wide right margin to make room for the legend; the margins take
  // effect with ComputeLayout.
  display.m_lodmargin.right = display.m_effmargin.right = 200;
  display.ComputeLayout();
  std::vector<std::string> texts = Texts(PaintScreen(display));
  auto listed = std::count_if(texts.begin(), texts.end(),
                              [](const std::string& t) { return t.find(" : trait") != std::string::npos; });
  EXPECT_GT(listed, 3);
  EXPECT_LT(listed, 40);
  // The row of dots must be the last text drawn, which shows that the list stopped there and that
  // nothing follows the legend.
  EXPECT_EQ(texts.back(), std::string(36, '.'));

  display.m_legendright = 0;
  display.m_lodmargin = {40, 30, 80, 60};
  display.m_effmargin.right = 30;
  display.ComputeLayout();
  texts = Texts(PaintScreen(display));
  EXPECT_EQ(texts.back(), "......");
  // Whole strings are compared, so "11 : trait11" and its like are not counted.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "1 : trait1"), 1);
}

TEST(ResultGraphDisplay, MarkerNamesAreSkippedWhereTheyWouldCollide) {
  auto display = Display(MakeResult({{"c1", {0.0, 1.0, 2.0, 30.0, 31.0, 100.0}}}, 1, 2,
                                    PeakOnFirst(20.0)));
  display.m_markernames = 1;
  display.m_lodmargin.bottom = 180;
  display.ComputeLayout();
  const ui::Picture picture = PaintScreen(display);
  // The rule again: a name starts half a character right of its marker and
  // needs the previous name's height (the turned font's height) clear.
  const int hf = display.HalfFont();
  const int name_height =
      std::max(hf, static_cast<int>(display.m_drawrect.Height() * 0.75 * 30 * 0.001));
  std::vector<std::string> expected;
  // Low enough that the first marker's name is always taken.
  int limit = -1000;
  for (const QrtMarker& marker : display.Shown().m_markers[0]) {
    const int h = display.PositionToX(0, marker.position) + hf;
    // The limit moves only when a name is taken. A skipped name leaves it alone, so the names at 1
    // and 2 cM are both measured against the one at 0, and the name at 30 cM finds room again.
    if (h > limit) {
      expected.push_back(marker.name);
      limit = h + name_height;
    }
  }
  std::vector<std::string> named;
  int carets = 0;
  for (const ui::DrawOp& op : picture.ops) {
    if (op.kind == ui::DrawKind::kText && op.font.escapement == -880) named.push_back(op.text);
    // A caret stroke runs from 12 units above the axis down to it. Each of the six markers has two
    // such strokes, which makes the 12 expected below.
    if (op.kind == ui::DrawKind::kLine && op.points[1].y == display.Y1() &&
        op.points[0].y == display.Y1() - display.Hy(12))
      ++carets;
  }
  EXPECT_EQ(named, expected);
  // The names are also given literally, so that a slip shared by the rule above and the drawing
  // code would still show.
  EXPECT_EQ(named, (std::vector<std::string>{"c1m1", "c1m4", "c1m6"}));
  EXPECT_EQ(carets, 12);  // every marker keeps its caret
}

TEST(ResultGraphDisplay, EffectCurvesOfBackcrossAndIntercrossResults) {
  struct Case {
    int cross_code;
    int kind;
    int slot;
  };
  const Case cases[] = {{2, kAdditiveEffect, 10}, {3, kAdditiveEffect, 11}, {3, kDominanceEffect, 13}};
  for (const Case& c : cases) {
    // Effects s + p / 100, missing (666) at 20 cM, negative on trait 2.
    auto result = MakeResult(TwoChromosomes(), 1, c.cross_code, [](int, int, double p, int s) {
      if (s < 10) return s == 2 ? 5.0 : 0.0;
      return p == 20.0 ? -666.0 : s + p / 100.0;
    });
    auto display = Display(result);
    // The additive effect is shown from the start, and toggling a kind already shown hides it, so
    // only the other kind is toggled.
    if (c.kind != kAdditiveEffect) display.ToggleEffectKind(c.kind);
    display.m_sdiv = {2.0};
    display.m_effmax = display.MaxAbsEffect();
    // The largest effect is at 100 cM, slot + 1, divided by the trait's divisor 2: 5.5 for slot
    // 10. The missing value's magnitude of 666 must not enter the maximum.
    EXPECT_DOUBLE_EQ(display.m_effmax, (c.slot + 1.0) / 2.0);
    const ui::Picture picture = PaintScreen(display);
    std::vector<ui::DrawOp> curves;
    for (const ui::DrawOp& op : picture.ops)
      if (op.kind == ui::DrawKind::kPolyline) curves.push_back(op);
    ASSERT_EQ(curves.size(), 2u);  // the profile, then the effect
    const auto& points = result->m_points[0][0];
    ASSERT_EQ(curves[1].points.size(), points.size());
    for (std::size_t j = 0; j < points.size(); ++j) {
      // A missing effect does not shorten the curve: the point at 20 cM keeps its own x and takes
      // the height of the next point, at 30 cM.
      const double p = points[j].Position() == 20.0 ? 30.0 : points[j].Position();
      EXPECT_EQ(curves[1].points[j].y, display.EffectToY((c.slot + p / 100.0) / 2.0) + 1) << j;
      EXPECT_EQ(curves[1].points[j].x, display.PositionToX(0, points[j].Position()));
    }
    EXPECT_EQ(curves[1].pen.colour, ui::Rgb(255, 0, 0));
  }
  auto negative = Display(MakeResult(TwoChromosomes(), 1, 2, [](int, int, double p, int s) {
    return s == 10 ? (p == 100.0 ? -3.0 : 2.0) : 0.0;
  }));
  // The value of largest magnitude is returned with its sign, so -3 wins over 2.
  EXPECT_DOUBLE_EQ(negative.MaxAbsEffect(), -3.0);
  negative.ToggleEffectKind(kAdditiveEffect);  // shown already: hidden
  EXPECT_EQ(negative.m_effkind, kNoEffect);
  EXPECT_DOUBLE_EQ(negative.m_lodshare, 1.0);
  negative.m_showlod = 0;
  negative.ToggleEffectKind(kR2Effect);
  EXPECT_DOUBLE_EQ(negative.m_lodshare, 0.12);
  EXPECT_EQ(EffectAxisTitle(kR2Effect, 0, 0, 7, 0, 0), "R2(0:3)");
  EXPECT_EQ(EffectAxisTitle(kSEffect, 0, 0, 0, 0, 2), "S-2");
}

TEST(ResultGraphDisplay, BlockViewLevelPens) {
  auto display = Display(MakeResult(TwoChromosomes(), 2, 2, PeakOnFirst(40.0)));
  display.m_blockview = 1;
  // The first paint fills the level table, which runs from the largest LR, 40, down to 0 over 36
  // entries.
  PaintScreen(display);
  EXPECT_DOUBLE_EQ(display.m_levels35[0], 40.0);
  EXPECT_DOUBLE_EQ(display.m_levels35[35], 0.0);
  struct Case {
    int continuous;
    int bw;
    double value;
    ui::Colour colour;
  };
  const Case cases[] = {{1, 0, 40.0, ui::Rgb(255, 0, 0)},   {1, 0, 0.0, ui::Rgb(0, 0, 105)},
                        {1, 0, 20.0, ui::Rgb(0, 180, 0)},  {1, 1, 40.0, ui::Rgb(0, 0, 0)},
                        {1, 1, 0.0, ui::Rgb(238, 238, 238)}, {0, 0, 40.0, ui::Rgb(255, 0, 0)},
                        {0, 0, 0.0, ui::Rgb(77, 77, 77)},  {0, 1, 0.0, ui::Rgb(178, 178, 178)}};
  for (const Case& c : cases) {
    display.m_continuous = c.continuous;
    display.m_bw = c.bw;
    PaintScreen(display);  // the levels of the current mode
    // A new canvas for each case, so that the pen read back is the one SelectLevelPen chose.
    ui::RecordingCanvas canvas;
    display.SelectLevelPen(canvas, c.value);
    EXPECT_EQ(canvas.CurrentPen().colour, c.colour) << c.continuous << c.bw << " " << c.value;
    EXPECT_EQ(canvas.CurrentPen().width, 5);
  }
  // The strokes: each segment has the colour of its end point; the peak is red.
  display.m_continuous = 1;
  display.m_bw = 0;
  const ui::Picture picture = PaintScreen(display);
  const int peak_x = display.PositionToX(0, 50.0);
  // Each stroke ending at the peak overwrites the flag, so the last one decides. Only trait 1 is
  // selected by default; trait 2, flat at 1.0, would have another colour there.
  bool red_peak = false;
  for (const ui::DrawOp& op : picture.ops)
    if (op.kind == ui::DrawKind::kLine && op.pen.width == 5 && op.points[1].x == peak_x)
      red_peak = op.pen.colour == ui::Rgb(255, 0, 0);
  EXPECT_TRUE(red_peak);
  const std::vector<std::string> texts = Texts(picture);
  for (const char* label : {"001", "Trait"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
}

TEST(ResultGraphDisplay, EmptyRangesDrawTheAxes) {
  // A chromosome of one marker, one without markers, all-zero profiles.
  auto result = MakeResult({{"one", {25.0}}, {"none", {}}}, 1, 2,
                           [](int, int, double, int) { return 0.0; });
  // First the single marker alone, whose span is 0, then both chromosomes. The one without markers
  // still has one profile point, at 0 cM, because the fixture's loop runs once when start and end
  // are equal.
  for (bool all : {false, true}) {
    auto display = Display(result);
    if (all) display.ToggleAllChromosomes();
    const ui::Picture picture = PaintScreen(display);
    EXPECT_TRUE(HasLine(picture, {display.X0(), display.Y1()}, {display.X1() + display.Wx(15), display.Y1()}));
    for (const ui::DrawOp& op : picture.ops)
      for (ui::Point point : op.points) EXPECT_LT(std::abs(point.x) + std::abs(point.y), 100000);
  }
  auto traitless = Display(MakeResult(TwoChromosomes(), 0, 2, PeakOnFirst(1.0)));
  EXPECT_FALSE(PaintScreen(traitless).ops.empty());
}

// A map whose lowest marker is listed last (60, 90, 50 cM) with a profile
// from 60 to 90 cM: the panel runs from 50 cM, and the profile, the effect
// curve and the block view's bar each begin at 60 cM, where the profile
// begins, not at the panel's start.
TEST(ResultGraphDisplay, CurvesStandAtTheirPointsPositions) {
  auto result = MakeResult({{"c1", {60.0, 90.0}}}, 1, 2, PeakOnFirst(20.0));
  // Added after the profile was built from 60 and 90 cM, so the points stay at 60, 70, 80 and 90
  // while the panel's start moves to 50.
  result->m_markers[0].push_back({"c1m3", 50.0, 0.0});
  auto display = Display(result);
  EXPECT_DOUBLE_EQ(display.m_chromstart[0], 50.0);
  const ui::Picture picture = PaintScreen(display);
  const int from = display.PositionToX(0, 60.0);
  const int to = display.PositionToX(0, 90.0);
  ASSERT_EQ(CurvesAbove(picture, display.Y1() + 1).size(), 1u);
  for (const ui::DrawOp& op : picture.ops) {
    if (op.kind != ui::DrawKind::kPolyline) continue;
    // The profile's pen draws one pixel right of a point, the effect's not.
    const int offset = op.points[0].y <= display.Y1() + 1 ? 1 : 0;
    EXPECT_EQ(XRange(op), std::make_pair(from + offset, to + offset));
  }
  display.m_blockview = 1;
  int leftmost = 100000;
  for (const ui::DrawOp& op : PaintScreen(display).ops)
    if (op.kind == ui::DrawKind::kLine && op.pen.width == 5)
      leftmost = std::min({leftmost, op.points[0].x, op.points[1].x});
  // The block view's strokes, known by their pen width of 5, begin at the point itself, without
  // the profile pen's shift of one pixel.
  EXPECT_EQ(leftmost, from);
}

TEST(ResultGraphDisplay, SnpResultsAreShownInMegabasesWithoutChangingTheResult) {
  auto result = MakeResult({{"c1", {0.0, 50.0}}}, 1, 2, PeakOnFirst(20.0));
  result->m_snpflag = 1;
  result->m_markers[0][0].snp = 2e6;
  result->m_markers[0][1].snp = 7e6;
  auto display = Display(result);
  EXPECT_DOUBLE_EQ(display.Shown().m_markers[0][1].position, 7.0);
  // The six points at 0 to 50 cM run from 2 MB in steps of a sixth of the 5 MB span, so the second
  // stands at 2.83. Interpolating by its 10 cM between the markers would have given 3.0.
  EXPECT_DOUBLE_EQ(display.Shown().m_points[0][0][1].Position(), 2.0 + 5.0 / 6.0);
  EXPECT_DOUBLE_EQ(result->m_markers[0][1].position, 50.0);
  EXPECT_DOUBLE_EQ(result->m_points[0][0][1].Position(), 10.0);
  const std::vector<std::string> texts = Texts(PaintScreen(display));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "MB"), texts.end());
}

TEST(ResultGraphDisplay, EffectsFarBeyondTheAxisDrawOffTheWindow) {
  // QTL effects and a pair effect of 1e10 on an effect axis of about 1.
  auto result = MakeResult(TwoChromosomes(), 1, 2, PeakOnFirst(20.0));
  result->m_qtlflag = 1;
  result->m_qtltotal = 2;
  result->m_qtlnum = {{2, 0}};
  result->m_qtls = {
      {{{30.0, 1e10, 0.0, 25.0, 35.0, 20.0, 40.0}, {60.0, -1e10, 0.0, 55.0, 65.0}}, {}}};
  // The pair names its QTLs by indices from 0, while the label looked for at the end counts from
  // 1: {0, 1} is drawn as "(1,2)".
  result->m_epinum = {1};
  result->m_epis = {{{0, 1, 1e10, "AA"}}};
  auto display = Display(result);
  display.m_showepi = 1;
  // Converting a double outside the range of int is undefined in C++, as is converting NaN. Far
  // values are therefore held at a million pixels either way, and NaN maps to 0.
  EXPECT_EQ(display.EffectToY(1e10), -1000000);
  EXPECT_EQ(display.EffectToY(-1e10), 1000000);
  EXPECT_EQ(display.EffectToY(std::nan("")), 0);
  const ui::Picture picture = PaintScreen(display);
  const std::vector<std::string> texts = Texts(picture);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "AA-(1,2)"), texts.end());
}
