#pragma once
// Where a simulated trait's QTL sit, and the covariance of their genotypes.

#include "dataset/source_data.h"
#include "simulation/simulation_params.h"

// Places the trait's m_traitqtl QTL: each on a chromosome drawn uniformly,
// then, chromosome by chromosome, each at a multiple of 0.1 cM along the
// chromosome, drawn again (up to 1000 tries, after which the last draw
// stays) until it lies at least two marker intervals and 5 cM away from every
// QTL placed before it on that chromosome. Fills m_chromqtl and m_qtlpos of
// the trait, positions ascending. The map comes from the data set's marker
// records and chromosome lengths. A chromosome shorter than 0.1 cM holds its
// QTL at 0 without a draw. Draws advance params.m_seed.
void DrawQtlPositions(const CSourceData& data, CSimulationParams& params, int trait);

// m_qtlcorr of the trait from its QTL positions: R = 1 - 2r for a backcross
// and (1 - 2r) / 4 for an SF2 cross, with r the recombination fraction of two
// QTL on one chromosome by the study's map function (m_mapfunc 0 Haldane,
// else Kosambi), 0.5 between chromosomes and 0 on the diagonal. R is the
// covariance of the QTL's allele indicators, +-1 in a backcross and +-1/2 on
// each gamete of an SF2 individual.
void BuildQtlGenotypeMatrix(CSimulationParams& params, int trait);
