// The interval mapping, composite interval mapping and single marker
// analysis windows on a real (virtual) screen with the real engine, and the
// regression test window: the workbench opens the backcross example with its
// traits copied (so that a run lasts a few ticks), each working window runs
// from its Method command, and the screen is saved while the run works and
// once its results show (PNG files in this build folder). A picture that is blank, a window
// that does not open and a run that does not end fail the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../../analyses/scan/simulated_cross.h"
#include "../../mim/support/two_qtl_half_sib_data.h"
#include "../../contradicting_scores.h"
#include "analyses/scan/permutation_thresholds.h"
#include "analyses/scan/single_marker_result.h"
#include "app/graphs/one_page_graph_dlg.h"
#include "app/graphs/result_graph_dlg.h"
#include "app/graphs/result_graph_windows.h"
#include "app/scan/composite_interval_mapping_window.h"
#include "app/scan/interval_mapping_window.h"
#include "app/scan/regression_test_window.h"
#include "app/scan/single_marker_window.h"
#include "app/shell/document.h"
#include "app/shell/main_frame.h"
#include "app/shell/workbench_windows.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/message_loop.h"
#include "platform/wx/gui_session.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/result_graph_ids.h"
#include "results/mapping_result.h"
#include "workbench_on_screen.h"

namespace {

using namespace std::chrono_literals;

using screen_test::PumpFor;
using screen_test::PumpUntil;
using screen_test::Screenshot;

class WorkingWindowsOnScreen : public screen_test::WorkbenchOnScreen {
 protected:
  template <typename Form>
  Form* OpenForm(int command) {
    EXPECT_TRUE(Frame().RouteCommand(command));
    PumpFor(500ms);
    return dynamic_cast<Form*>(Frame().InnerSplitter().Pane(0, 0));
  }
  // Cancels the form's permutation test, answering No to ending the
  // program, and returns the messages shown until it has ended: the
  // question, then what the test says (the screen saved as `picture` while
  // that is up).
  template <typename Form>
  std::vector<std::string> CancelPermutationTest(Form* form, const std::string& picture) {
    bool ended = false;
    const std::vector<std::string> shown = screen_test::ShownOnScreen(picture, [&] {
      form->Press(Form::kClose);
      ended = PumpUntil([this] { return Doc().m_runstate == 0; }, 5min);
      PumpFor(2500ms);
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(shown.size(), 2u);
    if (!shown.empty()) {
      EXPECT_EQ(shown[0], WorkingRun::kEndProgramQuestion);
    }
    return shown;
  }
  // The one-page graph of what the result graph shows, saved as `picture`,
  // then closed.
  void ShowOnePageGraph(CResultGraphDlg& graph, const std::string& picture) {
    COnePageGraphDlg page(&graph);
    page.m_page.m_result = &graph.m_graph.Shown();
    page.m_page.m_traitsel = graph.m_graph.m_traitsel;
    page.m_page.m_chromslot = graph.m_graph.m_chromslot;
    page.CreateModeless();
    page.Show();
    PumpFor(1000ms);
    Screenshot(picture);
    page.Destroy();
    PumpFor(300ms);
  }
  // The interval mapping window on the half-sib data set, which becomes the
  // document's.
  CVeltrixpadForm5View* OpenHalfSibForm(const std::shared_ptr<CSourceData>& half_sib) {
    half_sib->m_totalMarkers =
        std::accumulate(half_sib->m_markerCounts.begin(), half_sib->m_markerCounts.end(), 0);
    Doc().m_pSrcData = half_sib;
    return OpenForm<CVeltrixpadForm5View>(resources::cmd::kMethodIm);
  }
};

TEST_F(WorkingWindowsOnScreen, IntervalMappingRunsFromItsWindowAndOpensItsResult) {
  using Form = CVeltrixpadForm5View;
  Start("backcross", 16);
  auto* form = OpenForm<Form>(resources::cmd::kMethodIm);
  ASSERT_NE(form, nullptr);
  Screenshot("im-window.png");
  const std::string result = form->m_resultFile;
  // Every half centimorgan, so that the run lasts past its first tick.
  form->Edit(Form::kWalk).SetText("0.5");
  form->Press(Form::kStart);
  ASSERT_EQ(Doc().m_runstate, Form::kMappingRun.run_state);
  // The progress after the first tick, while the run goes on (a run that
  // ends before it, on a fast machine, has no running picture).
  PumpUntil([this, form] { return !form->ItemText(Form::kElapsed).empty() || Doc().m_runstate == 0; },
            5s);
  PumpFor(300ms);
  if (Doc().m_runstate != 0) Screenshot("im-running.png");
  ASSERT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
  PumpFor(1500ms);
  EXPECT_EQ(Doc().m_filepath, result);
  EXPECT_EQ(ResultGraphWindows().size(), 1u);
  Screenshot("im-result.png");
  // The graph goes, so that the window shows again.
  CloseResultGraphWindows();
  PumpFor(500ms);

  // The permutation test of the first trait with 20 replicates.
  form->Combo(Form::kTraitList).Choose(1);
  form->Edit(Form::kPermutationTimes).SetText("20");
  form->Press(Form::kPermutationStart);
  PumpFor(1500ms);
  if (Doc().m_runstate != 0) Screenshot("im-permutation-running.png");
  ASSERT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
  PumpFor(1000ms);
  EXPECT_NE(form->m_thresholds[1], Form::kDefaultThreshold);
  Screenshot("im-permutation-result.png");
}

// The composite interval mapping window's permutation test shows its
// replicates as they finish (each a Stepscan and a composite scan of the
// permuted trait) and gives the trait a new threshold.
TEST_F(WorkingWindowsOnScreen, TheCompositePermutationTestCountsItsReplicates) {
  using Form = CVeltrixpadForm3View;
  Start("backcross", 1);
  auto* form = OpenForm<Form>(resources::cmd::kMethodCim);
  ASSERT_NE(form, nullptr);
  form->Combo(Form::kTraitList).Choose(1);
  form->Edit(Form::kPermutationTimes).SetText("6");
  form->Press(Form::kPermutationStart);
  ASSERT_EQ(Doc().m_runstate, Form::kPermutationRun.run_state);
  // The progress once a replicate has finished (a run that ends before, on
  // a fast machine, has no running picture).
  const auto replicate_done = [form] {
    const std::string progress = form->ItemText(Form::kProgress);
    const std::size_t at = progress.find("Replication: ");
    return at != std::string::npos && progress.compare(at, 15, "Replication: 0 ") != 0;
  };
  PumpUntil([this, &replicate_done] { return replicate_done() || Doc().m_runstate == 0; }, 2min);
  if (Doc().m_runstate != 0) {
    EXPECT_NE(form->ItemText(Form::kProgress).find(" / 6"), std::string::npos);
    Screenshot("cim-permutation-running.png");
  }
  ASSERT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
  PumpFor(1000ms);
  EXPECT_NE(form->m_thresholds[1], Form::kDefaultThreshold);
  Screenshot("cim-permutation-result.png");
}

// Cancel in the composite interval mapping window's permutation test of
// both traits, once a replicate has finished: the question whether the
// program ends (No, by Escape), then, once it is answered (the run may end
// while it is up), a message box (saved while it is up) that says how many
// replicates finished and that no threshold changed; the first trait's
// file holds the replicates that finished, and the second trait's file, of
// an earlier run, stays as it was.
TEST_F(WorkingWindowsOnScreen, ACancelledPermutationTestSaysHowManyReplicatesFinished) {
  using Form = CVeltrixpadForm3View;
  Start("backcross", 1);
  auto* form = OpenForm<Form>(resources::cmd::kMethodCim);
  ASSERT_NE(form, nullptr);
  const std::string second = form->m_resultFile.substr(0, form->m_resultFile.size() - 4) +
                             "-t2-pm.txt";
  WriteTextFile("an earlier run's maxima\n#  Rep\n1 99.0\n", second);
  form->Edit(Form::kPermutationTimes).SetText("50");
  form->Press(Form::kPermutationStart);
  ASSERT_EQ(Doc().m_runstate, Form::kPermutationRun.run_state);
  ASSERT_TRUE(PumpUntil(
      [form] {
        const std::string progress = form->ItemText(Form::kProgress);
        return progress.find("Replication: ") != std::string::npos &&
               progress.find("Replication: 0 ") == std::string::npos;
      },
      2min));
  const std::vector<double> thresholds = form->m_thresholds;
  const std::vector<std::string> shown =
      CancelPermutationTest(form, "cim-permutation-cancelled.png");
  ASSERT_EQ(shown.size(), 2u);
  const int finished = static_cast<int>(ReadPermutationMaxima(ReadWholeFile(
      form->m_resultFile.substr(0, form->m_resultFile.size() - 4) + "-t1-pm.txt")).size());
  EXPECT_GT(finished, 0);
  EXPECT_EQ(shown[1], FormatText("The permutation test was cancelled after %d of its 100 "
                                 "replicates (trait 1: %d of 50, trait 2: 0 of 50).\nNo threshold "
                                 "changed.",
                                 finished, finished));
  EXPECT_EQ(form->m_thresholds, thresholds);
  // The second trait's file is not this run's: the earlier run's is kept.
  EXPECT_EQ(ReadWholeFile(second), "an earlier run's maxima\n#  Rep\n1 99.0\n");
}

// A data set whose X chromosome's word names no cross ("-xchrom 2 XY"): the
// reader warns when it opens; START of the X chromosome alone is refused,
// START of every chromosome says that the X chromosome is left out and maps
// the others (each message saved while it is up, and the result's graph).
TEST_F(WorkingWindowsOnScreen, AnXChromosomeWithoutACrossIsLeftOutAndSaidSo) {
  using Form = CVeltrixpadForm5View;
  const std::string example =
      ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/backcross.mcd");
  const std::string path = folder_.Write(
      "xchrom.mcd", example.substr(0, example.find("-maximum")) + "-xchrom 2 XY\n" +
                        example.substr(example.find("-maximum")));
  EXPECT_EQ(screen_test::ShownOnScreen("im-x-chromosome-reader-warning.png",
                                       [&] { ASSERT_TRUE(StartOn(path)); }),
            (std::vector<std::string>{
                "  Please check warnning error messages in file <WarnErrMsg.txt>. "}));
  EXPECT_EQ(Doc().m_pSrcData->m_warnings.rfind(
                "The X chromosome, chromosome 2 (c2), has no cross to be scanned with", 0),
            0u);
  auto* form = OpenForm<Form>(resources::cmd::kMethodIm);
  ASSERT_NE(form, nullptr);
  const std::string note =
      "The X chromosome, chromosome 2 (c2), is left out: its cross \"XY\" on the -xchrom line is "
      "no cross name that the analyses read (valid example: B1,SF2 etc.).";
  form->Combo(Form::kChromosomeList).Choose(2);
  EXPECT_EQ(screen_test::ShownOnScreen("im-x-chromosome-refused.png",
                                       [&] { form->Press(Form::kStart); }),
            (std::vector<std::string>{
                note + "\n\nChoose another chromosome or \"All Chromosomes\"."}));
  EXPECT_EQ(Doc().m_runstate, 0);
  form->Combo(Form::kChromosomeList).Choose(0);
  EXPECT_EQ(screen_test::ShownOnScreen("im-x-chromosome-left-out.png",
                                       [&] { form->Press(Form::kStart); }),
            (std::vector<std::string>{note}));
  ASSERT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
  PumpFor(1500ms);
  const CMappingResult result(form->m_resultFile);
  EXPECT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_ptnum[1][0], 0);
  EXPECT_GT(result.m_ptnum[0][0], 0);
  ASSERT_EQ(ResultGraphWindows().size(), 1u);
  CResultGraphDlg& graph = *ResultGraphWindows().front();
  graph.ChooseMenuCommand(resources::graph_cmd::kAllChroms);
  PumpFor(1000ms);
  Screenshot("im-x-chromosome-left-out-result.png");
  // Its empty panel says why, in the one-page graph too.
  ShowOnePageGraph(graph, "im-x-chromosome-left-out-page.png");
}

// The X chromosome, whose word names no cross, is the only chromosome with
// a position to scan: START of interval mapping and the permutation test of
// composite interval mapping are refused in a message that names it and why
// chromosome 1 has no position (each saved while it is up).
TEST_F(WorkingWindowsOnScreen, AnXChromosomeLeftOutWithNothingElseToScanIsRefused) {
  ASSERT_TRUE(StartOn(
      folder_.Write("xonly.mcd", ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) +
                                               "/tests/data/apps/x_chromosome_only_to_scan.mcd"))));
  const std::string refusal =
      "The X chromosome, chromosome 2 (X), is left out: its cross \"XY\" on the -xchrom line is "
      "no cross name that the analyses read (valid example: B1,SF2 etc.).\n\nChr1 -- c1 has no "
      "position to scan: its neighbouring markers lie at most 0.01 cM apart.\n\nA scan needs a "
      "chromosome with a marker more than 0.01 cM behind the one before it: the first position "
      "of a marker interval lies 0.01 cM behind its marker.";
  auto* im = OpenForm<CVeltrixpadForm5View>(resources::cmd::kMethodIm);
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(screen_test::ShownOnScreen("im-x-chromosome-only-refused.png",
                                       [&] { im->Press(CVeltrixpadForm5View::kStart); }),
            (std::vector<std::string>{refusal}));
  EXPECT_EQ(Doc().m_runstate, 0);
  im->Press(CVeltrixpadForm5View::kClose);
  PumpFor(500ms);
  auto* cim = OpenForm<CVeltrixpadForm3View>(resources::cmd::kMethodCim);
  ASSERT_NE(cim, nullptr);
  const std::vector<double> thresholds = cim->m_thresholds;
  EXPECT_EQ(
      screen_test::ShownOnScreen("cim-x-chromosome-only-refused.png",
                                 [&] { cim->Press(CVeltrixpadForm3View::kPermutationStart); }),
      (std::vector<std::string>{refusal}));
  EXPECT_EQ(Doc().m_runstate, 0);
  EXPECT_EQ(cim->m_thresholds, thresholds);
  EXPECT_FALSE(std::filesystem::exists(cim->m_resultFile));
}

// Interval mapping's permutation test cancelled during trait 1 of 2:
// Intscan finishes that trait's replicates, so trait 1 takes its new
// threshold and trait 2 keeps its own, which the message says (saved while
// it is up). Trait 1's 500 replicates outlast the first progress tick; a
// machine that runs them all before it leaves nothing to cancel.
TEST_F(WorkingWindowsOnScreen, ACancelledTestGivesATraitWhoseReplicatesFinishedItsThreshold) {
  using Form = CVeltrixpadForm5View;
  Start("backcross", 1);
  auto* form = OpenForm<Form>(resources::cmd::kMethodIm);
  ASSERT_NE(form, nullptr);
  form->Edit(Form::kPermutationTimes).SetText("500");
  form->Press(Form::kPermutationStart);
  ASSERT_EQ(Doc().m_runstate, Form::kPermutationRun.run_state);
  ASSERT_TRUE(PumpUntil(
      [this, form] {
        return Doc().m_runstate == 0 ||
               form->ItemText(Form::kProgress).find("Traits --> 1 ") != std::string::npos;
      },
      5min));
  if (Doc().m_runstate == 0) GTEST_SKIP() << "every replicate finished before the first tick";
  const std::vector<double> thresholds = form->m_thresholds;
  const std::vector<std::string> shown =
      CancelPermutationTest(form, "im-permutation-cancelled-after-trait.png");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1],
            "The permutation test was cancelled after 500 of its 1000 replicates (trait 1: 500 "
            "of 500, trait 2: 0 of 500).\nTrait 1, whose replicates all finished, takes its new "
            "threshold; no other threshold changed.");
  const std::vector<double> maxima = ReadPermutationMaxima(
      ReadWholeFile(form->m_resultFile.substr(0, form->m_resultFile.size() - 4) + "-t1-pm.txt"));
  ASSERT_EQ(maxima.size(), 500u);
  // At 0.05 of 500 the threshold is the 25th largest maximum.
  std::vector<double> sorted = maxima;
  std::sort(sorted.rbegin(), sorted.rend());
  EXPECT_DOUBLE_EQ(form->m_thresholds[1], std::floor(100.0 * sorted[24] + 0.5) / 100.0);
  EXPECT_EQ(form->m_thresholds[2], thresholds[2]);
}

// A map listed out of order (c2: 50, 90, 50, 50 cM), opened and mapped from
// the window: its graph over every chromosome gives c2 a panel from 50 to
// 90 cM, on which its profile lies, and so do the one-page graph and the
// graph of c2 alone (each saved).
TEST_F(WorkingWindowsOnScreen, AMapOutOfOrderIsDrawnOnItsOwnPanels) {
  using Form = CVeltrixpadForm5View;
  Start("backcross", 1);
  const std::string source = folder_.Write(
      "out_of_order_map.mcd",
      ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/tests/data/results/out_of_order_map.mcd"));
  // The reader warns of the order and keeps the map.
  EXPECT_EQ(screen_test::ShownOnScreen("im-out-of-order-warned.png",
                                       [&] {
                                         EXPECT_TRUE(Doc().OpenFileOfType(source, kSourceFileKind,
                                                                          LoadProgress::kShown));
                                       })
                .size(),
            1u);
  auto* form = OpenForm<Form>(resources::cmd::kMethodIm);
  ASSERT_NE(form, nullptr);
  form->Press(Form::kStart);
  ASSERT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
  PumpFor(1500ms);
  ASSERT_EQ(ResultGraphWindows().size(), 1u);
  CResultGraphDlg& graph = *ResultGraphWindows().front();
  graph.ChooseMenuCommand(resources::graph_cmd::kAllChroms);
  EXPECT_EQ(graph.m_graph.m_chromstart, (std::vector<double>{0, 50, 0}));
  EXPECT_EQ(graph.m_graph.m_chromend, (std::vector<double>{40, 90, 50}));
  PumpFor(1000ms);
  Screenshot("im-out-of-order-graph.png");
  ShowOnePageGraph(graph, "im-out-of-order-page.png");
  // c2 alone, from 50 to 90 cM.
  graph.ChooseMenuCommand(resources::graph_cmd::kAllChroms);
  graph.ChooseMenuCommand(resources::graph_cmd::kNextChrom);
  EXPECT_EQ(graph.m_graph.m_chromslot, (std::vector<int>{-1, 2, -3}));
  PumpFor(1000ms);
  Screenshot("im-out-of-order-c2.png");
}

// The backcross example with scores on chromosome 4 that no genotype gives
// (contradicting_scores.h): interval mapping and composite interval mapping
// each name the chromosome whose every fit failed in a message before their
// result's graph opens (saved while it is up).
TEST_F(WorkingWindowsOnScreen, AChromosomeWhoseEveryFitFailedIsNamedBeforeItsGraph) {
  const std::string example =
      ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/backcross.mcd");
  ASSERT_TRUE(StartOn(
      folder_.Write("contradicting4.mcd", WithContradictingScores(example, "c4", "AA", "a-"))));
  for (const bool composite : {false, true}) {
    SCOPED_TRACE(composite);
    const auto run = [this](auto* form, int start) {
      ASSERT_NE(form, nullptr);
      form->Press(start);
      ASSERT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
      PumpFor(500ms);
    };
    const std::vector<std::string> shown = screen_test::ShownOnScreen(
        composite ? "cim-chromosome-without-fit.png" : "im-chromosome-without-fit.png", [&] {
          if (composite) {
            run(OpenForm<CVeltrixpadForm3View>(resources::cmd::kMethodCim),
                CVeltrixpadForm3View::kStart);
          } else {
            run(OpenForm<CVeltrixpadForm5View>(resources::cmd::kMethodIm),
                CVeltrixpadForm5View::kStart);
          }
        });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Every fit of trait 1 (weight) failed on chromosome c4 (101 "
                             "positions).\nEvery fit of trait 2 (height) failed on chromosome c4",
                             0),
              0u);
    EXPECT_EQ(ResultGraphWindows().size(), 1u);
    CloseResultGraphWindows();
    PumpFor(500ms);
  }
}

// A data set of 321 traits whose chromosome 2 holds scores that no genotype
// gives (contradicting_scores.h): interval mapping of its first trait does
// not open the result, and the message that says the file was made names
// the chromosome on which every fit failed (saved while it is up).
TEST_F(WorkingWindowsOnScreen, ALargeSetsResultNamesTheChromosomeWhereEveryFitFailed) {
  using Form = CVeltrixpadForm5View;
  SimulatedCross cross;
  cross.individuals = 20;
  cross.markers = 3;
  cross.traits = 321;
  ASSERT_TRUE(StartOn(folder_.Write(
      "large.mcd", WithContradictingScores(SimulatedCrossText(cross), "c2", "2", "10"))));
  auto* form = OpenForm<Form>(resources::cmd::kMethodIm);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->m_largeData, 1);
  form->Combo(Form::kTraitList).Choose(1);
  const std::vector<std::string> shown =
      screen_test::ShownOnScreen("im-large-set-chromosome-without-fit.png", [&] {
        form->Press(Form::kStart);
        ASSERT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
        PumpFor(500ms);
      });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("The result file (" + form->m_resultFile +
                               ") has been created. \n\nEvery fit of trait 1 (qtl_trait) failed "
                               "on chromosome c2 (",
                           0),
            0u)
      << shown[0];
  EXPECT_NE(shown[0].find(" positions).\n\nThe result holds no test there: "), std::string::npos)
      << shown[0];
  EXPECT_TRUE(ResultGraphWindows().empty());
}

// Half-sib data mapped on one chosen chromosome: the window runs its own
// scan of that chromosome, and the result opens as a graph of it.
TEST_F(WorkingWindowsOnScreen, HalfSibMappingOfAChosenChromosomeOpensItsResult) {
  using Form = CVeltrixpadForm5View;
  Start("backcross", 1);
  auto* form = OpenHalfSibForm(TwoQtlHalfSibData());
  ASSERT_NE(form, nullptr);
  form->Combo(Form::kChromosomeList).Choose(2);
  form->Edit(Form::kWalk).SetText("1.0");
  PumpFor(300ms);
  Screenshot("im-halfsib-window.png");
  form->Press(Form::kStart);
  ASSERT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
  PumpFor(1500ms);
  EXPECT_EQ(Doc().m_filepath, form->m_resultFile);
  const CMappingResult result(form->m_resultFile);
  EXPECT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_cnum, 1);
  EXPECT_EQ(ResultGraphWindows().size(), 1u);
  Screenshot("im-halfsib-chromosome-2.png");
}

// A permutation test of half-sib data of 20 replicates, then one of a
// million cancelled once its progress shows the third: the thresholds and
// the table of the first stay, and a message says how many replicates
// finished (saved while it is up).
TEST_F(WorkingWindowsOnScreen, ACancelledHalfSibTestKeepsTheEarlierTable) {
  using Form = CVeltrixpadForm5View;
  Start("backcross", 1);
  auto* form = OpenHalfSibForm(TwoQtlHalfSibData());
  ASSERT_NE(form, nullptr);
  form->Combo(Form::kTraitList).Choose(1);
  form->Combo(Form::kChromosomeList).Choose(2);
  form->Edit(Form::kPermutationTimes).SetText("20");
  form->Press(Form::kPermutationStart);
  ASSERT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
  PumpFor(1000ms);
  const std::vector<double> thresholds = form->m_thresholds;
  const std::string table_path = PermutationTableName(form->m_resultFile);
  const std::string table = ReadWholeFile(table_path);

  form->Combo(Form::kTraitList).Choose(1);
  form->Combo(Form::kChromosomeList).Choose(2);
  form->Edit(Form::kPermutationTimes).SetText("1000000");
  form->Press(Form::kPermutationStart);
  ASSERT_TRUE(PumpUntil(
      [form] {
        const std::string progress = form->ItemText(Form::kProgress);
        const std::size_t at = progress.find("Replication:   ");
        return at != std::string::npos && std::atoi(progress.c_str() + at + 15) >= 3;
      },
      5min));
  const std::vector<std::string> shown =
      CancelPermutationTest(form, "im-halfsib-permutation-cancelled.png");
  ASSERT_EQ(shown.size(), 2u);
  int finished = -1;
  EXPECT_EQ(std::sscanf(shown[1].c_str(),
                        "The permutation test was cancelled after %d of its 1000000 replicates.",
                        &finished),
            1)
      << shown[1];
  EXPECT_EQ(shown[1], FormatText("The permutation test was cancelled after %d of its 1000000 "
                                 "replicates.\nNo threshold changed.",
                                 finished));
  EXPECT_EQ(form->m_thresholds, thresholds);
  EXPECT_EQ(ReadWholeFile(table_path), table);
}

// Interval mapping's permutation test of one replicate: its threshold is
// the maximum of a scan of permuted values, and a message says that it is
// that replicate's maximum and how many replicates the level needs (saved
// while it is up).
TEST_F(WorkingWindowsOnScreen, AOneReplicateTestSaysHowManyReplicatesTheLevelNeeds) {
  using Form = CVeltrixpadForm5View;
  Start("backcross", 1);
  auto* form = OpenForm<Form>(resources::cmd::kMethodIm);
  ASSERT_NE(form, nullptr);
  form->Combo(Form::kTraitList).Choose(1);
  form->Edit(Form::kPermutationTimes).SetText("1");
  EXPECT_EQ(screen_test::ShownOnScreen("im-permutation-one-replicate.png",
                                       [&] {
                                         form->Press(Form::kPermutationStart);
                                         ASSERT_TRUE(PumpUntil(
                                             [this] { return Doc().m_runstate == 0; }, 5min));
                                         PumpFor(2500ms);
                                       }),
            (std::vector<std::string>{
                "With 1 replicate the threshold at the significance level 0.05 is that "
                "replicate's maximum (1 x 0.05 is less than 1): the level needs at least 20 "
                "replicates."}));
  EXPECT_NE(form->m_thresholds[1], Form::kDefaultThreshold);
}

// A chosen chromosome of half-sib data with a single marker has no position
// to scan: the permutation test of it is refused in a message box that
// names the chromosome (saved while it is up), nothing runs and the
// thresholds stay.
TEST_F(WorkingWindowsOnScreen, AHalfSibChromosomeWithoutAPositionIsRefusedInAMessageBox) {
  using Form = CVeltrixpadForm5View;
  Start("backcross", 1);
  auto* form = OpenHalfSibForm(
      SimulatedHalfSibData(SimulatedMap{.chromosomes = 4}, 60, {{0, 20.0, {1.5}}}, 17,
                           [](CSourceData& data) { data.m_markerCounts[3] = 1; }));
  ASSERT_NE(form, nullptr);
  form->Combo(Form::kChromosomeList).Choose(4);
  form->Edit(Form::kPermutationTimes).SetText("20");
  const std::vector<double> thresholds = form->m_thresholds;
  EXPECT_EQ(
      screen_test::ShownOnScreen("im-halfsib-no-position-refused.png",
                                 [&] { form->Press(Form::kPermutationStart); }),
      (std::vector<std::string>{"Chr4 -- C4 has no position to scan: it has a single marker.\n\n"
                                "Choose another chromosome or \"All Chromosomes\"."}));
  EXPECT_EQ(Doc().m_runstate, 0);
  EXPECT_EQ(form->m_thresholds, thresholds);
}

// A half-sib grid that leaves chromosome 2's markers uncovered (its grid
// ends at 40 cM, its markers at 50 cM) is named in a message box as START
// begins (saved while it is up), and the run goes on to its result.
TEST_F(WorkingWindowsOnScreen, AHalfSibGridThatLeavesMarkersUncoveredIsNamedBeforeTheRun) {
  using Form = CVeltrixpadForm5View;
  Start("backcross", 1);
  std::shared_ptr<CSourceData> data = TwoQtlHalfSibData();
  CutHalfSibGrid(*data, 1, 81);
  auto* form = OpenHalfSibForm(data);
  ASSERT_NE(form, nullptr);
  form->Edit(Form::kWalk).SetText("2.0");
  EXPECT_EQ(screen_test::ShownOnScreen("im-halfsib-grid-uncovered-named.png",
                                       [&] { form->Press(Form::kStart); }),
            (std::vector<std::string>{
                "The probability grid of chromosome 2 runs from 0 to 40 cM, its markers from 0 "
                "to 50 cM: the grid leaves 40 to 50 cM uncovered, more than its step of 0.5 cM; "
                "a position there takes the probabilities of the grid's nearest point (grid "
                "positions are positions on the data set's map)."}));
  ASSERT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
  PumpFor(1500ms);
  EXPECT_EQ(Doc().m_filepath, form->m_resultFile);
  EXPECT_EQ(ResultGraphWindows().size(), 1u);
}

// Half-sib data read without their probability grid (here the file that the
// "-ProbFile" line names was empty): Start is refused in a message box that
// says so and what to do (saved while it is up); nothing runs.
TEST_F(WorkingWindowsOnScreen, HalfSibDataWithoutTheirGridAreRefusedInAMessageBox) {
  using Form = CVeltrixpadForm5View;
  Start("backcross", 1);
  std::shared_ptr<CSourceData> data = TwoQtlHalfSibData();
  data->m_gridProbabilities.clear();
  data->m_probFileName = "family.prob";
  data->m_probGridAbsence = ProbGridAbsence::kEmptyFile;
  auto* form = OpenHalfSibForm(data);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(screen_test::ShownOnScreen("im-halfsib-no-grid-refused.png",
                                       [&] { form->Press(Form::kStart); }),
            (std::vector<std::string>{
                "The probability file <family.prob> that the half-sib data set's \"-ProbFile\" "
                "line names is empty, so the data set is read without the probability grid that "
                "half-sib mapping fits: write the grid into that file, or name the file that holds "
                "it, and then close this window, open the data set again with File > Open and "
                "open the window again."}));
  EXPECT_EQ(Doc().m_runstate, 0);
  EXPECT_TRUE(form->Item(Form::kStart).IsEnabled());
}

// The half-sib example opened as the first data set with a grid that does
// not fit it (chromosome 1's last point moved to 70 cM, on a chromosome
// ending at 54.6 cM) opens without its grid, and START is refused in a
// message box that says what to do once the grid is mended (saved while it
// is up). The message said to open the data set again: File > Open of the
// mended data set while the window is up leaves the window refusing (it
// keeps the data set it was opened on), and the first data set cannot be
// closed. The steps that the message says now (close the window, open the
// data set again with File > Open, open the window again) map the mended
// grid.
TEST_F(WorkingWindowsOnScreen, AGridThatDoesNotFitIsRefusedWithStepsThatReadItOnceMended) {
  using Form = CVeltrixpadForm5View;
  const std::string examples = std::string(VELTRIX_SOURCE_DIR) + "/examples/";
  const std::string mended = ReadWholeFile(examples + "halfsib.prob");
  const std::string last = " 53.5 54 0 ";
  std::string beyond = mended;
  beyond.replace(beyond.find(last), last.size(), " 53.5 70 0 ");
  folder_.Write("halfsib.prob", beyond);
  const std::string path = folder_.Write("halfsib.mcd", ReadWholeFile(examples + "halfsib.mcd"));
  ASSERT_TRUE(StartOn(path));
  EXPECT_FALSE(Frame().IsCommandEnabled(resources::cmd::kFileClose));
  auto* form = OpenForm<Form>(resources::cmd::kMethodIm);
  ASSERT_NE(form, nullptr);
  const std::vector<std::string> refused{
      "The probability file <halfsib.prob> that the half-sib data set's \"-ProbFile\" line names "
      "holds a grid that does not fit the data set (line 2: the grid position 70 cM is not on "
      "chromosome 1 (0 to 54.5875 cM)), so the data set is read without the probability grid "
      "that half-sib mapping fits: write the grid of the data set's chromosomes and individuals "
      "as they are into that file, and then close this window, open the data set again with "
      "File > Open and open the window again."};
  EXPECT_EQ(screen_test::ShownOnScreen("im-halfsib-grid-not-fitting-refused.png",
                                       [&] { form->Press(Form::kStart); }),
            refused);

  folder_.Write("halfsib.prob", mended);
  EXPECT_TRUE(Doc().OpenSourceFileAsRecent(path));
  PumpFor(500ms);
  EXPECT_EQ(screen_test::ShownOnScreen("im-halfsib-grid-refused-in-the-open-window.png",
                                       [&] { form->Press(Form::kStart); }),
            refused);

  form->Press(Form::kClose);
  PumpFor(500ms);
  EXPECT_TRUE(Doc().OpenSourceFileAsRecent(path));
  PumpFor(500ms);
  form = OpenForm<Form>(resources::cmd::kMethodIm);
  ASSERT_NE(form, nullptr);
  form->Press(Form::kStart);
  ASSERT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
  PumpFor(1500ms);
  const CMappingResult result(form->m_resultFile);
  EXPECT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_cnum, 3);
  EXPECT_EQ(ResultGraphWindows().size(), 1u);
  Screenshot("im-halfsib-mended-grid-result.png");
}

// A chosen chromosome whose markers lie 0.0009 cM apart holds no position
// of the engine's scan, whose first position in an interval lies 0.01 cM
// behind its marker: START is refused in a message box that says so (saved
// while it is up), and nothing runs.
TEST_F(WorkingWindowsOnScreen, AChromosomeOfMarkersWithin0_01cMIsRefusedInAMessageBox) {
  using Form = CVeltrixpadForm5View;
  Start("backcross", 1);
  CSourceData& data = *Doc().m_pSrcData;
  for (int k = 0; k < data.m_markerCounts[0]; ++k)
    data.m_markers[0][k].m_position = 10.0 + 0.0009 * k;
  auto* form = OpenForm<Form>(resources::cmd::kMethodIm);
  ASSERT_NE(form, nullptr);
  form->Combo(Form::kChromosomeList).Choose(1);
  EXPECT_EQ(screen_test::ShownOnScreen("im-close-markers-refused.png",
                                       [&] { form->Press(Form::kStart); }),
            (std::vector<std::string>{
                "Chr1 -- c1 has no position to scan: its neighbouring markers lie at most 0.01 cM "
                "apart.\n\nChoose another chromosome or \"All Chromosomes\"."}));
  EXPECT_EQ(Doc().m_runstate, 0);
}

// Under Sturt's map function without the parameter it needs (the backcross
// example gives 0, for which it has no value), START over every chromosome
// is refused in a message box that says what the parameter is, how to give
// it and which map functions to choose instead (saved while it is up), and
// nothing runs; Rao's function with a parameter outside its range is
// refused by the permutation test the same way, with the parameter's value
// and range.
TEST_F(WorkingWindowsOnScreen, AMapFunctionWithoutItsParameterIsRefusedInAMessageBox) {
  using Form = CVeltrixpadForm5View;
  Start("backcross", 1);
  Doc().m_pSrcData->m_mapFunction = "6";
  auto* form = OpenForm<Form>(resources::cmd::kMethodIm);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(screen_test::ShownOnScreen("im-map-function-without-parameter-refused.png",
                                       [&] { form->Press(Form::kStart); }),
            (std::vector<std::string>{
                "Map function 6, Sturt's, takes a parameter, L, above 0, the chromosome's length "
                "in Morgans, at which the recombination fraction reaches 0.5. The data set does "
                "not give it (or gives it as 0): give it in a \"-parameter\" line below the "
                "\"-function\" line, or give the data set a map function without one, Haldane's "
                "(1) or Kosambi's (2), in its \"-function\" line."}));
  EXPECT_EQ(Doc().m_runstate, 0);
  Doc().m_pSrcData->m_mapFunction = "5";
  Doc().m_pSrcData->m_mapParameter = "-100";
  EXPECT_EQ(screen_test::ShownOnScreen("im-map-parameter-out-of-range-refused.png",
                                       [&] { form->Press(Form::kPermutationStart); }),
            (std::vector<std::string>{
                "Map function 5, Rao's, takes a parameter, p, from 0 to 1, which places the "
                "function between Morgan's (p = 0), Kosambi's (p = 0.5) and Haldane's (p = 1). "
                "The data set's \"-parameter\" line gives p = -100, outside that range, the "
                "family from Morgan's function (p = 0) to Haldane's (p = 1): give a p in the "
                "range in that line, or give the data set a map function without one, "
                "Haldane's (1) or Kosambi's (2), in its \"-function\" line."}));
  EXPECT_EQ(Doc().m_runstate, 0);
}

// A walk speed that is no number is refused before a run: the screen's own
// message box names the box (saved while it is up, then closed with
// Escape), and the box keeps the focus.
TEST_F(WorkingWindowsOnScreen, ARefusedWalkSpeedIsNamedInAMessageBox) {
  using Form = CVeltrixpadForm5View;
  Start("backcross", 1);
  auto* form = OpenForm<Form>(resources::cmd::kMethodIm);
  ASSERT_NE(form, nullptr);
  form->Edit(Form::kWalk).SetText("a");
  EXPECT_EQ(screen_test::ShownOnScreen("im-walk-refused.png", [&] { form->Press(Form::kStart); }),
            (std::vector<std::string>{"Walk speed (cM): \"a\" is not a number from 0.5 to 8."}));
  EXPECT_EQ(Doc().m_runstate, 0);
  PumpFor(500ms);
  Screenshot("im-walk-focused.png");
  // More permutations than the engine makes are refused likewise.
  form->Edit(Form::kWalk).SetText("1.0");
  form->Edit(Form::kPermutationTimes).SetText("20000");
  EXPECT_EQ(screen_test::ShownOnScreen("im-permutations-refused.png",
                                       [&] { form->Press(Form::kPermutationStart); }),
            (std::vector<std::string>{
                "Permutation Times: \"20000\" is not a whole number from 1 to 10000."}));
  EXPECT_EQ(Doc().m_runstate, 0);
}

TEST_F(WorkingWindowsOnScreen, SingleMarkerAnalysisRunsAndShowsItsTables) {
  using Form = CVeltrixpadForm1View;
  Start("backcross", 30);
  EXPECT_TRUE(Frame().RouteCommand(resources::cmd::kMethodSingleMarker));
  auto* form = dynamic_cast<Form*>(Frame().InnerSplitter().Pane(0, 0));
  ASSERT_NE(form, nullptr);
  // The first tick shows the status while the run goes on; Close waits.
  EXPECT_FALSE(form->Item(Form::kClose).IsEnabled());
  PumpUntil([form] { return !form->ItemText(Form::kStatus).empty() || !form->Running(); }, 5s);
  if (form->Running()) Screenshot("single-marker-running.png");
  ASSERT_TRUE(PumpUntil([form] { return !form->Running(); }, 5min));
  PumpFor(1000ms);
  EXPECT_NE(form->ItemText(Form::kReport).find("R2"), std::string::npos);
  Screenshot("single-marker-done.png");

  // The mapping-result file that "Graphic" makes (its save dialog is
  // skipped here), drawn as a graph.
  const std::string path = folder_.File("backcross-O.qrt");
  {
    std::ofstream file(path);
    WriteSingleMarkerResultHead(file, *Doc().m_pSrcData);
    ConvertSingleMarkerToQrt(file, *Doc().m_pSrcData, ReadWholeFile(form->m_reportPath), false,
                             ScanRunControl());
  }
  Doc().ShowResultGraph(path);
  PumpFor(1000ms);
  EXPECT_EQ(ResultGraphWindows().size(), 1u);
  Screenshot("single-marker-graph.png");
}

TEST_F(WorkingWindowsOnScreen, TheRegressionTestWindowShowsItsForm) {
  Start("backcross", 1);
  ASSERT_TRUE(Doc().ShowRegressionTestView());
  PumpFor(500ms);
  ASSERT_NE(dynamic_cast<CVeltrixpadFormBView*>(Frame().InnerSplitter().Pane(0, 0)), nullptr);
  Screenshot("regression-test-window.png");
}


}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
