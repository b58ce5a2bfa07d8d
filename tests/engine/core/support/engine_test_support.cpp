/*
 * Gives a test its own directory and temporary streams in place of the engine's console. SetUp
 * moves into the directory, resets the engine state and only then installs the streams and the
 * clock in it. Captured text is read back from the very streams the engine writes to, so reading
 * must leave their position at the end.
 */
#include "engine_test_support.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "engine/core/engine_state.h"

namespace engine::testing {
namespace {

std::string contents(FILE* stream) {
  std::fflush(stream);
  const long end = std::ftell(stream);
  std::string text(static_cast<std::size_t>(end), '\0');
  std::rewind(stream);
  const std::size_t read = std::fread(text.data(), 1, text.size(), stream);
  text.resize(read);
  // Back to the end, so that the engine's next write appends to the captured text.
  std::fseek(stream, 0, SEEK_END);
  return text;
}

}  // namespace

void EngineTest::SetUp() {
  previous_directory_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "veltrix-engine-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real name from here on.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
  std::filesystem::current_path(directory_);
  reset_engine_state();
  output_ = std::tmpfile();
  errors_ = std::tmpfile();
  EngineState& state = engine_state();
  state.output = output_;
  state.errors = errors_;
  set_input("");
  state.clock = fixed_time;
}

void EngineTest::TearDown() {
  reset_engine_state();
  std::fclose(output_);
  std::fclose(errors_);
  std::fclose(input_);
  std::filesystem::current_path(previous_directory_);
  std::filesystem::remove_all(directory_);
}

std::string EngineTest::output() const { return contents(output_); }
std::string EngineTest::errors() const { return contents(errors_); }

void EngineTest::clear_output() {
  std::fclose(output_);
  // The old stream is closed, so the engine must get the new pointer before it writes again.
  output_ = std::tmpfile();
  engine_state().output = output_;
}

void EngineTest::set_input(const std::string& text) {
  if (input_ != nullptr) std::fclose(input_);
  input_ = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), input_);
  std::rewind(input_);
  engine_state().input = input_;
}

std::time_t EngineTest::fixed_time() {
  std::tm local{};
  local.tm_year = 2003 - 1900;
  // Months count from 0, so 11 is December.
  local.tm_mon = 11;
  local.tm_mday = 1;
  local.tm_hour = 10;
  local.tm_min = 11;
  local.tm_sec = 12;
  // A negative value lets mktime work out whether daylight saving time applies.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

std::string EngineTest::read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void EngineTest::write_file(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

}  // namespace engine::testing
