#include "engine/modules/intscan_fit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/file_words.h"
#include "engine/core/genotype_probs.h"
#include "engine/core/linpak_workspace.h"
#include "engine/core/params.h"
#include "engine/modules/background_projection.h"
#include "engine/modules/intscan_run.h"
#include "engine/modules/trait_moments.h"
#include "foundation/linpack.h"
#include "foundation/result_row.h"

namespace engine {
namespace {

constexpr int kIntscanMaxPasses = 10000;
constexpr double kTolerance = 1e-8;
constexpr double kFailedEffect = 666.0;
constexpr double kFailedRatio = -666.0;

std::atomic<unsigned long long> fits_run{0};
std::atomic<unsigned long long> passes_run{0};

bool converged(double L, double previous) {
  const double change = std::fabs(L - previous);
  return (previous > 1.0 && change / previous < kTolerance) || change < kTolerance;
}

double normality_of(const double* residuals, int n) {
  double moments[kMomentVectorTop + 1];
  trait_moments(residuals, n, moments, kMomentVectorTop);
  return moments[kMomentNormality];
}

// The effects of a pass from the sums of the posteriors (s1, s2) and of the
// residuals weighted by them (ew1, ew2); a sum of zero leaves the effect and
// adds its failure to `error`. Each is the weighted least-squares effect of
// the residuals over the QTL classes. The additive-only intercross model
// (h = 1) shifts QQ by 2a and Qq by a, so its a is
// sum e (2 w1 + w2) / (4 S1 + S2); with a dominance effect (h = 3) the
// classes have their own means, QQ 2a = sum e w1 / S1 and Qq a + d =
// sum e w2 / S2.
void update_effects(bool intercross, int h, double s1, double ew1, double s2, double ew2, double& a,
                    double& d, int& error) {
  if (!intercross) {
    if (s1 == 0.0) {
      error += 1;
    } else {
      a = ew1 / s1;
    }
    return;
  }
  if (h == 2) {
    a = 0.0;
  } else if (h == 1) {
    const double weight = 4.0 * s1 + s2;
    if (weight == 0.0) {
      error += 1;
    } else {
      a = (2.0 * ew1 + ew2) / weight;
    }
  } else if (s1 == 0.0) {
    error += 1;
  } else {
    a = ew1 / (2.0 * s1);
  }
  if (h == 1) {
    d = 0.0;
  } else if (s2 == 0.0) {
    error += 10;
  } else {
    d = ew2 / s2 - a;
  }
}

// The effect stored for H1:a: halved for recombinant inbred lines, negated
// for B2, where the first class is qq.
double reported_additive(int cls, double a) {
  if (cls == kClassRecombinantInbred) return a / 2.0;
  if (cls == kClassBackcrossP2) return -a;
  return a;
}

}  // namespace

EcmCounts ecm_counts() {
  return {fits_run.load(std::memory_order_relaxed), passes_run.load(std::memory_order_relaxed)};
}

SingleTraitFit ecm_single_trait(IntscanRun& run, int h) {
  linpakworkspace* ws = run.ws;
  const int n = run.n;
  const int p = run.p;
  const int cls = fit_class(run.P);
  const bool intercross = cls == kClassIntercross;
  const double* y = run.response;
  double* e = run.e;
  double* z = run.z;
  double* rho = run.rho;
  double* w1 = ws->E;
  double* w2 = ws->F;
  double* next_w1 = run.next_w1;
  double* next_w2 = run.next_w2;
  std::copy(ws->C + 1, ws->C + n + 1, w1 + 1);
  std::copy(ws->D + 1, ws->D + n + 1, w2 + 1);
  std::copy(ws->rsd[1] + 1, ws->rsd[1] + n + 1, e + 1);
  // With the intercept alone in the background, the residuals of a pass are
  // those of the background fit shifted by the mean of the QTL effects:
  // e = r + shift, and their sum of squares follows from the sums of r.
  const bool shifted = run.shift_background && p == 1;
  const bool projected = !shifted && run.project_background && p < n;
  const double* r = ws->rsd[1];
  double r_sum = 0.0;
  double r_squares = 0.0;
  if (shifted) {
    for (int k = 1; k <= n; ++k) {
      r_sum += r[k];
      r_squares += r[k] * r[k];
    }
  }
  MixturePassInput pass;
  pass.n = n;
  pass.intercross = intercross;
  pass.inbred = cls == kClassRecombinantInbred;
  pass.r = (shifted ? r : e) + 1;
  pass.pi1 = ws->C + 1;
  pass.pi2 = ws->D + 1;

  // The sums of the first pass: the priors and the background residuals.
  double s1 = 0.0;
  double ew1 = 0.0;
  double s2 = 0.0;
  double ew2 = 0.0;
  for (int k = 1; k <= n; ++k) {
    s1 += w1[k];
    ew1 += e[k] * w1[k];
  }
  if (intercross) {
    for (int k = 1; k <= n; ++k) {
      s2 += w2[k];
      ew2 += e[k] * w2[k];
    }
  }

  fits_run.fetch_add(1, std::memory_order_relaxed);
  SingleTraitFit fit;
  double a = 0.0;
  double d = 0.0;
  double effect1 = 0.0;
  double effect2 = 0.0;
  double previous = 0.0;
  for (int t = 0;;) {
    update_effects(intercross, h, s1, ew1, s2, ew2, a, d, fit.error);
    effect1 = intercross ? 2.0 * a : a;
    effect2 = intercross ? a + d : 0.0;
    double squares = 0.0;
    if (shifted) {
      pass.shift = (effect1 * s1 + effect2 * s2) / n;
      squares = r_squares + 2.0 * pass.shift * r_sum + n * pass.shift * pass.shift;
    } else if (projected) {
      for (int k = 1; k <= n; ++k) z[k] = effect1 * w1[k] + effect2 * w2[k];
      project_onto_background(run.basis.data(), run.nn, p, n, ws->rsd[1], z, e);
      squares = dot_in_lanes(e, e, n);
    } else {
      // Background coefficients of the response less the QTL effect.
      for (int k = 1; k <= n; ++k) z[k] = y[k] - effect1 * w1[k] - effect2 * w2[k];
      QrSolve(ws->X, n, n, p, std::min(n, p), ws->qraux, z, nullptr, rho, nullptr, rho, nullptr,
              10);
      for (int k = 1; k <= n; ++k) {
        e[k] = rho[k] + effect1 * w1[k] + effect2 * w2[k];
        squares += e[k] * e[k];
      }
    }
    fit.variance = intercross ? (squares - 4.0 * a * a * s1 - (a + d) * (a + d) * s2) / n
                              : (squares - a * a * s1) / n;
    // A variance that is not positive (zero, or driven below zero by an
    // additive-only fit that diverges) leaves no likelihood to compare.
    if (!(fit.variance > 0.0)) fit.error += 100;
    if (fit.error != 0) {
      if (run.P->Verbosity == 1)
        console_printf("\nBailing out (%d) of ECM algorithm...", fit.error);
      break;
    }
    pass.w1 = w1 + 1;
    pass.w2 = w2 + 1;
    pass.next_w1 = next_w1 + 1;
    pass.next_w2 = next_w2 + 1;
    const MixturePassSums sums = mixture_pass(pass, a, d, fit.variance, run.kernel);
    fit.L = -0.5 * (squares / fit.variance + n * std::log(std::fabs(fit.variance))) + sums.log_q;

    passes_run.fetch_add(1, std::memory_order_relaxed);
    if (t >= kIntscanMaxPasses || (t >= 2 && converged(fit.L, previous))) break;
    ++t;
    if (!sums.posteriors_ok) fit.error += 1000;
    std::swap(w1, next_w1);
    if (intercross) std::swap(w2, next_w2);
    previous = fit.L;
    s1 = sums.s1;
    ew1 = sums.ew1;
    s2 = sums.s2;
    ew2 = sums.ew2;
  }
  // The posteriors of the last pass stay in the workspace.
  if (w1 != ws->E) std::copy(w1 + 1, w1 + n + 1, ws->E + 1);
  if (w2 != ws->F) std::copy(w2 + 1, w2 + n + 1, ws->F + 1);
  if (fit.error != 0) {
    a = d = fit.L = kFailedEffect;
  }
  fit.a = a;
  fit.d = d;
  // A permutation scan keeps the likelihood ratio alone.
  if (run.statistic_only) return fit;
  if (shifted) {
    for (int k = 1; k <= n; ++k) {
      rho[k] = r[k] + pass.shift - effect1 * w1[k] - effect2 * w2[k];
    }
  } else if (projected) {
    for (int k = 1; k <= n; ++k) rho[k] = e[k] - effect1 * w1[k] - effect2 * w2[k];
  }
  fit.normality = normality_of(rho, n);
  return fit;
}

void test_position(IntscanRun& run, genome_node* node, double left, double right, double L0,
                   int index) {
  const params* P = run.P;
  linpakworkspace* ws = run.ws;
  double* row = ws->results[1];
  std::fill(row, row + kResultColumns + 1, 0.0);
  if (run.priors->holds(index)) {
    run.priors->load(index, ws->C, ws->D);
  } else {
    qtl_genotype_probs(P, ws->C, ws->D, run.nn, run.individuals, node, left, right);
    run.priors->store(index, ws->C, ws->D);
  }

  const double s2 = P->traitvar;
  const double v0 = run.background_variance;
  auto r2 = [&](const SingleTraitFit& f) { return (v0 - f.variance) / s2; };
  auto tr2 = [&](const SingleTraitFit& f) { return (s2 - f.variance) / s2; };
  auto ratio = [](double L1, double L0_) { return 2.0 * (L1 - L0_); };
  // A fit is failed when the ECM bailed out, and when any of its statistics
  // is not a finite number (a trait without variance, a likelihood that
  // overflowed): its row entries get the failure values.
  auto fitted = [&](const SingleTraitFit& f) {
    return f.error == 0 && std::isfinite(ratio(f.L, L0)) && std::isfinite(r2(f)) &&
           std::isfinite(tr2(f)) && std::isfinite(f.a) && std::isfinite(f.d);
  };

  const int cls = result_class(P);
  if (cls == kClassBackcrossP1 || cls == kClassBackcrossP2 || cls == kClassRecombinantInbred) {
    const SingleTraitFit f = ecm_single_trait(run, 1);
    if (fitted(f)) {
      row[kTwoGenotypeAdditive] = reported_additive(fit_class(P), f.a);
      row[kTwoGenotypeLr] = ratio(f.L, L0);
      row[kTwoGenotypeR2] = r2(f);
      row[kTwoGenotypeTr2] = tr2(f);
      row[kTwoGenotypeNormality] = f.normality;
    } else {
      row[kTwoGenotypeAdditive] = reported_additive(fit_class(P), kFailedEffect);
      row[kTwoGenotypeLr] = kFailedRatio;
    }
    return;
  }
  if (cls != kClassIntercross && cls != kClassRandomMated) return;

  if (run.statistic_only) {
    // The permutation test reads H0:H3 alone.
    const SingleTraitFit f3 = ecm_single_trait(run, 3);
    row[kLrH0H3] = fitted(f3) ? ratio(f3.L, L0) : kFailedRatio;
    return;
  }
  const SingleTraitFit f1 = ecm_single_trait(run, 1);
  row[kNormalityH1] = f1.normality;
  const SingleTraitFit f2 = ecm_single_trait(run, 2);
  row[kNormalityH2] = f2.normality;
  const SingleTraitFit f3 = ecm_single_trait(run, 3);
  row[kNormalityH3] = f3.normality;
  const bool ok1 = fitted(f1);
  const bool ok2 = fitted(f2);
  const bool ok3 = fitted(f3);
  row[kAdditiveH1] = ok1 ? f1.a : kFailedEffect;
  row[kDominanceH2] = ok2 ? f2.d : kFailedEffect;
  row[kAdditiveH3] = ok3 ? f3.a : kFailedEffect;
  row[kDominanceH3] = ok3 ? f3.d : kFailedEffect;
  row[kLrH0H1] = ok1 ? ratio(f1.L, L0) : kFailedRatio;
  row[kLrH0H2] = ok2 ? ratio(f2.L, L0) : kFailedRatio;
  if (ok2 && ok3) {
    row[kLrH2H3] = ratio(f3.L, f2.L);
    row[kR2H2] = r2(f2);
    row[kTr2H2] = tr2(f2);
  } else {
    row[kLrH2H3] = kFailedRatio;
  }
  if (ok1 && ok3) {
    row[kLrH1H3] = ratio(f3.L, f1.L);
    row[kR2H1] = r2(f1);
    row[kTr2H1] = tr2(f1);
  } else {
    row[kLrH1H3] = kFailedRatio;
  }
  if (ok3) {
    row[kLrH0H3] = ratio(f3.L, L0);
    row[kR2H3] = r2(f3);
    row[kTr2H3] = tr2(f3);
  } else {
    row[kLrH0H3] = kFailedRatio;
  }
}

void write_genotype_table(const IntscanRun& run) {
  OutputFile log(run.P->error, "a");
  if (!log) return;
  FILE* out = log.get();
  const linpakworkspace* ws = run.ws;
  put(out, "\n\n   Prior [p()] and Posterior [P()] QTL genotype probabilities...\n\n");
  print_rule(out, '-', 50);
  print_rule(out, '-', 50);
  put(out, "\n  i  p(QQ)   p(Qq)   p(qq)   P(QQ)   P(Qq)   P(qq)");
  print_rule(out, '-', 50);
  for (int k = 1; k <= run.n; ++k) {
    const double pi1 = ws->C[k];
    const double pi2 = ws->D[k];
    const double w1 = ws->E[k];
    const double w2 = ws->F[k];
    put(out, "\n%4d  %6.4f %6.4f %6.4f %6.4f %6.4f %6.4f", k, pi1, pi2, 1.0 - pi1 - pi2, w1, w2,
        1.0 - w1 - w2);
  }
  print_rule(out, '-', 50);
  print_rule(out, '-', 50);
  put(out, "\n\n");
}

}  // namespace engine
