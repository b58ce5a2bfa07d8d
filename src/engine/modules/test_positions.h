#pragma once
// The test positions of the interval-mapping scans inside one interval of the
// genome list: the first lies 0.0001 Morgans into the interval, the next ones
// follow at the walking speed while they stay below the interval's length.
// The priors of a position come from its distances to the flanking markers;
// a telomere side has no marker and takes the distance -2.0.

namespace engine {

struct genome_node;
struct markermap;

inline constexpr double kFirstTestOffset = 0.0001;  // Morgans
inline constexpr double kTelomereDistance = -2.0;

// Whether an interval of d Morgans holds a test position: the first offset
// lies inside it (for_each_test_offset visits it).
inline bool holds_test_position(double d) { return kFirstTestOffset < d; }

// Calls visit(x) for x = 0.0001, 0.0001 + walk, ... while x < d (Morgans)
// and returns the first offset that is not below d. The offsets are summed
// step by step, as the printed positions are.
template <class Visit>
double for_each_test_offset(double d, double walk, Visit&& visit) {
  double x = kFirstTestOffset;
  for (; x < d; x += walk) visit(x);
  return x;
}

// The nodes a scan walks, from first to last: the whole genome list, or the
// nodes of one chromosome when `chromosome` is one of the map's. Both are
// nullptr when no node belongs to the range.
struct ScanRange {
  genome_node* first;
  genome_node* last;
};
ScanRange scan_range(genome_node* genome, const markermap* map, int chromosome);

struct FlankingDistances {
  double left;   // from the left marker to the position, or -2.0
  double right;  // from the position to the right marker, or -2.0
};

// The distances of the position x Morgans into the interval of `node`: the
// interval left of the first marker (marker 0) has no left marker, the
// interval right of the chromosome's last marker no right one.
FlankingDistances flanking_distances(const genome_node* node, const markermap* map, double x);

}  // namespace engine
