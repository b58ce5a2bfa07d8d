/*
 * Turns drawing calls into self-contained DrawOp records. The selected objects and modes live in
 * state_, itself a DrawOp; Op copies it and adds a kind and points, and the virtual Draw receives
 * the result. As each record has its own copy of the state, later selections do not affect earlier
 * drawing.
 */
#include "platform/ui/canvas.h"

#include <utility>

#include "platform/ui/backend.h"

namespace platform::ui {

// Lengths alternate between drawn and blank, so kDashDot is 6 drawn, 2 blank, 1 drawn, 2 blank.
// Styles without a case get an empty list.
std::vector<int> StockDashes(PenStyle style) {
  switch (style) {
    case PenStyle::kDash:
      return {6, 2};
    case PenStyle::kDot:
      return {1, 1};
    case PenStyle::kDashDot:
      return {6, 2, 1, 2};
    case PenStyle::kDashDotDot:
      return {6, 2, 1, 2, 1, 2};
    default:
      return {};
  }
}

Pen DefaultPen() { return Pen{}; }
Brush DefaultBrush() { return Brush{}; }
Font DefaultFont() { return Font{}; }

Canvas::Canvas(Size size, int dots_per_inch_x, int dots_per_inch_y)
    : size_(size), dpi_x_(dots_per_inch_x), dpi_y_(dots_per_inch_y) {
  // Selecting the stock objects here gives the first Select call something to return that can be
  // selected again later.
  state_.pen = DefaultPen();
  state_.brush = DefaultBrush();
  state_.font = DefaultFont();
}

Pen Canvas::SelectPen(const Pen& pen) { return std::exchange(state_.pen, pen); }
Brush Canvas::SelectBrush(const Brush& brush) { return std::exchange(state_.brush, brush); }
Font Canvas::SelectFont(const Font& font) { return std::exchange(state_.font, font); }
Colour Canvas::SetTextColour(Colour colour) { return std::exchange(state_.text_colour, colour); }
Colour Canvas::SetBackgroundColour(Colour colour) {
  return std::exchange(state_.background_colour, colour);
}
BackgroundMode Canvas::SetBackgroundMode(BackgroundMode mode) {
  return std::exchange(state_.background, mode);
}
RasterMode Canvas::SetRasterMode(RasterMode mode) { return std::exchange(state_.raster, mode); }
MapMode Canvas::SetMapMode(MapMode mode) { return std::exchange(state_.map_mode, mode); }

DrawOp Canvas::Op(DrawKind kind, std::vector<Point> points) const {
  // text and resource are never set in state_, so they keep their defaults until TextOut or
  // DrawBitmap fills them in the copy.
  DrawOp op = state_;
  op.kind = kind;
  op.points = std::move(points);
  return op;
}

void Canvas::MoveTo(int x, int y) { position_ = {x, y}; }

void Canvas::LineTo(int x, int y) {
  // Must run before position_ moves, as the line starts there. After MoveTo(0, 0), LineTo(10, 0)
  // and LineTo(10, 5) draw (0,0)-(10,0) and (10,0)-(10,5).
  Draw(Op(DrawKind::kLine, {position_, {x, y}}));
  position_ = {x, y};
}

void Canvas::Polyline(const std::vector<Point>& points) {
  // Fewer than two points draw nothing. The current position is neither used nor moved.
  if (points.size() >= 2) Draw(Op(DrawKind::kPolyline, points));
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  Draw(Op(DrawKind::kRectangle, {{left, top}, {right, bottom}}));
}

void Canvas::FillRect(const Rect& rect, const Brush& brush) {
  DrawOp op = Op(DrawKind::kFillRect, {{rect.left, rect.top}, {rect.right, rect.bottom}});
  // Replaces the brush in this record only; the selected brush stays as it was.
  op.brush = brush;
  Draw(op);
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
  Draw(Op(DrawKind::kEllipse, {{left, top}, {right, bottom}}));
}

void Canvas::Arc(const Rect& box, Point start, Point end) {
  // The order is fixed for whoever implements Draw: two box corners, then the start and end
  // points.
  Draw(Op(DrawKind::kArc, {{box.left, box.top}, {box.right, box.bottom}, start, end}));
}

void Canvas::TextOut(int x, int y, const std::string& text) {
  DrawOp op = Op(DrawKind::kText, {{x, y}});
  op.text = text;
  Draw(op);
}

// Goes through the virtual Measure, so a derived canvas can supply its own metrics.
Size Canvas::TextExtent(const std::string& text) { return Measure(state_.font, text); }

Size Canvas::Measure(const Font& font, const std::string& text) {
  // Only the font and text are passed on; mapping mode and resolution play no part.
  return CurrentBackend().MeasureText(font, text);
}

void Canvas::DrawBitmap(int resource_id, Point at) {
  DrawOp op = Op(DrawKind::kBitmap, {at});
  // The record carries the id, not pixels, so the Draw implementation has to find the bitmap.
  op.resource = resource_id;
  Draw(op);
}

}  // namespace platform::ui
