#pragma once
// The workbench on the fake engine with an interval mapping window (plain or
// composite) registered: OpenWindow opens it through its Method command on a
// synthetic data set in the folder "data" and lets it settle; Result() is the
// result file it proposes for "my cross.mcd".

#include <string>
#include <utility>

#include "../../fake_engine_fixture.h"

template <typename Form>
class IntervalMappingWindowTest : public FakeEngineTest {
 protected:
  using Registration = void (*)(WindowRegistry&, const EngineDrivers&);

  IntervalMappingWindowTest(Registration registration, int method_command, std::string result_name)
      : registration_(registration),
        method_command_(method_command),
        result_name_(std::move(result_name)) {}

  void SetUp() override {
    FakeEngineTest::SetUp();
    registration_(ShellWindows(), engine.Drivers());
  }
  Form& OpenWindow(const SyntheticMcd& spec, const std::string& name = "my cross.mcd") {
    Form& form = FakeEngineTest::OpenWindow<Form>(method_command_, spec, name);
    script.PumpUntilIdle();
    return form;
  }
  std::string Result() const { return folder().File("data/" + result_name_); }

 private:
  Registration registration_;
  int method_command_;
  std::string result_name_;
};
