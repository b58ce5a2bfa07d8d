/*
 * Runs a test function over numbered candidates on several threads and reduces the outcomes to
 * per-candidate statistics and per-group replicate maxima. Each worker writes to its own scratch
 * and its own maxima, and each candidate to its own result entries, so the loop body takes no
 * lock. Score contributions collect in the scratch slots and are resampled whenever the slots
 * fill, then once more after the loop for the remainder. The workers' maxima are merged last, on
 * the calling thread.
 */
#include "analyses/mim/mim_candidate_scan.h"

#include <algorithm>
#include <cmath>

#include "foundation/parallel_for.h"

namespace {

// Candidates of one thread whose statistics are resampled together.
constexpr int kResampledTogether = 8;

}  // namespace

int SearchWorkers(const MimSearchSettings& settings, int candidates) {
  const int threads = settings.threads > 0 ? settings.threads : WorkerThreadCount();
  // With 8 threads and 3 candidates this gives 3; with no candidates it still gives 1.
  return std::max(1, std::min(threads, candidates));
}

MimScoreScratch::MimScoreScratch(int effects, int individuals, int replicates, int slots)
    : effects_(effects),
      slots_(std::max(slots, 1)),
      groups_(static_cast<size_t>(slots_), 0),
      contributions_(static_cast<size_t>(slots_) * effects * std::max(individuals, 1)),
      rows_(static_cast<size_t>(slots_) * effects),
      weight_(static_cast<size_t>(slots_) * effects * effects, 0.0),
      sums_(static_cast<size_t>(slots_) * effects * std::max(replicates, 0)),
      statistics_(static_cast<size_t>(slots_) * std::max(replicates, 0)) {
  // The row pointers lead into contributions_, so that vector must not be resized afterwards. Rows
  // are numbered through all slots: with 2 effects, slot 1 owns rows 2 and 3.
  for (size_t l = 0; l < rows_.size(); ++l) {
    rows_[l] = contributions_.data() + l * std::max(individuals, 1);
  }
}

void MimScoreScratch::TakeWeight(const MimNormalMixture& model) {
  const CMatrix& inverse = model.scoreinv;
  double* weight = Weight();
  for (int l = 0; l < effects_; ++l) {
    for (int k = 0; k < effects_; ++k) {
      // Entries beyond the size of scoreinv are set to 0, so nothing of the slot's previous
      // candidate remains in the weight.
      weight[l * effects_ + k] = l < inverse.Rows() && k < inverse.Cols() ? inverse(l, k) : 0.0;
    }
  }
}

bool MimScoreScratch::Keep(int group) {
  // After a true result the caller has to call Resample before the next test, because current_
  // then points past the last slot.
  groups_[current_++] = group;
  return current_ == slots_;
}

void MimScoreScratch::Resample(const MimResamplingWeights& weights, int individuals,
                               std::vector<std::vector<double>>& maxima) {
  const int replicates = weights.Replicates();
  weights.BatchStatistics(current_, effects_, individuals, rows_.data(), weight_.data(),
                          sums_.data(), statistics_.data());
  // Slot c's statistics are a run of one value per replicate, folded into the group noted when the
  // slot was kept.
  for (int c = 0; c < current_; ++c) {
    KeepReplicateMaxima(statistics_.data() + static_cast<size_t>(c) * replicates,
                        maxima[groups_[c]]);
  }
  current_ = 0;
}

int MimCandidateScan::FirstGreatest(const std::vector<double>& values, double start,
                                    const std::function<bool(int)>& use) {
  int best = -1;
  double greatest = start;
  for (int c = 0; c < static_cast<int>(values.size()); ++c) {
    if (use && !use(c)) continue;
    // A NaN fails this comparison, so failed candidates are never chosen. For values NaN, 3, 5, 5
    // and start 0 the result is 2.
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
  // A candidate that a cancelled loop never reached keeps NaN and so looks like a failed one.
  scan.lr.assign(static_cast<size_t>(count), std::nan(""));
  scan.score.assign(static_cast<size_t>(count), std::nan(""));
  const int replicates = weights ? weights->Replicates() : 0;
  // At least one worker is needed even for count 0, as maxima[0] is read after the loop.
  workers = std::max(1, std::min(workers, count));
  std::vector<MimScoreScratch> scratch;
  // Per worker and group the maxima so far; merged by maximum at the end.
  std::vector<std::vector<std::vector<double>>> maxima(
      static_cast<size_t>(workers),
      std::vector<std::vector<double>>(static_cast<size_t>(groups),
                                       std::vector<double>(static_cast<size_t>(replicates), 0.0)));
  for (int w = 0; w < workers; ++w) {
    scratch.emplace_back(effects, individuals, replicates, weights ? kResampledTogether : 1);
  }
  const bool finished = ParallelFor(
      count, workers,
      [&](int worker, int candidate) {
        MimScoreScratch& own = scratch[worker];
        const MimCandidateTest outcome = test(worker, candidate, own);
        scan.lr[candidate] = outcome.lr;
        scan.score[candidate] = outcome.score;
        // Returning before Keep leaves the slot current, and the worker's next candidate
        // overwrites it. An infinite score is left out as well.
        if (!weights || !std::isfinite(outcome.score)) return;
        if (own.Keep(groupOf.empty() ? 0 : groupOf[candidate])) {
          own.Resample(*weights, individuals, maxima[worker]);
        }
      },
      cancel);
  // Takes in the partly filled slots: 19 kept candidates on one worker make two batches of 8 and
  // leave 3 for this call.
  for (int w = 0; weights && w < workers; ++w) {
    scratch[w].Resample(*weights, individuals, maxima[w]);
  }
  scan.cancelled = !finished;
  if (weights) {
    scan.maxima = std::move(maxima[0]);
    for (int w = 1; w < workers; ++w) {
      for (int g = 0; g < groups; ++g) KeepReplicateMaxima(maxima[w][g].data(), scan.maxima[g]);
    }
    // Sorting has to wait until the merge is done, because merging compares entries of the same
    // replicate and the sort gives up that order.
    for (std::vector<double>& group : scan.maxima) SortDescendingValues(group);
  }
  return scan;
}
