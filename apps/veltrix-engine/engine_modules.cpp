#include "engine_modules.h"

#include "engine/modules/orderer.h"
#include "engine/modules/slopescan.h"
#include "engine/modules/stepscan.h"

// Each engine module registers its entry here as it arrives, for example
//   registry.add("Linkgen", engine::linkgen_main);
void register_engine_modules(engine::ModuleRegistry& registry) {
  registry.add("Orderer", engine::orderer_main);
  registry.add("Slopescan", engine::slopescan_main);
  registry.add("Stepscan", engine::stepscan_main);
}
