/*
 * Lays out and draws a genetic map as bars over several pages, and converts between chromosome
 * lists and ranks. ReadChromosomeList fills ranks, ApplySelection turns them into the slot order,
 * and Paint then computes the bar heights and places the shown slots. Drawing sets m_drawn, which
 * NextPage saves so that later pages skip those slots and can be repainted. Two kinds of index run
 * side by side: shown and drawn flags go by display slot, while label steps, spacings, bar heights
 * and ranks go by chromosome, with m_order leading from slot to chromosome.
 */
#include "results/graphs/chromosome_graph.h"

#include <algorithm>
#include <string_view>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "platform/ui/canvas.h"
#include "results/graphs/result_graph_display.h"

namespace ui = platform::ui;

namespace {

// Physical positions are drawn in Mb.
constexpr double kBasesPerMb = 1e6;

ui::Pen BlackPen(int width) { return {ui::PenStyle::kSolid, width, ui::kBlack, {}}; }
ui::Brush SolidBrush(ui::Colour colour) { return {ui::BrushStyle::kSolid, colour}; }

}  // namespace

ChromosomeGraph::ChromosomeGraph(const CSourceData* data) : m_data(data) {
  // The count is held to the number of marker lists, so m_markers[c] exists for each c below
  // m_chromnum; without data there are no chromosomes.
  m_chromnum = data != nullptr ? std::clamp(data->m_chromosomeCount, 0,
                                            static_cast<int>(data->m_markers.size()))
                               : 0;
  m_shown.assign(m_chromnum, 1);
  m_drawn.assign(m_chromnum, 0);
  m_row.assign(m_chromnum, -1);
  m_col.assign(m_chromnum, -1);
  m_labelstep.assign(m_chromnum, 1);
  m_spacing.assign(m_chromnum, 1.0);
  m_barheight.assign(m_chromnum, 0);
  for (int i = 0; i < m_chromnum; ++i) {
    m_order.push_back(i);
    m_rank.push_back(i + 1);
  }
  for (auto& history : m_history) history.assign(m_chromnum, 0);
}

double ChromosomeGraph::Length(int chromosome) const {
  const auto& lengths = m_data->m_chromosomeLengths;
  const double length = chromosome < static_cast<int>(lengths.size()) ? lengths[chromosome] : 0.0;
  // Must stay above 0, since ComputeScales and DrawChromosome divide by it.
  return length > 0.0 ? length : 1.0;
}

int ChromosomeGraph::MarkerCount(int chromosome) const {
  const int count = chromosome < static_cast<int>(m_data->m_markerCounts.size())
                        ? m_data->m_markerCounts[chromosome]
                        : 0;
  return std::clamp(count, 0, static_cast<int>(m_data->m_markers[chromosome].size()));
}

double ChromosomeGraph::MarkerPosition(int chromosome, int marker) const {
  const CMarkerInfo& info = m_data->m_markers[chromosome][marker];
  return m_data->m_snpFlag == 1 ? info.m_unscaledPosition / kBasesPerMb : info.m_position;
}

void ChromosomeGraph::ComputeScales(int marker_font_height) {
  if (m_chromnum == 0) return;
  auto markers = [&](int c) { return MarkerCount(c); };
  // The densest map of the shown chromosomes (and the first) sets the scale.
  double density = markers(0) / Length(0);
  int m0 = markers(0);
  for (int slot = 0; slot < m_chromnum; ++slot) {
    const int c = m_order[slot];
    if (m_shown[slot] == 1 && markers(c) / Length(c) > density) {
      density = markers(c) / Length(c);
      m0 = markers(c);
    }
  }
  // The rows needed at that density, rounded up by adding 0.99: 0.4 markers a cM over 300 cM gives
  // 120.
  int rows = static_cast<int>(density * Length(0) + 0.99);
  for (int slot = 0; slot < m_chromnum; ++slot)
    if (m_shown[slot] == 1)
      rows = std::max(rows, static_cast<int>(density * Length(m_order[slot]) + 0.99));
  // Squeezes the rows beyond m0 so that the longest chromosome ends at 65. With m0 = 20 and rows =
  // 120, q is 45 / 100 = 0.45, and a chromosome of 120 rows gets 20 + 45 = 65. The test against m0
  // avoids a division by zero.
  const double q = rows > kMarkerLabelRows && rows != m0
                       ? static_cast<double>(kMarkerLabelRows - m0) / (rows - m0)
                       : 1.0;
  for (int slot = 0; slot < m_chromnum; ++slot) {
    const int c = m_order[slot];
    const int n = markers(c);
    // Labels every step-th marker so that at most 65 labels remain: 65 markers give step 1, 66 or
    // 130 give step 2.
    m_labelstep[c] = std::max(1, static_cast<int>(n / static_cast<double>(kMarkerLabelRows) + 0.99));
    if (m_shown[slot] != 1) continue;
    int label_rows = n;
    m_spacing[c] = 1.0;
    if (m_proportional == 1) {
      const int u = static_cast<int>(density * Length(c) + 0.99);
      label_rows = std::max(n, m0 + static_cast<int>((u - m0) * q + 0.99));
      // Stretches n labels over label_rows: 11 markers on 21 rows get 20 / 10 = 2 rows each. A
      // single marker has no gap to divide by.
      m_spacing[c] = n > 1 ? (label_rows - 1.0) / (n - 1) : 1.0;
    }
    // The bar spans the gaps between labels, not the labels: 130 markers at step 2 make 65 labels
    // and 64 font heights.
    m_barheight[c] = std::max(0, (label_rows / m_labelstep[c] - 1) * marker_font_height);
  }
}

void ChromosomeGraph::Paint(ui::Canvas& canvas, ui::Rect area) {
  int pen_width = 1;
  m_rect = area;
  if (m_printing == 1) {
    // A square of the page's width, narrowed to 80 %, its left edge moved in.
    m_rect.bottom = m_rect.top + std::min(area.Height(), area.Width());
    // The right edge is set before the left one moves, so a page 1000 wide from 0 gives 0 to 800,
    // then 16 to 800.
    m_rect.right = m_rect.left + static_cast<int>(area.Width() * 0.8);
    m_rect.left += static_cast<int>(m_rect.Width() * 0.02);
    pen_width = 2;
  } else {
    canvas.FillRect(area, SolidBrush(ui::kWhite));
  }
  canvas.SetBackgroundMode(ui::BackgroundMode::kTransparent);
  canvas.SelectPen(BlackPen(pen_width));
  canvas.SelectBrush({ui::BrushStyle::kNull, ui::kBlack});
  canvas.Rectangle(m_rect.left - 1, m_rect.top - 1, m_rect.right + 1, m_rect.bottom + 1);
  canvas.SelectBrush(SolidBrush(ui::kBlack));
  if (m_data == nullptr || m_chromnum == 0) return;

  const int h = m_rect.Height();
  m_markheight = h * m_markfont / 1000;
  m_nameheight = h * m_namefont / 1000;
  m_spacepx = h * m_space / 1000;
  // Later rows start from the bottoms stored here, so those of an earlier paint must go first.
  for (auto& row : m_slots) row.fill({0, 0});
  ComputeScales(m_markheight);
  // Later pages reload the flags saved by NextPage; without that, a repaint would skip the
  // chromosomes this page has already drawn.
  if (m_page == 0) std::fill(m_drawn.begin(), m_drawn.end(), 0);
  else RestorePage();
  PlaceChromosomes(canvas);
}

void ChromosomeGraph::PlaceChromosomes(ui::Canvas& canvas) {
  const int columns = std::clamp(m_columns, 1, kChromosomeGraphColumns);
  // The first row: the next chromosomes, one a column.
  int column = 0;
  // No fit is tested here, so even a bar taller than the page is drawn, and a page with
  // chromosomes left always uses up at least one.
  for (int slot = 0; slot < m_chromnum && column < columns; ++slot) {
    if (m_shown[slot] != 1 || m_drawn[slot] == 1) continue;
    DrawChromosome(canvas, slot, 0, column++);
  }
  // Later rows: in each column the first chromosome that fits below.
  const double h = m_rect.Height();
  for (int row = 1; row < kChromosomeGraphRows; ++row)
    for (int j = 0; j < columns; ++j) {
      bool placed = false;
      // The search restarts at slot 0 for each cell: a chromosome too tall for one column may fit
      // another, and a shorter one later in the order may overtake it. What fits nowhere stays
      // undrawn for the next page.
      for (int slot = 0; slot < m_chromnum && !placed; ++slot) {
        if (m_shown[slot] != 1 || m_drawn[slot] == 1) continue;
        const int bar = m_barheight[m_order[slot]];
        const double bottom = m_slots[row - 1][j].y + 2 * (m_spacepx + 0.018 * h) + m_rect.top + bar;
        if (bottom < m_rect.bottom - 0.01 * h) {
          DrawChromosome(canvas, slot, row, j);
          placed = true;
        }
      }
      // Hands the bottom above down, so that the next row still measures from the last bar of the
      // column and not from 0.
      if (!placed) m_slots[row][j] = m_slots[row - 1][j];
    }
}

void ChromosomeGraph::DrawChromosome(ui::Canvas& canvas, int slot, int row, int column) {
  const int c = m_order[slot];
  const double w = m_rect.Width();
  const double h = m_rect.Height();
  const double left = m_rect.left;
  const double top = m_rect.top;
  auto x_at = [&](double x) { return static_cast<int>(x); };
  const int columns = std::clamp(m_columns, 1, kChromosomeGraphColumns);
  const double column_width = static_cast<int>(w * (1000 / columns) / 1000.0);
  const double previous = row == 0 ? 0.0 : m_slots[row - 1][column].y;
  const double gap = row == 0 ? 0.0 : m_spacepx;
  const double column_left = left + 0.016 * w + column * column_width;

  // Name and unit.
  const double xn = column_left + 0.06 * w;
  const double yn = top + previous + gap + 0.018 * h - 0.005 * h;
  const ui::Font previous_font =
      canvas.SelectFont(ArialFont(m_nameheight, 0, ui::kWeightSemibold));
  const std::string name = m_numberlabels == 1 || c >= static_cast<int>(m_data->m_chromosomeNames.size())
                               ? FormatText("C%.2d", c + 1)
                               : m_data->m_chromosomeNames[c];
  canvas.TextOut(x_at(xn), x_at(yn), name);
  canvas.TextOut(x_at(xn - 0.06 * w), x_at(yn), m_data->m_snpFlag == 1 ? "MB" : "cM");

  // The bar with its arched ends.
  const double xb = column_left + 0.085 * w;
  const double yt = top + previous + gap + m_spacepx + 0.018 * h;
  const int bar = m_barheight[c];
  const double yb = yt + bar;
  const int markers = MarkerCount(c);
  double span = Length(c);
  // Marker positions are in Mb here, so the bar is scaled to the distance from first to last
  // marker. One marker, or several at one place, would make that 0 and break the division below.
  if (m_data->m_snpFlag == 1 && markers > 0) {
    span = MarkerPosition(c, markers - 1) - MarkerPosition(c, 0);
    if (span <= 0.0) span = 1.0;
  }
  const double scale = bar / span;
  canvas.Arc({x_at(xb), x_at(yt - 0.01 * h), x_at(xb + 0.018 * w), x_at(yt + 0.002 * h)},
             {x_at(xb + 0.012 * w), x_at(yt)}, {x_at(xb), x_at(yt)});
  canvas.MoveTo(x_at(xb), x_at(yt));
  canvas.LineTo(x_at(xb), x_at(yb));
  canvas.MoveTo(x_at(xb + 0.016 * w), x_at(yt));
  canvas.LineTo(x_at(xb + 0.016 * w), x_at(yb));
  canvas.Arc({x_at(xb), x_at(yb - 0.002 * h), x_at(xb + 0.018 * w), x_at(yb + 0.01 * h)},
             {x_at(xb), x_at(yb)}, {x_at(xb + 0.012 * w), x_at(yb)});
  // Recorded before the return for a chromosome without markers, so that an empty bar also counts
  // as drawn and later rows start below it.
  m_slots[row][column] = {x_at(xb), x_at(yb)};
  m_drawn[slot] = 1;
  m_row[slot] = row;
  m_col[slot] = column;
  if (markers == 0) {
    canvas.SelectFont(previous_font);
    return;
  }

  // Ticks and labels of every step-th marker.
  canvas.SelectFont(ArialFont(m_markheight));
  const double first = MarkerPosition(c, 0);
  const double mh = m_markheight;
  int i = 0;
  for (int k = 0; k < markers; k += m_labelstep[c], ++i) {
    const double position = MarkerPosition(c, k);
    const double yk = yt + scale * (position - first);
    canvas.MoveTo(x_at(xb), x_at(yk));
    canvas.LineTo(x_at(xb + 0.018 * w), x_at(yk));
    // i counts labels, k markers. With a spacing of 2, labels 0, 1 and 2 go to rows 1, 3 and 5;
    // otherwise the rows are consecutive.
    const int label_row = m_proportional == 1 ? static_cast<int>(i * m_spacing[c] + 1) : i + 1;
    const double y = yn + 0.01 * h + label_row * mh;
    canvas.TextOut(x_at(xn - 0.06 * w), x_at(y), FormatText("%5.1f", position));
    canvas.TextOut(x_at(xn + 0.08 * w), x_at(y), m_data->m_markers[c][k].m_name);
    if (m_proportional == 1) {
      const double yq = yt + label_row * mh - 0.005 * h - mh;
      canvas.Polyline({{x_at(xn - 0.02 * w), x_at(yq)}, {x_at(xn - 0.005 * w), x_at(yq)},
                       {x_at(xb), x_at(yk)}});
      canvas.Polyline({{x_at(xn + 0.075 * w), x_at(yq)}, {x_at(xn + 0.06 * w), x_at(yq)},
                       {x_at(xn + 0.042 * w), x_at(yk)}});
    } else {
      // Labels are evenly spaced while ticks sit at map positions, so a bent line joins the two.
      const double yl = yt + i * mh;
      canvas.Polyline({{x_at(xb), x_at(yk)}, {x_at(xb - 0.02 * w), x_at(yl)},
                       {x_at(xb - 0.03 * w), x_at(yl)}});
      canvas.Polyline({{x_at(xb + 0.018 * w), x_at(yk)}, {x_at(xb + 0.04 * w), x_at(yl)},
                       {x_at(xb + 0.05 * w), x_at(yl)}});
    }
  }

  // The QTL added on this chromosome, as red boxes over their intervals;
  // a QTL off the bar is not drawn, and an interval is cut at its ends.
  const double last = MarkerPosition(c, markers - 1);
  canvas.SelectBrush(SolidBrush(ui::Rgb(255, 0, 0)));
  for (int q = 0; q < m_qtlcount && q < static_cast<int>(m_qtls.size()); ++q) {
    const QtlPositionRecord& qtl = m_qtls[q];
    // A QTL at position 0 or at the last marker is left out too, and with a single marker first
    // equals last, so none is drawn.
    const bool on_bar = qtl.position > 0.0 && qtl.position >= first && qtl.position < last;
    if (qtl.chromosome != c || !on_bar) continue;
    const double dp = scale * (qtl.position - first);
    // The interval is made to include the position, then cut to the bar: on a map from 0 to 100, a
    // QTL at 95 with ends 80 and 110 is boxed from 80 to 100.
    const double dl = scale * (std::max(std::min(qtl.left, qtl.position), first) - first);
    const double dr = scale * (std::min(std::max(qtl.right, qtl.position), last) - first);
    double anchor = yt + dp;
    // A box below 0.6 % of the height gets that fixed height around the position, so that it stays
    // visible.
    if (dr - dl < 0.006 * h) {
      canvas.Rectangle(x_at(xb), x_at(yt + dp - 0.003 * h), x_at(xb + 0.016 * w),
                       x_at(yt + dp + 0.003 * h));
    } else {
      canvas.Rectangle(x_at(xb), x_at(yt + dl), x_at(xb + 0.016 * w), x_at(yt + dr));
      // The label line starts at the middle of the box, which need not be the QTL's position.
      anchor = yt + (dl + dr) / 2;
    }
    if (m_labelqtl == 1) {
      canvas.MoveTo(x_at(xb + 0.016 * w), x_at(anchor));
      canvas.LineTo(x_at(xb + 0.135 * w), x_at(anchor + 0.007 * h));
      canvas.TextOut(x_at(xb + 0.13 * w), x_at(anchor), FormatText("%5.1f", qtl.position));
    }
  }
  canvas.SelectBrush(SolidBrush(ui::kBlack));
  canvas.SelectFont(previous_font);
}

bool ChromosomeGraph::AllShownDrawn() const {
  for (int slot = 0; slot < m_chromnum; ++slot)
    if (m_shown[slot] == 1 && m_drawn[slot] == 0) return false;
  return true;
}

// Call it after the current page was painted, as it saves the flags that Paint left. Page p is
// saved in m_history[p], which RestorePage reads back as m_page - 1.
bool ChromosomeGraph::NextPage() {
  if (AllShownDrawn() || m_page >= kChromosomeGraphPages - 1) return false;
  m_history[m_page] = m_drawn;
  ++m_page;
  return true;
}

// The drawn flags stay as they are until the next Paint clears them.
void ChromosomeGraph::FirstPage() { m_page = 0; }

void ChromosomeGraph::RestorePage() {
  if (m_page > 0) m_drawn = m_history[m_page - 1];
}

bool ChromosomeGraph::ToggleProportional() {
  if (m_data == nullptr) return false;
  for (int c = 0; c < m_chromnum; ++c)
    if (MarkerCount(c) > kMarkerLabelRows) return false;
  m_proportional = m_proportional == 1 ? 0 : 1;
  // The font is cut but not restored: 24 becomes 20 when switched on and stays 20 when switched
  // off.
  m_markfont = std::min(m_markfont, m_proportional == 1 ? 20 : 24);
  return true;
}

// Inverts the ranks: {2, 0, 1} puts chromosome index 2 in slot 0 and index 0 in slot 1, and shows
// two slots. The ranks must run from 1 without gaps or repeats, as ReadChromosomeList leaves them,
// because the shown slots are simply the first ones.
void ChromosomeGraph::ApplySelection() {
  int selected = 0;
  for (int c = 0; c < m_chromnum; ++c) {
    const int rank = m_rank[c];
    if (rank < 1 || rank > m_chromnum) continue;
    m_order[rank - 1] = c;
    ++selected;
  }
  for (int slot = 0; slot < m_chromnum; ++slot) m_shown[slot] = slot < selected ? 1 : 0;
}

// Stops at the first rank nobody holds; ranks {2, 0, 1} give "3,1".
std::string ChromosomeListText(const std::vector<int>& ranks) {
  std::vector<int> by_rank(ranks.size(), -1);
  for (std::size_t c = 0; c < ranks.size(); ++c)
    if (ranks[c] >= 1 && ranks[c] <= static_cast<int>(ranks.size())) by_rank[ranks[c] - 1] = static_cast<int>(c);
  std::string text;
  for (int c : by_rank) {
    if (c < 0) break;
    text += FormatText("%d,", c + 1);
  }
  if (!text.empty() && (text.back() == ',' || text.back() == '-')) text.pop_back();
  return text;
}

// With four chromosomes, "3,1-2" gives ranks {2, 3, 1, 0}.
void ReadChromosomeList(const std::string& text, std::vector<int>& ranks) {
  if (text.empty()) return;
  const int n = static_cast<int>(ranks.size());
  std::fill(ranks.begin(), ranks.end(), 0);
  int next = 1;
  // A chromosome named twice keeps its first place.
  auto rank = [&](int k) {
    if (k >= 1 && k <= n && ranks[k - 1] == 0) ranks[k - 1] = next++;
  };
  // Each number is read whole, blanks around it allowed: "2x" and "1.5"
  // name no chromosome.
  const auto chromosome = [](std::string_view number) {
    // Text that is no whole number becomes 0, which the range checks below reject.
    return TypedWholeNumber(number).value_or(0);
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view item = std::string_view(text).substr(start, end - start);
    const std::size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
      rank(chromosome(item));
    } else {
      const int from = chromosome(item.substr(0, dash));
      const int to = chromosome(item.substr(dash + 1));
      // A range with one end outside 1 to n is dropped whole, not cut, and a falling one such as
      // "5-3" adds nothing.
      if (from >= 1 && from <= n && to >= 1 && to <= n)
        for (int k = from; k <= to; ++k) rank(k);
    }
    start = end + 1;
  }
  if (next == 1 && n > 0) ranks[0] = 1;
}

// The stored ends are tested before they are overwritten, since a negative one marks a new record.
// At position 40, a new record gets 40 for both ends, while a set one given 55 and 60 stores 40
// and 60.
void UpdateQtlPosition(QtlPositionRecord& record, double position, double left, double right) {
  record.position = position;
  // An end not set yet starts at the position, whatever its text holds.
  if (record.left < 0.0) left = position;
  if (record.right < 0.0) right = position;
  record.left = std::min(left, position);
  record.right = std::max(right, position);
}
