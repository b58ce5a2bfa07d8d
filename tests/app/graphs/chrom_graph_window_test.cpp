// The chromosome graph window headless: opened through the shell's
// registry on a data set, its paging and setting commands, the QTL position
// and chromosome selection dialogs, copy and print.

#include <gtest/gtest.h>

#include "app/graphs/add_qtl_pos_dlg.h"
#include "app/graphs/chrom_graph_dlg.h"
#include "app/graphs/select_chrom_dlg.h"
#include "app/shell/window_registry.h"
#include "app/shell/window_requests.h"
#include "dataset/source_data.h"
#include "platform/ui/controls.h"
#include "platform/ui/headless_script.h"
#include "resources/register_all.h"
#include "resources/result_graph_ids.h"

namespace ui = platform::ui;
namespace chrom_cmd = resources::chrom_cmd;

namespace {

// Three chromosomes of 20 markers every 5 cM.
CSourceData ThreeChromosomes() {
  // The last two sizes must cover the loops below, which index 3 chromosomes and 20 markers on
  // each.
  CSourceData data(10, 3, 20);
  data.m_chromosomeCount = 3;
  for (int c = 0; c < 3; ++c) {
    data.m_chromosomeNames[c] = "chr" + std::to_string(c + 1);
    data.m_markerCounts[c] = 20;
    // Markers at 0, 5, ... 5 * 19 put the last one at 95, the end of the chromosome.
    data.m_chromosomeLengths[c] = 95.0;
    for (int m = 0; m < 20; ++m) {
      data.m_markers[c][m].m_name = "m" + std::to_string(m + 1);
      data.m_markers[c][m].m_position = 5.0 * m;
    }
  }
  return data;
}

}  // namespace

TEST(ChromGraphWindow, PagesSettingsAndDialogs) {
  ui::test::Script script;
  resources::RegisterAll();
  RegisterChromosomeGraphWindow();
  const CSourceData data = ThreeChromosomes();
  // The checks sit in a handler that would be silently skipped if the window did not open; this
  // flag makes that a failure.
  bool ran = false;
  script.OnModal<CChromGraphDlg>(resources::kChromGraphDialog, [&](CChromGraphDlg& window) {
    ran = true;
    EXPECT_EQ(window.Text(), "Chromosome Graph Display");
    // A fixed window size settles how many chromosomes fit, on which the page checks below depend.
    window.UserResize(1000, 1000);
    ChromosomeGraph& graph = window.m_graph;
    for (int i = 0; i < 4; ++i) window.ChooseMenuCommand(chrom_cmd::kColumnsFewer);
    EXPECT_EQ(graph.m_columns, 1);
    // m_drawn is read after a paint each time. It adds up over the pages: page 1 draws the third
    // chromosome, and the marks of the first two remain, giving 1, 1, 1.
    script.Paint(window);
    EXPECT_EQ(graph.m_drawn, (std::vector<int>{1, 1, 0}));  // two fit a page
    ASSERT_TRUE(window.ChooseMenuCommand(chrom_cmd::kNextPage));
    EXPECT_EQ(graph.m_page, 1);
    script.Paint(window);
    EXPECT_EQ(graph.m_drawn, (std::vector<int>{1, 1, 1}));
    // The command is given on page index 1, so the font stays at 16; after the return to the first
    // page the same command takes it up to 24.
    window.ChooseMenuCommand(chrom_cmd::kFontLarger);  // settings wait for the first page
    EXPECT_EQ(graph.m_markfont, 16);
    window.ChooseMenuCommand(chrom_cmd::kFirstPage);
    for (int i = 0; i < 5; ++i) window.ChooseMenuCommand(chrom_cmd::kFontLarger);
    EXPECT_EQ(graph.m_markfont, 24);
    // Proportional labels cut the font to 20; the item's text follows.
    window.ChooseMenuCommand(chrom_cmd::kProportional);
    EXPECT_EQ(graph.m_proportional, 1);
    EXPECT_EQ(graph.m_markfont, 20);
    // The menu text and check marks are refreshed from the window's state here, before they are
    // read.
    window.MenuBar()->ApplyCommandStates(window, false);
    EXPECT_EQ(window.MenuBar()->Find(chrom_cmd::kProportional)->text,
              "Proportion of Marker Number");
    EXPECT_TRUE(window.MenuBar()->IsChecked(chrom_cmd::kNumberLabels));
    window.ChooseMenuCommand(chrom_cmd::kNumberLabels);
    EXPECT_EQ(graph.m_numberlabels, 1);

    // One QTL on chromosome 2 with its interval.
    script.OnModal<CAddQtlPosDlg>(resources::kAddQtlPosDialog, [](CAddQtlPosDlg& d) {
      EXPECT_EQ(d.ItemText(CAddQtlPosDlg::kPosition), "0");
      EXPECT_FALSE(d.Edit(CAddQtlPosDlg::kPosition).IsEnabled());
      // With a total of 0 there is no QTL to edit and the position box is disabled; raising the
      // total to 1 makes QTL 1 the current one.
      d.Spin(CAddQtlPosDlg::kTotalSpin).Step(1);
      EXPECT_EQ(d.ItemText(CAddQtlPosDlg::kCurrent), "1");
      d.Spin(CAddQtlPosDlg::kChromosomeSpin).Step(1);
      d.Edit(CAddQtlPosDlg::kPosition).Type("50");
      d.Edit(CAddQtlPosDlg::kLeft).Type("45");
      d.Edit(CAddQtlPosDlg::kRight).Type("60");
      // The typed 45 and 60 are dropped by this first Update, and both ends become 50.0. They are
      // typed again below, and OK takes them without another Update.
      d.Press(CAddQtlPosDlg::kUpdate);  // ends not set yet: both at the position
      EXPECT_EQ(d.ItemText(CAddQtlPosDlg::kLeft), "  50.0");
      d.Edit(CAddQtlPosDlg::kLeft).Type("45");
      d.Edit(CAddQtlPosDlg::kRight).Type("60");
      d.Check(CAddQtlPosDlg::kLabels).Click();
      d.Press(platform::IDOK);
    });
    window.ChooseMenuCommand(chrom_cmd::kAddQtl);
    EXPECT_EQ(graph.m_qtlcount, 1);
    EXPECT_EQ(graph.m_labelqtl, 1);
    // Chromosome numbers are zero-based in the record: one spin step from the first chromosome
    // gives 1, that is "chr2".
    EXPECT_EQ(graph.m_qtls[0].chromosome, 1);
    EXPECT_EQ(graph.m_qtls[0].left, 45.0);
    EXPECT_EQ(graph.m_qtls[0].right, 60.0);

    // Chromosomes 3 and 2, in that order.
    script.OnModal<CSelectChromDlg>(resources::kSelectChromDialog, [](CSelectChromDlg& d) {
      EXPECT_EQ(d.ItemText(CSelectChromDlg::kList), "1,2,3");
      EXPECT_EQ(d.ItemText(CSelectChromDlg::kCount), "The Total Chromsomes number is  3");
      d.Edit(CSelectChromDlg::kList).Type("3,2");
      d.Press(platform::IDOK);
    });
    window.ChooseMenuCommand(chrom_cmd::kSelectChroms);
    // The flags follow places in the chosen order, not chromosome numbers: "3,2" fills two places,
    // so 1, 1, 0. The first place holds chromosome 3, stored as 2.
    EXPECT_EQ(graph.m_shown, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(graph.m_order[0], 2);
    script.Paint(window);
    // The QTL's red box on chromosome 2, in the second row.
    EXPECT_EQ(graph.m_row[1], 1);

    window.ChooseMenuCommand(chrom_cmd::kCopy);
    EXPECT_EQ(script.MessageBoxTexts().back(), "Graph has been copied to the Windows clipboard!!");
    EXPECT_TRUE(script.ClipboardPicture());
    // The answer to the print dialog is queued first, since the print command asks for it at once.
    script.AnswerPrint(ui::PrintSetup{});
    window.ChooseMenuCommand(chrom_cmd::kPrint);
    ASSERT_EQ(script.Printed().size(), 1u);
    EXPECT_EQ(script.Printed()[0].pages.size(), 1u);
    // Leaving the window ends its modal loop, which lets Open below return.
    window.ChooseMenuCommand(chrom_cmd::kExit);
  });
  // The request carries a pointer, so the data set has to live until Open returns.
  ChromosomeGraphRequest request{&data};
  EXPECT_TRUE(ShellWindows().Open(request));
  EXPECT_TRUE(ran);
  // The registry is reached through a global function and outlives the test, so its entries are
  // removed for the tests that follow.
  ShellWindows().Clear();
}

// A position or interval end that is no number is refused with a message
// that names its box, and the QTL keeps its place; "-1" (an end not set)
// is still taken.
TEST(ChromGraphWindow, AddQtlRefusesABoxThatHoldsNoNumber) {
  ui::test::Script script;
  resources::RegisterAll();
  // Each case spoils one box with `text` and later repairs it with `fix`, the value that box held
  // before. All cases therefore end in the same record: 40, -1, 45.
  struct Case {
    int box;
    const char* text;
    const char* fix;
    const char* message;
  };
  const Case cases[] = {
      {CAddQtlPosDlg::kPosition, "5O", "40", "QTL position (cM): \"5O\" is not a number."},
      {CAddQtlPosDlg::kLeft, "", "-1", "Interval left position: \"\" is not a number."},
      {CAddQtlPosDlg::kRight, "60cM", "45", "Interval right position: \"60cM\" is not a number."},
  };
  for (const Case& c : cases) {
    std::vector<QtlPositionRecord> records(2);
    // The record starts with both ends set, unlike the new QTL in the test above, so typed ends
    // are taken rather than moved to the position.
    records[0] = {0, 30.0, 25.0, 35.0};
    // The script gathers messages over all the cases; this count marks where the current case
    // begins.
    const std::size_t shown = script.MessageBoxTexts().size();
    script.OnModal<CAddQtlPosDlg>(resources::kAddQtlPosDialog, [&](CAddQtlPosDlg& d) {
      d.Spin(CAddQtlPosDlg::kTotalSpin).Step(1);
      d.Edit(CAddQtlPosDlg::kPosition).Type("40");
      d.Edit(CAddQtlPosDlg::kLeft).Type("-1");
      d.Edit(CAddQtlPosDlg::kRight).Type("45");
      // Typed after the three valid entries, so exactly one box is wrong and the message has to
      // name that one. "60cM" shows that a leading number is not enough.
      d.Edit(c.box).Type(c.text);
      d.Press(CAddQtlPosDlg::kUpdate);
      d.Press(platform::IDOK);  // refused once more: the dialog stays open
      d.Edit(c.box).Type(c.fix);
      d.Press(platform::IDOK);
    });
    CAddQtlPosDlg dialog(records, 3);
    EXPECT_EQ(dialog.DoModal(), platform::IDOK) << c.text;
    const std::vector<std::string> texts = script.MessageBoxTexts();
    // Two equal messages are expected, one from Update and one from the first OK. The second OK,
    // after the repair, adds none.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(shown), texts.end()),
              (std::vector<std::string>{c.message, c.message}));
    // The dialog edits the caller's records, so the accepted values replace the initial 30, 25 and
    // 35 here.
    EXPECT_EQ(records[0].position, 40.0) << c.text;
    EXPECT_EQ(records[0].left, -1.0) << c.text;
    EXPECT_EQ(records[0].right, 45.0) << c.text;
  }
}
