// The EM fit of the multi-trait MIM models.
//
// Per population, with post(i, k) the posterior of configuration k of
// individual i, d_k the design row of k over the included effects and
// r_i = y_i - mean:
//   E-step: post(i, k) proportional to PI(i, k) N(r_i - B' d_k; 0, V),
//     the log-likelihood the sum of the logs of the normalising sums;
//   M-step: VV = sum_k w_k d_k d_k' with w_k = sum_i post(i, k); V0_j =
//     sum_i r_ij E(d | i); a Gauss-Seidel sweep over the effects, the tied
//     groups' common values and the means from the new effects, repeated
//     until they settle; then
//     V = (1/N) sum_i sum_k post (r_i - B' d_k)(r_i - B' d_k)'.
//     An effect that no trait holds at 0 or ties takes each trait's value
//     from the trait's own sums, the maximum whatever V; one that a trait
//     holds or ties takes the other traits' values, and a tied group its
//     common value, from every trait's sums weighted by V^-1
//     (mt_mim_restricted_effects.cpp), so that each step maximises the
//     expected likelihood of the restricted model.
// Each individual's exponents are scaled by their largest before they are
// summed, so that no individual's likelihood underflows.

#include <algorithm>
#include <cmath>
#include <limits>

#include "analyses/multitrait_mim/mt_mim_model.h"
#include "foundation/format_text.h"
#include "foundation/matrix.h"

namespace {

constexpr double kTwoPi = 6.283185307;
constexpr double kConvergence = 1e-8;
constexpr double kStartLikelihood = 1e38;
// The M-step's sweeps stop when no effect or mean moves by more than this,
// or after this many sweeps.
constexpr double kSweepTolerance = 1e-12;
constexpr int kMaxSweeps = 100;
// A residual covariance matrix whose determinant is at most this share of
// the product of its diagonal counts as singular.
constexpr double kSingularShare = 1e-12;

CMatrix ToMatrix(const std::vector<double>& values, int rows, int cols) {
  CMatrix m(rows, cols, 0.0);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) m(i, j) = values[static_cast<size_t>(i) * cols + j];
  }
  return m;
}

// The base-c digits of a configuration, QTL 0 first.
void ConfigurationDigits(int64_t config, int classes, int qtl, int* digits) {
  for (int q = qtl - 1; q >= 0; --q) {
    digits[q] = static_cast<int>(config % classes);
    config /= classes;
  }
}

}  // namespace

double CMtMimModelBase::DesignValue(const MtMimEffectDescriptor& d, const int* digits) const {
  const double a1 = m_additive[digits[d.qtl1]];
  const double d1 = m_dominance[digits[d.qtl1]];
  if (d.qtl2 < 0) return d.kind == 0 ? a1 : d1;
  const double a2 = m_additive[digits[d.qtl2]];
  const double d2 = m_dominance[digits[d.qtl2]];
  if (m_croflag == 1) return a1 * a2;
  switch (d.kind) {
    case 2:
      return a1 * a2;
    case 3:
      return a1 * d2;
    case 4:
      return d1 * a2;
    default:
      return d1 * d2;
  }
}

void CMtMimModelBase::BuildDesignRows(CMtMimPopulation& pop) const {
  const int nE = pop.included;
  const int slots = pop.SlotCount();
  pop.design.assign(static_cast<size_t>(slots) * nE, 0.0);
  std::vector<int> digits(pop.m_qtlnum);
  for (int k = 0; k < slots; ++k) {
    ConfigurationDigits(pop.slotConfig[k], m_crosstype, pop.m_qtlnum, digits.data());
    for (int a = 0; a < nE; ++a) {
      pop.design[static_cast<size_t>(k) * nE + a] =
          DesignValue(pop.descriptors[pop.includedEffects[a]], digits.data());
    }
  }
}

void CMtMimModelBase::ExpectedDesign(const CMtMimPopulation& pop,
                                     const std::vector<double>& weights,
                                     std::vector<double>& out) const {
  const int nE = pop.included;
  out.assign(static_cast<size_t>(pop.m_indnum) * nE, 0.0);
  for (int i = 0; i < pop.m_indnum; ++i) {
    double* row = &out[static_cast<size_t>(i) * nE];
    for (int e = pop.rows[i].begin; e < pop.rows[i].end; ++e) {
      const double* d = &pop.design[static_cast<size_t>(pop.entrySlot[e]) * nE];
      for (int a = 0; a < nE; ++a) row[a] += weights[e] * d[a];
    }
  }
}

void CMtMimModelBase::Fail(const std::string& message) {
  m_fitFailed = true;
  m_fitMessage = "Fit failed: " + message;
  logLkVal = std::numeric_limits<double>::quiet_NaN();
}

void CMtMimModelBase::PrepareFit() {
  for (int p = 0; p < m_popnum; ++p) {
    CMtMimPopulation& pop = m_pops[p];
    BuildConfigurationPriors(p);
    BuildDesignRows(pop);
    const int T = pop.m_mtnum;
    const int nE = pop.included;
    for (int t = 0; t < T; ++t) {
      std::vector<double>& full = pop.fullEffects[t];
      for (size_t e = 0; e < full.size(); ++e) {
        if (pop.flatFlags[e] != 1) full[e] = 0.0;
      }
      for (int a = 0; a < nE; ++a) pop.effect[t][a] = full[pop.includedEffects[a]];
      pop.v0[t].assign(nE, 0.0);
    }
    pop.vv.assign(static_cast<size_t>(nE) * nE, 0.0);
    pop.designSum.assign(nE, 0.0);
    pop.traitSum.assign(T, 0.0);
    pop.traitDesignSum.assign(static_cast<size_t>(T) * nE, 0.0);
    pop.slotWeight.assign(pop.SlotCount(), 0.0);
    pop.slotGenetic.assign(static_cast<size_t>(pop.SlotCount()) * T, 0.0);
    pop.inverseVar.assign(static_cast<size_t>(T) * T, 0.0);
    MarkRestrictedEffects(pop, p);
  }
}

bool CMtMimModelBase::EStep() {
  logLkVal = 0.0;
  for (int p = 0; p < m_popnum; ++p) {
    CMtMimPopulation& pop = m_pops[p];
    const int T = pop.m_mtnum;
    const int nE = pop.included;
    if (pop.fitIndividuals.empty()) {
      Fail(FormatText("population %d has no individual with every trait value", p + 1));
      return false;
    }
    const CMatrix v = ToMatrix(pop.var, T, T);
    const double det = v.Determinant();
    double diagonal = 1.0;
    for (int t = 0; t < T; ++t) diagonal *= pop.var[t * T + t];
    if (!(det > kSingularShare * diagonal) || !std::isfinite(det)) {
      Fail(FormatText("the residual covariance matrix of population %d has determinant %g", p + 1,
                      det));
      return false;
    }
    const double logNorm = -0.5 * (std::log(det) + T * std::log(kTwoPi));
    const CMatrix inverse = v.PseudoInverse();
    for (int j = 0; j < T; ++j) {
      for (int l = 0; l < T; ++l) pop.inverseVar[j * T + l] = inverse(j, l);
    }
    for (int k = 0; k < pop.SlotCount(); ++k) {
      const double* d = &pop.design[static_cast<size_t>(k) * nE];
      for (int t = 0; t < T; ++t) {
        double g = 0.0;
        for (int a = 0; a < nE; ++a) g += d[a] * pop.effect[t][a];
        pop.slotGenetic[static_cast<size_t>(k) * T + t] = g;
      }
    }
    std::vector<double> r(T);
    std::vector<double> e(T);
    const double* A = pop.inverseVar.data();
    for (int i : pop.fitIndividuals) {
      for (int t = 0; t < T; ++t) r[t] = pop.traits[t][i] - pop.mean[t];
      const MtMimEntryRange range = pop.rows[i];
      double top = -std::numeric_limits<double>::infinity();
      for (int entry = range.begin; entry < range.end; ++entry) {
        const double* g = &pop.slotGenetic[static_cast<size_t>(pop.entrySlot[entry]) * T];
        for (int t = 0; t < T; ++t) e[t] = r[t] - g[t];
        double s = 0.0;
        for (int j = 0; j < T; ++j) {
          double row = 0.0;
          for (int l = 0; l < T; ++l) row += A[j * T + l] * e[l];
          s += e[j] * row;
        }
        pop.post[entry] = -0.5 * s;
        if (pop.prior[entry] > 0.0) top = std::max(top, pop.post[entry]);
      }
      double sum = 0.0;
      for (int entry = range.begin; entry < range.end; ++entry) {
        pop.post[entry] =
            pop.prior[entry] > 0.0 ? pop.prior[entry] * std::exp(pop.post[entry] - top) : 0.0;
        sum += pop.post[entry];
      }
      for (int entry = range.begin; entry < range.end; ++entry) pop.post[entry] /= sum;
      logLkVal += logNorm + top + std::log(sum);
    }
  }
  if (!std::isfinite(logLkVal)) {
    Fail("the log-likelihood is not finite");
    return false;
  }
  return true;
}

void CMtMimModelBase::AccumulateMoments(CMtMimPopulation& pop) {
  const int T = pop.m_mtnum;
  const int nE = pop.included;
  std::fill(pop.slotWeight.begin(), pop.slotWeight.end(), 0.0);
  pop.expectedDesign.assign(static_cast<size_t>(pop.m_indnum) * nE, 0.0);
  pop.designSum.assign(nE, 0.0);
  for (int i : pop.fitIndividuals) {
    double* row = &pop.expectedDesign[static_cast<size_t>(i) * nE];
    for (int entry = pop.rows[i].begin; entry < pop.rows[i].end; ++entry) {
      const double w = pop.post[entry];
      const int k = pop.entrySlot[entry];
      pop.slotWeight[k] += w;
      const double* d = &pop.design[static_cast<size_t>(k) * nE];
      for (int a = 0; a < nE; ++a) row[a] += w * d[a];
    }
    for (int a = 0; a < nE; ++a) pop.designSum[a] += row[a];
  }
  std::fill(pop.vv.begin(), pop.vv.end(), 0.0);
  for (int k = 0; k < pop.SlotCount(); ++k) {
    const double w = pop.slotWeight[k];
    if (w == 0.0) continue;
    const double* d = &pop.design[static_cast<size_t>(k) * nE];
    for (int a = 0; a < nE; ++a) {
      for (int b = a; b < nE; ++b) pop.vv[a * nE + b] += w * d[a] * d[b];
    }
  }
  for (int a = 0; a < nE; ++a) {
    for (int b = 0; b < a; ++b) pop.vv[a * nE + b] = pop.vv[b * nE + a];
  }
  pop.traitSum.assign(T, 0.0);
  pop.traitDesignSum.assign(static_cast<size_t>(T) * nE, 0.0);
  for (int t = 0; t < T; ++t) {
    for (int i : pop.fitIndividuals) {
      const double y = pop.traits[t][i];
      pop.traitSum[t] += y;
      const double* row = &pop.expectedDesign[static_cast<size_t>(i) * nE];
      for (int a = 0; a < nE; ++a)
        pop.traitDesignSum[static_cast<size_t>(t) * nE + a] += y * row[a];
    }
  }
}

double CMtMimModelBase::SweepEffects(CMtMimPopulation& pop) {
  const int nE = pop.included;
  // V0 = sum_i (y_i - mean) E(d | i).
  for (int t = 0; t < pop.m_mtnum; ++t) {
    std::vector<double>& v0 = pop.v0[t];
    for (int a = 0; a < nE; ++a) {
      v0[a] = pop.traitDesignSum[static_cast<size_t>(t) * nE + a] - pop.mean[t] * pop.designSum[a];
    }
  }
  // A Gauss-Seidel sweep over the effects.
  double change = 0.0;
  for (int a = 0; a < nE; ++a) {
    const double moved =
        pop.restrictedEffect[a] != 0 ? StepRestrictedEffect(pop, a) : StepEffectOfEachTrait(pop, a);
    change = std::max(change, moved);
  }
  return change;
}

double CMtMimModelBase::StepEffectOfEachTrait(CMtMimPopulation& pop, int a) {
  const int nE = pop.included;
  // An effect without weight (VV(a, a) = 0) has no estimate and stays 0.
  const double diagonal = pop.vv[a * nE + a];
  double change = 0.0;
  for (int t = 0; t < pop.m_mtnum; ++t) {
    std::vector<double>& beta = pop.effect[t];
    double updated = 0.0;
    if (diagonal != 0.0) {
      double others = 0.0;
      for (int b = 0; b < nE; ++b) {
        if (b != a) others += pop.vv[a * nE + b] * beta[b];
      }
      updated = (pop.v0[t][a] - others) / diagonal;
    }
    change = std::max(change, std::fabs(updated - beta[a]));
    beta[a] = updated;
  }
  return change;
}

double CMtMimModelBase::UpdateMeans(CMtMimPopulation& pop) {
  const int nE = pop.included;
  const double n = static_cast<double>(pop.fitIndividuals.size());
  double change = 0.0;
  for (int t = 0; t < pop.m_mtnum; ++t) {
    double genetic = 0.0;
    for (int a = 0; a < nE; ++a) genetic += pop.designSum[a] * pop.effect[t][a];
    const double mean = (pop.traitSum[t] - genetic) / n;
    change = std::max(change, std::fabs(mean - pop.mean[t]));
    pop.mean[t] = mean;
  }
  return change;
}

void CMtMimModelBase::UpdateVariance(CMtMimPopulation& pop) {
  const int T = pop.m_mtnum;
  const int nE = pop.included;
  const double n = static_cast<double>(pop.fitIndividuals.size());
  // gbar(i, t): the posterior mean of individual i's genetic value of trait t.
  std::vector<double> gbar(static_cast<size_t>(pop.m_indnum) * T, 0.0);
  for (int i : pop.fitIndividuals) {
    const double* row = &pop.expectedDesign[static_cast<size_t>(i) * nE];
    for (int t = 0; t < T; ++t) {
      double g = 0.0;
      for (int a = 0; a < nE; ++a) g += row[a] * pop.effect[t][a];
      gbar[static_cast<size_t>(i) * T + t] = g;
    }
  }
  for (int j = 0; j < T; ++j) {
    for (int l = j; l < T; ++l) {
      double sum = 0.0;
      for (int i : pop.fitIndividuals) {
        const double rj = pop.traits[j][i] - pop.mean[j];
        const double rl = pop.traits[l][i] - pop.mean[l];
        sum += rj * rl - rj * gbar[static_cast<size_t>(i) * T + l] -
               rl * gbar[static_cast<size_t>(i) * T + j];
      }
      // sum_i sum_k post G_j G_l = beta_j' VV beta_l.
      for (int a = 0; a < nE; ++a) {
        for (int b = 0; b < nE; ++b)
          sum += pop.effect[j][a] * pop.vv[a * nE + b] * pop.effect[l][b];
      }
      pop.var[j * T + l] = pop.var[l * T + j] = sum / n;
    }
  }
}

void CMtMimModelBase::MStep() {
  for (CMtMimPopulation& pop : m_pops) AccumulateMoments(pop);
  // The effects, the tied groups and the means are updated in turn until
  // they settle: the conditional maximum of the step.
  for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
    double change = 0.0;
    for (CMtMimPopulation& pop : m_pops) change = std::max(change, SweepEffects(pop));
    change = std::max(change, UpdateTiedEffects());
    for (CMtMimPopulation& pop : m_pops) change = std::max(change, UpdateMeans(pop));
    if (change < kSweepTolerance) break;
  }
  for (CMtMimPopulation& pop : m_pops) UpdateVariance(pop);
}

int CMtMimModelBase::RunEm(bool fixGeneration) {
  m_fitFailed = false;
  m_fitMessage.clear();
  if (fixGeneration && m_crogenum == 0) m_crogenum = 1;
  std::vector<std::vector<double>> startMeans;
  std::vector<std::vector<double>> startVars;
  for (const CMtMimPopulation& pop : m_pops) {
    startMeans.push_back(pop.mean);
    startVars.push_back(pop.var);
  }
  // Design III effect kinds have no design coding: a fit would report
  // zero effects as estimates.
  if (m_croflag == 3) Fail(kMtMimDesignIIIRefused);
  const bool ready = !m_fitFailed && (m_data->hsflag == 1 ? ComputeHalfSibProbabilities()
                                                          : ComputeQtlProbabilities());
  if (ready) {
    for (CMtMimPopulation& pop : m_pops) UpdateFitIndividuals(pop);
    PrepareFit();
  }
  double previous = kStartLikelihood;
  double first = 0.0;
  int i = 0;
  for (; ready && i < kMtMimMaxEmIterations; ++i) {
    if (!EStep()) break;
    if (m_noQtl) return kEmNoQtl;
    if (i == 0) first = logLkVal;
    if (std::fabs((logLkVal - previous) / logLkVal) < kConvergence) {
      m_lr = 2.0 * (logLkVal - first);
      break;
    }
    previous = logLkVal;
    MStep();
  }
  if (m_fitFailed) {
    for (int p = 0; p < m_popnum; ++p) {
      CMtMimPopulation& pop = m_pops[p];
      pop.mean = startMeans[p];
      pop.var = startVars[p];
      for (int t = 0; t < pop.m_mtnum; ++t)
        std::fill(pop.effect[t].begin(), pop.effect[t].end(), 0.0);
    }
    return kEmFailed;
  }
  m_emSteps = i + 1;
  return kEmDone;
}

double CMtMimModelBase::Fit(int extra, const std::string& reportName) {
  m_extra = extra;
  const int status = RunEm(true);
  if (status == kEmNoQtl) return logLkVal;
  if (status == kEmDone) {
    m_iterations = m_emSteps;
    if (extra == 1) {
      ComputeGeneticVariances();
      ComputePhenotypicVariances();
    }
  }
  if (!reportName.empty()) {
    std::FILE* out = std::fopen(reportName.c_str(), "w");
    if (out != nullptr) {
      WriteReport(out);
      std::fclose(out);
    }
  }
  return logLkVal;
}

double CMtMimModel::FitQuiet() {
  RunEm(false);
  return logLkVal;
}

void CMtMimModel::BuildConfigurationPriors(int population) {
  CMtMimPopulation& pop = m_pops[population];
  const int c = m_crosstype;
  const int m = pop.m_qtlnum;
  const int n = pop.m_indnum;
  const int64_t configs = pop.m_qtlcomb;
  pop.slotConfig.resize(configs);
  for (int64_t k = 0; k < configs; ++k) pop.slotConfig[k] = k;
  pop.rows.resize(n);
  pop.entrySlot.resize(static_cast<size_t>(n) * configs);
  pop.prior.resize(static_cast<size_t>(n) * configs);
  std::vector<int> digits(m);
  for (int i = 0; i < n; ++i) {
    const auto begin = static_cast<int>(i * configs);
    pop.rows[i] = {begin, static_cast<int>(begin + configs)};
    double sum = 0.0;
    for (int64_t k = 0; k < configs; ++k) {
      ConfigurationDigits(k, c, m, digits.data());
      double product = 1.0;
      for (int q = 0; q < m; ++q)
        product *= pop.qq[(static_cast<size_t>(q) * n + i) * c + digits[q]];
      pop.entrySlot[begin + k] = static_cast<int>(k);
      pop.prior[begin + k] = product;
      sum += product;
    }
    for (int64_t k = 0; k < configs; ++k) pop.prior[begin + k] /= sum;
  }
  pop.post = pop.prior;
}

void CMtMimModel::CentringValues(int population, std::vector<double>& centre) const {
  const CMtMimPopulation& pop = m_pops[population];
  const int nE = pop.included;
  centre.assign(nE, 0.0);
  for (int k = 0; k < pop.SlotCount(); ++k) {
    for (int a = 0; a < nE; ++a) centre[a] += pop.design[static_cast<size_t>(k) * nE + a];
  }
  for (double& value : centre) value /= pop.SlotCount();
}
