#pragma once
// The candidate loop that every MIM search step shares: each candidate (a
// QTL position, a pair of QTL, an effect) is fitted and score-tested on its
// own, so the candidates of one step run on several threads, each thread
// with its own copy of the model made before the loop. A candidate's results
// go to its own entries, and everything that is combined over candidates
// (the best candidate, the replicate maxima) is combined exactly, so the
// outcome is the same for any number of threads. The cancel flag is read
// between candidates.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "analyses/mim/mim_normal_mixture.h"
#include "analyses/mim/mim_score_resampling.h"

class CSourceData;

// What every search takes from its caller besides the model.
struct MimSearchSettings {
  const CSourceData* source = nullptr;
  int trait = 0;                // trait record for BuildMimData
  double step = 1.0;            // walk step, cM
  double window = 10.0;         // no new QTL within this distance (cM) of a model QTL
  int widen = 1;                // 1: widen the window to whole marker intervals
  double blocked = -0.0123456;  // LR and score stored for a position that is not free
  int replicates = 1000;        // resampled replicates R
  int replication = 1;          // replication number written into the rows
  const std::atomic<bool>* cancel = nullptr;
  int threads = 0;  // threads for the candidates; 0: WorkerThreadCount()
};

// The threads for `candidates` candidates: the settings' count (or the
// machine's), at most one per candidate, at least 1.
int SearchWorkers(const MimSearchSettings& settings, int candidates);

// Scratch of one thread for the score tests of its candidates: for each of
// a few slots, d rows of contributions for n individuals and the d x d
// weight; a test writes into the current slot. Kept slots are resampled
// together when the slots are full (and at the end), so the weights are
// read once for several candidates.
class MimScoreScratch {
 public:
  MimScoreScratch(int effects, int individuals, int replicates, int slots = 1);
  double* const* Rows() { return rows_.data() + static_cast<size_t>(current_) * effects_; }
  double* Weight() { return weight_.data() + static_cast<size_t>(current_) * effects_ * effects_; }
  // Takes the weight (scoreinv) of the model's last score test.
  void TakeWeight(const MimNormalMixture& model);
  // Keeps the current slot for resampling into group `group`; true when
  // every slot is kept.
  bool Keep(int group);
  // Resamples the kept slots (`individuals` contributions per row) and
  // folds their statistics into the maxima of their groups; empties the
  // slots.
  void Resample(const MimResamplingWeights& weights, int individuals,
                std::vector<std::vector<double>>& maxima);

 private:
  int effects_;
  int slots_;
  int current_ = 0;
  std::vector<int> groups_;
  std::vector<double> contributions_;
  std::vector<double*> rows_;
  std::vector<double> weight_;
  std::vector<double> sums_;
  std::vector<double> statistics_;
};

// A candidate's outcome; a score that is not a number (a failed fit or test)
// leaves the candidate out of the resampling and of the best.
struct MimCandidateTest {
  double lr = 0.0;
  double score = 0.0;
};

struct MimCandidateScan {
  std::vector<double> lr;     // per candidate
  std::vector<double> score;  // per candidate
  // Per group the replicate maxima (from 0) of the group's candidates,
  // sorted in descending order; empty without resampling weights.
  std::vector<std::vector<double>> maxima;
  bool cancelled = false;

  // The first candidate whose value (score or lr) is greater than every
  // earlier one and than `start`; -1 when there is none. Candidates for
  // which `use` is false are passed over.
  static int FirstGreatest(const std::vector<double>& values, double start,
                           const std::function<bool(int)>& use = {});
};

using MimCandidateFunction =
    std::function<MimCandidateTest(int worker, int candidate, MimScoreScratch& scratch)>;

// Runs test(worker, candidate, scratch) for candidates 0 .. count-1 on
// `workers` threads (worker 0 is the calling thread). With resampling
// weights, each candidate whose score is a number has its statistics of the
// weights' replicates from the d rows and the weight the test left in the
// scratch, kept in the maxima of its group (groupOf[candidate]; group 0 when
// groupOf is empty).
MimCandidateScan RunCandidateScan(int count, int effects, int individuals,
                                  const MimResamplingWeights* weights, int groups,
                                  const std::vector<int>& groupOf, int workers,
                                  const std::atomic<bool>* cancel,
                                  const MimCandidateFunction& test);

// Copies of a model for the threads of a candidate loop: worker 0 uses the
// model itself, the others models of the same class and QTL count on the
// same record, with its trait values (a resampled model keeps its own).
template <typename Model>
class MimWorkerModels {
 public:
  MimWorkerModels(Model& primary, int workers) : primary_(primary) {
    for (int w = 1; w < workers; ++w) {
      auto copy = std::make_unique<Model>(primary.qtlnum, primary.generation, primary.data);
      copy->CopyIndividuals(primary);
      copy->threshold = primary.threshold;
      copies_.push_back(std::move(copy));
    }
  }
  Model& operator[](int worker) { return worker == 0 ? primary_ : *copies_[worker - 1]; }

 private:
  Model& primary_;
  std::vector<std::unique_ptr<Model>> copies_;
};
