#pragma once
// What the data-set writers share: the individuals in use, line breaks, the
// genotype symbols of each format, default names and the MapMaker cross words.

#include <cstdio>
#include <string>

#include "engine/core/individual.h"

namespace engine {

struct markermap;
struct params;

namespace cross_writing {

inline bool in_use(const individual& one) { return one.in_use == 'y'; }
int used_count(const individual* individuals, int n);

// Before individual k (of all 1..n) the break text when k is a positive
// multiple of the step.
void line_break(FILE* stream, int k, int step, const char* text);

bool present(double value);

// A trait value or parental difference as the formats write it ("%f"), or
// with all its digits where six decimals do not hold them, so that it
// reads back as the value it is.
std::string value_text(double value);

// Genotype symbols of the formats by bit code.
const char* standard_symbol(int code);  // "aa ", "Aa ", "AA ", "a- ", "A- ", "-- "
char mapmaker_symbol(int code);         // B, H, A, C, D, -
const char* sas_symbol(int code);       // "0 ", "2 ", "4 ", "1 ", "3 ", ". "
const char* r_symbol(int code);         // "\"aa\"" ... or "NA"

// Default names for the map; when the markers had none, their table is
// appended to P's map file.
void give_default_names(params* P, markermap* map);

// The "data type" words of MapMaker and PLABQTL output and the class and
// generation numbers written with them.
struct CrossWords {
  const char* words;
  int classes;
  int generation;
};
CrossWords mapmaker_cross_words(const params* P);

}  // namespace cross_writing
}  // namespace engine
