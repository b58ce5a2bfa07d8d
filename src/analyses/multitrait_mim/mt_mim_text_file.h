#pragma once
// Writing the multi-trait MIM analysis's small text files: failures come
// back as the message the window side shows.

#include <string>

#include "foundation/whole_file.h"  // CannotCreateFileMessage

// Creates (or empties) the file and writes the text; the empty text, or
// CannotCreateFileMessage when the file cannot be created or written.
std::string WriteMtMimTextFile(const std::string& text, const std::string& path);
