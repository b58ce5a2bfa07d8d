#pragma once
// Intervals whose recombination fraction does not give back their length
// under the map function. The map keeps every interval as a fraction, and a
// fraction that the function takes to 0.5 (Haldane's and Kosambi's from
// some 1,870 and 935 cM on, as a double holds them; Sturt's from L,
// Karlin's from N/2, Morgan's from 50 cM) or to the bound of Felsenstein's
// fractions has no distance to give back; the arctangent form and Rao et
// al.'s function give an interval beyond the reach of their search the
// fraction 0.49999, whose distance is shorter (327.09 cM for the arctangent
// form, 540.99 cM for Rao et al.'s at p = 1). Where the map was given as
// distances, the map keeps the length it gave such an interval beside the
// fraction (markermap::unlinked_morgans): the genome list, the map writers
// and every reader of the engine's map then place the markers behind it
// where the map put them, and the interval is scanned like any other, its
// positions unlinked (a fraction of 0.5, or the bound) or all but unlinked
// (0.49999) to a marker out of the function's reach.

#include "engine/core/map_function.h"

namespace engine {

struct markermap;

// Whether the recombination fraction r, which the map function gives an
// interval of `morgans`, does not give back that length: r has no distance
// (0.5 or beyond, or the bound of Felsenstein's fractions), or a shorter
// one (FractionFallsShort).
bool fraction_loses_length(double r, double morgans, MapFunctionChoice function);

// Records the length, `morgans`, that the map gives interval j of
// chromosome i, whose fraction the map holds: kept where the fraction,
// under the engine's map function, loses it (fraction_loses_length) and the
// length is a finite number above 0, any kept length dropped otherwise.
void keep_interval_length(markermap* map, int i, int j, double morgans);

// The length of interval j of chromosome i: the kept length where there is
// one, else the distance of its fraction (mapfunc_convert).
double interval_morgans(const markermap* map, int i, int j);
double interval_centimorgans(const markermap* map, int i, int j);

}  // namespace engine
