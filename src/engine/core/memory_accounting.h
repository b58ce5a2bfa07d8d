#pragma once
// The allocation log "memacct.txt": above debug level 2 every allocation and
// release of an engine vector, matrix or record appends one line to it.

#include <string>

namespace engine {

// Appends the text to "memacct.txt" in the current directory.
void memacct_log(const std::string& text);

// Formats one accounting line and logs it when the debug level is above 2.
void log_allocation(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
