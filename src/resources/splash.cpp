// The splash window's picture: a likelihood profile over a chromosome with
// its threshold line and marker ticks on a dark blue ground. The window
// writes the program's facts over the upper half.

#include <algorithm>
#include <cmath>

#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace resources {

namespace {

namespace ui = platform::ui;

constexpr int kWidth = 440;
constexpr int kHeight = 240;
constexpr int kAxisY = 216;
constexpr int kLeft = 20;
constexpr int kRight = 420;

ui::Colour Blend(ui::Colour from, ui::Colour to, double t) {
  auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return ui::Rgb(mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue));
}

// The profile's height above the axis at x: three peaks of different size.
double Profile(int x) {
  auto peak = [x](double centre, double width, double height) {
    double z = (x - centre) / width;
    return height * std::exp(-z * z);
  };
  return peak(130, 22, 70) + peak(300, 30, 45) + peak(380, 12, 18) + 6 + 5 * std::sin(x / 9.0);
}

ui::BitmapResource SplashPicture() {
  ui::BitmapResource bitmap;
  bitmap.id = kSplashBitmap;
  bitmap.size = {kWidth, kHeight};
  bitmap.pixels.resize(kWidth * kHeight);
  auto set = [&bitmap](int x, int y, ui::Colour colour) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) bitmap.pixels[y * kWidth + x] = colour;
  };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      set(x, y, Blend(ui::Rgb(18, 40, 82), ui::Rgb(10, 92, 112), static_cast<double>(y) / kHeight));
  const ui::Colour axis = ui::Rgb(200, 200, 220);
  for (int x = kLeft; x <= kRight; ++x) set(x, kAxisY, axis);
  for (int x = kLeft; x <= kRight; x += 25)
    for (int y = kAxisY; y < kAxisY + 5; ++y) set(x, y, axis);
  const int threshold = kAxisY - 40;
  for (int x = kLeft; x <= kRight; ++x)
    if ((x - kLeft) % 13 < 8) set(x, threshold, ui::Rgb(230, 120, 120));
  // The curve, two pixels thick, each column joined to the one before.
  int previous = kAxisY - static_cast<int>(std::lround(Profile(kLeft)));
  for (int x = kLeft; x <= kRight; ++x) {
    const int y = kAxisY - static_cast<int>(std::lround(Profile(x)));
    for (int row = std::min(y, previous); row <= std::max(y, previous); ++row) {
      set(x, row, ui::Rgb(255, 200, 80));
      set(x, row + 1, ui::Rgb(255, 200, 80));
    }
    previous = y;
  }
  return bitmap;
}

}  // namespace

void RegisterSplash() { ui::AppResources().Add(SplashPicture()); }

}  // namespace resources
