// The result-graph window's QTL information (from a file or located from
// the result's peaks), its drawing, the QTL file made from marks, and the
// mouse: trace readout, marks and the popup menu.

#include <filesystem>

#include "app/graphs/qtl_info_dlg.h"
#include "app/graphs/qtl_trait_select_dlg.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/recording_canvas.h"
#include "result_graph_fixture.h"
#include "results/qtl_info_file.h"

namespace ui = platform::ui;
namespace graph_cmd = resources::graph_cmd;

namespace {

class ResultGraphQtlTest : public ResultGraphFixture {
 protected:
  // A window on two traits whose peaks the result found (LR 20 on c1 and
  // LR 30 on c2, both at 50 cM), its file in the scratch folder.
  CResultGraphDlg& OpenWithPeaks() {
    auto result = Result(2);
    result->WritePeakReport(folder.File(""), 2);
    CResultGraphDlg& window = Open(result, folder.File("x-I.qrt"));
    window.UserResize(1000, 800);
    script.PumpUntilIdle();
    return window;
  }

  // Locates the QTL into `file` with the dialog's defaults.
  void Locate(CResultGraphDlg& window, const std::string& file) {
    script.OnModal<CQtlInfoDlg>(resources::kQtlInfoDialog, [&file](CQtlInfoDlg& d) {
      d.Radio(CQtlInfoDlg::kLocate).Click();
      EXPECT_TRUE(d.Edit(CQtlInfoDlg::kSaveFile).IsEnabled());
      EXPECT_FALSE(d.Edit(CQtlInfoDlg::kQtlFile).IsEnabled());
      d.Edit(CQtlInfoDlg::kSaveFile).Type(file);
      d.Press(platform::IDOK);
    });
    ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kQtlInformation));
  }

  static std::vector<ui::DrawOp> RectanglesOf(const ui::Picture& picture) {
    std::vector<ui::DrawOp> found;
    for (const ui::DrawOp& op : picture.ops)
      if (op.kind == ui::DrawKind::kRectangle) found.push_back(op);
    return found;
  }

  ScratchDirectory folder;
};

// The locating limits are refused, naming their box, when they hold no
// number or one their spins do not offer; nothing is located.
TEST_F(ResultGraphQtlTest, QtlInfoRefusesALimitThatIsNoNumber) {
  CResultGraphDlg& window = OpenWithPeaks();
  struct Case {
    int box;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {CQtlInfoDlg::kMinCm, "5x", "Min cM between QTLs: \"5x\" is not a whole number from 1 to 30."},
      {CQtlInfoDlg::kMinCm, "0", "Min cM between QTLs: \"0\" is not a whole number from 1 to 30."},
      {CQtlInfoDlg::kMinLod, "one",
       "Min LOD from top to valley: \"one\" is not a number from 0 to 3."},
      {CQtlInfoDlg::kMinLod, "4", "Min LOD from top to valley: \"4\" is not a number from 0 to 3."},
  };
  for (const Case& c : cases) {
    const std::string file = folder.File("refused.qtl");
    script.OnModal<CQtlInfoDlg>(resources::kQtlInfoDialog, [&](CQtlInfoDlg& d) {
      d.Radio(CQtlInfoDlg::kLocate).Click();
      d.Edit(CQtlInfoDlg::kSaveFile).Type(file);
      d.Edit(c.box).Type(c.text);
      d.Press(platform::IDOK);
      EXPECT_TRUE(d.IsOpen()) << c.text;
      ASSERT_FALSE(script.MessageBoxTexts().empty()) << c.text;
      EXPECT_EQ(script.MessageBoxTexts().back(), c.message);
      d.Press(platform::IDCANCEL);
    });
    ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kQtlInformation));
    EXPECT_FALSE(std::filesystem::exists(file)) << c.text;
  }
}

TEST_F(ResultGraphQtlTest, QtlFileIsOpenedAndDrawn) {
  CResultGraphDlg& window = OpenWithPeaks();
  folder.Write("x.qtl",
               "=== QTL information ===\n// a //\n// b //\n-qtls\n1 50.0 0.5 0 45 55 40 60\n0\n0\n-end\n");
  const std::size_t before = RectanglesOf(script.Paint(window)).size();
  script.OnModal<CQtlInfoDlg>(resources::kQtlInfoDialog, [this](CQtlInfoDlg& d) {
    // The names proposed from "x-I.qrt"; the locating controls grayed.
    EXPECT_EQ(d.ItemText(CQtlInfoDlg::kQtlFile), folder.File("x.qtl"));
    EXPECT_EQ(d.ItemText(CQtlInfoDlg::kSaveFile), folder.File("x-at.qtl"));
    EXPECT_FALSE(d.Edit(CQtlInfoDlg::kSaveFile).IsEnabled());
    EXPECT_EQ(d.ItemText(CQtlInfoDlg::kMinCm), "5");
    d.Radio(CQtlInfoDlg::kLocate).Click();
    d.Spin(CQtlInfoDlg::kMinLodSpin).Step(2);
    EXPECT_EQ(d.ItemText(CQtlInfoDlg::kMinLod), "1.4");
    d.Radio(CQtlInfoDlg::kOpenFile).Click();
    d.Radio(1290).Click();  // two-LOD intervals
    d.Press(platform::IDOK);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kQtlInformation));
  EXPECT_EQ(window.m_graph.m_autoqtlpath, folder.File("x-at.qtl"));
  EXPECT_EQ(window.m_graph.m_qtlpath, folder.File("x.qtl"));
  EXPECT_EQ(window.m_graph.m_intervalkind, 1);
  EXPECT_EQ(window.m_graph.m_showqtl, 1);
  EXPECT_EQ(window.m_graph.m_qtlband, 12 * 1 + 20);
  EXPECT_EQ(window.m_graph.Shown().m_qtltotal, 1);
  // The interval, the QTL's square and its effect bar (again with the
  // effects and interactions).
  const std::vector<ui::DrawOp> after = RectanglesOf(script.Paint(window));
  ASSERT_EQ(after.size(), before + 4);
  const ui::DrawOp& interval = after[before];
  EXPECT_EQ(interval.points[0].x, window.m_graph.PositionToX(0, 40.0) - 2);
  EXPECT_EQ(interval.points[1].x, window.m_graph.PositionToX(0, 60.0) + 2);

  // Cancel leaves the QTL information as it was.
  script.OnModal(resources::kQtlInfoDialog, [](ui::Dialog& d) { d.Press(platform::IDCANCEL); });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kQtlInformation));
  EXPECT_EQ(window.m_graph.m_qtlpath, folder.File("x.qtl"));

  // Two QTL of c1 with an additive-by-dominance pair: a box midway between
  // their effect bars, labelled with the type and the QTL.
  folder.Write("pair.qtl",
               "=== QTL information ===\n// a //\n// b //\n-qtls\n"
               "2 20.0 0.5 0 15 25 10 30 60.0 -0.5 0 55 65 50 70\n0\n0\n-end\n"
               "-epi\n-qtls of trait 1\n1\n0 1 1 0.25\n-end\n");
  script.OnModal<CQtlInfoDlg>(resources::kQtlInfoDialog, [this](CQtlInfoDlg& d) {
    d.Edit(CQtlInfoDlg::kQtlFile).Type(folder.File("pair.qtl"));
    d.Press(platform::IDOK);
  });
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kQtlInformation));
  ASSERT_EQ(window.m_graph.Shown().m_epinum[0], 1);
  const ui::Picture pair = script.Paint(window);
  const int middle =
      (window.m_graph.PositionToX(0, 20.0) + window.m_graph.PositionToX(0, 60.0)) / 2;
  const int width = window.m_graph.m_drawrect.Width();
  int labels = 0;
  for (const ui::DrawOp& op : pair.ops)
    if (op.kind == ui::DrawKind::kText && op.text == "AD-(1,2)") {
      ++labels;
      EXPECT_EQ(op.points[0].x, middle - 25 * width / 1000);
    }
  EXPECT_EQ(labels, 1);
  // Four rectangles per QTL as above, then the pair's box.
  const std::vector<ui::DrawOp> boxes = RectanglesOf(pair);
  ASSERT_EQ(boxes.size(), before + 2 * 4 + 1);
  EXPECT_EQ(boxes.back().points[0].x + boxes.back().points[1].x, 2 * middle);
}

TEST_F(ResultGraphQtlTest, LocatingGivesTheSameQtlOnTheLrAndLodScales) {
  CResultGraphDlg& window = OpenWithPeaks();
  Locate(window, folder.File("lod.qtl"));
  ASSERT_EQ(window.m_graph.Shown().m_qtlflag, 1);
  EXPECT_EQ(window.m_graph.Shown().m_qtlnum, (std::vector<std::vector<int>>{{1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(window.m_graph.m_qtlpath, folder.File("lod.qtl"));
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kLrScale));
  Locate(window, folder.File("lr.qtl"));
  EXPECT_EQ(folder.Read("lr.qtl"), folder.Read("lod.qtl"));

  // A file that cannot be written: its message, and nothing else changes.
  Locate(window, folder.File("no/such.qtl"));
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "Veltrixpad cannot create the file <" + folder.File("no/such.qtl") + ">. ");
  EXPECT_EQ(window.m_graph.m_qtlpath, folder.File("lr.qtl"));
}

TEST_F(ResultGraphQtlTest, MarksBecomeAQtlFileWithTheirTraits) {
  CResultGraphDlg& window = OpenWithPeaks();
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kAllChroms));
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kTrace));
  script.PumpUntilIdle();
  const ResultGraphDisplay& g = window.m_graph;
  const ui::Point on_c1{g.PositionToX(0, 50.0), g.ValueToY(3.0)};
  const ui::Point on_c2{g.PositionToX(1, 40.0), g.ValueToY(4.0)};
  script.Input(window, {ui::InputKind::kLButtonDoubleClick, on_c1});
  script.Input(window, {ui::InputKind::kLButtonDoubleClick, on_c2});
  script.Input(window, {ui::InputKind::kLButtonDoubleClick, {2, 200}});  // left of every chromosome
  ASSERT_EQ(g.m_nmarks, 2);

  // One trait shown: every mark is the first trait's, without a dialog.
  script.AnswerPopupMenu(graph_cmd::kMarksToQtlFile);
  script.AnswerFile(folder.File("marks1.qtl"));
  script.Input(window, {ui::InputKind::kRButtonUp, on_c1});
  EXPECT_EQ(script.Backend().FileDialogs().back().initial_name, folder.File("x-I-QTLPos.qtl"));
  CMappingResult copy = *g.m_result;
  ASSERT_EQ(ReadQtlInfoFile(copy, folder.File("marks1.qtl")), 1);
  EXPECT_EQ(copy.m_qtlnum, (std::vector<std::vector<int>>{{1, 1, 0}, {0, 0, 0}}));
  EXPECT_NEAR(copy.m_qtls[0][0][0].position, 50.0, 1.0);
  EXPECT_DOUBLE_EQ(copy.m_qtls[0][0][0].additive, 0.5);
  // The peak of the backcross result within 3 cM gives the intervals.
  EXPECT_LT(copy.m_qtls[0][0][0].lod1_left, 50.0);

  // Two traits shown: the dialog asks; a typed "2" moves the second mark. A
  // cell that holds no trait number of the result is refused, naming its
  // row, and becomes the current cell again.
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kAllTraits));
  script.OnModal<CQtlTraitSelectDlg>(resources::kQtlTraitSelectDialog, [&](CQtlTraitSelectDlg& d) {
    ui::FlexGrid& grid = d.Grid(CQtlTraitSelectDlg::kGrid);
    EXPECT_EQ(grid.TextMatrix(0, 2), "TraitNum");
    EXPECT_EQ(grid.TextMatrix(2, 1).substr(0, 5), " ( 2,");
    EXPECT_EQ(grid.TextMatrix(2, 2), " 1");
    for (char typed : {'x', '3', '0'}) {
      grid.ClickCell(2, 2);
      grid.KeyPress(typed);
      d.Press(platform::IDOK);
      EXPECT_TRUE(d.IsOpen()) << typed;
      ASSERT_FALSE(script.MessageBoxTexts().empty()) << typed;
      EXPECT_EQ(script.MessageBoxTexts().back(),
                std::string("TraitNum in row 2: \"") + typed +
                    "\" is not a whole number from 1 to 2.");
    }
    grid.ClickCell(2, 2);
    EXPECT_EQ(grid.BackColourAt(2, 2), ui::Rgb(0, 0, 156));
    grid.KeyPress('2');
    EXPECT_EQ(grid.TextMatrix(2, 2), "2");
    d.Press(platform::IDOK);
  });
  script.AnswerPopupMenu(graph_cmd::kMarksToQtlFile);
  script.AnswerFile(folder.File("marks2.qtl"));
  script.Input(window, {ui::InputKind::kRButtonUp, on_c1});
  ASSERT_EQ(ReadQtlInfoFile(copy, folder.File("marks2.qtl")), 1);
  EXPECT_EQ(copy.m_qtlnum, (std::vector<std::vector<int>>{{1, 0, 0}, {0, 1, 0}}));

  // Switching the trace off removes the marks.
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kTrace));
  EXPECT_EQ(g.m_nmarks, 0);
  script.AnswerPopupMenu(graph_cmd::kMarksToQtlFile);
  script.Input(window, {ui::InputKind::kRButtonUp, on_c1});  // nothing to write: no dialog
}

TEST_F(ResultGraphQtlTest, TraceReadoutAndPopupMenu) {
  CResultGraphDlg& window = OpenWithPeaks();
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kTrace));
  window.m_graph.m_hairs = 1;
  const ui::Point at{window.m_graph.PositionToX(0, 50.0), window.m_graph.ValueToY(2.0)};
  script.Input(window, {ui::InputKind::kMouseMove, at});
  const ui::Picture picture = script.Paint(window);
  bool readout = false;
  int inverted = 0;
  for (const ui::DrawOp& op : picture.ops) {
    if (op.kind == ui::DrawKind::kText && op.text.starts_with("  1, ") &&
        op.background == ui::BackgroundMode::kOpaque) {
      readout = true;
      EXPECT_EQ(op.points[0], (ui::Point{1000 * 7 / 8, 9}));
    }
    if (op.raster == ui::RasterMode::kInvert) ++inverted;
  }
  EXPECT_TRUE(readout);
  EXPECT_EQ(inverted, 2);  // the crosshair

  script.AnswerPopupMenu(0);
  script.Input(window, {ui::InputKind::kRButtonUp, {100, 120}});
  script.AnswerPopupMenu(graph_cmd::kTrace);
  script.Input(window, {ui::InputKind::kContextMenu, {-1, -1}});
  const auto popups = script.Backend().Popups();
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0].at, (ui::Point{100, 120}));
  EXPECT_EQ(popups[1].at, (ui::Point{5, 5}));
  EXPECT_EQ(window.m_graph.m_trace, 0);  // chosen from the popup
}

}  // namespace
