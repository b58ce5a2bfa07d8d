#include "engine/modules/mixture_pass.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

// The kernel passes GCC's vector types by value between functions that are
// always inlined; the note on their calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace engine {
namespace {

// Beyond this exponent a class density exp(-x) nears the bottom of the
// double range, where the posteriors are taken from the densities
// themselves so that a density of zero counts as zero. It also bounds the
// exponents the kernel's exponential takes.
constexpr double kLargestSafeExponent = 700.0;

// ln 2 in two parts: the first with its low 21 bits zero, so that k times it
// is exact for |k| < 2^21.
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kLog2E = 1.44269504088896338700e+00;

struct PassConstants {
  double a;
  double d;
  double h;  // a + d
  double variance;
  double inverse;       // 1 / variance
  double half_inverse;  // 1 / (2 variance)
};

PassConstants constants_of(double a, double d, double variance) {
  const double inverse = 1.0 / variance;
  return {a, d, a + d, variance, inverse, 0.5 * inverse};
}

// The posteriors of individual k from the class densities u1 (QQ), u2 and
// u0 scaled by their priors; false when they sum to zero (the posteriors
// stay as they were).
bool posteriors_from_densities(const MixturePassInput& in, int k, double e, const PassConstants& c,
                               double& w1, double& w2) {
  const double a = c.a;
  const double d = c.d;
  const double scale = 2.0 * c.variance;
  double u1;
  double u2;
  double u0 = 0.0;
  if (in.intercross) {
    u1 = std::exp(-(e - 2.0 * a) * (e - 2.0 * a) / scale);
    u2 = in.pi2[k] * std::exp(-(e - a - d) * (e - a - d) / scale);
    u0 = (1.0 - in.pi1[k] - in.pi2[k]) * std::exp(-e * e / scale);
  } else {
    u1 = std::exp(-(e - a) * (e - a) / scale);
    u2 = (in.inbred ? 1.0 - in.pi1[k] : in.pi2[k]) * std::exp(-e * e / scale);
  }
  const double T = u0 + u2 + in.pi1[k] * u1;
  w1 = in.w1[k];
  if (in.intercross) w2 = in.w2[k];
  if (T == 0.0) return false;
  w1 = in.pi1[k] * u1 / T;
  if (in.intercross) w2 = u2 / T;
  return true;
}

// What individual k adds to a pass: the logarithm of q (0 when q <= 0) and
// its next posteriors; `ok` false when its densities all vanish.
struct IndividualTerms {
  double log_q = 0.0;
  double w1 = 0.0;
  double w2 = 0.0;
  bool ok = true;
};

// Individual k by the plain formulas: the exponents of the classes relative
// to the class without effect, q, its logarithm and the next posteriors,
// which are stored.
IndividualTerms plain_individual(const MixturePassInput& in, int k, const PassConstants& c) {
  const double e = in.r[k] + in.shift;
  const double pi1 = in.pi1[k];
  double x1;
  double x2 = 0.0;
  double c2;
  double rest;
  if (in.intercross) {
    x1 = 2.0 * c.a * (e - c.a) * c.inverse;
    x2 = c.h * (e - c.h / 2.0) * c.inverse;
    c2 = in.pi2[k] * std::exp(x2);
    rest = 1.0 - pi1 - in.pi2[k];
  } else {
    x1 = c.a * (2.0 * e - c.a) * c.half_inverse;
    c2 = in.inbred ? 1.0 - pi1 : in.pi2[k];
    rest = 0.0;
  }
  // Without an additive effect (the dominance-only fit) the factor is 1.
  const double c1 = c.a == 0.0 ? pi1 : pi1 * std::exp(x1);
  const double q = c1 + c2 + rest;
  IndividualTerms terms;
  if (q > 0.0) terms.log_q = std::log(q);

  // The exponent of the class nearest to the residual.
  const double nearest = e * e * c.half_inverse - std::max({x1, x2, 0.0});
  if (std::isfinite(q) && q > 0.0 && nearest < kLargestSafeExponent) {
    const double share = 1.0 / q;
    terms.w1 = c1 * share;
    terms.w2 = c2 * share;
  } else {
    terms.ok = posteriors_from_densities(in, k, e, c, terms.w1, terms.w2);
  }
  in.next_w1[k] = terms.w1;
  if (in.intercross) in.next_w2[k] = terms.w2;
  return terms;
}

// Adds the terms of individual k (residual e) to the sums.
void add_terms(const IndividualTerms& terms, double e, bool intercross, MixturePassSums& sums) {
  sums.log_q += terms.log_q;
  sums.s1 += terms.w1;
  sums.ew1 += e * terms.w1;
  if (intercross) {
    sums.s2 += terms.w2;
    sums.ew2 += e * terms.w2;
  }
  sums.posteriors_ok = sums.posteriors_ok && terms.ok;
}

MixturePassSums plain_pass(const MixturePassInput& in, const PassConstants& c) {
  MixturePassSums sums;
  for (int k = 0; k < in.n; ++k) {
    add_terms(plain_individual(in, k, c), in.r[k] + in.shift, in.intercross, sums);
  }
  return sums;
}

// The vector kernel: blocks of eight individuals, each in eight lanes of
// its own (lane l of a block serves individuals l, l + 8, ...), held in
// 8 / W vectors of GCC's vector types of W doubles, W the width of the
// instruction set of the function the kernel is inlined into. The lanes do
// the same operations in the same order whatever W, so every width gives
// the same results.
constexpr int kLanes = 8;

template <int W>
struct Lanes {
  typedef double Doubles __attribute__((vector_size(W * sizeof(double))));
  typedef int64_t Integers __attribute__((vector_size(W * sizeof(int64_t))));
  typedef uint64_t Bits __attribute__((vector_size(W * sizeof(uint64_t))));
};

#define KERNEL_INLINE inline __attribute__((always_inline))

template <class V>
KERNEL_INLINE V splat(double x) {
  return V{} + x;
}

template <class V>
KERNEL_INLINE V load(const double* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class V>
KERNEL_INLINE void store(double* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

template <class To, class From>
KERNEL_INLINE To same_bits(From v) {
  static_assert(sizeof(To) == sizeof(From));
  To t;
  std::memcpy(&t, &v, sizeof t);
  return t;
}

// e^x for |x| <= 700: x = k ln 2 + r with |r| about ln 2 / 2 or less, e^r
// = 1 + (r + r^2 P(r)) with P the Taylor polynomial of (e^r - 1 - r) / r^2
// to degree 11 (the remainder below 1e-17 relative), evaluated in pairs of
// terms (Estrin's scheme: a short chain of dependent operations), and 2^k
// placed in the exponent bits. The integer k is rounded by adding 1.5 2^52,
// whose low bits then hold k.
template <int W>
KERNEL_INLINE typename Lanes<W>::Doubles exp_lanes(typename Lanes<W>::Doubles x) {
  using V = typename Lanes<W>::Doubles;
  using Bits = typename Lanes<W>::Bits;
  const V shifter = splat<V>(0x1.8p52);
  const V shifted = x * splat<V>(kLog2E) + shifter;
  const V k = shifted - shifter;
  const V r = (x - k * splat<V>(kLn2High)) - k * splat<V>(kLn2Low);
  const V r2 = r * r;
  const V r4 = r2 * r2;
  const V p0 = splat<V>(1.0 / 2.0) + splat<V>(1.0 / 6.0) * r;
  const V p1 = splat<V>(1.0 / 24.0) + splat<V>(1.0 / 120.0) * r;
  const V p2 = splat<V>(1.0 / 720.0) + splat<V>(1.0 / 5040.0) * r;
  const V p3 = splat<V>(1.0 / 40320.0) + splat<V>(1.0 / 362880.0) * r;
  const V p4 = splat<V>(1.0 / 3628800.0) + splat<V>(1.0 / 39916800.0) * r;
  const V p5 = splat<V>(1.0 / 479001600.0) + splat<V>(1.0 / 6227020800.0) * r;
  const V q0 = p0 + p1 * r2;
  const V q1 = p2 + p3 * r2;
  const V q2 = p4 + p5 * r2;
  const V tail = q0 + (q1 + q2 * r4) * r4;
  const V p = splat<V>(1.0) + (r + r2 * tail);
  const Bits scale = (same_bits<Bits>(shifted) + 1023) << 52;
  return p * same_bits<V>(scale);
}

// Splits the positive normal lanes v = m 2^E, m in [1, 2): adds E to the
// exponents and returns m.
template <int W>
KERNEL_INLINE typename Lanes<W>::Doubles take_exponents(typename Lanes<W>::Doubles v,
                                                       typename Lanes<W>::Integers& exponents) {
  using Bits = typename Lanes<W>::Bits;
  using Integers = typename Lanes<W>::Integers;
  const Bits b = same_bits<Bits>(v);
  exponents += same_bits<Integers>(b >> 52) - 1023;
  return same_bits<typename Lanes<W>::Doubles>((b & 0x000FFFFFFFFFFFFFull) |
                                               0x3FF0000000000000ull);
}

// a where the mask is set (all bits), b where it is clear: by the bits, as
// every instruction set blends in vectors.
template <int W>
KERNEL_INLINE typename Lanes<W>::Doubles blend(typename Lanes<W>::Integers mask,
                                              typename Lanes<W>::Doubles a,
                                              typename Lanes<W>::Doubles b) {
  using Integers = typename Lanes<W>::Integers;
  return same_bits<typename Lanes<W>::Doubles>((mask & same_bits<Integers>(a)) |
                                               (~mask & same_bits<Integers>(b)));
}

// The bits of |v| as integers: ordered as the magnitudes, NaN above all.
template <int W>
KERNEL_INLINE typename Lanes<W>::Integers magnitude_bits(typename Lanes<W>::Doubles v) {
  using Integers = typename Lanes<W>::Integers;
  return same_bits<Integers>(v) & 0x7FFFFFFFFFFFFFFFll;
}

// Integers ordered as the doubles v (-0 just below +0, which has key 0).
template <int W>
KERNEL_INLINE typename Lanes<W>::Integers order_key(typename Lanes<W>::Doubles v) {
  using Integers = typename Lanes<W>::Integers;
  const Integers i = same_bits<Integers>(v);
  return i ^ ((i < 0) & 0x7FFFFFFFFFFFFFFFll);
}

template <int W>
KERNEL_INLINE bool all_lanes(typename Lanes<W>::Integers mask) {
  int64_t all = -1;
  for (int l = 0; l < W; ++l) all &= mask[l];
  return all != 0;
}

// The running sums of W lanes. The product of the mantissas of q stays
// below 2^kRenormalise blocks and is split again after that many.
constexpr int kRenormalise = 512;

template <int W>
struct LaneSums {
  using V = typename Lanes<W>::Doubles;
  V product = splat<V>(1.0);
  typename Lanes<W>::Integers exponents = {};
  V logs = {};  // ln q of the individuals redone by the plain formulas
  V s1 = {};
  V ew1 = {};
  V s2 = {};
  V ew2 = {};
};

// The W individuals from `base` on: their posteriors stored and their
// terms added to the lanes' sums, the individuals the kernel does not take
// redone by the plain formulas.
template <int W>
KERNEL_INLINE void lane_step(const MixturePassInput& in, const PassConstants& c, int base,
                             LaneSums<W>& sums, bool& posteriors_ok) {
  using V = typename Lanes<W>::Doubles;
  using Integers = typename Lanes<W>::Integers;
  const V zero = splat<V>(0.0);
  const V one = splat<V>(1.0);
  const V a = splat<V>(c.a);
  const V e = load<V>(in.r + base) + splat<V>(in.shift);
  const V pi1 = load<V>(in.pi1 + base);
  V x1;
  V x2 = zero;
  V c2;
  V rest = zero;
  if (in.intercross) {
    const V pi2 = load<V>(in.pi2 + base);
    x1 = splat<V>(2.0 * c.a) * (e - a) * splat<V>(c.inverse);
    x2 = splat<V>(c.h) * (e - splat<V>(c.h / 2.0)) * splat<V>(c.inverse);
    rest = one - pi1 - pi2;
  } else {
    x1 = a * (splat<V>(2.0) * e - a) * splat<V>(c.half_inverse);
    c2 = in.inbred ? one - pi1 : load<V>(in.pi2 + base);
  }
  // The comparisons are made on the bits as integers (which every
  // instruction set compares in vectors). Lanes outside the exponential's
  // range are redone by the plain formulas.
  const int64_t limit_bits = same_bits<int64_t>(kLargestSafeExponent);
  const Integers in_range = (magnitude_bits<W>(x1) <= limit_bits) &
                            (magnitude_bits<W>(x2) <= limit_bits);
  if (in.intercross) c2 = load<V>(in.pi2 + base) * exp_lanes<W>(blend<W>(in_range, x2, zero));
  const V c1 = pi1 * exp_lanes<W>(blend<W>(in_range, x1, zero));
  const V q = c1 + c2 + rest;
  const Integers key1 = order_key<W>(x1);
  const Integers key2 = order_key<W>(x2);
  const Integers first_larger = key1 > key2;
  const Integers larger_key = (first_larger & key1) | (~first_larger & key2);
  const V larger = blend<W>(larger_key > 0, blend<W>(first_larger, x1, x2), zero);
  const V nearest = e * e * splat<V>(c.half_inverse) - larger;
  // q positive, normal and finite: its bits between those of the least and
  // the largest normal double (a negative q or a NaN is not); nearest below
  // the limit (a negative one has negative bits).
  const Integers q_bits = same_bits<Integers>(q);
  const Integers kept = in_range & (q_bits >= same_bits<int64_t>(DBL_MIN)) &
                        (q_bits <= same_bits<int64_t>(DBL_MAX)) &
                        (same_bits<Integers>(nearest) < limit_bits);
  const V kept_q = blend<W>(kept, q, one);
  const V share = one / kept_q;
  V w1 = blend<W>(kept, c1 * share, zero);
  V w2 = blend<W>(kept, c2 * share, zero);
  sums.product *= take_exponents<W>(kept_q, sums.exponents);
  if (!all_lanes<W>(kept)) {
    for (int l = 0; l < W; ++l) {
      if (kept[l] != 0) continue;
      const IndividualTerms terms = plain_individual(in, base + l, c);
      sums.logs[l] += terms.log_q;
      w1[l] = terms.w1;
      w2[l] = terms.w2;
      posteriors_ok = posteriors_ok && terms.ok;
    }
  }
  store(in.next_w1 + base, w1);
  sums.s1 += w1;
  sums.ew1 += e * w1;
  if (in.intercross) {
    store(in.next_w2 + base, w2);
    sums.s2 += w2;
    sums.ew2 += e * w2;
  }
}

// Adds the lanes' sums, lane by lane, to the pass's sums.
template <int W>
KERNEL_INLINE void add_lanes(LaneSums<W>& lanes, MixturePassSums& sums, int64_t& exponent) {
  for (int l = 0; l < W; ++l) {
    sums.log_q += std::log(lanes.product[l]) + lanes.logs[l];
    exponent += lanes.exponents[l];
    sums.s1 += lanes.s1[l];
    sums.ew1 += lanes.ew1[l];
    sums.s2 += lanes.s2[l];
    sums.ew2 += lanes.ew2[l];
  }
}

template <int W>
KERNEL_INLINE MixturePassSums vector_pass(const MixturePassInput& in, const PassConstants& c) {
  MixturePassSums sums;
  int64_t exponent = 0;
  const int blocks = in.n / kLanes;
  // The W lanes of each part of the blocks in turn: the sums of one part
  // stay in registers.
  for (int part = 0; part < kLanes / W; ++part) {
    LaneSums<W> lanes;
    for (int block = 0; block < blocks; ++block) {
      lane_step<W>(in, c, block * kLanes + part * W, lanes, sums.posteriors_ok);
      if ((block + 1) % kRenormalise == 0) {
        lanes.product = take_exponents<W>(lanes.product, lanes.exponents);
      }
    }
    add_lanes<W>(lanes, sums, exponent);
  }
  const double binary = static_cast<double>(exponent);
  sums.log_q += binary * kLn2High + binary * kLn2Low;
  for (int k = blocks * kLanes; k < in.n; ++k) {
    add_terms(plain_individual(in, k, c), in.r[k] + in.shift, in.intercross, sums);
  }
  return sums;
}

MixturePassSums vector_pass_baseline(const MixturePassInput& in, const PassConstants& c) {
  return vector_pass<2>(in, c);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) MixturePassSums vector_pass_avx2(const MixturePassInput& in,
                                                                 const PassConstants& c) {
  return vector_pass<4>(in, c);
}

// With AVX-512 the kernel keeps 256-bit vectors: they run faster than the
// 512-bit ones (measured), and the instruction set's 32 registers hold the
// lanes' sums and constants without spilling.
__attribute__((target("avx512f,avx512dq,avx512vl"))) MixturePassSums vector_pass_avx512(
    const MixturePassInput& in, const PassConstants& c) {
  return vector_pass<4>(in, c);
}
#endif

}  // namespace

bool kernel_path_available(KernelPath path) {
  switch (path) {
#if defined(__x86_64__)
    case KernelPath::kAvx2:
      return __builtin_cpu_supports("avx2") != 0;
    case KernelPath::kAvx512:
      return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512dq") != 0 &&
             __builtin_cpu_supports("avx512vl") != 0;
#else
    case KernelPath::kAvx2:
    case KernelPath::kAvx512:
      return false;
#endif
    default:
      return true;
  }
}

KernelPath best_kernel_path() {
  static const KernelPath best = kernel_path_available(KernelPath::kAvx512) ? KernelPath::kAvx512
                                 : kernel_path_available(KernelPath::kAvx2) ? KernelPath::kAvx2
                                                                            : KernelPath::kVector;
  return best;
}

MixturePassSums mixture_pass(const MixturePassInput& in, double a, double d, double variance,
                             KernelPath path) {
  const PassConstants c = constants_of(a, d, variance);
  switch (path) {
    case KernelPath::kPlain:
      return plain_pass(in, c);
#if defined(__x86_64__)
    case KernelPath::kAvx2:
      return vector_pass_avx2(in, c);
    case KernelPath::kAvx512:
      return vector_pass_avx512(in, c);
#endif
    default:
      return vector_pass_baseline(in, c);
  }
}

}  // namespace engine
