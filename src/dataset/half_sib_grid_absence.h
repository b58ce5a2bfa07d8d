#pragma once
// Half-sib data are mapped on their probability grid, which the reader
// builds from the file that the data set's "-ProbFile" line names. A data
// set read without it cannot be mapped as half-sib data: every position
// would take the same probabilities, and every LR would be 0.

#include <string>

class CSourceData;

// Why the half-sib data set holds no probability grid, and what to do; ""
// for data that are not half-sib or hold their grid.
std::string MissingHalfSibGridMessage(const CSourceData& data);
