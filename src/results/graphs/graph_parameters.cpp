// The parameters dialog's settings of the result graph: what the dialog
// starts from, and how the graph takes them back after OK.

#include "results/graphs/graph_parameters.h"

#include <algorithm>

#include "results/graphs/result_graph_display.h"

// Held values rely on low <= high, which std::clamp requires. A value typed out of range lands on
// the nearer limit: 50 grid lines against {7, 39} become 39.
int Clamped(int value, IntRange range) { return std::clamp(value, range.low, range.high); }

// The axis limits are not filled in, so the dialog opens with both boxes unchecked. Pressing OK
// without checking them puts the minimum back to 0 and the cap back to 5000.
GraphParameters ResultGraphDisplay::CurrentParameters() const {
  GraphParameters p;
  p.xlines = m_nxlines;
  p.ylines = m_nylines;
  p.efflines = m_nefflines;
  p.ratioeff = m_ratioeff;
  p.ratiolod = m_ratiolod;
  p.chromgap = m_chromgap;
  p.no_lod_window = m_showlod != 1 ? 1 : 0;
  p.title = m_title;
  p.titlex = m_titlex;
  p.titley = m_titley;
  p.titlesize = m_titlesize;
  p.thresholds = m_thresh;
  p.colours = m_traitcolor;
  p.colour_styles = m_colorstyle;
  p.bw_styles = m_bwstyle;
  p.bw = m_bw;
  p.legendright = m_legendright;
  p.showqtl = m_showqtl;
  p.showepi = m_showepi;
  p.hairs = m_hairs;
  p.penwidth = m_penwidth;
  p.nolodline = m_nolodline;
  p.noeffline = m_noeffline;
  p.blockview = m_blockview;
  p.continuous = m_continuous;
  // Tenths in the dialog, a factor in the graph: 0.7 goes out as 7 and ApplyParameters multiplies
  // it by 0.1 again.
  p.mklabelsize = static_cast<int>(m_mklabelsize * 10.0);
  return p;
}

void ResultGraphDisplay::ApplyParameters(const GraphParameters& p) {
  // The minimum is clamped against the axis top under the new cap, so a
  // lowered cap never leaves the minimum above the top.
  m_yminset = p.use_min != 0 ? p.min_value : 0.0;
  m_ymaxcap = p.use_max != 0 ? p.max_value : 5000.0;
  // Reads the cap set just above, and ClampMinimum in turn reads this new top, so these three
  // steps keep their order.
  m_ymax = MaxProfileValue(1);
  m_ymin = ClampMinimum();
  m_penwidth = Clamped(p.penwidth, kPenWidthRange);
  m_nxlines = Clamped(p.xlines, kXLinesRange);
  m_nylines = Clamped(p.ylines, kYLinesRange);
  m_nefflines = Clamped(p.efflines, kEffectLinesRange);
  m_ratioeff = Clamped(p.ratioeff, kEffectRatioRange);
  m_ratiolod = Clamped(p.ratiolod, kLodRatioRange);
  m_nolodline = p.nolodline;
  m_showqtl = p.showqtl;
  // A list whose length differs from the trait count is ignored, because RebuildPens indexes
  // colours and styles by trait.
  if (p.colours.size() == m_traitcolor.size()) m_traitcolor = p.colours;
  m_chromgap = Clamped(p.chromgap, kChromosomeGapRange);
  m_showepi = p.showepi;
  if (p.colour_styles.size() == m_colorstyle.size()) m_colorstyle = p.colour_styles;
  if (p.bw_styles.size() == m_bwstyle.size()) m_bwstyle = p.bw_styles;
  if (p.thresholds.size() == m_thresh.size()) m_thresh = p.thresholds;
  m_hairs = p.hairs;
  m_bw = p.bw;
  // Both ratios are already clamped to at least 1 here. Ratios of 1 for effects and 3 for LOD give
  // the profile window 3 / 4 = 0.75 of the height.
  m_lodshare = static_cast<double>(m_ratiolod) / (m_ratioeff + m_ratiolod);
  if (p.no_lod_window != 0) {
    m_lodshare = 0.12;
    m_showlod = 0;
  } else {
    m_showlod = 1;
  }
  // Turns m_lodshare into frames, so it follows both branches above.
  ComputeLayout();
  m_effmax = MaxAbsEffect();
  m_title = p.title;
  m_titlex = Clamped(p.titlex, kTitleXRange);
  m_titley = Clamped(p.titley, kTitleYRange);
  m_titlesize = Clamped(p.titlesize, kTitleSizeRange);
  m_legendright = p.legendright;
  ApplyLegendMargins();
  UpdateQtlBand();
  m_continuous = p.continuous;
  m_blockview = p.blockview;
  if (m_blockview == 1) m_legendright = 1;
  m_mklabelsize = Clamped(p.mklabelsize, kMarkerLabelRange) * 0.1;
  // Pens are built from the styles and colours taken over above, so this comes after them.
  RebuildPens();
}
