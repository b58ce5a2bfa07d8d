/*
 * Lists the evenly spaced positions one QTL may move to, narrowing the chromosome's range by each
 * listed neighbour before stepping through what is left.
 */
#include "analyses/mim/qtl_scan_positions.h"

#include "dataset/source_data.h"

std::vector<double> GetQtlScanPositions(int q, const CSourceData& source, int count,
                                        const int* chromosomes, const double* positions,
                                        double step) {
  std::vector<double> candidates;
  const int c = chromosomes[q];
  // Written as a negation so that a NaN step is refused too.
  if (c < 0 || c >= source.m_chromosomeCount || source.m_markerCounts[c] < 1 || !(step > 0.0)) {
    return candidates;
  }
  const std::vector<CMarkerInfo>& markers = source.m_markers[c];
  const int last = source.m_markerCounts[c] - 1;
  // A flanking marker the map does not have (-1) is taken as the nearest end.
  const auto markerPosition = [&](int k) {
    return markers[k < 0 ? 0 : (k > last ? last : k)].m_position;
  };
  double start = markers[0].m_position;
  double end = start + source.m_chromosomeLengths[c];
  const double x = positions[q];
  for (int j = 0; j < count; ++j) {
    if (j == q || chromosomes[j] != c) continue;
    int left = -1;
    int right = -1;
    source.FindFlankingMarkers(c, positions[j], left, right);
    // A neighbour at 30 between markers at 20 and 40 moves the start to 40; one at 35 met later is
    // then skipped, as it is not beyond 40.
    if (positions[j] < x && positions[j] > start) start = markerPosition(right < 0 ? last : right);
    if (positions[j] > x && positions[j] < end) end = markerPosition(left);
  }
  // The end itself is left out: from 0 to 10 in steps of 5 gives 0 and 5.
  for (int k = 0; start + k * step < end; ++k) candidates.push_back(start + k * step);
  return candidates;
}
