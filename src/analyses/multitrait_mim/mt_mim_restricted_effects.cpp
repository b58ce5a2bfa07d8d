// The M-step's effects where the fit holds effects at 0 or ties them equal.
//
// Given the means and V, the expected log-likelihood of a population is,
// over its effects B (beta_t for trait t) and with A = V^-1,
//   -1/2 sum_i sum_k post (r_i - B' d_k)' A (r_i - B' d_k),
// whose slope along effect a of trait t is sum_l A(t, l) R_l(a), with the
// normal-equation residuals R_l(a) = V0_l(a) - sum_b VV(a, b) beta_l(b), and
// whose curvature between effect a of trait t and effect b of trait l is
// -A(t, l) VV(a, b). When every trait's effects are free the maximum is each
// trait's own least squares (R_l = 0 for every trait), whatever V: that is
// the step of the whole model. When a trait holds effect a at 0, or ties it,
// its residual R_t(a) stays, and through V the other traits' values of a
// move with it: their step solves the equations of that slope jointly, so
// that the fit ends at the maximum of the restricted model and not at each
// trait's least squares.

#include <algorithm>
#include <cmath>

#include "analyses/multitrait_mim/mt_mim_model.h"

namespace {

// Solves the n x n symmetric positive definite system (row-major, stride n,
// overwritten by its Cholesky factor) for the right side x, in place; false
// when the matrix is not positive definite.
bool SolveSmallPositiveDefinite(double* a, double* x, int n) {
  for (int j = 0; j < n; ++j) {
    double d = a[j * n + j];
    for (int k = 0; k < j; ++k) d -= a[j * n + k] * a[j * n + k];
    if (!(d > 0.0)) return false;
    const double root = std::sqrt(d);
    a[j * n + j] = root;
    for (int i = j + 1; i < n; ++i) {
      double s = a[i * n + j];
      for (int k = 0; k < j; ++k) s -= a[i * n + k] * a[j * n + k];
      a[i * n + j] = s / root;
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < i; ++k) x[i] -= a[i * n + k] * x[k];
    x[i] /= a[i * n + i];
  }
  for (int i = n - 1; i >= 0; --i) {
    for (int k = i + 1; k < n; ++k) x[i] -= a[k * n + i] * x[k];
    x[i] /= a[i * n + i];
  }
  return true;
}

// R_l(a) of trait l.
double NormalResidual(const CMtMimPopulation& pop, int trait, int a) {
  const int nE = pop.included;
  double r = pop.v0[trait][a];
  for (int b = 0; b < nE; ++b) r -= pop.vv[a * nE + b] * pop.effect[trait][b];
  return r;
}

}  // namespace

void CMtMimModelBase::MarkRestrictedEffects(CMtMimPopulation& pop, int population) const {
  const int T = pop.m_mtnum;
  const int nE = pop.included;
  pop.tiedGroup.assign(static_cast<size_t>(T) * nE, -1);
  for (size_t g = 0; g < m_equalityGroups.size(); ++g) {
    for (const MtMimEffectRef& member : m_equalityGroups[g]) {
      if (member.population == population && member.trait >= 0 && member.trait < T &&
          member.effect >= 0 && member.effect < nE) {
        pop.tiedGroup[static_cast<size_t>(member.trait) * nE + member.effect] = static_cast<int>(g);
      }
    }
  }
  pop.restrictedEffect.assign(nE, 0);
  for (int t = 0; t < T; ++t) {
    for (int a = 0; a < nE; ++a) {
      if (pop.mask[t][a] == 1.0 || pop.tiedGroup[static_cast<size_t>(t) * nE + a] >= 0)
        pop.restrictedEffect[a] = 1;
    }
  }
  pop.normalResidual.assign(T, 0.0);
  pop.freeTraits.assign(T, 0);
  pop.freeSystem.assign(static_cast<size_t>(T) * T, 0.0);
  pop.freeStep.assign(T, 0.0);
}

// The free traits F (neither holding nor tying effect a) move by the step s
// that solves A_FF s = (A R(a))_F / VV(a, a); with one free trait t that is
// sum_l A(t, l) R_l(a) / (A(t, t) VV(a, a)): every trait's residual weighted
// by row t of V^-1. Held traits take 0 first, tied ones keep their group's
// value; an effect without weight has no estimate and stays 0.
double CMtMimModelBase::StepRestrictedEffect(CMtMimPopulation& pop, int a) {
  const int T = pop.m_mtnum;
  const int nE = pop.included;
  double change = 0.0;
  int free = 0;
  for (int t = 0; t < T; ++t) {
    if (pop.tiedGroup[static_cast<size_t>(t) * nE + a] >= 0) continue;
    if (pop.mask[t][a] == 1.0) {
      change = std::max(change, std::fabs(pop.effect[t][a]));
      pop.effect[t][a] = 0.0;
    } else {
      pop.freeTraits[free++] = t;
    }
  }
  if (free == 0) return change;
  const double diagonal = pop.vv[a * nE + a];
  if (diagonal == 0.0) {
    for (int f = 0; f < free; ++f) {
      double& beta = pop.effect[pop.freeTraits[f]][a];
      change = std::max(change, std::fabs(beta));
      beta = 0.0;
    }
    return change;
  }
  const double* inverse = pop.inverseVar.data();
  for (int l = 0; l < T; ++l) pop.normalResidual[l] = NormalResidual(pop, l, a);
  for (int f = 0; f < free; ++f) {
    const int t = pop.freeTraits[f];
    double slope = 0.0;
    for (int l = 0; l < T; ++l) slope += inverse[t * T + l] * pop.normalResidual[l];
    pop.freeStep[f] = slope / diagonal;
    for (int g = 0; g < free; ++g)
      pop.freeSystem[f * free + g] = inverse[t * T + pop.freeTraits[g]];
  }
  if (!SolveSmallPositiveDefinite(pop.freeSystem.data(), pop.freeStep.data(), free)) return change;
  for (int f = 0; f < free; ++f) {
    pop.effect[pop.freeTraits[f]][a] += pop.freeStep[f];
    change = std::max(change, std::fabs(pop.freeStep[f]));
  }
  return change;
}

// A tie group's members share one value c: along it the slope is the sum
// over the members (p, t, a) of sum_l A_p(t, l) R_pl(a), the curvature the
// sum over pairs of members of one population of -A_p(t, t') VV_p(a, a'),
// and c moves to the maximum on that line. A member listed twice counts
// once; a group without weight takes 0.
double CMtMimModelBase::UpdateTiedEffects() {
  double change = 0.0;
  for (const std::vector<MtMimEffectRef>& group : m_equalityGroups) {
    const auto valueOf = [this](const MtMimEffectRef& m) -> double& {
      return m_pops[m.population].effect[m.trait][m.effect];
    };
    const auto listedBefore = [&group](size_t j) {
      const MtMimEffectRef& m = group[j];
      return std::any_of(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(j),
                         [&m](const MtMimEffectRef& o) {
                           return o.population == m.population && o.trait == m.trait &&
                                  o.effect == m.effect;
                         });
    };
    const double common = valueOf(group.front());
    for (const MtMimEffectRef& member : group) {
      change = std::max(change, std::fabs(valueOf(member) - common));
      valueOf(member) = common;
    }
    double slope = 0.0;
    double curvature = 0.0;
    for (size_t j = 0; j < group.size(); ++j) {
      if (listedBefore(j)) continue;
      const MtMimEffectRef& m = group[j];
      const CMtMimPopulation& pop = m_pops[m.population];
      const int T = pop.m_mtnum;
      const int nE = pop.included;
      const double* inverse = pop.inverseVar.data();
      for (int l = 0; l < T; ++l)
        slope += inverse[m.trait * T + l] * NormalResidual(pop, l, m.effect);
      for (size_t k = 0; k < group.size(); ++k) {
        const MtMimEffectRef& o = group[k];
        if (o.population != m.population || listedBefore(k)) continue;
        curvature += inverse[m.trait * T + o.trait] * pop.vv[m.effect * nE + o.effect];
      }
    }
    const double updated = curvature > 0.0 ? common + slope / curvature : 0.0;
    change = std::max(change, std::fabs(updated - common));
    for (const MtMimEffectRef& member : group) valueOf(member) = updated;
  }
  return change;
}
