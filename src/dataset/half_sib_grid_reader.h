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
// markers' range uncovered at either end.
std::vector<std::string> ReadHalfSibGrid(CSourceData& data, const std::string& file,
                                         const std::string& text);
