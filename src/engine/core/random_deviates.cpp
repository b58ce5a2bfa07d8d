#include "engine/core/random_deviates.h"

#include <cmath>

#include "engine/core/engine_state.h"
#include "engine/core/special_functions.h"
#include "engine/core/uniform_generator.h"

namespace engine {
namespace {

// The uniform draws of one call: the caller's seed goes to the first draw
// only. A negative seed passed to every draw would reseed the generator each
// time and return one value for ever, and the rejection loops would never end.
class UniformDraws {
 public:
  explicit UniformDraws(const std::int32_t* seed) : seed_(*seed) {}

  double next() {
    const double u = uniform_deviate(seed_);
    if (seed_ < 0) seed_ = 0;
    return u;
  }

 private:
  std::int32_t seed_;
};

}  // namespace

double gauss_deviate(std::int32_t* seed) {
  EngineState& state = engine_state();
  if (state.normal_cached) {
    state.normal_cached = false;
    return state.normal_cache;
  }
  UniformDraws draws(seed);
  double p = 0.0;
  double q = 0.0;
  double r = 0.0;
  do {
    p = 2.0 * draws.next() - 1.0;
    q = 2.0 * draws.next() - 1.0;
    r = p * p + q * q;
  } while (r >= 1.0 || r == 0.0);
  const double f = std::sqrt(-2.0 * std::log(r) / r);
  state.normal_cache = p * f;
  state.normal_cached = true;
  return q * f;
}

double poisson_deviate(double mean, std::int32_t* seed) {
  constexpr double kPi = 3.141592654;
  UniformDraws draws(seed);
  double em = -1.0;
  if (mean < 12.0) {
    const float g = static_cast<float>(std::exp(-mean));
    double t = 1.0;
    do {
      em += 1.0;
      t *= draws.next();
    } while (t > g);
    return em;
  }
  const double log_mean = std::log(mean);
  const float sq = static_cast<float>(std::sqrt(2.0 * mean));
  const float alxm = static_cast<float>(log_mean);
  const float g = static_cast<float>(mean * log_mean - log_gamma(mean + 1.0));
  double t = 0.0;
  do {
    double y = 0.0;
    do {
      y = std::tan(kPi * draws.next());
      em = sq * y + mean;
    } while (em < 0.0);
    em = std::floor(em);
    t = 0.9 * (1.0 + y * y) * std::exp(em * alxm - log_gamma(em + 1.0) - g);
  } while (draws.next() > t);
  return em;
}

}  // namespace engine
