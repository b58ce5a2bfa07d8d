/*
 * Selects the part of the genome list to scan and measures how far a position lies from the
 * markers flanking it.
 */
#include "engine/modules/test_positions.h"

#include "engine/core/genome_node.h"
#include "engine/core/markermap.h"

namespace engine {

ScanRange scan_range(genome_node* genome, const markermap* map, int chromosome) {
  // Any number outside the map's chromosomes selects the whole list.
  const bool one_chromosome = chromosome >= 1 && chromosome <= map->chromosomes;
  ScanRange range{nullptr, nullptr};
  for (genome_node* node = genome; node != nullptr; node = node->next) {
    if (one_chromosome && node->chromosome != chromosome) continue;
    if (range.first == nullptr) range.first = node;
    range.last = node;
  }
  return range;
}

FlankingDistances flanking_distances(const genome_node* node, const markermap* map, double x) {
  // Marker 0 stands for the interval before the first marker.
  const bool left_telomere = node->marker == 0;
  const bool right_telomere = node->marker == map->markers_per_chrom[node->chromosome];
  return {left_telomere ? kTelomereDistance : x,
          right_telomere ? kTelomereDistance : node->distance - x};
}

}  // namespace engine
