/*
 * Draws through the canvas interface and checks the recorded operations instead of pixels. The
 * drawing reaches the tests by three routes: a recording canvas read directly, the pages of a
 * print job, and a window painted for the clipboard. The fixture's script supplies the print
 * dialog's answers beforehand and hands back the printed documents and the clipboard picture
 * afterwards. Bitmaps and toolbars go through the application's resources, where a shared id ties
 * a toolbar to its images.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/ui/bars.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/headless_script.h"
#include "platform/ui/printing.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/resources.h"

namespace platform::ui {
namespace {

using ::testing::ElementsAre;

class CanvasTest : public ::testing::Test {
 protected:
  test::Script script;
};

TEST_F(CanvasTest, TheRecordingKeepsEachPrimitiveWithTheSelectedObjects) {
  RecordingCanvas canvas({1000, 700});
  const Pen dashed{PenStyle::kUserDash, 1, Rgb(255, 0, 0), {5, 3, 1, 3}};
  const Font marker{"Arial", 12, 5, kWeightNormal, false, false, -880};

  // Selecting returns the object it replaces, so the caller can put it back. The rectangle below
  // depends on that to be recorded with the default pen.
  Pen old_pen = canvas.SelectPen(dashed);
  EXPECT_EQ(old_pen, DefaultPen());
  canvas.MoveTo(10, 20);
  canvas.LineTo(30, 40);
  canvas.LineTo(50, 20);  // continues from the current position
  EXPECT_EQ(canvas.CurrentPosition(), (Point{50, 20}));
  canvas.SelectPen(old_pen);
  canvas.Rectangle(0, 0, 100, 50);
  canvas.SelectBrush({BrushStyle::kSolid, Rgb(255, 0, 0)});
  canvas.Arc({0, 0, 20, 20}, {20, 10}, {0, 10});
  Font old_font = canvas.SelectFont(marker);
  canvas.SetBackgroundMode(BackgroundMode::kTransparent);
  canvas.SetTextColour(Rgb(0, 0, 255));
  canvas.TextOut(100, 200, "D1M1");
  canvas.SelectFont(old_font);
  canvas.SetRasterMode(RasterMode::kInvert);
  canvas.MoveTo(5, 0);
  canvas.LineTo(5, 700);

  const auto& ops = canvas.Ops();
  // Selecting objects, setting modes and MoveTo record nothing. Three LineTo calls, a rectangle,
  // an arc and a text make six.
  ASSERT_EQ(ops.size(), 6u);
  EXPECT_EQ(ops[0].kind, DrawKind::kLine);
  EXPECT_THAT(ops[0].points, ElementsAre(Point{10, 20}, Point{30, 40}));
  EXPECT_EQ(ops[1].pen, dashed);
  EXPECT_THAT(ops[1].points, ElementsAre(Point{30, 40}, Point{50, 20}));
  EXPECT_EQ(ops[2].kind, DrawKind::kRectangle);
  EXPECT_EQ(ops[2].pen, DefaultPen());
  EXPECT_EQ(ops[2].brush, DefaultBrush());
  EXPECT_EQ(ops[3].kind, DrawKind::kArc);
  EXPECT_EQ(ops[3].brush.colour, Rgb(255, 0, 0));
  // An arc keeps four points: the top-left and bottom-right corners of its box, then its start and
  // its end.
  EXPECT_THAT(ops[3].points, ElementsAre(Point{0, 0}, Point{20, 20}, Point{20, 10}, Point{0, 10}));
  EXPECT_EQ(ops[4].kind, DrawKind::kText);
  EXPECT_EQ(ops[4].text, "D1M1");
  EXPECT_EQ(ops[4].font.escapement, -880);
  EXPECT_EQ(ops[4].font.width, 5);
  EXPECT_EQ(ops[4].background, BackgroundMode::kTransparent);
  EXPECT_EQ(ops[4].text_colour, Rgb(0, 0, 255));
  EXPECT_EQ(ops[5].raster, RasterMode::kInvert);
  // A line uses no font, but each operation carries the whole selection, so this shows that the
  // old font was restored.
  EXPECT_EQ(ops[5].font, DefaultFont());
  EXPECT_THAT(canvas.Texts(), ElementsAre("D1M1"));
  EXPECT_EQ(canvas.Ops(DrawKind::kLine).size(), 3u);
}

TEST_F(CanvasTest, TextExtentsComeFromTheBackendsMetrics) {
  RecordingCanvas canvas;
  canvas.SelectFont({"Courier New", 150, 0, kWeightLight});
  // With a width of 0 each character counts as half the height: 150 / 2 = 75, times the 5
  // characters of "- 3 -".
  EXPECT_EQ(canvas.TextExtent("- 3 -"), (Size{5 * 75, 150}));
  canvas.SelectFont({"Arial", 30, 7});
  // A width that is given is used as it stands: 3 characters of 7 make 21.
  EXPECT_EQ(canvas.TextExtent("LOD"), (Size{21, 30}));
}

TEST_F(CanvasTest, APrintJobHandsItsPagesToTheBackend) {
  // The answer stops at page 2 while the request offers 3, so two printed pages show that the loop
  // followed the user's choice.
  PrintSetup answer;
  answer.from_page = 1;
  answer.to_page = 2;
  answer.all_pages = false;
  script.AnswerPrint(answer);
  PrintDialogRequest request;
  request.max_page = 3;
  request.to_page = 3;
  auto setup = ChoosePrinter(request);
  ASSERT_TRUE(setup.has_value());
  {
    PrintJob job(*setup, "Veltrixpad");
    for (int page = setup->from_page; page <= setup->to_page; ++page) {
      Canvas& canvas = job.StartPage();
      canvas.SetMapMode(MapMode::kTwips);
      // Sixteen bytes hold even the longest 32-bit int: 11 characters, 4 around it and the
      // terminator.
      char number[16];
      std::snprintf(number, sizeof number, "- %d -", page);
      canvas.TextOut(16, -150, number);
      job.EndPage();
    }
  }  // the document ends with the job
  auto printed = script.Printed();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].name, "Veltrixpad");
  ASSERT_EQ(printed[0].pages.size(), 2u);
  EXPECT_EQ(printed[0].pages[1].ops[0].text, "- 2 -");
  EXPECT_EQ(printed[0].pages[1].ops[0].map_mode, MapMode::kTwips);
  EXPECT_EQ(printed[0].pages[0].size, answer.page_size);

  script.CancelPrint();
  EXPECT_FALSE(ChoosePrinter(request).has_value());
}

TEST_F(CanvasTest, AWindowsDrawingGoesToTheClipboardAsAPicture) {
  class Graph : public Window {
   public:
    void OnPaint(Canvas& canvas) override {
      canvas.MoveTo(0, 0);
      canvas.LineTo(ClientSize().cx, ClientSize().cy);
    }
  } graph;
  // The client size decides where the painted line ends, so the rectangle must be set before the
  // window is copied.
  graph.SetRect({0, 0, 320, 200});
  CopyWindowToClipboard(graph);
  auto picture = script.ClipboardPicture();
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->size, (Size{320, 200}));
  EXPECT_THAT(picture->ops[0].points, ElementsAre(Point{0, 0}, Point{320, 200}));
}

TEST_F(CanvasTest, BitmapsAreResourcesThatCanvasesAndToolbarsUse) {
  const Colour red = Rgb(255, 0, 0);
  // A 2 x 2 bitmap needs four pixels and three are given. The refused bitmap does not stop id 128
  // from being added next.
  EXPECT_THROW(AppResources().Add(BitmapResource{128, {2, 2}, {red, red, red}}),
               std::invalid_argument);
  // Two 2 x 1 button images side by side.
  AppResources().Add(BitmapResource{128, {4, 1}, {red, red, kBlack, kWhite}, kBlack});
  EXPECT_EQ(AppResources().Bitmap(128).At(3, 0), kWhite);
  // The 0 between the two commands takes no image: two buttons 2 pixels wide use up the 4 pixels
  // of bitmap 128.
  AppResources().Add(ToolbarTemplate{128, {2, 1}, {57601, 0, 57603}});
  AppResources().Add(ToolbarTemplate{129, {2, 1}, {57601}});
  Toolbar with_images;
  with_images.Load(AppResources().Toolbar(128));
  EXPECT_EQ(with_images.ImageBitmap(), 128);
  Toolbar labels_only;
  labels_only.Load(AppResources().Toolbar(129));
  // No bitmap is added under 129 here, so the toolbar reports 0 for its images.
  EXPECT_EQ(labels_only.ImageBitmap(), 0);

  RecordingCanvas canvas;
  canvas.DrawBitmap(128, {10, 20});
  ASSERT_EQ(canvas.Ops().size(), 1u);
  EXPECT_EQ(canvas.Ops()[0].kind, DrawKind::kBitmap);
  EXPECT_EQ(canvas.Ops()[0].resource, 128);
  EXPECT_THAT(canvas.Ops()[0].points, ElementsAre(Point{10, 20}));
}

}  // namespace
}  // namespace platform::ui
