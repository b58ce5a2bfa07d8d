#include "engine/core/map_function.h"

#include <cmath>

#include "engine/core/engine_state.h"
#include "foundation/map_functions.h"

namespace engine {
namespace {

// The map distance in Morgans of the recombination fraction r under the
// engine's map function.
double fraction_to_morgans(double r) {
  const EngineState& engine = engine_state();
  return MapDistance(r, static_cast<MapFunction>(engine.map_function), engine.map_parameter);
}

// The recombination fraction of the map distance d in Morgans.
double morgans_to_fraction(double d) {
  const EngineState& engine = engine_state();
  return RecombinationFraction(d, static_cast<MapFunction>(engine.map_function),
                               engine.map_parameter);
}

// A value the function cannot give (not a number, infinite) becomes -1.0.
double checked(double value) { return std::isfinite(value) ? value : -1.0; }

}  // namespace

double mapfunc_convert(double x, int direction) {
  if (std::isnan(x) || x < 0.0) return -1.0;
  if (x == 0.0) return 0.0;
  if (direction > 0 && x >= 0.5) return -2.0;
  switch (direction) {
    case kFractionToMorgans:
      return checked(fraction_to_morgans(x));
    case kFractionToCentiMorgans:
      return checked(100.0 * fraction_to_morgans(x));
    case kMorgansToFraction:
      return checked(morgans_to_fraction(x));
    case kCentiMorgansToFraction:
      return checked(morgans_to_fraction(0.01 * x));
    default:
      return x;
  }
}

}  // namespace engine
