/*
 * Turns plain vectors into the engine's 1-based map arrays. The largest marker count is found
 * first because the interval matrix and the name index are rectangular, with one row width for
 * every chromosome.
 */
#include "map_fixture.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/markermap.h"
#include "engine/core/offset_vector.h"

namespace engine::testing {

markermap* make_map(const std::vector<ChromosomeIntervals>& chromosomes, double mean_telomere,
                    bool names) {
  markermap* map = allocate_markermap();
  const int c = static_cast<int>(chromosomes.size());
  int largest = 0;
  for (const auto& intervals : chromosomes) {
    // A chromosome has one interval more than markers: {0, 0.1, 0.2} describes two markers.
    largest = std::max(largest, static_cast<int>(intervals.size()) - 1);
  }
  map->chromosomes = c;
  map->max_markers = largest;
  map->mean_telomere = mean_telomere;
  map->markers_per_chrom = ivector(1, c);
  map->intervals = dmatrix(1, c, 0, largest);
  for (int i = 1; i <= c; ++i) {
    const ChromosomeIntervals& intervals = chromosomes[i - 1];
    map->markers_per_chrom[i] = static_cast<int>(intervals.size()) - 1;
    map->total_markers += map->markers_per_chrom[i];
    for (std::size_t j = 0; j < intervals.size(); ++j) map->intervals[i][j] = intervals[j];
  }
  if (names) {
    map->marker_names = cmatrix(1, map->total_markers, 0, 255);
    map->name_index = imatrix(1, c, 1, largest);
    int index = 0;
    for (int i = 1; i <= c; ++i) {
      for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
        // Numbers run on across chromosomes: if chromosome 1 has 2 markers, c2m1 gets index 3.
        map->name_index[i][j] = ++index;
        std::snprintf(map->marker_names[index], 256, "c%dm%d", i, j);
      }
    }
  }
  return map;
}

}  // namespace engine::testing
