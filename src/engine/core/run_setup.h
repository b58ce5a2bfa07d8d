#pragma once
// The parameter block's part in a module run: the block created with its
// defaults and the resource file, the file names derived from a stem, the
// checks of its values, and the end of the run that writes the resource file
// back.

#include <string>

#include "engine/core/params.h"

namespace engine {

// flag != 0: a new block with its defaults, filled from the resource file
// (`rcfile` when given, else "veltrix.rc" when it exists). flag 0: releases the
// block and the records hanging on it; returns nullptr.
params* create_params(params* P, int flag, const char* rcfile);

// Sets the stem and derives the file names from it; reads `chrom` from the
// "-c" line of the map file when that file exists.
void set_file_stem(const std::string& stem, params* P);

// Resets out-of-range values (with a message each when Verbosity is 1) and
// returns their number. With a map, the map parameters come from the map.
// For Linkgen the output flag must lie in 1 to 3, for Popugen in 0 to 7;
// other module types leave it unchecked.
int check_params(params* P, const markermap* map, int module_type);

// The end of a run: the start and finish times on the console and in the log,
// the directories stripped again, and "veltrix.rc" rewritten when rewrite is 1.
void finish_run(params* P, const std::string& start, int rewrite);

}  // namespace engine
