/*
 * Fits the two models of the category search: a marker model whose thresholds and effects move
 * together, and a QTL model whose thresholds stay fixed while the effects move. The marker fit
 * builds its own genotype configurations and climbs a log-likelihood with MarkerPass. The QTL fits
 * read work.configurations, which must match the model beforehand, and minimise a negative value
 * through the shared work.fitter. Both write the parameters and m_value into the model in place,
 * so the parameters present at the call are the starting point, except for the thresholds that the
 * QTL fits reset.
 */
#include "analyses/category/category_mim_fit.h"

#include <algorithm>
#include <cmath>

#include "analyses/category/cholesky_lower_inverse.h"

namespace {

constexpr double kMarkerLogisticLimit = 50.0;
constexpr double kMarkerLogisticFloor = 2e-22;
constexpr double kZeroForDerivatives = 1e-25;
constexpr double kSmallestCategoryProbability = 1e-50;
constexpr double kShortestMarkerStep = 2e-6;
constexpr double kMarkerTolerance = 1e-8;
constexpr ProbabilityFloor kFallbackFloor{kSmallestCategoryProbability,
                                          kSmallestCategoryProbability};
constexpr double kFallbackTolerance = 1e-5;
// V is a sum of -ln p terms and so not negative; this start keeps the first pass from passing the
// change test and ending the search at once.
constexpr double kFallbackStart = -9999.0;
constexpr int kCoordinateMoves = 50;
constexpr double kSmallestMove = 1e-6;
constexpr double kSmallestCoordinateGain = 0.0002;
// The factor is halved from 1, so six shorter moves down to 0.015625 are tried and the seventh
// halving, 0.0078125, gives up.
constexpr double kGiveUpFactor = 0.01;

// F(u) = 1 - 1 / (e^u + 1) of the marker model: 1 above 50, 2e-22 below -50.
double MarkerLogistic(double u) {
  // Between about -37 and -50, e^u + 1 rounds to 1 and the formula returns exactly 0, which
  // MarkerPass replaces before it needs derivatives.
  if (u > kMarkerLogisticLimit) return 1.0;
  if (u < -kMarkerLogisticLimit) return kMarkerLogisticFloor;
  return 1.0 - 1.0 / (std::exp(u) + 1.0);
}

double InnerProduct(const double* x, const double* y, int n) {
  double s = 0.0;
  for (int j = 0; j < n; ++j) s += x[j] * y[j];
  return s;
}

std::size_t RowEntry(int individual, int count, int index) {
  return static_cast<std::size_t>(individual) * count + index;
}

// Lists each individual's possible genotype combinations as weighted covariate rows. Known markers
// have one coded value, unknown ones are enumerated: two unknown markers with three classes give
// up to 3 x 3 = 9 rows. Individuals are added in order, so index i here is also index i in
// data.m_categories.
void BuildMarkerConfigurations(const CCategoryData& data, const CCategoryDesign& design,
                               const CCategoryModel& model, CategoryMimWork& work) {
  const int q = model.m_qtlCount;
  const int k = design.m_effectsPerQtl;
  const int markers = design.m_markerCount;
  CategoryConfigurations& configurations = work.markerConfigurations;
  configurations.Reset(0, k * q);
  std::vector<int> slots;  // the model QTL whose marker is unknown
  std::vector<int> genotypes;
  slots.reserve(q);
  genotypes.reserve(q);
  for (int i = 0; i < design.m_individuals; ++i) {
    slots.clear();
    work.probabilities.clear();
    for (int j = 0; j < q; ++j) {
      const int m = model.m_markers[j];
      if (data.m_unknown[RowEntry(i, markers, m)] == 0) continue;
      slots.push_back(j);
      work.probabilities.push_back(
          &data.m_markerProbabilities[RowEntry(i, markers, m) * design.Classes()]);
    }
    const int unknown = static_cast<int>(slots.size());
    work.enumerator.Enumerate(unknown, design.Classes(), work.probabilities.data(),
                              ConfigurationChoice::kAllUpTo256);
    genotypes.resize(unknown);
    for (int c = 0; c < work.enumerator.Count(); ++c) {
      const int l = configurations.Add(work.enumerator.Weight(c));
      double* x = configurations.Covariates(l);
      for (int j = 0; j < q; ++j) {
        std::copy_n(&data.m_coded[RowEntry(i, markers, model.m_markers[j]) * k], k, x + k * j);
      }
      work.enumerator.Genotypes(c, genotypes.data());
      // Overwrites the coded values just copied for the unknown markers with those of this
      // combination; slots maps the s-th unknown marker back to its QTL.
      for (int s = 0; s < unknown; ++s) CodeGenotype(genotypes[s], k, x + k * slots[s]);
    }
    configurations.CloseIndividual();
  }
}

// The marker model's log-likelihood at `parameters`; with `derivatives`
// also its score and information (upper triangle) in the work arrays.
double MarkerPass(const CCategoryData& data, const CCategoryDesign& design,
                  const double* parameters, CategoryMimWork& work, bool derivatives) {
  const CategoryConfigurations& configurations = work.markerConfigurations;
  const int categories = design.m_categoryCount;
  const int thresholds = categories - 1;
  const int effects = configurations.CovariateCount();
  const int p = thresholds + effects;
  const double* beta = parameters + thresholds;
  double* g = work.gradient.data();
  double* info = work.information.data();
  if (derivatives) {
    std::fill_n(g, p, 0.0);
    std::fill_n(info, static_cast<std::size_t>(p) * p, 0.0);
  }
  double* f = work.cumulative.data();
  double* prob = work.category.data();
  double logLikelihood = 0.0;
  for (int i = 0; i < configurations.Individuals(); ++i) {
    const int c = data.m_categories[i];
    double likelihood = 0.0;
    for (int l = configurations.First(i); l < configurations.First(i + 1); ++l) {
      const double w = configurations.Weight(l);
      const double* x = configurations.Covariates(l);
      const double eta = InnerProduct(x, beta, effects);
      for (int j = 0; j < thresholds; ++j) f[j] = MarkerLogistic(parameters[j] + eta);
      // The cumulative probability of the last category is 1, so the loops below need no special
      // case for it; this is why the array has one entry more than there are thresholds.
      f[thresholds] = 1.0;
      for (int j = 0; j < categories; ++j) {
        double pj = j == 0 ? f[0] : f[j] - f[j - 1];
        // prob[j] is a divisor in the score and information, so an exact zero, from two equal
        // cumulatives, is raised first. The clamp also catches negative differences from
        // thresholds out of order and keeps the logarithm finite.
        if (derivatives && pj == 0.0) pj = kZeroForDerivatives;
        prob[j] = std::clamp(pj, kSmallestCategoryProbability, 1.0);
      }
      likelihood += w * prob[c];
      if (!derivatives) continue;
      for (int j = 0; j < thresholds; ++j) {
        if (f[j] == 0.0) f[j] = kZeroForDerivatives;
      }
      const auto h = [&](int j) { return f[j] * (1.0 - f[j]); };
      // Derivative of ln prob[j] with respect to eta, in the short form that needs no division.
      // For cumulatives 0.2 and 0.7 it is 1 - 0.7 - 0.2 = 0.1, the same as (0.21 - 0.16) / 0.5
      // from h.
      const auto slope = [&](int j) { return j == 0 ? 1.0 - f[0] : 1.0 - f[j] - f[j - 1]; };
      double etaInformation = 0.0;
      for (int j = 0; j < categories; ++j) etaInformation += slope(j) * slope(j) * prob[j];
      // Score of the thresholds and the effects.
      if (thresholds > 0) {
        // A threshold bounds the categories on both sides of it, so an inner category adds to two
        // score entries and an outer one to a single entry, where h / prob cancels to 1 - f or f.
        if (c == 0) {
          g[0] += w * (1.0 - f[0]);
        } else if (c == thresholds) {
          g[thresholds - 1] -= w * f[thresholds - 1];
        } else {
          g[c - 1] -= w * h(c - 1) / prob[c];
          g[c] += w * h(c) / prob[c];
        }
      }
      const double slopeC = slope(c);
      for (int a = 0; a < effects; ++a) g[thresholds + a] += w * slopeC * x[a];
      // Expected information, upper triangle.
      for (int j = 0; j < thresholds; ++j) {
        const double hj = h(j);
        info[RowEntry(j, p, j)] += (1.0 / prob[j] + 1.0 / prob[j + 1]) * w * hj * hj;
        if (j > 0) info[RowEntry(j - 1, p, j)] -= w * h(j - 1) * hj / prob[j];
        // Equals hj times slope(j) - slope(j + 1), because that difference is f[j + 1] - f[j - 1],
        // the two probabilities next to threshold j.
        const double mj = hj * (prob[j] + prob[j + 1]);
        for (int a = 0; a < effects; ++a) info[RowEntry(j, p, thresholds + a)] += x[a] * w * mj;
      }
      for (int a = 0; a < effects; ++a) {
        const double wa = x[a] * w * etaInformation;
        for (int b = a; b < effects; ++b)
          info[RowEntry(thresholds + a, p, thresholds + b)] += wa * x[b];
      }
    }
    logLikelihood += std::log(likelihood);
  }
  return logLikelihood;
}

void PrepareMarkerWork(int p, int categories, CategoryMimWork& work) {
  work.gradient.resize(std::max(p, 1));
  work.information.resize(static_cast<std::size_t>(std::max(p, 1)) * std::max(p, 1));
  work.rows.resize(p);
  // The row pointers lead into work.information, so they are set after its resize, which may move
  // the memory. Factoring through them overwrites the information matrix.
  for (int j = 0; j < p; ++j) work.rows[j] = &work.information[RowEntry(j, p, 0)];
  work.diagonal.resize(p);
  work.direction.resize(p);
  work.scratch.resize(p);
  work.start.resize(p);
  work.cumulative.resize(categories);
  work.category.resize(categories);
}

// Holds pointers into data, model and work, not copies: it is valid as long as none of those
// vectors is reallocated.
CategoryMixture QtlMixture(const CCategoryData& data, const CCategoryDesign& design,
                           const CCategoryModel& model, const CategoryMimWork& work) {
  return {design.m_categoryCount, data.m_categories.data(), model.m_parameters.data(),
          &work.configurations};
}

// Runs the fallback when the Newton fit finds no direction.
class FallbackOnIndefinite : public NonPositiveDefiniteHandler {
 public:
  FallbackOnIndefinite(const CCategoryData& data, const CCategoryDesign& design,
                       CCategoryModel& model, CategoryMimWork& work)
      : data_(data), design_(design), model_(model), work_(work) {}
  // The argument can be ignored because the fallback reaches the same effects through model_. Its
  // passes use work_.fitter, the object whose Fit is calling, and replace the gradient and
  // information held there.
  void Handle(double*) override { FitQtlModelFallback(data_, design_, model_, work_); }

 private:
  const CCategoryData& data_;
  const CCategoryDesign& design_;
  CCategoryModel& model_;
  CategoryMimWork& work_;
};

// The one-dimensional search of the fallback on effect u within +-bound.
class CoordinateSearch {
 public:
  CoordinateSearch(const CategoryMixture& mixture, double* effects, CategoryEffectFitter& fitter)
      : mixture_(mixture), effects_(effects), fitter_(fitter) {}

  // Minimises V along one effect: the first move is a Newton step, the later ones use the change
  // of the gradient between the last two points. The bound must not be negative, since std::clamp
  // needs its lower limit first.
  void Run(int u, double bound) {
    u_ = u;
    double current = effects_[u];
    double value = Evaluate(current);
    double gradient = gradient_;
    double curvature = curvature_;
    double previous = 0.0;
    double previousGradient = 0.0;
    for (int move = 0; move < kCoordinateMoves && gradient != 0.0; ++move) {
      double step = 0.0;
      if (move == 0) {
        // Written as a negation so that a NaN curvature ends the search too.
        if (!(curvature > 0.0)) break;
        step = -gradient / curvature;  // Newton
      } else {
        if (gradient == previousGradient) break;
        // With gradient -4 at 0 and -1 at 1, the step from 1 is (0 - 1) * -1 / (-1 + 4) = 0.33,
        // where a straight line through both gradients reaches zero.
        step = (previous - current) * gradient / (gradient - previousGradient);  // secant
      }
      // The target is clamped, not the step: from 0.9 with step 0.4 and bound 1, delta is 0.1.
      const double delta = std::clamp(current + step, -bound, bound) - current;
      if (std::fabs(delta) < kSmallestMove) break;
      double factor = 1.0;
      double trialValue = Evaluate(current + delta);
      while (trialValue > value) {
        factor *= 0.5;
        if (factor <= kGiveUpFactor) {  // the move is given up, and the search ends
          // Evaluate left the rejected trial value in the array, so the last accepted one is put
          // back.
          effects_[u] = current;
          return;
        }
        trialValue = Evaluate(current + factor * delta);
      }
      const double gain = value - trialValue;
      previous = current;
      previousGradient = gradient;
      current += factor * delta;
      value = trialValue;
      gradient = gradient_;
      curvature = curvature_;
      if (gain <= kSmallestCoordinateGain) break;
    }
    effects_[u] = current;
  }

 private:
  // Leaves the effect at the tried value and stores the derivatives there, so after an accepted
  // trial gradient_ and curvature_ belong to the new point.
  double Evaluate(double at) {
    effects_[u_] = at;
    const double value = fitter_.Pass(mixture_, effects_, kFallbackFloor, u_);
    gradient_ = fitter_.Gradient()[0];
    curvature_ = fitter_.Information()[0];
    return value;
  }

  const CategoryMixture& mixture_;
  double* effects_;
  CategoryEffectFitter& fitter_;
  int u_ = 0;
  double gradient_ = 0.0;
  double curvature_ = 0.0;
};

}  // namespace

MarkerFitResult FitMarkerModel(const CCategoryData& data, const CCategoryDesign& design,
                               CCategoryModel& model, CategoryMimWork& work) {
  BuildMarkerConfigurations(data, design, model, work);
  const int p = design.m_categoryCount - 1 + work.markerConfigurations.CovariateCount();
  // resize keeps the values already present and sets new entries to zero, so a fit continues from
  // the parameters the model holds.
  model.m_parameters.resize(p);
  PrepareMarkerWork(p, design.m_categoryCount, work);
  double* parameters = model.m_parameters.data();
  for (int iteration = 1;; ++iteration) {
    std::copy_n(parameters, p, work.start.begin());
    const double startValue = MarkerPass(data, design, parameters, work, true);
    // The factor replaces the information matrix in place; the trial passes below ask for no
    // derivatives and so leave it and the gradient alone.
    if (CholeskyLowerInverse(work.rows.data(), p, work.diagonal.data()) == 0) {
      model.m_value = startValue;
      return {iteration, CategoryFitStatus::kNotPositiveDefinite};
    }
    SolveWithLowerInverse(work.rows.data(), p, work.gradient.data(), work.direction.data(),
                          work.scratch.data());
    const double gd = InnerProduct(work.gradient.data(), work.direction.data(), p);
    double trialValue = 0.0;
    for (double s = 1.0;; s *= 0.8) {
      // 0.8^58 is 2.4e-6 and 0.8^59 is 1.9e-6, so 59 step lengths are tried before the start is
      // restored.
      if (s <= kShortestMarkerStep) {
        std::copy_n(work.start.begin(), p, parameters);
        model.m_value = startValue;
        return {iteration, CategoryFitStatus::kConverged};
      }
      for (int j = 0; j < p; ++j) parameters[j] = work.start[j] + s * work.direction[j];
      trialValue = MarkerPass(data, design, parameters, work, false);
      if (trialValue >= startValue) break;
    }
    // The parameters keep the accepted step while m_value is the start's. A gd of 1e-6 at a
    // log-likelihood of -120 gives 8.3e-9 and ends the fit. Testing this before the iteration
    // limit lets a fit that settles in its last iteration count as converged.
    if (gd / (std::fabs(startValue) + 1e-6) <= kMarkerTolerance ||
        trialValue - startValue < kMarkerTolerance) {
      model.m_value = startValue;
      return {iteration, CategoryFitStatus::kConverged};
    }
    if (iteration == kMarkerFitIterations) {
      model.m_value = trialValue;
      return {iteration, CategoryFitStatus::kIterationLimit};
    }
  }
}

CategoryFitResult FitQtlModel(const CCategoryData& data, const CCategoryDesign& design,
                              CCategoryModel& model, CategoryMimWork& work) {
  ResetCategoryThresholds(design, model);
  FallbackOnIndefinite fallback(data, design, model, work);
  const CategoryFitResult result =
      work.fitter.Fit(QtlMixture(data, design, model, work), model.Effects(design), &fallback);
  // Replaces the value that the fallback stored if it ran within Fit.
  model.m_value = result.value;
  return result;
}

double FitQtlModelFallback(const CCategoryData& data, const CCategoryDesign& design,
                           CCategoryModel& model, CategoryMimWork& work) {
  ResetCategoryThresholds(design, model);
  const CategoryMixture mixture = QtlMixture(data, design, model, work);
  double* effects = model.Effects(design);
  const int count = work.configurations.CovariateCount();
  // The factor shrinks towards 1 as QTL are added: 1.5 for one QTL, 1.2 for four.
  const double scale = (1.0 / (model.m_qtlCount + 1) + 1.0) * design.m_effectBound;
  CoordinateSearch search(mixture, effects, work.fitter);
  double previous = kFallbackStart;
  for (int pass = 0; pass <= design.m_fallbackPasses; ++pass) {
    const double value = work.fitter.Pass(mixture, effects, kFallbackFloor);
    if (std::fabs(value - previous) < kFallbackTolerance) break;
    previous = value;
    for (int u = 0; u < count; ++u) {
      // Recomputed for each effect because the earlier ones have just moved. With scale 2.4 and
      // one other effect of 2, the bound is sqrt(5.76 - 4) = 1.33; fabs keeps the root defined
      // when the others exceed the scale.
      const double others = InnerProduct(effects, effects, count) - effects[u] * effects[u];
      search.Run(u, std::sqrt(std::fabs(scale * scale - others)));
    }
  }
  // The passes return V, which is not the mixture log-likelihood, so the result is evaluated
  // afresh at the final effects.
  model.m_value = -MixtureLogLikelihood(mixture, effects, kFallbackFloor);
  return model.m_value;
}

double FitQtlModelByMethod(const CCategoryData& data, const CCategoryDesign& design,
                           CCategoryModel& model, CategoryMimWork& work) {
  if (design.m_fitMethod == 1) return FitQtlModelFallback(data, design, model, work);
  return FitQtlModel(data, design, model, work).value;
}
