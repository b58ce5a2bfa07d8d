#pragma once
// The modules that veltrix-engine can run: "veltrix-engine MODULE [args...]"
// calls MODULE's entry in process with argv[0] = MODULE and exits with its
// result.

#include <map>
#include <string>
#include <vector>

#include "engine/core/module_run.h"

namespace engine {

class ModuleRegistry {
 public:
  // Registers a module entry under its name ("Linkgen", "Intscan", ...).
  void add(const std::string& name, ModuleEntry entry);

  // The entry of a module, or nullptr.
  ModuleEntry find(const std::string& name) const;

  // The registered names in alphabetical order.
  std::vector<std::string> names() const;

 private:
  std::map<std::string, ModuleEntry> entries_;
};

// The veltrix-engine command line: argv[1] names the module, the rest are its
// arguments. Returns the module's result; 1 (with a message on the console's
// error stream) when no registered module is named.
int run_engine_command(const ModuleRegistry& registry, int argc, char** argv,
                       const ModuleConsole& console);

}  // namespace engine
