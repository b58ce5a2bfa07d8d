#pragma once
// What the recorded states of a chain say: the posterior distribution of the
// number of QTL, the QTL intensity along the grid, its peaks with the
// posterior of the QTL's position and effects there, and the posterior of
// the mean and the residual variance; and the two files a call writes.

#include <cstdio>
#include <string>
#include <vector>

#include "analyses/bayesian/chain_run.h"
#include "analyses/bayesian/mapping_data.h"
#include "analyses/bayesian/model_priors.h"

namespace bayesian {

// The posterior mean and the 2.5 % and 97.5 % quantiles of a quantity.
struct PosteriorInterval {
  double mean = 0.0;
  double low = 0.0;
  double high = 0.0;
};

// Linear interpolation between order statistics (the quantile at p lies at
// 1 + (N - 1) p in the sorted values); the values are sorted in place.
PosteriorInterval IntervalOf(std::vector<double>& values);

// A peak of the intensity: a local maximum of the expected number of QTL
// within kPeakWindowCm, at least kPeakMinimum high (neighbouring maxima
// without a dip of half the lower one between them count as one), with the
// grid points around it where that expected number stays at a tenth of the
// peak's, up to the lowest points between it and its neighbouring peaks.
inline constexpr int kPeakWindowCm = 5;
inline constexpr double kPeakMinimum = 0.2;

struct IntensityPeak {
  int chromosome = 0;
  int peak_cm = 0;  // the highest point of the windowed intensity
  int from_cm = 0;  // the region of the peak
  int to_cm = 0;
  double expected_qtl = 0.0;   // the intensity summed over the region
  PosteriorInterval position;  // of the sampled QTL in the region, cM
  PosteriorInterval additive;
  PosteriorInterval dominance;
};

struct ChainSummary {
  std::vector<double> count_posterior;  // k = 0 .. K
  std::vector<double> intensity;        // per grid point: QTL there per sample
  std::vector<IntensityPeak> peaks;
  PosteriorInterval mean;
  PosteriorInterval variance;
};

ChainSummary SummariseChain(const MappingData& data, const ModelPriors& priors,
                            const ChainRecord& record);

// What the report says about the run besides the summary.
struct RunDescription {
  std::uint64_t seed = 0;
  ChainSettings settings;
  int start_qtl = 0;  // QTL of the starting (or fixed) model
};

// The readable summary (the "-o" file), with the intensity block: a line
// "-intensity", one line "chromosome position_cM intensity" per grid point,
// a line "-end".
void WriteReport(std::FILE* out, const MappingData& data, const ModelPriors& priors,
                 const RunDescription& run, const ChainRecord& record, const ChainSummary& summary);

// The recorded states (the ".mov" file): a heading line, then per state the
// iteration, the number of QTL, each QTL's chromosome and position (cM),
// each QTL's effects, the mean and the residual variance.
void WriteChain(std::FILE* out, const MappingData& data, const ModelPriors& priors,
                const ChainRecord& record);

}  // namespace bayesian
