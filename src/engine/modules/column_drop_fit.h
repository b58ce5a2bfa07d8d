#pragma once
// The least-squares fit of a model and what each group of its columns
// contributes to it: how much the residual sum of squares rises when the
// group leaves the model. Backward elimination needs this for every marker of
// the model at every step; one factorisation answers all of them.
//
// The columns are orthogonalised in order by modified Gram-Schmidt, X = Q R.
// A column that adds nothing to those before it (collinearity.h) is
// dependent; the independent columns B carry the fit. When a group J leaves:
//   - if J holds no independent column, the span and the fit stay;
//   - the dependent columns outside J, written through B (w_d = R_BB^-1 R_Bd),
//     give back the directions of J's independent columns they involve; when
//     they give back all of them, the span and the fit stay;
//   - when they give back none, the rise is b_J' (V_JJ)^-1 b_J with
//     b = R_BB^-1 Q'y and V = (R_BB' R_BB)^-1 over B.
// The one case left (two independent columns of which the dependent columns
// give back one direction) needs a fit of the reduced model.
//
// Every solve uses the triangular factor only; after a group leaves a model
// of independent columns, the factor of the smaller model follows from the
// old one by plane rotations (drop_columns), in O(c^2) operations.

#include <vector>

namespace engine {

class ColumnDropFit {
 public:
  // Fits y[1..n] on the c columns X[1..c][1..n] (overwritten by Q) whose
  // original squared lengths are norms[1..c]; the residuals go to
  // residual[1..n].
  void factorise(double** X, const double* norms, int c, int n, const double* y, double* residual);

  int rank() const { return rank_; }
  double rss() const { return rss_; }
  bool full_rank() const { return rank_ == c_; }

  // Takes the `count` columns from `first` on out of a full-rank model: the
  // factor loses them and is made triangular again by plane rotations, which
  // turn the same way the fitted values Q'y; what falls out of the model joins
  // the residual sum of squares. No new pass over the data.
  void drop_columns(int first, int count);

  // The rise of the residual sum of squares when the `count` (1 or 2)
  // columns from `first` on leave the model; false when only a new fit can
  // tell.
  bool rise_without(int first, int count, double* rise) const;

 private:
  double& R(int i, int j) { return r_[static_cast<std::size_t>(i - 1) * c_ + (j - 1)]; }
  double& S(int i, int j) { return s_[static_cast<std::size_t>(i - 1) * rank_ + (j - 1)]; }
  double S(int i, int j) const { return s_[static_cast<std::size_t>(i - 1) * rank_ + (j - 1)]; }
  // The places in B of the independent columns of a group (at most two).
  struct Places {
    int place[2];
    int size;
  };
  void delete_column(int j);
  void invert_basis();
  void represent_dependent_columns();
  double weight(std::size_t k, int place) const {
    return weights_[k * static_cast<std::size_t>(rank_) + static_cast<std::size_t>(place - 1)];
  }
  int restored_directions(int first, int count, const Places& lost) const;
  double quadratic_rise(const Places& lost) const;

  int c_ = 0;
  int n_ = 0;
  int rank_ = 0;
  double rss_ = 0.0;
  std::vector<double> r_;        // c x c, row-major; row j zero for a dependent column j
  std::vector<double> s_;        // rank x rank: R_BB^-1
  std::vector<double> u_;        // [1..c] Q'y
  std::vector<double> b_;        // [1..rank] coefficients of the independent columns
  std::vector<double> norms_;    // [1..c]
  std::vector<int> position_;    // [1..c] place in B (1..rank), 0 for a dependent column
  std::vector<int> basis_;       // [1..rank] the independent columns
  std::vector<int> dependent_;   // the dependent columns of non-zero length
  std::vector<double> weights_;  // per dependent column, its scaled weights on B
};

}  // namespace engine
