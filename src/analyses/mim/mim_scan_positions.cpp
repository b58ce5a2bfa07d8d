/*
 * Lays out the candidate positions of a genome scan from each chromosome's marker map and tests a
 * position against a QTL list, keeping no state between calls.
 */
#include "analyses/mim/mim_scan_positions.h"

#include "dataset/dataset_statistics.h"
#include "dataset/source_data.h"

std::vector<MimWalkPosition> GenomeWalk(const CSourceData& source, double start, double step) {
  std::vector<MimWalkPosition> walk;
  // A step of zero could loop without end; the negated test also refuses NaN.
  if (!(step > 0.0)) return walk;
  for (int c = 0; c < source.m_chromosomeCount; ++c) {
    const int markers = source.m_markerCounts[c];
    if (markers < 1) continue;
    const double first = source.m_markers[c][0].m_position;
    const double last = source.m_markers[c][markers - 1].m_position;
    for (int k = 0;; ++k) {
      // Computed from k so that rounding errors do not add up; markers from 0 to 10 cM with start
      // 0.01 and step 1 give ten positions, 0.01 to 9.01.
      const double x = first + start + k * step;
      if (!(x < last)) break;
      walk.push_back({c, x});
    }
  }
  return walk;
}

int IsValidNewPosition(int c, double x, int count, const int* chromosomes, const double* positions,
                       double window, int widen, const CSourceData& source, int excluded) {
  std::vector<int> otherChromosomes;
  std::vector<double> otherPositions;
  for (int q = 0; q < count; ++q) {
    if (q == excluded) continue;
    otherChromosomes.push_back(chromosomes[q]);
    otherPositions.push_back(positions[q]);
  }
  return IsQtlPositionFree(c, x, static_cast<int>(otherChromosomes.size()), otherChromosomes.data(),
                           otherPositions.data(), window, widen, source);
}
