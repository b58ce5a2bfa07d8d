#pragma once
// The workbench with the fake engine of the analysis-run tests: a result
// graph that a window opens is recorded by its path. OpenWindow opens a
// synthetic data set in the folder "data" and chooses a Method command.

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "../analyses/scan/fake_engine.h"
#include "../analyses/scan/synthetic_mcd.h"
#include "app/shell/window_requests.h"
#include "workbench_fixture.h"
#include "worker_gate.h"

class FakeEngineTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    ShellWindows().RegisterWindow<ResultGraphRequest>(
        [this](ResultGraphRequest& request) { graphs.push_back(request.path); });
  }

  // The window that the Method command opened on the data set.
  template <typename Form>
  Form& OpenWindow(int method_command, const SyntheticMcd& spec, const std::string& name) {
    EXPECT_TRUE(Open(WriteFile("data/" + name, SyntheticMcdText(spec)), kSourceFileKind));
    EXPECT_TRUE(frame().RouteCommand(method_command));
    auto* form = dynamic_cast<Form*>(frame().InnerSplitter().Pane(0, 0));
    if (form == nullptr) throw std::logic_error("the working window did not open");
    return *form;
  }
  // Holds the worker in the engine's run of `module` for `trait` until the
  // gate opens.
  void HoldTheRunAt(Gate& gate, const std::string& module, const std::string& trait) {
    engine.OnRun([&gate, module, trait](const FakeRun& run) {
      if (run.module == module && run.trait == trait) gate.Wait();
    });
  }
  // The limit only guards against a run that never ends: a run of many
  // traits takes about a second alone and well over a minute on a machine
  // loaded with parallel builds and tests.
  void WaitForTheRunToEnd() {
    ASSERT_TRUE(
        script.PumpUntil([this] { return doc().m_runstate == 0; }, std::chrono::minutes(5)));
  }
  std::vector<std::string> Messages() { return script.MessageBoxTexts(); }

  FakeEngine engine;
  std::vector<std::string> graphs;
};
