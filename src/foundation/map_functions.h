#pragma once
// Haldane's and Kosambi's map functions of the window side: between the map
// distance of an interval and its recombination fraction.

// The recombination fraction of a distance in Morgans: Haldane's map
// function when `haldane`, else Kosambi's.
double RecombinationFraction(double morgans, bool haldane);

// The distance in Morgans of a recombination fraction (below 0.5): Haldane's
// map function when `haldane`, else Kosambi's.
double MapDistance(double fraction, bool haldane);
