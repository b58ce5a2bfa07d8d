/*
 * Fills the caller's registry with the engine's modules, pairing each module's name with its entry
 * function. No module runs here.
 */
#include "engine_modules.h"

#include "engine/modules/intscan.h"
#include "engine/modules/jointscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/orderer.h"
#include "engine/modules/popugen.h"
#include "engine/modules/slopescan.h"
#include "engine/modules/stepscan.h"
#include "engine/modules/tallyer.h"

// Each engine module registers its entry here as it arrives, for example
//   registry.add("Linkgen", engine::linkgen_main);
void register_engine_modules(engine::ModuleRegistry& registry) {
  // The string is the word that selects the module on the command line, as in "veltrix-engine
  // Intscan", so changing one changes how the module is called.
  registry.add("Intscan", engine::intscan_main);
  registry.add("Jointscan", engine::jointscan_main);
  registry.add("Linkgen", engine::linkgen_main);
  registry.add("Orderer", engine::orderer_main);
  registry.add("Popugen", engine::popugen_main);
  registry.add("Slopescan", engine::slopescan_main);
  registry.add("Stepscan", engine::stepscan_main);
  registry.add("Tallyer", engine::tallyer_main);
}
