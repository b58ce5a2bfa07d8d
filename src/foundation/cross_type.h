#pragma once
// The cross type of a data set, from its name as the user writes it ("B1",
// "SF2", "RI1", "T(B1)SF3", "T(D3)SF3", "HS-SF", ...; any letter case).

#include <string>

// Returns the number of genotype classes of the design: 2 (backcrosses,
// recombinant inbred lines, test crosses of backcrosses, half-sib data), 3
// (selfed and random-mated generations and their test crosses), 1 for other
// names beginning with "r", and -1 for an invalid name. Sets the Design III
// flag (name beginning "t(d3)", even when invalid) and the half-sib flag
// (name beginning "hs-sf"); the generation (1 to 300) is written only where
// the name fixes it: backcrosses 1, half-sib data 3, the numbered forms the
// number read (also when it is out of range).
int ParseCrossType(std::string name, int* generation, int* design_iii, int* half_sib);

// Reads a generation number from the lower-cased name at `position`: digits
// are collected, "(" and ")" passed over, and the first other character stops
// the read (the position is then left on it; at the end of the name it stays
// unchanged). The number goes to `generation` (0 when there are no digits);
// returns 0 when it lies in 1 to 300, else -1. At the end of the name returns
// -1 at once and writes nothing.
int ParseGenerationNumber(const std::string& name, int& position, int* generation);
