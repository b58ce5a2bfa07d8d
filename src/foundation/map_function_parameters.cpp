/*
 * Parses the data set's two text values for its map function, judges whether the parameter is
 * usable, and words the messages about it. The message functions that take both strings parse them
 * anew through ReadStatedMapFunction, so no state is kept between calls. The range test runs on
 * the parsed parameter and on its four-decimal form. Messages are joined from fragments, so the
 * punctuation and spaces at a fragment's ends matter to its neighbours.
 */
#include "foundation/map_function_parameters.h"

#include <cmath>
#include <cstdlib>

#include "foundation/format_text.h"

namespace {

// Where the function's recombination fraction fails a map function outside
// the parameter's range.
constexpr const char* kDoesNotRise =
    "where the function's recombination fraction does not rise from 0 toward 0.5 with the "
    "distance";

// A parameter's name, range and meaning, and what a value outside the range
// means, as the messages give them.
struct ParameterFacts {
  // FactsOf fills the fields by position, so a new or moved field needs its return statements
  // changed too.
  const char* owner;    // "Rao's"
  const char* name;     // "p"
  const char* article;  // "a" p, "an" L
  const char* range;    // "from 0 to 1"
  const char* meaning;  // what the parameter sets
  const char* outside;  // what lies outside the range
};

ParameterFacts FactsOf(MapFunction function) {
  switch (function) {
    case MapFunction::kRao:
      return {"Rao's", "p", "a", "from 0 to 1",
              "which places the function between Morgan's (p = 0), Kosambi's (p = 0.5) and "
              "Haldane's (p = 1)",
              // Above 1 the formula still rises (up to about 1.9933), so the
              // range is the family's, not where it stops rising.
              "the family from Morgan's function (p = 0) to Haldane's (p = 1)"};
    case MapFunction::kSturt:
      return {"Sturt's", "L", "an", "above 0",
              "the chromosome's length in Morgans, at which the recombination fraction reaches 0.5",
              kDoesNotRise};
    // Every finite K is in range, so the last text serves only a non-finite value such as "inf" or
    // "nan", which strtod accepts.
    case MapFunction::kFelsenstein:
      return {"Felsenstein's", "K", "a", "any number",
              "the coincidence of crossovers in short intervals (K = 0 gives Kosambi's function, "
              "K = 1 Haldane's; above K = 2 the recombination fraction stays below 1/(2(K - 1)))",
              kDoesNotRise};
    case MapFunction::kKarlin:
      return {"Karlin's", "N", "an", "any number but 0",
              "which sets the interference (N = 1 gives Morgan's function up to 0.5 Morgans, and "
              "the function nears Haldane's as N grows)",
              kDoesNotRise};
    default:
      return {"", "", "", "", "", ""};
  }
}

// Starts with "or" and closes the message, so the text before it has to end in a comma and a
// space.
constexpr const char* kOrAnotherFunction =
    "or give the data set a map function without one, Haldane's (1) or Kosambi's (2), in its "
    "\"-function\" line.";

}  // namespace

StatedMapFunction ReadStatedMapFunction(const std::string& function, const std::string& parameter) {
  StatedMapFunction stated;
  stated.code = std::strtol(function.c_str(), nullptr, 10);
  // An unknown code stays in code while function keeps its default: "9" gives code 9 with
  // Haldane's function. "7x" gives 7, since strtol stops at the first non-digit.
  if (stated.code >= 1 && stated.code <= 8) stated.function = static_cast<MapFunction>(stated.code);
  stated.parameter = std::strtod(parameter.c_str(), nullptr);
  return stated;
}

bool LacksItsParameter(const StatedMapFunction& stated) {
  // Tests the value as stated, not its four-decimal form, so -1e-6 is not lacking here. Text
  // without a number parses to 0 and is.
  return stated.parameter == 0.0 &&
         (stated.function == MapFunction::kSturt || stated.function == MapFunction::kKarlin);
}

bool ParameterInRange(MapFunction function, double parameter) {
  // Has to precede the switch: NaN != 0.0 and infinity > 0.0 both hold, so the tests for Karlin's
  // and Sturt's functions alone would accept such values.
  if (TakesParameter(static_cast<long>(function)) && !std::isfinite(parameter)) return false;
  switch (function) {
    case MapFunction::kRao:
      return parameter >= 0.0 && parameter <= 1.0;
    case MapFunction::kSturt:
      return parameter > 0.0;
    case MapFunction::kKarlin:
      return parameter != 0.0;
    default:
      return true;
  }
}

const char* MapFunctionName(MapFunction function) {
  static constexpr const char* kNames[] = {"Haldane's function",     "Kosambi's function",
                                           "Morgan's function",      "the arctangent form",
                                           "Rao et al.'s function",  "Sturt's function",
                                           "Felsenstein's function", "Karlin's function"};
  // Relies on the enum running from 1 to 8 in the order of the names; callers must pass a value in
  // that range, as ReadStatedMapFunction returns.
  return kNames[static_cast<int>(function) - 1];
}

std::string MapFunctionWordWarning(const std::string& written) {
  // Matches the exact text, more strictly than the parse does: "07" and "7x" are warned about
  // although both parse to 7.
  if (written.size() == 1 && written[0] >= '1' && written[0] <= '8') return "";
  constexpr const char* kGiveTheCode = "; give the map function's code in that line";
  if (written.empty()) {
    return FormatText("The \"-function\" line gives no map function: every analysis reads the map "
                      "with %s (1)%s",
                      MapFunctionName(MapFunction::kHaldane), kGiveTheCode);
  }
  const MapFunction read = ReadStatedMapFunction(written, "").function;
  return FormatText("The \"-function\" line gives \"%s\", which is none of the map function codes "
                    "1 to 8: interval mapping reads it as %s (%d), the MIM models as %s (2)%s",
                    written.c_str(), MapFunctionName(read), static_cast<int>(read),
                    MapFunctionName(MapFunction::kKosambi), kGiveTheCode);
}

namespace {

// A fraction's bound as a message gives it beside a fraction `size` at or
// beyond it: to six significant digits, or to as many more as show it at or
// below that size (1/6 to six digits, 0.166667, lies above 0.1666667).
std::string BoundShown(double bound, double size) {
  std::string shown;
  // Seventeen digits reproduce a double exactly, so with bound <= size, as the caller ensures,
  // some text passes. For bound 1/6 and size 0.16666668, six and seven digits round to above the
  // size and eight give 0.16666667.
  for (int digits = 6; digits <= 17; ++digits) {
    shown = FormatText("%.*g", digits, bound);
    if (std::strtod(shown.c_str(), nullptr) <= size) break;
  }
  return shown;
}

}  // namespace

std::string FractionBeyondBound(const std::string& function, const std::string& parameter,
                                double fraction) {
  const StatedMapFunction stated = ReadStatedMapFunction(function, parameter);
  const double bound = FractionBound(stated.function, stated.parameter);
  // The fraction's sign is ignored, and a size equal to the bound counts as beyond it. With K = 3
  // the bound is 0.25: 0.2 returns here, 0.25 and -0.3 go on. Only Felsenstein's function gets
  // past this line, so the message can spell out the formula in K.
  if (bound >= 0.5 || std::fabs(fraction) < bound) return "";
  const ParameterFacts facts = FactsOf(stated.function);
  return FormatText("map function %ld, %s, with %s = %s gives every distance a fraction below "
                    "1/(2(K - 1)) = %s",
                    stated.code, facts.owner, facts.name, parameter.c_str(),
                    BoundShown(bound, std::fabs(fraction)).c_str());
}

double ParameterAsTheEngineMapHoldsIt(double parameter) {
  // Rounds through text so that the result matches the printed digits: 0.00004 becomes 0 and
  // 0.00006 becomes 0.0001.
  return std::strtod(FormatText("%.4f", parameter).c_str(), nullptr);
}

namespace {

// "Map function 8, Karlin's, takes a parameter, N, any number but 0, which
// sets ... . "
std::string TakesParameterSentence(const StatedMapFunction& stated, const ParameterFacts& facts) {
  return FormatText("Map function %ld, %s, takes a parameter, %s, %s, %s. ", stated.code,
                    facts.owner, facts.name, facts.range, facts.meaning);
}

}  // namespace

std::string MapParameterFault(const std::string& function, const std::string& parameter) {
  const StatedMapFunction stated = ReadStatedMapFunction(function, parameter);
  const bool stated_in_range = ParameterInRange(stated.function, stated.parameter);
  const double held = ParameterAsTheEngineMapHoldsIt(stated.parameter);
  // Both tests are needed: Sturt's L = 0.00003 passes as stated but is held as 0, while Rao's p =
  // 1.00001 is held as 1 but fails as stated.
  if (stated_in_range && ParameterInRange(stated.function, held)) return "";
  const ParameterFacts facts = FactsOf(stated.function);
  const std::string takes = TakesParameterSentence(stated, facts);
  // Comes before the out-of-range wording because a stated 0 fails the range test as well.
  if (LacksItsParameter(stated)) return takes + "The data set does not give it (or gives it as 0)";
  // "-1e-6, which the engine's map keeps to four decimals as -0.0000"
  const std::string value =
      stated_in_range ? FormatText("%s, which the engine's map keeps to four decimals as %.4f",
                                   parameter.c_str(), held)
                      : parameter;
  return takes + FormatText("The data set's \"-parameter\" line gives %s = %s, outside that "
                            "range, %s",
                            facts.name, value.c_str(), facts.outside);
}

std::string MapParameterProblem(const std::string& function, const std::string& parameter) {
  const std::string fault = MapParameterFault(function, parameter);
  if (fault.empty()) return "";
  const StatedMapFunction stated = ReadStatedMapFunction(function, parameter);
  // When the parameter is lacking, the fault has named no "-parameter" line, so the advice names
  // it; otherwise "that line" refers back to the fault's text.
  const std::string giveIt =
      LacksItsParameter(stated)
          ? std::string("give it in a \"-parameter\" line below the \"-function\" line, ")
          : FormatText("give %s %s in the range in that line, ", FactsOf(stated.function).article,
                       FactsOf(stated.function).name);
  return fault + ": " + giveIt + kOrAnotherFunction;
}

std::string MapParameterGiven(const std::string& function, const std::string& parameter) {
  const StatedMapFunction stated = ReadStatedMapFunction(function, parameter);
  // Asks by function, not by the stated code, so an unknown code read as Haldane's function also
  // returns here.
  if (!TakesParameter(static_cast<long>(stated.function))) return "";
  const ParameterFacts facts = FactsOf(stated.function);
  const std::string given = parameter.empty() ? "0 (the data set gives none)" : parameter;
  return TakesParameterSentence(stated, facts) +
         FormatText("The data set's \"-parameter\" line gives %s = %s: give another %s in that "
                    "line, ",
                    facts.name, given.c_str(), facts.name) +
         kOrAnotherFunction;
}
