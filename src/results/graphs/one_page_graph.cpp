/*
 * Lays out small panels on a page and draws one chromosome's profiles in each. Paint picks the
 * drawing rectangle, takes the common scale once, and hands the rectangles from Panels to
 * PaintPanel, which draws title, frame, axes, thresholds, markers and profiles in turn. Values
 * stay in LR throughout; the LOD setting changes just the axis labels and the axis name. Without a
 * result Panels returns nothing, which is what lets PaintPanel use m_result unchecked.
 */
#include "results/graphs/one_page_graph.h"

#include <algorithm>
#include <cmath>

#include "foundation/format_text.h"
#include "platform/ui/canvas.h"
#include "results/graphs/chromosome_span.h"
#include "results/graphs/left_out_x_chromosome.h"
#include "results/graphs/result_graph_display.h"

namespace ui = platform::ui;

namespace {

// LR to LOD, 1 / (2 ln 10): an LR of 11.5 is labelled as a LOD of about 2.5.
constexpr double kLodFactor = 0.217;

constexpr ui::PenStyle kStyles[5] = {ui::PenStyle::kSolid, ui::PenStyle::kDot, ui::PenStyle::kDash,
                                     ui::PenStyle::kDashDot, ui::PenStyle::kDashDotDot};

// Integer part of a fraction of a length.
int Part(double fraction, int length) { return static_cast<int>(fraction * length); }


}  // namespace

bool StepSetting(int& value, int step, int low, int high) {
  const int next = value + step;
  // An overshooting step still changes the value: 14 plus 5 with a limit of 15 stores 15 and
  // returns false. Landing exactly on the limit returns true.
  if (next < low || next > high) {
    value = next < low ? low : high;
    return false;
  }
  value = next;
  return true;
}

// Works from the right and bottom coordinates, so the page is expected to start at 0, 0. A page of
// 5000 by 7000 gives 4000 by 5000: the height is held to the full page width, not to the shortened
// one.
ui::Rect OnePageGraph::PrintRect(ui::Rect page) {
  ui::Rect rect = page;
  rect.right = static_cast<int>(page.right * 0.8);
  rect.bottom = std::min(page.bottom, page.right);
  return rect;
}

std::vector<OnePageGraph::Panel> OnePageGraph::Panels(ui::Rect area) const {
  std::vector<Panel> panels;
  if (m_result == nullptr || m_rows < 1 || m_cols < 1) return panels;
  const int w = area.Width();
  const int h = area.Height();
  const int hs = Part(m_hspace * 0.001, w);
  const int vs = Part(m_vspace * 0.001, h);
  // There is one gap more than there are rows or columns, since gaps also run along the outer
  // edges. With a width of 1000, 3 columns and gaps of 15, a panel is (1000 - 60) / 3 = 313 wide
  // and the columns start at 15, 343 and 671.
  const int panel_height = (h - vs * (m_rows + 1)) / m_rows;
  const int panel_width = (w - hs * (m_cols + 1)) / m_cols;
  for (int slot : m_chromslot) {
    // Hidden chromosomes have negative slots and take no cell, so the shown ones close up.
    if (slot <= 0 || slot > m_result->m_cnum) continue;
    const int q = static_cast<int>(panels.size());
    if (q >= m_rows * m_cols) break;
    const int r = q / m_cols;
    const int c = q % m_cols + 1;
    panels.push_back({slot - 1,
                      {area.left + (c - 1) * panel_width + c * hs,
                       area.top + r * panel_height + (r + 1) * vs,
                       area.left + c * (panel_width + hs), area.top + (r + 1) * (panel_height + vs)}});
  }
  return panels;
}

double OnePageGraph::ScaleMaximum(int chromosome) const {
  // The floor of 3 also keeps PaintPanel from dividing by zero when a chromosome has no points.
  double maximum = 3.0;
  if (m_result == nullptr) return maximum;
  const int slot = TestSlot(m_testidx);
  for (int k = 0; k < m_result->m_cnum; ++k) {
    // A chromosome of 0 or more restricts the search to itself; a negative one takes those whose
    // positive slot is in m_chromslot.
    if (chromosome >= 0 ? k != chromosome
                        : std::find(m_chromslot.begin(), m_chromslot.end(), k + 1) ==
                              m_chromslot.end())
      continue;
    for (int t = 0; t < static_cast<int>(m_traitsel.size()); ++t) {
      if (m_traitsel[t] != 1 || t >= static_cast<int>(m_result->m_points[k].size())) continue;
      for (const QrtPoint& point : m_result->m_points[k][t])
        maximum = std::max(maximum, point.slot[slot]);
    }
  }
  return maximum;
}

void OnePageGraph::Paint(ui::Canvas& canvas, ui::Rect area) const {
  ui::Rect rect = area;
  // A printed page is not filled; it is drawn in the reduced rectangle with a pen of width 2.
  if (m_printing == 0) canvas.FillRect(area, {ui::BrushStyle::kSolid, ui::kWhite});
  else rect = PrintRect(area);
  canvas.SetBackgroundColour(ui::kWhite);
  canvas.SetBackgroundMode(ui::BackgroundMode::kTransparent);
  canvas.SelectPen({ui::PenStyle::kSolid, m_printing == 1 ? 2 : 1, ui::kBlack, {}});
  canvas.SelectBrush({ui::BrushStyle::kSolid, ui::kBlack});
  const double common = ScaleMaximum(-1);
  for (const Panel& panel : Panels(rect))
    PaintPanel(canvas, panel, {rect.Width(), rect.Height()}, common);
}

void OnePageGraph::PaintPanel(ui::Canvas& canvas, const Panel& panel, ui::Size size,
                              double common_maximum) const {
  const int w = size.cx;
  const int h = size.cy;
  auto W = [w](double f) { return Part(f, w); };
  auto H = [h](double f) { return Part(f, h); };
  const ui::Rect& box = panel.rect;
  const int k = panel.chromosome;
  // Kept so that the axis pen can be put back after the trait pens of the thresholds and the
  // profiles.
  const ui::Pen black = canvas.CurrentPen();

  const int title_size = m_printing == 1 ? m_titlesize - 3 : m_titlesize;
  canvas.SelectFont(ArialFont(H(title_size * 0.001), 0, ui::kWeightBold));
  const std::string& name = m_result->m_chrnames[k];
  canvas.TextOut(box.left + box.Width() / 2 - canvas.TextExtent(name).cx / 2, box.top + H(0.005),
                 name);
  // Chosen after the title is written. The labels below use it, and so does the note of a left-out
  // X chromosome, which is measured with the canvas's current font.
  canvas.SelectFont(ArialFont(H(m_fontsize * 0.001)));
  if (m_showframe == 1) {
    canvas.MoveTo(box.left, box.top);
    canvas.LineTo(box.right, box.top);
    canvas.LineTo(box.right, box.bottom);
    canvas.LineTo(box.left, box.bottom);
    canvas.LineTo(box.left, box.top);
  }

  const int ty = box.top + H(0.01);
  const int y0 = box.bottom - H(0.025);
  const int x0 = box.left + W(0.035);
  const int x1 = box.right - W(0.015);
  // The plot stops short of the axis end, which leaves the arrow head clear of the last position.
  const int plot_width = x1 - W(0.012) - x0;
  canvas.MoveTo(x0 - W(0.006), ty + H(0.01));
  canvas.LineTo(x0, ty);
  canvas.LineTo(x0 + W(0.006), ty + H(0.01));
  canvas.MoveTo(x1 - W(0.01), y0 + H(0.006));
  canvas.LineTo(x1, y0);
  canvas.LineTo(x1 - W(0.01), y0 - H(0.006));
  canvas.MoveTo(x0, ty);
  canvas.LineTo(x0, y0);
  canvas.LineTo(x1, y0);

  const auto& markers = m_result->m_markers[k];
  const ChromosomeSpan panel_span = ChromosomeSpanOf(*m_result, k);
  const double first = panel_span.start;
  // Positions count from the panel's start; a chromosome of one position is
  // drawn on a span of 1 cM.
  const double span = panel_span.end - first > 0.0 ? panel_span.end - first : 1.0;
  // On a panel from 50 to 90 cM, position 70 gives (70 - 50) / 40, so it lies half way along
  // plot_width.
  auto x_of = [&](double position) {
    return x0 + static_cast<int>((position - first) / span * plot_width);
  };
  // Marker numbers and position labels share the strip under the axis, so the positions are
  // written just when the numbers are off.
  if (m_marknum == 0 && !markers.empty()) {
    const std::string start = FormatText("%.0f", first);
    canvas.TextOut(x0 - W(0.002), y0 + H(0.006), start);
    canvas.TextOut(x1 - W(0.012) - W(0.014) * static_cast<int>(start.size()), y0 + H(0.006),
                   FormatText("%.0f", panel_span.end));
    canvas.TextOut(x1 - W(0.01), y0 - H(0.02), "cM");
  }

  const double maximum = m_samescale == 1 ? common_maximum : ScaleMaximum(k);
  // Negative, because y grows downwards: with the axis at 300, the top at 100 and a maximum of 20
  // it is -10, and an LR of 5 lands at 250.
  const double scale = (ty + H(0.006) - y0) / maximum;
  for (int i = 0; i <= 5; ++i) {
    const int y = y0 + i * (ty + H(0.006) - y0) / 5;
    canvas.MoveTo(x0 - W(0.003), y);
    canvas.LineTo(x0 + W(0.006), y);
    const double value = i * maximum * 0.2;
    std::string label = i == 0 ? "0.0"
                        : m_lrunits == 1 ? FormatText("%.0f", value)
                                         : FormatText("%.1f", value * kLodFactor);
    int x = x0 - W(0.033);
    const int limit = x0 - W(0.003) - 1;
    // A wide label moves left until it ends before the tick instead of running over it.
    x = std::min(x, limit - canvas.TextExtent(label).cx);
    canvas.TextOut(x, y - H(0.008), label);
  }
  canvas.TextOut(x0 + W(0.009), ty - H(0.006), m_lrunits == 1 ? "LR" : "LOD");

  // The count is the trait's place among the selected ones, not its index. The threshold loop and
  // the profile loop count alike, so a trait's threshold and profile get the same pen. Colours
  // repeat after 8 traits, line styles after 5.
  auto select_trait_pen = [&](int count) {
    if (m_colour == 1)
      canvas.SelectPen({ui::PenStyle::kSolid, 1, TraitPaletteColour(count % 8), {}});
    else canvas.SelectPen({kStyles[count % 5], 1, ui::kBlack, {}});
  };
  const int test_slot = TestSlot(m_testidx);
  if (m_showthresh == 1) {
    int count = 0;
    for (int t = 0; t < static_cast<int>(m_traitsel.size()); ++t) {
      if (m_traitsel[t] != 1) continue;
      select_trait_pen(count++);
      const double threshold = t < static_cast<int>(m_result->m_threshold.size())
                                   ? m_result->m_threshold[t]
                                   : 0.0;
      // A threshold beyond the panel's scale has no place in the panel.
      if (!(threshold >= 0.0 && threshold <= maximum)) continue;
      const int y = y0 + static_cast<int>(scale * threshold);
      canvas.MoveTo(x0, y);
      canvas.LineTo(x1, y);
    }
    canvas.SelectPen(black);
  }
  for (std::size_t j = 0; j < markers.size(); ++j) {
    const int x = x_of(markers[j].position);
    canvas.MoveTo(x, y0 + H(0.004));
    canvas.LineTo(x, y0 - H(0.006));
    if (m_marknum == 1)
      canvas.TextOut(x - W(0.005), y0 + H(0.005), FormatText("%d", static_cast<int>(j) + 1));
  }
  int count = 0;
  for (int t = 0; t < static_cast<int>(m_traitsel.size()); ++t) {
    if (m_traitsel[t] != 1) continue;
    // Counted before the test for missing points; otherwise later traits would lose the pen of
    // their threshold line.
    select_trait_pen(count++);
    if (t >= static_cast<int>(m_result->m_points[k].size())) continue;
    std::vector<ui::Point> stroke;
    double previous = 0.0;
    for (const QrtPoint& point : m_result->m_points[k][t]) {
      // A position that steps back starts a new stroke, so no line runs back across the panel: 0,
      // 10, 20, 5, 15 gives two strokes. Equal positions stay in one stroke.
      if (!stroke.empty() && point.Position() < previous) {
        if (stroke.size() >= 2) canvas.Polyline(stroke);
        stroke.clear();
      }
      // Negative statistics are drawn on the axis. No upper limit is applied here, since either
      // maximum already covers the selected traits' points on this chromosome.
      stroke.push_back({x_of(point.Position()),
                        y0 + static_cast<int>(scale * std::max(0.0, point.slot[test_slot]))});
      previous = point.Position();
    }
    if (stroke.size() >= 2) canvas.Polyline(stroke);
  }
  canvas.SelectPen(black);
  if (LeftOutXChromosome(*m_result, k))
    DrawLeftOutXChromosomeNote(canvas, *m_result, k, {x0, ty, x1, y0});
}
