// veltrix-engine MODULE [options...]: runs one engine module in process, for
// example
//   veltrix-engine Intscan -A -V -i tmp.00c -m tmp.00m -o result.qrt
// The module reads its option menu from the standard input. Exits with 0 when
// the module ran to its end, 1 when an engine error ended it (its message
// printed as the engine prints it), 2 for an unknown module; "-h" exits with
// 0 and the option menu's Quit with 2. "Bayscan" runs the Bayesian interval
// mapping of one trait as the Bayesian window does; a call that cannot map
// its trait exits with 1. "Mulscan", "N_Mulscan" and "e_Mulscan" run our
// MIM library on the engine's map and cross files (see
// analyses/mim_library/mulvix.h), for example
//   veltrix-engine Mulscan -i tmp.00c -m tmp.00m -o mimrlt.txt -t 1 -d 2.0
//                  -S 1 -I smprtSeC
// which searches a model and writes it to NewModel.txt; a call that does not
// do its job exits with 1 and says why.
#include <cstdio>

#include "analyses/bayesian/bayscan.h"
#include "analyses/mim_library/mulvix.h"
#include "engine/core/module_registry.h"
#include "engine/modules/module_list.h"

int main(int argc, char** argv) {
  engine::ModuleRegistry registry;
  engine::register_engine_modules(registry);
  registry.add("Bayscan", bayesian::BayscanCommand);
  registry.add("Mulscan", Mulvix::MulscanCommand);
  registry.add("N_Mulscan", Mulvix::N_MulscanCommand);
  registry.add("e_Mulscan", Mulvix::e_MulscanCommand);
  return engine::run_engine_command(registry, argc, argv, {stdin, stdout, stderr});
}
