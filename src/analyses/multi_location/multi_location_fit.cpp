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
        codeInverse_(crosses.size()),
        precisionInverse_(crosses.size()),
        effectStep_(crosses.size()),
        precisionStep_(crosses.size()),
        candidate_(crosses.size()) {
    for (size_t c = 0; c < crosses.size(); ++c) {
      work_[c] = NewtonLayout(crosses[c].locations, crosses[c].effects, include);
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
  bool StepMatrixIsPositive(const OneBasedMatrix& candidate, const OneBasedMatrix& inverse);
  bool EmFallback();
  void ZeroExcludedEffects();

  std::span<LocationCross> crosses_;
  const std::vector<int>& include_;
  double tolerance_;
  int maxIterations_;
  std::ostream& report_;
  std::vector<NewtonWork> work_;
  std::vector<OneBasedMatrix> codeInverse_;       // Z^-1
  std::vector<OneBasedMatrix> precisionInverse_;  // of the precision block
  // The Newton direction H^-1 g: M Z^-1 for the means and effects, and the
  // precision block's.
  std::vector<OneBasedMatrix> effectStep_;
  std::vector<std::vector<double>> precisionStep_;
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
    // The iterations since the last EM steps decide convergence; all of
    // them count towards the maximum, so that repeated EM steps cannot
    // keep the fit going.
    if ((iteration_ >= 2 && Converged(next, logL_, tolerance_)) || total_ >= maxIterations_) break;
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
    // matrix that is not positive definite is mended by EM steps first.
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
      for (size_t c = 0; c < crosses_.size() && stable; ++c)
        stable = StepKeepsInformationPositive(c);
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

// The gradients, the information blocks, their inverses and the Newton
// directions of the crosses.
Fit::Information Fit::InvertInformation() {
  for (size_t c = 0; c < crosses_.size(); ++c) {
    const LocationCross& cross = crosses_[c];
    NewtonWork& work = work_[c];
    if (!ScoreAndInformation(cross, cross.theta, InformationMode::kScoreAndInformation, work)) {
      return Information::kPrecisionNotPositive;
    }
    const int columns = work.codeProducts.rows();
    const int precision = work.precisionInformation.rows();
    codeInverse_[c] = work.codeProducts;
    precisionInverse_[c] = work.precisionInformation;
    if (!LuInverse(codeInverse_[c], columns, 1, nullptr) ||
        !LuInverse(precisionInverse_[c], precision, 1, nullptr)) {
      return Information::kSingular;
    }
    OneBasedMatrix& effectStep = effectStep_[c];
    effectStep.Resize(cross.locations, columns);
    for (int l = 1; l <= cross.locations; ++l) {
      for (int j = 1; j <= columns; ++j) {
        double sum = 0.0;
        for (int j2 = 1; j2 <= columns; ++j2)
          sum += work.residualCodes[l][j2] * codeInverse_[c][j2][j];
        effectStep[l][j] = sum;
      }
    }
    std::vector<double>& precisionStep = precisionStep_[c];
    precisionStep.assign(static_cast<size_t>(precision) + 1, 0.0);
    for (int p = 1; p <= precision; ++p) {
      double sum = 0.0;
      for (int q = 1; q <= precision; ++q) {
        sum += precisionInverse_[c][p][q] * work.precisionGradient[static_cast<size_t>(q)];
      }
      precisionStep[static_cast<size_t>(p)] = sum;
    }
  }
  return Information::kInverted;
}

// The candidates theta + scale H^-1 g and their information; false when a
// candidate precision matrix is not positive definite.
bool Fit::TakeCandidates() {
  for (size_t c = 0; c < crosses_.size(); ++c) {
    const LocationCross& cross = crosses_[c];
    NewtonWork& work = work_[c];
    CrossParameters& candidate = candidate_[c];
    candidate = cross.theta;
    for (int l = 1; l <= cross.locations; ++l) {
      for (int j = 1; j < static_cast<int>(work.column.size()); ++j) {
        const int a = work.column[static_cast<size_t>(j)];
        double& value = a == 0 ? candidate.mu[static_cast<size_t>(l)] : candidate.b[l][a];
        value += scale_ * effectStep_[c][l][j];
      }
    }
    for (int p = 1; p < static_cast<int>(work.precisionRow.size()); ++p) {
      const int l = work.precisionRow[static_cast<size_t>(p)];
      const int m = work.precisionColumn[static_cast<size_t>(p)];
      candidate.omega[l][m] += scale_ * precisionStep_[c][static_cast<size_t>(p)];
      candidate.omega[m][l] = candidate.omega[l][m];
    }
    if (!ScoreAndInformation(cross, candidate, InformationMode::kInformationOnly, work))
      return false;
  }
  return true;
}

// I - (scale / 2) H(candidate) H^-1 must be positive definite. Block by
// block, the means and effects give (I - (scale / 2) omega(candidate)
// sigma) (x) I, so the L x L factor is tested, and the precision block is
// tested as it is.
bool Fit::StepKeepsInformationPositive(size_t c) {
  const NewtonWork& work = work_[c];
  return StepMatrixIsPositive(candidate_[c].omega, work.sigma) &&
         StepMatrixIsPositive(work.candidatePrecisionInformation, precisionInverse_[c]);
}

// I - (scale / 2) candidate inverse, taken as symmetric from its upper
// triangle, is positive definite.
bool Fit::StepMatrixIsPositive(const OneBasedMatrix& candidate, const OneBasedMatrix& inverse) {
  const int size = candidate.rows();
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
