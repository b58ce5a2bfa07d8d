/*
 * Stores an interval's length beside its recombination fraction when the fraction alone cannot
 * restore it. keep_interval_length decides this under the engine's current map function, so the
 * fraction must already be in the map when it is called. The two readers prefer a kept length and
 * otherwise convert the fraction; a stored 0.0 means that nothing is kept.
 */
#include "engine/core/unlinked_intervals.h"

#include <cmath>

#include "engine/core/engine_state.h"
#include "engine/core/markermap.h"
#include "engine/core/offset_vector.h"
#include "foundation/map_functions.h"

namespace engine {
namespace {

double kept_length(const markermap* map, int i, int j) {
  return map->unlinked_morgans != nullptr ? map->unlinked_morgans[i][j] : 0.0;
}

}  // namespace

bool fraction_loses_length(double r, double morgans, MapFunctionChoice function) {
  // The negated test also turns away a NaN fraction.
  if (!(r > 0.0)) return false;
  // No distance comes out as mapfunc_convert's impossible value -2.0 (or -1.0).
  if (mapfunc_convert(r, kFractionToMorgans, function) < 0.0) return true;
  return FractionFallsShort(r, morgans, static_cast<MapFunction>(function.code),
                            function.parameter);
}

void keep_interval_length(markermap* map, int i, int j, double morgans) {
  const EngineState& engine = engine_state();
  const bool keep = std::isfinite(morgans) && morgans > 0.0 &&
                    fraction_loses_length(map->intervals[i][j], morgans,
                                          {engine.map_function, engine.map_parameter});
  if (!keep) {
    // Clears an earlier length, which the readers would otherwise still prefer to the new
    // fraction.
    if (map->unlinked_morgans != nullptr) map->unlinked_morgans[i][j] = 0.0;
    return;
  }
  // The matrix is made here only once a length has to be kept; until then a null pointer reads as
  // no kept length.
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
  // Kept lengths are in Morgans: 20.0 reads back as 2000 cM.
  return kept > 0.0 ? 100.0 * kept : mapfunc_convert(map->intervals[i][j], kFractionToCentiMorgans);
}

}  // namespace engine
