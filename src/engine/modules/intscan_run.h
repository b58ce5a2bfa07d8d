#pragma once
// The state of one Intscan run that its parts share: the records read from
// the files, the range of the scan, the background model of the current
// interval and the workspace of the mixture fits.
//
// Per-individual vectors hold the individuals in use ('y'), in individual
// order, at indices 1..n; the fits walk them contiguously.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/modules/marker_values.h"
#include "engine/modules/mixture_classes.h"
#include "engine/modules/mixture_pass.h"

namespace engine {

struct genome_node;
struct individual;
struct linpakworkspace;
struct markermap;
struct params;

// The background model of one test interval: B background markers (model 7:
// background QTL) after the intercept.
struct BackgroundList {
  int model = 3;                // the model code actually used
  int count = 0;                // B
  std::vector<int> chromosome;  // [1..B] (model 7: the QTL's chromosome)
  std::vector<int> marker;      // [1..B] (model 7: the QTL's left marker)
  std::vector<int> qtl;         // [1..B] model 7: the QTL's record number, else 0
};

// The genotype values of the background columns of every individual
// [1..nn]: the marker values of the regressions (marker_values.h) and, at a
// background QTL, the expected genotype value P(QQ) - P(qq). They do not
// depend on which individuals are in use, so each is computed once per run,
// when first needed.
class DesignValues {
 public:
  DesignValues() = default;
  void reset(const params* P, genome_node* genome, int qtls);

  // The values of marker j of chromosome c, addressed [1..nn].
  const double* marker(int c, int j);
  // The values at the position of QTL record i, addressed [1..nn].
  const double* qtl(int i);

 private:
  const params* P_ = nullptr;
  genome_node* genome_ = nullptr;
  std::vector<std::vector<genome_node*>> nodes_;  // [chromosome][marker]
  std::vector<std::vector<int>> index_;           // [chromosome][marker]: marker in list order
  std::optional<MarkerValues> markers_;
  std::vector<std::vector<double>> qtls_;  // by QTL record
};

// The priors of every test position of a scan, kept for the scans that
// follow with the same individuals in use (the permutations), within a
// memory budget; positions are numbered from 1 in scan order. A scan on
// several threads fills it, each position from one thread; once filled it
// is only read. Its room is allocated once per run and reused.
class PriorCache {
 public:
  // Keeps the priors of `positions` positions of n individuals when they fit
  // the budget (true); otherwise keeps none. Every position starts unfilled.
  bool enable(int positions, int n);
  // Keeps no priors; the room stays for the next enable of the run.
  void disable();
  bool enabled() const { return positions_ > 0; }
  bool holds(int position) const {
    return position >= 1 && position <= positions_ && filled_[position] != 0;
  }
  bool full() const { return enabled() && count_.load() == positions_; }
  // Copies the kept priors of the position into pi1[1..n], pi2[1..n].
  void load(int position, double* pi1, double* pi2) const;
  // Keeps the priors of a position (ignored when the cache is not enabled).
  void store(int position, const double* pi1, const double* pi2);

 private:
  int positions_ = 0;
  int n_ = 0;
  std::vector<char> filled_;  // [1..positions]
  std::atomic<int> count_{0};
  std::size_t room_ = 0;              // doubles allocated
  std::unique_ptr<double[]> priors_;  // position k: pi1 then pi2, 2n values
};

struct IntscanRun {
  params* P = nullptr;
  markermap* map = nullptr;
  individual* individuals = nullptr;  // [1..nn]
  int nn = 0;
  genome_node* first = nullptr;  // the range of the scan
  genome_node* last = nullptr;
  double** marker_lr = nullptr;       // models 4 and 5: [1..chromosomes][1..max markers]
  std::vector<double> qtl_positions;  // model 7: Morgans from the chromosome's start, [1..N]
  int qtl_count = 0;                  // N
  int offset = 1;                     // added to the trait number of printed blocks, less 1
  int dummy_columns = 0;              // D
  int cols = 0;                       // design columns allocated
  std::string program;                // argv[0]
  std::string start;                  // the run's time text

  // Workspace: X [1..cols][1..nn] with its QR factors (qraux, work); y[1]
  // the analysed trait of the individuals in use; rsd[1] the residuals of
  // the background fit; C, D the priors of QQ (qq for B2) and Qq; E, F the
  // posteriors; results[1] the result row [0..18].
  linpakworkspace* ws = nullptr;
  double* e = nullptr;        // [1..nn] working residuals of a fit
  double* z = nullptr;        // [1..nn] adjusted response
  double* rho = nullptr;      // [1..nn] residuals of the adjusted response
  double* next_w1 = nullptr;  // [1..nn] posteriors of the next pass of a fit
  double* next_w2 = nullptr;
  double* maxima = nullptr;          // [0..chromosomes] largest LR of a scan: genome, chromosome c
  const double* response = nullptr;  // [1..n] the values the scan fits (y, or permuted)
  int n = 0;                         // individuals in use
  int p = 0;                         // columns of the current background design
  double background_variance = 0.0;  // sigma0^2 of the current interval
  bool progress_file = true;         // the scans write the progress file
  bool statistic_only = false;       // the scans compute result entry 1 alone (permutations)
  bool parallel_positions = true;    // a scan fits its intervals on several threads
  KernelPath kernel = best_kernel_path();  // how the passes of the fits run
  // An intercept-only background is refitted in each pass by shifting the
  // background residuals (false: by a QR solve, as with covariates).
  bool shift_background = true;
  // A background with covariates is refitted in each pass through an
  // orthonormal basis of its design's columns (false: by a QR solve).
  bool project_background = true;
  // Column j of that basis at basis[(j - 1) * nn + 1..n] (allocated for the
  // run's nn individuals and cols columns; filled by the background fit).
  std::vector<double> basis;
  BackgroundList background;
  // Shared with the copies of the run that scan on worker threads, which
  // only read them: every value a scan needs is computed by a first scan on
  // the calling thread.
  std::shared_ptr<DesignValues> values = std::make_shared<DesignValues>();
  std::shared_ptr<PriorCache> priors = std::make_shared<PriorCache>();
};

// Allocates and releases the fit workspace of a run for its nn individuals,
// cols design columns and the map's chromosomes (the engine's allocators: on
// the calling thread only).
void allocate_fit_workspace(IntscanRun& run);
void release_fit_workspace(IntscanRun& run);

// A copy of a run that scans on a worker thread: the records, range,
// background statistics, design values and prior cache of the run, its own
// fit workspace (allocated and released on the constructing thread) and no
// progress file.
class ScanWorker {
 public:
  explicit ScanWorker(const IntscanRun& run);
  ~ScanWorker();
  ScanWorker(const ScanWorker&) = delete;
  ScanWorker& operator=(const ScanWorker&) = delete;
  IntscanRun& run() { return run_; }

 private:
  IntscanRun run_;
};

// Collects the analysed trait's values of the individuals in use into y and
// makes them the response of the scans.
void collect_response(IntscanRun& run);

}  // namespace engine
