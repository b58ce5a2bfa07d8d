#include "analyses/scan/map_reading_note.h"

#include "analyses/mim/mim_map_function.h"
#include "analyses/scan/chromosome_scan_positions.h"
#include "dataset/source_data.h"
#include "engine/core/map_function.h"
#include "foundation/format_text.h"
#include "foundation/map_functions.h"

namespace {

// The function the engine takes for a code: any code outside 2 to 8 is
// Haldane's.
int EngineFunctionCode(int code) { return code >= 2 && code <= 8 ? code : 1; }

// A map function by its code (1 to 8), as the notes name it.
const char* FunctionName(int code) {
  static constexpr const char* kNames[] = {"Haldane's function",     "Kosambi's function",
                                           "Morgan's function",      "the arctangent form",
                                           "Rao et al.'s function",  "Sturt's function",
                                           "Felsenstein's function", "Karlin's function"};
  return kNames[EngineFunctionCode(code) - 1];
}

// The name of the parameter of functions 5 to 8.
const char* ParameterName(int code) {
  static constexpr const char* kNames[] = {"p", "L", "K", "N"};
  return kNames[code - 5];
}

// The data set's function and its parameter, as interval mapping reads
// them: "Morgan's function (3)", "Rao et al.'s function (5) with parameter
// p = 0.3", "Sturt's function (6), without the parameter L that it takes
// (the data set gives none, or 0)"; a code that is not one of 1 to 8 as it
// stands is quoted and named as the engine reads it.
std::string StatedFunction(const CSourceData& data) {
  const engine::MapFunctionChoice stated = EngineMapFunctionOf(data);
  const int code = EngineFunctionCode(stated.code);
  const std::string named = FormatText("%s (%d)", FunctionName(code), code);
  std::string text = data.m_mapFunction == FormatText("%d", code)
                         ? named
                         : FormatText("\"%s\", which interval mapping reads as %s",
                                      data.m_mapFunction.c_str(), named.c_str());
  if (!TakesParameter(code)) return text;
  if (MapFunctionLacksItsParameter(stated)) {
    return text + FormatText(
                      ", without the parameter %s that it takes (the data set gives "
                      "none, or 0)",
                      ParameterName(code));
  }
  if (data.m_mapParameter.empty())
    return text +
           FormatText(" with parameter %s = 0 (the data set gives none)", ParameterName(code));
  return text +
         FormatText(" with parameter %s = %s", ParameterName(code), data.m_mapParameter.c_str());
}

MapFunction ModelFunction(const CSourceData& data, ModelMapReading reading) {
  return reading == ModelMapReading::kMim ? MimMapFunction(data.m_mapFunction)
                                          : MapFunction::kHaldane;
}

}  // namespace

std::string MapReadingNote(const CSourceData& data, ModelMapReading reading) {
  if (reading == ModelMapReading::kMim && data.m_halfSib == 1) return "";
  const engine::MapFunctionChoice stated = EngineMapFunctionOf(data);
  const int models = static_cast<int>(ModelFunction(data, reading));
  if (models == EngineFunctionCode(stated.code)) return "";
  std::string note = "The data set's map function is " + StatedFunction(data) + ".\n\n";
  if (reading == ModelMapReading::kCategory) {
    return note +
           "The category-trait models of this window read marker distances with "
           "Haldane's function (1) under every map function.";
  }
  note += FormatText(
      "Interval mapping reads marker distances with it; the models of this window "
      "read them with %s (%d), as they do under every map function code but "
      "\"1\".",
      FunctionName(models), models);
  if (!MapFunctionLacksItsParameter(stated)) return note;
  return note + FormatText(
                    "\n\nInterval mapping refuses this data set, since %s has no value "
                    "without its parameter; this window runs it with %s.",
                    FunctionName(stated.code), FunctionName(models));
}

std::string EngineMapRefusal(const CSourceData& data) {
  if (!MapFunctionLacksItsParameter(EngineMapFunctionOf(data))) return "";
  return "Multiple interval mapping in this window fits its models on the map that the engine "
         "makes of the data set, as interval mapping scans it, and that map has no marker "
         "interval: the data set's map function gives none a recombination fraction without its "
         "parameter.\n\n" +
         MapFunctionParameterAdvice(data);
}
