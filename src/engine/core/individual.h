#pragma once
// One individual of a data set: marker genotypes, QTL genotypes, trait and
// other-trait values and its name. The individuals of a run form one vector
// [1..n] that belongs to the parameter block (params::individuals).

namespace engine {

struct markermap;
struct qtl_record;

// The value of a missing trait; a value is present when it is above
// kTraitPresentAbove.
inline constexpr double kMissingTrait = -1000001.0;
inline constexpr double kTraitPresentAbove = -1000000.0;

struct individual {
  int** genotypes;       // [1..chromosomes][0..max markers]; bit codes after reading; -2 unread
  int** qtl_genotypes;   // [1..traits][1..largest QTL count] or none; -1 at allocation
  int trait_count;       // traits, copied from the map at allocation
  double* trait_values;  // [1..trait_count]
  char** other_values;   // [1..other traits][0..255] or none
  int* other_codes;      // [1..other traits] or none: category codes of the analyses
  double* work_values;   // [1..trait_count] or none: a second trait vector of the analyses
  struct markermap* markermap;  // the run's map
  qtl_record* qtl_records;      // the run's QTL records or none
  char* name;            // [0..255] or none
  char in_use;           // 'y': the writers write only individuals marked 'y'
  int group;             // backcross group of a Design III individual: 1 BC1, 2 BC2
};

// n individuals [1..n] for the map (and the QTL records, when given).
individual* indvector(int n, markermap* map, qtl_record* qtls);

// Releases n individuals and everything on them, sized by the map of the first.
void free_indvector(individual* individuals, int n);

}  // namespace engine
