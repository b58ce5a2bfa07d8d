#pragma once
// The traits a scan analyses, chosen by the "-t" value: 0 takes the traits
// whose names begin with '+', a value above the data set's trait count every
// trait whose name does not begin with '-', any other value that trait alone.

namespace engine {

struct markermap;
struct params;

// The name of trait t; "" for a map without trait names.
const char* trait_name(const markermap* map, int t);

// True when the "-t" value `requested` selects trait t.
bool selected_trait(const params* P, const markermap* map, int t, int requested);

}  // namespace engine
