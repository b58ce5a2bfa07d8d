#pragma once
// The command line of a module run: the argument vector matched against the
// module's option table and the global options, the interactive option menu,
// seeding, the working directory, the parameter check and the option list in
// the log.
//
// Every module run follows the same order: start_module_run (module_start.h:
// the module type, the block, the start time, parse_command_line); the
// header of each output file (write_output_header); the module's work;
// end_module_run.

#include <string>

#include "engine/core/option_table.h"

namespace engine {

struct params;

// The longest value an option, "-R", "-W", "-X" or a menu answer may carry;
// longer values are refused with a message.
inline constexpr int kMaxValueLength = 511;

// Processes the argument vector for the module type. Ends the run with exit
// code 0 after "-h" and 2 after the menu's Quit. Returns the result of the
// last option listing or menu.
int parse_command_line(int argc, char** argv, const std::string& start,
                       const std::string& purpose, params* P, int module_type);

// Stores the table, makes the name the resource file, reads it and refills
// the table.
void set_resource_file_option(params* P, const std::string& name, OptionTable& table,
                              int module_type);

// Stores the table, makes the directory the working directory and refills the
// table.
void set_work_dir_option(params* P, const std::string& directory, OptionTable& table,
                         int module_type);

}  // namespace engine
