// The fused E-step of the single-trait mixture fits on every path the
// processor runs, against the mixture densities computed here in long
// double, and whole fits with the intercept-only shortcut against the fits
// that solve the background by QR in every pass.

#include "engine/modules/mixture_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/linpak_workspace.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "engine/modules/intscan_background.h"
#include "engine/modules/intscan_fit.h"
#include "engine/modules/intscan_run.h"
#include "engine_test_support.h"
#include "foundation/linpack.h"

namespace engine {
namespace {

constexpr KernelPath kPaths[] = {KernelPath::kPlain, KernelPath::kVector, KernelPath::kAvx2,
                                 KernelPath::kAvx512};

// Residuals, priors and posteriors of n individuals; with `extreme`, some
// residuals far in the tails (exponents beyond the kernel's range) and some
// priors of 0 and 1.
struct PassData {
  std::vector<double> r, pi1, pi2, w1, w2;
  PassData(int n, bool intercross, bool extreme, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int k = 0; k < n; ++k) {
      double p1 = uniform(random);
      double p2 = intercross ? (1.0 - p1) * uniform(random) : 1.0 - p1;
      if (extreme && k % 7 == 3) {
        p1 = k % 2 == 0 ? 0.0 : 1.0;
        p2 = intercross ? 0.0 : 1.0 - p1;
      }
      r.push_back(extreme && k % 11 == 5 ? 60.0 * normal(random) : normal(random));
      pi1.push_back(p1);
      pi2.push_back(p2);
      w1.push_back(p1);
      w2.push_back(p2);
    }
  }
};

struct PassResult {
  MixturePassSums sums;
  std::vector<double> w1, w2;
};

PassResult run_pass(const PassData& data, bool intercross, bool inbred, double shift, double a,
                    double d, double variance, KernelPath path) {
  PassResult result;
  const int n = static_cast<int>(data.r.size());
  result.w1.assign(n, -1.0);
  result.w2.assign(n, -1.0);
  MixturePassInput in;
  in.n = n;
  in.intercross = intercross;
  in.inbred = inbred;
  in.r = data.r.data();
  in.shift = shift;
  in.pi1 = data.pi1.data();
  in.pi2 = data.pi2.data();
  in.w1 = data.w1.data();
  in.w2 = data.w2.data();
  in.next_w1 = result.w1.data();
  in.next_w2 = result.w2.data();
  result.sums = mixture_pass(in, a, d, variance, path);
  return result;
}

// Every path gives ln q and the posteriors of the class densities: q the
// mixture density over the density of the class without effect. The vector
// paths agree bit for bit with each other.
TEST(MixturePassTest, EveryPathMatchesTheMixtureDensities) {
  struct Case {
    const char* name;
    bool intercross;
    bool inbred;
    bool extreme;
    double a, d, variance, shift;
  };
  const Case cases[] = {
      {"backcross", false, false, false, 0.7, 0.0, 0.9, 0.05},
      {"inbred lines", false, true, false, -0.4, 0.0, 1.3, -0.1},
      {"F2", true, false, false, 0.5, -0.3, 0.8, 0.02},
      {"F2 dominance only", true, false, false, 0.0, 0.6, 1.1, 0.0},
      {"backcross, tails", false, false, true, 1.5, 0.0, 0.5, 0.0},
      {"F2, tails", true, false, true, 1.2, 0.4, 0.4, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PassData data(203, c.intercross, c.extreme, 5u);  // 203: a partial last block
    long double log_q = 0.0L;
    std::vector<long double> w1(data.r.size()), w2(data.r.size());
    for (std::size_t k = 0; k < data.r.size(); ++k) {
      const long double e = static_cast<long double>(data.r[k]) + c.shift;
      const long double v2 = 2.0L * c.variance;
      auto relative = [&](long double mean) { return std::exp((e * e - (e - mean) * (e - mean)) / v2); };
      long double c1, c2, rest = 0.0L;
      if (c.intercross) {
        c1 = data.pi1[k] * relative(2.0L * c.a);
        c2 = data.pi2[k] * relative(static_cast<long double>(c.a) + c.d);
        rest = 1.0L - data.pi1[k] - data.pi2[k];
      } else {
        c1 = data.pi1[k] * relative(c.a);
        c2 = c.inbred ? 1.0L - data.pi1[k] : data.pi2[k];
      }
      const long double q = c1 + c2 + rest;
      if (q > 0.0L) log_q += std::log(q);
      w1[k] = c1 / q;
      w2[k] = c2 / q;
    }
    std::vector<PassResult> results;
    for (KernelPath path : kPaths) {
      if (!kernel_path_available(path)) continue;
      results.push_back(run_pass(data, c.intercross, c.inbred, c.shift, c.a, c.d, c.variance, path));
    }
    const PassResult& plain = results.front();
    for (const PassResult& result : results) {
      if (c.extreme) {
        // Tails whose densities vanish or whose exponents overflow follow
        // the plain formulas: the posteriors stay, ln q may be infinite.
        EXPECT_FALSE(result.sums.posteriors_ok);
        if (std::isinf(plain.sums.log_q)) {
          EXPECT_EQ(result.sums.log_q, plain.sums.log_q);
        } else {
          EXPECT_NEAR(result.sums.log_q, plain.sums.log_q, 1e-12 * std::fabs(plain.sums.log_q));
        }
        for (std::size_t k = 0; k < data.r.size(); ++k) {
          EXPECT_NEAR(result.w1[k], plain.w1[k], 1e-12) << k;
          EXPECT_NEAR(result.w2[k], plain.w2[k], 1e-12) << k;
        }
        continue;
      }
      EXPECT_TRUE(result.sums.posteriors_ok);
      EXPECT_NEAR(result.sums.log_q, static_cast<double>(log_q), 1e-9 * std::fabs(log_q));
      long double s1 = 0.0L;
      for (std::size_t k = 0; k < data.r.size(); ++k) {
        EXPECT_NEAR(result.w1[k], static_cast<double>(w1[k]), 1e-12) << k;
        if (c.intercross) {
          EXPECT_NEAR(result.w2[k], static_cast<double>(w2[k]), 1e-12) << k;
        }
        s1 += w1[k];
      }
      EXPECT_NEAR(result.sums.s1, static_cast<double>(s1), 1e-10);
    }
    for (std::size_t p = 2; p < results.size(); ++p) {
      EXPECT_EQ(results[p].sums.log_q, results[1].sums.log_q);
      EXPECT_EQ(results[p].sums.ew1, results[1].sums.ew1);
      EXPECT_EQ(results[p].sums.ew2, results[1].sums.ew2);
      EXPECT_EQ(results[p].w1, results[1].w1);
      EXPECT_EQ(results[p].w2, results[1].w2);
    }
  }
}

// An individual whose class densities all vanish keeps its posteriors and
// marks the pass.
TEST(MixturePassTest, VanishingDensitiesKeepThePosteriors) {
  PassData data(16, false, false, 9u);
  data.r[9] = 1e200;
  for (KernelPath path : kPaths) {
    if (!kernel_path_available(path)) continue;
    const PassResult result = run_pass(data, false, false, 0.0, 0.5, 0.0, 1.0, path);
    EXPECT_FALSE(result.sums.posteriors_ok);
    EXPECT_EQ(result.w1[9], data.w1[9]);
  }
}

// Whole fits of an intercept-only background, refitted by shifting the
// residuals, and of a background with two covariates, refitted through an
// orthonormal basis of its design, on every vector path, against the QR
// solve of every pass with the plain formulas: likelihood ratios within
// 1e-6, effects and variances within 1e-8.
class BackgroundFitTest : public testing::EngineTest {};

TEST_F(BackgroundFitTest, ShiftedAndProjectedBackgroundsMatchTheQrFit) {
  constexpr int n = 150;
  constexpr int kColumns = 3;
  params* P = create_params(nullptr, 1, nullptr);
  P->Verbosity = 0;
  IntscanRun run;
  run.P = P;
  run.n = n;
  run.nn = n;
  run.ws = cdlinpakws(nullptr, n, kColumns, 1);
  run.basis.assign(n * kColumns + 1, 0.0);
  linpakworkspace* ws = run.ws;
  for (double** v : {&ws->C, &ws->D, &ws->E, &ws->F, &run.e, &run.z, &run.rho, &run.next_w1,
                     &run.next_w2}) {
    *v = dvector(1, n);
  }
  run.response = ws->y[1];

  struct Case {
    const char* name;
    int cross;
    std::vector<int> hypotheses;
    int columns;
  };
  const Case cases[] = {{"backcross", kBackcrossP1, {1}, 1},
                        {"inbred lines", kRecombinantInbred, {1}, 1},
                        {"F2", kSelfed, {1, 2, 3}, 1},
                        {"backcross with covariates", kBackcrossP1, {1}, 3},
                        {"F2 with covariates", kSelfed, {1, 2, 3}, 3}};
  std::mt19937 random(17u);
  std::normal_distribution<double> normal(0.0, 1.0);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P->cross = c.cross;
    run.p = c.columns;
    const bool intercross = c.cross == kSelfed;
    for (int k = 1; k <= n; ++k) {
      ws->C[k] = uniform(random);
      ws->D[k] = intercross ? (1.0 - ws->C[k]) * uniform(random) : 1.0 - ws->C[k];
      const double genotype = uniform(random) < ws->C[k] ? 1.0 : 0.0;
      ws->X[1][k] = 1.0;
      double background = 0.0;
      for (int j = 2; j <= c.columns; ++j) {
        ws->X[j][k] = uniform(random) < 0.5 ? -1.0 : 1.0;
        background += 0.5 * ws->X[j][k];
      }
      ws->y[1][k] = 5.0 + 0.8 * genotype + background + normal(random);
    }
    QrDecompose(ws->X, n, n, c.columns, ws->qraux, ws->jpvt[1], 0, ws->work);
    QrSolve(ws->X, n, n, c.columns, c.columns, ws->qraux, ws->y[1], nullptr, ws->rsd[1], nullptr,
            ws->rsd[1], nullptr, 10);
    form_background_basis(run);
    for (int h : c.hypotheses) {
      run.shift_background = false;
      run.project_background = false;
      run.kernel = KernelPath::kPlain;
      const SingleTraitFit plain = ecm_single_trait(run, h);
      ASSERT_EQ(plain.error, 0);
      std::vector<SingleTraitFit> fits;
      for (KernelPath path : kPaths) {
        if (!kernel_path_available(path) || path == KernelPath::kPlain) continue;
        run.shift_background = true;
        run.project_background = true;
        run.kernel = path;
        fits.push_back(ecm_single_trait(run, h));
        const SingleTraitFit& fit = fits.back();
        EXPECT_EQ(fit.error, 0);
        EXPECT_NEAR(2.0 * fit.L, 2.0 * plain.L, 1e-6) << "H" << h;
        EXPECT_NEAR(fit.a, plain.a, 1e-8);
        EXPECT_NEAR(fit.d, plain.d, 1e-8);
        EXPECT_NEAR(fit.variance, plain.variance, 1e-8);
        EXPECT_NEAR(fit.normality, plain.normality, 1e-6);
        EXPECT_EQ(fit.L, fits.front().L);
      }
    }
  }
  for (double* v : {ws->C, ws->D, ws->E, ws->F, run.e, run.z, run.rho, run.next_w1, run.next_w2}) {
    free_dvector(v, 1, n);
  }
  ws->C = ws->D = ws->E = ws->F = nullptr;
  cdlinpakws(ws, n, kColumns, 0);
  create_params(P, 0, nullptr);
}

}  // namespace
}  // namespace engine
