/*
 * Keeps the engine state and the run mutex as function-local statics, so each is built at its
 * first use whatever the start-up order.
 */
#include "engine/core/engine_state.h"

#include "engine/core/run_memory.h"

namespace engine {

EngineState& engine_state() {
  static EngineState state;
  return state;
}

void reset_engine_state() {
  release_all_blocks();
  engine_state() = EngineState{};
}

std::unique_lock<std::recursive_mutex> lock_engine_runs() {
  static std::recursive_mutex runs;
  return std::unique_lock<std::recursive_mutex>(runs);
}

}  // namespace engine
