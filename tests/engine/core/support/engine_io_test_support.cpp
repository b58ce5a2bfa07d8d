/*
 * Ties a parameter block to the life of a test, created once the base SetUp has reset the engine
 * state and released before the base TearDown resets it again.
 */
#include "engine/core/run_setup.h"
#include "engine_io_test_support.h"

#include <filesystem>

#include "foundation/process_exit.h"

namespace engine::testing {

void ParameterBlockTest::SetUp() {
  EngineTest::SetUp();
  P = create_params(nullptr, 1, nullptr);
}

void ParameterBlockTest::TearDown() {
  create_params(P, 0, nullptr);
  EngineTest::TearDown();
}

std::string EngineIoTest::copy_fixture(const std::string& relative) {
  const std::filesystem::path source =
      std::filesystem::path(VELTRIX_TEST_DATA) / "engine" / relative;
  const std::string name = source.filename().string();
  // The bare file name is relative to the temporary directory that SetUp made current.
  std::filesystem::copy_file(source, name, std::filesystem::copy_options::overwrite_existing);
  return name;
}

int EngineIoTest::exit_code_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const ProcessExit& exit) {
    return exit.code();
  }
  return -1;
}

}  // namespace engine::testing
