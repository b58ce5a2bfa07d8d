#pragma once
// Pictures in files, without a display: a canvas that renders the window
// model's primitives with cairo into a PNG image or an SVG or PDF page, the
// replay of a recorded picture into such a file, and the reading back of PNG
// images (checks and tests). It draws what the screen backend draws: the
// same pens (stock and user dashes, widths), brushes, fonts (by face, height
// and weight, with the system's sans-serif face where the named one is
// missing; turned text), text backgrounds and the inverting raster mode, and
// it measures text in the faces it draws with.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/picture.h"

namespace platform::cairo {

enum class FileFormat { kPng, kSvg, kPdf };

// The format of a path's extension (".png", ".svg", ".pdf", any case); PNG
// for any other.
FileFormat FormatOfPath(const std::string& path);

// A canvas of a given size whose drawing goes into a file: a PNG image of
// that many pixels on white, or an SVG or PDF page of that many points.
class FileCanvas : public ui::Canvas {
 public:
  FileCanvas(const std::string& path, ui::Size size, FileFormat format);
  ~FileCanvas() override;
  FileCanvas(const FileCanvas&) = delete;
  FileCanvas& operator=(const FileCanvas&) = delete;

  // Draws the primitives of a recorded picture, each with its own state.
  void Replay(const ui::Picture& picture);
  // Writes the file (once); false when it could not be made or written.
  bool Finish();

 protected:
  void Draw(const ui::DrawOp& op) override;
  ui::Size Measure(const ui::Font& font, const std::string& text) override;

 private:
  struct Surface;
  std::unique_ptr<Surface> surface_;
};

// Draws a recorded picture into a file of the picture's size.
bool WritePictureFile(const std::string& path, const ui::Picture& picture, FileFormat format);

// A PNG image read back: its pixels row by row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<ui::Colour> pixels;
  ui::Colour Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // The number of different colours, counted up to `cap`.
  int DistinctColours(int cap = 256) const;
};
std::optional<Image> ReadPng(const std::string& path);

}  // namespace platform::cairo
