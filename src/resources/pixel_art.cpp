/*
 * Turns rows of characters into a bitmap through a palette, and joins finished bitmaps into one
 * strip. Both functions store pixels row by row and throw std::invalid_argument on input that does
 * not fit, instead of padding or cropping it.
 */
#include "resources/pixel_art.h"

#include <algorithm>
#include <stdexcept>

namespace resources {

namespace ui = platform::ui;

ui::BitmapResource PixelArt(const std::vector<std::string>& rows, const Palette& palette) {
  ui::BitmapResource bitmap;
  // No rows at all give an empty bitmap of size 0 by 0.
  const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  bitmap.size = {width, static_cast<int>(rows.size())};
  for (const std::string& row : rows) {
    if (static_cast<int>(row.size()) != width)
      throw std::invalid_argument("pixel art rows differ in length: " + row);
    for (char key : row) {
      // The first match wins if a character is listed twice.
      auto entry = std::find_if(palette.begin(), palette.end(),
                                [key](const auto& colour) { return colour.first == key; });
      if (entry == palette.end())
        throw std::invalid_argument(std::string("pixel art colour not in the palette: ") + key);
      bitmap.pixels.push_back(entry->second);
    }
  }
  return bitmap;
}

ui::BitmapResource SideBySide(int id, const std::vector<ui::BitmapResource>& images,
                              ui::Colour transparent) {
  ui::BitmapResource strip;
  strip.id = id;
  strip.transparent = transparent;
  for (const ui::BitmapResource& image : images) {
    // A height of 0 means not yet set, so the first image with a height fixes it for the rest.
    if (strip.size.cy == 0) strip.size.cy = image.size.cy;
    if (image.size.cy != strip.size.cy)
      throw std::invalid_argument("images side by side differ in height");
    strip.size.cx += image.size.cx;
  }
  // Sized before copying because pixels are written out of order: with two images 16 wide, pixel
  // (2, 1) of the second lands at 1 * 32 + 16 + 2 = 50.
  strip.pixels.resize(static_cast<std::size_t>(strip.size.cx) * strip.size.cy);
  int left = 0;
  for (const ui::BitmapResource& image : images) {
    for (int y = 0; y < image.size.cy; ++y)
      for (int x = 0; x < image.size.cx; ++x)
        strip.pixels[static_cast<std::size_t>(y) * strip.size.cx + left + x] = image.At(x, y);
    left += image.size.cx;
  }
  return strip;
}

}  // namespace resources
