/*
 * Allocates and releases the vector of individuals, with array sizes taken from the marker map.
 * Each individual keeps pointers to the map and the QTL records, which the release leaves alone,
 * and the release reads the sizes again through the first individual's map. The map must therefore
 * outlive the individuals and keep its dimensions and QTL counts between the two calls.
 */
#include "engine/core/individual.h"

#include <algorithm>

#include "engine/core/fatal_error.h"
#include "engine/core/markermap.h"
#include "engine/core/memory_accounting.h"
#include "engine/core/offset_vector.h"

namespace engine {
namespace {

// The largest QTL count of a trait of the map (0 without a QTL-count vector).
int largest_qtl_count(const markermap* map) {
  int largest = 0;
  if (map == nullptr || map->qtls_per_trait == nullptr) return 0;
  // One width serves every trait: counts of 2, 5 and 3 give 5, so each trait's row gets 5 columns.
  for (int t = 1; t <= map->traits; ++t) largest = std::max(largest, map->qtls_per_trait[t]);
  return largest;
}

int** filled_imatrix(int rows, int cl, int ch, int value) {
  int** m = imatrix(1, rows, cl, ch);
  // std::fill stops before its end pointer, so the + 1 is what includes column ch.
  for (int i = 1; i <= rows; ++i) std::fill(m[i] + cl, m[i] + ch + 1, value);
  return m;
}

}  // namespace

individual* indvector(int n, markermap* map, qtl_record* qtls) {
  individual* individuals = offset_vector<individual>(1, n);
  if (individuals == nullptr) fatal_error("allocation failure in indvector()");
  const int traits = map != nullptr ? map->traits : 0;
  const int chromosomes = map != nullptr ? map->chromosomes : 0;
  const int markers = map != nullptr ? map->max_markers : 0;
  const int qtl_count = qtls != nullptr ? largest_qtl_count(map) : 0;
  for (int i = 1; i <= n; ++i) {
    individual& one = individuals[i];
    one.markermap = map;
    one.qtl_records = qtls;
    one.trait_count = traits;
    one.trait_values = dvector(1, traits);
    one.in_use = 'y';
    one.group = 1;
    // Without QTL records, or with no QTL on any trait, no matrix is allocated here.
    if (qtl_count > 0) one.qtl_genotypes = filled_imatrix(traits, 1, qtl_count, -1);
    one.genotypes = filled_imatrix(chromosomes, 0, markers, -2);
  }
  log_allocation("In indvector(), allocated %d individuals  at %p\n", n,
                 static_cast<void*>(individuals + 1));
  return individuals;
}

void free_indvector(individual* individuals, int n) {
  if (individuals == nullptr) return;
  // With n below 1 there is no first individual to read, so every size falls back to 0.
  const markermap* map = n >= 1 ? individuals[1].markermap : nullptr;
  const int traits = map != nullptr ? map->traits : 0;
  const int others = map != nullptr ? map->other_traits : 0;
  const int chromosomes = map != nullptr ? map->chromosomes : 0;
  const int markers = map != nullptr ? map->max_markers : 0;
  const int qtl_count = largest_qtl_count(map);
  for (int i = 1; i <= n; ++i) {
    individual& one = individuals[i];
    free_cvector(one.name, 0, 255);
    free_dvector(one.trait_values, 1, one.trait_count);
    free_dvector(one.work_values, 1, one.trait_count);
    if (qtl_count > 0) free_imatrix(one.qtl_genotypes, 1, traits, 1, qtl_count);
    free_imatrix(one.genotypes, 1, chromosomes, 0, markers);
    free_cmatrix(one.other_values, 1, others, 0, 255);
    free_ivector(one.other_codes, 1, others);
  }
  log_allocation("In free_indvector(), deallocated %d individuals  at %p\n", n,
                 static_cast<void*>(individuals + 1));
  // Comes last, since the loop above reaches the arrays through this vector.
  free_offset_vector(individuals, 1);
}

}  // namespace engine
