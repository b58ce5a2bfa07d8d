/*
 * Sorts a model's QTL rows by map place and carries the new indexes over to the pairs.
 */
#include "analyses/mim/mim_model_rows.h"

#include <utility>
#include <vector>

void SortQtlModel(int qtlCount, CMimQtlRow* qtl, int pairCount, CMimEpistasisRow* pairs) {
  if (qtlCount < 2) return;
  std::vector<double> key(qtlCount);
  std::vector<int> oldIndex(qtlCount);
  for (int q = 0; q < qtlCount; ++q) {
    // Chromosome 2 at 35.5 cM gives 2035.5.
    key[q] = qtl[q].chromosome * 1000.0 + qtl[q].position;
    oldIndex[q] = q;
  }
  for (int i = qtlCount - 1; i >= 1; --i) {
    for (int j = 0; j < i; ++j) {
      // The strict comparison leaves equal keys in their order.
      if (key[j] > key[j + 1]) {
        std::swap(qtl[j], qtl[j + 1]);
        std::swap(key[j], key[j + 1]);
        std::swap(oldIndex[j], oldIndex[j + 1]);
      }
    }
  }
  std::vector<int> newIndex(qtlCount);
  // Inverts the permutation: oldIndex {2, 0, 1} gives newIndex {1, 2, 0}.
  for (int q = 0; q < qtlCount; ++q) newIndex[oldIndex[q]] = q;
  for (int k = pairCount - 1; k >= 0; --k) {
    CMimEpistasisRow& pair = pairs[k];
    // A pair naming a row outside the model is left untouched.
    if (pair.qtl1 < 0 || pair.qtl1 >= qtlCount || pair.qtl2 < 0 || pair.qtl2 >= qtlCount) continue;
    pair.qtl1 = newIndex[pair.qtl1];
    pair.qtl2 = newIndex[pair.qtl2];
    if (pair.qtl2 < pair.qtl1) std::swap(pair.qtl1, pair.qtl2);
  }
}
