// Tracing the graph with the mouse: the readout of the point under the
// pointer, the crosshair, and the marks placed by double clicks.

#include "foundation/format_text.h"
#include "platform/ui/canvas.h"
#include "results/graphs/result_graph_display.h"

namespace ui = platform::ui;

namespace {

// The readout's place: seven eighths across, 9 pixels below the top.
constexpr int kReadoutTop = 9;

}  // namespace

bool ResultGraphDisplay::AddTraceMark(int x, int y) {
  int chromosome = 0;
  const double position = XToPosition(x, chromosome);
  if (m_nmarks >= kTraceMarkCapacity - 1 || position < 0.0) return false;
  double value = YToValue(y);
  int in_profile = 1;
  if (value < 0.0) {
    // Below the profile window: an effect, kept as it reads.
    value = YToEffect(y);
    in_profile = 0;
  } else {
    value *= m_lrdiv;  // profile values are kept as LRs
  }
  m_markpos[m_nmarks] = position;
  m_markchrom[m_nmarks] = chromosome;
  m_markval[m_nmarks] = value;
  m_markinlod[m_nmarks] = in_profile;
  ++m_nmarks;
  return true;
}

std::string ResultGraphDisplay::TraceReadout(int x, int y) const {
  int chromosome = 0;
  const double position = std::max(0.0, XToPosition(x, chromosome));
  double value = YToValue(y);
  if (value < 0.0) value = YToEffect(y);
  return FormatText(" %2d,%5.1f,%6.2f ", chromosome + 1, position, value);
}

void ResultGraphDisplay::DrawTraceOverlay(ui::Canvas& canvas, ui::Point pointer,
                                          ui::Size client) const {
  if (m_hairs == 1) {
    const ui::RasterMode previous = canvas.SetRasterMode(ui::RasterMode::kInvert);
    canvas.SelectPen(m_thinpen);
    canvas.MoveTo(0, pointer.y);
    canvas.LineTo(client.cx, pointer.y);
    canvas.MoveTo(pointer.x, kToolbarStrip);
    canvas.LineTo(pointer.x, client.cy);
    canvas.SetRasterMode(previous);
  }
  const ui::Font previous = canvas.SelectFont(FitFontToCell(canvas, ArialFont(FontH(), CharW())));
  const ui::BackgroundMode mode = canvas.SetBackgroundMode(ui::BackgroundMode::kOpaque);
  const ui::Colour background = canvas.SetBackgroundColour(ui::kWhite);
  canvas.TextOut(client.cx * 7 / 8, kReadoutTop, TraceReadout(pointer.x, pointer.y));
  canvas.SetBackgroundColour(background);
  canvas.SetBackgroundMode(mode);
  canvas.SelectFont(previous);
}
