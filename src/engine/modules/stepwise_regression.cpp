/*
 * Holds the least-squares fits behind stepwise selection for one trait at a time. load_trait
 * gathers the usable individuals and builds the untouched design in Xcopy; the fits work in X. The
 * forward side keeps a residual and orthogonalises columns against the model, postponing that work
 * through pending_ until the candidates are next tested. The backward side factorises a whole
 * model and asks how far the residual sum of squares rises without each marker. Both sides use X
 * and the same residual vector, so starting one ends the other, and both need load_trait first.
 */
#include "engine/modules/stepwise_regression.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fatal_error.h"
#include "engine/core/individual.h"
#include "engine/core/linpak_workspace.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/modules/category_codes.h"
#include "engine/modules/collinearity.h"
#include "engine/modules/marker_values.h"
#include "foundation/parallel_for.h"

namespace engine {

int params_per_marker(const params* P) {
  // Tested before the cross type, so a tester cross has one parameter per marker even when the
  // cross itself is F2-type.
  if (P->testcross == kTesterP1 || P->testcross == kTesterP2) return 1;
  return (P->cross == kSelfed || P->cross == kRandomMated) ? 2 : 1;
}

int trait_sample_size(const params* P, const individual* individuals, int t) {
  int n = 0;
  for (int i = 1; i <= P->nn; ++i) {
    // The same two conditions as in load_trait, so this count equals the sample size that trait
    // will have when loaded.
    if (individuals[i].trait_values[t] > kTraitPresentAbove &&
        has_factor_values(individuals[i], P->markermap)) {
      ++n;
    }
  }
  return n;
}

// design_columns() is called while members are being initialised, so those it depends on must be
// declared before norms_ and in_model_ in the class.
StepwiseRegression::StepwiseRegression(const params* P, const individual* individuals,
                                       const MarkerValues& markers, int dummy_columns,
                                       linpakworkspace* ws)
    : P_(P),
      individuals_(individuals),
      markers_(markers),
      ws_(ws),
      k_(params_per_marker(P)),
      d_(dummy_columns),
      markers_count_(markers.markers()),
      rows_(static_cast<std::size_t>(P->nn) + 1, 0),
      norms_(static_cast<std::size_t>(design_columns()) + 1, 0.0),
      in_model_(static_cast<std::size_t>(design_columns()) + 1, 0),
      threads_(WorkerThreadCount()),
      scratch_(static_cast<std::size_t>(threads_),
               std::vector<double>(static_cast<std::size_t>(P->nn) + 1, 0.0)) {
  if (ws->n_allocated < P->nn || ws->p_allocated < design_columns()) {
    fatal_error("the regression workspace is smaller than the design");
  }
}

genome_node* StepwiseRegression::node(int m) const { return markers_.node(m); }

void StepwiseRegression::for_blocks(int count,
                                    const std::function<void(int, int, int)>& task) const {
  // Blocks of a few markers keep the handing out cheap; below about a
  // quarter of a million rows in all, starting the threads costs more than
  // they save.
  constexpr int kBlock = 16;
  constexpr long kSharedWork = 1L << 18;
  // Rounds up so that a last partial block is included: 40 items give 3 blocks, covering 0..16,
  // 16..32 and 32..40 with the upper end excluded.
  const int blocks = (count + kBlock - 1) / kBlock;
  // 1000 markers with k = 2 and 200 rows make 400000, above the limit of 262144, and are shared;
  // 500 such markers make 200000 and run in the calling thread.
  const bool shared =
      threads_ > 1 && blocks > 1 && static_cast<long>(count) * k_ * n_ >= kSharedWork;
  if (!shared) {
    task(0, 0, count);
    return;
  }
  ParallelFor(blocks, threads_, [&](int worker, int block) {
    task(worker, block * kBlock, std::min(count, (block + 1) * kBlock));
  });
}

double StepwiseRegression::dot(const double* a, const double* b) const {
  double sum = 0.0;
  for (int r = 1; r <= n_; ++r) sum += a[r] * b[r];
  return sum;
}

// Returns the sum of squares about the mean: values 1, 2 and 3 give 14 - 36 / 3 = 2. Replaces the
// rows, design and norms of the preceding trait.
double StepwiseRegression::load_trait(int t) {
  double* y = ws_->y[1];
  double sum = 0.0;
  double squares = 0.0;
  n_ = 0;
  for (int i = 1; i <= P_->nn; ++i) {
    const double value = individuals_[i].trait_values[t];
    // Written as a negation so that a NaN is left out too.
    if (!(value > kTraitPresentAbove) || !has_factor_values(individuals_[i], P_->markermap)) {
      continue;
    }
    // Rows are packed: if individuals 1 and 3 are usable, rows 1 and 2 point to them. Design
    // columns are indexed by row, and rows_ leads back to the individual.
    rows_[++n_] = i;
    y[n_] = value;
    sum += value;
    squares += value * value;
  }
  ws_->n = n_;
  double** design = ws_->Xcopy;
  for (int r = 1; r <= n_; ++r) design[1][r] = 1.0;
  for_blocks(markers_count_, [&](int, int first, int last) {
    for (int m = first + 1; m <= last; ++m) fill_marker_columns(m);
  });
  fill_dummy_columns();
  // Runs after all columns are filled. These original squared lengths are the scale on which
  // adds_nothing later judges what remains of a column.
  for_blocks(design_columns(), [&](int, int first, int last) {
    for (int c = first + 1; c <= last; ++c) norms_[c] = dot(design[c], design[c]);
  });
  return n_ > 0 ? squares - sum * sum / n_ : 0.0;
}

void StepwiseRegression::fill_marker_columns(int m) {
  const double* values = markers_.values(m);
  double* additive = ws_->Xcopy[marker_column(m, 1)];
  for (int r = 1; r <= n_; ++r) additive[r] = values[rows_[r]];
  if (k_ == 2) {
    double* dominance = ws_->Xcopy[marker_column(m, 2)];
    // An additive value of 1 or -1 gives -0.5 and a value of 0 gives 0.5.
    for (int r = 1; r <= n_; ++r) dominance[r] = 0.5 - std::fabs(additive[r]);
  }
}

void StepwiseRegression::fill_dummy_columns() {
  int d = 0;
  for_each_dummy_column(P_->markermap, [&](int t, int code) {
    // Keeps the columns within the d_ reserved for dummies, even if the map yields more codes.
    if (d >= d_) return;
    double* column = ws_->Xcopy[dummy_column(++d)];
    for (int r = 1; r <= n_; ++r) {
      column[r] = individuals_[rows_[r]].other_codes[t] == code ? 1.0 : 0.0;
    }
  });
}

double StepwiseRegression::start_forward() {
  double** X = ws_->X;
  for_blocks(design_columns(), [&](int, int first, int last) {
    for (int c = first + 1; c <= last; ++c) {
      // Forward selection changes X in place; copying from Xcopy lets a new selection or a
      // backward fit start from the original columns.
      std::copy(ws_->Xcopy[c] + 1, ws_->Xcopy[c] + n_ + 1, X[c] + 1);
      in_model_[c] = 0;
    }
  });
  double* e = ws_->rsd[1];
  for (int r = 1; r <= n_; ++r) e[r] = ws_->y[1][r];
  pending_.clear();
  // Intercept and dummies enter before any marker, so marker statistics measure what is gained
  // beyond them.
  take_into_model(1);
  for (int d = 1; d <= d_; ++d) take_into_model(dummy_column(d));
  rss_ = dot(e, e);
  return rss_;
}

// Relies on the pending columns being unit vectors. With q = (0.6, 0.8) and z = (1, 2) the
// component is 2.2 and z becomes (-0.32, 0.24), which is orthogonal to q.
void StepwiseRegression::project_pending(int column) {
  double* z = ws_->X[column];
  for (const int entered : pending_) {
    const double* q = ws_->X[entered];
    const double component = dot(q, z);
    for (int r = 1; r <= n_; ++r) z[r] -= component * q[r];
  }
}

// Takes the column into the model: what is left of it after the model's
// columns becomes a unit vector q, the residual loses its component along q,
// and q waits in pending_ until the columns not in the model lose theirs.
void StepwiseRegression::take_into_model(int column) {
  // The column may lag behind the model. When a marker enters with two columns, this is where the
  // second loses the direction of the first.
  project_pending(column);
  in_model_[column] = 1;
  double* q = ws_->X[column];
  const double length = dot(q, q);
  // A column that depends on the model counts as entered but changes neither residual nor
  // pending_. Going on would divide by a length near zero.
  if (adds_nothing(length, norms_[column])) return;
  const double scale = 1.0 / std::sqrt(length);
  for (int r = 1; r <= n_; ++r) q[r] *= scale;
  double* e = ws_->rsd[1];
  const double along = dot(q, e);
  for (int r = 1; r <= n_; ++r) e[r] -= along * q[r];
  pending_.push_back(column);
}

// How much the residual sum of squares of the forward model falls when marker
// m joins it: the squared length of the residual's projection on what is left
// of the marker's columns.
double StepwiseRegression::reduction_of(int m, double* scratch) const {
  double** X = ws_->X;
  const double* e = ws_->rsd[1];
  const int first = marker_column(m, 1);
  const double* z = X[first];
  const double zz = dot(z, z);
  const bool first_adds = !adds_nothing(zz, norms_[first]);
  double reduction = 0.0;
  if (first_adds) {
    const double ze = dot(z, e);
    // With dot(z, e) = 6 and zz = 4 the residual sum of squares falls by 36 / 4 = 9.
    reduction = ze * ze / zz;
  }
  if (k_ == 1) return reduction;
  const int second = first + 1;
  double* w = scratch;
  // Works on a copy because the marker is only being tried; its column in X must stay as it is for
  // later steps. Each worker has its own scratch vector.
  for (int r = 1; r <= n_; ++r) w[r] = X[second][r];
  if (first_adds) {
    const double coefficient = dot(z, w) / zz;
    // Once w is orthogonal to z, the two reductions can simply be added.
    for (int r = 1; r <= n_; ++r) w[r] -= coefficient * z[r];
  }
  const double ww = dot(w, w);
  if (!adds_nothing(ww, norms_[second])) {
    const double we = dot(w, e);
    reduction += we * we / ww;
  }
  return reduction;
}

void StepwiseRegression::rss_with_each(std::vector<double>& rss) {
  rss.resize(static_cast<std::size_t>(markers_count_) + 1);
  // Markers in blocks: each block's columns catch up with the model, then
  // its markers are tested.
  for_blocks(markers_count_, [&](int worker, int first, int last) {
    double* scratch = scratch_[static_cast<std::size_t>(worker)].data();
    for (int m = first + 1; m <= last; ++m) {
      // The entry of an entered marker is left unset or stale, so callers must skip it.
      if (in_model_[marker_column(m, 1)]) continue;
      for (int c = 1; c <= k_; ++c) project_pending(marker_column(m, c));
      const double with = rss_ - reduction_of(m, scratch);
      // Rounding can push a nearly exact fit slightly below zero.
      rss[static_cast<std::size_t>(m)] = with > 0.0 ? with : 0.0;
    }
  });
  // Only after all blocks are done, since the workers read the list. The candidates have now
  // caught up, and clearing prevents a repeated projection.
  pending_.clear();
}

void StepwiseRegression::enter(int m) {
  for (int c = 1; c <= k_; ++c) take_into_model(marker_column(m, c));
  rss_ = dot(ws_->rsd[1], ws_->rsd[1]);
}

// left_out counts from 1, and 0 keeps the whole model. The order is intercept, markers, dummies,
// so marker j, counted from 0, starts at column 2 + k * j: column 8 for k = 2 and j = 3.
int StepwiseRegression::load_model(int left_out) {
  const std::vector<int>& model = backward_model_;
  const int largest = model_columns(static_cast<int>(model.size()));
  if (static_cast<int>(model_norms_.size()) <= largest) {
    model_norms_.assign(static_cast<std::size_t>(largest) + 1, 0.0);
  }
  int c = 0;
  auto place = [&](int column) {
    ++c;
    for (int r = 1; r <= n_; ++r) ws_->X[c][r] = ws_->Xcopy[column][r];
    model_norms_[c] = norms_[column];
  };
  place(1);
  for (std::size_t j = 0; j < model.size(); ++j) {
    if (static_cast<int>(j) + 1 == left_out) continue;
    for (int cc = 1; cc <= k_; ++cc) place(marker_column(model[j], cc));
  }
  for (int d = 1; d <= d_; ++d) place(dummy_column(d));
  return c;
}

void StepwiseRegression::start_backward(const std::vector<int>& model) {
  backward_model_ = model;
  factorise_backward_model();
}

void StepwiseRegression::factorise_backward_model() {
  const int c = load_model(0);
  fit_.factorise(ws_->X, model_norms_.data(), c, n_, ws_->y[1], ws_->rsd[1]);
}

void StepwiseRegression::rss_without_each(std::vector<double>& rss_without) {
  const double rss = fit_.rss();
  rss_without.assign(backward_model_.size(), rss);
  for (std::size_t j = 0; j < backward_model_.size(); ++j) {
    double rise = 0.0;
    // When the rise cannot be had from the existing factor, the reduced model is fitted in full,
    // in reduced_fit_ so that fit_ stays available for the next marker.
    if (fit_.rise_without(2 + k_ * static_cast<int>(j), k_, &rise)) {
      rss_without[j] = rss + rise;
      continue;
    }
    // A reduced model that keeps the rank spans the same space and fits alike.
    const int reduced = load_model(static_cast<int>(j) + 1);
    reduced_fit_.factorise(ws_->X, model_norms_.data(), reduced, n_, ws_->y[1], ws_->rsd[1]);
    if (reduced_fit_.rank() < fit_.rank()) rss_without[j] = reduced_fit_.rss();
  }
}

// Without dependent columns the fit loses the marker's columns by rotations
// of its factor; otherwise the reduced model is factorised anew.
void StepwiseRegression::drop(std::size_t j) {
  // The marker leaves the list first because a new factorisation reads the list; the column
  // position in the other branch depends only on j.
  backward_model_.erase(backward_model_.begin() + static_cast<std::ptrdiff_t>(j));
  if (fit_.full_rank()) {
    fit_.drop_columns(2 + k_ * static_cast<int>(j), k_);
  } else {
    factorise_backward_model();
  }
}

}  // namespace engine
