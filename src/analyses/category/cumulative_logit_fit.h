#pragma once
// The cumulative-logit (proportional-odds) mixture model of an ordinal trait
// and the fit of its effects with the thresholds held fixed.
//
// An individual of category y carries configuration l with prior weight
// pi(l) and effect covariates x(l). With thresholds theta(0) < ... <
// theta(C-2) and effects beta, the probability of its category is
//   P(l) = F(theta(y) - x(l)'beta) - F(theta(y-1) - x(l)'beta),
// F the logistic function, the first term 1 for the last category and the
// second 0 for the first. The fit maximises the mixture likelihood by
// Newton steps on the expected complete-data value
//   V = -sum over individuals i and configurations l of w(i,l) ln P(i,l),
// w the posterior weights pi P / L(i), L(i) = sum over l of pi P, and
// returns the negative mixture log-likelihood -sum over i of ln L(i) at
// the fitted effects: >= 0, smaller is better, and 2 |value1 - value2| is
// the likelihood ratio of two models. (V itself is no likelihood: it falls
// below the negative log-likelihood by the divergence of the posteriors
// from the priors, which grows between markers.)

#include <vector>

#include "analyses/category/category_configurations.h"

// F(t) = 1 / (1 + e^-t); 1 for t >= 50 and 0 for t <= -50.
double CumulativeLogistic(double t);

// The thresholds of the category proportions: theta(c) = ln(1 / (1 - F(c))
// - 1) for c = 0 .. C-2, F(c) the share of individuals in categories 0 .. c.
// Returns false, writing nothing, when a category has no individual (its
// threshold would be infinite).
bool CategoryThresholds(const int* counts, int categoryCount, double* thresholds);

// The value of the model without QTL: |sum over categories of n(c) ln(n(c)/n)|.
double NullCategoryValue(const int* counts, int categoryCount);

// How a fit ended. Only kConverged is a fit that ran to its end; the others
// leave the effects where they stopped, with the value of those effects.
enum class CategoryFitStatus {
  kConverged,
  kIterationLimit,       // still improving after kMaxFitIterations iterations
  kNotPositiveDefinite,  // the effects' information matrix gave no direction
  kEmptyCategory,        // a category has no individual: nothing fitted
  kInvalidModel,         // a QTL off its chromosome's markers, or too many effects
};

struct CategoryFitResult {
  double value = 0.0;  // the negative mixture log-likelihood
  CategoryFitStatus status = CategoryFitStatus::kConverged;
  bool ok() const { return status == CategoryFitStatus::kConverged; }
};

inline constexpr int kMaxFitIterations = 200;

// What a fit reads: the individuals' categories (one per individual of the
// configurations), the fixed thresholds and the configurations, whose
// covariates are those of the effects.
struct CategoryMixture {
  int categoryCount = 0;
  const int* categories = nullptr;
  const double* thresholds = nullptr;
  const CategoryConfigurations* configurations = nullptr;
};

// A category probability at or below `limit` becomes `value`, so that its
// logarithm stays finite.
struct ProbabilityFloor {
  double limit;
  double value;
};
inline constexpr ProbabilityFloor kNewtonFloor{2e-22, 1.92875e-22};

// The mixture log-likelihood at `effects`: the sum over individuals of
// ln(sum over configurations of pi(l) P(l)), each P floored as `floor` says;
// never positive.
double MixtureLogLikelihood(const CategoryMixture& mixture, const double* effects,
                            ProbabilityFloor floor);

// What a fit does when the information matrix is not positive definite; the
// handler moves the effects by another method, and the fit goes on.
class NonPositiveDefiniteHandler {
 public:
  virtual ~NonPositiveDefiniteHandler() = default;
  virtual void Handle(double* effects) = 0;
};

// The Newton fit of the effects. It keeps its scratch storage from fit to
// fit, so that a search of many fits allocates only while its models grow.
class CategoryEffectFitter {
 public:
  // Fits the effects (in and out) with the thresholds fixed:
  // 1. Each iteration computes the posteriors, V, the gradient g and the
  //    information A of V in the effects. An iteration whose V is larger
  //    than the previous one's ends the fit with the previous effects and V.
  // 2. u = A^-1 g; the step s is the step factor E (1 at the start), or
  //    E x 50 / |u| when |u| >= 50; s <= 0.0002 ends the fit.
  // 3. The effects move by -s u when V, recomputed with the posteriors held,
  //    does not grow (then E = min(1.25 E, 1)); otherwise E shrinks by 0.8
  //    and s = E until it is accepted, or E <= 0.0002 ends the fit with the
  //    effects of the iteration.
  // 4. A gain below 0.0001 ends the fit.
  // A matrix A that is not positive definite ends the fit (kConverged when
  // the last accepted step gained less than 0.0001, else
  // kNotPositiveDefinite), unless a handler is given: the handler then moves
  // the effects, E is set back to 1 and the next iteration starts; a second
  // such iteration in a row that gained less than 0.0001 ends the fit.
  // The result's value is the negative mixture log-likelihood at the
  // effects the fit ends with.
  CategoryFitResult Fit(const CategoryMixture& mixture, double* effects,
                        NonPositiveDefiniteHandler* handler = nullptr);

  // One pass over every configuration at `effects`: posteriors, V, and the
  // gradient and information of V in every effect (coordinate < 0) or in
  // one effect only (its gradient in Gradient()[0], its information in
  // Information()[0]). Returns V.
  double Pass(const CategoryMixture& mixture, const double* effects, ProbabilityFloor floor,
              int coordinate = -1);

  // V at `effects` with the posteriors of the last pass held fixed.
  double ValueWithFixedPosteriors(const CategoryMixture& mixture, const double* effects,
                                  ProbabilityFloor floor) const;

  const double* Gradient() const { return gradient_.data(); }
  const double* Information() const { return information_.data(); }

 private:
  // The iterations of Fit; how they ended.
  CategoryFitStatus Iterate(const CategoryMixture& mixture, double* effects,
                            NonPositiveDefiniteHandler* handler);
  void Prepare(const CategoryMixture& mixture);
  // u = A^-1 g; false when A is not positive definite.
  bool NewtonDirection(int effects);

  std::vector<double> posterior_;  // [configuration]
  std::vector<double> upper_;      // per configuration of one individual
  std::vector<double> lower_;
  std::vector<double> probability_;
  std::vector<double> gradient_;     // [effect]
  std::vector<double> information_;  // [effect * effects + effect]
  std::vector<double*> rows_;
  std::vector<double> diagonal_;
  std::vector<double> direction_;
  std::vector<double> work_;
  std::vector<double> saved_;
  std::vector<double> trial_;
};
