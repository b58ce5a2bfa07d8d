#include "engine/core/memory_accounting.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"

namespace engine {

void memacct_log(const std::string& text) { append_text_file("memacct.txt", text); }

void log_allocation(const char* format, ...) {
  if (engine_state().debug_level <= 2) return;
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  memacct_log(line);
}

}  // namespace engine
