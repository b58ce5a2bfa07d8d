/*
 * Renders recorded drawing operations with cairo into a PNG, SVG or PDF file, and reads PNG files
 * back into pixels. FileCanvas owns a Surface that holds the cairo handles; Draw sends each
 * operation to it, where points become device units and the operation's own pen, brush or font is
 * selected. Finish completes the file and turns later drawing into a no-op; the destructor calls
 * it too. Cairo keeps an error as a status instead of reporting it at once, so a failure silently
 * stops drawing and shows as false from Finish.
 */
#include "platform/cairo/file_canvas.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <numbers>
#include <set>

namespace platform::cairo {

namespace {

// Faces that stand for the platform's default font.
bool IsDefaultFace(const std::string& face) {
  return face.empty() || face == "System" || face == "MS Shell Dlg" || face == "MS Sans Serif";
}

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many continuation bytes follow: 0xC3 has the bit form 110xxxxx and
    // gives 1, while 0xA9, itself a continuation byte, gives -1.
    const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2
                                   : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return false;
    for (int k = 1; k <= extra; ++k)
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
        return false;
    i += extra + 1;
  }
  return true;
}

// Text as UTF-8: bytes that are not UTF-8 already are taken as Latin-1.
std::string Utf8(const std::string& text) {
  // The choice holds for the whole text: one byte that does not fit makes every byte from 0x80 up
  // convert singly.
  if (IsUtf8(text)) return text;
  std::string converted;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      converted.push_back(ch);
    } else {
      // A Latin-1 byte equals its code point, which is split into two bytes: 0xE9 becomes 0xC3
      // 0xA9.
      converted.push_back(static_cast<char>(0xC0 | (c >> 6)));
      converted.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return converted;
}

// The font caches that cairo and fontconfig keep are released when the
// process ends, so that leak checkers see only the program's own memory.
void ReleaseFontCachesAtExit() {
  // A local static is initialised once, so many canvases register a single exit handler.
  static const bool registered = [] {
    std::atexit([] {
      // Cairo's font caches refer to fontconfig objects, so cairo has to let go first.
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

void SetColour(cairo_t* cr, ui::Colour colour) {
  cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

}  // namespace

FileFormat FormatOfPath(const std::string& path) {
  // The last four characters decide, so "a.jpeg" compares "jpeg" and falls to PNG, as does a
  // shorter path.
  std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".svg") return FileFormat::kSvg;
  if (extension == ".pdf") return FileFormat::kPdf;
  return FileFormat::kPng;
}

struct FileCanvas::Surface {
  std::string path;
  FileFormat format = FileFormat::kPng;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int dpi_x = 96;
  int dpi_y = 96;
  bool finished = false;
  bool written = false;

  ~Surface() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
  }

  bool Ok() const {
    // After a failure cairo hands out objects in an error state, not null pointers, so the
    // statuses have to be asked.
    return cr != nullptr && cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  }

  double Scale(ui::MapMode mode) const {
    // Lengths use the vertical resolution: at 96 dpi and 1440 twips to the inch, a font height of
    // 240 twips is 16 pixels.
    return mode == ui::MapMode::kTwips ? static_cast<double>(dpi_y) / ui::kTwipsPerInch : 1.0;
  }

  // A point in device units; twips grow upwards.
  std::pair<double, double> Device(ui::Point point, ui::MapMode mode) const {
    if (mode != ui::MapMode::kTwips) return {point.x, point.y};
    return {point.x * static_cast<double>(dpi_x) / ui::kTwipsPerInch,
            -point.y * static_cast<double>(dpi_y) / ui::kTwipsPerInch};
  }

  // Selects the pen; false for a null pen (nothing to stroke). A line of
  // odd width is centred on pixel centres, as on screen.
  bool SelectPen(const ui::DrawOp& op, double& offset) {
    const ui::Pen& pen = op.pen;
    if (pen.style == ui::PenStyle::kNull) return false;
    // Whole pixels and at least 1, so a pen of width 0 still draws a thin line.
    const double width = std::max(1.0, std::round(pen.width * Scale(op.map_mode)));
    cairo_set_line_width(cr, width);
    // A 1-pixel line at x = 10 would straddle columns 9 and 10 and blur; shifted to 10.5 it fills
    // column 10 exactly. A 2-pixel line at 10 already fills both columns.
    offset = static_cast<int>(width) % 2 == 1 ? 0.5 : 0.0;
    std::vector<double> dashes;
    if (pen.style == ui::PenStyle::kUserDash) {
      // User dashes are taken in device units whatever the pen width, while stock dashes grow with
      // it. The minimum of 1 matters: cairo puts the context into an error state for negative or
      // all-zero dashes, which would end all drawing.
      for (int length : pen.dashes) dashes.push_back(std::max(1, length));
    } else {
      for (int length : ui::StockDashes(pen.style)) dashes.push_back(length * width);
    }
    cairo_set_dash(cr, dashes.empty() ? nullptr : dashes.data(), static_cast<int>(dashes.size()), 0);
    // Square caps lengthen each dash by half the width at both ends and would eat into the gaps,
    // so dashed pens use butt caps.
    cairo_set_line_cap(cr, dashes.empty() ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetPaint(pen.colour, op.raster);
    return true;
  }

  void SetPaint(ui::Colour colour, ui::RasterMode raster) {
    if (raster == ui::RasterMode::kInvert) {
      // The difference from white inverts each channel: 200 becomes 55, and drawing the same shape
      // again brings back 200.
      cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
      SetColour(cr, ui::kWhite);
    } else {
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      SetColour(cr, colour);
    }
  }

  void SelectFont(const ui::Font& font, ui::MapMode mode) {
    const std::string face = IsDefaultFace(font.face) ? "sans-serif" : font.face;
    cairo_select_font_face(cr, face.c_str(),
                           font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           font.weight >= ui::kWeightSemibold ? CAIRO_FONT_WEIGHT_BOLD
                                                              : CAIRO_FONT_WEIGHT_NORMAL);
    // The sign of the height is ignored, so -16 and 16 give the same size; 0 selects 13 pixels.
    const double pixels = font.height != 0 ? std::abs(font.height) * Scale(mode) : 13.0;
    cairo_set_font_size(cr, std::max(1.0, pixels));
  }

  void Stroke(const ui::DrawOp& op) {
    double offset = 0.0;
    if (!SelectPen(op, offset)) {
      // The path must go even without a pen, or it would become part of the next shape drawn.
      cairo_new_path(cr);
      return;
    }
    cairo_stroke(cr);
  }

  void Line(const ui::DrawOp& op) {
    double offset = 0.0;
    if (!SelectPen(op, offset)) return;
    bool first = true;
    for (ui::Point point : op.points) {
      auto [x, y] = Device(point, op.map_mode);
      if (first) cairo_move_to(cr, x + offset, y + offset);
      else cairo_line_to(cr, x + offset, y + offset);
      first = false;
    }
    cairo_stroke(cr);
  }

  void Box(const ui::DrawOp& op) {
    auto [left, top] = Device(op.points[0], op.map_mode);
    auto [right, bottom] = Device(op.points[1], op.map_mode);
    // Corners may come in either order, and twips flip the vertical one: y from 0 to 1440 turns
    // into 0 to -96 at 96 dpi.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (op.brush.style != ui::BrushStyle::kNull) {
      SetPaint(op.brush.colour, op.raster);
      cairo_rectangle(cr, left, top, right - left, bottom - top);
      cairo_fill(cr);
    }
    if (op.kind == ui::DrawKind::kFillRect) return;
    // With a 1-pixel pen, a box from 0 to 10 is stroked along 0.5 and 9.5, so the outline covers
    // pixels 0 to 9, just as the fill does.
    double offset = 0.0;
    if (!SelectPen(op, offset)) return;
    // The outline lies inside the box.
    cairo_rectangle(cr, left + offset, top + offset, std::max(0.0, right - left - 1.0),
                    std::max(0.0, bottom - top - 1.0));
    cairo_stroke(cr);
  }

  // The path of the ellipse in a box, or of its arc counter-clockwise (on
  // screen) from the ray towards `start` to the ray towards `end`.
  void EllipsePath(const ui::DrawOp& op, bool arc) {
    auto [left, top] = Device(op.points[0], op.map_mode);
    auto [right, bottom] = Device(op.points[1], op.map_mode);
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    // A flat box would give a radius of 0, and scaling by 0 puts the cairo context into an error
    // state.
    const double rx = std::max(0.5, std::fabs(right - left) / 2.0);
    const double ry = std::max(0.5, std::fabs(bottom - top) / 2.0);
    // The scale turns a unit circle into the ellipse. Restoring drops the scale but keeps the
    // path, so the pen is later stroked with an even width.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    if (arc) {
      auto angle = [&](ui::Point point) {
        auto [x, y] = Device(point, op.map_mode);
        // Dividing by the radii gives the angle on the unit circle: with radii 20 and 10, a point
        // 20 right of and 10 below the centre lies at 45 degrees.
        return std::atan2((y - cy) / ry, (x - cx) / rx);
      };
      // With y pointing down, growing angles turn clockwise on screen, so counter-clockwise needs
      // the negative arc.
      cairo_arc_negative(cr, 0, 0, 1, angle(op.points[2]), angle(op.points[3]));
    } else {
      cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    }
    cairo_restore(cr);
  }

  void Ellipse(const ui::DrawOp& op) {
    EllipsePath(op, false);
    if (op.brush.style != ui::BrushStyle::kNull) {
      SetPaint(op.brush.colour, op.raster);
      // Keeps the path for Stroke, which then uses it up or clears it.
      cairo_fill_preserve(cr);
    }
    Stroke(op);
  }

  void Arc(const ui::DrawOp& op) {
    EllipsePath(op, true);
    Stroke(op);
  }

  void Text(const ui::DrawOp& op) {
    SelectFont(op.font, op.map_mode);
    const std::string text = Utf8(op.text);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    auto [x, y] = Device(op.points[0], op.map_mode);
    // The origin moves to the text's upper left corner before turning, so background, glyphs and
    // underline turn together about that point. An escapement of 900 is 90 degrees and makes the
    // text run upwards.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The escapement turns counter-clockwise; y points down.
    cairo_rotate(cr, -op.font.escapement / 10.0 * std::numbers::pi / 180.0);
    if (op.background == ui::BackgroundMode::kOpaque) {
      SetPaint(op.background_colour, op.raster);
      cairo_rectangle(cr, 0, 0, extents.x_advance, font.ascent + font.descent);
      cairo_fill(cr);
    }
    SetPaint(op.text_colour, op.raster);
    // Cairo places text by its baseline, which lies one ascent below the top.
    cairo_move_to(cr, 0, font.ascent);
    cairo_show_text(cr, text.c_str());
    if (op.font.underline) {
      cairo_set_line_width(cr, 1.0);
      // Dashes of an earlier pen stay in the context and would break up the underline.
      cairo_set_dash(cr, nullptr, 0, 0);
      cairo_move_to(cr, 0, font.ascent + 1.5);
      cairo_line_to(cr, extents.x_advance, font.ascent + 1.5);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
};

FileCanvas::FileCanvas(const std::string& path, ui::Size size, FileFormat format)
    : ui::Canvas(size), surface_(std::make_unique<Surface>()) {
  ReleaseFontCachesAtExit();
  Surface& s = *surface_;
  s.path = path;
  s.format = format;
  const int width = std::max(1, size.cx);
  const int height = std::max(1, size.cy);
  switch (format) {
    case FileFormat::kPng:
      s.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
      break;
    case FileFormat::kSvg:
      // SVG and PDF surfaces are tied to the path from here on, while a PNG stays in memory until
      // Finish writes it.
      s.surface = cairo_svg_surface_create(path.c_str(), width, height);
      break;
    case FileFormat::kPdf:
      s.surface = cairo_pdf_surface_create(path.c_str(), width, height);
      break;
  }
  s.cr = cairo_create(s.surface);
  if (format == FileFormat::kPng) {
    // A new RGB24 image starts out black, so the white ground has to be painted.
    cairo_set_source_rgb(s.cr, 1, 1, 1);
    cairo_paint(s.cr);
  }
}

FileCanvas::~FileCanvas() { Finish(); }

bool FileCanvas::Finish() {
  Surface& s = *surface_;
  if (s.finished) return s.written;
  // Set before the check, so a failed canvas stays failed and later calls, the destructor's
  // included, return the same answer.
  s.finished = true;
  if (!s.Ok()) return false;
  cairo_surface_flush(s.surface);
  if (s.format == FileFormat::kPng) {
    s.written = cairo_surface_write_to_png(s.surface, s.path.c_str()) == CAIRO_STATUS_SUCCESS;
  } else {
    cairo_surface_finish(s.surface);
    // Finishing writes the end of the document, so the status is read after it to catch write
    // errors.
    s.written = cairo_surface_status(s.surface) == CAIRO_STATUS_SUCCESS;
  }
  return s.written;
}

void FileCanvas::Draw(const ui::DrawOp& op) {
  Surface& s = *surface_;
  if (s.finished || !s.Ok()) return;
  switch (op.kind) {
    case ui::DrawKind::kLine:
    case ui::DrawKind::kPolyline:
      s.Line(op);
      break;
    case ui::DrawKind::kRectangle:
    case ui::DrawKind::kFillRect:
      s.Box(op);
      break;
    case ui::DrawKind::kEllipse:
      s.Ellipse(op);
      break;
    case ui::DrawKind::kArc:
      s.Arc(op);
      break;
    case ui::DrawKind::kText:
      s.Text(op);
      break;
    case ui::DrawKind::kBitmap:
      break;  // the program ships no bitmap images
  }
  // Leaves no difference operator behind after an inverting operation.
  cairo_set_operator(s.cr, CAIRO_OPERATOR_OVER);
}

ui::Size FileCanvas::Measure(const ui::Font& font, const std::string& text) {
  Surface& s = *surface_;
  if (!s.Ok()) return {};
  // Text mode has a scale of 1, so the font height counts as pixels; both results are rounded up
  // so that the text fits.
  s.SelectFont(font, ui::MapMode::kText);
  cairo_font_extents_t metrics;
  cairo_font_extents(s.cr, &metrics);
  cairo_text_extents_t extents;
  cairo_text_extents(s.cr, Utf8(text).c_str(), &extents);
  return {static_cast<int>(std::ceil(extents.x_advance)),
          static_cast<int>(std::ceil(metrics.ascent + metrics.descent))};
}

void FileCanvas::Replay(const ui::Picture& picture) {
  for (const ui::DrawOp& op : picture.ops) Draw(op);
}

bool WritePictureFile(const std::string& path, const ui::Picture& picture, FileFormat format) {
  FileCanvas canvas(path, picture.size, format);
  canvas.Replay(picture);
  // Called here for its result, which the destructor could not return.
  return canvas.Finish();
}

int Image::DistinctColours(int cap) const {
  std::set<std::uint32_t> seen;
  for (ui::Colour c : pixels) {
    seen.insert((static_cast<std::uint32_t>(c.red) << 16) | (c.green << 8) | c.blue);
    // Stops early, so a result equal to cap means that many colours or more.
    if (static_cast<int>(seen.size()) >= cap) break;
  }
  return static_cast<int>(seen.size());
}

std::optional<Image> ReadPng(const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  // Loaded images may differ in pixel format, so all are painted onto white RGB24: one layout to
  // read, with transparent parts blended into white.
  cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                                    cairo_image_surface_get_width(surface),
                                                    cairo_image_surface_get_height(surface));
  cairo_t* cr = cairo_create(rgb);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(rgb);
  Image image;
  image.width = cairo_image_surface_get_width(rgb);
  image.height = cairo_image_surface_get_height(rgb);
  // Rows can be padded, so each starts at a multiple of the stride, not of 4 * width.
  const int stride = cairo_image_surface_get_stride(rgb);
  const unsigned char* data = cairo_image_surface_get_data(rgb);
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t pixel = 0;
      // A pixel is a 32-bit word in the machine's byte order, so it is copied whole and split by
      // shifts: 0x00FF8000 gives red 255, green 128, blue 0.
      std::copy_n(data + static_cast<std::size_t>(y) * stride + 4 * x, 4,
                  reinterpret_cast<unsigned char*>(&pixel));
      image.pixels.push_back(ui::Rgb((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
    }
  // The data pointer belongs to this surface, so it is released only after the last pixel is
  // copied.
  cairo_surface_destroy(rgb);
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace platform::cairo
