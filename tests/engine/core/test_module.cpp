/*
 * Two module entries pass their run functions to run_module and start alike with start_module_run.
 * One writes an output header and ends the run itself, the other allocates a vector and stops in
 * fatal_error, so that tests can watch both endings.
 */
#include "test_module.h"

#include <string>

#include "engine/core/fatal_error.h"
#include "engine/core/file_types.h"
#include "engine/core/module_run.h"
#include "engine/core/module_start.h"
#include "engine/core/module_type.h"
#include "engine/core/offset_vector.h"

namespace engine::testing {
namespace {

constexpr const char* kPurpose = "Calculate some Basic Statistics for the QTL";

int test_module_run(int argc, char** argv) {
  const ModuleStart run = start_module_run(argc, argv, kTallyer, kPurpose);
  write_output_header(argv[0], run.P->tally, run.start, 0, 40, run.P);
  end_module_run(run);
  return 0;
}

int failing_module_run(int argc, char** argv) {
  start_module_run(argc, argv, kTallyer, kPurpose);
  dvector(1, 100);  // never released: the run's end releases it
  // Control does not come back from this call, so the function needs no return value.
  fatal_error("the data cannot be read");
}

}  // namespace

int test_module_main(int argc, char** argv) { return run_module(argc, argv, test_module_run); }

int failing_module_main(int argc, char** argv) {
  return run_module(argc, argv, failing_module_run);
}

}  // namespace engine::testing
