#pragma once
// The engine modules that veltrix-engine knows.

#include "engine/core/module_registry.h"

// Registers every engine module entry with the registry.
void register_engine_modules(engine::ModuleRegistry& registry);
