#pragma once
// Counters of a benchmark for the single-trait mixture fits of the scans.

#include <benchmark/benchmark.h>

#include "engine/modules/intscan_fit.h"

// The fits run since `before` and their passes, per iteration, and the
// passes a fit takes on average.
inline void count_fits(benchmark::State& state, const engine::EcmCounts& before) {
  const engine::EcmCounts after = engine::ecm_counts();
  const double fits = static_cast<double>(after.fits - before.fits);
  const double passes = static_cast<double>(after.passes - before.passes);
  state.counters["fits"] = benchmark::Counter(fits, benchmark::Counter::kAvgIterations);
  state.counters["passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
  state.counters["passes_per_fit"] = fits > 0.0 ? passes / fits : 0.0;
}
