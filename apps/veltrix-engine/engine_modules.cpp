#include "engine_modules.h"

// Each engine module registers its entry here as it arrives, for example
//   registry.add("Linkgen", engine::linkgen_main);
void register_engine_modules(engine::ModuleRegistry& registry) { static_cast<void>(registry); }
