#pragma once
// The workbench on the fake engine with an interval mapping window (plain or
// composite) registered: OpenWindow opens it through its Method command on a
// synthetic data set in the folder "data" and lets it settle; Result() is the
// result file it proposes for "my cross.mcd".

#include <gmock/gmock.h>

#include <string>
#include <utility>

#include "../../fake_engine_fixture.h"
#include "foundation/format_text.h"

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

  // START on a data set of 330 traits ("big.mcd"), every fit of whose scans
  // fails: its result, mapped in two blocks of traits, is not opened, and
  // the message that says it was made names the chromosome where every fit
  // failed, the first ten traits one by one and the others counted.
  void ExpectTheLargeSetsMessageToNameWhereEveryFitFailed() {
    Form& form = OpenWindow({"B1", 2, 330}, "big.mcd");
    engine.FailEveryIntscanFit();
    form.Press(Form::kStart);
    WaitForTheRunToEnd();
    std::string named;
    for (int t = 1; t <= 10; ++t) {
      named +=
          FormatText("Every fit of trait %d (t%d) failed on chromosome c1 (1 position).\n", t, t);
    }
    const std::string suffix = result_name_.substr(result_name_.rfind('-'));
    EXPECT_THAT(
        Messages(),
        ::testing::ElementsAre(
            "The result file (" + folder().File("data/big" + suffix) + ") has been created. \n\n" +
            named +
            "Every fit of 320 more traits failed on chromosome c1 too.\n"
            "\nThe result holds no test there: the LR 0 that its graph draws there is no result. "
            "Scores that the map and the cross cannot give together (AA and a- at two markers "
            "at one position in a backcross to P1, for example) make the fits beside them fail."));
    EXPECT_THAT(graphs, ::testing::IsEmpty());
  }

 private:
  Registration registration_;
  int method_command_;
  std::string result_name_;
};
