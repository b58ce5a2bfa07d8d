/*
 * Flags genome nodes with signed QTL numbers and collects the QTL positions in the same pass over
 * the records.
 */
#include "engine/modules/trait_qtl_marks.h"

#include "engine/core/genome_node.h"
#include "engine/core/map_function.h"
#include "engine/core/params.h"
#include "engine/core/qtl_record.h"

namespace engine {

int qtl_model_size(const params* P) {
  return P->qtls == nullptr ? 0 : qtl_record_count(P->markermap);
}

std::vector<double> mark_trait_qtl_nodes(const params* P, genome_node* first, int trait) {
  const int count = qtl_model_size(P);
  std::vector<double> positions(static_cast<std::size_t>(count) + 1, 0.0);
  int other = 0;
  for (int i = 1; i <= count; ++i) {
    const qtl_record& qtl = P->qtls[i];
    // For trait 1 and records of traits 1, 2, 1, 2 the flags are 1, -1, 3, -2.
    const int flag = trait == kEveryTrait || qtl.trait == trait ? i : --other;
    genome_node* node = find_genome_node(first, qtl.chromosome, qtl.marker);
    // The number is already used up, and the position stays 0.
    if (node == nullptr) continue;
    node->qtl_flag = flag;
    positions[i] = node->position + mapfunc_convert(qtl.c1, kFractionToMorgans);
  }
  return positions;
}

}  // namespace engine
