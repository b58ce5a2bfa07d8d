#pragma once
// The workbench with the real engine: its modules run in process through
// the drivers, and a result graph that a window opens is recorded with the
// result the document read. OpenExample opens a copy of the backcross
// example and chooses a Method command.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "app/shell/window_requests.h"
#include "engine/modules/module_list.h"
#include "workbench_fixture.h"

class RealEngineTest : public WorkbenchTest {
 protected:
  RealEngineTest() { engine::register_engine_modules(modules_); }
  void SetUp() override {
    WorkbenchTest::SetUp();
    ShellWindows().RegisterWindow<ResultGraphRequest>(
        [this](ResultGraphRequest& request) { graphs_.push_back(request); });
  }
  // The window that the command opened on the example, its text changed by
  // `edit` when it is given.
  template <typename Form>
  Form& OpenExample(int method_command,
                    const std::function<std::string(const std::string&)>& edit = {}) {
    std::string example =
        ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/backcross.mcd");
    if (edit) example = edit(example);
    EXPECT_TRUE(Open(WriteFile("example/backcross.mcd", example), kSourceFileKind));
    EXPECT_TRUE(frame().RouteCommand(method_command));
    script.PumpUntilIdle();
    return dynamic_cast<Form&>(*frame().InnerSplitter().Pane(0, 0));
  }
  void WaitUntil(const std::function<bool()>& done) {
    ASSERT_TRUE(script.PumpUntil(done, std::chrono::minutes(5)));
  }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  EngineDrivers drivers_{modules_, bayesian_};
  std::vector<ResultGraphRequest> graphs_;
};
