#pragma once
// Linkgen: creates or translates a genetic linkage map.
//
// With an input map ("-i") it reads the map in any format the map readers
// know and writes it again as a Linkgen text map (file type 10), a gnuplot
// command file or a positions map, chosen by the output flag ("-g"); without
// one it simulates a random map from the map parameters of the block. The
// workbench runs it before every analysis as
//   Linkgen -A -V -i temp.00m -o tmp.00m
// and the resource file it rewrites names "tmp.00m" as the map of the next
// module.

#include <cstdint>

#include "engine/core/map_function.h"

namespace engine {

struct markermap;
struct params;

// The module entry: 1, or 0 when no map resulted (then nothing but the
// output header is written and the resource file is not rewritten).
int linkgen_main(int argc, char** argv);

// A random map from the block's map parameters (chromosomes, markers and
// their spread, intermarker distance and its spread, telomere length, all in
// cM, and the simulation mode), with one trait of no QTL and recomputed
// summary statistics.
markermap* simulate_map(params* P);

// The length in Morgans that Intscan and Jointscan give an interval of
// `centimorgans` in the workbench's interval map ("-Units cM", the interval
// from each marker to the next) under the map function: Linkgen reads the
// interval as a recombination fraction and writes it back in cM to four
// decimals (linkgen_interval_cell); the scan reads that as a fraction again,
// under the function with the parameter as the map's "-p" line holds it
// (ParameterAsTheEngineMapHoldsIt), and its genome list holds the fraction's
// length in Morgans (map_to_genome). Where the fraction does not give back
// the length (0.5 or the bound of Felsenstein's fractions, which have no
// distance, or the 0.49999 that the arctangent form and Rao et al.'s
// function give an interval beyond their reach), the map keeps the
// interval's length instead (unlinked_intervals.h), in the cell and in the
// scan. A negative interval comes out as mapfunc_convert's impossible value
// -1.0.
double linkgen_interval_morgans(double centimorgans, MapFunctionChoice function);

// The number of markers on one chromosome: the mean when the standard
// deviation is not positive, else a truncated normal draw, repeated while it
// is below 1.
int draw_marker_count(int mean, double sd, std::int32_t* seed);

// Fill the interval matrix of a map whose marker counts are set: normal
// draws around the mean interval and telomere length (simulation mode 0), or
// uniform marker positions on a chromosome of normally drawn length (any
// other mode). Lengths in Morgans become recombination fractions through the
// current map function; the map keeps a length whose fraction does not give
// it back (unlinked_intervals.h).
void simulate_intervals_normal(markermap* map, std::int32_t* seed);
void simulate_intervals_uniform(markermap* map, std::int32_t* seed);

}  // namespace engine
