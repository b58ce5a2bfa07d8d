#pragma once
// The genetic variance that a trait's QTL effects give in a simulated
// population, its parts, and the scaling of the effects to the trait's
// variance ratios and heritability.
//
// R is the trait's QTL genotype covariance matrix (BuildQtlGenotypeMatrix).
// In a backcross a QTL contributes x = -1/2 or +1/2, in an SF2 individual
// x = -1, 0, 1 (aa, Aa, AA) and z = +1/2 for Aa, -1/2 for a homozygote; a
// trait's genetic value is the sum of its effects times these values
// (a_i x_i, d_i z_i and, per pair, x_i x_j, x_i z_j, z_i x_j, z_i z_j). Each
// function is the variance of one part of that sum over the population,
// exact when the loci recombine independently along a chromosome (Haldane).

#include "simulation/simulation_params.h"

// Backcross: the additive part and the additive-by-additive part.
double BcAdditiveVariance(int n, const QtlMatrix& effects, const QtlMatrix& r);
double BcEpistaticVariance(int n, const QtlMatrix& effects, const QtlMatrix& r);

// SF2 (A the additive matrix, D the dominance matrix): the additive,
// dominance, additive-by-additive, additive-by-dominance (both orders) and
// dominance-by-dominance parts.
double F2AdditiveVariance(int n, const QtlMatrix& a, const QtlMatrix& d, const QtlMatrix& r);
double F2DominanceVariance(int n, const QtlMatrix& a, const QtlMatrix& d, const QtlMatrix& r);
double F2AaVariance(int n, const QtlMatrix& a, const QtlMatrix& d, const QtlMatrix& r);
double F2AdVariance(int n, const QtlMatrix& a, const QtlMatrix& d, const QtlMatrix& r);
double F2DdVariance(int n, const QtlMatrix& a, const QtlMatrix& d, const QtlMatrix& r);
// Twice the covariances between the parts that linked SF2 loci correlate:
// additive with additive-by-dominance, dominance with additive-by-additive,
// and additive-by-additive with dominance-by-dominance. 0 for unlinked QTL.
double F2PartCovariance(int n, const QtlMatrix& a, const QtlMatrix& d, const QtlMatrix& r);

// The variance components of one trait of the study, from its effects and
// its m_qtlcorr as they are.
struct SimVarianceComponents {
  double va = 0.0;
  double vd = 0.0;   // SF2
  double vaa = 0.0;  // SF2
  double vad = 0.0;  // SF2
  double vdd = 0.0;  // SF2
  double vi = 0.0;   // all epistatic parts
  double covariance = 0.0;  // SF2: F2PartCovariance
  double vg = 0.0;   // the variance of the genetic values
};
SimVarianceComponents TraitVarianceComponents(const CSimulationParams& params, int trait);

// The residual variance that gives the heritability h2: Vg (1 - h2) / h2.
double ResidualVariance(double vg, double h2);

// Backcross: when the Vi/Va ratio, Va and Vi are not 0, the pair effects are
// divided by sqrt(Vi / (ratio Va)); then, when 0 < h2 < 1, every effect by
// sqrt((Va + Vi)(1 - h2) / h2), so that Vg = h2 / (1 - h2).
void ScaleBcEffects(const QtlMatrix& r, QtlMatrix& effects, int n, double viRatio, double h2);

// SF2, with Va, Vd and (for a non-zero Vi/Va ratio) Vi taken before any
// change: the dominance effects are divided by sqrt(Vd / (ratio Va)) and the
// pair effects of both matrices by sqrt(Vi / (ratio Va)) when the ratio and
// both components are not 0; then, when 0 < h2 < 1, every effect by
// sqrt((Va + Vd + Vi)(1 - h2) / h2) with the components from before.
void ScaleF2Effects(const QtlMatrix& r, int n, QtlMatrix& a, QtlMatrix& d, double vdRatio,
                    double viRatio, double h2);
