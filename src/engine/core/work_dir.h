#pragma once
// The working directory of a run: prefixing it to the file names of the
// parameter block and stripping it again. Both "/" and "\" separate
// directories; "/" is added where a separator is missing.

#include <string>

namespace engine {

struct params;

// Appends "/" to a non-empty directory that does not end with a separator.
void add_backslash(std::string& directory);

// name := directory followed by name; returns 0.
int prefix_path(const std::string& directory, std::string& name);

// Removes everything up to and including the last separator after the first
// character.
void strip_dir(std::string& name);

// Prefixes the working directory to the file names of the block.
void apply_work_dir(params* P);

// Strips the directories from the file names of the block.
void strip_dirs_from_names(params* P);

}  // namespace engine
