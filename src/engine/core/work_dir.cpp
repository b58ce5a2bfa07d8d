/*
 * Adds the working directory to the file names of a parameter block and cuts directories off
 * again, both through the same two tables of member pointers. Stripping removes whatever directory
 * a name has, not just the one that was prefixed.
 */
#include "engine/core/work_dir.h"

#include "engine/core/params.h"

namespace engine {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The names that always take the working directory, and those that take it
// only when they are set.
constexpr std::string params::*kDirectoryNames[] = {
    &params::rcfile,  &params::stem,    &params::error,   &params::map,
    &params::qtl,     &params::estsumfile, &params::ifile, &params::tally,
    &params::zfile,   &params::mimfile, &params::lrfile,  &params::swqfile,
    &params::mqtfile, &params::bayesfile, &params::mrinput, &params::mroutput,
};
// An unset name has to stay empty here, as prefixing would turn it into the bare directory.
constexpr std::string params::*kOptionalNames[] = {&params::mapin, &params::qtlin,
                                                   &params::iinfile};

}  // namespace

void add_backslash(std::string& directory) {
  // An empty directory stays empty, since a lone "/" would mean the root.
  if (!directory.empty() && !is_separator(directory.back())) directory.push_back('/');
}

int prefix_path(const std::string& directory, std::string& name) {
  name.insert(0, directory);
  return 0;
}

void strip_dir(std::string& name) {
  // The scan stops at index 1, so "/map" keeps its leading separator while "/run/map" becomes
  // "map".
  for (std::size_t i = name.size(); i-- > 1;) {
    if (is_separator(name[i])) {
      name.erase(0, i + 1);
      return;
    }
  }
}

void apply_work_dir(params* P) {
  if (P->workdir.empty()) return;
  add_backslash(P->workdir);
  // Each call prefixes again: with "run/", a second call turns "run/a.map" into "run/run/a.map".
  for (std::string params::*name : kDirectoryNames) prefix_path(P->workdir, P->*name);
  for (std::string params::*name : kOptionalNames) {
    if (!(P->*name).empty()) prefix_path(P->workdir, P->*name);
  }
}

void strip_dirs_from_names(params* P) {
  for (std::string params::*name : kDirectoryNames) strip_dir(P->*name);
  for (std::string params::*name : kOptionalNames) {
    if (!(P->*name).empty()) strip_dir(P->*name);
  }
}

}  // namespace engine
