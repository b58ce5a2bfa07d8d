#include "simulation/marker_position_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

int ChromosomesToRead(const CSimulationParams& params) {
  return std::clamp(params.m_chromnum, 0, kSimMaxChromosomes);
}

int MarkersOf(const CSimulationParams& params, int c) {
  return std::clamp(params.m_markernum[static_cast<std::size_t>(c)], 0, kSimMaxMarkers);
}

}  // namespace

int MarkersToRead(const CSimulationParams& params) {
  int markers = 0;
  for (int c = 0; c < ChromosomesToRead(params); ++c) markers += MarkersOf(params, c);
  return markers;
}

bool ReadMarkerPositions(const std::string& text, CSimulationParams& params) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(std::move(word));
  const bool labelled = words.size() > 1.5 * MarkersToRead(params);
  std::size_t next = 0;
  for (int c = 0; c < ChromosomesToRead(params); ++c) {
    const auto chromosome = static_cast<std::size_t>(c);
    const auto markers = static_cast<std::size_t>(MarkersOf(params, c));
    std::vector<double>& positions = params.m_markerpos[chromosome];
    std::vector<std::string>& labels = params.m_markername[chromosome];
    if (positions.size() < markers) positions.resize(markers, 0.0);
    for (std::size_t m = labels.size(); m < markers; ++m) {
      labels.push_back(DefaultMarkerLabel(c, static_cast<int>(m)));
    }
    for (std::size_t m = 0; m < markers; ++m) {
      if (labelled) {
        if (next >= words.size()) return false;
        labels[m] = words[next++];
      }
      if (next >= words.size()) return false;
      positions[m] = std::atof(words[next++].c_str());
    }
  }
  return true;
}
