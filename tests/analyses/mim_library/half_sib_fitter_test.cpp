// The fits of the library's jobs on half-sib data against the trait's
// likelihood computed here: without QTL the normal of the trait values, and
// with one QTL at a point of the data set's probability grid the mixture of
// two normals, a -a/2 and +a/2 from the mean, weighted by each individual's
// class probabilities at the point, maximised by an EM of its own.

#include "analyses/mim_library/model_fitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../support/simulated_half_sib_data.h"

namespace {

double Normal(double residual, double variance) {
  return std::exp(-0.5 * residual * residual / variance) /
         std::sqrt(2.0 * std::numbers::pi * variance);
}

struct MixtureFit {
  double loglik = 0.0;
  double additive = 0.0;
};

// y ~ p N(mean + a/2, v) + (1 - p) N(mean - a/2, v), by EM from a = 0.
MixtureFit FitMixture(const std::vector<double>& y, const std::vector<double>& p) {
  const double n = static_cast<double>(y.size());
  double mean = 0.0;
  for (double v : y) mean += v / n;
  double a = 0.5;
  double variance = 1.0;
  const auto loglik = [&] {
    double sum = 0.0;
    for (size_t i = 0; i < y.size(); ++i) {
      sum += std::log(p[i] * Normal(y[i] - mean - a / 2, variance) +
                      (1.0 - p[i]) * Normal(y[i] - mean + a / 2, variance));
    }
    return sum;
  };
  for (int iteration = 0; iteration < 5000; ++iteration) {
    // E: the expected code e = w/2 - (1 - w)/2 of each individual.
    std::vector<double> e(y.size());
    for (size_t i = 0; i < y.size(); ++i) {
      const double up = p[i] * Normal(y[i] - mean - a / 2, variance);
      const double down = (1.0 - p[i]) * Normal(y[i] - mean + a / 2, variance);
      e[i] = up / (up + down) - 0.5;
    }
    // M: sum(y - mean - a e) = 0 and sum((y - mean) e) = a n / 4.
    double sy = 0, se = 0, sye = 0;
    for (size_t i = 0; i < y.size(); ++i) {
      sy += y[i];
      se += e[i];
      sye += y[i] * e[i];
    }
    a = (sye - sy * se / n) / (0.25 * n - se * se / n);
    mean = (sy - a * se) / n;
    double squares = 0.0;
    for (size_t i = 0; i < y.size(); ++i) {
      const double w = e[i] + 0.5;
      squares += w * std::pow(y[i] - mean - a / 2, 2) + (1 - w) * std::pow(y[i] - mean + a / 2, 2);
    }
    variance = squares / n;
  }
  return {loglik(), a};
}

TEST(HalfSibFitterTest, LogLikelihoodsAreThoseOfTheTraitsNormalAndMixture) {
  const std::unique_ptr<CSourceData> source =
      SimulatedHalfSibData(SimulatedMap{}, 80, {{0, 20.0, {1.5}}}, 17);
  const std::unique_ptr<mim_library::ModelFitter> fitter =
      mim_library::MakeModelFitter(*source, 0, nullptr);
  ASSERT_FALSE(fitter->ThreeGenotype());
  ASSERT_EQ(fitter->Individuals(), 80);

  std::vector<double> y(80);
  double mean = 0.0;
  for (int i = 0; i < 80; ++i) mean += (y[i] = source->m_traits[0].m_rawValues[i]) / 80.0;
  double variance = 0.0;
  for (double v : y) variance += (v - mean) * (v - mean) / 80.0;
  const double normal = -40.0 * (std::log(2.0 * std::numbers::pi * variance) + 1.0);
  EXPECT_NEAR(fitter->NullFit().loglik, normal, 1e-6);

  // One QTL at 20 cM of the first chromosome: grid point 40.
  const std::vector<double>& p = source->m_gridProbabilities[0][40];
  ASSERT_DOUBLE_EQ(source->m_gridPositions[0][40], 20.0);
  const MixtureFit expected = FitMixture(y, p);
  MimSearchModel one;
  one.qtlCount = 1;
  one.chromosomes[0] = 0;
  one.positions[0] = 20.0;
  one.additive[0] = 1;
  const mim_library::ModelFit fit = fitter->Fit(one);
  EXPECT_NEAR(fit.loglik, expected.loglik, 1e-4);
  ASSERT_EQ(fit.values.size(), 1u);
  EXPECT_NEAR(std::fabs(fit.values[0]), std::fabs(expected.additive), 1e-3);
  EXPECT_GT(fit.loglik - fitter->NullFit().loglik, 5.0);  // the simulated QTL is there
  // Its effect held at zero is the trait without QTL.
  EXPECT_NEAR(fitter->FitHolding(one, {0}).loglik, normal, 1e-6);
}

}  // namespace
