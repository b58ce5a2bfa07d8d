#include "engine/core/run_setup.h"
#include "test_module.h"

#include <string>

#include "engine/core/command_line.h"
#include "engine/core/engine_state.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_types.h"
#include "engine/core/module_run.h"
#include "engine/core/module_type.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/time_stamp.h"

namespace engine::testing {
namespace {

constexpr const char* kPurpose = "Calculate some Basic Statistics for the QTL";

int test_module_run(int argc, char** argv) {
  engine_state().module_type = kTallyer;
  params* P = create_params(nullptr, 1, nullptr);
  const std::string start = time_stamp();
  parse_command_line(argc, argv, start, kPurpose, P, kTallyer);
  write_output_header(argv[0], P->tally, start, 0, 40, P);
  finish_run(P, start, 1);
  create_params(P, 0, nullptr);
  return 0;
}

int failing_module_run(int argc, char** argv) {
  engine_state().module_type = kTallyer;
  params* P = create_params(nullptr, 1, nullptr);
  parse_command_line(argc, argv, time_stamp(), kPurpose, P, kTallyer);
  dvector(1, 100);  // never released: the run's end releases it
  fatal_error("the data cannot be read");
}

}  // namespace

int test_module_main(int argc, char** argv) { return run_module(argc, argv, test_module_run); }

int failing_module_main(int argc, char** argv) {
  return run_module(argc, argv, failing_module_run);
}

}  // namespace engine::testing
