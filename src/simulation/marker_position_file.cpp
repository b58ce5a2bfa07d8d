/*
 * Fills a study's marker positions, and its labels when the text carries them, from the words of a
 * text. The word count is compared with MarkersToRead to choose the layout, and then one running
 * index walks the words through chromosomes and markers. The expected count and the reading loops
 * share the same clamped counts, so they agree on where the last marker is.
 */
#include "simulation/marker_position_file.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_scan.h"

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

std::string ReadMarkerPositions(const std::string& text, const std::string& file,
                                CSimulationParams& params) {
  const std::vector<std::string_view> words = SplitWords(text);
  // With 10 markers, 20 words mean labels and positions; 15 words are not more than 15.0, so they
  // are read as positions and the last 5 are ignored.
  const bool labelled = words.size() > 1.5 * MarkersToRead(params);
  std::size_t next = 0;
  for (int c = 0; c < ChromosomesToRead(params); ++c) {
    const auto chromosome = static_cast<std::size_t>(c);
    const auto markers = static_cast<std::size_t>(MarkersOf(params, c));
    std::vector<double>& positions = params.m_markerpos[chromosome];
    std::vector<std::string>& labels = params.m_markername[chromosome];
    // The lists only grow here: entries beyond the marker count stay, and missing labels get
    // defaults so that a file without labels still leaves each marker named.
    if (positions.size() < markers) positions.resize(markers, 0.0);
    for (std::size_t m = labels.size(); m < markers; ++m) {
      labels.push_back(DefaultMarkerLabel(c, static_cast<int>(m)));
    }
    for (std::size_t m = 0; m < markers; ++m) {
      if (labelled) {
        if (next >= words.size()) return kMarkerPositionsShort;
        labels[m] = words[next++];
      }
      if (next >= words.size()) return kMarkerPositionsShort;
      const std::string_view word = words[next++];
      const std::optional<double> position = FiniteNumber(word);
      if (!position) {
        // The word is a view into the text, so its distance from the start is the offset that
        // gives the line.
        return InputProblem(
            file, LineNumberAt(text, static_cast<std::size_t>(word.data() - text.data())),
            FormatText("the position \"%s\" of marker %d of chromosome %d is not a number",
                       std::string(word).c_str(), static_cast<int>(m) + 1, c + 1));
      }
      positions[m] = *position;
    }
  }
  return {};
}
