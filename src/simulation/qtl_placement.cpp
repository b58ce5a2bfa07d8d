#include "simulation/qtl_placement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "foundation/map_functions.h"
#include "foundation/random_numbers.h"

namespace {

constexpr int kPlacementTries = 1000;
constexpr int kSmallestIntervalGap = 2;  // marker intervals between two QTL
constexpr double kSmallestDistance = 5.0;  // cM between two QTL

// The number of the marker interval holding position p: the index of the
// first marker from the second on that lies beyond p; the last interval for
// a position at or beyond the last marker.
int IntervalOf(const std::vector<CMarkerInfo>& markers, int count, double p) {
  for (int m = 1; m < count; ++m) {
    if (markers[static_cast<std::size_t>(m)].m_position > p) return m;
  }
  return std::max(count - 1, 0);
}

struct PlacedQtl {
  double position;
  int interval;
};

bool FarFromAll(const std::vector<PlacedQtl>& placed, const PlacedQtl& candidate) {
  return std::all_of(placed.begin(), placed.end(), [&](const PlacedQtl& other) {
    return std::abs(candidate.interval - other.interval) >= kSmallestIntervalGap &&
           std::fabs(candidate.position - other.position) >= kSmallestDistance;
  });
}

std::vector<double> PlaceOnChromosome(const CSourceData& data, int c, int count,
                                      std::int32_t* seed) {
  const auto chromosome = static_cast<std::size_t>(c);
  const std::vector<CMarkerInfo>& markers = data.m_markers[chromosome];
  const int markerCount = data.m_markerCounts[chromosome];
  const int tenths = static_cast<int>(data.m_chromosomeLengths[chromosome] * 10.0);
  std::vector<PlacedQtl> placed;
  for (int j = 0; j < count; ++j) {
    PlacedQtl candidate{0.0, IntervalOf(markers, markerCount, 0.0)};
    for (int attempt = 0; tenths >= 1 && attempt < kPlacementTries; ++attempt) {
      candidate.position = RandomInteger(seed, tenths) * 0.1;
      candidate.interval = IntervalOf(markers, markerCount, candidate.position);
      if (FarFromAll(placed, candidate)) break;
    }
    placed.push_back(candidate);
  }
  std::vector<double> positions;
  for (const PlacedQtl& qtl : placed) positions.push_back(qtl.position);
  std::sort(positions.begin(), positions.end());
  return positions;
}

}  // namespace

void DrawQtlPositions(const CSourceData& data, CSimulationParams& params, int trait) {
  const auto t = static_cast<std::size_t>(trait);
  std::vector<int> counts(static_cast<std::size_t>(params.m_chromnum), 0);
  for (int q = 0; q < params.m_traitqtl[t]; ++q) {
    ++counts[static_cast<std::size_t>(RandomInteger(&params.m_seed, params.m_chromnum) - 1)];
  }
  for (int c = 0; c < params.m_chromnum; ++c) {
    const auto chromosome = static_cast<std::size_t>(c);
    params.m_chromqtl[t][chromosome] = counts[chromosome];
    params.m_qtlpos[t][chromosome] = PlaceOnChromosome(data, c, counts[chromosome], &params.m_seed);
  }
}

void BuildQtlGenotypeMatrix(CSimulationParams& params, int trait) {
  const auto t = static_cast<std::size_t>(trait);
  const std::vector<double> positions = params.QtlPositions(trait);
  const std::vector<int> chromosomes = params.QtlChromosomes(trait);
  const bool haldane = params.m_mapfunc == 0;
  const double scale = params.IsF2() ? 0.25 : 1.0;
  QtlMatrix& r = params.m_qtlcorr[t];
  const std::size_t n = positions.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      double fraction = 0.5;
      if (i == j) {
        fraction = 0.0;
      } else if (chromosomes[i] == chromosomes[j]) {
        fraction = RecombinationFraction(std::fabs(positions[i] - positions[j]) * 0.01, haldane);
      }
      r[i][j] = (1.0 - 2.0 * fraction) * scale;
    }
  }
}
