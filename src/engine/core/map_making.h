#pragma once
// Maps made without a map file, the map's default names and summary
// statistics, and the upkeep of its tables.

#include <string>
#include <vector>

namespace engine {

struct markermap;
struct params;

// c chromosomes of n markers each in tables of `maximum` markers, with the
// recombination fraction r between neighbours and no telomeres; `traits`
// traits with zero QTL counts; empty name tables.
markermap* make_simple_map(int c, int n, int maximum, int traits, double r);

// One chromosome with the markers of a standard data file's marker block
// (named as in the file when the block is marker-major, else "m1", "m2", ...).
markermap* map_from_data(const std::string& path);

// One chromosome with the markers of an old Popugen data file ("m1", "m2", ...).
markermap* map_from_popugen_data(const std::string& path);

// Names the markers "c%dm%d" when the map has no marker names; sets the map's
// trait count to P's and names missing traits "t%d" and other traits "o%d".
void make_default_names(params* P, markermap* map);

// Recomputes the mean and standard deviation of the markers per chromosome
// and of the intermarker distances (cM) and the mean telomere length (cM).
void map_statistics(markermap* map);

// The name of marker j of chromosome i through the name index ("" when the
// map has no name for it).
const char* marker_name(const markermap* map, int i, int j);

// Finds the marker named by the word: chromosome and marker number and 1, or
// 0. With case_sensitive 0 the word is lower-cased first; with short_compare 1
// only the first `short_length` characters count.
int find_marker(const std::string& word, const markermap* map, int* chromosome, int* marker,
                int case_sensitive, int short_compare, int short_length = 8);

// A map holds one marker of each name. Refuses (refuse_input) a list of
// marker names, as a reader met them in the file at `path`, of which two
// are one name as the map's name cells hold them (cut to kNameCellLength
// characters; lower-cased when `ignore_case`): the message names both as
// written and their places (`places`, one per name).
void check_distinct_marker_names(const std::vector<std::string>& names,
                                 const std::vector<std::string>& places, bool ignore_case,
                                 const std::string& path, const std::string& log_file);

// Lower-cases every marker name of the map.
void lower_case_marker_names(markermap* map);

// Sets the trait count and sizes every trait table that the map has (QTL
// counts, trait names, parental differences) by it, keeping the entries of
// the traits that remain.
void set_map_trait_count(markermap* map, int count);

// Sets the trait count; when it changes, the QTL counts become a new zeroed
// vector [1..count] and the other trait tables are resized.
void reset_map_trait_count(markermap* map, int count);

// The same for the other traits (names and category counts).
void set_map_other_trait_count(markermap* map, int count);

// A new empty name table [1..count] in place of the one given (released with
// old_count rows after the new one is made).
char** renew_name_table(char** table, int old_count, int count);

// A new zeroed vector [1..count] in place of the one given.
double* renew_dvector(double* v, int old_count, int count);

}  // namespace engine
