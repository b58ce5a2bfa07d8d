// The chain against the exact posterior. On a chromosome of five grid points
// whose genotypes are known, the posterior of each set of QTL positions
// follows from the model in closed form up to one integral over the residual
// variance: the effects and the mean are integrated out as normal variables
// and the variance by quadrature. The chain's posterior of the number of QTL
// and its intensity at each point must match it to Monte Carlo error.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "bayesian_test_support.h"

namespace bayesian::testing {
namespace {

constexpr int kPoints = 5;

// log N(y; X m, s2 I + X V X') with V diagonal, by the Woodbury identity:
// A = V^-1 + X'X / s2, log det(s2 I + X V X') = n log s2 + log det V + log det A.
double LogMarginal(const std::vector<std::vector<double>>& X, const std::vector<double>& y,
                   const std::vector<double>& m, const std::vector<double>& v, double s2) {
  const std::size_t n = y.size();
  const std::size_t p = m.size();
  std::vector<double> r(y);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t e = 0; e < p; ++e) r[i] -= X[i][e] * m[e];
  }
  std::vector<std::vector<double>> A(p, std::vector<double>(p, 0.0));
  std::vector<double> b(p, 0.0);
  double rr = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    rr += r[i] * r[i];
    for (std::size_t e = 0; e < p; ++e) {
      b[e] += X[i][e] * r[i];
      for (std::size_t f = 0; f < p; ++f) A[e][f] += X[i][e] * X[i][f] / s2;
    }
  }
  double log_det = n * std::log(s2);
  for (std::size_t e = 0; e < p; ++e) {
    A[e][e] += 1.0 / v[e];
    log_det += std::log(v[e]);
  }
  // Cholesky A = L L', then b'A^-1 b = |L^-1 b|^2.
  for (std::size_t j = 0; j < p; ++j) {
    for (std::size_t k = 0; k < j; ++k) A[j][j] -= A[j][k] * A[j][k];
    A[j][j] = std::sqrt(A[j][j]);
    log_det += 2.0 * std::log(A[j][j]);
    for (std::size_t i = j + 1; i < p; ++i) {
      for (std::size_t k = 0; k < j; ++k) A[i][j] -= A[i][k] * A[j][k];
      A[i][j] /= A[j][j];
    }
  }
  std::vector<double> z(b);
  double quadratic = 0.0;
  for (std::size_t i = 0; i < p; ++i) {
    for (std::size_t k = 0; k < i; ++k) z[i] -= A[i][k] * z[k];
    z[i] /= A[i][i];
    quadratic += z[i] * z[i];
  }
  const double mahalanobis = rr / s2 - quadratic / (s2 * s2);
  return -0.5 * (n * std::log(2.0 * M_PI) + log_det + mahalanobis);
}

double LogSumExp(const std::vector<double>& values) {
  double highest = -HUGE_VAL;
  for (double v : values) highest = std::max(highest, v);
  double sum = 0.0;
  for (double v : values) sum += std::exp(v - highest);
  return highest + std::log(sum);
}

struct ExactPosterior {
  std::vector<double> count;      // k = 0 .. 5
  std::vector<double> intensity;  // per point
};

// A chromosome of five grid points (0 to 4 cM) whose QTL genotypes are known:
// genotype(i, g) is the QTL-allele count of individual i at point g, and
// interval[g] the marker interval of the point (at most one QTL in each).
struct KnownGenotypes {
  const ScanCross* cross;
  std::vector<int> interval;
  int (*genotype)(const ScanCross& cross, std::size_t i, int g);
};

// The posterior under the default parameter file: Poisson(3) on the counts,
// positions uniform over the sets with at most one point per interval,
// mu ~ N(ybar, s2y), s2 ~ IG(3, s2y), effects ~ N(0, s2y / code variance).
ExactPosterior Exact(const KnownGenotypes& known) {
  const ScanCross& cross = *known.cross;
  const std::size_t n = cross.trait.size();
  double ybar = 0.0;
  for (double y : cross.trait) ybar += y;
  ybar /= n;
  double s2y = 0.0;
  for (double y : cross.trait) s2y += (y - ybar) * (y - ybar);
  s2y /= n - 1;
  // Codes: a backcross has QQ (2 alleles) and Qq, x = +-1/2; an F2 has
  // x = alleles - 1 and z = 1/2 for Qq, -1/2 for the homozygotes.
  const auto x_code = [&](int alleles) { return cross.intercross ? alleles - 1.0 : alleles - 1.5; };
  const auto z_code = [](int alleles) { return alleles == 1 ? 0.5 : -0.5; };
  const double x_variance = cross.intercross ? 0.5 : 0.25;

  const auto allowed = [&](unsigned set) {
    for (int g = 0; g < kPoints; ++g) {
      for (int h = g + 1; h < kPoints; ++h) {
        if ((set >> g & 1u) != 0 && (set >> h & 1u) != 0 &&
            known.interval[g] == known.interval[h]) {
          return false;
        }
      }
    }
    return true;
  };
  std::vector<double> sets_of_size(kPoints + 1, 0.0);
  for (unsigned set = 0; set < (1u << kPoints); ++set) {
    if (allowed(set)) sets_of_size[__builtin_popcount(set)] += 1.0;
  }

  ExactPosterior exact{std::vector<double>(kPoints + 1, 0.0), std::vector<double>(kPoints, 0.0)};
  std::vector<double> log_weights;
  std::vector<unsigned> sets;
  for (unsigned set = 0; set < (1u << kPoints); ++set) {
    if (!allowed(set)) continue;
    std::vector<double> m{ybar};
    std::vector<double> v{s2y};
    std::vector<std::vector<double>> X(n, std::vector<double>{1.0});
    const int k = __builtin_popcount(set);
    for (int g = 0; g < kPoints; ++g) {
      if ((set & (1u << g)) == 0) continue;
      m.push_back(0.0);
      v.push_back(s2y / x_variance);
      if (cross.intercross) {
        m.push_back(0.0);
        v.push_back(s2y / 0.25);
      }
      for (std::size_t i = 0; i < n; ++i) {
        const int alleles = known.genotype(cross, i, g);
        X[i].push_back(x_code(alleles));
        if (cross.intercross) X[i].push_back(z_code(alleles));
      }
    }
    // The residual variance integrated over t = log s2 by the trapezoid rule:
    // IG(3, s2y) density times s2 (the change of variable).
    std::vector<double> terms;
    const double low = std::log(s2y) - 8.0;
    const double step = 12.0 / 4000;
    for (int q = 0; q <= 4000; ++q) {
      const double s2 = std::exp(low + q * step);
      const double log_prior =
          3.0 * std::log(s2y) - std::lgamma(3.0) - 3.0 * std::log(s2) - s2y / s2;
      terms.push_back(LogMarginal(X, cross.trait, m, v, s2) + log_prior + std::log(step) -
                      ((q == 0 || q == 4000) ? std::log(2.0) : 0.0));
    }
    // Poisson(3) of k, spread over the allowed sets of k points.
    const double log_count = k * std::log(3.0) - std::lgamma(k + 1.0);
    log_weights.push_back(LogSumExp(terms) + log_count - std::log(sets_of_size[k]));
    sets.push_back(set);
  }
  const double total = LogSumExp(log_weights);
  for (std::size_t s = 0; s < sets.size(); ++s) {
    const double p = std::exp(log_weights[s] - total);
    for (int g = 0; g < kPoints; ++g) {
      if ((sets[s] & (1u << g)) != 0) exact.intensity[g] += p;
    }
    exact.count[__builtin_popcount(sets[s])] += p;
  }
  return exact;
}

class ExactPosteriorTest : public BayesianTest {
 protected:
  // Runs a chain of 50000 recorded iterations and compares it with the
  // exact posterior.
  void ExpectExactPosterior(const ScanCross& cross, const KnownGenotypes& known) {
    WriteInputs(cross, ParameterText(50000, 1, 0.05));
    ASSERT_EQ(RunBayscan(WindowCommand(20240601, 1)), 1) << read_file("tmplog.txt");
    const BayscanOutput chain = ReadBayscanOutput(read_file("tmpr-1.txt"));
    const ExactPosterior exact = Exact(known);
    ASSERT_EQ(chain.intensity.size(), static_cast<std::size_t>(kPoints));
    for (std::size_t k = 0; k < exact.count.size(); ++k) {
      const double sampled = k < chain.count_posterior.size() ? chain.count_posterior[k] : 0.0;
      EXPECT_NEAR(sampled, exact.count[k], 0.03) << k << " QTL";
    }
    for (int g = 0; g < kPoints; ++g) {
      EXPECT_NEAR(chain.intensity[g].intensity, exact.intensity[g], 0.03) << "at " << g << " cM";
    }
  }
};

// Fully informative markers on every grid point: at most one QTL per point.
TEST_F(ExactPosteriorTest, MarkersOnEveryPoint) {
  for (const bool intercross : {false, true}) {
    SCOPED_TRACE(intercross ? "intercross" : "backcross");
    const ScanCross cross = engine::testing::scan::simulate_scan_cross(
        intercross, {EvenChromosome(kPoints, 1.0)}, {{1, 0.02, intercross ? 0.45 : 0.7, 0.0}}, 60,
        31);
    const KnownGenotypes known{
        &cross, {0, 1, 2, 3, 4}, [](const ScanCross& c, std::size_t i, int g) {
          return c.genotypes[i][0][g];
        }};
    ExpectExactPosterior(cross, known);
  }
}

// Markers at 0, 2 and 4 cM carrying the same genotype in each individual:
// every point has that genotype (up to the chance of a double crossover
// within 2 cM), so the likelihood depends on the number of QTL alone and the
// intensity shows the prior over the positions: the intervals of two points
// each get less of it per point than the last marker's interval of one. (Few
// individuals: the QTL's columns are equal, and with more data the chain
// moves slowly along the ridge of their effects.)
TEST_F(ExactPosteriorTest, IntervalsOfSeveralPoints) {
  ScanCross cross;
  cross.chromosomes = {{{0.0, 0.02, 0.04}, 0.0}};
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0.0, 1.0);
  for (int i = 0; i < 20; ++i) {
    const int alleles = random() % 2 == 0 ? 2 : 1;
    cross.genotypes.push_back({{alleles, alleles, alleles}});
    cross.trait.push_back(10.0 + (alleles == 2 ? 0.5 : 0.0) + noise(random));
  }
  const KnownGenotypes known{&cross, {0, 0, 1, 1, 2}, [](const ScanCross& c, std::size_t i, int) {
                               return c.genotypes[i][0][0];
                             }};
  ExpectExactPosterior(cross, known);
}

}  // namespace
}  // namespace bayesian::testing
