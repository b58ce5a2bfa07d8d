#pragma once
// The E-step of the single-trait mixture fits of the scans, fused into one
// loop over the individuals: the log-likelihood terms, the posteriors of the
// next pass and the sums of the next M-step. It runs eight individuals at a
// time in vector registers, with an exponential accurate to about one unit
// in the last place; individuals whose exponents leave the kernel's range,
// or whose densities vanish, are redone by the plain formulas. The same
// lanes and the same order of sums serve every instruction set, so the
// results do not depend on the processor.

namespace engine {

// How a pass runs: every individual by the plain formulas (the library's
// exponential and logarithm), or the vector kernel compiled for the
// baseline instruction set, for AVX2 or for AVX-512.
enum class KernelPath { kPlain, kVector, kAvx2, kAvx512 };

// True when the processor runs the path.
bool kernel_path_available(KernelPath path);

// The fastest path the processor runs.
KernelPath best_kernel_path();

// One pass over n individuals, all arrays addressed [0..n). The residual of
// individual k is e = r[k] + shift. Backcross-type classes: the first class
// (prior pi1) has the effect a, the other class weighs pi2 (1 - pi1 for
// recombinant inbred lines); intercross: classes QQ (pi1, effect 2a), Qq
// (pi2, effect a + d) and qq. w1, w2 are the posteriors of this pass;
// next_w1, next_w2 receive those of the next (w2 and next_w2 only in the
// intercross).
struct MixturePassInput {
  int n = 0;
  bool intercross = false;
  bool inbred = false;
  const double* r = nullptr;
  double shift = 0.0;
  const double* pi1 = nullptr;
  const double* pi2 = nullptr;
  const double* w1 = nullptr;
  const double* w2 = nullptr;
  double* next_w1 = nullptr;
  double* next_w2 = nullptr;
};

struct MixturePassSums {
  // The sum over the individuals of ln q, q the mixture density relative to
  // the density of the class without effect (terms with q <= 0 left out).
  double log_q = 0.0;
  // Sums of the next posteriors and of the residuals weighted by them.
  double s1 = 0.0;
  double ew1 = 0.0;
  double s2 = 0.0;
  double ew2 = 0.0;
  // False when an individual's densities all vanish: its posteriors stay.
  bool posteriors_ok = true;
};

MixturePassSums mixture_pass(const MixturePassInput& in, double a, double d, double variance,
                             KernelPath path);

}  // namespace engine
