#pragma once
// The half-sib probability grid read from the text of its file, on the data
// set's map and for its individuals: line 1 numbers each point with its
// chromosome (a chromosome has GridPointsOfLength points; where the line ends
// early, the chromosome it ends in gets one point more than the codes read
// and every later chromosome one point), line 2 gives the points' positions
// (positions on the data set's map), and each further line holds an
// individual's probabilities, in order. Each row holds a value for every
// point and no more (half_sib_grid_values.h).

#include <string>
#include <vector>

class CSourceData;

// Reads the grid of `text`, the probability file named `file` in messages,
// into the data set's grid tables (point counts, codes, positions,
// probabilities). A grid that does not read so is not built: the tables are
// left empty and the reason recorded (m_probGridAbsence kCodesNotChromosomes
// or kGridNotRead, with the line and what is wrong there in m_probGridFacts),
// and the data set is then read without its grid. Returns the warnings of
// the read: the grid not built, with the file, line and reason; or, for a
// grid built, each chromosome whose grid leaves more than a grid step of its
// markers' range uncovered at either end (the part under 1 cM beyond the
// whole cM of the range, which a grid's point count leaves, not counted).
std::vector<std::string> ReadHalfSibGrid(CSourceData& data, const std::string& file,
                                         const std::string& text);

// What the half-sib runs say before they start, as the reader warned of it:
// a sentence per chromosome whose grid leaves its markers uncovered (above),
// one a line; "" when the grid covers them all, or the data are not half-sib
// data or hold no grid.
std::string HalfSibGridCoverageNote(const CSourceData& data);
