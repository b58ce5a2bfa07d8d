#pragma once
// The engine's conversion between recombination fractions and map distances:
// the map functions of foundation/map_functions.h, chosen by the engine's
// global map-function code and parameter (engine_state()), with the engine's
// guard values.

namespace engine {

// Directions of mapfunc_convert.
enum MapDirection : int {
  kFractionToMorgans = 1,
  kFractionToCentiMorgans = 2,
  kMorgansToFraction = -1,
  kCentiMorgansToFraction = -2,
};

// A map function by its code (1 to 8; any other code is Haldane's) and its
// parameter.
struct MapFunctionChoice {
  int code = 1;
  double parameter = 0.0;
};

// Converts x in the direction under the map function: 1 fraction to Morgans,
// 2 fraction to centiMorgans, -1 Morgans to fraction, -2 centiMorgans to
// fraction; any other direction returns x. Before that: x < 0 (or not a
// number) gives -1.0, x = 0 gives 0.0, and a positive direction with
// x >= 0.5 gives -2.0. A parameter for which the function has no value
// (Karlin's N = 0, or one that makes a logarithm's argument negative) also
// gives -1.0. Callers take -1.0 and -2.0 as impossible values.
double mapfunc_convert(double x, int direction, MapFunctionChoice function);

// The same under the engine's global map function and parameter.
double mapfunc_convert(double x, int direction);

// A recombination fraction as a distance in Morgans or centiMorgans.
inline double morgans(double r) { return mapfunc_convert(r, kFractionToMorgans); }
inline double centimorgans(double r) { return mapfunc_convert(r, kFractionToCentiMorgans); }

}  // namespace engine
