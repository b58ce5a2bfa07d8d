#pragma once
// The parameter of map functions 5 to 8, and the range in which each is a
// map function: its recombination fraction rises from 0 as the distance
// grows, toward its bound (FractionBound: 0.5, or below) and never beyond,
// so that every fraction below the bound has a distance and every distance
// a fraction. Worked out from the functions' formulas (map_functions.h):
// - Rao's p: from 0 to 1, the family's range from Morgan's function
//   (p = 0) through Kosambi's (0.5) to Haldane's (1). The slope of the
//   distance, d'(r) = P(y) / (3 (1 - y^2)(1 + y^2)) with y = 2r and P a
//   quartic in y whose value at y = 1 is 12p, turns negative as r nears
//   0.5 for any p below 0, so that the distance falls there. (It stays
//   positive above 1 too, up to the largest real root of the discriminant
//   of P, about 1.9933, but beyond Haldane's function the formula is no
//   member of the family.)
// - Sturt's L (the chromosome's length in Morgans): above 0. The fraction
//   rises to 0.5 at L; at L <= 0 every distance gives 0.5.
// - Felsenstein's K: any number. dr/dd = (1 - 2r)(1 - 2(K - 1)r), so the
//   fraction rises toward the smaller of 0.5 and 1 / (2(K - 1)): above 2 it
//   stays below 1 / (2(K - 1)) < 0.5, which every distance keeps it below,
//   and a stated fraction at or beyond that bound has no distance
//   (FractionBeyondBound). At 2 the function is its limit d / (1 + 2d).
//   K = 0 is Kosambi's function, 1 Haldane's.
// - Karlin's N: any number but 0. dr/dd = (1 - 2d/N)^(N - 1): above 0 the
//   fraction reaches 0.5 at N/2, below 0 it nears 0.5 as the distance
//   grows; at 0 the function has no value. N = 1 is Morgan's function up to
//   0.5 Morgans, and it nears Haldane's as N grows.

#include <string>

#include "foundation/map_functions.h"

// A data set's map function as the engine takes it from the "-function"
// and "-parameter" values: the code as atoi reads it (1 to 8; any other is
// Haldane's function) and the parameter as atof reads it (0 when there is
// none).
struct StatedMapFunction {
  long code = 1;
  MapFunction function = MapFunction::kHaldane;
  double parameter = 0.0;
};
StatedMapFunction ReadStatedMapFunction(const std::string& function, const std::string& parameter);

// Whether the function is a map function with the parameter (see above);
// functions 1 to 4 take none and always are.
bool ParameterInRange(MapFunction function, double parameter);

// The function's name as the messages give it: "Haldane's function",
// "Kosambi's function", "Morgan's function", "the arctangent form", "Rao et
// al.'s function", "Sturt's function", "Felsenstein's function", "Karlin's
// function".
const char* MapFunctionName(MapFunction function);

// The warning of a "-function" value (`written`, as the line gives it) that
// is none of the codes "1" to "8", which every analysis reads as it always
// has: interval mapping (with composite interval mapping, the main job and
// Basic Info's conversion) as ReadStatedMapFunction reads it, the MIM
// models as Kosambi's function, as they read every value but "1"
// (analyses/mim/mim_map_function.h); a line without a value gives the
// default "1", Haldane's function, for every analysis. Without the line the
// value stands on and without a line end; "" for the codes 1 to 8.
std::string MapFunctionWordWarning(const std::string& written);

// Why a recombination fraction stated in the map has no distance under the
// data set's map function, where the function's fractions stay below a
// bound under 0.5 (FractionBound: Felsenstein's above K = 2) and the
// fraction's size lies at or beyond it: "map function 7, Felsenstein's, with
// K = 4 gives every distance a fraction below 1/(2(K - 1)) = 0.166667",
// with the parameter as written and the bound to six significant digits, or
// to as many more as show it at or below the fraction's size (beside
// 0.1666667 under K = 4 it reads 0.1666667, not 0.166667). "" otherwise
// (a fraction of 0.5 or more has no distance under any function).
std::string FractionBeyondBound(const std::string& function, const std::string& parameter,
                                double fraction);

// The parameter as the engine maps with it: Linkgen's map of the data set
// keeps it to four decimals (its "-p" line, "%8.4f"), and every scan reads
// it from there, so Karlin's N = -1e-6 reaches the scans as -0.0000.
double ParameterAsTheEngineMapHoldsIt(double parameter);

// Whether the function lacks the parameter it takes: the engine's default
// 0, where the data set gives none, is no parameter of Sturt's or Karlin's
// function (for Rao's it is Morgan's function, for Felsenstein's Kosambi's).
bool LacksItsParameter(const StatedMapFunction& stated);

// What is wrong with the parameter of the data set's map function: the
// function named with its parameter, the parameter's range and what it
// means, then that the data set gives none or the value outside the range,
// without a full stop and without what to do. "" when the function maps
// with it.
std::string MapParameterFault(const std::string& function, const std::string& parameter);

// Why the data set's map function cannot map with the parameter it gives:
// the function named with its parameter, the parameter's range and what it
// means, then that the data set gives none (Sturt's and Karlin's functions,
// where the engine's default 0 is no parameter of theirs) or the value
// outside the range as written (for Rao's function: outside the family from
// Morgan's to Haldane's; for Sturt's and Karlin's: where the fraction does
// not rise toward 0.5), and how to give one or choose another function
// (MapParameterFault with that advice). A value in the range whose four
// decimals, as the engine's map holds it (ParameterAsTheEngineMapHoldsIt),
// lie outside is refused too, naming both. "" when the function maps with
// it.
std::string MapParameterProblem(const std::string& function, const std::string& parameter);

// The map function of the data set with the parameter it gives, where the
// function takes one, and how to choose another: for a run refused because
// the function with that parameter leaves the map no position to scan (it
// shortens every marker interval to 0.01 cM or less): "give another p".
// "" for functions 1 to 4.
std::string MapParameterGiven(const std::string& function, const std::string& parameter);
