/*
 * Holds the state of the result graph and converts between data values and pixels.
 * InitDisplayState sets up selections, pens, layout and scales from a result, and the toggles then
 * change the selection or the effect kind and recompute what depends on it. Layout is kept in
 * thousandths of m_drawrect and turned into pixels by Wx and Hy. Data is read through Shown(),
 * which may be a converted copy of the result. Scales depend on the selected traits and
 * chromosomes, so they are recomputed after a selection changes.
 */
#include "results/graphs/result_graph_display.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "platform/ui/canvas.h"
#include "results/graphs/chromosome_span.h"

namespace ui = platform::ui;

namespace {

constexpr ui::Colour kPalette[8] = {ui::Rgb(255, 0, 0),   ui::Rgb(33, 94, 79),
                                    ui::Rgb(0, 0, 255),   ui::Rgb(79, 47, 79),
                                    ui::Rgb(0, 255, 0),   ui::Rgb(56, 176, 222),
                                    ui::Rgb(255, 110, 199), ui::Rgb(0, 255, 255)};

// Ordered from the highest level to the lowest, like the greys below: SelectLevelPen gives index 0
// to the largest values.
constexpr ui::Colour kLevel8Colours[8] = {ui::Rgb(255, 0, 0),   ui::Rgb(165, 42, 42),
                                          ui::Rgb(255, 0, 255), ui::Rgb(255, 255, 0),
                                          ui::Rgb(0, 255, 0),   ui::Rgb(0, 0, 255),
                                          ui::Rgb(35, 35, 142), ui::Rgb(77, 77, 77)};
constexpr int kLevel8Greys[8] = {0, 26, 51, 77, 102, 128, 153, 178};
constexpr int kLevelPenWidth = 5;

// Coordinates are held within this many pixels of the origin: a value far
// beyond its axis (an effect of 1e10 on an axis of 0.5) still lands off
// the window, and the arithmetic around it stays within int.
constexpr double kFarOffPixels = 1e6;

int WholePixels(double value) {
  // NaN has no meaningful conversion to int, and std::clamp would pass it through.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -kFarOffPixels, kFarOffPixels));
}

// Result-type codes whose effects are estimated under H3.
bool EffectsUnderH3(const std::string& mtraits) {
  // Compared as whole strings, so a code that merely contains one of these does not match.
  for (const char* code : {"30", "430", "31", "440", "32", "450", "34", "460", "-1", "320"})
    if (mtraits == code) return true;
  return false;
}

// Colour pen i of the 35 levels: hue i / 7 (red, yellow, green, cyan, blue)
// at intensity 255 - 25 (i mod 7).
ui::Colour Level35Colour(int i) {
  // Level 9 is hue 1 with i mod 7 = 2, so v = 205 and the pen is a darker yellow, (205, 205, 0).
  // The intensity never falls below 105.
  const int v = 255 - 25 * (i % 7);
  switch (i / 7) {
    case 0:
      return ui::Rgb(v, 0, 0);
    case 1:
      return ui::Rgb(v, v, 0);
    case 2:
      return ui::Rgb(0, v, 0);
    case 3:
      return ui::Rgb(0, v, v);
    default:
      return ui::Rgb(0, 0, v);
  }
}

ui::Pen SolidPen(int width, ui::Colour colour) { return {ui::PenStyle::kSolid, width, colour, {}}; }

// Positions of an SNP result in Mb: markers at their SNP position, the
// points of each trait spaced evenly from the first marker.
void ConvertSnpPositions(CMappingResult& result) {
  for (auto& markers : result.m_markers)
    for (QrtMarker& marker : markers) marker.position = marker.snp * 1e-6;
  // The two lists may differ in length; chromosomes beyond the shorter one keep their positions.
  for (std::size_t k = 0; k < result.m_points.size() && k < result.m_markers.size(); ++k) {
    const auto& markers = result.m_markers[k];
    if (markers.empty()) continue;
    const double first = markers.front().position;
    const double span = markers.back().position - first;
    for (auto& points : result.m_points[k]) {
      if (points.empty()) continue;
      // Divided by the number of points, not of intervals: 5 points over 10 Mb from 0 lie at 0, 2,
      // 4, 6 and 8.
      const double step = span / static_cast<double>(points.size());
      for (std::size_t j = 0; j < points.size(); ++j)
        points[j].slot[0] = first + static_cast<double>(j) * step;
    }
  }
}

}  // namespace

// The second modulo brings negative indexes into range: -1 gives entry 7.
ui::Colour TraitPaletteColour(int trait) { return kPalette[((trait % 8) + 8) % 8]; }

std::optional<ui::Pen> LineStylePen(int style, ui::Colour colour) {
  switch (style) {
    case 0:
      return SolidPen(1, colour);
    case 1:
      return ui::Pen{ui::PenStyle::kDash, 1, colour, {}};
    case 2:
      return ui::Pen{ui::PenStyle::kDot, 1, colour, {}};
    case 3:
      return ui::Pen{ui::PenStyle::kUserDash, 1, colour, {5, 3, 1, 3}};
    case 4:
      return ui::Pen{ui::PenStyle::kUserDash, 1, colour, {5, 6, 10, 6}};
    case 5:
      return ui::Pen{ui::PenStyle::kUserDash, 1, colour, {8, 3, 1, 1, 1, 3}};
    case 6:
    // Styles 6, 7 and 8 are solid lines of width 2, 3 and 4.
    case 7:
    case 8:
      return SolidPen(style - 4, colour);
    default:
      return std::nullopt;
  }
}

std::string ResultGraphTitle(const std::string& path) {
  return FormatText("%s - Graph for QTL Mapping Result - %s", GetPathPart(path, 2).c_str(),
                    path.c_str());
}

std::string EffectAxisTitle(int kind, int addidx, int domidx, int r2idx, int tr2idx, int sidx) {
  auto of_three = [](const char* stem, int index) {
    // Index 0 gives "(0:1)", 1 gives "(0:2)", and any other index "(0:3)".
    return FormatText("%s(0:%d)", stem, index == 0 ? 1 : index == 1 ? 2 : 3);
  };
  switch (kind) {
    case kAdditiveEffect:
      return addidx == 0 ? "a(H1)" : "a(H3)";
    case kDominanceEffect:
      return domidx == 0 ? "d(H2)" : "d(H3)";
    case kR2Effect:
      return of_three("R2", r2idx);
    case kTR2Effect:
      return of_three("TR2", tr2idx);
    case kSEffect:
      return FormatText("S-%d", sidx);
    default:
      return {};
  }
}

const CMappingResult& ResultGraphDisplay::Shown() const {
  // Static, so that the returned reference stays valid when there is no result at all.
  static const CMappingResult kEmpty;
  if (m_shown) return *m_shown;
  return m_result ? *m_result : kEmpty;
}

void ResultGraphDisplay::QtlInformationChanged() {
  // The SNP copy was made in InitDisplayState and does not follow later changes of m_result. Just
  // the QTL and epistasis fields are copied, which leaves the converted positions of the copy
  // alone.
  if (m_shown && m_result) {
    m_shown->m_qtlflag = m_result->m_qtlflag;
    m_shown->m_qtltotal = m_result->m_qtltotal;
    m_shown->m_qtlnum = m_result->m_qtlnum;
    m_shown->m_qtls = m_result->m_qtls;
    m_shown->m_epinum = m_result->m_epinum;
    m_shown->m_epis = m_result->m_epis;
  }
  UpdateQtlBand();
}

void ResultGraphDisplay::InitDisplayState() {
  // Everything returns to its default except the identity, the user's axis
  // limits, the QTL information paths and the device rectangle.
  ResultGraphDisplay fresh;
  // Moving out of the members is possible because the whole object is replaced below. m_shown is
  // not carried over, so a copy belonging to an earlier result is dropped.
  fresh.m_result = std::move(m_result);
  fresh.m_path = std::move(m_path);
  fresh.m_name = std::move(m_name);
  fresh.m_folder = std::move(m_folder);
  fresh.m_mtraits = std::move(m_mtraits);
  fresh.m_yminset = m_yminset;
  fresh.m_ymaxcap = m_ymaxcap;
  fresh.m_qtlpath = std::move(m_qtlpath);
  fresh.m_autoqtlpath = std::move(m_autoqtlpath);
  fresh.m_drawrect = m_drawrect;
  fresh.m_printing = m_printing;
  *this = std::move(fresh);

  if (m_result && m_result->m_snpflag == 1) {
    // Converted on a copy, so m_result, a shared object, keeps its own positions.
    m_shown = std::make_shared<CMappingResult>(*m_result);
    ConvertSnpPositions(*m_shown);
  }
  const CMappingResult& result = Shown();
  m_crosscode = result.m_crosscode;
  // An effect ratio of 1 gives the profile window 3 / 4 of the height. ComputeLayout reads the
  // share, so it comes next.
  m_lodshare = 3.0 / (m_ratioeff + 3.0);
  ComputeLayout();
  if (m_crosscode != 2 && EffectsUnderH3(m_mtraits)) {
    m_addidx = 1;
    m_domidx = 1;
  }

  m_ntraits = result.m_tnum;
  m_thresh.assign(result.m_threshold.begin(), result.m_threshold.end());
  // Traits without a threshold get 0, and surplus thresholds are cut off, so the list can be
  // indexed by trait.
  m_thresh.resize(std::max(0, m_ntraits), 0.0);
  m_traitsel.assign(std::max(0, m_ntraits), 0);
  m_nseltraits = std::min(1, m_ntraits);
  if (m_nseltraits == 1) m_traitsel[0] = 1;

  m_traitcolor.clear();
  m_colorstyle.clear();
  m_bwstyle.clear();
  for (int i = 0; i < m_ntraits; ++i) {
    m_traitcolor.push_back(TraitPaletteColour(i));
    // Traits 0 to 7 are solid in the eight palette colours; 8 to 15 repeat the colours with
    // dashes.
    m_colorstyle.push_back(i / 8);
    m_bwstyle.push_back(i % 9);
  }
  RebuildPens();

  m_nchroms = result.m_cnum;
  m_chromslot.clear();
  // Slots hold 1-based numbers whose sign means shown or hidden. Three chromosomes start as 1, -2,
  // -3, so just the first is shown.
  for (int i = 0; i < m_nchroms; ++i) m_chromslot.push_back(i == 0 ? 1 : -(i + 1));
  m_nselchroms = std::min(1, m_nchroms);

  // Set before MaxAbsEffect, which divides by it. The trait and chromosome selections above must
  // also exist by now, because both maxima run over them.
  m_sdiv.assign(std::max(0, m_ntraits), 1.0);
  m_ymax = MaxProfileValue(1);
  m_effmax = MaxAbsEffect();
  m_ymin = m_yminset;
  ComputeChromosomeSpans();
  m_markpos.assign(kTraceMarkCapacity, 0.0);
  m_markval.assign(kTraceMarkCapacity, 0.0);
  m_markchrom.assign(kTraceMarkCapacity, 0);
  m_markinlod.assign(kTraceMarkCapacity, 0);
}

void ResultGraphDisplay::ComputeLayout() {
  // A share of 0.75 gives c = 750: the profile frame runs from 10 to 748 and the effect frame from
  // 750 to 995.
  const int c = static_cast<int>(m_lodshare * 1000.0);
  m_lodframe = {2, 10, 998, c - 2};
  m_efframe = {2, c, 998, 995};
  m_lodplot = {2 + m_lodmargin.left, 10 + m_lodmargin.top, 998 - m_lodmargin.right,
               c - 2 - m_lodmargin.bottom};
  m_effplot = {2 + m_effmargin.left, c + m_effmargin.top, 998 - m_effmargin.right,
               995 - m_effmargin.bottom};
}

void ResultGraphDisplay::ComputeChromosomeSpans() {
  const CMappingResult& result = Shown();
  // Hidden chromosomes keep 0 to 0 and add nothing to the total span. The number of shown ones is
  // recounted here, and PositionToX needs it for the gaps.
  m_chromstart.assign(std::max(0, m_nchroms), 0.0);
  m_chromend.assign(std::max(0, m_nchroms), 0.0);
  m_totalspan = 0.0;
  m_nselchroms = 0;
  for (int k : SelectedChromosomes()) {
    ++m_nselchroms;
    const ChromosomeSpan span = ChromosomeSpanOf(result, k);
    m_chromstart[k] = span.start;
    m_chromend[k] = span.end;
    m_totalspan += m_chromend[k] - m_chromstart[k];
  }
}

std::vector<int> ResultGraphDisplay::SelectedChromosomes() const {
  const CMappingResult& result = Shown();
  std::vector<int> chosen;
  // The result follows the order of the slots, not of the chromosome numbers. Slots without a
  // marker list are dropped.
  for (int slot : m_chromslot)
    if (slot > 0 && slot <= result.m_cnum && slot <= static_cast<int>(result.m_markers.size()))
      chosen.push_back(slot - 1);
  return chosen;
}

std::vector<int> ResultGraphDisplay::SelectedTraits() const {
  std::vector<int> chosen;
  for (int t = 0; t < static_cast<int>(m_traitsel.size()); ++t)
    if (m_traitsel[t] == 1) chosen.push_back(t);
  return chosen;
}

double ResultGraphDisplay::Statistic(const QrtPoint& point) const {
  return point.slot[TestSlot(m_testidx)];
}

int ResultGraphDisplay::EffectSlot() const {
  // Each kind has a run of slots in a point: additive 10 to 11, dominance 12 to 13, R2 14 to 16,
  // TR2 17 to 19 and S 20 to 22. An index beyond its run is held to it, so it cannot read another
  // kind's values.
  auto pick = [](int base, int index, int count) { return base + std::clamp(index, 0, count - 1); };
  switch (m_effkind) {
    case kAdditiveEffect:
      return pick(10, m_addidx, 2);
    case kDominanceEffect:
      return pick(12, m_domidx, 2);
    case kR2Effect:
      return pick(14, m_r2idx, 3);
    case kTR2Effect:
      return pick(17, m_tr2idx, 3);
    case kSEffect:
      return pick(20, m_sidx, 3);
    default:
      return 10;
  }
}

double ResultGraphDisplay::EffectValue(int trait, int chromosome, int j) const {
  const auto& points = Shown().m_points[chromosome][trait];
  const int slot = EffectSlot();
  const double value = points[j].slot[slot];
  // A missing effect takes the next present value of the same trait and chromosome. When none
  // follows, the last point's value is returned, which may itself be the missing mark.
  if (std::fabs(value) != kMissingEffect) return value;
  for (std::size_t i = j + 1; i < points.size(); ++i)
    if (std::fabs(points[i].slot[slot]) != kMissingEffect) return points[i].slot[slot];
  return points.back().slot[slot];
}

double ResultGraphDisplay::MaxProfileValue(int whole) const {
  const CMappingResult& result = Shown();
  double r = 8.0;
  for (int t : SelectedTraits())
    for (int k : SelectedChromosomes())
      if (t < static_cast<int>(result.m_points[k].size()))
        for (const QrtPoint& point : result.m_points[k][t]) r = std::max(r, Statistic(point));
  if (whole == 0) return r;
  // The cap is an LR value whichever scale is shown.
  r = std::min(r, m_ymaxcap);
  // Rounds up to a whole number in the shown scale: 23.4 with a divisor of 1 gives 24, while 8.0
  // stays 8. The floor of 8 above is in LR and applies before the cap, so a lower cap wins.
  return static_cast<double>(static_cast<int>(r / m_lrdiv + 0.99));
}

double ResultGraphDisplay::ClampMinimum() {
  // Keeps at least 10 units between minimum and top where possible. The test against 0 comes
  // second, because a low top makes the first one negative: a top of 8 and a minimum of 5 give -2,
  // then 0.
  if (m_yminset > m_ymax - 10.0) m_yminset = m_ymax - 10.0;
  if (m_yminset < 0.0) m_yminset = 0.0;
  return m_yminset;
}

double ResultGraphDisplay::MaxAbsEffect() const {
  if (m_effkind <= kNoEffect) return 0.0;
  const CMappingResult& result = Shown();
  double r = 0.0;
  for (int t : SelectedTraits())
    for (int k : SelectedChromosomes()) {
      if (t >= static_cast<int>(result.m_points[k].size())) continue;
      const int n = static_cast<int>(result.m_points[k][t].size());
      for (int j = 0; j < n; ++j) {
        const double v = EffectValue(t, k, j) / m_sdiv[t];
        // Compares magnitudes but keeps the sign, so the result can be negative; EffectExtent
        // takes its absolute value.
        if (std::fabs(v) > std::fabs(r)) r = v;
      }
    }
  return r;
}

void ResultGraphDisplay::RecomputeScales() {
  m_ymax = MaxProfileValue(1);
  m_effmax = MaxAbsEffect();
}

int ResultGraphDisplay::Wx(double per_mille) const {
  return static_cast<int>(per_mille * m_drawrect.Width() / 1000.0);
}

int ResultGraphDisplay::Hy(double per_mille) const {
  return static_cast<int>(per_mille * m_drawrect.Height() / 1000.0);
}

int ResultGraphDisplay::HalfFont() const {
  // The font height is in thousandths, so 0.0005 is half of it and 0.0015 below one and a half
  // times.
  return static_cast<int>(m_drawrect.Height() * m_fonth * 0.0005);
}

int ResultGraphDisplay::FontAndHalf() const {
  return static_cast<int>(m_drawrect.Height() * m_fonth * 0.0015);
}

int ResultGraphDisplay::ValueToY(double v) const {
  // The strip of the QTL band is kept free under the axis minimum. m_ymin maps to Y1() - g and
  // m_ymax to Y0(): from 100 to 400 with a band of 20 and a range of 0 to 20, a value of 5 lands
  // at 310.
  const int g = Hy(m_qtlband);
  const double d = Y1() - Y0() - g;
  // An empty value range keeps the axis drawable.
  const double range = m_ymax - m_ymin > 0.0 ? m_ymax - m_ymin : 1.0;
  return WholePixels(Y1() - d * (v - m_ymin) / range - g);
}

double ResultGraphDisplay::YToValue(double y) const {
  const int g = Hy(m_qtlband);
  const double d = Y1() - Y0() - g;
  if (d == 0.0) return m_ymin;
  return m_ymin + (m_ymax - m_ymin) * (Y1() - g - y) / d;
}

namespace {

// The effect window's extent: its maximum's magnitude, 1 when there is none.
double EffectExtent(double effmax) { return std::fabs(effmax) > 0.0 ? std::fabs(effmax) : 1.0; }

}  // namespace

int ResultGraphDisplay::EffectToY(double v) const {
  // The axis is symmetric about zero, with -m at the bottom, m at the top and 0 half way. With m =
  // 0.5 between 600 and 800, an effect of 0.25 lands at 650.
  const double m = EffectExtent(m_effmax);
  const int e0 = m_drawrect.top + Hy(m_effplot.top);
  const int e1 = m_drawrect.top + Hy(m_effplot.bottom);
  return WholePixels(e1 - (v + m) * (e1 - e0) / (2.0 * m));
}

double ResultGraphDisplay::YToEffect(double y) const {
  const double m = EffectExtent(m_effmax);
  const int e0 = m_drawrect.top + Hy(m_effplot.top);
  const int e1 = m_drawrect.top + Hy(m_effplot.bottom);
  if (e1 == e0) return 0.0;
  return 2.0 * m * (e1 - y) / (e1 - e0) - m;
}

int ResultGraphDisplay::PositionToX(int chromosome, double position) const {
  const int usable = X1() - X0() - Wx(m_leftgap) - Wx((m_nselchroms - 1) * m_chromgap);
  // A genome of one position has no cM scale: everything sits at its start.
  const double scale = m_totalspan > 0.0 ? usable / m_totalspan : 0.0;
  double before = 0.0;
  int n = 0;
  for (int slot : m_chromslot) {
    // Compared without the sign, so the sum also stops at a hidden chromosome's own slot. Shown
    // chromosomes before it add their span and one gap.
    if (std::abs(slot) == chromosome + 1) break;
    if (slot > 0 && slot - 1 < static_cast<int>(m_chromend.size())) {
      before += m_chromend[slot - 1] - m_chromstart[slot - 1];
      ++n;
    }
  }
  const double start =
      chromosome >= 0 && chromosome < static_cast<int>(m_chromstart.size()) ? m_chromstart[chromosome]
                                                                            : 0.0;
  return X0() + Wx(m_leftgap) +
         WholePixels(scale * (before + position - start) + n * Wx(m_chromgap));
}

double ResultGraphDisplay::XToPosition(double x, int& chromosome) const {
  const int usable = X1() - X0() - Wx(m_leftgap) - Wx((m_nselchroms - 1) * m_chromgap);
  double found = -1.0;
  chromosome = 0;
  if (usable <= 0) return found;
  // The loop does not stop at a match, so where two chromosomes meet at the same pixel the later
  // one is returned.
  for (int k : SelectedChromosomes()) {
    const int xs = PositionToX(k, m_chromstart[k]);
    const int xe = PositionToX(k, m_chromend[k]);
    if (xs <= x && x <= xe) {
      // Undoes the scale of PositionToX. Outside the shown chromosomes the result stays -1 with
      // chromosome 0, so callers must test the result before using the chromosome.
      found = m_chromstart[k] + (x - xs) * m_totalspan / usable;
      chromosome = k;
    }
  }
  return found;
}

void ResultGraphDisplay::RebuildPens() {
  m_colorpen.clear();
  m_bwpen.clear();
  // The style and colour lists must hold m_ntraits entries. An unknown style leaves the colour pen
  // empty, whereas the black set falls back to a solid line.
  for (int i = 0; i < m_ntraits; ++i) {
    m_colorpen.push_back(LineStylePen(m_colorstyle[i], m_traitcolor[i]));
    m_bwpen.push_back(LineStylePen(m_bwstyle[i], ui::kBlack).value_or(SolidPen(1, ui::kBlack)));
  }
}

void ResultGraphDisplay::SelectTraitPen(ui::Canvas& canvas, int trait) const {
  // One test covers both pen lists, because RebuildPens fills them together.
  if (trait < 0 || trait >= static_cast<int>(m_bwpen.size())) return;
  if (m_bw == 1) canvas.SelectPen(m_bwpen[trait]);
  else if (m_colorpen[trait]) canvas.SelectPen(*m_colorpen[trait]);
  // A trait without a colour pen draws with the pen selected before.
}

void ResultGraphDisplay::SelectLevelPen(ui::Canvas& canvas, double value) const {
  const bool continuous = m_continuous == 1;
  const double step = continuous ? m_levels35[0] - m_levels35[1] : m_levels8[0] - m_levels8[1];
  const int levels = continuous ? 35 : 8;
  int index = 0;
  // Counts steps up from the lowest level: with 8 levels and a step of 2, a value of 5 gives 8 - 3
  // = 5. Larger values get smaller indexes, and the clamp below holds those beyond either end. A
  // step of 0 or less leaves index 0.
  if (step > 0.0) index = levels - static_cast<int>(value / step + 1.0);
  index = std::clamp(index, 0, levels - 1);
  ui::Colour colour;
  if (continuous) {
    colour = m_bw == 1 ? ui::Rgb(7 * index, 7 * index, 7 * index) : Level35Colour(index);
  } else {
    const int grey = kLevel8Greys[index];
    colour = m_bw == 1 ? ui::Rgb(grey, grey, grey) : kLevel8Colours[index];
  }
  canvas.SelectPen(SolidPen(kLevelPenWidth, colour));
}

void ResultGraphDisplay::ToggleEffectKind(int kind) {
  // Choosing the current kind again switches the effect window off.
  m_effkind = kind == m_effkind ? kNoEffect : kind;
  ApplyEffectKind();
}

void ResultGraphDisplay::ApplyEffectKind() {
  if (m_effkind == kNoEffect) {
    // Without effects the profile window takes the whole height. Otherwise it gets 0.8, or a strip
    // of 0.12 when the profile is hidden.
    m_lodshare = 1.0;
  } else {
    m_effmax = MaxAbsEffect();
    m_lodshare = m_showlod == 1 ? 0.8 : 0.12;
  }
  ComputeLayout();
}

void ResultGraphDisplay::ToggleAllChromosomes() {
  // With exactly one chromosome shown, all become shown; with any other number, just the first
  // stays. Slots are rewritten in chromosome order.
  const bool one_shown = m_nselchroms == 1;
  for (int i = 0; i < m_nchroms; ++i)
    m_chromslot[i] = one_shown || i == 0 ? i + 1 : -(i + 1);
  m_vgrid = one_shown ? 1 : 0;
  // Updates m_nselchroms, which the next toggle reads.
  ComputeChromosomeSpans();
  RecomputeScales();
}

ui::Font ArialFont(int height, int width, int weight) {
  ui::Font font;
  font.face = "Arial";
  font.height = height;
  font.width = width;
  font.weight = weight;
  return font;
}

ui::Font FitFontToCell(ui::Canvas& canvas, ui::Font font) {
  if (font.width <= 0 || font.height == 0) return font;
  // The font is selected just for measuring and the previous one is put back, so the canvas is
  // left as it was.
  const ui::Font previous = canvas.SelectFont(font);
  const int digits = canvas.TextExtent("0123456789").cx;
  canvas.SelectFont(previous);
  const int cell = 10 * font.width;
  // Shrinks the height in proportion: a cell width of 8 allows 80 for ten digits, so digits 100
  // wide turn a height of 20 into 16. A font that already fits is not enlarged.
  if (digits > cell) font.height = std::max(1, font.height * cell / digits);
  return font;
}
