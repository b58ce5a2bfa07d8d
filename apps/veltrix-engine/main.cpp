// veltrix-engine MODULE [options...]: runs one engine module in process and
// exits with its result, for example
//   veltrix-engine Intscan -A -V -i tmp.00c -m tmp.00m -o result.qrt
// The module reads its option menu from the standard input.
#include <cstdio>

#include "engine/core/module_registry.h"
#include "engine/modules/module_list.h"

int main(int argc, char** argv) {
  engine::ModuleRegistry registry;
  engine::register_engine_modules(registry);
  return engine::run_engine_command(registry, argc, argv, {stdin, stdout, stderr});
}
