/*
 * Holds the working storage of a scan and the values worth keeping between scans. DesignValues
 * computes a background column when it is first asked for, PriorCache keeps priors by position
 * within a fixed amount of memory, and the other functions allocate, release and fill the fit
 * arrays. Those arrays must exist before collect_response, which packs the trait values into them
 * and sets n. A ScanWorker copies a run and then replaces its raw fit arrays, so design values and
 * priors stay shared while the copy fits in its own storage.
 */
#include "engine/modules/intscan_run.h"

#include <algorithm>

#include "engine/core/genome_node.h"
#include "engine/core/genotype_probs.h"
#include "engine/core/individual.h"
#include "engine/core/linpak_workspace.h"
#include "engine/core/map_function.h"
#include "engine/core/markermap.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/qtl_record.h"

namespace engine {
void DesignValues::reset(const params* P, genome_node* genome, int qtls) {
  P_ = P;
  genome_ = genome;
  markers_.reset();
  const markermap* map = P->markermap;
  nodes_.assign(static_cast<std::size_t>(map->chromosomes) + 1, {});
  index_.assign(static_cast<std::size_t>(map->chromosomes) + 1, {});
  for (int c = 1; c <= map->chromosomes; ++c) {
    nodes_[c].assign(static_cast<std::size_t>(map->markers_per_chrom[c]) + 1, nullptr);
    index_[c].assign(static_cast<std::size_t>(map->markers_per_chrom[c]) + 1, 0);
  }
  int index = 0;
  for (genome_node* node = genome; node != nullptr; node = node->next) {
    // Counted before the range checks, so a node skipped below still uses up its number: after 3
    // markers earlier in the list, the next one is 4.
    if (node->marker > 0) ++index;
    if (node->chromosome < 1 || node->chromosome > map->chromosomes) continue;
    if (node->marker < 0 || node->marker > map->markers_per_chrom[node->chromosome]) continue;
    nodes_[node->chromosome][node->marker] = node;
    if (node->marker > 0) index_[node->chromosome][node->marker] = index;
  }
  qtls_.assign(static_cast<std::size_t>(qtls) + 1, {});
}

const double* DesignValues::marker(int c, int j) {
  if (!markers_) markers_.emplace(P_, P_->individuals, P_->nn, genome_);
  return markers_->values(index_[c][j]);
}

const double* DesignValues::qtl(int i) {
  std::vector<double>& values = qtls_[i];
  // A computed column has nn + 1 entries, so an empty vector can only mean that it is not computed
  // yet.
  if (!values.empty()) return values.data();
  const int nn = P_->nn;
  values.assign(static_cast<std::size_t>(nn) + 1, 0.0);
  const qtl_record& record = P_->qtls[i];
  const markermap* map = P_->markermap;
  if (record.chromosome < 1 || record.chromosome > map->chromosomes || record.marker < 0 ||
      record.marker > map->markers_per_chrom[record.chromosome]) {
    return values.data();
  }
  genome_node* node = nodes_[record.chromosome][record.marker];
  if (node == nullptr) return values.data();
  // The QTL's position between its flanking markers.
  const SplicedTestPosition spliced(node, mapfunc_convert(record.c1, kFractionToMorgans),
                                    mapfunc_convert(record.c2, kFractionToMorgans));
  for (int k = 1; k <= nn; ++k) {
    values[k] = expected_genotype_value(P_, P_->individuals, k, spliced.point());
  }
  return values.data();
}

bool PriorCache::enable(int positions, int n) {
  constexpr std::size_t kBudget = std::size_t{32} << 20;  // doubles: 256 MB
  disable();
  const std::size_t size = static_cast<std::size_t>(positions) * 2 * static_cast<std::size_t>(n);
  // Each position takes 2n doubles: with 200 individuals that is 400, so up to 83886 positions fit
  // the budget.
  if (positions <= 0 || n <= 0 || size > kBudget) return false;
  // Left unfilled: every position is stored before it is loaded.
  if (size > room_) {
    priors_.reset(new double[size]);
    room_ = size;
  }
  positions_ = positions;
  n_ = n;
  filled_.assign(static_cast<std::size_t>(positions) + 1, 0);
  return true;
}

void PriorCache::disable() {
  positions_ = n_ = 0;
  count_.store(0);
}

// Position k starts at (k - 1) * 2n: with n = 3, position 2 has pi1 at 6 to 8 and pi2 at 9 to 11.
// Nothing is checked here, so the caller must ask holds first.
void PriorCache::load(int position, double* pi1, double* pi2) const {
  const double* kept = priors_.get() + static_cast<std::size_t>(position - 1) * 2 * n_;
  std::copy(kept, kept + n_, pi1 + 1);
  std::copy(kept + n_, kept + 2 * n_, pi2 + 1);
}

void PriorCache::store(int position, const double* pi1, const double* pi2) {
  if (position < 1 || position > positions_ || filled_[position] != 0) return;
  double* kept = priors_.get() + static_cast<std::size_t>(position - 1) * 2 * n_;
  std::copy(pi1 + 1, pi1 + n_ + 1, kept);
  std::copy(pi2 + 1, pi2 + n_ + 1, kept + n_);
  // The flags are chars, so threads storing different positions write separate memory without a
  // lock; the count they share is atomic.
  filled_[position] = 1;
  count_.fetch_add(1);
}

void allocate_fit_workspace(IntscanRun& run) {
  const int nn = run.nn;
  run.ws = cdlinpakws(nullptr, nn, run.cols, 1);
  run.ws->C = dvector(1, nn);
  run.ws->D = dvector(1, nn);
  run.ws->E = dvector(1, nn);
  run.ws->F = dvector(1, nn);
  run.e = dvector(1, nn);
  run.z = dvector(1, nn);
  run.rho = dvector(1, nn);
  run.next_w1 = dvector(1, nn);
  run.next_w2 = dvector(1, nn);
  run.maxima = dvector(0, run.map->chromosomes);
  run.basis.assign(static_cast<std::size_t>(nn) * run.cols + 1, 0.0);
}

void release_fit_workspace(IntscanRun& run) {
  free_dvector(run.e, 1, run.nn);
  free_dvector(run.z, 1, run.nn);
  free_dvector(run.rho, 1, run.nn);
  free_dvector(run.next_w1, 1, run.nn);
  free_dvector(run.next_w2, 1, run.nn);
  free_dvector(run.maxima, 0, run.map->chromosomes);
  run.ws = cdlinpakws(run.ws, run.nn, run.cols, 0);
}

// The copied response pointer still points at the original run's values, which must therefore
// outlive the worker.
ScanWorker::ScanWorker(const IntscanRun& run) : run_(run) {
  allocate_fit_workspace(run_);
  run_.progress_file = false;
}

ScanWorker::~ScanWorker() { release_fit_workspace(run_); }

void collect_response(IntscanRun& run) {
  double* y = run.ws->y[1];
  const int t = run.P->whichtrait;
  int k = 0;
  // With individuals 1 and 3 of 3 in use, y[1] and y[2] take their values and n becomes 2.
  for (int i = 1; i <= run.nn; ++i) {
    if (run.individuals[i].in_use == 'y') y[++k] = run.individuals[i].trait_values[t];
  }
  run.n = k;
  run.response = y;
}

}  // namespace engine
