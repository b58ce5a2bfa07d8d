/*
 * Builds arrays of models that share one record pointer, entry m made for m QTL, and loads a
 * search model's flags and positions into one of them ahead of a fit.
 */
#include "analyses/mim/mim_search_model.h"

namespace {

template <typename Model>
std::vector<std::unique_ptr<Model>> MakeModels(int count, int generation, CMimData* data) {
  std::vector<std::unique_ptr<Model>> models;
  for (int m = 0; m < count; ++m) models.push_back(std::make_unique<Model>(m, generation, data));
  return models;
}

}  // namespace

MimTwoGenotypeModels MakeTwoGenotypeModels(int count, int generation, CMimData* data) {
  return MakeModels<CMimTwoGenotypeModel>(count, generation, data);
}

MimThreeGenotypeModels MakeThreeGenotypeModels(int count, int generation, CMimData* data) {
  return MakeModels<CMimThreeGenotypeModel>(count, generation, data);
}

void ApplySearchModel(CMimTwoGenotypeModel& model, const MimSearchModel& search) {
  model.SetMainEffects(search.additive.data());
  model.SetEpistasis(search.PairFlags());
  model.SetQtlPositions(search.chromosomes.data(), search.positions.data());
}

void ApplySearchModel(CMimThreeGenotypeModel& model, const MimSearchModel& search) {
  // Main effects go first: SetEpistasis adds its pair counts to theirs, while SetMainEffects sets
  // paramnum from the main effects alone and would drop the pairs if called last.
  model.SetMainEffects(search.additive.data(), search.dominance.data());
  model.SetEpistasis(search.ThreeGenotypeFlags());
  model.SetQtlPositions(search.chromosomes.data(), search.positions.data());
}
