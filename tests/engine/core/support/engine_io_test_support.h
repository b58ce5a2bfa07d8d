#pragma once
// Helpers of the tests of the engine's file readers and writers: fixtures
// copied into the test's directory, a fresh parameter block, the exit code of
// a run that ends early, and independent map-function values (haldane.h).

#include <functional>
#include <string>

#include "engine/core/params.h"
#include "engine_test_support.h"
#include "haldane.h"

namespace engine::testing {

// An engine test with a fresh parameter block P, released after the test.
class ParameterBlockTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  params* P = nullptr;
};

class EngineIoTest : public ParameterBlockTest {
 protected:

  // Copies tests/data/engine/<relative> into the test's directory under its
  // file name and returns that name.
  static std::string copy_fixture(const std::string& relative);

  // The exit code of the ProcessExit that the call ends with; -1 when it
  // returns normally.
  static int exit_code_of(const std::function<void()>& call);
};

}  // namespace engine::testing
