#pragma once
// The gnuplot command file of a map: every chromosome as a line of marker
// points with the marker names as labels, the data inline.

namespace engine {

struct markermap;
struct params;

// Writes the file named by the block's stem followed by "map.plt" ("plot"
// terminal from the block); a file that cannot be created is skipped.
void write_map_gnuplot(const params* P, const markermap* map);

}  // namespace engine
