#pragma once
// The modules that veltrix-engine can run: "veltrix-engine MODULE [args...]"
// calls MODULE's entry in process with argv[0] = MODULE.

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

// Exit statuses of veltrix-engine. A module that ran to its end exits with 0
// whatever its entry returned (Linkgen, Popugen and Orderer return 1 for
// success), so that runs chain with "&&"; a run that ended early exits with
// the code it ended with: 1 after an engine error (its message printed where
// the engine prints it), 0 after "-h", 2 after the option menu's Quit.
inline constexpr int kExitRanToEnd = 0;
inline constexpr int kExitEngineError = 1;
inline constexpr int kExitUsage = 2;

// The veltrix-engine command line: argv[1] names the module, the rest are its
// arguments. Returns the exit status above; kExitUsage (with the usage on the
// console's error stream) when no registered module is named.
int run_engine_command(const ModuleRegistry& registry, int argc, char** argv,
                       const ModuleConsole& console);

}  // namespace engine
