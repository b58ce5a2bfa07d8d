/*
 * Formats printf-style lines and appends them to memacct.txt; log_allocation tests the debug level
 * first, so at level 2 or below nothing is formatted or written.
 */
#include "engine/core/memory_accounting.h"

#include <cstdarg>

#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "foundation/format_text.h"

namespace engine {

void memacct_log(const std::string& text) { append_text_file("memacct.txt", text); }

void log_allocation(const char* format, ...) {
  if (engine_state().debug_level <= 2) return;
  va_list args;
  va_start(args, format);
  const std::string line = FormatTextV(format, args);
  va_end(args);
  memacct_log(line);
}

}  // namespace engine
