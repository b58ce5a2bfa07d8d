#pragma once
// When a design column adds nothing to a regression.
//
// A column that is an exact linear combination of the columns already in a
// model leaves, after it is orthogonalised against them, a residual made only
// of rounding errors (about 1e-16 of its length). Kept in the fit, that
// residual points in an arbitrary direction and changes the residual sum of
// squares by chance; two markers with identical genotypes, common in dense
// maps, would then get statistics from rounding noise. The regression modules
// therefore count a column as adding nothing when what is left of it is below
// this fraction of its original length.

#include <cmath>

namespace engine {

inline constexpr double kCollinearityTolerance = 1e-9;

// True when a column of original squared length `original` keeps only the
// squared length `residual` after orthogonalisation.
inline bool adds_nothing(double residual, double original) {
  return !(residual > kCollinearityTolerance * kCollinearityTolerance * original);
}

}  // namespace engine
