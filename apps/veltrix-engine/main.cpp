// veltrix-engine MODULE [options...]: runs one engine module in process, for
// example
//   veltrix-engine Intscan -A -V -i tmp.00c -m tmp.00m -o result.qrt
// The module reads its option menu from the standard input. Exits with 0 when
// the module ran to its end, 1 when an engine error ended it (its message
// printed as the engine prints it), 2 for an unknown module; "-h" exits with
// 0 and the option menu's Quit with 2. "Bayscan" runs the Bayesian interval
// mapping of one trait as the Bayesian window does; a call that cannot map
// its trait exits with 1.
#include <cstdio>

#include "analyses/bayesian/bayscan.h"
#include "engine/core/module_registry.h"
#include "engine/modules/module_list.h"

int main(int argc, char** argv) {
  engine::ModuleRegistry registry;
  engine::register_engine_modules(registry);
  registry.add("Bayscan", bayesian::BayscanCommand);
  return engine::run_engine_command(registry, argc, argv, {stdin, stdout, stderr});
}
