/*
 * Chooses between Haldane and Kosambi by exact text, so "01" or "1 " gives Kosambi.
 */
#include "analyses/mim/mim_map_function.h"

MapFunction MimMapFunction(const std::string& mapFunctionText) {
  return mapFunctionText == "1" ? MapFunction::kHaldane : MapFunction::kKosambi;
}

int MimMapFunctionFlag(const std::string& mapFunctionText) {
  return static_cast<int>(MimMapFunction(mapFunctionText));
}
