#pragma once
// The traits an analysis takes by the "-t" value. The scans: 0 takes the
// traits whose names begin with '+', a value above the data set's trait count
// every trait whose name does not begin with '-', any other value that trait
// alone. The regressions: the trait the value names, else every trait.

namespace engine {

struct markermap;
struct params;

// The name of trait t; "" for a map without trait names.
const char* trait_name(const markermap* map, int t);

// True when the "-t" value `requested` selects trait t.
bool selected_trait(const params* P, const markermap* map, int t, int requested);

// Ends the run (exit code 1, the message on the error stream and in P's log)
// when the "-t" value selects none of the traits of the scans.
void require_selected_trait(const params* P, const markermap* map);

// True when the "-t" value names one of the data set's traits 1..traits.
bool names_one_trait(const params* P);

// The traits first..last of the regressions.
struct TraitRange {
  int first;
  int last;
};
TraitRange trait_range(const params* P);

}  // namespace engine
