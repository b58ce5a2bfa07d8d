/*
 * Turns the engine state's clock into a halved 32-bit seed and a printable local time.
 */
#include "engine/core/time_stamp.h"

#include <locale.h>

#include <ctime>

#include "engine/core/engine_state.h"

namespace engine {

std::int32_t time_seed() { return static_cast<std::int32_t>(engine_state().clock() / 2); }

std::string time_stamp() {
  // Made on the first call and kept until the program ends, never freed.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const std::time_t now = engine_state().clock();
  std::tm local{};
  localtime_r(&now, &local);
  char text[256] = {};
  strftime_l(text, sizeof text, "%H:%M:%S on %A, %d %B %Y\n", &local, c_locale);
  return text;
}

}  // namespace engine
