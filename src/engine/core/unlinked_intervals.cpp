#include "engine/core/unlinked_intervals.h"

#include <cmath>

#include "engine/core/engine_state.h"
#include "engine/core/markermap.h"
#include "engine/core/offset_vector.h"

namespace engine {
namespace {

double kept_length(const markermap* map, int i, int j) {
  return map->unlinked_morgans != nullptr ? map->unlinked_morgans[i][j] : 0.0;
}

}  // namespace

bool fraction_without_distance(double r, MapFunctionChoice function) {
  return r > 0.0 && mapfunc_convert(r, kFractionToMorgans, function) < 0.0;
}

bool fraction_without_distance(double r) {
  const EngineState& engine = engine_state();
  return fraction_without_distance(r, {engine.map_function, engine.map_parameter});
}

void keep_interval_length(markermap* map, int i, int j, double morgans) {
  const bool keep =
      std::isfinite(morgans) && morgans > 0.0 && fraction_without_distance(map->intervals[i][j]);
  if (!keep) {
    if (map->unlinked_morgans != nullptr) map->unlinked_morgans[i][j] = 0.0;
    return;
  }
  if (map->unlinked_morgans == nullptr) {
    map->unlinked_morgans = dmatrix(1, map->chromosomes, 0, map->max_markers);
  }
  map->unlinked_morgans[i][j] = morgans;
}

double interval_morgans(const markermap* map, int i, int j) {
  const double kept = kept_length(map, i, j);
  return kept > 0.0 ? kept : mapfunc_convert(map->intervals[i][j], kFractionToMorgans);
}

double interval_centimorgans(const markermap* map, int i, int j) {
  const double kept = kept_length(map, i, j);
  return kept > 0.0 ? 100.0 * kept : mapfunc_convert(map->intervals[i][j], kFractionToCentiMorgans);
}

}  // namespace engine
