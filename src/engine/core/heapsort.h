#pragma once
// Heapsort of a 1-based vector of doubles.

namespace engine {

// Sorts v[1..n] ascending in place; n < 2 leaves it unchanged.
void sort_dvector(int n, double* v);

}  // namespace engine
