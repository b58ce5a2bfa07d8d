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

// Reads the file's text into the study's marker positions and labels
// (m_markerpos, m_markername), marker by marker. The file carries labels
// when it holds more than 1.5 words per marker; a word that is no number
// reads as position 0, and words after the last marker are ignored. False
// when the words run out before the last marker: what was read before stays.
bool ReadMarkerPositions(const std::string& text, CSimulationParams& params);
