#include "engine/modules/jointscan_fits.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/least_squares.h"
#include "engine/core/params.h"
#include "engine/modules/background_projection.h"
#include "engine/modules/jointscan_workspace.h"
#include "engine/modules/mixture_classes.h"
#include "foundation/symmetric_inverse.h"

namespace engine {
namespace {

// A covariance matrix counts as singular when a trait keeps less than 1e-10
// of its variance after the traits before it (or the condition estimate of
// the indefinite factorisation falls below it): the traits are then linear
// functions of each other to working precision. Its determinant is then 0.
constexpr SymmetricInverseRules kCovarianceRules = {1e-10, 0.0, DeterminantScaling::kDivideByTen};

constexpr int kJointscanMaxPasses = 9999;
constexpr double kConvergence = 1e-8;

// Entries of the result rows.
constexpr int kLikelihoodRatio = 8;
constexpr int kSecondRatio = 9;

struct FitEntries {
  int likelihood;
  int additive;
  int dominance;
};

FitEntries fit_entries(int type) {
  switch (type) {
    case kAdditiveFit:
      return {1, 4, 7};
    case kDominanceFit:
      return {2, 5, 6};
    case kFullFit:
      return {3, 5, 7};
    default:
      return {2, 5, 7};
  }
}

// The sum of the logarithms of positive factors, kept as a product whose
// binary exponent is taken out at every step (one logarithm in the end).
class LogSum {
 public:
  void add(double factor) {
    if (!(factor > 0.0)) return;
    int exponent = 0;
    mantissa_ = std::frexp(mantissa_ * factor, &exponent);
    exponent_ += exponent;
  }
  double value() const { return std::log(mantissa_) + exponent_ * std::log(2.0); }

 private:
  double mantissa_ = 1.0;
  long exponent_ = 0;
};

// The state of one multi-trait ECM fit.
class JointMixtureFit {
 public:
  JointMixtureFit(jointscan_workspace& w, int n, int p, int type, const params* P)
      : w_(w),
        fit_(*w.fit),
        n_(n),
        p_(p),
        t_(w.fit->t),
        type_(type),
        three_classes_(w.cross_class == kClassIntercross),
        entries_(fit_entries(type)),
        verbose_(P->Verbosity == 1) {}

  int run();

 private:
  bool ecm_update_effects();
  bool ecm_common_effects();
  void ecm_adjust_response(int k);
  void ecm_restore_residuals(int k);
  void ecm_projected_residuals(int k);
  void ecm_class_residual_sums(int k);
  bool ecm_single_variance(int k);
  bool ecm_single_likelihood(int k);
  void ecm_covariance();
  void ecm_class_densities();
  void ecm_joint_likelihood();
  bool ecm_posteriors();
  int stop();
  double shift(int k, int i) const;
  double homozygous_shift(int k) const;
  double heterozygous_shift(int k) const;
  double residual_cross_product(int k, int l, double ee) const;
  void bail_out(const char* message) const;
  int fail();
  int succeed();

  jointscan_workspace& w_;
  linpakws_node& fit_;
  const int n_;
  const int p_;
  const int t_;
  const int type_;
  const bool three_classes_;
  const FitEntries entries_;
  const bool verbose_;
  double s1_ = 0.0;  // sum of w1
  double s2_ = 0.0;  // sum of w2 (class 3)
};

int JointMixtureFit::run() {
  // Start from the priors, the background residuals and the background
  // covariance.
  vector_copy(n_, fit_.C, 1, fit_.E, 1);
  vector_copy(n_, fit_.D, 1, fit_.F, 1);
  for (int k = 1; k <= t_; ++k) vector_copy(n_, fit_.rsd[k], 1, fit_.B[k], 1);
  for (int j = 1; j <= t_; ++j) {
    vector_copy(t_, w_.background_inverse[j], 1, fit_.covariance_inverse[j], 1);
  }

  double previous = 0.0;
  for (int pass = 0;; ++pass) {
    if (!ecm_update_effects()) return fail();
    if (type_ == kCommonFit && !ecm_common_effects()) return fail();
    for (int k = 1; k <= t_; ++k) {
      if (w_.projected) {
        ecm_projected_residuals(k);
      } else {
        ecm_adjust_response(k);
        // The adjusted response regressed on the background design: the QR
        // factors of the interval are fixed, only the residuals change.
        QrSolve(fit_.X, n_, n_, p_, p_ < n_ ? p_ : n_, fit_.qraux, fit_.A, nullptr, fit_.B[k],
                nullptr, fit_.B[k], nullptr, 10);
        ecm_restore_residuals(k);
      }
      if (type_ == kCommonFit) ecm_class_residual_sums(k);
      if (!ecm_single_variance(k)) return fail();
    }
    ecm_covariance();
    const double det = covariance_det_inverse(fit_.covariance, fit_.covariance_inverse, t_,
                                              w_.pivots, w_.factor_work, 11);
    if (det == 0.0 || !std::isfinite(det)) {
      bail_out("\nBailing out of ECM algorithm...");
      return fail();
    }
    fit_.results[0][entries_.likelihood] = -0.5 * n_ * std::log(std::fabs(det));
    ecm_class_densities();
    ecm_joint_likelihood();
    const double likelihood = fit_.results[0][entries_.likelihood];
    if (!std::isfinite(likelihood)) return fail();
    if (pass > kJointscanMaxPasses) return stop();
    if (pass >= 2) {
      const double change = std::fabs(likelihood - previous);
      if ((previous > 1.0 && change / previous < kConvergence) || change < kConvergence) {
        return stop();
      }
    }
    previous = likelihood;
    if (!ecm_posteriors()) return fail();
  }
}

// The end of the passes: the traits' own log-likelihoods of the last pass
// (they do not steer the passes, so only the last pass needs them).
int JointMixtureFit::stop() {
  for (int k = 1; k <= t_; ++k) {
    if (!ecm_single_likelihood(k)) return fail();
  }
  return succeed();
}

// New effects of every trait from the working residuals and the posteriors:
// each trait's weighted least-squares effects over the QTL classes, which
// maximise the expected likelihood whatever the covariance. The
// additive-only intercross model shifts QQ by 2a and Qq by a, so
// a = sum e (2 w1 + w2) / (4 S1 + S2); with a dominance effect QQ and Qq
// have means of their own, 2a = sum e w1 / S1 and a + d = sum e w2 / S2.
bool JointMixtureFit::ecm_update_effects() {
  const double* w1 = fit_.E;
  const double* w2 = fit_.F;
  s1_ = vector_sum(n_, w1, 1);
  if (three_classes_) s2_ = vector_sum(n_, w2, 1);
  const bool additive_only = three_classes_ && type_ == kAdditiveFit;
  const bool needs_additive = !(three_classes_ && type_ == kDominanceFit);
  const bool needs_dominance = three_classes_ && type_ != kAdditiveFit;
  if (additive_only) {
    if (4.0 * s1_ + s2_ == 0.0) return false;
  } else if ((needs_additive && s1_ == 0.0) || (needs_dominance && s2_ == 0.0)) {
    return false;
  }
  for (int k = 1; k <= t_; ++k) {
    const double* e = fit_.B[k];
    double a = 0.0;
    double d = 0.0;
    if (additive_only) {
      a = (2.0 * DotProduct(n_, e, 1, w1, 1) + DotProduct(n_, e, 1, w2, 1)) / (4.0 * s1_ + s2_);
    } else if (three_classes_) {
      if (type_ != kDominanceFit) a = DotProduct(n_, e, 1, w1, 1) / (2.0 * s1_);
      if (type_ != kAdditiveFit) d = DotProduct(n_, e, 1, w2, 1) / s2_ - a;
    } else if (type_ != kDominanceFit) {
      a = DotProduct(n_, e, 1, w1, 1) / s1_;
    }
    double* row = fit_.results[k];
    if (type_ != kDominanceFit) row[entries_.additive] = a;
    if (type_ != kAdditiveFit) row[entries_.dominance] = d;
    w_.additive[k] = a;
    w_.dominance[k] = d;
  }
  return true;
}

// The common effects: the traits' effects weighted by the row sums v of the
// current inverse covariance. This is the generalised least-squares shift
// shared by all traits given the covariance, the maximum of the expected
// likelihood over it: with one shift m for every trait in a class of weights
// w, m = sum_k v_k e_k.w / (sum_k v_k sum w), the v-weighted mean of the
// traits' own shifts e_k.w / sum w (for an F2 in the classes QQ (2a) and Qq
// (a + d) alike, so in a and d).
bool JointMixtureFit::ecm_common_effects() {
  double* v = fit_.trait_vector1;
  double total = 0.0;
  double a = 0.0;
  double d = 0.0;
  for (int k = 1; k <= t_; ++k) {
    v[k] = 0.0;
    for (int l = 1; l <= t_; ++l) v[k] += fit_.covariance_inverse[k][l];
    total += v[k];
    a += v[k] * w_.additive[k];
    d += v[k] * w_.dominance[k];
  }
  if (total == 0.0) return false;
  a /= total;
  d = three_classes_ ? d / total : 0.0;
  fit_.results[0][entries_.additive] = a;
  fit_.results[0][entries_.dominance] = d;
  for (int k = 1; k <= t_; ++k) {
    w_.additive[k] = a;
    w_.dominance[k] = d;
  }
  return true;
}

// The shift of trait k in the first QTL class (QQ of class 3: 2a; else a)
// and in Qq (class 3: a + d).
double JointMixtureFit::homozygous_shift(int k) const {
  return three_classes_ ? 2.0 * w_.additive[k] : w_.additive[k];
}

double JointMixtureFit::heterozygous_shift(int k) const { return w_.additive[k] + w_.dominance[k]; }

// The expected QTL contribution to trait k of individual i.
double JointMixtureFit::shift(int k, int i) const {
  if (!three_classes_) return homozygous_shift(k) * fit_.E[i];
  return homozygous_shift(k) * fit_.E[i] + heterozygous_shift(k) * fit_.F[i];
}

void JointMixtureFit::ecm_adjust_response(int k) {
  const double* y = fit_.y[k];
  for (int i = 1; i <= n_; ++i) fit_.A[i] = y[i] - shift(k, i);
}

void JointMixtureFit::ecm_restore_residuals(int k) {
  double* e = fit_.B[k];
  for (int i = 1; i <= n_; ++i) e[i] += shift(k, i);
}

// The same residuals through the basis of the design: e_k = r_k + H v_k,
// v_k the expected QTL contributions.
void JointMixtureFit::ecm_projected_residuals(int k) {
  for (int i = 1; i <= n_; ++i) fit_.A[i] = shift(k, i);
  project_onto_background(w_.projection_basis, fit_.n_allocated, p_, n_, fit_.rsd[k], fit_.A,
                          fit_.B[k]);
}

// The working residuals of trait k summed with the posteriors of the
// shifted classes.
void JointMixtureFit::ecm_class_residual_sums(int k) {
  const double* e = fit_.B[k];
  w_.homozygous_sums[k] = DotProduct(n_, e, 1, fit_.E, 1);
  if (three_classes_) w_.heterozygous_sums[k] = DotProduct(n_, e, 1, fit_.F, 1);
}

// n times the residual covariance of traits k and l about the shifts of the
// QTL classes, each individual's classes weighted by its posteriors, from
// the plain product ee = e_k.e_l:
//   ee - sum_j (m_jk e_l.w_j + m_jl e_k.w_j - m_jk m_jl S_j),
// m_jk the shift of class j in trait k and S_j the sum of w_j. A trait's own
// effects are its weighted least-squares shifts, at whose fit e_k.w_j =
// m_jk S_j (the additive-only F2 fit: in the combination that gives its a),
// and the sum reduces to ee - sum_j m_jk m_jl S_j, which those fits take.
// Effects common to the traits are no trait's own fit: their sum keeps the
// cross terms, so that the covariance maximises the expected likelihood at
// the common effects.
double JointMixtureFit::residual_cross_product(int k, int l, double ee) const {
  const double hk = homozygous_shift(k);
  const double hl = homozygous_shift(l);
  const double gk = heterozygous_shift(k);
  const double gl = heterozygous_shift(l);
  if (type_ != kCommonFit) {
    return three_classes_ ? ee - hk * hl * s1_ - gk * gl * s2_ : ee - hk * hl * s1_;
  }
  const double* homozygous = w_.homozygous_sums;
  double s = ee - hk * homozygous[l] - hl * homozygous[k] + hk * hl * s1_;
  if (three_classes_) {
    const double* heterozygous = w_.heterozygous_sums;
    s += gk * gl * s2_ - gk * heterozygous[l] - gl * heterozygous[k];
  }
  return s;
}

// The residual variance of trait k alone; 0 fails the fit.
bool JointMixtureFit::ecm_single_variance(int k) {
  const double* e = fit_.B[k];
  const double ee = DotProduct(n_, e, 1, e, 1);
  w_.residual_squares[k] = ee;
  w_.variance[k] = residual_cross_product(k, k, ee) / n_;
  if (w_.variance[k] != 0.0) return true;
  bail_out("\nBailing out of ECM algorithm doing single trait Likelihood...");
  return false;
}

// The log-likelihood of trait k alone at the effects and variance of the
// pass.
bool JointMixtureFit::ecm_single_likelihood(int k) {
  const double* e = fit_.B[k];
  const double* p1 = fit_.C;
  const double* p2 = fit_.D;
  const double a = w_.additive[k];
  const double ad = a + w_.dominance[k];
  const double variance = w_.variance[k];
  const double ee = w_.residual_squares[k];
  LogSum mixture;
  for (int i = 1; i <= n_; ++i) {
    if (three_classes_) {
      mixture.add(p1[i] * std::exp(2.0 * a * (e[i] - a) / variance) +
                  p2[i] * std::exp(ad * (e[i] - ad / 2.0) / variance) + 1.0 - p1[i] - p2[i]);
    } else {
      const double homozygous = p1[i] * std::exp(a * (2.0 * e[i] - a) / (2.0 * variance));
      mixture.add(homozygous + (w_.cross_class == kClassRecombinantInbred ? 1.0 - p1[i] : p2[i]));
    }
  }
  const double likelihood =
      -0.5 * (n_ * std::log(std::fabs(variance)) + ee / variance) + mixture.value();
  fit_.results[k][entries_.likelihood] = likelihood;
  // A likelihood that overflows cannot be compared: the fit fails.
  return std::isfinite(likelihood);
}

// The residual covariance of the mixture at the current effects; the
// diagonal's sums of squares are those of the traits' own variances.
void JointMixtureFit::ecm_covariance() {
  for (int k = 1; k <= t_; ++k) {
    for (int l = k; l <= t_; ++l) {
      const double ee =
          l == k ? w_.residual_squares[k] : DotProduct(n_, fit_.B[k], 1, fit_.B[l], 1);
      fit_.covariance[k][l] = fit_.covariance[l][k] = residual_cross_product(k, l, ee) / n_;
    }
  }
}

// The normal densities of each individual's residual vector in the QTL
// classes, relative to the largest of them (so that none underflows alone);
// the joint likelihood and the posteriors of the pass share them. The forms
// m(e - mu) = m(e) - 2 mu' S^-1 e + m(mu) reuse S^-1 mu of each class.
void JointMixtureFit::ecm_class_densities() {
  double** inverse = fit_.covariance_inverse;
  double* v = w_.residual_vector;
  double* homozygous = w_.homozygous_mean;
  double* heterozygous = w_.heterozygous_mean;
  double* scaled_homozygous = w_.scaled_homozygous;
  double* scaled_heterozygous = w_.scaled_heterozygous;
  for (int k = 1; k <= t_; ++k) {
    homozygous[k] = homozygous_shift(k);
    heterozygous[k] = heterozygous_shift(k);
  }
  for (int k = 1; k <= t_; ++k) {
    scaled_homozygous[k] = DotProduct(t_, inverse[k], 1, homozygous, 1);
    scaled_heterozygous[k] = DotProduct(t_, inverse[k], 1, heterozygous, 1);
  }
  const double homozygous_form = DotProduct(t_, homozygous, 1, scaled_homozygous, 1);
  const double heterozygous_form = DotProduct(t_, heterozygous, 1, scaled_heterozygous, 1);
  auto relative = [](double m, double smallest) {
    return m == smallest ? 1.0 : std::exp(-0.5 * (m - smallest));
  };
  for (int i = 1; i <= n_; ++i) {
    double plain = 0.0;
    for (int k = 1; k <= t_; ++k) v[k] = fit_.B[k][i];
    for (int k = 1; k <= t_; ++k) plain += v[k] * DotProduct(t_, inverse[k], 1, v, 1);
    const double m1 = plain - 2.0 * DotProduct(t_, v, 1, scaled_homozygous, 1) + homozygous_form;
    double smallest = std::min(plain, m1);
    double m2 = 0.0;
    if (three_classes_) {
      m2 = plain - 2.0 * DotProduct(t_, v, 1, scaled_heterozygous, 1) + heterozygous_form;
      smallest = std::min(smallest, m2);
    }
    w_.plain_density[i] = relative(plain, smallest);
    w_.homozygous_density[i] = relative(m1, smallest);
    if (three_classes_) w_.heterozygous_density[i] = relative(m2, smallest);
    w_.density_scale[i] = -0.5 * smallest;
  }
}

void JointMixtureFit::ecm_joint_likelihood() {
  const double* p1 = fit_.C;
  const double* p2 = fit_.D;
  LogSum sum;
  double scale = 0.0;
  for (int i = 1; i <= n_; ++i) {
    double density = p1[i] * w_.homozygous_density[i];
    if (three_classes_) {
      density += p2[i] * w_.heterozygous_density[i] + (1.0 - p1[i] - p2[i]) * w_.plain_density[i];
    } else {
      density += (1.0 - p1[i]) * w_.plain_density[i];
    }
    if (!(density > 0.0)) continue;
    sum.add(density);
    scale += w_.density_scale[i];
  }
  fit_.results[0][entries_.likelihood] += scale + sum.value();
}

bool JointMixtureFit::ecm_posteriors() {
  const double* p1 = fit_.C;
  const double* p2 = fit_.D;
  for (int i = 1; i <= n_; ++i) {
    const double o = p1[i] * w_.homozygous_density[i];
    const double plain = w_.plain_density[i];
    double g;
    double h = 0.0;
    if (three_classes_) {
      g = p2[i] * w_.heterozygous_density[i];
      h = (1.0 - p1[i] - p2[i]) * plain;
    } else if (w_.cross_class == kClassRecombinantInbred) {
      g = (1.0 - p1[i]) * plain;
    } else {
      g = p2[i] * plain;
    }
    const double u = h + g + o;
    if (u == 0.0) return false;
    fit_.E[i] = o / u;
    if (three_classes_) fit_.F[i] = g / u;
  }
  return true;
}

void JointMixtureFit::bail_out(const char* message) const {
  if (verbose_) console_printf("%s", message);
}

int JointMixtureFit::fail() {
  for (int i = 0; i <= t_; ++i) {
    fit_.results[i][entries_.additive] = kFailedEffect;
    fit_.results[i][entries_.dominance] = kFailedEffect;
  }
  return 1;
}

int JointMixtureFit::succeed() {
  // A dominance-only fit estimates no additive effect: its additive entry
  // belongs to another fit and keeps its value.
  if (type_ == kDominanceFit) return 0;
  for (int i = 0; i <= t_; ++i) {
    double& additive = fit_.results[i][entries_.additive];
    if (w_.cross_class == kClassBackcrossP2) additive = -additive;
    if (w_.cross_class == kClassRecombinantInbred) additive *= 0.5;
  }
  return 0;
}

// A fit of the type, or its failure when the background is singular.
bool fit_fails(jointscan_workspace& w, int type, const params* P) {
  if (w.background_singular == 0) {
    return ecm_multi_trait(w, w.fit->n, w.columns, type, P) != 0;
  }
  const FitEntries entries = fit_entries(type);
  for (int i = 0; i <= w.fit->t; ++i) {
    w.fit->results[i][entries.additive] = kFailedEffect;
    w.fit->results[i][entries.dominance] = kFailedEffect;
  }
  return true;
}

// 2 (L1 - L0), or the failure mark.
double ratio(bool failed, double l1, double l0) {
  return failed ? kFailedStatistic : 2.0 * (l1 - l0);
}

}  // namespace

double covariance_det_inverse(double** S, double** inverse, int t, int* pivots, double* work,
                              int job) {
  return SymmetricDetInverse(S, inverse, t, pivots, work, job, kCovarianceRules);
}

int ecm_multi_trait(jointscan_workspace& w, int n, int p, int type, const params* P) {
  return JointMixtureFit(w, n, p, type, P).run();
}

void set_null_likelihoods(jointscan_workspace& w, double det) {
  linpakws_node& fit = *w.fit;
  double* l0 = fit.trait_vector2;
  const double n = fit.n;
  const int t = fit.t;
  for (int k = 0; k <= t; ++k) l0[k] = 0.0;
  if (w.background_singular != 0) return;
  l0[0] = -n / 2.0 * (std::log(std::fabs(det)) + t);
  for (int k = 1; k <= t; ++k) l0[k] = -n / 2.0 * (std::log(fit.covariance[k][k]) + 1.0);
}

void test_joint_hypothesis(jointscan_workspace& w, int hypothesis, const params* P) {
  double** r = w.fit->results;
  const double* l0 = w.fit->trait_vector2;
  const int t = w.fit->t;
  if (hypothesis == 1 || hypothesis == 10 || hypothesis == 14) {
    const bool additive_failed = fit_fails(w, kAdditiveFit, P);
    for (int i = 0; i <= t; ++i) r[i][kLikelihoodRatio] = ratio(additive_failed, r[i][1], l0[i]);
    if (hypothesis != 14) return;
    const bool common_failed = fit_fails(w, kCommonFit, P);
    for (int i = 0; i <= t; ++i) {
      r[i][kSecondRatio] = ratio(additive_failed || common_failed, r[i][1], r[i][2]);
    }
    return;
  }
  const bool full_failed = fit_fails(w, kFullFit, P);
  int second_type = 0;
  if (hypothesis == 31) second_type = kAdditiveFit;
  if (hypothesis == 32) second_type = kDominanceFit;
  if (hypothesis == 34) second_type = kCommonFit;
  const bool second_failed = second_type != 0 && fit_fails(w, second_type, P);
  for (int i = 0; i <= t; ++i) {
    double* row = r[i];
    row[kLikelihoodRatio] = ratio(full_failed, row[3], l0[i]);
    if (hypothesis == 31) {
      row[kSecondRatio] = ratio(full_failed || second_failed, row[3], row[1]);
      row[2] = ratio(second_failed, row[1], l0[i]);
    } else if (hypothesis == 32) {
      row[kSecondRatio] = ratio(full_failed || second_failed, row[3], row[2]);
      row[1] = ratio(second_failed, row[2], l0[i]);
    } else if (hypothesis == 34) {
      row[kSecondRatio] = ratio(full_failed || second_failed, row[3], row[2]);
    }
  }
}

}  // namespace engine
