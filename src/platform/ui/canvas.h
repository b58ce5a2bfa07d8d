#pragma once
// A drawing surface with the state of a device context: the selected pen,
// brush and font, text colours and background mode, raster and mapping
// modes, and the current position. Selecting returns what was selected, so
// code can restore it; drawing with a pen it never selected keeps the one
// selected before. Every primitive is handed to Draw with the state it was
// drawn with; a recording canvas keeps them, a backend's canvas renders them.

#include <string>
#include <vector>

#include "platform/ui/drawing.h"
#include "platform/ui/picture.h"

namespace platform::ui {

class Canvas {
 public:
  explicit Canvas(Size size, int dots_per_inch_x = 96, int dots_per_inch_y = 96);
  virtual ~Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Size DeviceSize() const { return size_; }
  int DotsPerInchX() const { return dpi_x_; }
  int DotsPerInchY() const { return dpi_y_; }

  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  Font SelectFont(const Font& font);
  const Pen& CurrentPen() const { return state_.pen; }
  const Brush& CurrentBrush() const { return state_.brush; }
  const Font& CurrentFont() const { return state_.font; }
  Colour SetTextColour(Colour colour);
  Colour SetBackgroundColour(Colour colour);
  BackgroundMode SetBackgroundMode(BackgroundMode mode);
  RasterMode SetRasterMode(RasterMode mode);
  MapMode SetMapMode(MapMode mode);

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  Point CurrentPosition() const { return position_; }
  void Polyline(const std::vector<Point>& points);
  void Rectangle(int left, int top, int right, int bottom);
  void FillRect(const Rect& rect, const Brush& brush);
  void Ellipse(int left, int top, int right, int bottom);
  // An arc of the ellipse in `box`, counter-clockwise from the ray towards
  // `start` to the ray towards `end`.
  void Arc(const Rect& box, Point start, Point end);
  void TextOut(int x, int y, const std::string& text);
  // The extent of a text in the selected font.
  Size TextExtent(const std::string& text);
  // Copies a bitmap resource unscaled with its top-left corner at `at`.
  void DrawBitmap(int resource_id, Point at);

 protected:
  virtual void Draw(const DrawOp& op) = 0;
  // The backend's text metrics; a device canvas may measure itself.
  virtual Size Measure(const Font& font, const std::string& text);

 private:
  DrawOp Op(DrawKind kind, std::vector<Point> points) const;

  Size size_;
  int dpi_x_;
  int dpi_y_;
  DrawOp state_;  // the selected objects and modes
  Point position_;
};

// The stock objects a device context starts with.
Pen DefaultPen();     // solid black, 1 unit
Brush DefaultBrush();  // solid white
Font DefaultFont();

}  // namespace platform::ui
