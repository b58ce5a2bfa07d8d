#pragma once
// A result-graph window opened headless on a result built in memory, with
// the menu's view of its commands.

#include <gtest/gtest.h>

#include "../../foundation/scratch_directory.h"
#include "../../results/graphs/graph_fixture.h"
#include "app/graphs/result_graph_dlg.h"
#include "app/graphs/result_graph_windows.h"
#include "app/shell/window_registry.h"
#include "app/shell/window_requests.h"
#include "platform/ui/headless_script.h"
#include "resources/register_all.h"
#include "resources/result_graph_ids.h"

class ResultGraphFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::RegisterAll();
    RegisterResultGraphWindows();
  }
  void TearDown() override {
    CloseResultGraphWindows();
    ShellWindows().Clear();
  }

  // Three chromosomes of two markers (0 and 100 cM, c2 10 to 70): every
  // trait t has a peak of LR 20 + 10 t at 50 cM of its chromosome t (the
  // first chromosome for traits beyond the third), LR 1 elsewhere; the
  // additive effect is 0.5.
  static std::shared_ptr<CMappingResult> Result(int traits, int cross_code = 2) {
    auto result = MakeResult({{"c1", {0, 100}}, {"c2", {10, 70}}, {"c3", {0, 100}}}, traits,
                             cross_code, [](int t, int k, double p, int s) {
                               if (s == 2) return k == t % 3 && p == 50.0 ? 20.0 + 10.0 * t : 1.0;
                               return s == 10 ? 0.5 : 0.0;
                             });
    result->m_cross = cross_code == 2 ? "B1" : "SF2";
    return result;
  }

  // Opens a window on the result through the shell's registry.
  CResultGraphDlg& Open(std::shared_ptr<CMappingResult> result,
                        const std::string& path = "/data/cross-I.qrt") {
    ResultGraphRequest request{path, "/data", "cross-I", std::move(result)};
    EXPECT_TRUE(ShellWindows().Open(request));
    script.PumpUntilIdle();
    return *ResultGraphWindows().back();
  }

  // What the menu shows of a command.
  static const platform::ui::MenuItem& Item(CResultGraphDlg& window, int command) {
    window.MenuBar()->ApplyCommandStates(window, false);
    return *window.MenuBar()->Find(command);
  }

  platform::ui::test::Script script;
};
