#pragma once
// Readers of the QTL-model texts: the model block of the QTL-model,
// QTL-summary and multiple-interval output files ("-start model" ... "-end
// model") and the qtls.inp input format with QTL positions on the map.

#include <string>

namespace engine {

struct params;
struct markermap;
struct qtl_record;

// Reads the QTL model of the file into P's QTL records (`qtls`), by the file's
// type: a model block (types 20, 70 and 100) or qtls.inp (type 21); any other
// type reads nothing. The run's map (P's `markermap`) takes the model's trait
// count and the QTL count of each trait. A model block that cannot be read
// appends "Had trouble reading the QTL data from <f>" to P's log file and ends
// the run with exit code 1.
void read_qtl_model(params* P, const std::string& f);

// The records of the last QTL block of a qtls.inp file, placed on the map's
// genome list by position, with the epistatic effects of its "-i" section;
// none when the file does not open or holds no block.
qtl_record* read_qtls_inp(markermap* map, const std::string& f);

}  // namespace engine
