/*
 * Brackets a module's work: start_module_run builds the parameter block, and end_module_run takes
 * the returned ModuleStart to finish the run and release that block.
 */
#include "engine/core/module_start.h"

#include "engine/core/command_line.h"
#include "engine/core/engine_state.h"
#include "engine/core/run_setup.h"
#include "engine/core/time_stamp.h"

namespace engine {

ModuleStart start_module_run(int argc, char** argv, int module_type, const char* purpose,
                             void (*prepare)(params& P)) {
  engine_state().module_type = module_type;
  ModuleStart run;
  run.P = create_params(nullptr, 1, nullptr);
  // Runs before the command line is parsed, so options can still override these values.
  if (prepare != nullptr) prepare(*run.P);
  run.start = time_stamp();
  parse_command_line(argc, argv, run.start, purpose, run.P, module_type);
  return run;
}

void end_module_run(const ModuleStart& run, int rewrite) {
  finish_run(run.P, run.start, rewrite);
  create_params(run.P, 0, nullptr);
}

}  // namespace engine
