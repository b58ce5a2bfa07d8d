// Pictures of a known result drawn with cairo: the result graph on a file
// canvas is the picture its recording describes, and the files of every
// trait and the one-page graph are written beside the result; a map listed
// out of order is drawn with each profile on its own panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/cairo/file_canvas.h"
#include "platform/ui/recording_canvas.h"
#include "../../platform/cairo/keeping_canvas.h"
#include "../result_files.h"
#include "graph_fixture.h"
#include "results/graphs/result_graph_display.h"
#include "results/graphs/result_pictures.h"

namespace ui = platform::ui;
namespace cairo = platform::cairo;

namespace {

std::shared_ptr<CMappingResult> KnownResult(const ScratchDirectory& folder) {
  auto result = std::make_shared<CMappingResult>(CopyFixture(folder, "bc_im_two_traits.qrt"));
  EXPECT_EQ(result->m_errmsg, "");
  return result;
}

}  // namespace

TEST(ResultPictures, TheFileShowsTheRecordedPrimitives) {
  ScratchDirectory folder;
  ResultGraphDisplay display;
  display.m_result = KnownResult(folder);
  display.m_mtraits = display.m_result->m_mtraits;
  display.InitDisplayState();
  display.ToggleAllChromosomes();
  KeepingCanvas canvas(folder.File("graph.png"), {900, 700});
  display.Paint(canvas, {0, 0, 900, 700});
  ASSERT_TRUE(canvas.Finish());
  std::optional<cairo::Image> image = cairo::ReadPng(folder.File("graph.png"));
  ASSERT_TRUE(image);

  ASSERT_TRUE(cairo::WritePictureFile(folder.File("replay.png"), canvas.picture,
                                      cairo::FileFormat::kPng));
  std::optional<cairo::Image> replayed = cairo::ReadPng(folder.File("replay.png"));
  ASSERT_TRUE(replayed);
  EXPECT_EQ(replayed->pixels, image->pixels);

  // Straight lines of the recording are in the image in their pen's colour:
  // the axes, the threshold line, the grid.
  int checked = 0;
  for (const ui::DrawOp& op : canvas.picture.ops) {
    if (op.kind != ui::DrawKind::kLine || op.pen.style != ui::PenStyle::kSolid) continue;
    const ui::Point a = op.points[0];
    const ui::Point b = op.points[1];
    if ((a.x != b.x && a.y != b.y) || std::abs(a.x - b.x) + std::abs(a.y - b.y) < 10) continue;
    const ui::Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    EXPECT_EQ(image->Pixel(middle.x, middle.y), op.pen.colour)
        << "line from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

TEST(ResultPictures, EveryTraitAndTheOnePageGraphBesideTheResult) {
  ScratchDirectory folder;
  auto result = KnownResult(folder);
  const std::string path = folder.File("bc_im_two_traits.qrt");
  const ResultPictures pictures = WriteResultPictures(result, path, "Interval mapping");
  EXPECT_EQ(pictures.error, "");
  ASSERT_EQ(pictures.written,
            (std::vector<std::string>{folder.File("bc_im_two_traits-trait1.png"),
                                      folder.File("bc_im_two_traits-trait2.png"),
                                      folder.File("bc_im_two_traits-page.png")}));
  for (const std::string& png : pictures.written) {
    std::optional<cairo::Image> image = cairo::ReadPng(png);
    ASSERT_TRUE(image) << png;
    EXPECT_EQ(image->width, 1400);
    EXPECT_EQ(image->height, 1000);
    EXPECT_GT(image->DistinctColours(), 16) << png;
  }
  const ResultPictures failed =
      WriteResultPictures(result, folder.File("no/such/folder/r.qrt"), "Interval mapping");
  EXPECT_EQ(failed.error, folder.File("no/such/folder/r-trait1.png"));
  EXPECT_TRUE(failed.written.empty());
}

TEST(ResultPictures, ATraitsPictureNamesEveryChromosomeTheTraitAndTheAnalysis) {
  ScratchDirectory folder;
  auto result = KnownResult(folder);
  ASSERT_GT(result->m_cnum, 1);
  for (int trait = 0; trait < result->m_tnum; ++trait) {
    ui::RecordingCanvas canvas({1400, 1000});
    PaintTraitPicture(result, folder.File("bc_im_two_traits.qrt"), "Composite interval mapping",
                      trait, canvas, {1400, 1000});
    const std::vector<std::string> texts = canvas.Texts();
    auto drawn = [&](const std::string& text) {
      return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(drawn(result->m_traitnames[trait] + " - Composite interval mapping"));
    for (int k = 0; k < result->m_cnum; ++k)
      EXPECT_TRUE(drawn(result->m_chrnames[k])) << "chromosome " << result->m_chrnames[k];
  }
}

// The interval mapping of a map listed out of order (c2: 50, 90, 50, 50 cM;
// its profile from 50.01 to 89.01 cM) in the chain's picture: c2's panel is
// labelled 50 to 90 cM, and each chromosome's profile lies on its own panel,
// after the one before it and before the next, above the chromosome's name
// (the profiles are the first curves drawn, the effects follow).
TEST(ResultPictures, ATraitsPictureDrawsAMapOutOfOrderOnItsOwnPanel) {
  ScratchDirectory folder;
  auto result =
      std::make_shared<CMappingResult>(CopyFixture(folder, "out_of_order_map-I.qrt"));
  ASSERT_EQ(result->m_errmsg, "");
  ui::RecordingCanvas canvas({1400, 1000});
  PaintTraitPicture(result, folder.File("out_of_order_map-I.qrt"), "Interval mapping", 0, canvas,
                    {1400, 1000});
  const std::vector<std::string> texts = canvas.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "50"), 2);  // c2's start, c3's end
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "90"), 1);
  const std::vector<ui::DrawOp> curves = canvas.Ops(ui::DrawKind::kPolyline);
  ASSERT_GE(curves.size(), 3u);
  for (int k = 0; k + 1 < 3; ++k)
    EXPECT_LT(XRange(curves[k]).second, XRange(curves[k + 1]).first) << "chromosome " << k + 1;
  // Each chromosome's name stands under its own profile.
  for (const ui::DrawOp& op : canvas.Ops(ui::DrawKind::kText)) {
    const auto name = std::find(result->m_chrnames.begin(), result->m_chrnames.end(), op.text);
    if (name == result->m_chrnames.end()) continue;
    const auto [left, right] = XRange(curves[name - result->m_chrnames.begin()]);
    EXPECT_GT(op.points[0].x, left) << op.text;
    EXPECT_LT(op.points[0].x, right) << op.text;
  }
}
