// Single-effect score tests of the two-genotype model and its bootstrap
// resampling.

#include <algorithm>
#include <atomic>

#include "analyses/mim/mim_two_genotype_model.h"
#include "foundation/random_numbers.h"

namespace {

// Shared by all two-genotype models, so that two resamplings within one
// second of the clock draw different samples.
std::atomic<int> resampleCounter{1};

}  // namespace

double CMimTwoGenotypeModel::ScoreTestParameter(int k, double* contrib) {
  std::vector<int> mask(paramnum + 2, 0);
  if (k >= 0 && k < paramnum) mask[k] = 1;
  double* rows[1] = {contrib};
  ScoreTestMasked(rows, mask.data());
  return scorestat;
}

double CMimTwoGenotypeModel::ScoreTestNewQtl(double* contrib) {
  return ScoreTestParameter(paramnum - 1, contrib);
}

void CMimTwoGenotypeModel::Resample(const CMimData* source) {
  const int counter = ++resampleCounter;
  std::int32_t seed = ValidRandomSeed(SeedFromClock() + 2 * counter + 2);
  // The sample is drawn among the individuals with a trait value (the
  // source is a copy of the record), and slot i takes the drawn one's
  // genotypes where the fits read slot i's: at its present individual.
  const std::vector<int>& present = PresentIndividuals();
  const int individuals = std::min(source->indnum, data->indnum);
  const int n = static_cast<int>(std::lower_bound(present.begin(), present.end(), individuals) -
                                 present.begin());
  for (int i = 0; i < n; ++i) {
    const int t = present[RandomInteger(&seed, n) - 1];
    const int j = present[i];
    yval[i] = source->traitval[t];
    gridIndividuals_[i] = t;
    for (int c = 0; c < data->chrnum; ++c) {
      for (int k = 0; k < data->mknum[c]; ++k) data->genotype[c][k][j] = source->genotype[c][k][t];
    }
  }
}
