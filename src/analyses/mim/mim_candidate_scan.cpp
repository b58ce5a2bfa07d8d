#include "analyses/mim/mim_candidate_scan.h"

#include <algorithm>
#include <cmath>

#include "foundation/parallel_for.h"

int SearchWorkers(const MimSearchSettings& settings, int candidates) {
  const int threads = settings.threads > 0 ? settings.threads : WorkerThreadCount();
  return std::max(1, std::min(threads, candidates));
}

MimScoreScratch::MimScoreScratch(int effects, int individuals, int replicates)
    : effects_(effects),
      contributions_(static_cast<size_t>(effects) * std::max(individuals, 1)),
      rows_(static_cast<size_t>(effects)),
      weight_(static_cast<size_t>(effects) * effects, 0.0),
      sums_(static_cast<size_t>(effects) * std::max(replicates, 0)),
      statistics_(static_cast<size_t>(std::max(replicates, 0))) {
  for (int l = 0; l < effects; ++l) {
    rows_[l] = contributions_.data() + static_cast<size_t>(l) * std::max(individuals, 1);
  }
}

void MimScoreScratch::TakeWeight(const MimNormalMixture& model) {
  const CMatrix& inverse = model.scoreinv;
  for (int l = 0; l < effects_; ++l) {
    for (int k = 0; k < effects_; ++k) {
      weight_[l * effects_ + k] = l < inverse.Rows() && k < inverse.Cols() ? inverse(l, k) : 0.0;
    }
  }
}

const double* MimScoreScratch::Resampled(const MimResamplingWeights& weights, int individuals) {
  weights.Statistics(effects_, individuals, rows_.data(), weight_.data(), sums_.data(),
                     statistics_.data());
  return statistics_.data();
}

int MimCandidateScan::FirstGreatest(const std::vector<double>& values, double start,
                                    const std::function<bool(int)>& use) {
  int best = -1;
  double greatest = start;
  for (int c = 0; c < static_cast<int>(values.size()); ++c) {
    if (use && !use(c)) continue;
    if (values[c] > greatest) {
      greatest = values[c];
      best = c;
    }
  }
  return best;
}

MimCandidateScan RunCandidateScan(int count, int effects, int individuals,
                                  const MimResamplingWeights* weights, int groups,
                                  const std::vector<int>& groupOf, int workers,
                                  const std::atomic<bool>* cancel,
                                  const MimCandidateFunction& test) {
  MimCandidateScan scan;
  scan.lr.assign(static_cast<size_t>(count), std::nan(""));
  scan.score.assign(static_cast<size_t>(count), std::nan(""));
  const int replicates = weights ? weights->Replicates() : 0;
  workers = std::max(1, std::min(workers, count));
  std::vector<MimScoreScratch> scratch;
  // Per worker and group the maxima so far; merged by maximum at the end.
  std::vector<std::vector<std::vector<double>>> maxima(
      static_cast<size_t>(workers),
      std::vector<std::vector<double>>(static_cast<size_t>(groups),
                                       std::vector<double>(static_cast<size_t>(replicates), 0.0)));
  for (int w = 0; w < workers; ++w) scratch.emplace_back(effects, individuals, replicates);
  const bool finished = ParallelFor(
      count, workers,
      [&](int worker, int candidate) {
        MimScoreScratch& own = scratch[worker];
        const MimCandidateTest outcome = test(worker, candidate, own);
        scan.lr[candidate] = outcome.lr;
        scan.score[candidate] = outcome.score;
        if (!weights || !std::isfinite(outcome.score)) return;
        const int group = groupOf.empty() ? 0 : groupOf[candidate];
        KeepReplicateMaxima(own.Resampled(*weights, individuals), maxima[worker][group]);
      },
      cancel);
  scan.cancelled = !finished;
  if (weights) {
    scan.maxima = std::move(maxima[0]);
    for (int w = 1; w < workers; ++w) {
      for (int g = 0; g < groups; ++g) KeepReplicateMaxima(maxima[w][g].data(), scan.maxima[g]);
    }
    for (std::vector<double>& group : scan.maxima) SortDescendingValues(group);
  }
  return scan;
}
