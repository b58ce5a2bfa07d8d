#pragma once
// A whole chain: the burn-in (its first part without births or deaths), then
// the iterations whose every nby-th state is recorded, with a monitor asked
// after every nby iterations whether to go on.

#include <cstdint>
#include <vector>

#include "analyses/bayesian/bim_parameters.h"
#include "analyses/bayesian/rj_sampler.h"

namespace bayesian {

struct ChainSettings {
  std::int64_t burnin = 0;   // iterations before the recorded part
  std::int64_t preburn = 0;  // of those, the first ones without births or deaths
  std::int64_t niter = 0;    // iterations of the recorded part
  std::int64_t nby = 1;      // every how many one is recorded
  std::int64_t samples() const { return niter / nby; }
  std::int64_t total() const { return burnin + niter; }
};

// Burn-in round(burnin x niter), pre-burn-in round(preburn x burn-in).
ChainSettings SettingsOf(const BimParameters& p);

// One recorded state; its QTL are qtl[first_qtl .. first_qtl + qtl_count - 1]
// of the record, in grid order.
struct ChainSample {
  std::int64_t iteration;  // counted from the end of the burn-in
  int first_qtl;
  int qtl_count;
  double mean;
  double variance;
};

struct ChainRecord {
  std::vector<ChainSample> samples;
  std::vector<QtlState> qtl;
  MoveCounts counts;
  bool cancelled = false;
};

class ChainMonitor {
 public:
  virtual ~ChainMonitor() = default;
  // Called after every nby iterations with the iterations done so far
  // (burn-in included) and the QTL of the current state; false stops the
  // chain.
  virtual bool Continue(std::int64_t done, const ChainSettings& settings, int qtl_count) = 0;
};

ChainRecord RunChain(RjSampler& sampler, const ChainSettings& settings, ChainMonitor& monitor);

}  // namespace bayesian
