#pragma once
// The EM step the fit falls back on when a Newton step would leave the
// precision matrix that is not positive definite.

#include <vector>

#include "analyses/multi_location/location_cross.h"

namespace multi_location {

// One EM update of the cross's parameters at its posteriors (the E-step is
// the caller's). With R[e][e'] = sum of pi x[e] x[e'], S[l][e] = sum of
// pi x[e] (y[l] - mu[l]) and o[l] = sum over e' != e of R[e][e'] b[l][e']:
// effect by effect, each using the newest values of the others, b[l][e] =
// (S[l][e] - o[l]) / R[e][e] for include flag 1, one value common to the
// locations, sum over l, l' of omega[l][l'] (S[l'][e] - o[l']) / (R[e][e]
// sum over l, l' of omega[l][l']), for flag 2, and 0 for flag 0; then the
// means, mu[l] = the average of y[l] minus the expected genetic value; then
// sigma = the symmetric part of (T - A + B) / (n - U), from the summary
// sums at the new values, and omega its inverse.
void EmUpdate(LocationCross& cross, const std::vector<int>& include);

}  // namespace multi_location
