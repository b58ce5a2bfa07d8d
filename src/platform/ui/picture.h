#pragma once
// A picture: the primitives of one drawing in the order they were drawn, each
// with the canvas state it was drawn with. The recording canvas makes them,
// tests read them, and a backend replays them onto a printer page or a
// clipboard bitmap.

#include <string>
#include <vector>

#include "platform/ui/drawing.h"

namespace platform::ui {

enum class DrawKind {
  kLine,       // points: from, to
  kPolyline,   // points: the vertices
  kRectangle,  // points: top-left, bottom-right; outlined with the pen, filled with the brush
  kFillRect,   // points: top-left, bottom-right; filled with the brush only
  kEllipse,    // points: the bounding box's corners
  kArc,        // points: bounding box corners, start point, end point (counter-clockwise)
  kText,       // points: the text's top-left corner; text
  kBitmap,     // points: the top-left corner; resource: the bitmap's resource id
};

struct DrawOp {
  DrawKind kind = DrawKind::kLine;
  std::vector<Point> points;
  std::string text;
  int resource = 0;
  Pen pen;
  Brush brush;
  Font font;
  Colour text_colour = kBlack;
  Colour background_colour = kWhite;
  BackgroundMode background = BackgroundMode::kOpaque;
  RasterMode raster = RasterMode::kCopy;
  MapMode map_mode = MapMode::kText;
};

struct Picture {
  Size size;  // the drawing surface in device units
  std::vector<DrawOp> ops;
};

}  // namespace platform::ui
