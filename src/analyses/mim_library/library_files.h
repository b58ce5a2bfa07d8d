#pragma once
// The library's own files: written whole or removed without a word to the
// user; the caller reports a failure in the call's outcome.

#include <string>

namespace mim_library {

// Creates or replaces the file with the text; false when it could not be
// written.
bool WriteWholeFile(const std::string& path, const std::string& text);

// Removes the file when it exists (nothing for an empty path).
void RemoveQuietly(const std::string& path);

// Appends the line and a line feed to the file (nothing for an empty path).
void AppendLine(const std::string& path, const std::string& line);

}  // namespace mim_library
