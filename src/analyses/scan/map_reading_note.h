#pragma once
// What a window says, once, before it runs models that read the data set's
// marker distances with another map function than interval mapping does.
//
// Interval mapping reads them with the data set's own function, as the
// engine reads its map (codes 1 to 8 with the data set's parameter; any
// other code as Haldane's). The MIM models (one population, Design III,
// multi-trait) read them with Haldane's function under the code "1" and
// with Kosambi's under every other (mim_map_function.h): under codes 3 to 8
// the two take other recombination fractions between the same markers, and
// where the data set's function lacks its parameter or has one outside its
// range (MapParameterProblem) interval mapping refuses the data set while
// MIM fits it. The category-trait models read
// them with Haldane's function under every code. On half-sib data the MIM
// models take their genotype probabilities from the data set's grid, and
// no map function enters.

#include <string>

class CSourceData;

enum class ModelMapReading {
  kMim,       // Haldane's function under the code "1", Kosambi's under any other
  kCategory,  // Haldane's function under every code
};

// Empty when the models read the distances with the function interval
// mapping reads them with; else the note: the data set's map function (its
// name and code, and its parameter where it takes one), the function the
// models read the distances with, and, where the data set's function
// lacks its parameter or has one outside its range, that interval mapping
// refuses the data set while this window runs it (MIM models).
std::string MapReadingNote(const CSourceData& data, ModelMapReading reading);

// Empty unless the data set's map function lacks its parameter or has one
// outside its range; else the message that refuses the jobs of our MIM
// library (the MIM window's on one population, the eQTL MIM analysis),
// which fit their models on the map that the engine makes of the data set,
// as interval mapping scans it: the engine makes no such map (without the
// parameter every estimate failed and a search found nothing). It says
// what to do.
std::string EngineMapRefusal(const CSourceData& data);
