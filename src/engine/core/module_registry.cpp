/*
 * Turns a command line into a module run: argv[1] is looked up in a map from names to entries, and
 * the entry is run through call_module on the given console. A missing or unknown name prints the
 * usage to the error stream and runs nothing. The sorted map gives the usage its alphabetical
 * list.
 */
#include "engine/core/module_registry.h"

#include <cstdio>

namespace engine {
namespace {

void print_command_usage(const ModuleRegistry& registry, FILE* errors) {
  std::fprintf(errors, "usage: veltrix-engine MODULE [options...]\nmodules:");
  for (const std::string& name : registry.names()) std::fprintf(errors, " %s", name.c_str());
  std::fprintf(errors, "\n");
}

}  // namespace

// Adding a name again replaces its earlier entry.
void ModuleRegistry::add(const std::string& name, ModuleEntry entry) { entries_[name] = entry; }

ModuleEntry ModuleRegistry::find(const std::string& name) const {
  const auto found = entries_.find(name);
  return found != entries_.end() ? found->second : nullptr;
}

std::vector<std::string> ModuleRegistry::names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

int run_engine_command(const ModuleRegistry& registry, int argc, char** argv,
                       const ModuleConsole& console) {
  if (argc < 2) {
    print_command_usage(registry, console.errors);
    return kExitUsage;
  }
  const ModuleEntry entry = registry.find(argv[1]);
  if (entry == nullptr) {
    std::fprintf(console.errors, "veltrix-engine: no module named %s\n", argv[1]);
    print_command_usage(registry, console.errors);
    return kExitUsage;
  }
  // argc is at least 2 here, so "veltrix-engine Linkgen -A" passes on {"Linkgen", "-A"}.
  const RunEnding ending =
      call_module(entry, std::vector<std::string>(argv + 1, argv + argc), console);
  return ending.early ? ending.code : kExitRanToEnd;
}

}  // namespace engine
