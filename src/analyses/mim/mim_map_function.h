#pragma once
// The map function with which the MIM models read marker distances: the
// one-population models, the Design III model, the multi-trait models and
// the MIM model texts turn a distance into a recombination fraction with
// Haldane's function where the data set's map-function text is exactly
// "1", and with Kosambi's for every other text (codes 3 to 8 too, whatever
// their parameter). Interval mapping reads the data set's own function.

#include <string>

#include "foundation/map_functions.h"

// Haldane's function for the text "1", Kosambi's for any other.
MapFunction MimMapFunction(const std::string& mapFunctionText);

// The same as the models' int flag: 1 Haldane, 2 Kosambi.
int MimMapFunctionFlag(const std::string& mapFunctionText);
