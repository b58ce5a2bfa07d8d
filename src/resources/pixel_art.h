#pragma once
// Small bitmaps written as text: one character per pixel, one string per row
// of pixels, each character standing for a colour of a palette.

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/resources.h"

namespace resources {

using Palette = std::vector<std::pair<char, platform::ui::Colour>>;

// The pixels of the rows; every row must be as long as the first and every
// character in the palette.
platform::ui::BitmapResource PixelArt(const std::vector<std::string>& rows, const Palette& palette);

// Images of one height side by side, as an image list or a toolbar's strip,
// under an id, with a colour that lets the background show.
platform::ui::BitmapResource SideBySide(int id, const std::vector<platform::ui::BitmapResource>& images,
                                        platform::ui::Colour transparent);

}  // namespace resources
