/*
 * Runs module entries on the streams held by the engine state, and splits, masks and counts output
 * text so that tests can compare it; the seed masking works on the lines that lines_of yields.
 */
#include "module_test_support.h"

#include <sstream>

#include "engine/core/engine_state.h"

namespace engine::testing {

RunEnding ModuleTest::run(ModuleEntry entry, const std::vector<std::string>& words) {
  const EngineState& state = engine_state();
  return call_module(entry, words, {state.input, state.output, state.errors});
}

std::string ModuleTest::copy_module_fixture(const std::string& name) {
  return copy_fixture("modules/" + name);
}

std::string ModuleTest::golden(const std::string& name) {
  return read_file(std::string(VELTRIX_TEST_DATA) + "/engine/modules/" + name);
}

std::string mask_seeds(const std::string& text) {
  std::string masked;
  for (const std::string& line : lines_of(text)) {
    const std::size_t tag = line.find("   -filetype ");
    // Only a line that starts with "#" and holds the tag changes, losing all that stands between
    // the two. Every line gets a newline, even a last one that had none.
    if (line.rfind("#", 0) == 0 && tag != std::string::npos) {
      masked += "#   SEED" + line.substr(tag) + "\n";
    } else {
      masked += line + "\n";
    }
  }
  return masked;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  // The search resumes one character on, so overlapping occurrences count: "aa" occurs twice in
  // "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace engine::testing
