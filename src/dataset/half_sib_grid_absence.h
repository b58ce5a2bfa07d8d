#pragma once
// Half-sib data are mapped on their probability grid, which the reader
// builds from the file that the data set's "-ProbFile" line names. A data
// set read without it cannot be mapped as half-sib data: every position
// would take the same probabilities, and every LR would be 0.

#include <string>

class CSourceData;

// What the user does once the grid is mended: open the data set again (in
// the workbench, which reads the grid as the data set opens), or run the
// headless analysis chain again (which reads it on each run).
enum class GridRetry { kOpenDataSet, kRunChain };

// Why the half-sib data set holds no probability grid, and what to do; ""
// for data that are not half-sib or hold their grid.
std::string MissingHalfSibGridMessage(const CSourceData& data,
                                      GridRetry retry = GridRetry::kOpenDataSet);
