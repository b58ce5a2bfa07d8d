#pragma once
// The engine's fatal error: three lines on the standard error stream, then the
// run ends with exit code 1 (a ProcessExit that the module entry turns into its
// return value).

#include <string>

namespace engine {

[[noreturn]] void fatal_error(const std::string& message);

}  // namespace engine
