#pragma once
// The drawing vocabulary shared by the window model, the canvases and the
// backends: colours, points and rectangles, and the pens, brushes and fonts a
// canvas can select. Plain values, so a backend can keep and compare them.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

constexpr Colour Rgb(int red, int green, int blue) {
  return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
          static_cast<std::uint8_t>(blue)};
}

inline constexpr Colour kBlack = Rgb(0, 0, 0);
inline constexpr Colour kWhite = Rgb(255, 255, 255);

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Left, top, right and bottom edges; right and bottom lie outside.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class PenStyle { kSolid, kDash, kDot, kDashDot, kDashDotDot, kNull, kUserDash };

// A pen; a user-dash pen holds its dash and gap lengths in `dashes`.
struct Pen {
  PenStyle style = PenStyle::kSolid;
  int width = 1;
  Colour colour = kBlack;
  std::vector<int> dashes;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// The dash pattern of a stock pen style (dash, dot, dash-dot, dash-dot-dot)
// in pen widths, as the original platform draws them; empty for the others.
std::vector<int> StockDashes(PenStyle style);

enum class BrushStyle { kSolid, kNull };

struct Brush {
  BrushStyle style = BrushStyle::kSolid;
  Colour colour = kWhite;
  friend bool operator==(const Brush&, const Brush&) = default;
};

// Font weights.
inline constexpr int kWeightLight = 300;
inline constexpr int kWeightNormal = 400;
inline constexpr int kWeightSemibold = 600;
inline constexpr int kWeightBold = 700;

// A font request: a height or width of 0 lets the device choose; the
// escapement turns the text in tenths of a degree, counter-clockwise.
struct Font {
  std::string face = "System";
  int height = 0;
  int width = 0;
  int weight = kWeightNormal;
  bool italic = false;
  bool underline = false;
  int escapement = 0;
  friend bool operator==(const Font&, const Font&) = default;
};

// How text fills the background of its cell.
enum class BackgroundMode { kOpaque, kTransparent };

// kInvert inverts the pixels under a line (crosshairs: drawing twice erases);
// a backend that cannot invert draws such lines as an overlay of its own.
enum class RasterMode { kCopy, kInvert };

// Logical coordinates: kText is pixels with y down; kTwips is 1/1440 inch
// with y up (a page's points have negative y).
enum class MapMode { kText, kTwips };

inline constexpr int kTwipsPerInch = 1440;

}  // namespace platform::ui
