#include "analyses/mim/mim_forward_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "analyses/mim/mim_progress_page.h"
#include "foundation/random_numbers.h"
#include "search_fixture.h"

namespace {

struct SearchRun {
  std::string table;
  MimSearchModel model;
  CMimResultTable rows = NewCStringTable(100, 10);
  MimSearchStatus status = MimSearchStatus::kDone;
};

SearchRun RunForward(SearchCross& cross, bool threeGenotype, double threshold = 0.05,
                     double epistasisThreshold = 0.05) {
  SearchRun run;
  std::ostringstream out;
  if (threeGenotype) {
    run.status = ForwardSearch3G(out, run.model, threshold, epistasisThreshold, 30, cross.data,
                                 cross.threeGenotype, cross.settings, run.rows);
  } else {
    run.status =
        ForwardSearchWithThresholds(out, run.model, threshold, epistasisThreshold, 30, cross.data,
                                    cross.twoGenotype, cross.settings, run.rows);
  }
  run.table = out.str();
  return run;
}

// Two strong unlinked QTL: chromosome 1 at 20 cM and chromosome 3 at 30 cM.
const std::vector<SimulatedQtl> kTwoQtl = {{0, 2, 1.2, 0.4}, {2, 3, -1.2, 0.0}};

void ExpectBothQtlFound(const SearchRun& run) {
  ASSERT_EQ(run.model.qtlCount, 2) << run.table;
  std::vector<std::pair<int, double>> found;
  for (int q = 0; q < 2; ++q) found.push_back({run.model.chromosomes[q], run.model.positions[q]});
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found[0].first, 0);
  EXPECT_NEAR(found[0].second, 20.0, 5.0);
  EXPECT_EQ(found[1].first, 2);
  EXPECT_NEAR(found[1].second, 30.0, 5.0);
  // The rows: two accepted QTL, possibly pairs, and the rejected third QTL.
  ASSERT_GE(run.rows.rowcount, 3);
  EXPECT_EQ(run.rows.rows[0][1], "0");
  EXPECT_EQ(run.rows.rows[1][1], "1");
  const std::vector<std::string>& last = run.rows.rows[run.rows.rowcount - 1];
  EXPECT_EQ(last[1], "2");
  EXPECT_GT(std::atof(last[6].c_str()), 0.05);
}

TEST(ForwardSearchTest, BackcrossFindsBothQtlAndStops) {
  SearchCross cross(false, kTwoQtl, 200);
  const SearchRun run = RunForward(cross, false);
  EXPECT_EQ(run.status, MimSearchStatus::kDone);
  ExpectBothQtlFound(run);
}

}  // namespace

namespace {

TEST(ForwardSearchTest, IntercrossFindsBothQtlAndStops) {
  SearchCross cross(true, kTwoQtl, 200);
  const SearchRun run = RunForward(cross, true);
  EXPECT_EQ(run.status, MimSearchStatus::kDone);
  ExpectBothQtlFound(run);
  EXPECT_EQ(run.model.dominance[0], 1);
  EXPECT_EQ(run.model.dominance[1], 1);
}

TEST(ForwardSearchTest, RerunsAndThreadCountsGiveTheSameTable) {
  for (bool threeGenotype : {false, true}) {
    SearchCross cross(threeGenotype, kTwoQtl, 120);
    // Epistasis accepted freely, so that pair scans take part too.
    const SearchRun first = RunForward(cross, threeGenotype, 0.05, 0.5);
    cross.settings.threads = 8;
    const SearchRun parallel = RunForward(cross, threeGenotype, 0.05, 0.5);
    // A deviate left pending by an earlier computation changes nothing.
    std::int32_t seed = 12345;
    RandomNormal(&seed);
    const SearchRun again = RunForward(cross, threeGenotype, 0.05, 0.5);
    EXPECT_EQ(parallel.table, first.table) << threeGenotype;
    EXPECT_EQ(again.table, first.table) << threeGenotype;
    EXPECT_GE(first.rows.rowcount, 3);
  }
}

TEST(ForwardSearchTest, FirstRejectedQtlWritesOneRowAndLeavesTheModelEmpty) {
  SearchCross cross(false, {}, 100);
  const SearchRun run = RunForward(cross, false, 0.01);
  EXPECT_EQ(run.model.qtlCount, 0);
  EXPECT_EQ(run.rows.rowcount, 1);
  EXPECT_GT(std::atof(run.rows.rows[0][6].c_str()), 0.01);
  // Header-less table: one data row of 7 fields, 30 percentile columns, stage 1.
  EXPECT_EQ(std::count(run.table.begin(), run.table.end(), '\n'), 1);
  EXPECT_EQ(std::count(run.table.begin(), run.table.end(), ','), 7 + 30 - 1 + 1);
  EXPECT_TRUE(run.table.ends_with(",1\n"));
}

TEST(ForwardSearchTest, StopsAtSevenQtlAndFiveForIntercrosses) {
  for (bool threeGenotype : {false, true}) {
    SearchCross cross(threeGenotype, kTwoQtl, 60, 4, 6);
    cross.settings.step = 5.0;
    cross.settings.window = 0.0;
    cross.settings.widen = 0;
    cross.settings.replicates = 50;
    // Every QTL is accepted (no p-value is above 1), no pair (none is above -1).
    const SearchRun run = RunForward(cross, threeGenotype, 1.0, -1.0);
    const int expected = threeGenotype ? 5 : 7;
    EXPECT_EQ(run.model.qtlCount, expected);
    EXPECT_EQ(run.rows.rowcount, expected);
  }
}

TEST(ForwardSearchTest, HeaderAndStepRowsAsTheTableFileHoldsThem) {
  std::ostringstream out;
  WriteForwardSearchHeader(out, 3);
  EXPECT_EQ(out.str(), "Replication,MQTL,Chr,Pos,MaxLR,MaxW,Percetile,P1  ,P2  ,P3  ,Stage\n");
  // W = 6.25 exceeds the third of four maxima first: p = 2 / 4; both
  // percentile columns of four replicates are the largest maximum.
  MimSearchModel model;
  model.chromosomes[0] = 2;
  model.positions[0] = 12.34;
  CMimResultTable table = NewCStringTable(1, 10);
  std::ostringstream row;
  EXPECT_EQ(ReportNewQtlStep(1, 1, 5.5, 6.25, {9.0, 7.0, 6.0, 1.0}, row, model, 4, 2, table), 0.5);
  EXPECT_EQ(row.str(), "1,0,2,12.340000,5.500000,6.250000,0.500000,  9.000,  9.000,1\n");
  EXPECT_EQ(table.rows[0], (std::vector<std::string>{"1", "0", "2", "12.340000", "5.500000",
                                                     "6.250000", "0.500000", "", "", ""}));
}

TEST(ForwardSearchTest, CancelledSearchKeepsWhatItHas) {
  SearchCross cross(false, kTwoQtl, 100);
  std::atomic<bool> cancel{true};
  cross.settings.cancel = &cancel;
  MimProgressPage page;
  page.RequestCancel();
  const SearchRun run = RunForward(cross, false);
  EXPECT_EQ(run.status, MimSearchStatus::kCancelled);
  EXPECT_EQ(run.model.qtlCount, 0);
  EXPECT_EQ(run.rows.rowcount, 0);
  // Without the flag, the cancel text on the page stops nothing: the scan's
  // status lines replace it.
  cross.settings.cancel = nullptr;
  page.RequestCancel();
  EXPECT_EQ(RunForward(cross, false).status, MimSearchStatus::kDone);
  EXPECT_NE(page.Read(), "* Cancel... *");
}

}  // namespace

namespace {

TEST(ProgressPageTest, LinesReplaceEachOtherWholeAndTheCancelTextIsALine) {
  MimProgressPage page;
  page.Write(" QTL-12 ch-10 and a longer line ");
  page.Write("Bstrap: 7");
  EXPECT_EQ(page.Read(), "Bstrap: 7");
  EXPECT_EQ(MimProgressPage().Read(), "Bstrap: 7");  // every opener sees the one page
  page.RequestCancel();
  EXPECT_EQ(page.Read(), "* Cancel... *");
}

}  // namespace
