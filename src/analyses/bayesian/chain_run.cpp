/*
 * Runs a chain from start to end and keeps a thinned set of its states. SettingsOf turns
 * proportions into iteration counts, and RunChain steps the sampler through them. Record appends a
 * due state's QTL to one flat list that the samples index into.
 */
#include "analyses/bayesian/chain_run.h"

#include <algorithm>
#include <cmath>

namespace bayesian {
namespace {

void Record(const RjSampler& sampler, std::int64_t iteration, ChainRecord& record) {
  const int first = static_cast<int>(record.qtl.size());
  for (int j = 0; j < sampler.qtl_count(); ++j) record.qtl.push_back(sampler.qtl(j));
  // Sorting just the newly appended tail leaves the ranges of earlier samples intact.
  std::sort(record.qtl.begin() + first, record.qtl.end(),
            [](const QtlState& a, const QtlState& b) { return a.point < b.point; });
  record.samples.push_back(
      {iteration, first, sampler.qtl_count(), sampler.mean(), sampler.variance()});
}

}  // namespace

ChainSettings SettingsOf(const BimParameters& p) {
  ChainSettings settings;
  settings.niter = p.niter;
  settings.nby = p.nby;
  settings.burnin = std::llround(p.burnin * p.niter);
  // Taken from the rounded burn-in: 0.1 and 0.1 of 100000 iterations give 10000, then 1000.
  settings.preburn = std::llround(p.preburn * static_cast<double>(settings.burnin));
  return settings;
}

ChainRecord RunChain(RjSampler& sampler, const ChainSettings& settings, ChainMonitor& monitor) {
  ChainRecord record;
  record.samples.reserve(
      static_cast<std::size_t>(std::min<std::int64_t>(settings.samples(), 1 << 16)));
  for (std::int64_t t = 1; t <= settings.total(); ++t) {
    sampler.Iterate(t > settings.preburn);
    const std::int64_t after_burnin = t - settings.burnin;
    // A remainder goes unrecorded: niter 1000 with nby 300 records iterations 300, 600 and 900.
    if (after_burnin > 0 && after_burnin % settings.nby == 0) Record(sampler, after_burnin, record);
    if (t % settings.nby == 0 && !monitor.Continue(t, settings, sampler.qtl_count())) {
      record.cancelled = true;
      break;
    }
  }
  record.counts = sampler.counts();
  return record;
}

}  // namespace bayesian
