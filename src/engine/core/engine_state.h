#pragma once
// The engine's process-wide state and the lock that keeps module runs apart.
//
// The engine is procedural code over a few process-wide values: the module
// type of the run, the debug level, the map-function code and parameter, the
// states of its two uniform generators, the cached normal deviate and the
// counters of the permutation log. Module runs never overlap: each holds the run lock from its start to its
// end (see module_run.h). Everything else of the engine lives in the run's
// parameter block.

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>

namespace engine {

struct EngineState {
  int module_type = 0;       // module type of the run in progress (module_type.h)
  int debug_level = 0;       // 0 to 3; above 2 every allocation is logged to "memacct.txt"
  int map_function = 1;      // global map-function code (1 to 8)
  double map_parameter = 0;  // global map-function parameter
  std::int32_t uniform_state = 0;  // main uniform generator; 0 until seeded
  std::int32_t vector_state = 0;   // second generator of uniform_vector; 0 until seeded
  int permutation_tests = 0;  // permutation tests logged to "LRvals.txt" in this process
  int permuted_scans = 0;     // permuted scans logged to "LRvals.txt" in this process
  bool normal_cached = false;  // gauss_deviate holds the second deviate of its last pair
  double normal_cache = 0.0;   // that deviate
  std::uint64_t run = 0;           // serial number of the run in progress; 0 outside runs
  std::string input_notes;         // what the run's readers changed in their input (note_input)
  std::uint64_t runs_started = 0;  // runs started in this process

  // The console of the engine: the menus read `input`, messages go to `output`
  // and the fatal-error lines to `errors`.
  FILE* input = stdin;
  FILE* output = stdout;
  FILE* errors = stderr;

  // Calendar time for seeds and time stamps (tests fix it).
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };
};

// The one engine state of the process.
EngineState& engine_state();

// Puts the engine back to its state at program start and releases every block
// still allocated (for tests).
void reset_engine_state();

// The process-wide lock held by a module run. It is recursive so that a run
// may start another module entry on its own thread.
std::unique_lock<std::recursive_mutex> lock_engine_runs();

}  // namespace engine
