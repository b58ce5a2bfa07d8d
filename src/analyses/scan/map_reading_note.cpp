#include "analyses/scan/map_reading_note.h"

#include "analyses/mim/mim_map_function.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/map_function_parameters.h"

namespace {

// The name of the parameter of functions 5 to 8.
const char* ParameterName(MapFunction function) {
  static constexpr const char* kNames[] = {"p", "L", "K", "N"};
  return kNames[static_cast<int>(function) - 5];
}

StatedMapFunction StatedOf(const CSourceData& data) {
  return ReadStatedMapFunction(data.m_mapFunction, data.m_mapParameter);
}

// Whether the engine makes no map with the data set's map function: it
// lacks its parameter or has one outside its range.
bool EngineMakesNoMap(const CSourceData& data) {
  return !MapParameterProblem(data.m_mapFunction, data.m_mapParameter).empty();
}

// The data set's function and its parameter, as interval mapping reads
// them: "Morgan's function (3)", "Rao et al.'s function (5) with parameter
// p = 0.3", "Sturt's function (6), without the parameter L that it takes
// (the data set gives none, or 0)", "Rao et al.'s function (5) with
// parameter p = 1.5, outside its range"; a code that is not one of 1 to 8 as
// it stands is quoted and named as the engine reads it.
std::string StatedFunction(const CSourceData& data) {
  const StatedMapFunction stated = StatedOf(data);
  const int code = static_cast<int>(stated.function);
  const std::string named = FormatText("%s (%d)", MapFunctionName(stated.function), code);
  std::string text = data.m_mapFunction == FormatText("%d", code)
                         ? named
                         : FormatText("\"%s\", which interval mapping reads as %s",
                                      data.m_mapFunction.c_str(), named.c_str());
  if (!TakesParameter(code)) return text;
  const char* name = ParameterName(stated.function);
  if (LacksItsParameter(stated)) {
    return text + FormatText(
                      ", without the parameter %s that it takes (the data set gives "
                      "none, or 0)",
                      name);
  }
  if (data.m_mapParameter.empty())
    return text + FormatText(" with parameter %s = 0 (the data set gives none)", name);
  text += FormatText(" with parameter %s = %s", name, data.m_mapParameter.c_str());
  return EngineMakesNoMap(data) ? text + ", outside its range" : text;
}

MapFunction ModelFunction(const CSourceData& data, ModelMapReading reading) {
  return reading == ModelMapReading::kMim ? MimMapFunction(data.m_mapFunction)
                                          : MapFunction::kHaldane;
}

}  // namespace

std::string MapReadingNote(const CSourceData& data, ModelMapReading reading) {
  if (reading == ModelMapReading::kMim && data.m_halfSib == 1) return "";
  const StatedMapFunction stated = StatedOf(data);
  const MapFunction models = ModelFunction(data, reading);
  if (models == stated.function) return "";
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
      MapFunctionName(models), static_cast<int>(models));
  if (!EngineMakesNoMap(data)) return note;
  const char* why = LacksItsParameter(stated) ? "has no value without its parameter"
                                              : "does not map with that parameter";
  return note + FormatText(
                    "\n\nInterval mapping refuses this data set, since %s %s; this window "
                    "runs it with %s.",
                    MapFunctionName(stated.function), why, MapFunctionName(models));
}

std::string EngineMapRefusal(const CSourceData& data) {
  const std::string problem = MapParameterProblem(data.m_mapFunction, data.m_mapParameter);
  if (problem.empty()) return "";
  return "Multiple interval mapping in this window fits its models on the map that the engine "
         "makes of the data set, as interval mapping scans it, and the engine makes no map with "
         "the data set's map function as it stands.\n\n" +
         problem;
}
