#pragma once
// Half-sib data are mapped on their probability grid, which the reader
// builds from the file that the data set's "-ProbFile" line names. A data
// set read without it cannot be mapped as half-sib data: every position
// would take the same probabilities, and every LR would be 0.

#include <string>

class CSourceData;

// What the user does once the grid is mended. The workbench reads the grid
// as the data set opens, and a window (a mapping window, the MIM window, the
// multi-trait MIM dialog) keeps the data set it was opened on, whatever is
// opened meanwhile: the window is closed, the data set opened again with
// File > Open, and the window opened again; a command that takes the
// current data set needs the data set opened again only. The headless
// analysis chain reads the grid on each run: it is run again.
enum class GridRetry { kReopenWindow, kOpenDataSet, kRunChain };

// Why the half-sib data set holds no probability grid, and what to do; ""
// for data that are not half-sib or hold their grid.
std::string MissingHalfSibGridMessage(const CSourceData& data,
                                      GridRetry retry = GridRetry::kReopenWindow);
