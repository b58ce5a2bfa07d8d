/*
 * Tests the effects of an already chosen model by fitting it in full once and then refitting it
 * with one or two effects held. The two-genotype path judges every score against replicate maxima
 * gathered during the candidate run. The three-genotype path instead stores each test's
 * contributions and weight, then resamples them afterwards, one test after another, from a single
 * random stream.
 */
#include "analyses/mim/mim_effect_tests.h"

#include "analyses/mim/mim_search_steps.h"
#include "foundation/random_numbers.h"

namespace {

// The held effects of each test of a three-genotype model.
std::vector<std::vector<int>> ThreeGenotypeTests(const CMimThreeGenotypeModel& model,
                                                 const MimSearchModel& search) {
  // The additive and dominance effects of a QTL are taken as neighbours in the active order, so
  // both must be flagged. The flagged main effects of earlier QTL give the offset: for j = 1 it is
  // 2, and the tests are {2}, {3} and {2, 3}.
  const int n = search.qtlCount;
  std::vector<std::vector<int>> tests;
  for (int j = 0; j < n; ++j) {
    const int additive =
        CountFlagged(search.additive.data(), j) + CountFlagged(search.dominance.data(), j);
    tests.push_back({additive});
    tests.push_back({additive + 1});
    tests.push_back({additive, additive + 1});
  }
  const int mains =
      CountFlagged(search.additive.data(), n) + CountFlagged(search.dominance.data(), n);
  // Active positions from mains on are the epistatic effects. Two QTL with both main effects have
  // mains = 4, so the first pair effect is position 4.
  for (int t = mains; t < model.paramnum; ++t) tests.push_back({t});
  return tests;
}

// Model n of the array on the record with the search model's effects and
// positions; true when it has QTL to test.
template <typename Model>
bool PrepareModel(Model& model, const MimSearchModel& search, CMimData& data) {
  // The data are attached before the search model is applied, and callers read validnum only after
  // this has run.
  model.SetData(&data);
  ApplySearchModel(model, search);
  return search.qtlCount >= 1;
}

// The contributions and weight of one test, kept for its resampling.
struct StoredTest {
  // The number of effects held, 1 or 2; rows has that many entries and weight has its square.
  int effects = 0;
  std::vector<std::vector<double>> rows;
  std::vector<double> weight;
};

}  // namespace

MimEffectTests TestModelEffects(const MimSearchModel& search, CMimData& data,
                                MimTwoGenotypeModels& models, const MimSearchSettings& settings) {
  MimEffectTests tests;
  // The array needs a model at index qtlCount even when that is 0, because it is dereferenced
  // before the count is checked. With no QTL the result stays empty.
  CMimTwoGenotypeModel& model = *models[search.qtlCount];
  if (!PrepareModel(model, search, data)) return tests;
  const double full = SearchFullFit(model);
  const int effects = model.paramnum;
  // One set of weights serves all effects, so each replicate has a single maximum over them, and
  // that makes the p-values account for testing many effects.
  const MimResamplingWeights weights = BootstrapWeights(settings.replicates, model.validnum);
  const MimCandidateScan scan = RunCandidatesOnModel<CMimTwoGenotypeModel>(
      model, search, effects, 1, &weights, 1, {}, settings,
      [&](CMimTwoGenotypeModel& own, int e, MimScoreScratch& scratch) {
        return TestHeldEffects(own, full, {e}, scratch);
      });
  tests.cancelled = scan.cancelled;
  tests.lr = scan.lr;
  tests.score = scan.score;
  for (int e = 0; e < effects; ++e) {
    tests.pvalue.push_back(
        EmpiricalPValue(settings.replicates, scan.score[e], scan.maxima[0].data()));
  }
  return tests;
}

MimEffectTests TestModelEffects3G(const MimSearchModel& search, CMimData& data,
                                  MimThreeGenotypeModels& models,
                                  const MimSearchSettings& settings) {
  MimEffectTests tests;
  CMimThreeGenotypeModel& model = *models[search.qtlCount];
  if (!PrepareModel(model, search, data)) return tests;
  const double full = SearchFullFit(model);
  const std::vector<std::vector<int>> held = ThreeGenotypeTests(model, search);
  const int count = static_cast<int>(held.size());
  // Sized before the run, so each test writes its own slot by index and the order in which tests
  // finish does not matter.
  std::vector<StoredTest> stored(static_cast<size_t>(count));
  // No weights are passed: replicate maxima would mix the tests, while here each needs its own
  // distribution.
  const MimCandidateScan scan = RunCandidatesOnModel<CMimThreeGenotypeModel>(
      model, search, count, 2, nullptr, 1, {}, settings,
      [&](CMimThreeGenotypeModel& own, int t, MimScoreScratch& scratch) {
        const MimCandidateTest outcome = TestHeldEffects(own, full, held[t], scratch);
        StoredTest& keep = stored[t];
        keep.effects = static_cast<int>(held[t].size());
        for (int l = 0; l < keep.effects; ++l) {
          // The rows are copied because the resampling below happens after the test has returned
          // and the scratch belongs to the runner.
          keep.rows.emplace_back(scratch.Rows()[l], scratch.Rows()[l] + own.validnum);
        }
        // The scratch keeps a 2 x 2 weight; a one-effect test uses its first entry.
        keep.weight.assign(scratch.Weight(), scratch.Weight() + keep.effects * keep.effects);
        return outcome;
      });
  tests.cancelled = scan.cancelled;
  tests.lr = scan.lr;
  tests.score = scan.score;
  // A cancelled run may have left slots of stored unfilled, so it returns before they are
  // resampled and pvalue stays empty.
  if (tests.cancelled) return tests;
  // Pointwise: each test against its own replicates, drawn in test order.
  ResetRandomNormal();
  // The seed is handed on by pointer, so each test draws on from where the one before it stopped.
  // Changing the order or number of tests changes the later p-values.
  std::int32_t seed = kMimScanSeed;
  // Room for two effects per replicate, the largest test; the buffers are reused for each test.
  std::vector<double> sums(static_cast<size_t>(2) * settings.replicates);
  std::vector<double> statistics(static_cast<size_t>(settings.replicates));
  for (int t = 0; t < count; ++t) {
    const MimResamplingWeights weights(settings.replicates, model.validnum, &seed);
    std::vector<const double*> rows;
    for (const std::vector<double>& row : stored[t].rows) rows.push_back(row.data());
    weights.Statistics(stored[t].effects, model.validnum, rows.data(), stored[t].weight.data(),
                       sums.data(), statistics.data());
    // Sorted to match the descending maxima that the p-value function gets elsewhere.
    SortDescendingValues(statistics);
    tests.pvalue.push_back(EmpiricalPValue(settings.replicates, tests.score[t], statistics.data()));
  }
  return tests;
}
