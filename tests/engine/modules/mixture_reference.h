#pragma once
// An independent maximum-likelihood fit of a multivariate normal mixture with
// QTL-genotype components, for checking the multi-trait scan's fits.
//
// Individual i has prior probabilities of its QTL genotype classes; trait
// vector y_i is normal with mean B' x_i + (shift of its class) and one
// covariance matrix for all. The classes are given as rows of effect
// regressors: F2 crosses QQ (2, 0), Qq (1, 1), qq (0, 0) over (a, d); two-class
// crosses (1) and (0) over (a). The EM algorithm fits all mean coefficients
// jointly by weighted least squares (the same regressors for every trait) and
// the covariance from the weighted residuals.

#include <vector>

namespace engine::testing {

struct MixtureData {
  int n = 0;
  int t = 0;
  std::vector<std::vector<double>> y;              // [trait][individual]
  std::vector<std::vector<double>> covariates;     // [individual][column]: background design
  std::vector<std::vector<double>> priors;         // [individual][class]
  std::vector<std::vector<double>> class_effects;  // [class][effect]: effect regressors
};

struct MixtureFitResult {
  double null_likelihood = 0.0;  // background model, without the constant of the density
  double likelihood = 0.0;       // mixture model
  std::vector<std::vector<double>> effects;  // [trait][effect]
  double ratio() const { return 2.0 * (likelihood - null_likelihood); }
};

MixtureFitResult fit_mixture_reference(const MixtureData& data);

// The log-likelihood of the mixture, without the constant of the density, at
// given parameters: the traits' residuals outside the QTL
// ([trait][individual]: the trait values less their background means), the
// effects of every trait ([trait][effect], over the class regressors) and the
// residual covariance. The traits are those of the residuals.
double mixture_log_likelihood(const MixtureData& data,
                              const std::vector<std::vector<double>>& residuals,
                              const std::vector<std::vector<double>>& effects,
                              const std::vector<std::vector<double>>& covariance);

// Determinant and inverse of a small dense matrix by Gauss-Jordan elimination.
double dense_det_inverse(std::vector<std::vector<double>> a, std::vector<std::vector<double>>& inv);

}  // namespace engine::testing
