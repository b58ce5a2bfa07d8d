#include "analyses/multi_location/multi_location_fit.h"

#include <algorithm>
#include <cmath>

#include "analyses/multi_location/em_fallback.h"
#include "analyses/multi_location/matrix_routines.h"
#include "analyses/multi_location/mixture_likelihood.h"
#include "analyses/multi_location/multi_location_model.h"
#include "analyses/multi_location/score_and_information.h"
#include "foundation/format_text.h"

namespace multi_location {

namespace {

constexpr int kEmFallbackIterations = 5;
// A step scale below this cannot move the estimates: the fit ends.
constexpr double kSmallestScale = 1e-10;

bool Converged(double next, double previous, double tolerance) {
  if (std::fabs(previous) <= 1.0) return std::fabs(next - previous) < tolerance;
  return std::fabs((next - previous) / previous) < tolerance;
}

class Fit {
 public:
  Fit(std::span<LocationCross> crosses, const std::vector<int>& include, double tolerance,
      int maxIterations, std::ostream& report)
      : crosses_(crosses),
        include_(include),
        tolerance_(tolerance),
        maxIterations_(maxIterations),
        report_(report),
        work_(crosses.size()),
        information_(crosses.size()),
        inverse_(crosses.size()),
        candidateInformation_(crosses.size()),
        step_(crosses.size()),
        candidate_(crosses.size()) {
    for (size_t c = 0; c < crosses.size(); ++c) {
      work_[c].layout = ParameterLayout(crosses[c].locations, crosses[c].effects, include);
    }
  }

  FitOutcome Run();

 private:
  enum class Step { kTaken, kStop };
  enum class Information { kInverted, kPrecisionNotPositive, kSingular };

  double EStep();
  Step NewtonStep();
  Information InvertInformation();
  bool TakeCandidates();
  bool StepKeepsInformationPositive(size_t c);
  bool EmFallback();
  void ZeroExcludedEffects();

  std::span<LocationCross> crosses_;
  const std::vector<int>& include_;
  double tolerance_;
  int maxIterations_;
  std::ostream& report_;
  std::vector<NewtonWork> work_;
  std::vector<OneBasedMatrix> information_;
  std::vector<OneBasedMatrix> inverse_;
  std::vector<OneBasedMatrix> candidateInformation_;
  std::vector<std::vector<double>> step_;  // H^-1 g, [1..P]
  std::vector<CrossParameters> candidate_;
  OneBasedMatrix check_;
  double scale_ = 1.0;
  double logL_ = 0.0;
  int iteration_ = 0;  // restarts at 0 with the EM steps
  int total_ = 0;      // every iteration of the fit
};

FitOutcome Fit::Run() {
  ZeroExcludedEffects();
  double next = EStep();
  for (;;) {
    if ((iteration_ >= 2 && Converged(next, logL_, tolerance_)) || iteration_ >= maxIterations_ ||
        total_ >= maxIterations_) {
      break;
    }
    ++iteration_;
    ++total_;
    report_ << FormatText("ktime = %d  ts = %12.6f  scale = %5.3f\n", iteration_, next, scale_);
    logL_ = next;
    if (NewtonStep() == Step::kStop) {
      next = logL_;
      break;
    }
    next = EStep();
  }
  logL_ = next;
  for (LocationCross& cross : crosses_) ComputeSummarySums(cross);
  report_ << FormatText("ktime = %d  ts = %12.6f\n", iteration_, logL_);
  return {logL_, iteration_};
}

double Fit::EStep() {
  double sum = 0.0;
  for (LocationCross& cross : crosses_) sum += MixtureEStep(cross);
  return sum;
}

void Fit::ZeroExcludedEffects() {
  for (LocationCross& cross : crosses_) {
    for (int e = 1; e <= cross.effects; ++e) {
      if (include_[static_cast<size_t>(e - 1)] != kExcluded) continue;
      for (int l = 1; l <= cross.locations; ++l) cross.theta.b[l][e] = 0.0;
    }
  }
}

Fit::Step Fit::NewtonStep() {
  for (;;) {
    // Gradient and information at the current parameters; a precision
    // matrix without a positive determinant is mended by EM steps first.
    const Information information = InvertInformation();
    if (information == Information::kSingular) return Step::kStop;
    if (information == Information::kPrecisionNotPositive) {
      if (!EmFallback()) return Step::kStop;
      continue;
    }
    scale_ = std::min(1.0, 1.25 * scale_);
    for (;;) {
      if (!TakeCandidates()) break;  // to the EM steps
      bool stable = true;
      for (size_t c = 0; c < crosses_.size() && stable; ++c) stable = StepKeepsInformationPositive(c);
      if (stable) {
        for (size_t c = 0; c < crosses_.size(); ++c) crosses_[c].theta = candidate_[c];
        return Step::kTaken;
      }
      scale_ *= 0.8;
      if (scale_ < kSmallestScale) return Step::kStop;
    }
    if (!EmFallback()) return Step::kStop;
  }
}

// The gradients, the information matrices, their inverses and the Newton
// directions H^-1 g of the crosses.
Fit::Information Fit::InvertInformation() {
  for (size_t c = 0; c < crosses_.size(); ++c) {
    const LocationCross& cross = crosses_[c];
    NewtonWork& work = work_[c];
    if (!ScoreAndInformation(cross, cross.theta, InformationMode::kScoreAndInformation, work,
                             information_[c])) {
      return Information::kPrecisionNotPositive;
    }
    const int size = work.layout.Size();
    inverse_[c] = information_[c];
    if (!LuInverse(inverse_[c], size, 1, nullptr)) return Information::kSingular;
    std::vector<double>& step = step_[c];
    step.assign(static_cast<size_t>(size) + 1, 0.0);
    for (int p = 1; p <= size; ++p) {
      double sum = 0.0;
      for (int q = 1; q <= size; ++q) sum += inverse_[c][p][q] * work.gradient[static_cast<size_t>(q)];
      step[static_cast<size_t>(p)] = sum;
    }
  }
  return Information::kInverted;
}

// The candidates theta + scale H^-1 g and their information; false when a
// candidate precision matrix has no positive determinant.
bool Fit::TakeCandidates() {
  for (size_t c = 0; c < crosses_.size(); ++c) {
    const LocationCross& cross = crosses_[c];
    CrossParameters& candidate = candidate_[c];
    candidate = cross.theta;
    const ParameterLayout& layout = work_[c].layout;
    for (int p = 1; p <= layout.Size(); ++p) {
      ParameterLayout::Value(candidate, layout[p]) += scale_ * step_[c][static_cast<size_t>(p)];
    }
    for (int l = 1; l <= cross.locations; ++l) {
      for (int m = 1; m < l; ++m) candidate.omega[l][m] = candidate.omega[m][l];
    }
    if (!ScoreAndInformation(cross, candidate, InformationMode::kInformationOnly, work_[c],
                             candidateInformation_[c])) {
      return false;
    }
  }
  return true;
}

// I - (scale / 2) H(candidate) H^-1, taken as symmetric from one triangle,
// must be positive definite.
bool Fit::StepKeepsInformationPositive(size_t c) {
  const int size = work_[c].layout.Size();
  const OneBasedMatrix& candidate = candidateInformation_[c];
  const OneBasedMatrix& inverse = inverse_[c];
  check_.Resize(size, size);
  for (int p = 1; p <= size; ++p) {
    for (int q = p; q <= size; ++q) {
      double product = 0.0;
      for (int r = 1; r <= size; ++r) product += candidate[p][r] * inverse[r][q];
      check_[p][q] = (p == q ? 1.0 : 0.0) - 0.5 * scale_ * product;
      check_[q][p] = check_[p][q];
    }
  }
  return IsPositiveDefinite(check_, size);
}

// Up to five EM iterations; the iteration count starts again from 0. False
// when the fit's iterations are used up.
bool Fit::EmFallback() {
  iteration_ = 0;
  for (;;) {
    for (LocationCross& cross : crosses_) EmUpdate(cross, include_);
    const double next = EStep();
    ++iteration_;
    ++total_;
    report_ << "\n";
    const bool done = (iteration_ >= 2 && Converged(next, logL_, tolerance_)) ||
                      iteration_ >= kEmFallbackIterations;
    if (done || total_ >= maxIterations_) {
      logL_ = next;
      return total_ < maxIterations_;
    }
    report_ << FormatText("%8d  %12.6f", iteration_, next);
    logL_ = next;
  }
}

}  // namespace

FitOutcome FitMultiLocationModel(std::span<LocationCross> crosses, const std::vector<int>& include,
                                 double tolerance, int maxIterations, std::ostream& report) {
  return Fit(crosses, include, tolerance, maxIterations, report).Run();
}

}  // namespace multi_location
