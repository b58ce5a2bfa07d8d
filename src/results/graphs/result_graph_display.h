#pragma once
// The display state of the result-graph window: which traits and
// chromosomes are drawn, the scales, the layout in thousandths of the
// drawing rectangle, the display switches, fonts, pens and trace marks, with
// the mappings between values and device pixels and the painting of the
// whole graph onto a canvas. It knows no window and no toolkit: the window
// (app/graphs/result_graph_dlg.h) owns one, changes it through its commands and
// asks it to paint; the headless chain paints it into picture files.
//
// Names follow the window's fields (m_...), which the window's commands,
// dialogs and exports read and set directly. Tables are indexed from 0:
// trait t and chromosome k of the file are t - 1 and k - 1 here; the
// chromosome slots hold +k (shown) or -k (hidden) with k counted from 1.
//
// A result with SNP positions is shown in Mb: the display keeps a converted
// copy of the result for drawing (Shown()) and leaves the result itself, which
// the window saves and exports, as it was read.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/drawing.h"
#include "results/graphs/graph_parameters.h"
#include "results/mapping_result.h"

namespace platform::ui {
class Canvas;
}

// A rectangle in thousandths of the drawing rectangle.
struct PerMilleRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const PerMilleRect&, const PerMilleRect&) = default;
};

// Margins of a plot inside its window, in thousandths.
struct PerMilleMargins {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// What the effect window shows.
enum EffectKind : int {
  kNoEffect = 0,
  kAdditiveEffect = 1,
  kDominanceEffect = 2,
  kR2Effect = 3,
  kTR2Effect = 4,
  kSEffect = 5,
};

// An effect value of this magnitude is missing.
inline constexpr double kMissingEffect = 666.0;
// The LR-to-LOD divisor of the graphs.
inline constexpr double kLodDivisor = 4.605;
// Trace marks kept at most (one slot stays unused).
inline constexpr int kTraceMarkCapacity = 200;
// The toolbar strip at the top of the window's client area, in pixels.
inline constexpr int kToolbarStrip = 29;

class ResultGraphDisplay {
 public:
  // --- Identity ---
  std::shared_ptr<CMappingResult> m_result;
  std::string m_path;
  std::string m_name;
  std::string m_folder;
  std::string m_mtraits = "-1";
  int m_crosscode = 0;
  int m_ntraits = 0;
  int m_nchroms = 0;

  // --- Selection ---
  std::vector<int> m_traitsel;  // 1 = drawn
  int m_nseltraits = 0;
  std::vector<int> m_chromslot;  // +k shown, -k hidden (k from 1), in display order
  int m_nselchroms = 0;

  // --- Scales ---
  double m_lrdiv = kLodDivisor;  // 4.605 while LOD is shown, 1.0 for LR
  double m_ymaxcap = 5000.0;     // LR units
  double m_yminset = 0.0;
  double m_ymin = 0.0;
  double m_ymax = 2.0;
  double m_effmax = 0.0;
  int m_testidx = 0;
  std::vector<double> m_thresh;  // LR units, per trait
  std::vector<double> m_sdiv;    // per trait
  // Per chromosome, the stretch its panel shows (ChromosomeSpanOf).
  std::vector<double> m_chromstart;
  std::vector<double> m_chromend;
  double m_totalspan = 0.0;

  // --- Layout, in thousandths of the drawing rectangle ---
  double m_lodshare = 0.75;
  int m_ratioeff = 1;
  int m_ratiolod = 3;
  PerMilleMargins m_lodmargin{40, 30, 30, 60};
  PerMilleMargins m_effmargin{40, 30, 10, 30};
  int m_leftgap = 10;
  int m_qtlband = 30;
  int m_chromgap = 5;
  int m_nxlines = 11;
  int m_nylines = 6;
  int m_nefflines = 3;
  PerMilleRect m_lodframe;
  PerMilleRect m_efframe;
  PerMilleRect m_lodplot;
  PerMilleRect m_effplot;
  platform::ui::Rect m_drawrect{0, 0, 1000, 1000};  // device units
  double m_printmargin = 0.07;
  int m_labelindent = 8;

  // --- Display switches ---
  int m_showlod = 1;
  int m_effkind = kAdditiveEffect;
  int m_addidx = 0;
  int m_domidx = 0;
  int m_r2idx = 0;
  int m_tr2idx = 0;
  int m_sidx = 0;
  int m_sdunits = 0;
  int m_bw = 0;
  int m_colorbg = 1;
  int m_showthresh = 1;
  int m_hgrid = 0;
  int m_vgrid = 0;
  int m_legend = 0;
  int m_legendright = 1;
  int m_chromnames = 0;
  // Chromosomes labelled with their own names (pictures in files) instead of
  // their numbers.
  bool m_labelbyname = false;
  int m_markernames = 0;
  int m_nolodline = 0;
  int m_noeffline = 0;
  int m_showqtl = 0;
  int m_showepi = 0;
  int m_trace = 0;
  int m_hairs = 0;
  int m_blockview = 0;
  int m_continuous = 1;
  int m_penwidth = 1;
  double m_mklabelsize = 0.75;

  // --- Fonts: character cell in thousandths of the drawing width and height ---
  int m_fontw = 7;
  int m_fonth = 30;
  std::string m_title;
  int m_titlex = 0;
  int m_titley = 0;
  int m_titlesize = 8;

  // --- Colours and pens ---
  std::vector<platform::ui::Colour> m_traitcolor;
  std::vector<int> m_colorstyle;  // line style 0-8 of the colour pen; beyond 8 no pen
  std::vector<int> m_bwstyle;
  std::vector<std::optional<platform::ui::Pen>> m_colorpen;
  std::vector<platform::ui::Pen> m_bwpen;
  std::array<double, 9> m_levels8{};
  std::array<double, 36> m_levels35{};
  platform::ui::Pen m_thinpen{platform::ui::PenStyle::kSolid, 1, platform::ui::kBlack, {}};
  platform::ui::Pen m_thickpen{platform::ui::PenStyle::kSolid, 3, platform::ui::kBlack, {}};
  platform::ui::Colour m_bkcolor = platform::ui::Rgb(229, 229, 229);

  // --- Trace marks ---
  int m_nmarks = 0;
  std::vector<double> m_markpos;
  std::vector<double> m_markval;  // LR units
  std::vector<int> m_markchrom;   // 0-based
  std::vector<int> m_markinlod;   // 1 profile window, 0 effect window
  int m_tracestate = 0;

  // --- Printing ---
  int m_printing = 0;

  // --- QTL information ---
  std::string m_qtlpath;
  std::string m_autoqtlpath;
  int m_intervalkind = 0;

  // (Re)initialises every display switch, selection, scale and pen from
  // m_result. m_mtraits, m_yminset and m_ymaxcap keep their values.
  void InitDisplayState();
  // The result as drawn: the result itself, or its copy in Mb for SNP results.
  const CMappingResult& Shown() const;
  // After the result's QTL information changed: the drawn copy takes it,
  // and the QTL band follows.
  void QtlInformationChanged();

  void ComputeLayout();
  void ComputeChromosomeSpans();
  // The largest statistic of the current test over the selected traits and
  // chromosomes, at least 8 (LR units); with whole = 1 the axis top in
  // display units, a whole number.
  double MaxProfileValue(int whole) const;
  double ClampMinimum();
  // The effect value of largest magnitude, with its sign; 0 without effects.
  double MaxAbsEffect() const;
  // Recomputes the axis top and the effect maximum after a selection change.
  void RecomputeScales();

  // Mappings between values and device pixels (the drawing rectangle of the
  // last paint).
  int ValueToY(double v) const;
  double YToValue(double y) const;
  int EffectToY(double v) const;
  double YToEffect(double y) const;
  int PositionToX(int chromosome, double position) const;
  // The position under x and its chromosome index; -1.0 (index 0) outside.
  double XToPosition(double x, int& chromosome) const;

  void RebuildPens();
  void SelectTraitPen(platform::ui::Canvas& canvas, int trait) const;
  void SelectLevelPen(platform::ui::Canvas& canvas, double value) const;

  // Shows the effect kind (or hides the effect window when it is shown):
  // the share of the two windows and the layout follow.
  void ToggleEffectKind(int kind);
  void ApplyEffectKind();
  // Shows every chromosome in the natural order and switches the vertical
  // grids on; or, when all are shown, only the first, with the grids off.
  void ToggleAllChromosomes();

  // The statistic of the current test at a point (LR units).
  double Statistic(const QrtPoint& point) const;
  // The value of the shown effect kind at point j of a trait on a
  // chromosome, with the missing-value rule, not scaled.
  double EffectValue(int trait, int chromosome, int j) const;
  // The slot the shown effect kind reads.
  int EffectSlot() const;
  // The selected chromosomes' indexes (0-based) in slot order, and the
  // selected traits in trait order.
  std::vector<int> SelectedChromosomes() const;
  std::vector<int> SelectedTraits() const;

  // Paints the whole graph: on screen into the client rectangle, or, with
  // m_printing set, into a page's printable rectangle.
  void Paint(platform::ui::Canvas& canvas, platform::ui::Rect area);

  // --- Navigation and display switches (result_graph_navigation.cpp) ---
  // The first shown trait, or -1.
  int FirstShownTrait() const;
  // Moves the first shown trait's place to the trait after it (+1) or
  // before it (-1) and recomputes the scales.
  void StepTrait(int direction);
  // Shows every trait, or only the first, and recomputes the scales.
  void ShowAllTraits(bool all);
  // The first slot that shows a chromosome, or -1.
  int FirstShownSlot() const;
  // Hides the chromosome of the first shown slot and shows the one of the
  // slot after it (+1) or before it (-1); recomputes spans and scales.
  void StepChromosome(int direction);
  // The band below the profiles: room for one row of QTL per shown trait
  // while QTL intervals are drawn.
  void UpdateQtlBand();
  // The margins that follow the legend, marker-name and chromosome-name
  // switches, with the layout.
  void ApplyLegendMargins();
  void ApplyMarkerNameMargins();
  void ApplyChromosomeNameMargins();
  // LR and LOD scale: the divisor and the axis top.
  void SwitchLrScale();

  // --- Parameters dialog (graph_parameters.cpp) ---
  GraphParameters CurrentParameters() const;
  // Takes the dialog's values after OK, each integer held to its range.
  void ApplyParameters(const GraphParameters& parameters);

  // --- Tracing (result_graph_trace.cpp) ---
  // Adds a mark at a point of the drawing: in the profile window its LR,
  // in the effect window its effect. False when the point lies outside
  // every chromosome or the marks are full.
  bool AddTraceMark(int x, int y);
  // " chromosome, position, value " of the point under the pointer.
  std::string TraceReadout(int x, int y) const;
  // The pointer's readout near the top right and, with the hairs on, a
  // crosshair through it, drawn inverted over the painted graph.
  void DrawTraceOverlay(platform::ui::Canvas& canvas, platform::ui::Point pointer,
                        platform::ui::Size client) const;

  // --- Device geometry of the last paint (notation of the layout) ---
  int Wx(double per_mille) const;
  int Hy(double per_mille) const;
  int X0() const { return m_drawrect.left + Wx(m_lodplot.left); }
  int X1() const { return Wx(m_lodplot.right); }
  int Y0() const { return m_drawrect.top + Hy(m_lodplot.top); }
  int Y1() const { return m_drawrect.top + Hy(m_lodplot.bottom); }
  int CharW() const { return Wx(m_fontw); }
  int FontH() const { return Hy(m_fonth); }
  // Half and one and a half character heights.
  int HalfFont() const;
  int FontAndHalf() const;

 private:
  // Painting, one routine per part of the graph.
  void DrawProfileWindow(platform::ui::Canvas& canvas);
  void DrawProfiles(platform::ui::Canvas& canvas);
  // The block view's colour levels from the largest statistic.
  void ComputeLevels();
  void DrawBlockAxis(platform::ui::Canvas& canvas);
  void DrawBlockProfiles(platform::ui::Canvas& canvas);
  void DrawXScale(platform::ui::Canvas& canvas);
  void DrawThresholdLine(platform::ui::Canvas& canvas, int trait, int offset);
  // In the empty panel of each shown X chromosome that the scans left out
  // (LeftOutXChromosome), a note that says so.
  void DrawLeftOutXChromosomeNotes(platform::ui::Canvas& canvas);
  void DrawEffectWindow(platform::ui::Canvas& canvas, int left, int top, int right, int bottom);
  void DrawEffectCurves(platform::ui::Canvas& canvas);
  void DrawLegend(platform::ui::Canvas& canvas);
  void DrawRightLegend(platform::ui::Canvas& canvas);
  void DrawTopLegend(platform::ui::Canvas& canvas);
  void DrawColourScale(platform::ui::Canvas& canvas);
  void DrawChromosomeNames(platform::ui::Canvas& canvas);
  void DrawMarkerNames(platform::ui::Canvas& canvas);
  void DrawVerticalGrids(platform::ui::Canvas& canvas);
  void DrawHorizontalGrids(platform::ui::Canvas& canvas);
  void DrawTitle(platform::ui::Canvas& canvas);
  void DrawTraceMarks(platform::ui::Canvas& canvas);
  void DrawQtlIntervals(platform::ui::Canvas& canvas);
  void DrawQtlEffects(platform::ui::Canvas& canvas);
  // The x scale's positions of a single shown chromosome.
  std::vector<double> XScalePositions(int chromosome) const;
  // Draws the curve of one value per point of the trait over the selected
  // chromosomes, each point at its own position, offset by (dx, dy): a new
  // stroke for each chromosome and wherever x moves left.
  template <typename ValueAt>
  void DrawCurve(platform::ui::Canvas& canvas, int trait, int dx, int dy, ValueAt value_at);
  // The left edge of a label meant to start at `x`, moved left when the
  // backend's text would reach `limit`.
  int LabelBefore(platform::ui::Canvas& canvas, const std::string& text, int x, int limit) const;

  std::shared_ptr<CMappingResult> m_shown;  // the Mb copy of an SNP result
};

// "%s - Graph for QTL Mapping Result - %s": the window's title for a path.
std::string ResultGraphTitle(const std::string& path);

// The axis title of the shown effect kind ("a(H1)", "R2(0:3)", "S-2", ...).
std::string EffectAxisTitle(int kind, int addidx, int domidx, int r2idx, int tr2idx, int sidx);

// The pen of a line style (0 solid, 1 dashed, 2 dotted, 3-5 user patterns,
// 6-8 solid of 2 to 4 pixels) in a colour; none beyond style 8.
std::optional<platform::ui::Pen> LineStylePen(int style, platform::ui::Colour colour);

// The eight trait colours, by trait index mod 8.
platform::ui::Colour TraitPaletteColour(int trait);

// An Arial font of a height, width (0: the face's own) and weight.
platform::ui::Font ArialFont(int height, int width = 0, int weight = platform::ui::kWeightNormal);

// A font of a character cell (height, width) whose text, in the backend's own
// face, keeps within the cell's width: the height is lowered where the
// backend's digits are wider on average than the cell.
platform::ui::Font FitFontToCell(platform::ui::Canvas& canvas, platform::ui::Font font);
