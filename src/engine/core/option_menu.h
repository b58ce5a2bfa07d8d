#pragma once
// The usage listing and the interactive option menu of a module.

#include <cstdio>
#include <string>

#include "engine/core/option_table.h"

namespace engine {

struct params;

// Mode 1: the banner and the usage listing with the current values; returns 1.
// Mode 2: the banner and the interactive menu on the engine's input; returns 0
// to go on or 2 to quit.
int show_options(FILE* stream, const std::string& start, const std::string& program,
                 const std::string& purpose, OptionTable& table, int mode, params* P,
                 int module_type);

}  // namespace engine
