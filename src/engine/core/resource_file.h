#pragma once
// The resource file "veltrix.rc": the settings that one module run hands to
// the next. Each line "-key value" sets the field of the parameter block that
// the key names; lines that do not begin with "-" are comments.

#include <string>

namespace engine {

struct params;

// Reads the key and value lines of the file into the block, in file order.
void read_resource_file(params* P, const std::string& path);

// Writes the whole resource file (nothing for an empty path).
void write_resource_file(const params* P, const std::string& path);

}  // namespace engine
