/*
 * Fits the three-genotype mixture by EM. The flag setters choose the effects, BuildActiveList
 * turns the flags into a list of layout positions, and FillDesignRow reads that list to give a
 * genotype configuration its design values. Both public fits build the list, mark the held entries
 * and hand over to RunFit, which fills the genotype probabilities, prepares the configurations and
 * iterates. Flags, chromosomes and positions must therefore be set before a fit.
 */
#include "analyses/mim/mim_three_genotype_model.h"

#include <cmath>

#include "analyses/mim/ft_genotype_probabilities.h"

namespace {

constexpr double kAdditive[3] = {1.0, 0.0, -1.0};
constexpr double kDominance[3] = {-0.5, 0.5, -0.5};

int QtlCount(int qtlCount) { return qtlCount < 1 ? 1 : qtlCount; }

}  // namespace

// The layout size is 2m main effects plus four kinds of m(m - 1) / 2 pairs, together 2 m m: for m
// = 3, 6 + 12 = 18.
CMimThreeGenotypeModel::CMimThreeGenotypeModel(int qtlCount, int generation, CMimData* record)
    : MimNormalMixture(qtlCount, 3, 2 * QtlCount(qtlCount) * QtlCount(qtlCount),
                       MimConfigurationCapacity(3, QtlCount(qtlCount)), generation, record),
      aflag(qtlnum, 0),
      dflag(qtlnum, 0),
      aaflag(pairnum, 0),
      adflag(pairnum, 0),
      daflag(pairnum, 0),
      ddflag(pairnum, 0) {}

void CMimThreeGenotypeModel::SetMainEffects(const int* aflags, const int* dflags) {
  aflag.assign(aflags, aflags + qtlnum);
  dflag.assign(dflags, dflags + qtlnum);
  effcount[0] = CountActiveFlags(aflag);
  effcount[1] = CountActiveFlags(dflag);
  paramnum = effcount[0] + effcount[1];
}

void CMimThreeGenotypeModel::SetEpistasis(const MimEpistasisFlags& flags) {
  std::vector<int>* kinds[4] = {&aaflag, &adflag, &daflag, &ddflag};
  const int* sources[4] = {flags.aa, flags.ad, flags.da, flags.dd};
  paramnum = effcount[0] + effcount[1];
  for (int kind = 0; kind < 4; ++kind) {
    kinds[kind]->assign(sources[kind], sources[kind] + pairnum);
    effcount[2 + kind] = CountActiveFlags(*kinds[kind]);
    paramnum += effcount[2 + kind];
  }
}

void CMimThreeGenotypeModel::BuildActiveList() {
  paramnum = 0;
  for (int q = 0; q < qtlnum; ++q) {
    if (aflag[q] == 1) active[paramnum++] = 2 * q;
    if (dflag[q] == 1) active[paramnum++] = 2 * q + 1;
  }
  const std::vector<int>* kinds[4] = {&aaflag, &adflag, &daflag, &ddflag};
  for (int kind = 0; kind < 4; ++kind) {
    for (int k = 0; k < pairnum; ++k) {
      if ((*kinds[kind])[k] == 1) active[paramnum++] = 2 * qtlnum + kind * pairnum + k;
    }
  }
}

void CMimThreeGenotypeModel::FillDesignRow(const uint8_t* codes, double* row) const {
  const int main = 2 * qtlnum;
  for (int k = 0; k < paramnum; ++k) {
    const int position = active[k];
    if (position < main) {
      const int g = codes[position / 2];
      row[k] = position % 2 == 0 ? kAdditive[g] : kDominance[g];
      continue;
    }
    // Undoes the layout of BuildActiveList: with 3 QTL and 3 pairs, position 13 lies 7 past the
    // main effects, so it is kind 2 (DA) of pair 1. Codes 0 and 2 then give -0.5 * -1 = 0.5.
    const int kind = (position - main) / pairnum;
    const MimQtlPair& pair = pairs[(position - main) % pairnum];
    const int g = codes[pair.first];
    const int h = codes[pair.second];
    const double first = kind < 2 ? kAdditive[g] : kDominance[g];
    const double second = kind % 2 == 0 ? kAdditive[h] : kDominance[h];
    row[k] = first * second;
  }
}

MimNormalMixture::ReportLabels CMimThreeGenotypeModel::SummaryLabels() const {
  return {"QTL Genotype : 2-QQ, 1-Qq, 0-qq \n\n", "Weighted Sum                          "};
}

void CMimThreeGenotypeModel::FillQtlGenotypeProbabilities(int t) {
  CheckQtlChromosomes();
  FillFtQtlGenotypeProbabilities(*data, t, mapfunc, qtlnum, qtlchrom.data(), qtlpos.data(),
                                 PresentIndividuals(), qtlprob.data());
}

void CMimThreeGenotypeModel::EnumerateConfigurations() {
  BuildActiveList();
  PrepareConfigurations();
}

double CMimThreeGenotypeModel::RunFit(int reset, const std::vector<uint8_t>& held) {
  iterations = 0;
  fitstatus = kMimFitIterationLimit;
  loglik = 0.0;
  FillQtlGenotypeProbabilities(generation);
  if (reset != 0) ResetStartValues();
  // Must follow the genotype probabilities, from which the configuration lists are built.
  PrepareConfigurations();
  double previous = 1e38;
  for (int i = 0; i < kMimMaxIterations; ++i) {
    EStep();
    fitstatus = ConvergenceAfterEStep(loglik, previous);
    // The stop comes before the M-step, so the parameters are still those the log-likelihood was
    // computed with; a fit that converges in pass i reports i iterations.
    if (fitstatus != kMimFitIterationLimit) break;
    PruneConfigurations();
    if (!SweepEffects(held)) {
      fitstatus = kMimFitFailed;
      break;
    }
    UpdateMeanAndSigma();
    iterations = i + 1;
    previous = loglik;
  }
  return FinishFit(fitstatus == kMimFitFailed);
}

double CMimThreeGenotypeModel::Fit(int reset, int index, int type) {
  BuildActiveList();
  const int main = 2 * qtlnum;
  std::vector<uint8_t> held(paramnum, 0);
  for (int j = 0; j < paramnum; ++j) {
    // Here j is a place in the active list, not in the full layout. With 3 QTL, type 3 and index 1
    // hold places 2 and 3, and type 4 with index 1 holds place 7.
    const bool additive = j < main && j == 2 * index;
    const bool dominance = j < main && j == 2 * index + 1;
    held[j] = (type == 1 && additive) || (type == 2 && dominance) ||
              (type == 3 && (additive || dominance)) ||
              (type == 4 && j >= main && j == main + index);
  }
  return RunFit(reset, held);
}

double CMimThreeGenotypeModel::FitRestricted(int reset, const int* mask) {
  // Sets paramnum, which sizes held, and the list that RunFit uses without rebuilding it; the mask
  // needs at least paramnum entries.
  BuildActiveList();
  std::vector<uint8_t> held(paramnum, 0);
  for (int j = 0; j < paramnum; ++j) held[j] = mask[j] == 1 ? 1 : 0;
  return RunFit(reset, held);
}
