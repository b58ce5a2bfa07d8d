#pragma once
// The marker-position file of a simulation study: the position of every
// marker (cM), or its label and position separated by blanks, for the first
// chromosome's markers in order, then the second chromosome's and so on. It
// lets a study use a real map instead of one generated from a spacing.

#include <string>

#include "simulation/simulation_params.h"

// The markers the file must describe: the positive marker counts of the
// study's chromosomes added up (within the record's capacities).
int MarkersToRead(const CSimulationParams& params);

// The refusal of a file whose words run out before the last marker.
inline constexpr const char* kMarkerPositionsShort =
    "The marker position (label) number is not enough in the file";

// Reads the text of the file `file` into the study's marker positions and
// labels (m_markerpos, m_markername), marker by marker. The file carries
// labels when it holds more than 1.5 words per marker; words after the last
// marker are ignored. Returns "" when every marker was read; otherwise,
// when the words run out before the last marker, kMarkerPositionsShort, and
// when a position is not wholly a number, the refusal naming the file, the
// line, the word and the marker. What was read before stays.
std::string ReadMarkerPositions(const std::string& text, const std::string& file,
                                CSimulationParams& params);
