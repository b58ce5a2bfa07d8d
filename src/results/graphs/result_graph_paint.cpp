// The paint sequence of the result graph, the profile window's axes, curves
// and threshold lines, and the effect window.

#include <algorithm>
#include <cmath>

#include "foundation/format_text.h"
#include "platform/ui/canvas.h"
#include "results/graphs/left_out_x_chromosome.h"
#include "results/graphs/result_graph_display.h"

namespace ui = platform::ui;

namespace {

// Scale-line counts below 2 would divide by zero.
int GridLineCount(int count) { return std::max(2, count); }

// "%.1f" below 100, else "%.0f".
std::string ProfileLabel(double v) { return FormatText(v < 100.0 ? "%.1f" : "%.0f", v); }

// Keeps about three significant digits: 123.4 gives "123", 12.34 gives "12.3" and 1.234 gives
// "1.23".
std::string EffectLabel(double v) {
  return FormatText(v >= 100.0 ? "%.0f" : v >= 10.0 ? "%.1f" : "%.2f", v);
}


}  // namespace

// The first branch sets m_drawrect, m_labelindent, m_fontw and m_fonth, which the drawing steps
// after it use, so nothing may be drawn to scale before it. The steps then paint in layers: a
// window's axes before its curves, and the trace marks over everything else.
void ResultGraphDisplay::Paint(ui::Canvas& canvas, ui::Rect area) {
  if (m_printing == 0) {
    m_drawrect = area;
    canvas.SetBackgroundMode(ui::BackgroundMode::kTransparent);
    canvas.SetBackgroundColour(m_bkcolor);
    if (m_colorbg == 0) {
      canvas.SelectPen(ui::DefaultPen());
      canvas.SelectBrush(ui::DefaultBrush());
      // Reaches one pixel beyond the area on the left, right and bottom, which keeps those edges
      // of the outline out of sight.
      canvas.Rectangle(area.left - 1, area.top + kToolbarStrip, area.right + 1, area.bottom + 1);
    } else {
      canvas.FillRect(area, {ui::BrushStyle::kSolid, m_bkcolor});
    }
    m_labelindent = 8;
    m_fontw = 7;
    m_fonth = 30;
    canvas.SelectPen(ui::DefaultPen());
    canvas.MoveTo(area.left, kToolbarStrip);
    canvas.LineTo(area.right, kToolbarStrip);
    m_drawrect.top += kToolbarStrip;
  } else {
    // The right and bottom margins are taken from what the left and top ones leave. For an area
    // from 0 to 1000 and a margin of 0.125, left is 125 and the right edge is 1000 - 109 = 891.
    const int left = static_cast<int>(area.Width() * m_printmargin);
    const int top = static_cast<int>(area.Height() * m_printmargin);
    m_drawrect = {left, top, area.right - static_cast<int>((area.right - left) * m_printmargin),
                  area.bottom - static_cast<int>((area.bottom - top) * m_printmargin)};
    canvas.SetBackgroundMode(ui::BackgroundMode::kTransparent);
    m_labelindent = 0;
    m_fontw = 7;
    m_fonth = 16;
  }
  // Kept for the whole paint: the marker names and the title select fonts of their own and must
  // put this one back for the steps after them.
  const ui::Font base = FitFontToCell(canvas, ArialFont(FontH(), CharW()));
  const ui::Font previous = canvas.SelectFont(base);
  canvas.SelectPen(m_thickpen);
  if (m_showlod == 1) {
    DrawProfileWindow(canvas);
    // With m_nolodline at 1 the axes and the notes on left-out X chromosomes still appear, without
    // the curves.
    if (m_nolodline != 1) DrawProfiles(canvas);
    DrawLeftOutXChromosomeNotes(canvas);
  }
  if (m_effkind > kNoEffect) {
    DrawEffectWindow(canvas, m_drawrect.left + Wx(m_effplot.left),
                     m_drawrect.top + Hy(m_effplot.top), Wx(m_effplot.right),
                     m_drawrect.top + Hy(m_effplot.bottom));
    if (m_noeffline != 1) DrawEffectCurves(canvas);
  }
  if (m_legend == 1) DrawLegend(canvas);
  if (m_chromnames == 1) DrawChromosomeNames(canvas);
  if (m_vgrid == 1) DrawVerticalGrids(canvas);
  if (m_hgrid == 1) DrawHorizontalGrids(canvas);
  if (m_markernames == 1) {
    ui::Font turned = ArialFont(static_cast<int>(m_drawrect.Height() * m_mklabelsize * m_fonth * 0.001),
                               static_cast<int>(m_drawrect.Width() * m_fontw * 0.0005));
    turned.escapement = -880;
    // Turned names are spaced by their height, so the face keeps its own width.
    canvas.SelectFont(turned);
    DrawMarkerNames(canvas);
    canvas.SelectFont(base);
  }
  if (!m_title.empty()) {
    // A title size of 6 gives a height of m_fonth thousandths of the drawing rectangle: with
    // m_fonth 30 and a rectangle 600 high, 18. Other sizes scale from there.
    const ui::Font title =
        ArialFont(static_cast<int>(m_drawrect.Height() * (m_titlesize * m_fonth / 6) * 0.001),
                 static_cast<int>(m_drawrect.Width() * (m_titlesize * m_fontw / 6) * 0.001));
    canvas.SelectFont(FitFontToCell(canvas, title));
    DrawTitle(canvas);
    canvas.SelectFont(base);
  }
  // The QTL tables are filled only when QTL information has been loaded, so both drawings wait for
  // the flag.
  if (Shown().m_qtlflag != 0) {
    if (m_showqtl == 1) DrawQtlIntervals(canvas);
    if (m_showepi == 1) DrawQtlEffects(canvas);
  }
  if (m_trace == 1) m_tracestate = 0;
  if (m_nmarks > 0) DrawTraceMarks(canvas);
  canvas.SelectFont(previous);
}

// Returns where a label must start so that it does not run past `limit`. With x 10 and limit 60, a
// label 40 wide stays at 10, while one 55 wide moves left to 5.
int ResultGraphDisplay::LabelBefore(ui::Canvas& canvas, const std::string& text, int x,
                                    int limit) const {
  const int width = canvas.TextExtent(text).cx;
  return x + width > limit ? limit - width : x;
}

// Spreads the scale lines evenly over m_totalspan from the chromosome's start and rounds each to a
// whole number. A start of 2.6, a span of 100 and 5 lines give 3, 28, 53, 78 and 103. Both callers
// use it only while a single chromosome is selected.
std::vector<double> ResultGraphDisplay::XScalePositions(int chromosome) const {
  std::vector<double> positions;
  const int lines = GridLineCount(m_nxlines);
  for (int i = 0; i < lines; ++i)
    positions.push_back(static_cast<int>(m_totalspan / (lines - 1) * i +
                                         m_chromstart[chromosome] + 0.5));
  return positions;
}

void ResultGraphDisplay::DrawProfileWindow(ui::Canvas& canvas) {
  const int x0 = X0(), x1 = X1(), y0 = Y0(), y1 = Y1();
  // Pixel rows grow downwards, so y0 is the plot's top and y1 its bottom; the axes run past the
  // plot at both ends to make room for the arrow heads.
  canvas.MoveTo(x0, y0 - Hy(30));
  canvas.LineTo(x0, y1);
  canvas.LineTo(x1 + Wx(15), y1);
  // Arrow heads of both axes.
  canvas.MoveTo(x0 - Wx(4), y0 - Hy(10));
  canvas.LineTo(x0, y0 - Hy(30));
  canvas.LineTo(x0 + Wx(4), y0 - Hy(10));
  canvas.MoveTo(x1 + Wx(5), y1 - Hy(8));
  canvas.LineTo(x1 + Wx(20), y1);
  canvas.LineTo(x1 + Wx(5), y1 + Hy(8));

  if (m_blockview == 1) {
    DrawBlockAxis(canvas);
  } else {
    const int lines = GridLineCount(m_nylines);
    // Declared outside the loop because the title below needs its last value, the height of the
    // tick at m_ymax.
    int y = y1;
    for (int i = 0; i < lines; ++i) {
      // The first line falls on m_ymin and the last on m_ymax: a range of 0 to 12 with 5 lines
      // gives 0, 3, 6, 9 and 12.
      const double v = m_ymin + (m_ymax - m_ymin) / (lines - 1) * i;
      y = ValueToY(v);
      canvas.MoveTo(x0 - Wx(6), y);
      canvas.LineTo(x0 + Wx(6), y);
      const std::string label = ProfileLabel(v);
      canvas.TextOut(LabelBefore(canvas, label, x0 - Wx(m_lodmargin.left) + Wx(m_labelindent),
                                 x0 - Wx(6) - 1),
                     y - HalfFont(), label);
    }
    // The axis shows LR values divided by m_lrdiv. An LR is 2 ln 10, about 4.6, times its LOD, so
    // a divisor of 4 or more is taken to mean a LOD scale.
    std::string title = m_lrdiv >= 4.0 ? "LOD" : "LR";
    title += m_testidx >= 5 ? std::string("(GxE)") : FormatText("%d", m_testidx);
    canvas.TextOut(x0 + Wx(10), y - FontH(), title);
  }
  DrawXScale(canvas);
}

// A single chromosome gets a full scale with ticks; several share the axis, and each is labelled
// only with its start and end.
void ResultGraphDisplay::DrawXScale(ui::Canvas& canvas) {
  const int y1 = Y1();
  const std::vector<int> chosen = SelectedChromosomes();
  if (chosen.empty()) return;
  if (m_nselchroms == 1) {
    const int k = chosen.front();
    const std::vector<double> positions = XScalePositions(k);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const int x = PositionToX(k, positions[i]);
      canvas.MoveTo(x, y1 - Hy(8));
      canvas.LineTo(x, y1 + Hy(8));
      canvas.TextOut(x - CharW(), y1 + HalfFont(), FormatText("%.1f", positions[i]));
      if (i + 1 == positions.size())
        canvas.TextOut(x, y1 - Hy(39), Shown().m_snpflag == 1 ? "MB" : "cM");
    }
    return;
  }
  canvas.SelectPen(m_thinpen);
  if (Shown().m_qtlflag != 0 && m_showqtl == 1) return;  // the QTL marks label the axis
  // The width of three characters, by which an end label is moved left: with m_fontw 7 and a
  // rectangle 1000 wide, 21 pixels.
  const int fontw_cells = static_cast<int>(3 * m_fontw * m_drawrect.Width() * 0.001);
  for (std::size_t slot = 0; slot < m_chromslot.size(); ++slot) {
    // Slots hold chromosome numbers counted from 1; a slot with 0 or a number past the last
    // chromosome is passed over.
    if (m_chromslot[slot] <= 0 || m_chromslot[slot] > static_cast<int>(m_chromstart.size())) continue;
    const int k = m_chromslot[slot] - 1;
    const int xs = PositionToX(k, m_chromstart[k]);
    const int xe = PositionToX(k, m_chromend[k]);
    // Start labels stand below the axis and end labels above it, so the end of one chromosome does
    // not collide with the start of the next. With more than 12 chromosomes both are left out.
    if (m_nselchroms <= 12) {
      canvas.TextOut(xs - Wx(3), y1 + static_cast<int>(m_drawrect.Height() * m_fonth * 0.00015),
                     FormatText("%.0f", m_chromstart[k]));
      canvas.TextOut(xe - Wx(3) - fontw_cells,
                     y1 - static_cast<int>(m_drawrect.Height() * m_fonth * 0.0011),
                     FormatText("%.0f", m_chromend[k]));
    }
    if (static_cast<int>(slot) == m_nchroms - 1) canvas.TextOut(xe + Wx(3), y1 - Hy(35), "cM");
  }
}

// Gathers a trait's points into strokes and draws each as one polyline. `value_at` takes the
// chromosome and point index and returns the pixel row, which lets profiles and effects share this
// loop; dx and dy shift the whole curve, so callers can repeat it to thicken the line.
template <typename ValueAt>
void ResultGraphDisplay::DrawCurve(ui::Canvas& canvas, int trait, int dx, int dy,
                                   ValueAt value_at) {
  const CMappingResult& result = Shown();
  std::vector<ui::Point> stroke;
  auto flush = [&] {
    // A lone point makes no line and is dropped.
    if (stroke.size() >= 2) canvas.Polyline(stroke);
    stroke.clear();
  };
  int previous_x = 10000;
  for (int k : SelectedChromosomes()) {
    if (trait >= static_cast<int>(result.m_points[k].size())) continue;
    const auto& points = result.m_points[k][trait];
    for (std::size_t j = 0; j < points.size(); ++j) {
      const int x = PositionToX(k, points[j].Position());
      const int y = value_at(k, static_cast<int>(j));
      // A new chromosome starts a new stroke, so no line joins two chromosomes; a step back to the
      // left breaks the stroke too.
      if (j == 0 || x < previous_x) flush();
      stroke.push_back({x + dx, y + dy});
      previous_x = x;
    }
  }
  // The loop flushes a stroke only when the next one begins, so the last is still waiting here.
  flush();
}

// Thickens each curve by drawing it once for every offset pair: a pen width of 3 makes 9 passes
// per trait.
void ResultGraphDisplay::DrawProfiles(ui::Canvas& canvas) {
  if (m_blockview == 1) {
    DrawBlockProfiles(canvas);
    return;
  }
  const CMappingResult& result = Shown();
  for (int dx = 1; dx <= m_penwidth; ++dx)
    for (int dy = 1; dy <= m_penwidth; ++dy)
      for (int t : SelectedTraits()) {
        SelectTraitPen(canvas, t);
        DrawCurve(canvas, t, dx, dy, [&](int k, int j) {
          // A value below the axis's minimum is drawn on the axis.
          const double v = std::max(0.0, Statistic(result.m_points[k][t][j]));
          return ValueToY(std::max(m_ymin, v / m_lrdiv));
        });
        // Inside the passes, so the threshold line thickens with the curve and uses the same trait
        // pen.
        if (m_showthresh == 1) DrawThresholdLine(canvas, t, dx);
      }
  canvas.SelectPen(m_thinpen);
}

void ResultGraphDisplay::DrawLeftOutXChromosomeNotes(ui::Canvas& canvas) {
  for (int k : SelectedChromosomes()) {
    if (!LeftOutXChromosome(Shown(), k)) continue;
    DrawLeftOutXChromosomeNote(
        canvas, Shown(), k,
        {PositionToX(k, m_chromstart[k]), Y0(), PositionToX(k, m_chromend[k]), Y1()});
  }
}

// Thresholds are stored as LRs and divided by m_lrdiv to match the axis. A line in the top
// twentieth of the range is left out: 11.5 with a divisor of 1 is skipped when m_ymax is 12 (limit
// 11.4) but drawn when it is 20.
void ResultGraphDisplay::DrawThresholdLine(ui::Canvas& canvas, int trait, int offset) {
  if (trait >= static_cast<int>(m_thresh.size())) return;
  const double h = m_thresh[trait] / m_lrdiv;
  // Only a threshold within the axis's range has a place on it.
  if (!(h < 0.95 * m_ymax && h >= m_ymin && m_thresh[trait] > 0.001)) return;
  const int y = ValueToY(h);
  canvas.MoveTo(X0(), y + offset);
  canvas.LineTo(X1(), y + offset);
  // The value is written only for a single trait; with several, the labels would crowd the same
  // edge.
  if (m_nseltraits <= 1) canvas.TextOut(X0(), y - FontH(), FormatText("%8.1f", h));
}

void ResultGraphDisplay::DrawEffectWindow(ui::Canvas& canvas, int left, int top, int right,
                                          int bottom) {
  canvas.SelectPen(m_thickpen);
  // Zero lies halfway down the window: positive effects go above this row and negative ones below.
  const int mid = static_cast<int>((top + bottom) * 0.5);
  canvas.MoveTo(left, top - Hy(28));
  canvas.LineTo(left, bottom + Hy(28));
  canvas.MoveTo(left, mid);
  canvas.LineTo(right + Wx(20), mid);
  // Arrow heads: up, down, right.
  canvas.MoveTo(left - Wx(4), top - Hy(8));
  canvas.LineTo(left, top - Hy(28));
  canvas.LineTo(left + Wx(4), top - Hy(8));
  canvas.MoveTo(left - Wx(4), bottom + Hy(8));
  canvas.LineTo(left, bottom + Hy(28));
  canvas.LineTo(left + Wx(4), bottom + Hy(8));
  canvas.MoveTo(right + Wx(8), mid - Hy(6));
  canvas.LineTo(right + Wx(20), mid);
  canvas.LineTo(right + Wx(8), mid + Hy(6));

  const int lines = GridLineCount(m_nefflines);
  const int label_x = left - Wx(m_lodmargin.left) + Wx(m_labelindent);
  const int tick_left = left - Wx(6) - 1;
  for (int i = 0; i < lines; ++i) {
    const double v = std::fabs(m_effmax / (lines - 1)) * i;
    const int y = EffectToY(v);
    // Reflects the tick across the zero line: with mid 300, a tick at 250 has its counterpart at
    // 350.
    const int mirrored = 2 * mid - y;
    canvas.MoveTo(left - Wx(6), y);
    canvas.LineTo(left + Wx(6), y);
    canvas.MoveTo(left - Wx(6), mirrored);
    canvas.LineTo(left + Wx(6), mirrored);
    const std::string label = EffectLabel(v);
    canvas.TextOut(LabelBefore(canvas, label, label_x, tick_left), y - HalfFont(), label);
    // At zero both ticks coincide, so a second label would print "-0.00" over "0.00".
    if (i > 0)
      canvas.TextOut(LabelBefore(canvas, "-" + label, label_x - Wx(5), tick_left),
                     mirrored - HalfFont(), "-" + label);
  }
  canvas.TextOut(left + Wx(10), top - Hy(30),
                 EffectAxisTitle(m_effkind, m_addidx, m_domidx, m_r2idx, m_tr2idx, m_sidx));
  const std::vector<int> chosen = SelectedChromosomes();
  if (m_nselchroms == 1 && !chosen.empty()) {
    // The same positions as the profile window's scale, so the ticks of both windows line up.
    for (double p : XScalePositions(chosen.front())) {
      const int x = PositionToX(chosen.front(), p);
      canvas.MoveTo(x, mid - Hy(8));
      canvas.LineTo(x, mid + Hy(8));
    }
  }
  canvas.SelectPen(m_thickpen);
}

// Works like the profile passes, but each effect is first divided by its trait's entry in m_sdiv,
// and the sideways offsets start at 0.
void ResultGraphDisplay::DrawEffectCurves(ui::Canvas& canvas) {
  for (int dx = 0; dx < m_penwidth; ++dx)
    for (int dy = 1; dy <= m_penwidth; ++dy)
      for (int t : SelectedTraits()) {
        SelectTraitPen(canvas, t);
        DrawCurve(canvas, t, dx, dy,
                  [&](int k, int j) { return EffectToY(EffectValue(t, k, j) / m_sdiv[t]); });
      }
  canvas.SelectPen(m_thinpen);
}
