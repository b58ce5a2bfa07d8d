#include "engine_modules.h"

#include "engine/modules/orderer.h"

// Each engine module registers its entry here as it arrives, for example
//   registry.add("Linkgen", engine::linkgen_main);
void register_engine_modules(engine::ModuleRegistry& registry) {
  registry.add("Orderer", engine::orderer_main);
}
