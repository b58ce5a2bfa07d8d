#pragma once
// Readers of the data-set (cross) formats and the genotype codings.
//
// read_cross finds a data file's format by its file type (or, untagged, by
// its words) and reads it into P->individuals with the reader of that format:
// the standard format (a "#bycross" data part, file types 4 and 31), the old
// Popugen format (30), MapMaker raw data (32) and PLABQTL data (35, 36). The
// readers complete P's map with the data's trait names, or make a map from the
// data file when the run has none.
//
// Bit codes (readers and writers): aa 0, Aa 1 (aA 2), AA 3, a- 10, A- 12 (13
// is taken as A-), missing -1, not read -2, unknown PLABQTL score -4.
// Genotype codes (analyses): aa -1, Aa 0, AA 1, a- -2, A- 2, other -3.

#include <cstdio>
#include <string>

namespace engine {

struct individual;
struct markermap;
struct params;

// Reads the data file into P->individuals (P->nn of them); convert 1 turns
// the bit codes into genotype codes. A file whose format cannot be determined
// ends the run with exit code 1 after a message in P's log; so does a file
// that yields no individuals (no data block), a sample size below 1 or a
// declared count of individuals, traits or other traits whose values the file
// cannot hold (refused before it is allocated), with the message on the
// engine's error stream as well.
void read_cross(params* P, const std::string& path, int convert);

// Refuses (with exit code 1) a sample size below 1, before anything is
// allocated for it.
void check_sample_size(const params* P, const std::string& path, int n);

// 32 (MapMaker raw), 4 (combined file), 30 (old Popugen), 31 (standard) or -1.
int detect_data_type(const std::string& path);

// The marker-type table of the map of individual 1: 0 codominant, -1 a marker
// with an a- score, 1 one with an A- score, -99 fewer than 10 typed individuals.
void classify_markers(individual* individuals, int n);

// Bit codes to genotype codes and back, for one individual's markers.
void bitcodes_to_genotypes(individual& one, const markermap* map);
void genotypes_to_bitcodes(individual& one, const markermap* map);

// The standard format; nullptr when the file does not open, has no data part
// or no "-start" block.
individual* read_cross_inp(params* P, const std::string& path);

// The old Popugen format: the sample size and trait count (0, or -1 after a
// message), and the data of n individuals already allocated (0, or -1 when
// the file does not open). An individual number outside 1..n, or more other
// traits than the file can hold for the n individuals (refused with a message
// on the error stream and in the log file), ends the run with exit code 1.
int read_popugen_sizes(const std::string& path, int* n, int* traits);
int read_popugen_data(individual* individuals, const std::string& path, int n,
                      const std::string& log_file = {});

// MapMaker raw data; nullptr when the file does not open or has no "type".
individual* read_mapmaker_raw(params* P, const std::string& path);

// The cross of a MapMaker data type, given by the two words after "type"
// (lower-cased): "f2 intercross" RF2, "f2 backcross" B1, "f2 self" SF2, "f3"
// and any word SF3, "ri self" RI1, "ri sib" RI2; "1" (read as a backcross)
// for any other.
std::string mapmaker_cross_text(const std::string& first, const std::string& second);

// PLABQTL data from P->iinfile; makes P's map from the file's map section. A
// marker number outside the file's markers ends the run with exit code 1.
individual* read_plabqtl_data(params* P);

// The next score character of MapMaker and PLABQTL data: a letter, a digit,
// '+' or '-' ('#' starts a comment to the end of its line); -1 at the end of
// the file. With `star_ends_row`, a '*' (the start of the next row) is
// returned too.
int next_score_char(FILE* stream, bool star_ends_row = false);

}  // namespace engine
