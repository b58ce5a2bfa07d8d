#include "engine/core/map_function.h"

#include <cmath>

#include "engine/core/engine_state.h"
#include "foundation/map_functions.h"

namespace engine {
namespace {

// The map distance in Morgans of the recombination fraction r.
double fraction_to_morgans(double r, MapFunctionChoice function) {
  return MapDistance(r, static_cast<MapFunction>(function.code), function.parameter);
}

// The recombination fraction of the map distance d in Morgans.
double morgans_to_fraction(double d, MapFunctionChoice function) {
  return RecombinationFraction(d, static_cast<MapFunction>(function.code), function.parameter);
}

// A value the function cannot give (not a number, infinite) becomes -1.0.
double checked(double value) { return std::isfinite(value) ? value : -1.0; }

}  // namespace

double mapfunc_convert(double x, int direction, MapFunctionChoice function) {
  if (std::isnan(x) || x < 0.0) return -1.0;
  if (x == 0.0) return 0.0;
  if (direction > 0 && x >= 0.5) return -2.0;
  switch (direction) {
    case kFractionToMorgans:
      return checked(fraction_to_morgans(x, function));
    case kFractionToCentiMorgans:
      return checked(100.0 * fraction_to_morgans(x, function));
    case kMorgansToFraction:
      return checked(morgans_to_fraction(x, function));
    case kCentiMorgansToFraction:
      return checked(morgans_to_fraction(0.01 * x, function));
    default:
      return x;
  }
}

double mapfunc_convert(double x, int direction) {
  const EngineState& engine = engine_state();
  return mapfunc_convert(x, direction, {engine.map_function, engine.map_parameter});
}

}  // namespace engine
