#pragma once
// The marker map of the multi-location test run, built from the
// recombination fractions between neighbouring map markers, and the map
// part of its report.

#include <ostream>
#include <vector>

#include "analyses/multi_location/qtl_genotype_grid.h"
#include "analyses/multi_location/test_run_inputs.h"

namespace multi_location {

inline constexpr int kMapMarkers = 98;
inline constexpr int kMaxIntervals = 20;
inline constexpr int kMarkerSlots = 110;

struct MarkerMap {
  int markers = 0;
  std::vector<double> fraction;  // r[0..markers]: r[m] between markers m and m + 1
  std::vector<double> distance;  // the same as Haldane distances (cM)
  int chromosomes = 0;
  // [c] for c = 1..kMaxChromosomes (index 0 unused).
  std::vector<double> length;
  std::vector<std::vector<double>> intervalLength;  // [c][j], j = 1..kMaxIntervals
  std::vector<int> intervalCount;                   // the leading positive interval lengths
  std::vector<int> firstMarker;
  std::vector<int> lastMarker;
  // [m] for m = 1..kMarkerSlots.
  std::vector<int> markerChromosome;
  std::vector<int> markerPosition;  // cM, truncated
};

// The map of `markers` markers from r[0..markers] (recmap.values): a
// fraction of exactly 0.5 is 100 cM, any other -50 ln(1 - 2r); marker 1
// starts chromosome 1 at 0 cM, and each distance d[m] (m = 1..markers - 1)
// of 100 cM or more starts a new chromosome with marker m + 1 at 0 cM,
// while a shorter one is the next interval of the chromosome, marker m + 1
// standing at the chromosome's new length. Refused (InputError at the line
// of the fraction) beyond 10 chromosomes, 20 intervals a chromosome or 200
// cM, or for a fraction outside 0..0.5.
MarkerMap BuildMarkerMap(const NumberFile& recmap, int markers);

// "dismap", "size", "sizeint", "numint", "nchrom", "markchro", "markposi"
// and "nmarkers,maxmarkm,maxc" with their values.
void WriteMapReport(const MarkerMap& map, std::ostream& report);

}  // namespace multi_location
