/*
 * Turns the recorded states of a chain into posterior summaries and prints them as text.
 * SummariseChain counts how often QTL fall on each grid point, sums those counts in a sliding
 * window per chromosome, finds peaks in the sums and hands each peak's region to DescribePeak.
 * IntervalOf supplies the mean and quantiles for the sampled quantities. WriteReport prints that
 * summary through the smaller Write helpers, while WriteChain lists the raw states. Grid indices
 * run across the whole grid, so the data, record and summary passed together must belong to the
 * same run.
 */
#include "analyses/bayesian/chain_summary.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>

#include "foundation/format_text.h"

namespace bayesian {
namespace {

// Neighbouring peaks whose lowest point between them stays above this share
// of the lower peak are one peak.
constexpr double kSeparatingDip = 0.5;
// A peak's region reaches as far as the windowed count stays at this share
// of the peak's (and no further than the lowest point towards the next peak).
constexpr double kRegionShare = 0.1;

// A chromosome's stretch of the grid.
struct Span {
  // Both ends are inclusive indices into the whole grid, not offsets within the chromosome.
  int first;
  int last;
};

std::vector<Span> SpansOf(const MappingData& data) {
  std::vector<Span> spans;
  // A grid point carries the first and last index of its own chromosome, so the loop jumps from
  // one chromosome to the next without comparing chromosome numbers.
  for (int g = 0; g < data.points(); g = data.grid[g].last + 1) {
    spans.push_back({data.grid[g].first, data.grid[g].last});
  }
  return spans;
}

// The first lowest point of the values strictly between a and b.
int LowestBetween(const std::vector<std::int64_t>& values, int a, int b) {
  // Needs at least one point between a and b. Two peaks satisfy this, because a local maximum has
  // strictly lower neighbours and two maxima therefore cannot touch. The strict comparison below
  // keeps the leftmost of equally low points.
  int lowest = a + 1;
  for (int g = a + 2; g < b; ++g) {
    if (values[g] < values[lowest]) lowest = g;
  }
  return lowest;
}

// The peaks of one chromosome: local maxima (the middle of a plateau) of
// the windowed counts at least `minimum` high, neighbours merged unless the
// counts dip between them.
std::vector<int> PeakPoints(const std::vector<std::int64_t>& windowed, const Span& span,
                            std::int64_t minimum) {
  std::vector<int> peaks;
  for (int i = span.first; i <= span.last;) {
    // i to j becomes a run of equal counts that is judged as a whole; comparing single neighbours
    // would miss a flat top. The counts are integers, so the equality test is exact.
    int j = i;
    while (j + 1 <= span.last && windowed[j + 1] == windowed[i]) ++j;
    // An end of the chromosome counts as a lower neighbour, so a maximum on the first or last grid
    // point can still be a peak.
    const bool left_lower = i == span.first || windowed[i - 1] < windowed[i];
    const bool right_lower = j == span.last || windowed[j + 1] < windowed[i];
    if (left_lower && right_lower && windowed[i] >= minimum && windowed[i] > 0) {
      // Integer division rounds the middle down: a plateau over points 10 to 13 gives 11.
      const int peak = (i + j) / 2;
      if (!peaks.empty()) {
        const int previous = peaks.back();
        const std::int64_t lower = std::min(windowed[previous], windowed[peak]);
        // For peaks of 40 and 30 the threshold is 0.5 x 30 = 15: a lowest point of 16 between them
        // merges the two, while one of 15 keeps them apart.
        if (windowed[LowestBetween(windowed, previous, peak)] > kSeparatingDip * lower) {
          // The merged peak sits at the higher maximum, and at the earlier one when they tie. The
          // next maximum is then compared with this surviving peak.
          if (windowed[peak] > windowed[previous]) peaks.back() = peak;
          i = j + 1;
          continue;
        }
      }
      peaks.push_back(peak);
    }
    i = j + 1;
  }
  return peaks;
}

// Summarises the region from..to, both ends included. The sampled QTL are pooled over the states,
// so a state with two QTL in the region contributes two positions and two pairs of effects.
IntensityPeak DescribePeak(const MappingData& data, const ChainRecord& record,
                           const std::vector<double>& intensity, int peak, int from, int to) {
  IntensityPeak described;
  described.chromosome = data.grid[peak].chromosome;
  described.peak_cm = data.grid[peak].position_cm;
  described.from_cm = data.grid[from].position_cm;
  described.to_cm = data.grid[to].position_cm;
  // This sums the intensity of single grid points, not the windowed counts, which overlap and
  // would count a QTL several times. The sum can exceed 1 when states hold several QTL here.
  for (int g = from; g <= to; ++g) described.expected_qtl += intensity[g];
  std::vector<double> positions;
  std::vector<double> additive;
  std::vector<double> dominance;
  for (const QtlState& qtl : record.qtl) {
    if (qtl.point < from || qtl.point > to) continue;
    positions.push_back(data.grid[qtl.point].position_cm);
    additive.push_back(qtl.additive);
    dominance.push_back(qtl.dominance);
  }
  // IntervalOf sorts its argument in place, so after these calls the three vectors no longer line
  // up by QTL.
  described.position = IntervalOf(positions);
  described.additive = IntervalOf(additive);
  described.dominance = IntervalOf(dominance);
  return described;
}

// Words the prior for the report. The count_mean is printed where the prior depends on it; the
// fixed prior shows the starting number instead.
std::string CountPriorText(const ModelPriors& priors, int start_qtl) {
  switch (priors.count_prior) {
    case CountPrior::kFixed:
      return FormatText("fixed at %d", start_qtl);
    case CountPrior::kPoisson:
      return FormatText("Poisson with mean %g", priors.count_mean);
    case CountPrior::kGeometric:
      return FormatText("geometric, P(k) proportional to (1 - 1/%g)^k", priors.count_mean);
    case CountPrior::kUniform:
      return FormatText("uniform on 0 to %d", priors.max_qtl);
    case CountPrior::kFastPoisson:
      return FormatText("Poisson with mean %g divided by the number of QTL", priors.count_mean);
  }
  return "";
}

// The prior probabilities of k = 0 .. K QTL.
std::vector<double> CountPriorProbabilities(const ModelPriors& priors, int start_qtl) {
  std::vector<double> p(priors.log_count_prior.size(), 0.0);
  if (priors.count_prior == CountPrior::kFixed) {
    // With a fixed number the whole probability lies on start_qtl, which must be a valid index
    // into log_count_prior.
    p[static_cast<std::size_t>(start_qtl)] = 1.0;
    return p;
  }
  // Subtracting the largest logarithm makes the largest term exp(0) = 1, so the total cannot
  // vanish through underflow. Logarithms of -1000 and -1001 would both give 0 directly; shifted
  // they give 1 and 0.368, which normalise to 0.731 and 0.269. The logarithms need not be
  // normalised beforehand.
  const double highest =
      *std::max_element(priors.log_count_prior.begin(), priors.log_count_prior.end());
  double total = 0.0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    p[k] = std::exp(priors.log_count_prior[k] - highest);
    total += p[k];
  }
  for (double& value : p) value /= total;
  return p;
}

// The text is written with fputs and not used as a format, so a percent sign in a trait or cross
// name comes out unchanged.
void Print(std::FILE* out, const std::string& text) { std::fputs(text.c_str(), out); }

std::string IntervalText(const char* name, const PosteriorInterval& interval) {
  return FormatText("  %-18s mean %12.6g   95%% interval %12.6g .. %-12.6g\n", name, interval.mean,
                    interval.low, interval.high);
}

void WriteHeading(std::FILE* out, const MappingData& data, const ModelPriors& priors,
                  const RunDescription& run) {
  const ChainSettings& s = run.settings;
  Print(out, FormatText("Bayesian interval mapping of trait %d (%s)\n", data.trait,
                        data.trait_name.c_str()));
  Print(out, FormatText("Cross %s, %d individuals with a value of the trait\n",
                        data.cross_name.c_str(), data.individuals()));
  // Chromosome 0 stands for an analysis of the whole map.
  Print(out, data.chromosome != 0 ? FormatText("Chromosome %d", data.chromosome)
                                  : std::string("Every chromosome"));
  Print(out, FormatText(", %d grid positions 1 cM apart\n", data.points()));
  Print(out, FormatText("Chain: %" PRId64 " iterations of burn-in (the first %" PRId64
                        " without births or deaths), then %" PRId64 " iterations, every %" PRId64
                        "th recorded: %" PRId64 " states\n",
                        s.burnin, s.preburn, s.niter, s.nby, s.samples()));
  Print(out, FormatText("Seed: %" PRIu64 "\n\nPriors\n", run.seed));
  Print(out, "  number of QTL      " + CountPriorText(priors, run.start_qtl) +
                 FormatText(", at most %d\n", priors.max_qtl));
  Print(out, FormatText("  mean               normal, mean %g, variance %g\n", priors.mean_mean,
                        priors.mean_variance));
  Print(out, FormatText("  residual variance  inverse gamma, shape %g, scale %g\n",
                        priors.variance_shape, priors.variance_scale));
  // The effect priors are listed for the effects that the model carries; WritePeaks and WriteChain
  // test the same flags.
  if (priors.additive) {
    Print(out, FormatText("  additive effect    normal, mean %g, variance %g\n",
                          priors.additive_mean, priors.additive_variance));
  }
  if (priors.dominance) {
    Print(out, FormatText("  dominance effect   normal, mean %g, variance %g\n",
                          priors.dominance_mean, priors.dominance_variance));
  }
}

void WriteCounts(std::FILE* out, const ModelPriors& priors, const RunDescription& run,
                 const ChainSummary& summary) {
  // The prior and the posterior are printed side by side by index k, so count_posterior must have
  // at least as many entries as the prior.
  const std::vector<double> prior = CountPriorProbabilities(priors, run.start_qtl);
  // max_element returns the first maximum, so of equally probable numbers of QTL the smallest is
  // reported as the mode.
  const auto mode =
      std::max_element(summary.count_posterior.begin(), summary.count_posterior.end());
  Print(out, "\nPosterior distribution of the number of QTL\n  QTL      prior  posterior\n");
  for (std::size_t k = 0; k < prior.size(); ++k) {
    Print(out, FormatText("  %3zu  %9.6f  %9.6f\n", k, prior[k], summary.count_posterior[k]));
  }
  Print(out, FormatText("Posterior mode: %d QTL\n",
                        static_cast<int>(mode - summary.count_posterior.begin())));
}

void WritePeaks(std::FILE* out, const ModelPriors& priors, const ChainSummary& summary) {
  Print(out, FormatText("\nPeaks of the QTL intensity (at least %g QTL expected within %d cM)\n",
                        kPeakMinimum, kPeakWindowCm));
  if (summary.peaks.empty()) Print(out, "  none\n");
  int number = 0;
  for (const IntensityPeak& peak : summary.peaks) {
    Print(out,
          FormatText("Peak %d: chromosome %d at %d cM (region %d to %d cM), %.4f QTL expected\n",
                     ++number, peak.chromosome, peak.peak_cm, peak.from_cm, peak.to_cm,
                     peak.expected_qtl));
    Print(out, IntervalText("position (cM)", peak.position));
    if (priors.additive) Print(out, IntervalText("additive effect", peak.additive));
    if (priors.dominance) Print(out, IntervalText("dominance effect", peak.dominance));
  }
}

void WriteAcceptance(std::FILE* out, const MoveCounts& counts) {
  Print(out,
        "\nAcceptance of the Metropolis-Hastings moves\n"
        "  move                     proposed    accepted      rate\n");
  const auto line = [out](const char* name, const MoveCount& count) {
    // A move that was not proposed gets rate 0 instead of a division by zero.
    const double rate =
        count.proposed > 0 ? static_cast<double>(count.accepted) / count.proposed : 0.0;
    Print(out, FormatText("  %-22s %10" PRId64 "  %10" PRId64 "  %8.4f\n", name, count.proposed,
                          count.accepted, rate));
  };
  line("birth", counts.birth);
  line("death", counts.death);
  line("position (local)", counts.local_shift);
  line("position (long-range)", counts.long_shift);
  Print(out,
        "The mean, the residual variance, the effects and the genotypes are drawn from\n"
        "their full conditional distributions (Gibbs): every draw is kept.\n");
}

}  // namespace

// An empty input returns zeros for the mean and both bounds, so a zero interval alone does not
// show that values were present.
PosteriorInterval IntervalOf(std::vector<double>& values) {
  PosteriorInterval interval;
  if (values.empty()) return interval;
  double sum = 0.0;
  for (double v : values) sum += v;
  interval.mean = sum / static_cast<double>(values.size());
  std::sort(values.begin(), values.end());
  const auto quantile = [&values](double p) {
    // h is the zero-based fractional rank. For the values 1 to 5 and p = 0.025 it is 4 x 0.025 =
    // 0.1, so the result is 1 + 0.1 x (2 - 1) = 1.1; p = 0.975 gives 4.9.
    const double h = (static_cast<double>(values.size()) - 1.0) * p;
    const std::size_t below = static_cast<std::size_t>(std::floor(h));
    // The cap keeps the upper neighbour inside the vector; with a single value both neighbours are
    // that value.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (h - std::floor(h)) * (values[above] - values[below]);
  };
  interval.low = quantile(0.025);
  interval.high = quantile(0.975);
  return interval;
}

// Works from raw counts to peaks: occurrences per grid point, the intensity as occurrences per
// state, then windowed sums per chromosome for the peak search. The counts stay integers until
// after that search, which relies on exact comparisons.
ChainSummary SummariseChain(const MappingData& data, const ModelPriors& priors,
                            const ChainRecord& record) {
  ChainSummary summary;
  const double samples = static_cast<double>(record.samples.size());
  summary.count_posterior.assign(static_cast<std::size_t>(priors.max_qtl) + 1, 0.0);
  std::vector<std::int64_t> occurrences(static_cast<std::size_t>(data.points()), 0);
  std::vector<double> means;
  std::vector<double> variances;
  for (const ChainSample& sample : record.samples) {
    // Each state adds an equal share, so the entries add up to 1 apart from rounding. The number
    // of QTL is used as an index and must not exceed max_qtl.
    summary.count_posterior[static_cast<std::size_t>(sample.qtl_count)] += 1.0 / samples;
    means.push_back(sample.mean);
    variances.push_back(sample.variance);
  }
  for (const QtlState& qtl : record.qtl) ++occurrences[static_cast<std::size_t>(qtl.point)];
  summary.intensity.resize(occurrences.size());
  for (std::size_t g = 0; g < occurrences.size(); ++g) {
    summary.intensity[g] = static_cast<double>(occurrences[g]) / samples;
  }
  summary.mean = IntervalOf(means);
  summary.variance = IntervalOf(variances);

  // The peak threshold is converted to a count and rounded up: 1001 states give 200.2, so a
  // windowed count of 201 is needed.
  const std::int64_t minimum = static_cast<std::int64_t>(std::ceil(kPeakMinimum * samples));
  for (const Span& span : SpansOf(data)) {
    std::vector<std::int64_t> windowed(occurrences.size(), 0);
    for (int g = span.first; g <= span.last; ++g) {
      // The window covers up to 11 points and is clipped at the chromosome's ends, so QTL of a
      // neighbouring chromosome, adjacent in the grid, do not leak in.
      for (int h = std::max(span.first, g - kPeakWindowCm);
           h <= std::min(span.last, g + kPeakWindowCm); ++h) {
        windowed[g] += occurrences[h];
      }
    }
    const std::vector<int> peaks = PeakPoints(windowed, span, minimum);
    for (std::size_t p = 0; p < peaks.size(); ++p) {
      const int peak = peaks[p];
      // The lowest point between two peaks goes to the left one, and the right one starts a point
      // later. With peaks at 20 and 40 and the lowest point at 30, the limits are 30 and 31, so
      // the regions cannot overlap and a sampled QTL enters at most one peak.
      const int lowest = p == 0 ? span.first : LowestBetween(windowed, peaks[p - 1], peak) + 1;
      const int highest =
          p + 1 == peaks.size() ? span.last : LowestBetween(windowed, peak, peaks[p + 1]);
      // A peak with a windowed count of 300 extends while its neighbours hold at least 30. Each
      // walk stops at the first point below that, even if the counts rise again further out.
      const double floor = kRegionShare * static_cast<double>(windowed[peak]);
      int from = peak;
      while (from > lowest && windowed[from - 1] >= floor) --from;
      int to = peak;
      while (to < highest && windowed[to + 1] >= floor) ++to;
      summary.peaks.push_back(DescribePeak(data, record, summary.intensity, peak, from, to));
    }
  }
  return summary;
}

void WriteReport(std::FILE* out, const MappingData& data, const ModelPriors& priors,
                 const RunDescription& run, const ChainRecord& record,
                 const ChainSummary& summary) {
  WriteHeading(out, data, priors, run);
  WriteCounts(out, priors, run, summary);
  Print(out,
        "\nQTL intensity: the posterior expected number of QTL at each grid position\n"
        "-intensity\n");
  // The intensity has one entry per grid point in grid order, so the same index serves both
  // arrays.
  for (int g = 0; g < data.points(); ++g) {
    Print(out, FormatText("%d %d %.6f\n", data.grid[g].chromosome, data.grid[g].position_cm,
                          summary.intensity[static_cast<std::size_t>(g)]));
  }
  Print(out, "-end\n");
  WritePeaks(out, priors, summary);
  Print(out, "\nMean and residual variance\n");
  Print(out, IntervalText("mean", summary.mean));
  Print(out, IntervalText("residual variance", summary.variance));
  WriteAcceptance(out, record.counts);
}

void WriteChain(std::FILE* out, const MappingData& data, const ModelPriors& priors,
                const ChainRecord& record) {
  const char* effects = priors.additive && priors.dominance ? "additive dominance"
                        : priors.additive                   ? "additive"
                                                            : "dominance";
  Print(out, FormatText("# iteration QTL, per QTL: chromosome position_cM, per QTL: %s, "
                        "mean, residual variance\n",
                        effects));
  for (const ChainSample& sample : record.samples) {
    std::string line = FormatText("%" PRId64 " %d", sample.iteration, sample.qtl_count);
    // The state's QTL are walked twice, places first and effects second. The number of fields
    // therefore varies by line: two QTL with both effects give 2 + 4 + 4 + 2 = 12.
    const auto first = record.qtl.begin() + sample.first_qtl;
    const auto last = first + sample.qtl_count;
    for (auto q = first; q != last; ++q) {
      line += FormatText(" %d %d", data.grid[q->point].chromosome, data.grid[q->point].position_cm);
    }
    for (auto q = first; q != last; ++q) {
      if (priors.additive) line += FormatText(" %.6g", q->additive);
      if (priors.dominance) line += FormatText(" %.6g", q->dominance);
    }
    line += FormatText(" %.6g %.6g\n", sample.mean, sample.variance);
    Print(out, line);
  }
}

}  // namespace bayesian
