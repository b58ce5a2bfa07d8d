#pragma once
// The genetic map of a run: chromosomes, markers, the recombination fraction
// of every interval (telomere intervals included), the length of every
// interval whose fraction does not give it back under the map function
// (unlinked_intervals.h), names, the QTL count of each trait and the map's
// summary statistics. It belongs to the parameter block
// (params::markermap) and is released with it.

namespace engine {

struct markermap {
  int chromosomes;           // c
  int mean_markers;          // mean markers per chromosome (truncated)
  int max_markers;           // largest marker count of a chromosome
  double sd_markers;         // standard deviation of the markers per chromosome
  double mean_interval;      // mean intermarker distance (cM)
  double sd_interval;        // standard deviation of the intermarker distance (cM)
  int* markers_per_chrom;    // [1..c]
  double** intervals;        // [1..c][0..max_markers]: 0 left telomere, n_i right telomere
  int total_markers;         // markers of the whole map
  double mean_telomere;      // mean telomere length (cM)
  int* qtls_per_trait;       // [1..traits] or none
  int traits;
  int other_traits;
  int* categories;              // [1..other_traits] or none
  char** trait_names;           // [1..traits][0..255] or none
  double* parental_differences;  // [1..traits] or none
  char** other_trait_names;     // [1..other_traits][0..255] or none; '+' marks a categorical one
  char** chromosome_names;      // [1..c][0..255] or none
  char** marker_names;          // [1..total_markers][0..255] or none
  int** name_index;             // [1..c][1..max_markers] or none: index into marker_names
  int** marker_types;           // [1..c][1..max_markers] or none
  // [1..c][0..max_markers] or none: the length in Morgans that the map gave
  // an interval whose fraction does not give it back under the map function
  // (no distance, or a shorter one: fraction_loses_length); 0 for every
  // other interval.
  double** unlinked_morgans;
};

// An empty map: every count and statistic 0, every table none.
markermap* allocate_markermap();

// Releases the map and every table on it (nothing for nullptr).
void deallocate_markermap(markermap* map);

}  // namespace engine
