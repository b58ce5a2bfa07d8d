/*
 * Computes transition matrices and genotype frequencies from closed formulas in r and the
 * generation t, keeping no state between calls. Backcrosses and test crosses pass their
 * probabilities through ParentSide, which places them in the corner of the chosen parent; the
 * other crosses fill the matrix directly. Neither r nor t is checked.
 */
#include "foundation/genotype_transitions.h"

#include <cmath>

namespace {

constexpr GenotypeMatrix kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

enum Class : int { kQQ = 0, kQq = 1, kqq = 2 };

// The two-class matrix of a parent's side: rows and columns of the parent's
// homozygote and the heterozygote, `stay` on the diagonal where the
// homozygote keeps its class and `keep` where the heterozygote does.
GenotypeMatrix ParentSide(CrossParent parent, double stay, double leave, double back,
                          double keep) {
  // Starting from zeros leaves the row of the absent class at 0.
  GenotypeMatrix T{};
  if (parent == CrossParent::kFirst) {
    T[kQQ] = {stay, leave, 0.0};
    T[kQq] = {back, keep, 0.0};
  } else {
    T[kQq] = {0.0, keep, back};
    T[kqq] = {0.0, leave, stay};
  }
  return T;
}

}  // namespace

GenotypeMatrix BackcrossTransition(double r, int t, CrossParent parent) {
  const double R = t > 1 ? 1.0 - std::pow(1.0 - r, t) : r;
  // With r = 0.1 and t = 2, R is 0.19 and this is 0.19 / 3 = 0.0633; weighted by the frequencies
  // 3/4 and 1/4, both directions carry 0.0475.
  const double from_homozygote = t > 1 ? R / (std::ldexp(1.0, t) - 1.0) : r;
  return ParentSide(parent, 1.0 - from_homozygote, from_homozygote, R, 1.0 - R);
}

GenotypeVector BackcrossFrequencies(int t, CrossParent parent) {
  const double half_power = std::ldexp(1.0, -t);
  if (parent == CrossParent::kFirst) return {1.0 - half_power, half_power, 0.0};
  return {0.0, half_power, 1.0 - half_power};
}

GenotypeMatrix RandomUnionTransition(double R) {
  const double S = 1.0 - R;
  // A heterozygote stays one when neither or both gametes recombine, hence R * R + S * S in the
  // middle.
  return {{{S * S, 2 * R * S, R * R}, {R * S, R * R + S * S, R * S}, {R * R, 2 * R * S, S * S}}};
}

double RandomMatedGameteFraction(double r, int t) {
  return t == 2 ? r : 0.5 * (1.0 - (1.0 - 2.0 * r) * std::pow(1.0 - r, t - 2));
}

GenotypeMatrix RandomMatedTestcrossTransition(double r, int t, CrossParent tester) {
  const double R = 0.5 * (1.0 - (1.0 - 2.0 * r) * std::pow(1.0 - r, t - 1));
  return ParentSide(tester, 1.0 - R, R, R, 1.0 - R);
}

GenotypeMatrix RecombinantInbredTransition(double r, int t) {
  const double R = t == 1 ? 2.0 * r / (1.0 + 2.0 * r) : t == 2 ? 4.0 * r / (1.0 + 6.0 * r) : r;
  GenotypeMatrix T{};
  T[kQQ] = {1.0 - R, 0.0, R};
  T[kqq] = {R, 0.0, 1.0 - R};
  return T;
}

GenotypeMatrix SelfedTransition(double r, int t) {
  // Also keeps h - 1 below from being 0, which it is at t = 1.
  if (t < 2) return kIdentity;
  const double h = std::ldexp(1.0, t - 1);
  // 2g is the chance that a heterozygote stays one; at r = 0 and t = 2, g is 0.5 and the matrix
  // becomes the identity.
  const double g = std::ldexp(1.0, t - 2) * std::pow(0.5 - r * (1.0 - r), t - 1);
  const double e = h * std::pow(0.5 - r, t) / (1.0 + 2.0 * r);
  const double stay = (g + h / (1.0 + 2.0 * r) - 1.0 - e) / (h - 1.0);
  const double to_heterozygote = (1.0 - 2.0 * g) / (h - 1.0);
  const double across = (g + e + 2.0 * h * r / (1.0 + 2.0 * r) - 1.0) / (h - 1.0);
  GenotypeMatrix T;
  T[kQQ] = {stay, to_heterozygote, across};
  T[kQq] = {0.5 - g, 2.0 * g, 0.5 - g};
  T[kqq] = {across, to_heterozygote, stay};
  return T;
}

GenotypeVector SelfedFrequencies(int t) {
  const double h = std::ldexp(1.0, -(t - 1));
  return {(1.0 - h) / 2.0, h, (1.0 - h) / 2.0};
}

GenotypeMatrix SelfedTestcrossTransition(double r, int t, CrossParent tester) {
  // d and e add up to 1; at t = 1 and r = 0.1, p is 0.4 and they are 0.9 and 0.1.
  const double p = std::pow(0.5 - r, t);
  const double d = p + (1.0 - p) / (1.0 + 2.0 * r);
  const double e = (2.0 * r + p) / (1.0 + 2.0 * r) - p;
  return ParentSide(tester, d, e, e, d);
}

GenotypeMatrix FurtherSelfing(int generations) {
  // Here the columns sum to 1, not the rows: one generation turns a heterozygote into 1/4, 1/2,
  // 1/4.
  const double w = std::ldexp(1.0, -generations);
  return {{{1, (1 - w) / 2, 0}, {0, w, 0}, {0, (1 - w) / 2, 1}}};
}
