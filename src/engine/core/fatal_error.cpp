/*
 * Ends a failed run: prints the message between two fixed lines and flushes both console streams
 * before EndProcess takes over with code 1.
 */
#include "engine/core/fatal_error.h"

#include <cstdio>

#include "engine/core/console.h"
#include "foundation/process_exit.h"

namespace engine {

void fatal_error(const std::string& message) {
  console_error_printf("Numerical Recipes run-time error...\n");
  console_error_printf("%s\n", message.c_str());
  console_error_printf("...now exiting to system...\n");
  std::fflush(engine_stdout());
  std::fflush(engine_stderr());
  EndProcess(1, message);
}

}  // namespace engine
