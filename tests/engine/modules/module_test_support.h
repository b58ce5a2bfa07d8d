#pragma once
// Helpers of the engine-module tests: module runs with the test's console,
// fixtures of tests/data/engine/modules and output texts made comparable.

#include <string>
#include <vector>

#include "engine/core/module_run.h"
#include "engine_io_test_support.h"

namespace engine::testing {

class ModuleTest : public EngineIoTest {
 protected:
  // Runs the entry with the argument vector (words[0] the program name) on
  // the test's console (its input is what set_input gave); returns how the
  // run ended.
  static RunEnding run(ModuleEntry entry, const std::vector<std::string>& words);

  // Copies tests/data/engine/modules/<name> into the test's directory.
  static std::string copy_module_fixture(const std::string& name);

  // The expected text tests/data/engine/modules/<name>.
  static std::string golden(const std::string& name);
};

// The text with the seed of every "-filetype" header line (which comes from
// the clock) replaced by "SEED".
std::string mask_seeds(const std::string& text);

// The lines of a text.
std::vector<std::string> lines_of(const std::string& text);

// The words of a line (separated by white space).
std::vector<std::string> words_of(const std::string& line);

// The number of times `part` occurs in `text`.
int count_of(const std::string& text, const std::string& part);

}  // namespace engine::testing
