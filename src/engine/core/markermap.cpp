/*
 * Creates and releases the record of the genetic map. The tables are hung on the record by other
 * code, and the release works out their bounds from the counts stored in the map itself. Those
 * counts must therefore still be the ones the tables were allocated with when the map is released.
 */
#include "engine/core/markermap.h"

#include "engine/core/fatal_error.h"
#include "engine/core/memory_accounting.h"
#include "engine/core/offset_vector.h"
#include "engine/core/run_memory.h"

namespace engine {

markermap* allocate_markermap() {
  markermap* map = new_record<markermap>();
  if (map == nullptr) fatal_error("allocation failure in allocate_markermap()");
  log_allocation("In allocate_markermap(), allocated 1 markermap  at %p\n",
                 static_cast<void*>(map));
  return map;
}

void deallocate_markermap(markermap* map) {
  if (map == nullptr) return;
  const int c = map->chromosomes;
  const int largest = map->max_markers;
  // Each table is optional, so each is tested before it is freed.
  if (map->categories != nullptr) free_ivector(map->categories, 1, map->other_traits);
  if (map->qtls_per_trait != nullptr) free_ivector(map->qtls_per_trait, 1, map->traits);
  if (map->marker_names != nullptr) free_cmatrix(map->marker_names, 1, map->total_markers, 0, 255);
  if (map->trait_names != nullptr) free_cmatrix(map->trait_names, 1, map->traits, 0, 255);
  if (map->parental_differences != nullptr) {
    free_dvector(map->parental_differences, 1, map->traits);
  }
  if (map->other_trait_names != nullptr) {
    free_cmatrix(map->other_trait_names, 1, map->other_traits, 0, 255);
  }
  if (map->chromosome_names != nullptr) free_cmatrix(map->chromosome_names, 1, c, 0, 255);
  if (map->markers_per_chrom != nullptr) free_ivector(map->markers_per_chrom, 1, c);
  if (map->marker_types != nullptr) free_imatrix(map->marker_types, 1, c, 1, largest);
  if (map->name_index != nullptr) free_imatrix(map->name_index, 1, c, 1, largest);
  // The interval tables start at column 0, the left telomere, while the marker tables above start
  // at 1; the bounds must match the allocation.
  if (map->intervals != nullptr) free_dmatrix(map->intervals, 1, c, 0, largest);
  if (map->unlinked_morgans != nullptr) free_dmatrix(map->unlinked_morgans, 1, c, 0, largest);
  log_allocation("In deallocate_markermap(), deallocated 1 markermap  at %p\n",
                 static_cast<void*>(map));
  delete_record(map);
}

}  // namespace engine
