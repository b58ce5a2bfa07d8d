/*
 * Builds the marker map one chromosome at a time, either by drawing markers around an even spacing
 * or by copying given places or distances. Both ways store the finished positions in the study
 * record first and then call StoreChromosome, which reads them back from there into the data set.
 */
#include "simulation/simulated_map.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "foundation/random_numbers.h"

namespace {

constexpr double kSmallestStep = 1.0;  // cM between neighbouring markers

// Stores chromosome c's positions (already in params.m_markerpos) and labels
// in the data set and sets the chromosome's length.
void StoreChromosome(CSourceData& data, CSimulationParams& params, int c) {
  const auto chromosome = static_cast<std::size_t>(c);
  const std::vector<double>& positions = params.m_markerpos[chromosome];
  std::vector<std::string>& labels = params.m_markername[chromosome];
  const int markers = static_cast<int>(positions.size());
  // Labels already present are kept; only markers beyond them get a default one.
  for (int m = static_cast<int>(labels.size()); m < markers; ++m) {
    labels.push_back(DefaultMarkerLabel(c, m));
  }
  data.EnsureMarkerCapacity(c, markers);
  std::vector<CMarkerInfo>& records = data.m_markers[chromosome];
  for (int m = 0; m < markers; ++m) {
    const auto marker = static_cast<std::size_t>(m);
    records[marker].m_position = positions[marker];
    records[marker].m_name = labels[marker];
  }
  // The empty case is split off because back() needs at least one position.
  data.m_chromosomeLengths[chromosome] = markers > 0 ? positions.back() : 0.0;
}

}  // namespace

void GenerateMarkerPositions(CSourceData& data, CSimulationParams& params) {
  for (int c = 0; c < params.m_chromnum; ++c) {
    const auto chromosome = static_cast<std::size_t>(c);
    const int markers = params.m_markernum[chromosome];
    const int spacing = params.m_markerspace[chromosome];
    const int variation = params.m_markervar[chromosome];
    std::vector<double>& positions = params.m_markerpos[chromosome];
    positions.assign(static_cast<std::size_t>(markers), 0.0);
    for (int j = 2; j <= markers; ++j) {
      const double deviate = RandomNormal(&params.m_seed);
      // The factor 10 makes the shift a whole number of tenths: spacing 10, variation 20 and
      // deviate 0.7 give trunc(14.5) = 14, so marker 2 lies at 10 + 1.4 = 11.4 cM. Without
      // variation it is trunc(0.5) = 0.
      const double shift = std::trunc(deviate * (variation * 0.01) * spacing * 10.0 + 0.5);
      double position = (j - 1) * spacing + 0.1 * shift;
      const double previous = positions[static_cast<std::size_t>(j - 2)];
      // Compares with the neighbour's final position, so positions strictly ascend; spacing 0
      // gives 0, 1, 2 cM.
      if (position < previous + kSmallestStep) position = previous + kSmallestStep;
      positions[static_cast<std::size_t>(j - 1)] = position;
    }
    StoreChromosome(data, params, c);
  }
}

void SetMarkerPositions(CSourceData& data, CSimulationParams& params,
                        const std::vector<std::vector<double>>& given, bool absolute) {
  for (int c = 0; c < params.m_chromnum; ++c) {
    const auto chromosome = static_cast<std::size_t>(c);
    const auto markers = static_cast<std::size_t>(params.m_markernum[chromosome]);
    const std::vector<double>& values = given[chromosome];
    std::vector<double> positions(markers, 0.0);
    for (std::size_t j = 1; j < markers; ++j) {
      // Distances 5 and 7 give 0, 5, 12; absolute values skip values[0].
      positions[j] = absolute ? values[j] : positions[j - 1] + values[j - 1];
    }
    params.m_markerpos[chromosome] = std::move(positions);
    StoreChromosome(data, params, c);
  }
}
