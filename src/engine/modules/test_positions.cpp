#include "engine/modules/test_positions.h"

#include "engine/core/genome_node.h"
#include "engine/core/markermap.h"

namespace engine {

FlankingDistances flanking_distances(const genome_node* node, const markermap* map, double x) {
  const bool left_telomere = node->marker == 0;
  const bool right_telomere = node->marker == map->markers_per_chrom[node->chromosome];
  return {left_telomere ? kTelomereDistance : x,
          right_telomere ? kTelomereDistance : node->distance - x};
}

}  // namespace engine
