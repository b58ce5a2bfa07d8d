// Picture files drawn with cairo: primitives land where they were drawn
// with their pens, brushes and text; a replayed recording gives the same
// image; SVG and PDF pages are written; text is measured in its face.

#include <gtest/gtest.h>

#include <fstream>

#include "../../foundation/scratch_directory.h"
#include "platform/cairo/file_canvas.h"
#include "keeping_canvas.h"

namespace ui = platform::ui;
namespace cairo = platform::cairo;

namespace {

// The PNG test and the SVG and PDF test share this drawing. The first fill covers a whole 200 by
// 100 image, and the pixel checks below rely on these exact coordinates, so change both together.
void DrawSample(ui::Canvas& canvas) {
  canvas.FillRect({0, 0, 200, 100}, {ui::BrushStyle::kSolid, ui::Rgb(229, 229, 229)});
  canvas.SelectPen({ui::PenStyle::kSolid, 1, ui::Rgb(255, 0, 0), {}});
  canvas.MoveTo(10, 20);
  canvas.LineTo(90, 20);
  canvas.SelectPen({ui::PenStyle::kSolid, 3, ui::Rgb(0, 0, 255), {}});
  canvas.MoveTo(150, 10);
  canvas.LineTo(150, 90);
  canvas.SelectPen({ui::PenStyle::kUserDash, 1, ui::kBlack, {5, 3, 1, 3}});
  canvas.Polyline({{10, 90}, {60, 60}, {110, 90}});
  canvas.SelectPen({ui::PenStyle::kSolid, 1, ui::kBlack, {}});
  canvas.SelectBrush({ui::BrushStyle::kSolid, ui::Rgb(0, 160, 0)});
  canvas.Rectangle(20, 40, 60, 70);
  ui::Font font;
  font.face = "Arial";
  font.height = 14;
  canvas.SelectFont(font);
  canvas.SetBackgroundMode(ui::BackgroundMode::kTransparent);
  canvas.TextOut(70, 30, "LOD 2.5");
  // A negative escapement makes the text run downwards from its start at (185, 5). The test looks
  // for it to the left of x 186 and wants nothing dark from 188 on.
  font.escapement = -880;
  canvas.SelectFont(font);
  canvas.TextOut(185, 5, "c1m3");
}

// All three channels must be low, so the sample's red, blue, green and grey do not count and only
// black or nearly black ink does.
bool Dark(ui::Colour c) { return c.red < 100 && c.green < 100 && c.blue < 100; }

// The right and bottom edges are excluded. Searching an area finds text without tying the test to
// the exact shapes of a font's letters.
bool AnyDark(const cairo::Image& image, ui::Rect area) {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (Dark(image.Pixel(x, y))) return true;
  return false;
}

}  // namespace

TEST(FileCanvas, PrimitivesLandWhereTheyWereDrawn) {
  ScratchDirectory folder;
  KeepingCanvas canvas(folder.File("sample.png"), {200, 100});
  DrawSample(canvas);
  ASSERT_TRUE(canvas.Finish());
  std::optional<cairo::Image> image = cairo::ReadPng(folder.File("sample.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 200);
  EXPECT_EQ(image->height, 100);
  EXPECT_EQ(image->Pixel(50, 20), ui::Rgb(255, 0, 0));       // the 1-pixel line
  EXPECT_EQ(image->Pixel(50, 21), ui::Rgb(229, 229, 229));   // and only that row
  // A pen 3 wide centred on x 150 covers columns 149 to 151.
  for (int x : {149, 150, 151}) EXPECT_EQ(image->Pixel(x, 50), ui::Rgb(0, 0, 255)) << x;
  EXPECT_EQ(image->Pixel(40, 55), ui::Rgb(0, 160, 0));       // the rectangle's fill
  EXPECT_EQ(image->Pixel(20, 55), ui::kBlack);               // its outline
  EXPECT_EQ(image->Pixel(5, 5), ui::Rgb(229, 229, 229));
  // No other black shape reaches this area: the outline ends at x 60 and the dashes start at y 60.
  // A dark pixel here must come from the text.
  EXPECT_TRUE(AnyDark(*image, {70, 30, 130, 46}));           // the text below its top-left corner
  EXPECT_FALSE(AnyDark(*image, {70, 10, 130, 29}));
  EXPECT_TRUE(AnyDark(*image, {170, 5, 186, 50}));           // turned text runs down, left of x
  EXPECT_FALSE(AnyDark(*image, {188, 5, 200, 50}));
  // The sample uses five colours: grey, red, blue, black and green. A sixth shows blended edges.
  EXPECT_GT(image->DistinctColours(), 5);

  // The recording replayed gives the same image.
  ASSERT_TRUE(cairo::WritePictureFile(folder.File("replay.png"), canvas.picture,
                                      cairo::FileFormat::kPng));
  std::optional<cairo::Image> replayed = cairo::ReadPng(folder.File("replay.png"));
  ASSERT_TRUE(replayed);
  // The replay has only the recorded operations to go by, so equal pixels mean that each one
  // carried its pen, brush and font.
  EXPECT_EQ(replayed->pixels, image->pixels);
}

TEST(FileCanvas, InvertingTwiceRestoresThePicture) {
  ScratchDirectory folder;
  cairo::FileCanvas canvas(folder.File("invert.png"), {40, 40}, cairo::FileFormat::kPng);
  canvas.SetRasterMode(ui::RasterMode::kInvert);
  // The first pass inverts the white row and the second inverts it back. Each pass needs its own
  // MoveTo because LineTo leaves the position at the line's end.
  for (int pass = 0; pass < 2; ++pass) {
    canvas.MoveTo(0, 20);
    canvas.LineTo(40, 20);
  }
  canvas.SetRasterMode(ui::RasterMode::kCopy);
  canvas.TextOut(2, 2, "caf\xe9");  // Latin-1 text is drawn too and breaks nothing
  // A lone 0xE9 byte is not valid UTF-8, and a cairo context given such text goes into an error
  // state and ignores later drawing. This line turning up black shows that the canvas still draws.
  canvas.MoveTo(0, 30);
  canvas.LineTo(40, 30);
  ASSERT_TRUE(canvas.Finish());
  std::optional<cairo::Image> image = cairo::ReadPng(folder.File("invert.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Pixel(20, 20), ui::kWhite);
  EXPECT_EQ(image->Pixel(20, 30), ui::kBlack);
}

TEST(FileCanvas, PagesAsSvgAndPdf) {
  ScratchDirectory folder;
  // The capital extension checks that the format is chosen without regard to case.
  for (const char* name : {"page.svg", "page.PDF"}) {
    const std::string path = folder.File(name);
    cairo::FileCanvas canvas(path, {300, 200}, cairo::FormatOfPath(path));
    DrawSample(canvas);
    ASSERT_TRUE(canvas.Finish()) << name;
  }
  EXPECT_NE(folder.Read("page.svg").find("<svg"), std::string::npos);
  EXPECT_EQ(folder.Read("page.PDF").substr(0, 5), "%PDF-");
  EXPECT_EQ(cairo::FormatOfPath("a.png"), cairo::FileFormat::kPng);
  EXPECT_EQ(cairo::FormatOfPath("a.qrt"), cairo::FileFormat::kPng);
}

TEST(FileCanvas, MeasuresTextInItsFaceAndReportsFilesItCannotWrite) {
  ScratchDirectory folder;
  // The folder "missing" does not exist, yet the canvas can be built and can measure text. The
  // failure shows only when Finish returns false.
  cairo::FileCanvas canvas(folder.File("missing/folder.png"), {10, 10}, cairo::FileFormat::kPng);
  ui::Font font;
  font.face = "A face nobody has";
  font.height = 20;
  canvas.SelectFont(font);
  const ui::Size short_text = canvas.TextExtent("12");
  const ui::Size long_text = canvas.TextExtent("12345678");
  EXPECT_GT(short_text.cx, 0);
  // Eight digits against two should be about four times as wide; asking for more than three leaves
  // room for rounding.
  EXPECT_GT(long_text.cx, 3 * short_text.cx);
  EXPECT_GE(short_text.cy, 20);
  font.height = 40;
  canvas.SelectFont(font);
  EXPECT_GT(canvas.TextExtent("12").cx, short_text.cx);
  EXPECT_FALSE(canvas.Finish());
  EXPECT_FALSE(cairo::ReadPng(folder.File("nothing.png")));
}
