#pragma once
// The log-likelihood of the multi-location mixture model for one cross,
// without its constant term:
//   logL = (n/2) ln det(omega) + sum over i of ln(sum over k of p[k] exp(-Q[k]/2)),
// with Q[k] = r' omega r and r = y[i] - mu - B z(k), and the posterior
// weights pi[k] = p[k] exp(-Q[k]/2) / (that sum).

#include <vector>

#include "analyses/multi_location/location_cross.h"

namespace multi_location {

// The E-step: sigma becomes the inverse of omega; returns logL and stores
// the posteriors.
double MixtureEStep(LocationCross& cross);

// Sum over individuals and components of pi z z' for a, a2 = 0..U, at
// [a * (U + 1) + a2] (z[0] = 1: the mean's column).
void WeightedCodeProducts(const LocationCross& cross, std::vector<double>& products);

// The summary sums of the cross at its parameters and posteriors.
void ComputeSummarySums(LocationCross& cross);

// The predicted phenotypes sum over k of pi[k] (mu[l] + sum over e of
// z(k)[e] b[l][e]) at location l, for individuals 1..n (at [1..n]).
std::vector<double> PredictedPhenotypes(const LocationCross& cross, int location);

// The fitted genetic value B z of a component at every location, into
// value[1..L].
inline void GeneticValues(const LocationCross& cross, const OneBasedMatrix& b, const double* z,
                          double* value) {
  for (int l = 1; l <= cross.locations; ++l) {
    const double* row = b[l];
    double sum = 0.0;
    for (int e = 1; e <= cross.effects; ++e) sum += z[e] * row[e];
    value[l] = sum;
  }
}

}  // namespace multi_location
