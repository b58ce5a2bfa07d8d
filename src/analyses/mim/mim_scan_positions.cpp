#include "analyses/mim/mim_scan_positions.h"

#include "dataset/dataset_statistics.h"
#include "dataset/source_data.h"

std::vector<MimWalkPosition> GenomeWalk(const CSourceData& source, double start, double step,
                                        bool fromFirstMarker) {
  std::vector<MimWalkPosition> walk;
  if (!(step > 0.0)) return walk;
  for (int c = 0; c < source.m_chromosomeCount; ++c) {
    const double first =
        fromFirstMarker && source.m_markerCounts[c] > 0 ? source.m_markers[c][0].m_position : 0.0;
    const double length = source.m_chromosomeLengths[c];
    for (int k = 0;; ++k) {
      const double x = first + start + k * step;
      if (!(x < length)) break;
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

std::vector<double> GetQtlScanPositions(int q, const CSourceData& source, int count,
                                        const int* chromosomes, const double* positions,
                                        double step) {
  std::vector<double> candidates;
  const int c = chromosomes[q];
  if (c < 0 || c >= source.m_chromosomeCount || source.m_markerCounts[c] < 1) return candidates;
  double start = source.m_markers[c][0].m_position;
  double end = start + source.m_chromosomeLengths[c];
  const double x = positions[q];
  for (int j = 0; j < count; ++j) {
    if (chromosomes[j] != c) continue;
    const double p = positions[j];
    int left = -1;
    int right = -1;
    source.FindFlankingMarkers(c, p, left, right);
    if (p < x && p > start && right >= 0) start = source.m_markers[c][right].m_position;
    if (p > x && p < end && left >= 0) end = source.m_markers[c][left].m_position;
  }
  if (!(start < end) || !(step > 0.0)) return candidates;
  for (int k = 0; start + k * step < end; ++k) candidates.push_back(start + k * step);
  return candidates;
}
