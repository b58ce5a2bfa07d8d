#pragma once
// The MIM QTL search by score test on a data set or on simulated
// replicates: a forward search for QTL on the two-genotype model in which
// each new QTL is taken at the position of the largest score statistic W of
// its additive effect and accepted only when W exceeds a percentile of the
// maxima of R resampled replicates; once on the data as they are and then on
// bootstrap samples of them. The study works on its own copy of the data
// set, into which the replicates are read, so the caller's data set stays
// as it is.

#include <array>
#include <atomic>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "analyses/mim/mim_data.h"
#include "analyses/mim/mim_search_model.h"

class CSourceData;

// QTL of one search: at most 11 enter (models of 0 to 11 QTL).
inline constexpr int kMimScoreStudyModels = 12;

struct MimScoreStudySettings {
  int replications = 1000;                    // score replications R
  double window = 5.0;                        // exclusion window around the QTL found, cM
  int extend = 1;                             // 1: widen the window to whole marker intervals
  int significance = 1;                       // threshold percentile: 0 1 %, 1 5 %, 2 10 %
  std::string bootstrap = "0";                // number of bootstrap repetitions, as text
  const std::atomic<bool>* cancel = nullptr;  // read between candidates
  int threads = 0;                            // threads for the candidates; 0: WorkerThreadCount()
};

// The study's data set (a copy of the one it starts from), its records A
// (which the models use) and B (the copy bootstrap samples are drawn from)
// of trait 0, and twelve two-genotype models of 0 to 11 QTL on A.
class MimScoreStudy {
 public:
  explicit MimScoreStudy(const CSourceData& current);
  MimScoreStudy(const MimScoreStudy&) = delete;
  MimScoreStudy& operator=(const MimScoreStudy&) = delete;

  CSourceData& Data() { return *data_; }
  CMimData& A() { return a_; }
  CMimData& B() { return b_; }
  MimTwoGenotypeModels& Models() { return models_; }
  // Builds A and B for trait 0 of the study's data set.
  void BuildRecords();

 private:
  std::unique_ptr<CSourceData> data_;
  CMimData a_;
  CMimData b_;
  MimTwoGenotypeModels models_;
};

struct MimScoreQtl {
  std::array<int, kMimScoreStudyModels> chromosomes{};
  std::array<double, kMimScoreStudyModels> positions{};
  std::array<double, kMimScoreStudyModels> effects{};
};

struct MimScoreStep {
  int result = 0;  // q when QTL q was accepted, -q when not, 0 when cancelled
  double mean = 0.0;
  double sigma = 0.0;
};

// Percentile k (1 to 10) of R sorted maxima: the upper k x 10 % point's
// place (int)((int)(R k 0.1 + 0.5) x 0.1).
int ScoreStudyPercentileIndex(int k, int replications);

// The seed of a search step's normal weights: the clock's millisecond field
// (low half) and time-zone field (minutes west of UTC, high half) as one
// 32-bit word, divided by 10, moved into the generator's states 1 ..
// 2147483646.
std::int32_t ScoreStudySeed();

// One step: QTL q (1-based) on model q with QTL 1 .. q-1 where the list
// holds them; writes the step's two lines to the detail file.
MimScoreStep ScanScoreReplicate(int q, int replicate, int repetition, MimScoreQtl& qtl,
                                MimScoreStudy& study, const MimScoreStudySettings& settings,
                                std::ostream& detail);

// The search on the study's data (A rebuilt for `trait`; 0 outside
// 0 .. 10000) and its bootstrap repetitions; one result line per repetition.
// Returns the last step's result minus 1.
int RunScoreReplicate(std::ostream& result, int replicate, MimScoreStudy& study,
                      const MimScoreStudySettings& settings, std::ostream& detail, int trait);

// The search on replicates `first` .. `last` of the replicate file `name`:
// replicate i, the file's i-th block (ReplicateBlocks: the blocks before
// `first` are read past, and each block is held to its place), is read
// into the study's data set and searched after a "=== Replication %d ==="
// header with i; half-sib replicates also read the i-th block of the
// probability file that the replicate names. Returns "" when every
// replicate was searched (or the cancel flag was set), else the message
// that ends the study: fewer than 1 score replication or a range that names
// no replicate (before anything is read), a file without replicate blocks,
// or the refusal of a replicate or its block; a file that ends before `last`
// is said with the replicates it holds and that From and To count them
// from 1.
std::string RunScoreStudy(MimScoreStudy& study, std::istream& replicates, const std::string& name,
                          int first, int last, const MimScoreStudySettings& settings,
                          std::ostream& result, std::ostream& detail);
