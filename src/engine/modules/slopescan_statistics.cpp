/*
 * Turns a regression's F into a likelihood ratio, a p value and significance stars, and finds
 * threshold positions among sorted maxima; the functions share no state.
 */
#include "engine/modules/slopescan_statistics.h"

#include <cmath>

#include "engine/core/special_functions.h"

namespace engine {

double simple_likelihood_ratio(int n, double F) {
  const int nu = n - 2;
  if (nu <= 0 || F == 0.0) return 0.0;
  return n * std::log(1.0 + F / nu);
}

double simple_p_value(int n, double F) {
  const double nu = n - 2;
  if (nu <= 0.0 || !(nu + F > 0.0)) return -1.0;
  const double x = nu / (nu + F);
  if (!(x >= 0.0 && x <= 1.0)) return -1.0;
  return BETAI(nu / 2.0, 0.5, x);
}

const char* significance_stars(double p) {
  // The negated comparisons give a NaN no stars; p = 0.003 passes the first two and gets " **".
  if (p < 0.0 || !(p < 0.05)) return "";
  if (!(p < 0.01)) return " *";
  if (!(p < 0.001)) return " **";
  if (!(p < 0.0001)) return " ***";
  return " ****";
}

int threshold_rank(double alpha, int N) {
  return 1 + static_cast<int>((1.0 - alpha) * static_cast<double>(N));
}

}  // namespace engine
