#pragma once
// Guarded opening and closing of the engine's files.

#include <cstdio>
#include <string>

namespace engine {

// Opens a file; on failure prints "Can't open %s for " and the mode word
// ("appending", "reading", "writing" or "some strange mode") on the engine's
// standard output and returns nullptr.
FILE* open_file(const std::string& path, const char* mode);

// Closes a non-null stream ("Error closing %s\n" when that fails). The
// engine's console streams are flushed, never closed.
void close_file(const std::string& path, FILE* stream);

// 1 when the name is not empty and the file opens for reading, else 0.
int file_exists(const std::string& name);

// Appends the text to the file (creating it when it cannot be appended to).
void append_text_file(const std::string& path, const std::string& text);

}  // namespace engine
