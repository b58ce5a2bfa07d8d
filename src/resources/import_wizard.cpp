// The import wizard: its first page (the source format), its second page
// (the files, the new file's name and folder) and the pictures at their left.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

namespace ui = platform::ui;
using ui::ControlKind;
using ui::DialogTemplate;
using L = TemplateLayout;
namespace style = platform::ui::style;

// The pictures' size in pixels, and the area that holds them in dialog
// units (wide enough for the pixels at the usual dialog fonts).
constexpr int kPictureWidth = 129;
constexpr int kPictureHeight = 226;
// Dialog units scale with the font: a horizontal unit is a quarter of the average character width,
// a vertical one an eighth of the height. With characters 7 by 13 pixels the area is 74 * 7 / 4 =
// 129.5 by 140 * 13 / 8 = 227.5 pixels, just enough for 129 by 226. A larger picture needs a
// larger area.
constexpr int kPictureAreaWidth = 74;
constexpr int kPictureAreaHeight = 140;
// Both pages use this id for their drawing area.
constexpr int kPictureId = 1000;

// A picture drawn pixel by pixel.
class Picture {
 public:
  // Gives the bitmap its full size and paints the background, a gradient from top to bottom.
  // Shapes drawn later cover it, and each other, in the order of the calls.
  explicit Picture(int id) {
    bitmap_.id = id;
    bitmap_.size = {kPictureWidth, kPictureHeight};
    // Pixels lie row after row, so (x, y) is at y * 129 + x. All 29154 must exist before the first
    // Fill, which indexes them directly.
    bitmap_.pixels.resize(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
    const ui::Colour top = ui::Rgb(18, 40, 82), bottom = ui::Rgb(10, 92, 112);
    for (int y = 0; y < kPictureHeight; ++y) {
      // Blends each colour channel by the row's share of the height. Halfway down, at y = 113, t
      // is 0.5 and the colour is (14, 66, 97).
      const double t = static_cast<double>(y) / kPictureHeight;
      const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
      Fill(0, y, kPictureWidth, 1,
           ui::Rgb(mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue)));
    }
  }
  // The one place that writes pixels; the other shapes are built from it. It clips the rectangle
  // to the picture, so a shape may reach over an edge, and a width or height of zero or less draws
  // nothing.
  void Fill(int x, int y, int width, int height, ui::Colour colour) {
    for (int row = std::max(y, 0); row < std::min(y + height, kPictureHeight); ++row)
      for (int col = std::max(x, 0); col < std::min(x + width, kPictureWidth); ++col)
        bitmap_.pixels[static_cast<std::size_t>(row) * kPictureWidth + col] = colour;
  }
  // A chromosome: a bar with rounded ends and marker bands.
  void Chromosome(int x, int y, int height, ui::Colour body, ui::Colour band) {
    constexpr int kWidth = 12;
    for (int row = 0; row < height; ++row) {
      // The distance to the nearer end of the bar. The outermost row is inset by 3 pixels on each
      // side, the next by 2, then 1, which gives widths of 6, 8 and 10 before the full 12.
      const int end = std::min(row, height - 1 - row);
      const int inset = end < 3 ? 3 - end : 0;
      Fill(x + inset, y + row, kWidth - 2 * inset, 1, body);
    }
    // Bands are 2 pixels high and 11 apart, and stop short of the rounded end. A bar of height 80
    // gets them at rows 9, 20, 31, 42, 53 and 64.
    for (int row = 9; row < height - 6; row += 11) Fill(x + 1, y + row, kWidth - 2, 2, band);
  }
  // A sheet of paper with lines of text.
  void Sheet(int x, int y, int width, int height) {
    Fill(x, y, width, height, ui::Rgb(236, 240, 244));
    // The darker square in the upper right corner stands for a folded corner.
    Fill(x + width - 8, y, 8, 8, ui::Rgb(180, 196, 210));
    // The line's length depends on its row in the picture, not on the sheet. Steps of 7 raise row
    // / 7 by one each time, so lines are shortened by 0, 6 or 12 pixels in turn. For the sheet at
    // (14, 16), 44 wide, the rows 28, 35 and 42 get lines of 26, 20 and 32 pixels.
    for (int row = y + 12; row < y + height - 6; row += 7)
      Fill(x + 6, row, width - 12 - (row / 7 % 3) * 6, 2, ui::Rgb(110, 130, 160));
  }
  // An arrow pointing down.
  void ArrowDown(int x, int y, ui::Colour colour) {
    // x is the centre line and y the top. The shaft is 7 wide and 14 high; the head below it
    // narrows from 19 pixels to 3 over 9 rows, so the arrow is 23 pixels high.
    Fill(x - 3, y, 7, 14, colour);
    for (int row = 0; row < 9; ++row) Fill(x - 9 + row, y + 14 + row, 19 - 2 * row, 1, colour);
  }
  // Moves the bitmap out, so this must be the last call on a picture.
  ui::BitmapResource Take() { return std::move(bitmap_); }

 private:
  ui::BitmapResource bitmap_;
};

const ui::Colour kBody = ui::Rgb(255, 200, 80);
const ui::Colour kBand = ui::Rgb(200, 110, 40);
const ui::Colour kArrow = ui::Rgb(230, 120, 120);

// Files of other programs becoming chromosomes.
ui::BitmapResource FormatPicture() {
  // From top to bottom: the sheets end above row 88, the arrow takes rows 98 to 120, and the bars
  // start at 128 or lower. The arrow and the three bars are centred on x = 64, the middle column.
  Picture picture(kImportPage1Bitmap);
  picture.Sheet(14, 16, 44, 58);
  picture.Sheet(70, 30, 44, 58);
  picture.ArrowDown(64, 98, kArrow);
  picture.Chromosome(28, 132, 80, kBody, kBand);
  picture.Chromosome(58, 140, 64, kBody, kBand);
  picture.Chromosome(88, 128, 84, kBody, kBand);
  return picture.Take();
}

// Chromosomes going into the new source file.
ui::BitmapResource FilesPicture() {
  Picture picture(kImportPage2Bitmap);
  picture.Chromosome(24, 14, 72, kBody, kBand);
  picture.Chromosome(58, 22, 60, kBody, kBand);
  picture.Chromosome(92, 12, 76, kBody, kBand);
  picture.ArrowDown(64, 104, kArrow);
  picture.Sheet(30, 140, 70, 72);
  return picture.Take();
}

constexpr int kPathWidth = 190;
constexpr int kImportButtonWidth = 66;

// Builds the page with the picture at the left and the formats at the right, then reorders the
// finished controls.
DialogTemplate FormatPage() {
  L page(kImportFilePage1, "Source Data Import -- Step 1 of 2", style::kChild);
  page.Area(ControlKind::kDrawingArea, kPictureId, kPictureAreaWidth, kPictureAreaHeight);
  page.Column()
      .Group(-1, "Select the format of the source data to import")
      .Radio(1034, "QTL veltrixian INP format (*.inp, *.inp)", style::kGroup | style::kTabStop)
      .Row()
      .Gap(10)
      .Static(-1, "This option can infer linkage map from cross data file. ")
      .Row()
      .Radio(1035, "QTL veltrixian OUT format (*.map, *.cro)")
      .Row()
      .Radio(1036, "MapMaker / QTL format (*.map or *mps, *.raw)")
      .Row()
      .Radio(1037, "Microsoft Excel format (*.xls)")
      .Row()
      .Radio(1038, "EQTL Data Files (*.map, *.txt, *.cro)", style::kDisabled)
      .Row()
      .Radio(1039, "Microsoft CSV format (*.csv)")
      .EndGroup()
      .EndColumn();
  // The note under the first radio button comes after the last one among
  // the controls, so that the six radio buttons stay one group.
  DialogTemplate built = page.Build();
  // Moves the note to the end and keeps the order of all the others, which a plain partition would
  // not promise. Build has already set the positions, so nothing moves on the screen. The note has
  // the id -1 like other controls and is recognised by the start of its text: if that wording
  // changes, change it here too, or the note stays between the radio buttons.
  std::stable_partition(built.controls.begin(), built.controls.end(),
                        [](const ui::ControlTemplate& control) { return !control.text.starts_with("This option"); });
  return built;
}

DialogTemplate FilesPage() {
  L page(kImportFilePage2, "Source Data Import -- Step 2 of 2", style::kChild);
  page.Area(ControlKind::kDrawingArea, kPictureId, kPictureAreaWidth, kPictureAreaHeight);
  // The express file row starts hidden, both edit and button, so they must be shown together. The
  // two labels at the end start empty and hidden; with no text to measure they are given a width,
  // 190 + 66 = 256, that of a path and its button.
  page.Column()
      .Group(-1, "Files to import")
      .Check(1122, "Infer map information from cross data file", style::kTabStop)
      .Row()
      .Edit(1041, kPathWidth, style::kTabStop)
      .Button(1043, "Map File...", kImportButtonWidth, style::kTabStop)
      .Row()
      .Edit(1042, kPathWidth, style::kTabStop)
      .Button(1044, "Cross Data...", kImportButtonWidth, style::kTabStop)
      .Row()
      .Edit(1048, kPathWidth, style::kTabStop | style::kHidden)
      .Button(1047, "Express File...", kImportButtonWidth, style::kTabStop | style::kHidden)
      .EndGroup()
      .Row()
      .Group(-1, "New source data file")
      .Static(-1, "Enter name of source data file to be created : ")
      .Row()
      .Edit(1145, kPathWidth, style::kTabStop)
      .Row()
      .Edit(1046, kPathWidth, style::kTabStop)
      .Button(1045, "Directory...", kImportButtonWidth, style::kTabStop)
      .EndGroup()
      .Row()
      .Static(1138, "", kPathWidth + kImportButtonWidth, style::kHidden)
      .Row()
      .Static(1139, "", kPathWidth + kImportButtonWidth, style::kHidden)
      .EndColumn();
  return page.Build();
}

}  // namespace

// The pages name only a drawing area, not a bitmap, so nothing in the templates ties a picture to
// its page.
void RegisterImportWizard() {
  ui::Resources& resources = ui::AppResources();
  resources.Add(FormatPicture());
  resources.Add(FilesPicture());
  resources.Add(FormatPage());
  resources.Add(FilesPage());
}

}  // namespace resources
