#pragma once
// Random QTL effects of a simulated trait, drawn with the trait's effect
// settings from the study's seed.

#include <cstdint>

#include "simulation/simulation_params.h"

// One effect value of a kind: 1 ("Equal"), a normal deviate ("Normal") or a
// gamma deviate with the kind's parameter as shape ("Gamma").
double EffectValue(const CSimEffectSettings& settings, SimEffectKind kind, std::int32_t* seed);

// The backcross effect matrix of n QTL (zero where a kind is off): additive
// effects on the diagonal, then additive-by-additive effects of each pair
// i < j in row order, mirrored below the diagonal. A pair value below 0.1 in
// absolute value becomes 0. With "Both" directions a uniform deviate at most
// 1 / (ratio + 1) makes an effect negative; a zeroed pair takes no sign draw.
void DrawBcEffects(int n, const CSimEffectSettings& settings, QtlMatrix& effects,
                   std::int32_t* seed);

// The SF2 matrices of n QTL (zero where a kind is off): additive effects on
// the diagonal of `additive`, dominance effects on the diagonal of
// `dominance`, then per pair i < j in row order the four epistatic effects
// aa, dd, ad, da (values below 0.1 in absolute value become 0). With "Both"
// directions each effect is negated when RandomInteger(ratio + 1) gives 1;
// the four sign draws of a pair follow its four values and are all made.
void DrawF2Effects(int n, const CSimEffectSettings& settings, QtlMatrix& additive,
                   QtlMatrix& dominance, std::int32_t* seed);
