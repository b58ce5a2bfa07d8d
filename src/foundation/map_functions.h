#pragma once
// Map functions: between the map distance of an interval (in Morgans) and
// its recombination fraction. The one home of the conversions for the
// window side and the engine.
//
// Eight functions are known by their codes: 1 Haldane (also every code
// outside 2 to 8), 2 Kosambi, 3 Morgan, 4 the arctangent form, 5 Rao et al.
// (parameter p), 6 Sturt (parameter L, the chromosome length in Morgans),
// 7 Felsenstein (parameter K), 8 Karlin (parameter N). Where a function has
// no closed inverse the value is found by bisection over the fractions
// 0.00001 to 0.49999 (Sturt's distance by steps of one Morgan first) to
// within 0.00001; a target out of reach gives the nearest end: the
// arctangent form gives every distance beyond 327.09 cM, and Rao et al.'s
// function every distance beyond 540.99 cM at p = 1 (49.999 cM at p = 0),
// the fraction 0.49999, whose distance that is.
//
// A value of 0 gives 0 under every function (also where the other would be
// searched for). Beyond that the functions check nothing: a fraction of 0.5
// or more (or at or beyond FractionBound), a negative value or a parameter
// for which a function has no value gives what the formula gives (an
// infinity or not a number); callers that need guard values add them (the
// engine's mapfunc_convert).

enum class MapFunction : int {
  kHaldane = 1,
  kKosambi = 2,
  kMorgan = 3,
  kArctangent = 4,
  kRao = 5,
  kSturt = 6,
  kFelsenstein = 7,
  kKarlin = 8,
};

// Whether the function of the code takes a parameter: Rao's (5), Sturt's (6),
// Felsenstein's (7) and Karlin's (8).
constexpr bool TakesParameter(long code) { return code >= 5 && code <= 8; }

// The recombination fraction of a distance in Morgans.
double RecombinationFraction(double morgans, MapFunction function, double parameter = 0.0);

// The distance in Morgans of a recombination fraction.
double MapDistance(double fraction, MapFunction function, double parameter = 0.0);

// The bound that the function's recombination fractions rise toward and
// stay below: 1 / (2(K - 1)) for Felsenstein's function above K = 2, 0.5
// for every other. A fraction at or beyond it has no distance.
double FractionBound(MapFunction function, double parameter = 0.0);

// Whether the recombination fraction r that the function gives a distance
// of `morgans` gives back a distance shorter than it by more than the
// search's tolerance: the arctangent form's and Rao et al.'s fraction of a
// distance beyond the search's last fraction, 0.49999 (see above). Every
// other function gives back the distance of a fraction below its bound.
bool FractionFallsShort(double r, double morgans, MapFunction function, double parameter = 0.0);

// Haldane's map function when `haldane`, else Kosambi's: the window side's
// two functions.
double RecombinationFraction(double morgans, bool haldane);
double MapDistance(double fraction, bool haldane);
