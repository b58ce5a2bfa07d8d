#pragma once
// Small genetic maps for the engine tests, built with the engine's allocators
// so that deallocate_markermap releases them.

#include <string>
#include <vector>

namespace engine {

struct markermap;

namespace testing {

// One chromosome: the recombination fractions of its intervals [0..n], entry
// 0 the left telomere, entry j the interval right of marker j (entry n the
// right telomere).
using ChromosomeIntervals = std::vector<double>;

// A map of the chromosomes; its mean telomere length is `mean_telomere` (cM).
// With names, marker j of chromosome i is called "c<i>m<j>".
markermap* make_map(const std::vector<ChromosomeIntervals>& chromosomes,
                    double mean_telomere = 0.0, bool names = false);

}  // namespace testing
}  // namespace engine
