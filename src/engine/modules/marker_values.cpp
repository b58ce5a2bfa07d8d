/*
 * Tabulates one number per marker and individual by walking the genome list once for the marker
 * nodes and then filling a column for each through marker_value.
 */
#include "engine/modules/marker_values.h"

#include "engine/core/genome_node.h"
#include "engine/core/genotype_probs.h"
#include "engine/core/individual.h"

namespace engine {

MarkerValues::MarkerValues(const params* P, const individual* individuals, int n,
                           genome_node* first)
    : n_(n), nodes_(1, nullptr) {
  for (genome_node* node = first; node != nullptr; node = node->next) {
    if (node->marker > 0) nodes_.push_back(node);
  }
  // Slot 0 of both indices stays unused: with n = 3 the stride is 4, so marker 2 of individual 1
  // is at 9.
  values_.assign(nodes_.size() * stride(), 0.0);
  for (int m = 1; m <= markers(); ++m) {
    double* column = values_.data() + static_cast<std::size_t>(m) * stride();
    for (int i = 1; i <= n; ++i) column[i] = marker_value(P, individuals, i, nodes_[m]);
  }
}

double marker_value(const params* P, const individual* individuals, int i,
                    const genome_node* node) {
  const int code = individuals[i].genotypes[node->chromosome][node->marker];
  if (code >= -1 && code <= 1) return code;
  return expected_genotype_value(P, individuals, i, node);
}

}  // namespace engine
