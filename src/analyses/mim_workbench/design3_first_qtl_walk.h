#pragma once
// The walk of the first-QTL genome scan of Design III, shared by New Model
// (and Refine of a one-QTL model) and the permutation test: QTL 0 of the
// one-QTL model is placed in every marker interval of every chromosome, from
// kD3MarkerMargin cM right of the interval's left marker in steps of the walk
// speed until kD3MarkerMargin cM before its right marker (each interval tried
// at least once), and fitted at each place. The walk ends at the first fit
// after the stop flag was set; that fit is not reported.

#include <cstddef>
#include <vector>

#include "analyses/mim_workbench/design3_job_record.h"

// fit() fits the one-QTL model through `spec` and returns its log-likelihood;
// beginChromosome(c) is called as the scan of chromosome c begins (also for
// a chromosome without a marker interval); fitted(c, x, lnL1) after each fit
// not cut short by a stop, with the QTL's place and the fit's
// log-likelihood.
template <typename Fit, typename BeginChromosome, typename Fitted>
void WalkD3FirstQtl(D3JobRecord& record, CD3ModelSpec& spec, Fit&& fit,
                    BeginChromosome&& beginChromosome, Fitted&& fitted) {
  const CMimData& markers = record.table->markers;
  const std::atomic<bool>& stop = record.d3StopFlag;
  for (int c = 0; c < markers.chrnum && !stop.load(); ++c) {
    beginChromosome(c);
    const std::vector<double>& positions = markers.mkpos[c];
    for (std::size_t l = 0; l + 1 < positions.size() && !stop.load(); ++l) {
      double x = positions[l] + kD3MarkerMargin;
      do {
        spec.chromosome[0] = c;
        spec.position[0] = x;
        record.d3ScanPosition = x;
        const double lnL1 = fit();
        if (stop.load()) return;
        fitted(c, x, lnL1);
        x += record.d3WalkSpeed;
      } while (x < positions[l + 1] - kD3MarkerMargin);
    }
  }
}
