// The chromosome graph: label steps and bar heights, the placement of the
// chromosomes on pages, the QTL boxes, the chromosome list and the QTL
// position rules of its dialogs.

#include <gtest/gtest.h>

#include "dataset/source_data.h"
#include "platform/ui/recording_canvas.h"
#include "results/graphs/chromosome_graph.h"

namespace ui = platform::ui;

namespace {

// A map of chromosomes with the given marker counts, markers every 10 cM
// from 0 (lengths from the first to the last marker).
CSourceData Map(const std::vector<int>& marker_counts) {
  int most = 0;
  for (int n : marker_counts) most = std::max(most, n);
  CSourceData data(10, static_cast<int>(marker_counts.size()), most);
  data.m_chromosomeCount = static_cast<int>(marker_counts.size());
  for (std::size_t c = 0; c < marker_counts.size(); ++c) {
    data.m_chromosomeNames[c] = "chr" + std::to_string(c + 1);
    data.m_markerCounts[c] = marker_counts[c];
    data.m_chromosomeLengths[c] = 10.0 * std::max(0, marker_counts[c] - 1);
    for (int m = 0; m < marker_counts[c]; ++m) {
      data.m_markers[c][m].m_name = "M" + std::to_string(c + 1) + "_" + std::to_string(m + 1);
      data.m_markers[c][m].m_position = 10.0 * m;
    }
  }
  return data;
}

std::vector<ui::DrawOp> RedBoxes(const ui::RecordingCanvas& canvas) {
  std::vector<ui::DrawOp> boxes;
  for (const ui::DrawOp& op : canvas.Ops(ui::DrawKind::kRectangle))
    if (op.brush.colour == ui::Rgb(255, 0, 0)) boxes.push_back(op);
  return boxes;
}

}  // namespace

TEST(ChromosomeGraph, LabelStepsAndBarHeights) {
  CSourceData data = Map({11, 130, 1});
  ChromosomeGraph graph(&data);
  graph.ComputeScales(16);
  EXPECT_EQ(graph.m_labelstep, (std::vector<int>{1, 2, 1}));
  // (markers / step - 1) rows of the marker font; one marker has no length.
  EXPECT_EQ(graph.m_barheight, (std::vector<int>{160, 64 * 16, 0}));
  EXPECT_FALSE(graph.ToggleProportional());  // 130 markers
  // A one-marker chromosome of zero length draws without dividing by zero.
  ui::RecordingCanvas canvas({1000, 1000});
  graph.Paint(canvas, {0, 0, 1000, 1000});
  EXPECT_EQ(graph.m_drawn, (std::vector<int>{1, 1, 1}));

  // Proportional labels: every bar as long as the densest map needs.
  CSourceData sparse = Map({11, 3});
  sparse.m_chromosomeLengths[1] = 100.0;
  sparse.m_markers[1][2].m_position = 100.0;
  ChromosomeGraph proportional(&sparse);
  ASSERT_TRUE(proportional.ToggleProportional());
  EXPECT_EQ(proportional.m_markfont, 16);
  proportional.ComputeScales(16);
  EXPECT_EQ(proportional.m_barheight, (std::vector<int>{160, 160}));
  EXPECT_DOUBLE_EQ(proportional.m_spacing[1], 5.0);  // 11 label rows for 3 markers
}

TEST(ChromosomeGraph, ChromosomesFillColumnsThenRowsThenPages) {
  // Three chromosomes with four columns use three.
  CSourceData three = Map({11, 11, 11});
  ChromosomeGraph graph(&three);
  ui::RecordingCanvas canvas({1000, 1000});
  graph.Paint(canvas, {0, 0, 1000, 1000});
  EXPECT_EQ(graph.m_col, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(graph.m_row, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(graph.m_slots[0][3], (ui::Point{0, 0}));
  // The bar of the first chromosome: 0.101 W across, its top 0.03 H + 0.018 H down.
  EXPECT_EQ(graph.m_slots[0][0], (ui::Point{101, 48 + 160}));

  // One column: bars of 19 x 16 pixels need 304 + 2 (30 + 18) below the one
  // above (and must end 10 pixels above the bottom), so two fit a page of
  // 1000 pixels; the third goes to the next page.
  CSourceData longer = Map({20, 20, 20});
  ChromosomeGraph stacked(&longer);
  stacked.m_columns = 1;
  ui::RecordingCanvas page({1000, 1000});
  stacked.Paint(page, {0, 0, 1000, 1000});
  EXPECT_EQ(stacked.m_drawn, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(stacked.m_row, (std::vector<int>{0, 1, -1}));
  ASSERT_TRUE(stacked.NextPage());
  stacked.Paint(page, {0, 0, 1000, 1000});
  EXPECT_EQ(stacked.m_drawn, (std::vector<int>{1, 1, 1}));
  stacked.Paint(page, {0, 0, 1000, 1000});  // a repaint draws the same page
  EXPECT_EQ(stacked.m_row[2], 0);
  EXPECT_FALSE(stacked.NextPage());
  stacked.FirstPage();
  stacked.Paint(page, {0, 0, 1000, 1000});
  EXPECT_EQ(stacked.m_drawn, (std::vector<int>{1, 1, 0}));

  // The selection decides the order and what is drawn.
  ReadChromosomeList("3,1", graph.m_rank);
  graph.ApplySelection();
  graph.Paint(canvas, {0, 0, 1000, 1000});
  EXPECT_EQ(graph.m_order[0], 2);
  EXPECT_EQ(graph.m_order[1], 0);
  EXPECT_EQ(graph.m_drawn, (std::vector<int>{1, 1, 0}));
}

TEST(ChromosomeGraph, QtlBoxesCoverTheirIntervals) {
  CSourceData data = Map({11});
  ChromosomeGraph graph(&data);
  graph.m_qtlcount = 4;
  graph.m_qtls[0] = {0, 50.0, 40.0, 60.0};
  graph.m_qtls[1] = {0, 20.0, 20.0, 21.0};  // shorter than 0.006 H: a small box
  graph.m_qtls[2] = {0, 0.0, 0.0, 5.0};     // at 0: not drawn
  graph.m_qtls[3] = {0, 100.0, 90.0, 100.0};  // at the last marker: not drawn
  graph.m_labelqtl = 1;
  ui::RecordingCanvas canvas({1000, 1000});
  graph.Paint(canvas, {0, 0, 1000, 1000});
  const std::vector<ui::DrawOp> boxes = RedBoxes(canvas);
  ASSERT_EQ(boxes.size(), 2u);
  // Bar top 48, 1.6 pixels a cM.
  EXPECT_EQ(boxes[0].points[0], (ui::Point{101, 48 + 64}));
  EXPECT_EQ(boxes[0].points[1], (ui::Point{117, 48 + 96}));
  EXPECT_EQ(boxes[1].points[0], (ui::Point{101, 48 + 32 - 3}));
  EXPECT_EQ(boxes[1].points[1], (ui::Point{117, 48 + 32 + 3}));
  // The label of the first QTL beside the marker label of 50 cM.
  const std::vector<std::string> texts = canvas.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), " 50.0"), 2);
}

// On a map that begins at 30 cM, a QTL before the first marker is off the
// bar and not drawn, and an interval that reaches past either end of the
// bar is cut there: every red box lies on the bar.
TEST(ChromosomeGraph, QtlBoxesStayOnTheBar) {
  CSourceData data = Map({11});
  for (int m = 0; m < 11; ++m) data.m_markers[0][m].m_position += 30.0;
  ChromosomeGraph graph(&data);
  graph.m_qtlcount = 3;
  graph.m_qtls[0] = {0, 20.0, 15.0, 25.0};     // before the first marker
  graph.m_qtls[1] = {0, 35.0, 10.0, 50.0};     // from before the first marker
  graph.m_qtls[2] = {0, 125.0, 110.0, 140.0};  // past the last marker
  ui::RecordingCanvas canvas({1000, 1000});
  graph.Paint(canvas, {0, 0, 1000, 1000});
  const std::vector<ui::DrawOp> boxes = RedBoxes(canvas);
  ASSERT_EQ(boxes.size(), 2u);
  // Bar top 48, bottom 48 + 160, 1.6 pixels a cM.
  EXPECT_EQ(boxes[0].points[0], (ui::Point{101, 48}));
  EXPECT_EQ(boxes[0].points[1], (ui::Point{117, 48 + 32}));
  EXPECT_EQ(boxes[1].points[0], (ui::Point{101, 48 + 128}));
  EXPECT_EQ(boxes[1].points[1], (ui::Point{117, 48 + 160}));
}

TEST(ChromosomeGraph, ChromosomeListsAndQtlUpdates) {
  struct ListCase {
    const char* text;
    std::vector<int> order;  // chromosome numbers by rank
  };
  const ListCase lists[] = {
      {"8,2,1,10-12", {8, 2, 1, 10, 11, 12}},
      {"12-10", {1}},            // nothing valid: the first chromosome
      {"3,3,x,13,2-2", {3, 2}},  // repeats, words and numbers out of range
      // Each item read whole: "2x", "1.5" and "1-2.5" name no chromosome.
      {"2x,1.5, 4 ,1-2.5,5-6", {4, 5, 6}},
  };
  for (const ListCase& c : lists) {
    std::vector<int> ranks(12);
    ReadChromosomeList(c.text, ranks);
    std::vector<int> order(c.order.size());
    int ranked = 0;
    for (int k = 0; k < 12; ++k)
      if (ranks[k] > 0) {
        ++ranked;
        if (ranks[k] <= static_cast<int>(order.size())) order[ranks[k] - 1] = k + 1;
      }
    EXPECT_EQ(ranked, static_cast<int>(c.order.size())) << c.text;
    EXPECT_EQ(order, c.order) << c.text;
  }
  std::vector<int> ranks = {2, 0, 1};
  EXPECT_EQ(ChromosomeListText(ranks), "3,1");
  ReadChromosomeList("", ranks);
  EXPECT_EQ(ranks, (std::vector<int>{2, 0, 1}));

  QtlPositionRecord record{0, 0.0, -1.0, -1.0};
  UpdateQtlPosition(record, 30.0, 10.0, 50.0);  // ends not set: both at the position
  EXPECT_EQ(record.left, 30.0);
  EXPECT_EQ(record.right, 30.0);
  UpdateQtlPosition(record, 30.0, 25.0, 50.0);
  EXPECT_EQ(record.left, 25.0);
  EXPECT_EQ(record.right, 50.0);
  UpdateQtlPosition(record, 30.0, 40.0, 20.0);  // ends on the wrong side
  EXPECT_EQ(record.left, 30.0);
  EXPECT_EQ(record.right, 30.0);
}
