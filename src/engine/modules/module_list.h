#pragma once
// The engine modules that can be run by name.

#include "engine/core/module_registry.h"

namespace engine {

// Registers every engine module entry with the registry.
void register_engine_modules(ModuleRegistry& registry);

}  // namespace engine
