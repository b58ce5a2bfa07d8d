#pragma once
// The code of a marker genotype symbol by its place in a table of symbol
// texts, as the multi-trait MIM engine reads genotypes.

#include <string>

// Mode 1 (two genotype classes): the first symbol gives 0, the second 1,
// anything else 2 with `informative` 0. Any other mode (three classes): the
// first three symbols give 0, 1, 2; the fourth 3 and the fifth 4 with
// `informative` 0; anything else 5 with `informative` 0. `informative` is 1
// otherwise. The comparison is exact; a symbol listed twice gets its first
// code.
int GenotypeCode(int& informative, const std::string& symbol, const std::string* table, int mode);
