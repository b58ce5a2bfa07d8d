/*
 * Binds the names under which the engine modules run to their entry functions, in the registry the
 * caller passes. A further module needs its header included above and one more add call here,
 * under its own name.
 */
#include "engine/modules/module_list.h"

#include "engine/modules/intscan.h"
#include "engine/modules/jointscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/orderer.h"
#include "engine/modules/popugen.h"
#include "engine/modules/slopescan.h"
#include "engine/modules/stepscan.h"
#include "engine/modules/tallyer.h"

namespace engine {

void register_engine_modules(ModuleRegistry& registry) {
  registry.add("Intscan", intscan_main);
  registry.add("Jointscan", jointscan_main);
  registry.add("Linkgen", linkgen_main);
  registry.add("Orderer", orderer_main);
  registry.add("Popugen", popugen_main);
  registry.add("Slopescan", slopescan_main);
  registry.add("Stepscan", stepscan_main);
  registry.add("Tallyer", tallyer_main);
}

}  // namespace engine
