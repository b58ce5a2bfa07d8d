#pragma once
// Least-squares fits of one trait on models built from the markers of the
// genome list, as stepwise regression needs them.
//
// A model with m markers has the columns: the intercept, k columns per marker
// (the marker value and, in F2-type crosses, the dominance value 0.5 - |x|) in
// genome-list order, and the D dummy columns of the explanatory factors:
// c(m) = 1 + D + k m columns, fitted to the n individuals that have a value of
// the trait. Only the residual sums of squares of the models are needed, so
// the fits use the geometry of the design directly:
//   - forward selection keeps the residual of the current model and every
//     candidate column orthogonalised against the model (modified
//     Gram-Schmidt); the residual sum of squares of the model plus one marker
//     then takes O(n) operations instead of a new QR factorisation. The
//     candidate columns catch up with the columns that entered when they are
//     next tested, so that each step passes over them once, in blocks of
//     markers on the worker threads;
//   - the models without one of their markers come from one factorisation of
//     the whole model (column_drop_fit.h).
// A column that adds nothing to the columns before it (collinearity.h) leaves
// the fit unchanged, as the span of the design is what the fit depends on.
//
// The design lives in the least-squares workspace of the run (n rows, at
// least 1 + D + k M columns), so that selecting and fitting never allocate
// beyond the first use.

#include <functional>
#include <vector>

#include "engine/modules/column_drop_fit.h"

namespace engine {

struct genome_node;
struct individual;
struct linpakworkspace;
struct params;
class MarkerValues;

// The number of columns per marker: 2 for selfed and random-mated F2-type
// crosses (codes 3 and 4) unless they are test crosses to a parent (tester 1
// or 2), else 1.
int params_per_marker(const params* P);

// The number of individuals 1..nn whose value of trait t and of every
// explanatory factor is present.
int trait_sample_size(const params* P, const individual* individuals, int t);

class StepwiseRegression {
 public:
  // The regression of the traits of the individuals on the markers; `ws` must
  // have nn rows and at least 1 + D + k M columns.
  StepwiseRegression(const params* P, const individual* individuals, const MarkerValues& markers,
                     int dummy_columns, linpakworkspace* ws);

  // Makes trait t the response: its present values and the design rows of
  // those individuals. Returns the total sum of squares.
  double load_trait(int t);

  int sample_size() const { return n_; }
  int per_marker() const { return k_; }
  int dummy_columns() const { return d_; }
  int markers() const { return markers_count_; }
  // The genome node of marker m (1..M).
  genome_node* node(int m) const;
  int model_columns(int m) const { return 1 + d_ + k_ * m; }
  // The denominator degrees of freedom n - c(m) of a model with m markers.
  int denominator_dof(int m) const { return n_ - model_columns(m); }

  // Forward selection. start_forward fits the model without markers and
  // returns its residual sum of squares; rss_with_each gives, in rss[m] for
  // every marker m (1..M) not in the model, that of the current model plus
  // m; enter adds marker m.
  double start_forward();
  void rss_with_each(std::vector<double>& rss);
  void enter(int m);
  double forward_rss() const { return rss_; }

  // Backward elimination. start_backward fits the model of the given markers
  // (1..M in list order); rss_without_each gives, for each marker of the
  // current model, the residual sum of squares of the model without it; drop
  // takes the j-th (0-based) marker out of the model.
  void start_backward(const std::vector<int>& model);
  const std::vector<int>& backward_model() const { return backward_model_; }
  double backward_rss() const { return fit_.rss(); }
  void rss_without_each(std::vector<double>& rss_without);
  void drop(std::size_t j);

 private:
  int marker_column(int m, int c) const { return 1 + k_ * (m - 1) + c; }  // c = 1..k
  int dummy_column(int d) const { return 1 + k_ * markers_count_ + d; }
  int design_columns() const { return 1 + k_ * markers_count_ + d_; }

  // Marker m's columns of the design for the loaded trait's rows.
  void fill_marker_columns(int m);
  void fill_dummy_columns();
  double dot(const double* a, const double* b) const;
  void take_into_model(int column);
  // Removes from the column its components along the pending unit vectors,
  // in the order they entered.
  void project_pending(int column);
  // `scratch` holds n + 1 values.
  double reduction_of(int m, double* scratch) const;
  // Runs task(worker, first, last) over blocks [first, last) of the markers
  // (or design columns) 0..count-1 that together cover them; on several
  // threads when their columns are work enough to share. Each one's result
  // depends on its own columns alone, so the outcome is the same on any
  // number of threads.
  void for_blocks(int count, const std::function<void(int, int, int)>& task) const;

  // Copies the columns of the backward model without its marker `left_out`
  // (1-based; 0 none) into X; returns their number.
  int load_model(int left_out);
  void factorise_backward_model();

  const params* P_;
  const individual* individuals_;
  const MarkerValues& markers_;
  linpakworkspace* ws_;
  int k_;
  int d_;
  int markers_count_;
  int n_ = 0;
  std::vector<int> rows_;                // [1..n] the individuals with a value
  std::vector<double> norms_;            // [1..columns] squared lengths of the design columns
  std::vector<char> in_model_;           // forward: [1..columns] columns taken into the model
  // forward: the columns (unit vectors q) that entered the model since the
  // columns not in the model last lost their components along them
  std::vector<int> pending_;
  double rss_ = 0.0;                     // forward: residual sum of squares of the model
  int threads_;                          // for the loops over the columns
  mutable std::vector<std::vector<double>> scratch_;  // per thread, [1..n]

  // Backward elimination: the model, the squared lengths of its columns, its
  // fit, and a second fit for reduced models that need one of their own.
  std::vector<int> backward_model_;
  std::vector<double> model_norms_;
  ColumnDropFit fit_;
  ColumnDropFit reduced_fit_;
};

}  // namespace engine
