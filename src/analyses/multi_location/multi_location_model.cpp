/*
 * Turns the lists of main effects and pairs into one effect table and gives the numeric code of
 * each entry for a genotype combination. Table order fixes the effect numbers.
 */
#include "analyses/multi_location/multi_location_model.h"

namespace multi_location {

std::vector<Effect> MultiLocationModel::EffectTable() const {
  std::vector<Effect> table;
  table.reserve(static_cast<size_t>(EffectCount()));
  for (const MainEffect& e : mainEffects) table.push_back({1, e.qtl, e.type, 0, 0});
  for (const EpistaticPair& p : pairs) table.push_back({2, p.qtl1, p.type1, p.qtl2, p.type2});
  return table;
}

double MultiLocationModel::EffectCode(const Effect& effect, const unsigned char* genotype) const {
  const double first = Code(genotype[effect.qtl1 - 1], effect.type1);
  if (effect.kind == 1) return first;
  return first * Code(genotype[effect.qtl2 - 1], effect.type2);
}

MultiLocationModel AdditiveModel(const std::vector<QtlLocus>& qtl) {
  MultiLocationModel model;
  model.qtl = qtl;
  for (int q = 1; q <= static_cast<int>(qtl.size()); ++q) model.mainEffects.push_back({q, 1});
  model.genotypes = 2;
  model.effectTypes = 1;
  // With one effect type, genotype g reads coding[g - 1]; genotypes 1 and 2 at a pair's two QTL
  // would give -0.5 * 0.5 = -0.25.
  model.coding = {-0.5, 0.5};
  return model;
}

}  // namespace multi_location
