// The X chromosome that the scans left out (its word names no cross, and no
// trait has a point on it) gets a note in its empty panel, in the result
// graph and in the one-page graph: the whole note in lines as wide as the
// panel where its words fit, the short one where they do not; an X
// chromosome with a cross, or with points, gets none. (The headless font's
// characters are as wide as its width: 7 of 1000 in the result graph.)

#include "results/graphs/left_out_x_chromosome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph_fixture.h"
#include "platform/ui/recording_canvas.h"
#include "results/graphs/one_page_graph.h"
#include "results/graphs/result_graph_display.h"

namespace ui = platform::ui;

namespace {

constexpr const char* kNote =
    "The X chromosome, chromosome 2 (cX), is left out: it has no cross to be scanned with.";

// Chromosome 1 "c1" of `c1_length` cM, then the X chromosome of
// `x_length` cM, left out of the scans of its two traits.
std::shared_ptr<CMappingResult> LeftOutX(double c1_length, double x_length) {
  auto result = MakeResult({{"c1", {0.0, c1_length}}, {"cX", {0.0, x_length}}}, 2, 2,
                           [](int, int, double, int s) { return s == 2 ? 5.0 : 0.0; });
  for (auto& points : result->m_points[1]) points.clear();
  result->m_ptnum[1] = {0, 0};
  result->m_xchrom = 2;
  result->m_xcross = "XY";
  return result;
}

// The lines of a note drawn, in drawing order, joined by blanks: the texts
// that are runs of words of the note's two forms. Each lies wholly within
// the box.
std::string NoteWithin(const ui::Picture& picture, ui::Rect box) {
  const std::string words = " " + std::string(kNote) + " X left out ";
  ui::RecordingCanvas measure;
  std::string lines;
  for (const ui::DrawOp& op : picture.ops) {
    if (op.kind != ui::DrawKind::kText || op.text.empty() ||
        words.find(" " + op.text + " ") == std::string::npos) {
      continue;
    }
    measure.SelectFont(op.font);
    const ui::Size size = measure.TextExtent(op.text);
    const ui::Point at = op.points[0];
    EXPECT_TRUE(at.x >= box.left && at.x + size.cx <= box.right && at.y >= box.top &&
                at.y + size.cy <= box.bottom)
        << op.text << " at (" << at.x << ", " << at.y << ")";
    lines += (lines.empty() ? "" : " ") + op.text;
  }
  return lines;
}

// The result graph over both chromosomes; the note, which lies within the
// X chromosome's part of the profile plot.
std::string ResultGraphNote(std::shared_ptr<CMappingResult> result) {
  ResultGraphDisplay display;
  display.m_result = std::move(result);
  display.InitDisplayState();
  display.ToggleAllChromosomes();
  ui::RecordingCanvas canvas({1000, 1029});
  display.Paint(canvas, {0, 0, 1000, 1029});
  const ui::Rect box{display.PositionToX(1, display.m_chromstart[1]), display.Y0(),
                     display.PositionToX(1, display.m_chromend[1]), display.Y1()};
  return NoteWithin(canvas.TakePicture(), box);
}

}  // namespace

TEST(LeftOutXChromosome, IsTheXChromosomeWithoutCrossOrPoints) {
  auto result = LeftOutX(20.0, 100.0);
  EXPECT_FALSE(LeftOutXChromosome(*result, 0));
  EXPECT_TRUE(LeftOutXChromosome(*result, 1));
  result->m_xcross = "";
  EXPECT_TRUE(LeftOutXChromosome(*result, 1));
  result->m_xcross = "B1";
  EXPECT_FALSE(LeftOutXChromosome(*result, 1));
  // Scanned, or another chromosome without points: no note.
  EXPECT_FALSE(LeftOutXChromosome(*MakeResult({{"c1", {0.0, 20.0}}, {"cX", {0.0, 100.0}}}, 1, 2,
                                              [](int, int, double, int) { return 1.0; }),
                                  1));
  result->m_xcross = "XY";
  result->m_xchrom = 1;
  EXPECT_FALSE(LeftOutXChromosome(*result, 1));
}

TEST(LeftOutXChromosome, TheResultGraphNotesItInItsPanel) {
  // Chromosome 1 of 20 cM, 60 cM, 300 cM and 3000 cM beside the X chromosome
  // of 20 cM: the whole note, then, where "chromosome," does not fit, the
  // short one, then none.
  EXPECT_EQ(ResultGraphNote(LeftOutX(20.0, 100.0)), kNote);
  EXPECT_EQ(ResultGraphNote(LeftOutX(60.0, 20.0)), kNote);
  EXPECT_EQ(ResultGraphNote(LeftOutX(300.0, 20.0)), "X left out");
  EXPECT_EQ(ResultGraphNote(LeftOutX(3000.0, 20.0)), "");
  auto scanned = LeftOutX(20.0, 100.0);
  scanned->m_xcross = "B1";
  EXPECT_EQ(ResultGraphNote(scanned), "");
}

TEST(LeftOutXChromosome, TheOnePageGraphNotesItInItsPanel) {
  auto result = LeftOutX(20.0, 100.0);
  OnePageGraph page;
  page.m_result = result.get();
  page.m_traitsel = {1, 1};
  page.m_chromslot = {1, 2};
  page.m_rows = 1;
  page.m_cols = 2;
  const ui::Rect area{0, 0, 1400, 1000};
  const std::vector<OnePageGraph::Panel> panels = page.Panels(area);
  ASSERT_EQ(panels.size(), 2u);
  ui::RecordingCanvas canvas({1400, 1000});
  page.Paint(canvas, area);
  // Within the X chromosome's panel, below its title.
  ui::Rect below_title = panels[1].rect;
  below_title.top += 60;
  EXPECT_EQ(NoteWithin(canvas.TakePicture(), below_title), kNote);
}
