#include "engine/modules/intscan_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/file_words.h"
#include "engine/core/genotype_probs.h"
#include "engine/core/linpak_workspace.h"
#include "engine/core/params.h"
#include "engine/modules/intscan_run.h"
#include "engine/modules/trait_moments.h"
#include "foundation/linpack.h"
#include "foundation/result_row.h"

namespace engine {
namespace {

constexpr int kMaxPasses = 10000;
constexpr double kTolerance = 1e-8;
constexpr double kFailedEffect = 666.0;
constexpr double kFailedRatio = -666.0;

bool converged(double L, double previous) {
  const double change = std::fabs(L - previous);
  return (previous > 1.0 && change / previous < kTolerance) || change < kTolerance;
}

double normality_of(const double* residuals, int n) {
  double moments[kMomentVectorTop + 1];
  trait_moments(residuals, n, moments, kMomentVectorTop);
  return moments[kMomentNormality];
}

// The parts of one fit's state that its passes share.
struct Mixture {
  int n;
  bool intercross;    // three genotype classes QQ, Qq, qq
  bool inbred;        // recombinant inbred lines: QQ and qq
  const double* pi1;  // prior of QQ (qq for B2)
  const double* pi2;  // prior of Qq
  double* w1;         // posteriors of this pass
  double* w2;
  double* next_w1;  // posteriors of the next pass
  double* next_w2;
  const double* e;  // working residuals
};

// Sums logarithms a few at a time: the log of a product of up to sixteen
// terms, or of each term where their product leaves the normal range.
class LogSum {
 public:
  void add(double q) {
    terms_[count_++] = q;
    if (count_ == kTerms) flush();
  }
  double total() {
    flush();
    return sum_;
  }

 private:
  static constexpr int kTerms = 16;
  void flush() {
    double product = 1.0;
    for (int k = 0; k < count_; ++k) product *= terms_[k];
    if (std::isnormal(product)) {
      sum_ += std::log(product);
    } else {
      for (int k = 0; k < count_; ++k) sum_ += std::log(terms_[k]);
    }
    count_ = 0;
  }
  double terms_[kTerms];
  int count_ = 0;
  double sum_ = 0.0;
};

// Beyond this exponent a class density exp(-x) nears the bottom of the
// double range, where the posteriors are taken from the densities
// themselves so that a density of zero counts as zero.
constexpr double kLargestSafeExponent = 700.0;

// The posteriors of an individual from the class densities u1 (QQ), u2 and
// u0 scaled by their priors; false when they sum to zero (the posteriors
// stay as they were).
bool posteriors_from_densities(const Mixture& m, int k, double a, double d, double variance) {
  const double e = m.e[k];
  const double scale = 2.0 * variance;
  double u1;
  double u2;
  double u0 = 0.0;
  if (m.intercross) {
    u1 = std::exp(-(e - 2.0 * a) * (e - 2.0 * a) / scale);
    u2 = m.pi2[k] * std::exp(-(e - a - d) * (e - a - d) / scale);
    u0 = (1.0 - m.pi1[k] - m.pi2[k]) * std::exp(-e * e / scale);
  } else {
    u1 = std::exp(-(e - a) * (e - a) / scale);
    u2 = (m.inbred ? 1.0 - m.pi1[k] : m.pi2[k]) * std::exp(-e * e / scale);
  }
  const double T = u0 + u2 + m.pi1[k] * u1;
  m.next_w1[k] = m.w1[k];
  if (m.intercross) m.next_w2[k] = m.w2[k];
  if (T == 0.0) return false;
  m.next_w1[k] = m.pi1[k] * u1 / T;
  if (m.intercross) m.next_w2[k] = u2 / T;
  return true;
}

// The log-likelihood terms of one pass: the sum over the individuals of
// ln q, q the mixture density relative to the density of the class without
// effect (terms with q <= 0 left out). The posteriors of the next pass are
// the classes' shares of q; they come from the same exponentials. Returns
// false in `posteriors_ok` when an individual's densities all vanish.
double likelihood_and_posteriors(const Mixture& m, double a, double d, double variance,
                                 bool& posteriors_ok) {
  LogSum logs;
  posteriors_ok = true;
  const double h = a + d;
  const double inverse = 1.0 / variance;
  const double half_inverse = 0.5 * inverse;
  for (int k = 1; k <= m.n; ++k) {
    const double e = m.e[k];
    const double pi1 = m.pi1[k];
    // The exponents of the classes relative to the class without effect.
    double x1;
    double x2 = 0.0;
    double c2;
    double rest;
    if (m.intercross) {
      x1 = 2.0 * a * (e - a) * inverse;
      x2 = h * (e - h / 2.0) * inverse;
      c2 = m.pi2[k] * std::exp(x2);
      rest = 1.0 - pi1 - m.pi2[k];
    } else {
      x1 = a * (2.0 * e - a) * half_inverse;
      c2 = m.inbred ? 1.0 - pi1 : m.pi2[k];
      rest = 0.0;
    }
    // Without an additive effect (the dominance-only fit) the factor is 1.
    const double c1 = a == 0.0 ? pi1 : pi1 * std::exp(x1);
    const double q = c1 + c2 + rest;
    if (q > 0.0) logs.add(q);

    // The exponent of the class nearest to the residual.
    const double nearest = e * e * half_inverse - std::max({x1, x2, 0.0});
    if (std::isfinite(q) && q > 0.0 && nearest < kLargestSafeExponent) {
      const double share = 1.0 / q;
      m.next_w1[k] = c1 * share;
      if (m.intercross) m.next_w2[k] = c2 * share;
    } else if (!posteriors_from_densities(m, k, a, d, variance)) {
      posteriors_ok = false;
    }
  }
  return logs.total();
}

// The effect stored for H1:a: halved for recombinant inbred lines, negated
// for B2, where the first class is qq.
double reported_additive(int cls, double a) {
  if (cls == kClassRecombinantInbred) return a / 2.0;
  if (cls == kClassBackcrossP2) return -a;
  return a;
}

}  // namespace

SingleTraitFit ecm_single_trait(IntscanRun& run, int h) {
  linpakworkspace* ws = run.ws;
  const int n = run.n;
  const int p = run.p;
  const int cls = fit_class(run.P);
  const double* y = run.response;
  double* e = run.e;
  double* z = run.z;
  double* rho = run.rho;
  Mixture m{n,
            cls == kClassIntercross,
            cls == kClassRecombinantInbred,
            ws->C,
            ws->D,
            ws->E,
            ws->F,
            run.next_w1,
            run.next_w2,
            e};
  std::copy(ws->C + 1, ws->C + n + 1, m.w1 + 1);
  std::copy(ws->D + 1, ws->D + n + 1, m.w2 + 1);
  std::copy(ws->rsd[1] + 1, ws->rsd[1] + n + 1, e + 1);

  SingleTraitFit fit;
  double a = 0.0;
  double d = 0.0;
  double previous = 0.0;
  for (int t = 0;;) {
    // Effects from the residuals weighted by the posteriors.
    double s1 = 0.0;
    double s2 = 0.0;
    double ew1 = 0.0;
    double ew2 = 0.0;
    for (int k = 1; k <= n; ++k) {
      s1 += m.w1[k];
      ew1 += e[k] * m.w1[k];
    }
    if (m.intercross) {
      for (int k = 1; k <= n; ++k) {
        s2 += m.w2[k];
        ew2 += e[k] * m.w2[k];
      }
      if (h == 2) {
        a = 0.0;
      } else if (s1 == 0.0) {
        fit.error += 1;
      } else {
        a = ew1 / (2.0 * s1);
      }
      if (h == 1) {
        d = 0.0;
      } else if (s2 == 0.0) {
        fit.error += 10;
      } else {
        d = ew2 / s2 - a;
      }
    } else if (s1 == 0.0) {
      fit.error += 1;
    } else {
      a = ew1 / s1;
    }

    // Background coefficients of the response less the QTL effect.
    const double effect1 = m.intercross ? 2.0 * a : a;
    const double effect2 = m.intercross ? a + d : 0.0;
    for (int k = 1; k <= n; ++k) z[k] = y[k] - effect1 * m.w1[k] - effect2 * m.w2[k];
    QrSolve(ws->X, n, n, p, std::min(n, p), ws->qraux, z, nullptr, rho, nullptr, rho, nullptr, 10);
    double squares = 0.0;
    for (int k = 1; k <= n; ++k) {
      e[k] = rho[k] + effect1 * m.w1[k] + effect2 * m.w2[k];
      squares += e[k] * e[k];
    }
    fit.variance = m.intercross ? (squares - 4.0 * a * a * s1 - (a + d) * (a + d) * s2) / n
                                : (squares - a * a * s1) / n;
    // A variance that is not positive (zero, or driven below zero by an
    // additive-only fit that diverges) leaves no likelihood to compare.
    if (!(fit.variance > 0.0)) fit.error += 100;
    if (fit.error != 0) {
      if (run.P->Verbosity == 1)
        console_printf("\nBailing out (%d) of ECM algorithm...", fit.error);
      break;
    }
    bool posteriors_ok = true;
    fit.L = -0.5 * (squares / fit.variance + n * std::log(std::fabs(fit.variance))) +
            likelihood_and_posteriors(m, a, d, fit.variance, posteriors_ok);

    if (t >= kMaxPasses || (t >= 2 && converged(fit.L, previous))) break;
    ++t;
    if (!posteriors_ok) fit.error += 1000;
    std::swap(m.w1, m.next_w1);
    if (m.intercross) std::swap(m.w2, m.next_w2);
    previous = fit.L;
  }
  // The posteriors of the last pass stay in the workspace.
  if (m.w1 != ws->E) std::copy(m.w1 + 1, m.w1 + n + 1, ws->E + 1);
  if (m.w2 != ws->F) std::copy(m.w2 + 1, m.w2 + n + 1, ws->F + 1);
  if (fit.error != 0) {
    a = d = fit.L = kFailedEffect;
  }
  fit.a = a;
  fit.d = d;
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
