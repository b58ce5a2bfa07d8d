// What the result graph draws over its axes and curves: the legend (or the
// block view's colour scale), chromosome and marker names, grids, the title
// and the trace marks; the block view; and the QTL of a loaded QTL
// information file with their intervals, effects and interactions.

#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/format_text.h"
#include "platform/ui/canvas.h"
#include "results/graphs/result_graph_display.h"

namespace ui = platform::ui;

namespace {

// Callers divide by the line count less one, so a count below 2 would divide by zero.
int Lines(int count) { return std::max(2, count); }

// Fills the table downwards from top to 0 in N - 1 equal steps: a top of 80 with nine levels gives
// 80, 70, 60 and so on to 0.
template <std::size_t N>
void FillLevels(std::array<double, N>& levels, double top) {
  const int steps = static_cast<int>(N) - 1;
  levels[0] = top;
  for (int i = 1; i <= steps; ++i) levels[i] = levels[i - 1] - top / steps;
  // Repeated subtraction can leave the last level a rounding error below zero.
  for (double& level : levels) level = std::max(0.0, level);
}

// Chromosome labels by the number shown: the full name alone, "Ch-k" up to
// twelve, bare numbers beyond.
std::string ChromosomeLabel(int shown, int chromosome, const std::string& name) {
  if (shown == 1) return FormatText("Chromosome-%d (%s)", chromosome + 1, name.c_str());
  if (shown <= 12) return FormatText("Ch-%d", chromosome + 1);
  return FormatText("%d", chromosome + 1);
}

}  // namespace

// The levels are in LR units whichever scale is displayed, because they are compared with raw
// statistics. Just the table of the current mode is refreshed, so a drawing routine has to call
// this before it reads one.
void ResultGraphDisplay::ComputeLevels() {
  const double top = MaxProfileValue(0);
  if (m_continuous == 1) FillLevels(m_levels35, top);
  else FillLevels(m_levels8, top);
}

void ResultGraphDisplay::DrawBlockAxis(ui::Canvas& canvas) {
  const int n = m_ntraits;
  // Labels every step-th row: 50 traits with 6 axis lines give 50 / 5 = 10. With fewer traits than
  // intervals the quotient is 0, and the modulo below would then divide by zero.
  const int step = std::max(1, n / (Lines(m_nylines) - 1));
  // ValueToY scales by m_ymax, so the trait count stands in for it while rows are placed. It has
  // to be put back before leaving, as an early return would spoil the scale for later drawing.
  const double saved = m_ymax;
  m_ymax = n;
  int r = 0;
  for (int t : SelectedTraits()) {
    // Rows are numbered by r over the selected traits, while the label carries the trait's own
    // number: with traits 4 and 9 selected, rows 0 and 1 read 005 and 010.
    if (r % step == 0) {
      const int y = ValueToY(r) - Hy(8);
      canvas.MoveTo(X0() - Wx(6), y);
      canvas.LineTo(X0() + Wx(6), y);
      const std::string label = FormatText("%.3d", t + 1);
      canvas.TextOut(LabelBefore(canvas, label, X0() - Wx(m_lodmargin.left) + Wx(m_labelindent),
                                 X0() - Wx(6) - 1),
                     y - HalfFont(), label);
    }
    ++r;
  }
  canvas.TextOut(X0() + Wx(10), ValueToY(n) - FontH(), "Trait");
  m_ymax = saved;
}

// Draws one horizontal line per selected trait, coloured along its length by the statistic. The
// m_ymax swap is the one DrawBlockAxis makes, so that rows and labels use the same mapping.
void ResultGraphDisplay::DrawBlockProfiles(ui::Canvas& canvas) {
  ComputeLevels();
  const CMappingResult& result = Shown();
  const double saved = m_ymax;
  m_ymax = m_ntraits;
  int r = 0;
  for (int t : SelectedTraits()) {
    const int y = ValueToY(r) - Hy(12);
    int previous_x = 10000;
    for (int k : SelectedChromosomes()) {
      if (t >= static_cast<int>(result.m_points[k].size())) continue;
      const auto& points = result.m_points[k][t];
      for (std::size_t j = 0; j < points.size(); ++j) {
        const double u = std::max(0.0, Statistic(points[j]));
        // The pen is chosen before the line is drawn, so a segment takes the colour of the point
        // where it ends.
        SelectLevelPen(canvas, u);
        const int x = PositionToX(k, points[j].Position());
        // A chromosome's first point starts a new stroke, which keeps panels unconnected. So does
        // a point left of the previous one, which would otherwise draw back over the line.
        if (j == 0 || x < previous_x) canvas.MoveTo(x, y);
        else canvas.LineTo(x, y);
        canvas.SelectPen(m_thinpen);
        previous_x = x;
      }
    }
    ++r;
  }
  m_ymax = saved;
}

void ResultGraphDisplay::DrawLegend(ui::Canvas& canvas) {
  // In the block view colours stand for levels and not traits, so the colour scale comes first
  // whatever side the legend is set to.
  if (m_blockview == 1) DrawColourScale(canvas);
  else if (m_legendright == 1) DrawRightLegend(canvas);
  else DrawTopLegend(canvas);
  // The legend routines leave a trait or level pen selected.
  canvas.SelectPen(m_thinpen);
}

void ResultGraphDisplay::DrawRightLegend(ui::Canvas& canvas) {
  const int a = X1() + Wx(30);
  const int b = X1() + Wx(100);
  const CMappingResult& result = Shown();
  int y = ValueToY(m_ymax);
  for (int t : SelectedTraits()) {
    SelectTraitPen(canvas, t);
    // Line thickness comes from m_penwidth parallel strokes one pixel apart.
    for (int g = 1; g <= m_penwidth; ++g) {
      canvas.MoveTo(a, y + g);
      canvas.LineTo(b, y + g);
    }
    // Raising y by half a character centres the text on its sample line. The later step of one and
    // a half makes the net advance about one character: with a height of 20, -10 + 30 = 20.
    y -= HalfFont();
    canvas.TextOut(b + Wx(10), y, FormatText("%d : %s", t + 1, result.m_traitnames[t].c_str()));
    y += static_cast<int>(1.5 * FontH());
    if (y > Hy(m_effplot.bottom)) {
      canvas.TextOut(a + Wx(10), y - HalfFont(), std::string(36, '.'));
      return;
    }
  }
}

void ResultGraphDisplay::DrawTopLegend(ui::Canvas& canvas) {
  const CMappingResult& result = Shown();
  int x = X0();
  // Three character heights above the axis top, less 10 thousandths: the default height of 30
  // gives 90 - 10 = 80, the top margin that ApplyLegendMargins reserves.
  const int y = ValueToY(m_ymax) + Hy(10) -
                static_cast<int>(3.0 * m_drawrect.Height() * m_fonth / 1000.0);
  for (int t : SelectedTraits()) {
    SelectTraitPen(canvas, t);
    const std::string text = FormatText("%d : %s", t + 1, result.m_traitnames[t].c_str());
    const int n = std::max(8, static_cast<int>(text.size()));
    int length = static_cast<int>(static_cast<double>(m_drawrect.Width()) * m_fontw * n / 1000.0);
    if (m_bw == 1 && m_fontw * n < 50) length = 50;
    // The sample line is as long as the text the backend writes under it.
    length = std::max(length, canvas.TextExtent(text).cx);
    const int u = x + length;
    // Entries stay on one row. The first that would pass the plot's right edge is replaced by dots
    // and ends the legend.
    if (u > X1()) {
      canvas.TextOut(x, y, "......");
      return;
    }
    for (int v = 1; v <= m_penwidth; ++v) {
      canvas.MoveTo(x, y + v);
      canvas.LineTo(u, y + v);
    }
    canvas.TextOut(x, y + Hy(5), text);
    x = u + Wx(10);
  }
}

void ResultGraphDisplay::DrawColourScale(ui::Canvas& canvas) {
  ComputeLevels();
  const int a = X1() + Wx(30);
  const int b = X1() + Wx(100);
  const int step = static_cast<int>(1.5 * FontH());
  if (m_continuous == 1) {
    // At least one pixel, so that a low picture still shows the colours.
    const int band = std::max(1, Hy(22));
    int y = ValueToY(m_ymax);
    for (int i = 0; i <= 35; ++i) {
      // The value 0.1 below a level lies in the band under it. The top is at least 8, so even the
      // 35-step bands are 8 / 35 = 0.23 wide and the offset cannot skip one.
      SelectLevelPen(canvas, m_levels35[i] - 0.1);
      // 36 levels bound 35 bands, so the last level gets a label without a band.
      if (i < 35)
        for (int l = 1; l <= band; ++l) {
          canvas.MoveTo(a, y + l - Hy(12));
          canvas.LineTo(b, y + l - Hy(12));
        }
      // With the default height of 30 the net advance is about 45 - 15 - 5 = 25 thousandths, which
      // leaves a small gap after a band of 22.
      y = y - Hy(5) - HalfFont();
      // The division affects the label alone; the colours stay tied to LR values.
      canvas.TextOut(b + Wx(10), y - Hy(8), FormatText("%6.1f", m_levels35[i] / m_lrdiv));
      y += step;
    }
    return;
  }
  int y = ValueToY(m_ymax) + Hy(20);
  for (int i = 0; i <= 8; ++i) {
    SelectLevelPen(canvas, m_levels8[i] - 0.1);
    if (i < 8)
      for (int l = 1; l <= 8; ++l) {
        canvas.MoveTo(a, y + l + Hy(8));
        canvas.LineTo(b, y + l + Hy(8));
      }
    y -= HalfFont();
    canvas.TextOut(b + Wx(10), y, FormatText("%6.1f", m_levels8[i] / m_lrdiv));
    y += step;
  }
}

void ResultGraphDisplay::DrawChromosomeNames(ui::Canvas& canvas) {
  const CMappingResult& result = Shown();
  // Turned marker names start where the names would stand: the names then
  // go to the bottom of the profile window, below them.
  const int y = m_markernames == 1 ? m_drawrect.top + Hy(m_lodframe.bottom) - FontH()
                                   : Y1() - Hy(8) + FontAndHalf();
  for (int k : SelectedChromosomes()) {
    // A third of the way along the chromosome's own panel, wherever it starts.
    const int x = PositionToX(k, m_chromstart[k] + (m_chromend[k] - m_chromstart[k]) / 3);
    canvas.TextOut(x, y, m_labelbyname && !result.m_chrnames[k].empty()
                             ? result.m_chrnames[k]
                             : ChromosomeLabel(m_nselchroms, k, result.m_chrnames[k]));
  }
}

void ResultGraphDisplay::DrawMarkerNames(ui::Canvas& canvas) {
  const CMappingResult& result = Shown();
  const int y = Y1();
  const int hf = HalfFont();
  // A turned name is as wide as its font is high: the next name waits
  // until it clears the previous one.
  const int name_width = std::max(hf, canvas.TextExtent("M").cy);
  // Low enough for the first name to pass. The limit carries over from one chromosome to the next,
  // so names do not collide at panel borders either.
  int limit = -1000;
  for (int k : SelectedChromosomes())
    for (const QrtMarker& marker : result.m_markers[k]) {
      const int x = PositionToX(k, marker.position);
      const int h = x + hf;
      // With a half height of 10 and a name width of 12, markers at x 100, 105 and 113 give h 110,
      // 115 and 123. The first sets the limit to 122, so the second name is dropped and the third
      // drawn. A marker without a name still gets its tick.
      if (h > limit) {
        canvas.TextOut(h, y + FontAndHalf(), marker.name);
        limit = h + name_width;
      }
      canvas.MoveTo(x, y - Hy(12));
      canvas.LineTo(x - Wx(4), y);
      canvas.MoveTo(x, y - Hy(12));
      canvas.LineTo(x + Wx(4), y);
    }
}

void ResultGraphDisplay::DrawVerticalGrids(ui::Canvas& canvas) {
  canvas.SelectPen(m_thinpen);
  const int yt = ValueToY(static_cast<int>(m_ymax));
  const int et = m_drawrect.top + Hy(m_effplot.top);
  const int eb = m_drawrect.top + Hy(m_effplot.bottom);
  auto line_at = [&](int x) {
    if (m_showlod == 1) {
      canvas.MoveTo(x, Y1());
      canvas.LineTo(x, yt);
    }
    if (m_effkind > kNoEffect) {
      canvas.MoveTo(x, et);
      canvas.LineTo(x, eb);
    }
  };
  const std::vector<int> chosen = SelectedChromosomes();
  // Has to come before the calls to front(), which are undefined on an empty vector.
  if (chosen.empty()) return;
  if (m_nselchroms == 1) {
    // A single chromosome takes its grid from the x scale's positions; several are marked at the
    // two ends of their panels.
    for (double p : XScalePositions(chosen.front())) line_at(PositionToX(chosen.front(), p));
    return;
  }
  for (int k : chosen) {
    line_at(PositionToX(k, m_chromstart[k]));
    line_at(PositionToX(k, m_chromend[k]));
  }
}

void ResultGraphDisplay::DrawHorizontalGrids(ui::Canvas& canvas) {
  canvas.SelectPen(m_thinpen);
  const int xs = X0() + Wx(m_leftgap);
  const int xe = X1();
  auto line_at = [&](int y) {
    canvas.MoveTo(xs, y);
    canvas.LineTo(xe, y);
  };
  if (m_showlod == 1) {
    const int lines = Lines(m_nylines);
    for (int i = 0; i < lines; ++i) line_at(ValueToY(m_ymin + (m_ymax - m_ymin) / (lines - 1) * i));
  }
  if (m_effkind > kNoEffect) {
    const int top = m_drawrect.top + Hy(m_effplot.top);
    const int bottom = m_drawrect.top + Hy(m_effplot.bottom);
    // Twice the plot's middle, so that mid2 - y mirrors y about it: for 700 to 901 it is 1600, and
    // a line at 720 has its partner at 880.
    const int mid2 = 2 * static_cast<int>((top + bottom) * 0.5);
    const int lines = Lines(m_nefflines);
    for (int i = 0; i < lines; ++i) {
      // m_effmax can carry the sign of the largest effect, hence the magnitude: -4 with three
      // lines gives 0, 2 and 4, mirrored below.
      const int y = EffectToY(std::fabs(m_effmax / (lines - 1)) * i);
      line_at(y);
      line_at(mid2 - y);
    }
  }
}

void ResultGraphDisplay::DrawTitle(ui::Canvas& canvas) {
  // The width is measured in the font selected at the call, so the title's font must already be on
  // the canvas. The offsets move the title in steps of 20 pixels across and 10 down.
  const int width = canvas.TextExtent(m_title).cx;
  canvas.TextOut((X0() + X1() - width) / 2 + 20 * m_titlex, Y0() + 10 * m_titley, m_title);
}

void ResultGraphDisplay::DrawTraceMarks(ui::Canvas& canvas) {
  // Guards m_markpos alone; the other mark lists are read at the same index and must be at least
  // as long.
  for (int i = 0; i < m_nmarks && i < static_cast<int>(m_markpos.size()); ++i) {
    const int c = m_markchrom[i];
    // Profile marks hold LRs; effect marks hold the effect as it was read.
    const double w = m_markinlod[i] == 1 ? m_markval[i] / m_lrdiv : m_markval[i];
    const int x = PositionToX(c, m_markpos[i]);
    const int start = PositionToX(c, 0.0);
    const int y = m_markinlod[i] == 1 ? ValueToY(w) : EffectToY(w);
    const std::string label = FormatText("(%d, %.1f, %.1f)", c + 1, m_markpos[i], w);
    const int half = canvas.TextExtent(label).cx / 2;
    int u = x - half;
    ui::Point leader_end{x, y - Hy(15)};
    // The label is centred on the mark unless its left edge would reach the chromosome's start.
    // With start 100, x 120 and half 40, u would be 80, so the text begins at 160 and the leader
    // slants to it.
    if (start >= u) {
      // Near the chromosome's start the label goes to the right.
      u = x + half;
      leader_end = {x + half, y - Hy(15)};
    }
    canvas.TextOut(u, y - Hy(15) - FontH(), label);
    canvas.MoveTo(x, y);
    canvas.LineTo(leader_end.x, leader_end.y);
  }
}

void ResultGraphDisplay::DrawQtlIntervals(ui::Canvas& canvas) {
  const CMappingResult& result = Shown();
  const int w = m_drawrect.Width();
  const int h = m_drawrect.Height();
  const int n = m_nseltraits;
  const int y0 = ValueToY(0);
  int f = 0;
  for (int t : SelectedTraits()) {
    // Rows lie below the zero line, the first trait lowest: three traits at a height of 1000 stand
    // 36, 24 and 12 pixels below it.
    const int y = y0 + 12 * n * h / 1000 - 12 * f * h / 1000;
    // Counted before the skips, so a trait without QTL keeps its empty row and the others stay in
    // place.
    ++f;
    if (t >= static_cast<int>(result.m_qtls.size())) continue;
    for (int k : SelectedChromosomes()) {
      if (k >= static_cast<int>(result.m_qtls[t].size())) continue;
      for (const QtlInfoRecord& qtl : result.m_qtls[t][k]) {
        const bool two_lod = m_intervalkind == 1;
        const int xl = PositionToX(k, two_lod ? qtl.lod2_left : qtl.lod1_left);
        const int xr = PositionToX(k, two_lod ? qtl.lod2_right : qtl.lod1_right);
        const int xq = PositionToX(k, qtl.position);
        // The outer box spans the interval, widened at both ends so that a very short one can
        // still be seen; the smaller box inside marks the QTL's position.
        canvas.Rectangle(xl - 2 * w / 1000, y - 3 * h / 1000, xr + 2 * w / 1000, y + 3 * h / 1000);
        canvas.Rectangle(xq - 2 * w / 1000, y - 2 * h / 1000, xq + 2 * w / 1000, y + 2 * h / 1000);
        if (m_effkind == kNoEffect) continue;  // no effect window to draw the effect in
        // m_sdiv[t] must not be zero, since EffectToY has to turn the quotient into a pixel.
        const double e = (m_effkind == kAdditiveEffect ? qtl.additive : qtl.dominance) / m_sdiv[t];
        const int ya = EffectToY(0.0);
        const int yb = EffectToY(e);
        // A negative effect puts yb on the other side of the zero line, so the two are ordered to
        // keep the top edge first.
        canvas.Rectangle(xq - 2 * w / 1000, std::min(ya, yb), xq + 2 * w / 1000, std::max(ya, yb));
      }
    }
  }
}

void ResultGraphDisplay::DrawQtlEffects(ui::Canvas& canvas) {
  if (m_effkind == kNoEffect) return;
  const CMappingResult& result = Shown();
  const int w = m_drawrect.Width();
  const int h = m_drawrect.Height();
  std::vector<bool> shown(std::max(0, m_nchroms), false);
  for (int k : SelectedChromosomes()) shown[k] = true;
  for (int t : SelectedTraits()) {
    if (t >= static_cast<int>(result.m_qtls.size())) continue;
    // The drawn QTL by their number in the model, counted over the
    // chromosomes in map order.
    std::map<int, ui::Point> drawn;
    int number = 0;
    for (int k = 0; k < static_cast<int>(result.m_qtls[t].size()); ++k)
      for (const QtlInfoRecord& qtl : result.m_qtls[t][k]) {
        if (k < static_cast<int>(shown.size()) && shown[k]) {
          const double e = (m_effkind == kAdditiveEffect ? qtl.additive : qtl.dominance) / m_sdiv[t];
          const int x = PositionToX(k, qtl.position);
          const int ya = EffectToY(0.0);
          const int yb = EffectToY(e);
          canvas.Rectangle(x - 2 * w / 1000, std::min(ya, yb), x + 2 * w / 1000, std::max(ya, yb));
          // The lower end of the bar is where the lines of an interaction attach.
          drawn[number] = {x, std::max(ya, yb)};
        }
        // QTL on hidden chromosomes are counted too, because the pairs refer to these numbers. If
        // a hidden first chromosome has two QTL, the first on the next is still number 2.
        ++number;
      }
    if (t >= static_cast<int>(result.m_epis.size())) continue;
    // The stated pair count is held to the records present, and a trait without a count draws
    // none.
    const int pairs = t < static_cast<int>(result.m_epinum.size())
                          ? std::min(result.m_epinum[t], static_cast<int>(result.m_epis[t].size()))
                          : 0;
    for (int i = 0; i < pairs; ++i) {
      const QtlEpistasisRecord& pair = result.m_epis[t][i];
      auto first = drawn.find(pair.qtl1);
      auto second = drawn.find(pair.qtl2);
      // A pair is drawn when both of its QTL are; a line to a hidden chromosome would have no end
      // point.
      if (first == drawn.end() || second == drawn.end()) continue;
      const int ye = EffectToY(pair.effect / m_sdiv[t]);
      const int xm = (first->second.x + second->second.x) / 2;
      canvas.MoveTo(first->second.x, first->second.y);
      canvas.LineTo(xm, ye);
      canvas.Rectangle(xm - 3 * w / 1000, ye - 5 * h / 1000, xm + 3 * w / 1000, ye + 5 * h / 1000);
      // The label stands above the box for a positive effect and below it otherwise. The 35
      // thousandths upwards cover the default text height of 30 and the box's half height of 5.
      canvas.TextOut(xm - 25 * w / 1000, pair.effect > 0 ? ye - 35 * h / 1000 : ye + 5 * h / 1000,
                     FormatText("%s-(%d,%d)", pair.type.c_str(), pair.qtl1 + 1, pair.qtl2 + 1));
      canvas.MoveTo(xm + 3 * w / 1000, ye + 5 * h / 1000);
      canvas.LineTo(second->second.x, second->second.y);
    }
  }
}
