#pragma once
// Readers of the genetic-map formats: the map.inp format by chromosome (also
// the map part of a combined map-and-data file), the Linkgen text map and
// MapMaker maps files, with the entry that finds a file's format.
//
// Intervals are stored as recombination fractions; values read in Morgans or
// centiMorgans are converted with the run's map function, which the map.inp
// and Linkgen readers set from the file.

#include <string>

namespace engine {

struct markermap;
struct params;

// The message of a map that cannot be read, appended to the run's log.
inline constexpr const char* kCouldNotReadMap =
    "\n  !!! Could not read the map.  Exiting the program.  \n";

// Reads the map file into P->markermap by its file type (or, untagged, by
// detect_map_type) and checks the parameters against it. An unrecognised file
// appends kCouldNotReadMap to P's log and ends the run with exit code 1. A
// Linkgen map without marker names gets default names, and their table is
// appended to the map file.
void read_map(params* P, const std::string& path);

// 11 when the first line holds "bychromosome", 12 when it holds "mapmaker",
// 10 when the second line holds "Veltrixian", else 0; -1 when the file does
// not open.
int detect_map_type(const std::string& path);

// The map.inp format. nullptr when there is no "-start" or a chromosome lies
// beyond "-chromosomes". A block with more markers than "-maximum" (or counts
// the map cannot hold) is refused: kCouldNotReadMap is appended to the log
// file (when named) and the run ends with exit code 1.
markermap* read_map_inp(const std::string& path, const std::string& log_file = "");

// The Linkgen text map; trait 1 gets `qtl_count` QTL. A header without its six
// map parameters or without its rows ends the run with exit code 1, as does
// a name-table row that names a marker the map does not have.
markermap* read_linkgen_map(int qtl_count, const std::string& path,
                            const std::string& log_file = "");

// A MapMaker maps file; nullptr when it gives no chromosome count. A
// chromosome count above the chromosome lines that follow it, and a
// chromosome line that is none (short of the numbers its marker count takes
// before the next word that begins with '*' or the end of the file, or
// naming a marker the order list does not have), are refused naming the
// line. Markers of the order list that no chromosome line names stay off the
// map, and the run notes them (note_input).
markermap* read_mapmaker_maps(const std::string& path, const std::string& log_file = "");

// The readers refuse counts of chromosomes and markers that the file cannot
// hold (a word each at least; negative counts too), before they are
// allocated: the message goes to the engine's error stream and the log file
// (when named), and the run ends with exit code 1.

}  // namespace engine
