#include "analyses/bayesian/rj_sampler.h"

#include <algorithm>
#include <cmath>

namespace bayesian {
namespace {

// A local position move goes 1 to kLocalStepCm grid points (cM) either way.
constexpr int kLocalStepCm = 3;
// The share of position moves that go anywhere on the grid.
constexpr double kLongRangeShare = 0.2;
// Class weights below exp(-300) of the likeliest class count as exp(-300):
// only individuals hundreds of log units from a class meet the floor, and it
// keeps every sum of weights above 0.
constexpr double kLowestLogWeight = -300.0;
// The residuals are updated move by move; every so many iterations they are
// computed afresh, so that rounding cannot pile up.
constexpr std::int64_t kRecomputeEvery = 1000;
// Ratios of one position move are multiplied in runs of this length before
// their logarithm is added.
constexpr int kRatioRun = 8;

}  // namespace

// The normal full conditional of one QTL's effects given everything else,
// from the residuals without the QTL summed by genotype class. With columns
// x_e(g) and the prior N(m_e, v_e) of effect e:
//   precision L = X'X / s2 + diag(1 / v),  h = X'r / s2 + m / v,
//   effects ~ N(L^-1 h, L^-1),
// and the likelihood with the effects integrated out over the likelihood
// without the QTL is
//   |diag v|^-1/2 |L|^-1/2 exp(h'L^-1 h / 2 - sum m_e^2 / (2 v_e)).
class EffectConditional {
 public:
  EffectConditional(const RjSampler::EffectColumns& columns, const double* counts,
                    const double* sums, double variance)
      : columns_(columns) {
    const int dim = columns.count;
    for (int e = 0; e < dim; ++e) {
      const double* x = columns.code[e];
      h_[e] = columns.prior_mean[e] / columns.prior_variance[e];
      for (int g = 0; g < kClasses; ++g) h_[e] += x[g] * sums[g] / variance;
      for (int f = 0; f < dim; ++f) {
        const double* y = columns.code[f];
        double s = 0.0;
        for (int g = 0; g < kClasses; ++g) s += counts[g] * x[g] * y[g];
        L_[e][f] = s / variance + (e == f ? 1.0 / columns.prior_variance[e] : 0.0);
      }
    }
    // Cholesky factor of L (lower triangle).
    l11_ = std::sqrt(L_[0][0]);
    if (dim == 2) {
      l21_ = L_[1][0] / l11_;
      l22_ = std::sqrt(std::max(L_[1][1] - l21_ * l21_, 1e-300));
    }
  }

  double LogMarginalRatio() const {
    const RjSampler::EffectColumns& c = columns_;
    double log_ratio = 0.0;
    double log_det = 2.0 * std::log(l11_);
    if (c.count == 2) log_det += 2.0 * std::log(l22_);
    // h'L^-1 h = |F^-1 h|^2 with L = F F'.
    const double z1 = h_[0] / l11_;
    double quadratic = z1 * z1;
    if (c.count == 2) {
      const double z2 = (h_[1] - l21_ * z1) / l22_;
      quadratic += z2 * z2;
    }
    for (int e = 0; e < c.count; ++e) {
      log_ratio -= 0.5 * std::log(c.prior_variance[e]) +
                   0.5 * c.prior_mean[e] * c.prior_mean[e] / c.prior_variance[e];
    }
    return log_ratio - 0.5 * log_det + 0.5 * quadratic;
  }

  // effects = L^-1 h + F'^-1 z for standard normal z.
  void Draw(ChainRandom& random, double* effects) const {
    if (columns_.count == 1) {
      effects[0] = h_[0] / L_[0][0] + random.Normal() / l11_;
      return;
    }
    const double det = L_[0][0] * L_[1][1] - L_[0][1] * L_[1][0];
    const double mean0 = (L_[1][1] * h_[0] - L_[0][1] * h_[1]) / det;
    const double mean1 = (L_[0][0] * h_[1] - L_[1][0] * h_[0]) / det;
    const double x1 = random.Normal() / l22_;
    const double x0 = (random.Normal() - l21_ * x1) / l11_;
    effects[0] = mean0 + x0;
    effects[1] = mean1 + x1;
  }

 private:
  const RjSampler::EffectColumns& columns_;
  double L_[2][2] = {};
  double h_[2] = {};
  double l11_ = 1.0;
  double l21_ = 0.0;
  double l22_ = 1.0;
};

RjSampler::RjSampler(const MappingData& data, const ModelPriors& priors, const StartingState& start,
                     std::uint64_t seed)
    : data_(data),
      priors_(priors),
      random_(seed),
      n_(data.individuals()),
      points_(data.points()),
      point_(static_cast<std::size_t>(priors.max_qtl) + 1, -1),
      effects_(static_cast<std::size_t>(priors.max_qtl) + 1, {0.0, 0.0}),
      genotypes_((static_cast<std::size_t>(priors.max_qtl) + 1) * n_),
      taken_(data.interval_points.size(), 0),
      free_points_(points_),
      mean_(start.mean),
      variance_(start.variance),
      residual_(n_),
      without_(n_),
      weights_(n_ * kClasses) {
  for (int g = 0; g < kClasses; ++g) {
    if (data.coding.present[g]) classes_[class_count_++] = g;
  }
  const auto add_column = [this](const std::array<double, kClasses>& code, double mean,
                                 double variance, bool additive) {
    const int e = columns_.count++;
    for (int g = 0; g < kClasses; ++g) columns_.code[e][g] = code[g];
    columns_.prior_mean[e] = mean;
    columns_.prior_variance[e] = variance;
    columns_.is_additive[e] = additive;
  };
  if (priors.additive) {
    add_column(data.coding.additive, priors.additive_mean, priors.additive_variance, true);
  }
  if (priors.dominance) {
    add_column(data.coding.dominance, priors.dominance_mean, priors.dominance_variance, false);
  }
  for (const int wanted : start.points) {
    if (free_points_ == 0) break;
    int point = wanted;
    while (point < 0 || taken_[IntervalOf(point)] != 0) point = random_.Index(points_);
    point_[k_] = point;
    Take(point);
    for (int e = 0; e < columns_.count; ++e) {
      effects_[k_][e] = columns_.prior_mean[e];
    }
    DrawPriorGenotypes(point, GenotypesOf(k_));
    ++k_;
  }
  RecomputeResiduals();
}

QtlState RjSampler::qtl(int j) const {
  QtlState state{point_[j], 0.0, 0.0};
  for (int e = 0; e < columns_.count; ++e) {
    const double effect = effects_[j][e];
    (columns_.is_additive[e] ? state.additive : state.dominance) = effect;
  }
  return state;
}

void RjSampler::Iterate(bool jumps) {
  ++iterations_;
  if (jumps && priors_.count_prior != CountPrior::kFixed) {
    const double u = random_.Uniform();
    const double birth = priors_.birth[k_];
    const double death = priors_.death[k_];
    if (u < birth) {
      ProposeBirth();
    } else if (u < birth + death) {
      ProposeDeath();
    }
  }
  for (int j = 0; j < k_; ++j) UpdateQtl(j);
  UpdateMean();
  UpdateVariance();
  if (iterations_ % kRecomputeEvery == 0) RecomputeResiduals();
}

void RjSampler::Take(int point) {
  taken_[IntervalOf(point)] = 1;
  free_points_ -= data_.interval_points[IntervalOf(point)];
}

void RjSampler::Free(int point) {
  taken_[IntervalOf(point)] = 0;
  free_points_ += data_.interval_points[IntervalOf(point)];
}

void RjSampler::Contributions(const std::array<double, 2>& effects, double* c) const {
  for (int g = 0; g < kClasses; ++g) {
    c[g] = 0.0;
    for (int e = 0; e < columns_.count; ++e) c[g] += effects[e] * columns_.code[e][g];
  }
}

void RjSampler::DrawPriorGenotypes(int point, std::uint8_t* genotypes) {
  const float* p = data_.ProbabilitiesAt(point);
  for (int i = 0; i < n_; ++i, p += kClasses) {
    double total = 0.0;
    for (int m = 0; m < class_count_; ++m) total += p[classes_[m]];
    double u = random_.Uniform() * total;
    int g = classes_[class_count_ - 1];
    for (int m = 0; m < class_count_ - 1; ++m) {
      u -= p[classes_[m]];
      if (u < 0.0) {
        g = classes_[m];
        break;
      }
    }
    genotypes[i] = static_cast<std::uint8_t>(g);
  }
}

// Birth: a grid point chosen uniformly among the F points of the intervals
// without a QTL, genotypes from their probabilities given the markers,
// effects from their full conditional. The genotype proposal cancels
// against its prior, so the acceptance ratio is the likelihood ratio with
// the new effects integrated out, times the prior ratio of the count
// pi(k+1)/pi(k) and of the positions N_k/N_{k+1}, times the chance of the
// reverse death d_{k+1}/(k+1) over that of this birth b_k/F.
double RjSampler::LogJumpRatio(int k, int free_points) const {
  const std::vector<double>& lp = priors_.log_count_prior;
  const std::vector<double>& ls = priors_.log_position_sets;
  return lp[k + 1] - lp[k] + ls[k] - ls[k + 1] + std::log(priors_.death[k + 1]) -
         std::log(k + 1.0) - std::log(priors_.birth[k]) + std::log(free_points);
}

void RjSampler::ProposeBirth() {
  ++counts_.birth.proposed;
  int point = random_.Index(points_);
  while (taken_[IntervalOf(point)] != 0) point = random_.Index(points_);
  std::uint8_t* genotypes = GenotypesOf(k_);
  DrawPriorGenotypes(point, genotypes);
  double counts[kClasses] = {};
  double sums[kClasses] = {};
  for (int i = 0; i < n_; ++i) {
    counts[genotypes[i]] += 1.0;
    sums[genotypes[i]] += residual_[i];
  }
  const EffectConditional conditional(columns_, counts, sums, variance_);
  const double log_ratio = conditional.LogMarginalRatio() + LogJumpRatio(k_, free_points_);
  if (!(std::log(random_.Uniform()) < log_ratio)) return;
  ++counts_.birth.accepted;
  std::array<double, 2>& effects = effects_[k_];
  conditional.Draw(random_, effects.data());
  double c[kClasses];
  Contributions(effects, c);
  for (int i = 0; i < n_; ++i) residual_[i] -= c[genotypes[i]];
  point_[k_] = point;
  Take(point);
  ++k_;
}

// Death: the reverse of a birth, on a QTL chosen uniformly.
void RjSampler::ProposeDeath() {
  ++counts_.death.proposed;
  const int j = random_.Index(k_);
  std::uint8_t* genotypes = GenotypesOf(j);
  double c[kClasses];
  Contributions(effects_[j], c);
  double counts[kClasses] = {};
  double sums[kClasses] = {};
  for (int i = 0; i < n_; ++i) {
    counts[genotypes[i]] += 1.0;
    sums[genotypes[i]] += residual_[i] + c[genotypes[i]];
  }
  const EffectConditional conditional(columns_, counts, sums, variance_);
  const int free_after = free_points_ + data_.interval_points[IntervalOf(point_[j])];
  const double log_ratio = -(conditional.LogMarginalRatio() + LogJumpRatio(k_ - 1, free_after));
  if (!(std::log(random_.Uniform()) < log_ratio)) return;
  ++counts_.death.accepted;
  for (int i = 0; i < n_; ++i) residual_[i] += c[genotypes[i]];
  Free(point_[j]);
  const int last = k_ - 1;
  if (j != last) {
    std::copy_n(GenotypesOf(last), n_, genotypes);
    point_[j] = point_[last];
    effects_[j] = effects_[last];
  }
  --k_;
}

// A symmetric proposal; -1 when it leaves the chromosome, stays where it is
// or lands in an interval that holds another QTL (the prior rules it out).
int RjSampler::ProposePoint(int from, bool* long_range) {
  *long_range = priors_.long_range_moves && random_.Uniform() < kLongRangeShare;
  int target;
  if (*long_range) {
    target = random_.Index(points_);
  } else {
    const int step = random_.Index(2 * kLocalStepCm);
    target = from + (step < kLocalStepCm ? step - kLocalStepCm : step - kLocalStepCm + 1);
    const GridPoint& at = data_.grid[from];
    if (target < at.first || target > at.last) return -1;
  }
  if (target == from) return -1;
  const bool same_interval = IntervalOf(target) == IntervalOf(from);
  return !same_interval && taken_[IntervalOf(target)] != 0 ? -1 : target;
}

// One QTL: a Metropolis-Hastings move of its grid point with its genotypes
// summed out (the proposal is symmetric, so the ratio is that of the
// likelihoods given the other parameters), then its genotypes drawn from
// their full conditional at the point kept, then its effects.
void RjSampler::UpdateQtl(int j) {
  if (class_count_ == 2) {
    UpdateQtlOf<2>(j);
  } else {
    UpdateQtlOf<3>(j);
  }
}

// kCount: the number of genotype classes of the cross, so that the loops
// over the classes unroll.
template <int kCount>
void RjSampler::UpdateQtlOf(int j) {
  std::uint8_t* genotypes = GenotypesOf(j);
  double c[kClasses];
  Contributions(effects_[j], c);
  // The log weight of class g for a residual e without the QTL is
  // e c_g / s2 - c_g^2 / (2 s2), up to a term common to the classes.
  double slope[kCount];
  double offset[kCount];
  for (int m = 0; m < kCount; ++m) {
    slope[m] = c[classes_[m]] / variance_;
    offset[m] = 0.5 * c[classes_[m]] * c[classes_[m]] / variance_;
  }
  bool long_range = false;
  const int target = ProposePoint(point_[j], &long_range);
  MoveCount& count = long_range ? counts_.long_shift : counts_.local_shift;
  ++count.proposed;
  const float* here = data_.ProbabilitiesAt(point_[j]);
  const float* there = target >= 0 ? data_.ProbabilitiesAt(target) : nullptr;

  // Pass 1: the residuals without the QTL, the class weights relative to the
  // likeliest class and the likelihood ratio of the proposed point.
  double log_ratio = 0.0;
  double run = 1.0;
  for (int i = 0; i < n_; ++i) {
    const double e = residual_[i] + c[genotypes[i]];
    without_[i] = e;
    double u[kCount];
    int top = 0;
    for (int m = 0; m < kCount; ++m) {
      u[m] = e * slope[m] - offset[m];
      if (u[m] > u[top]) top = m;
    }
    double* w = &weights_[static_cast<std::size_t>(i) * kClasses];
    for (int m = 0; m < kCount; ++m) {
      w[m] = m == top ? 1.0 : std::exp(std::max(u[m] - u[top], kLowestLogWeight));
    }
    if (there == nullptr) continue;
    const float* p_here = here + static_cast<std::size_t>(i) * kClasses;
    const float* p_there = there + static_cast<std::size_t>(i) * kClasses;
    double old_sum = 0.0;
    double new_sum = 0.0;
    for (int m = 0; m < kCount; ++m) {
      old_sum += p_here[classes_[m]] * w[m];
      new_sum += p_there[classes_[m]] * w[m];
    }
    run *= new_sum / old_sum;
    if (i % kRatioRun == kRatioRun - 1) {
      log_ratio += std::log(run);
      run = 1.0;
    }
  }
  if (there != nullptr) {
    log_ratio += std::log(run);
    if (std::log(random_.Uniform()) < log_ratio) {
      ++count.accepted;
      Free(point_[j]);
      Take(target);
      point_[j] = target;
      here = there;
    }
  }

  // Pass 2: the genotypes from their full conditional at the point kept.
  double counts[kClasses] = {};
  double sums[kClasses] = {};
  for (int i = 0; i < n_; ++i) {
    const double* w = &weights_[static_cast<std::size_t>(i) * kClasses];
    const float* p = here + static_cast<std::size_t>(i) * kClasses;
    double weight[kCount];
    double total = 0.0;
    for (int m = 0; m < kCount; ++m) {
      weight[m] = p[classes_[m]] * w[m];
      total += weight[m];
    }
    double left = random_.Uniform() * total;
    int g = classes_[kCount - 1];
    for (int m = 0; m < kCount - 1; ++m) {
      left -= weight[m];
      if (left < 0.0) {
        g = classes_[m];
        break;
      }
    }
    genotypes[i] = static_cast<std::uint8_t>(g);
    counts[g] += 1.0;
    sums[g] += without_[i];
  }

  // Pass 3: the effects, and the residuals with them.
  const EffectConditional conditional(columns_, counts, sums, variance_);
  conditional.Draw(random_, effects_[j].data());
  Contributions(effects_[j], c);
  for (int i = 0; i < n_; ++i) residual_[i] = without_[i] - c[genotypes[i]];
}

// mu | rest ~ N with precision n / s2 + 1 / v0.
void RjSampler::UpdateMean() {
  double sum = 0.0;
  for (const double r : residual_) sum += r;
  const double precision = n_ / variance_ + 1.0 / priors_.mean_variance;
  const double centre =
      ((sum + n_ * mean_) / variance_ + priors_.mean_mean / priors_.mean_variance) / precision;
  const double next = centre + random_.Normal() / std::sqrt(precision);
  const double shift = next - mean_;
  for (double& r : residual_) r -= shift;
  mean_ = next;
}

// s2 | rest ~ inverse gamma (shape + n / 2, scale + RSS / 2).
void RjSampler::UpdateVariance() {
  double squares = 0.0;
  for (const double r : residual_) squares += r * r;
  const double shape = priors_.variance_shape + 0.5 * n_;
  const double scale = priors_.variance_scale + 0.5 * squares;
  variance_ = scale / random_.Gamma(shape);
}

void RjSampler::RecomputeResiduals() {
  for (int i = 0; i < n_; ++i) {
    residual_[i] = data_.values[i] - mean_;
  }
  for (int j = 0; j < k_; ++j) {
    double c[kClasses];
    Contributions(effects_[j], c);
    const std::uint8_t* genotypes = GenotypesOf(j);
    for (int i = 0; i < n_; ++i) residual_[i] -= c[genotypes[i]];
  }
}

}  // namespace bayesian
