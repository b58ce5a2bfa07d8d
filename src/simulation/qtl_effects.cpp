/*
 * Draws the main and pair effects of a trait's QTL into matrices. EffectValue gives one value from
 * the distribution set for its kind, and a separate draw may then turn the sign. DrawBcEffects
 * fills one symmetric matrix, DrawF2Effects two whose triangles hold different pair effects. All
 * draws advance the same seed, so reordering loops or tests changes the effects that a given seed
 * produces.
 */
#include "simulation/qtl_effects.h"

#include <array>
#include <cmath>

#include "foundation/random_numbers.h"
#include "simulation/gamma_deviates.h"

namespace {

constexpr double kSmallestPairEffect = 0.1;
constexpr double kLargestSmallShape = 0.25;

// Without this setting no sign is drawn and the value keeps its own, which can be negative for
// normal effects.
bool BothSigns(const CSimEffectSettings& settings, SimEffectKind kind) {
  return settings.m_direction[kind] == kSimBothSigns;
}

// The backcross sign draw: a uniform deviate at most 1 / (ratio + 1).
bool BcSignIsNegative(const CSimEffectSettings& settings, SimEffectKind kind,
                      std::int32_t* seed) {
  // A ratio of 3 gives the threshold 1 / 4, so about one effect in four turns.
  return RandomUniform(seed) <= 1.0 / (settings.m_signratio[kind] + 1);
}

// The SF2 sign draw: RandomInteger(ratio + 1) gives 1.
bool F2SignIsNegative(const CSimEffectSettings& settings, SimEffectKind kind,
                      std::int32_t* seed) {
  return RandomInteger(seed, settings.m_signratio[kind] + 1) == 1;
}

// Turns the effect's sign; a zero effect stays +0, so that it is written
// "0.0000".
void Negate(double& effect) {
  if (effect != 0.0) effect = -effect;
}

double PairValue(const CSimEffectSettings& settings, std::int32_t* seed) {
  const double value = EffectValue(settings, kSimEpistatic, seed);
  // A drawn value of 0.05 or -0.05 becomes 0, while 0.1 stays.
  return std::fabs(value) < kSmallestPairEffect ? 0.0 : value;
}

// Main effects of one kind on the diagonal, with the SF2 sign draw.
void DrawF2Diagonal(int n, const CSimEffectSettings& settings, SimEffectKind kind,
                    QtlMatrix& matrix, std::int32_t* seed) {
  for (int i = 0; i < n; ++i) {
    matrix[i][i] = EffectValue(settings, kind, seed);
    if (BothSigns(settings, kind) && F2SignIsNegative(settings, kind, seed)) Negate(matrix[i][i]);
  }
}

}  // namespace

double EffectValue(const CSimEffectSettings& settings, SimEffectKind kind, std::int32_t* seed) {
  switch (settings.m_distribution[kind]) {
    case kSimNormalEffects:
      return RandomNormal(seed);
    case kSimGammaEffects: {
      const double shape = settings.m_parameter[kind];
      // A shape of exactly 0.25 must take the small-shape routine, because GammaDeviate returns 0
      // for it.
      if (shape > kLargestSmallShape) return GammaDeviate(shape, seed);
      if (shape <= 0.0) return 0.0;
      // A shape of 0.2 passes 5 and -1.25 as the two inverses.
      return GammaDeviateSmallShape(shape, 1.0 / shape, 1.0 / (shape - 1.0),
                                    IncompleteGammaP(shape, 1.0), seed);
    }
    default:
      return 1.0;
  }
}

void DrawBcEffects(int n, const CSimEffectSettings& settings, QtlMatrix& effects,
                   std::int32_t* seed) {
  // Clearing first leaves zeros for the kinds that are switched off, which also use no draws.
  effects = QtlMatrix{};
  if (settings.m_on[kSimAdditive]) {
    for (int i = 0; i < n; ++i) {
      effects[i][i] = EffectValue(settings, kSimAdditive, seed);
      if (BothSigns(settings, kSimAdditive) && BcSignIsNegative(settings, kSimAdditive, seed)) {
        Negate(effects[i][i]);
      }
    }
  }
  if (!settings.m_on[kSimEpistatic]) return;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      double value = PairValue(settings, seed);
      // A pair value of 0 skips the sign draw and so uses no uniform for it.
      if (value != 0.0 && BothSigns(settings, kSimEpistatic) &&
          BcSignIsNegative(settings, kSimEpistatic, seed)) {
        Negate(value);
      }
      effects[i][j] = value;
      effects[j][i] = value;
    }
  }
}

void DrawF2Effects(int n, const CSimEffectSettings& settings, QtlMatrix& additive,
                   QtlMatrix& dominance, std::int32_t* seed) {
  additive = QtlMatrix{};
  dominance = QtlMatrix{};
  if (settings.m_on[kSimAdditive]) DrawF2Diagonal(n, settings, kSimAdditive, additive, seed);
  if (settings.m_on[kSimDominance]) DrawF2Diagonal(n, settings, kSimDominance, dominance, seed);
  if (!settings.m_on[kSimEpistatic]) return;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      // aa, dd, ad, da
      std::array<double*, 4> cells{&additive[i][j], &additive[j][i], &dominance[i][j],
                                   &dominance[j][i]};
      // The four values are drawn before the four signs; merging the loops would hand the draws
      // out differently. Unlike in the backcross, zero values use a sign draw too.
      for (double* cell : cells) *cell = PairValue(settings, seed);
      if (!BothSigns(settings, kSimEpistatic)) continue;
      for (double* cell : cells) {
        if (F2SignIsNegative(settings, kSimEpistatic, seed)) Negate(*cell);
      }
    }
  }
}
