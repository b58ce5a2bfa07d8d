#pragma once
// Writers of the genetic-map formats: the Linkgen text map, the positions map
// (map.inp by chromosome), the interval map.inp of a genome list, the "*chrom"
// marker lists of MapMaker and PLABQTL output and the marker-name table. A
// file name beginning with '-' is the engine's standard output.

#include <cstdio>
#include <string>

namespace engine {

struct markermap;
struct genome_node;
struct params;

// Appends the Linkgen text map (created when missing).
void write_linkgen_map(const markermap* map, const std::string& path);

// The cell of an interval in the "-l" rows of the Linkgen text map: its
// length in cM to four decimals, " %7.4f".
std::string linkgen_interval_cell(double centimorgans);

// Appends the positions map; the map must have marker names.
void write_map_positions(const markermap* map, const std::string& path);

// Writes the interval map.inp of a genome list whose node distances are
// recombination fractions.
void write_map_inp(const genome_node* genome, const params* P, const std::string& path,
                   const std::string& program, const std::string& time);

// The "*chrom" marker lists: per chromosome its name and marker count, then
// each marker's name and the interval to its right in cM.
void write_mapmaker_map(const markermap* map, FILE* stream);

// The tables of marker names and chromosome names, when the map has them.
void write_marker_names(const markermap* map, FILE* stream);

}  // namespace engine
