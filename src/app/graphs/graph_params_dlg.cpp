/*
 * Edits a copy of the graph parameters, with thresholds held apart in m_working because one edit
 * box serves every trait. OnInitDialog divides the thresholds by m_lrdiv and fills the lists, and
 * OnOK multiplies them back, so the caller must set m_params, m_lrdiv and the trait vectors before
 * the run. Most other fields pass straight between controls and m_params in DoDataExchange. Line
 * colours and styles are changed in m_params as soon as they are chosen, and the preview is
 * redrawn from there.
 */
#include "app/graphs/graph_params_dlg.h"

#include <cstddef>
#include <optional>

#include "app/shell/number_boxes.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "platform/ui/canvas.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "resources/result_graph_ids.h"
#include "results/graphs/result_graph_display.h"

namespace ui = platform::ui;

namespace {

constexpr int kThresholdList = 1325;
constexpr int kThresholdEdit = 1326;
constexpr int kSetAll = 1133;
constexpr int kTraitLines = 1328;
constexpr int kColourButton = 1327;
constexpr int kLineStyles = 1329;
constexpr int kUseMaximum = 1114;
constexpr int kMaximum = 1115;
constexpr int kLineStyleCount = 9;

// Ties a spin button to the integer it steps and to that integer's range. SetUpSpins walks the
// table, so a new spin needs a row here and a line for its edit box in DoDataExchange.
struct SpinPair {
  int spin;
  int GraphParameters::*value;
  IntRange range;
};

constexpr SpinPair kSpins[] = {
    {1307, &GraphParameters::xlines, kXLinesRange},
    {1309, &GraphParameters::ylines, kYLinesRange},
    {1311, &GraphParameters::efflines, kEffectLinesRange},
    {1313, &GraphParameters::ratioeff, kEffectRatioRange},
    {1315, &GraphParameters::ratiolod, kLodRatioRange},
    {1317, &GraphParameters::chromgap, kChromosomeGapRange},
    {1319, &GraphParameters::titlex, kTitleXRange},
    {1321, &GraphParameters::titley, kTitleYRange},
    {1324, &GraphParameters::titlesize, kTitleSizeRange},
    {1332, &GraphParameters::penwidth, kPenWidthRange},
    {1230, &GraphParameters::mklabelsize, kMarkerLabelRange},
};

// A threshold as the edit shows it: to one decimal.
std::string ThresholdText(double value) {
  // Adding 0.5 before the cut rounds to the nearest tenth: 2.46 becomes 25.1, then 25, then 2.5.
  // Fifteen significant digits hide the binary error of multiplying by 0.1, so 23 tenths print as
  // 2.3.
  return FormatText("%.15g", static_cast<int>(value * 10.0 + 0.5) * 0.1);
}

}  // namespace

CGraphParamsDlg::CGraphParamsDlg(ui::Window* owner) : Dialog(resources::kGraphParamsDialog, owner) {
  OnNotification(kThresholdList, ui::Notify::kSelChange, [this] {
    ShowThreshold();
    Edit(kThresholdEdit).SetFocus();
  });
  OnNotification(kThresholdEdit, ui::Notify::kEditChange, [this] { OnThresholdTyped(); });
  OnNotification(kSetAll, ui::Notify::kClicked, [this] { OnSetAllThresholds(); });
  OnNotification(kTraitLines, ui::Notify::kSelChange, [this] { OnLineTraitChosen(); });
  OnNotification(kLineStyles, ui::Notify::kSelChange, [this] { OnLineStyleChosen(); });
  OnNotification(kColourButton, ui::Notify::kClicked, [this] { OnColour(); });
  // The maximum can be typed only while its check box is on; OnInitDialog sets the same state for
  // the start.
  OnNotification(kUseMaximum, ui::Notify::kClicked,
                 [this] { EnableItem(kMaximum, IsChecked(kUseMaximum)); });
}

void CGraphParamsDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Int(1306, m_params.xlines);
  dx.Int(1308, m_params.ylines);
  dx.Int(1310, m_params.efflines);
  dx.Int(1312, m_params.ratioeff);
  dx.Int(1314, m_params.ratiolod);
  dx.Int(1316, m_params.chromgap);
  dx.Check(1122, m_params.no_lod_window);
  dx.Text(1322, m_params.title);
  dx.Int(1318, m_params.titlex);
  dx.Int(1320, m_params.titley);
  dx.Int(1323, m_params.titlesize);
  dx.Check(1123, m_params.legendright);
  dx.Check(1331, m_params.showqtl);
  dx.Check(1233, m_params.showepi);
  dx.Check(1348, m_params.hairs);
  dx.Int(1330, m_params.penwidth);
  dx.Check(kUseMaximum, m_params.use_max);
  ExchangeNumberBox(dx, kMaximum, {.box = "Maximum LR value in graph"}, m_params.max_value);
  dx.Check(1116, m_params.use_min);
  ExchangeNumberBox(dx, 1117, {.box = "Minimum LR value in graph"}, m_params.min_value);
  dx.Check(1121, m_params.nolodline);
  dx.Check(1234, m_params.noeffline);
  dx.Check(1124, m_params.blockview);
  // The radio index goes through its own member, which OnInitDialog loads from m_params.continuous
  // and OnOK writes back.
  dx.Radio(1186, m_continuous_index);
  dx.Int(1229, m_params.mklabelsize);
}

bool CGraphParamsDlg::OnInitDialog() {
  // This must come before UpdateData(false), which sets the radio buttons from the index.
  m_continuous_index = m_params.continuous;
  SetUpSpins();
  m_working.clear();
  // With m_lrdiv at 4.605, a stored threshold of 11.5125 is edited as 2.5.
  for (double threshold : m_params.thresholds) m_working.push_back(threshold / m_lrdiv);
  FillThresholds();
  FillTraitLines();
  // In black and white the lines differ by style alone, so the colour button is switched off.
  EnableItem(kColourButton, m_params.bw != 1);
  UpdateData(false);
  EnableItem(kMaximum, m_params.use_max != 0);
  Drawing(resources::kLinePreview).SetPainter([this](ui::Canvas& canvas) { PaintPreview(canvas); });
  return true;
}

void CGraphParamsDlg::SetUpSpins() {
  for (const SpinPair& pair : kSpins) {
    ui::SpinButton& spin = Spin(pair.spin);
    spin.SetRange(pair.range.low, pair.range.high);
    spin.SetPos(m_params.*pair.value);
  }
}

void CGraphParamsDlg::FillThresholds() {
  ui::ComboBox& list = Combo(kThresholdList);
  list.ResetContent();
  for (int t = 0; t < static_cast<int>(m_working.size()); ++t)
    list.AddString(FormatText("Threshold value for Trait - %.3d", t + 1));
  // An empty list gets selection -1, which the range checks on ThresholdTrait's result turn into
  // doing nothing.
  list.SetCurSel(m_working.empty() ? -1 : 0);
  ShowThreshold();
}

void CGraphParamsDlg::FillTraitLines() {
  ui::ComboBox& traits = Combo(kTraitLines);
  traits.ResetContent();
  const char* format =
      m_params.bw == 1 ? "Pen Style for Trait - %.3d (%s)" : "Color and Style for Trait - %.3d (%s)";
  for (int t = 0; t < static_cast<int>(m_traitsel.size()); ++t) {
    // Only shown traits are listed, but each keeps its own number: with m_traitsel 1, 0, 1 the
    // entries are numbered 001 and 003. LineTrait turns an entry back into a trait index and must
    // skip the same traits.
    if (m_traitsel[t] != 1) continue;
    // There may be fewer names than traits; the entry then has empty brackets.
    const std::string name = t < static_cast<int>(m_traitnames.size()) ? m_traitnames[t] : "";
    traits.AddString(FormatText(format, t + 1, name.c_str()));
  }
  traits.SetCurSel(traits.Count() > 0 ? 0 : -1);
  ui::ComboBox& styles = Combo(kLineStyles);
  styles.ResetContent();
  for (int s = 1; s <= kLineStyleCount; ++s) styles.AddString(FormatText("Line Style %d", s));
  styles.SetCurSel(0);
}

int CGraphParamsDlg::ThresholdTrait() { return Combo(kThresholdList).GetCurSel(); }

int CGraphParamsDlg::LineTrait() {
  // The n-th entry is the n-th shown trait; the first trait when there are fewer.
  const int entry = Combo(kTraitLines).GetCurSel();
  int n = 0;
  for (int t = 0; t < static_cast<int>(m_traitsel.size()); ++t)
    if (m_traitsel[t] == 1 && n++ == entry) return t;
  return 0;
}

// Returns a reference, so a caller's assignment changes m_params itself. Black-and-white and
// colour graphs keep separate styles, and a choice made for one leaves the other alone.
std::vector<int>& CGraphParamsDlg::StylesInUse() {
  return m_params.bw == 1 ? m_params.bw_styles : m_params.colour_styles;
}

void CGraphParamsDlg::ShowThreshold() {
  const int t = ThresholdTrait();
  if (t >= 0 && t < static_cast<int>(m_working.size()))
    SetItemText(kThresholdEdit, ThresholdText(m_working[t]));
}

void CGraphParamsDlg::OnThresholdTyped() {
  // Typing is never interrupted: the trait keeps its last number, and text
  // that is no number is refused, naming the box, at "Set all" or OK.
  const int t = ThresholdTrait();
  const std::optional<double> typed = TypedNumber(ItemText(kThresholdEdit));
  if (typed && t >= 0 && t < static_cast<int>(m_working.size())) m_working[t] = *typed;
}

bool CGraphParamsDlg::ReadThreshold() {
  const int t = ThresholdTrait();
  if (t < 0 || t >= static_cast<int>(m_working.size())) return true;
  // The list entry's text names the box in the refusal, so the user sees which trait it concerns.
  // The string must stay alive during the call because only its character pointer is passed.
  const std::string box = Combo(kThresholdList).ItemText(t);
  const std::optional<double> value = ReadNumberBox(*this, kThresholdEdit, {box.c_str()});
  if (!value) return false;
  m_working[t] = *value;
  return true;
}

void CGraphParamsDlg::OnSetAllThresholds() {
  const int t = ThresholdTrait();
  // A refused number ends the operation before any trait is overwritten.
  if (t < 0 || t >= static_cast<int>(m_working.size()) || !ReadThreshold()) return;
  const double value = m_working[static_cast<std::size_t>(t)];
  for (double& threshold : m_working) threshold = value;
}

void CGraphParamsDlg::OnLineTraitChosen() {
  const int t = LineTrait();
  // Styles are stored as list positions from 0, so "Line Style 1" is 0. The size check covers
  // traits beyond the style vector, whose selection is left unchanged.
  if (t < static_cast<int>(StylesInUse().size())) Combo(kLineStyles).SetCurSel(StylesInUse()[t]);
  Drawing(resources::kLinePreview).Invalidate();
}

void CGraphParamsDlg::OnLineStyleChosen() {
  const int t = LineTrait();
  if (t < static_cast<int>(StylesInUse().size()))
    StylesInUse()[t] = Combo(kLineStyles).GetCurSel();
  Drawing(resources::kLinePreview).Invalidate();
}

void CGraphParamsDlg::OnColour() {
  const int t = LineTrait();
  if (t >= static_cast<int>(m_params.colours.size())) return;
  // The colour dialog returns no value when nothing was chosen, and the trait then keeps its
  // colour.
  if (std::optional<ui::Colour> colour = ui::ChooseColour(m_params.colours[t])) {
    m_params.colours[t] = *colour;
    Drawing(resources::kLinePreview).Invalidate();
  }
}

void CGraphParamsDlg::PaintPreview(ui::Canvas& canvas) {
  const ui::Size size = canvas.DeviceSize();
  canvas.FillRect({0, 0, size.cx, size.cy}, {ui::BrushStyle::kSolid, ui::kWhite});
  const int t = LineTrait();
  // LineTrait can return 0 even when the vectors are empty, so a missing style falls back to 0 and
  // a missing colour to black.
  const int style = t < static_cast<int>(StylesInUse().size()) ? StylesInUse()[t] : 0;
  const ui::Colour colour = m_params.bw == 1 || t >= static_cast<int>(m_params.colours.size())
                                ? ui::kBlack
                                : m_params.colours[t];
  // Every line style is previewed one pixel wide.
  canvas.SelectPen(LineStylePen(style >= 1 && style <= 5 ? style : 0, colour).value());
  // Leaves a twentieth of the width free at each side: in a preview 200 wide the line runs from 10
  // to 190 at half height.
  canvas.MoveTo(size.cx / 20, size.cy / 2);
  canvas.LineTo(size.cx - size.cx / 20, size.cy / 2);
}

void CGraphParamsDlg::OnOK() {
  if (!UpdateData(true)) return;
  // Text left in the threshold box by typing may not be a number, so it is checked here. Both
  // reads come before the thresholds are cleared, and a refusal keeps the dialog open with the old
  // list intact.
  if (!ReadThreshold()) return;
  m_params.thresholds.clear();
  // Reverses the division made in OnInitDialog: 2.5 goes back as 11.5125 when m_lrdiv is 4.605.
  for (double threshold : m_working) m_params.thresholds.push_back(threshold * m_lrdiv);
  // Any index other than 0 counts as continuous, so the result is strictly 0 or 1.
  m_params.continuous = m_continuous_index == 0 ? 0 : 1;
  EndDialog(platform::IDOK);
}
