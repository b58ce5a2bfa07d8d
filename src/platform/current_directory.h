#pragma once
// The process's current directory, against which relative paths (the working
// directory's engine and temporary files) resolve.

#include <string>

namespace platform {

std::string CurrentDirectory();

// Makes a folder the current directory; false when it does not exist.
bool ChangeCurrentDirectory(const std::string& folder);

}  // namespace platform
