#pragma once
// What every module run does first and last. First: the running module type
// is set, the parameter block is created with its defaults and the resource
// file, the start time is taken and the command line is processed (with the
// option menu unless "-A" is given). Last: the run's times go to the console
// and the log, the resource file is written back, and the block is released
// with the records hanging on it.

#include <string>

#include "engine/core/params.h"

namespace engine {

struct ModuleStart {
  params* P = nullptr;  // the run's parameter block
  std::string start;    // the run's start time (time_stamp)
};

// The start of a run of the module type; `prepare`, when given, sets values
// of the fresh block that only the command line may change.
ModuleStart start_module_run(int argc, char** argv, int module_type, const char* purpose,
                             void (*prepare)(params& P) = nullptr);

// The end of the run: finish_run (the resource file rewritten when rewrite
// is 1) and the block released.
void end_module_run(const ModuleStart& run, int rewrite = 1);

}  // namespace engine
