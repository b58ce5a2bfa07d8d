/*
 * Counts, makes and releases the QTL records of a map. The layout is kept only in the map's QTL
 * counts per trait, so these must be the same at release as at allocation. The two matrices are
 * not made here: the code that fills the records attaches them, shared within a trait, and the
 * release frees them through the trait's first record.
 */
#include "engine/core/qtl_record.h"

#include "engine/core/fatal_error.h"
#include "engine/core/markermap.h"
#include "engine/core/memory_accounting.h"
#include "engine/core/offset_vector.h"

namespace engine {

int qtl_record_count(const markermap* map) {
  if (map == nullptr || map->qtls_per_trait == nullptr) return 0;
  int total = 0;
  for (int t = 1; t <= map->traits; ++t) total += map->qtls_per_trait[t];
  return total;
}

qtl_record* qtlvector(markermap* map) {
  const int count = qtl_record_count(map);
  qtl_record* records = offset_vector<qtl_record>(1, count);
  if (records == nullptr) fatal_error("allocation failure in qtlvector()");
  for (int i = 1; i <= count; ++i) {
    init_qtl(&records[i], count, map);
    records[i].further_flag = 1;
  }
  log_allocation("In qtlvector(), allocated %d qlts at %p\n", count,
                 static_cast<void*>(records + 1));
  return records;
}

void init_qtl(qtl_record* record, int count, markermap* map) {
  *record = qtl_record{};
  record->markermap = map;
  record->additive = 1.0 / count;
}

void free_qtlvector(qtl_record* records, const markermap* map) {
  if (records == nullptr) return;
  int first = 1;
  const int traits = map != nullptr && map->qtls_per_trait != nullptr ? map->traits : 0;
  for (int t = 1; t <= traits; ++t) {
    const int k = map->qtls_per_trait[t];
    if (k >= 1) {
      free_dmatrix(records[first].aa_dd, 1, k, 1, k);
      free_dmatrix(records[first].ad_da, 1, k, 1, k);
    }
    // With counts 2, 0 and 3 the traits start at records 1, 3 and 3; the trait without QTL frees
    // nothing.
    first += k;
  }
  log_allocation("In free_qtlvector(), deallocated  qlts at %p\n", static_cast<void*>(records + 1));
  free_offset_vector(records, 1);
}

}  // namespace engine
