/*
 * Builds the least-squares design of the background and fits it to all traits at once. The fixed
 * columns (mean and dummies) are laid down once in Xcopy; each interval copies them to X, appends
 * the columns of the flagged nodes, and takes the residual covariance and its inverse from a QR
 * fit. The design matrices are indexed column first and count from 1, and their rows number the
 * individuals in use without gaps, matching collect_trait_matrix.
 */
#include "engine/modules/jointscan_design.h"

#include <algorithm>
#include <cmath>

#include "engine/core/genome_node.h"
#include "engine/core/genotype_probs.h"
#include "engine/core/individual.h"
#include "engine/core/least_squares.h"
#include "engine/core/map_function.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/qtl_record.h"
#include "engine/modules/background_projection.h"
#include "engine/modules/category_codes.h"
#include "engine/modules/jointscan_fits.h"
#include "engine/modules/jointscan_workspace.h"
#include "engine/modules/marker_values.h"
#include "engine/modules/mixture_classes.h"
#include "engine/modules/scan_models.h"
#include "engine/modules/trait_qtl_marks.h"

namespace engine {
namespace {

bool takes_part(const individual& one) { return one.in_use == 'y'; }

// Shifts the value by one, so -1, 0 and 1 become 0, 1 and 2. A test position has no observed
// genotype and takes the expected value instead.
double additive_value(const params* P, const individual* individuals, int i,
                      const genome_node* node) {
  if (node->marker == kTestPositionMarker) {
    return expected_genotype_value(P, individuals, i, node) + 1.0;
  }
  return marker_value(P, individuals, i, node) + 1.0;
}

double dominance_value(const params* P, const individual* individuals, int i,
                       const genome_node* node) {
  if (node->marker != kTestPositionMarker) {
    const int code = individuals[i].genotypes[node->chromosome][node->marker];
    if (code == 0) return 1.0;
    if (code == -1 || code == 1) return 0.0;
  }
  // Reached by test positions and by marker codes other than -1, 0 and 1: an expected value of 0
  // gives 0.5, and -1 or 1 gives 0.
  return (1.0 - std::fabs(expected_genotype_value(P, individuals, i, node))) / 2.0;
}

// The columns of one background point: additive and, for class 3, dominance.
int add_point_columns(const params* P, const markermap* map, const individual* individuals,
                      jointscan_workspace& w, const genome_node* point, int first) {
  int next = add_marker_columns(P, map, individuals, w, point, first, kAdditiveColumn);
  if (w.cross_class == kClassIntercross) {
    next = add_marker_columns(P, map, individuals, w, point, next, kDominanceColumn);
  }
  return next;
}

// Model 7: the columns at the position of the QTL that the node's flag names,
// through a test position placed between the QTL's flanking markers.
int add_qtl_columns(const params* P, const markermap* map, const individual* individuals,
                    jointscan_workspace& w, genome_node* node, int first) {
  const int number = node->qtl_flag;
  if (number > qtl_model_size(P)) return first;
  const qtl_record& qtl = P->qtls[number];
  // The spliced position must stay alive until the columns are filled, since they are computed
  // from its point.
  const SplicedTestPosition spliced(node, mapfunc_convert(qtl.c1, kFractionToMorgans),
                                    mapfunc_convert(qtl.c2, kFractionToMorgans));
  return add_point_columns(P, map, individuals, w, spliced.point(), first);
}

// Whether a trait's values of the individuals taking part are all equal.
bool has_trait_without_variance(const linpakws_node& fit) {
  for (int k = 1; k <= fit.t; ++k) {
    const double* y = fit.y[k];
    if (std::all_of(y + 1, y + fit.n + 1, [&](double value) { return value == y[1]; })) {
      return true;
    }
  }
  return false;
}

}  // namespace

int count_design_columns(const params* P, markermap* map, individual* individuals,
                         int background_points) {
  // Coding comes first, because build_base_design compares these codes to fill the dummy columns.
  if (map->other_traits > 0) code_other_traits(individuals, P->nn, map);
  const int dummies = dummy_column_count(map);
  const int per_point = fit_class(P) == kClassIntercross ? 2 : 1;
  // Each point column is repeated once per dummy: 3 dummies and 5 points in class 3 give 1 + 3 + 5
  // * 2 * 4 = 44 columns.
  return 1 + dummies + background_points * per_point * (1 + dummies);
}

void build_base_design(const params* P, const markermap* map, const individual* individuals,
                       jointscan_workspace& w) {
  double** X = w.fit->Xcopy;
  int row = 0;
  for (int i = 1; i <= P->nn; ++i) {
    if (!takes_part(individuals[i])) continue;
    ++row;
    X[1][row] = 1.0;
    int column = 1;
    for_each_dummy_column(map, [&](int k, int l) {
      X[++column][row] = individuals[i].other_codes[k] == l ? 1.0 : 0.0;
    });
  }
  w.base_columns = 1 + dummy_column_count(map);
}

// Fills the point's value and then its products with the dummies, and returns the next free
// column: from first 5 with 3 dummies it uses 5 to 8 and returns 9.
int add_marker_columns(const params* P, const markermap* map, const individual* individuals,
                       jointscan_workspace& w, const genome_node* node, int first, int kind) {
  double** X = w.fit->X;
  int row = 0;
  for (int i = 1; i <= P->nn; ++i) {
    if (!takes_part(individuals[i])) continue;
    ++row;
    const double value = kind == kAdditiveColumn ? additive_value(P, individuals, i, node)
                                                 : dominance_value(P, individuals, i, node);
    X[first][row] = value;
    int column = first;
    for_each_dummy_column(map, [&](int k, int l) {
      X[++column][row] = individuals[i].other_codes[k] == l ? value : 0.0;
    });
  }
  return first + 1 + dummy_column_count(map);
}

double fit_joint_background(jointscan_workspace& w, const params* P, const individual* individuals,
                            const markermap* map, genome_node* genome) {
  linpakws_node& fit = *w.fit;
  const int n = fit.n;
  const int t = fit.t;
  // Copied again at each interval because the QR decomposition overwrites X.
  for (int j = 1; j <= w.base_columns; ++j) vector_copy(n, fit.Xcopy[j], 1, fit.X[j], 1);
  int next = w.base_columns + 1;
  if (P->Model > kIntervalMapping) {
    for (genome_node* node = genome; node != nullptr; node = node->next) {
      if (node->qtl_flag <= 0) continue;
      next = P->Model == kQtlModel ? add_qtl_columns(P, map, individuals, w, node, next)
                                   : add_point_columns(P, map, individuals, w, node, next);
    }
  }
  const int p = next - 1;
  w.columns = p;
  // Without individuals, or with a trait without variance (whose residuals
  // would hold only a rounding residue), there is nothing to fit.
  if (n < 1 || has_trait_without_variance(fit)) {
    // This exit leaves the inverse and the residuals of an earlier interval in the workspace, so
    // the flag has to be checked before they are used.
    w.background_singular = 1;
    return 0.0;
  }
  QrDecompose(fit.X, n, n, p, fit.qraux, fit.jpvt[0], 0, fit.work);
  // With as many columns as individuals no residual dimension is left, so no basis is formed.
  w.projected = p < n ? 1 : 0;
  if (w.projected) {
    form_projection_basis(fit.X, fit.qraux, n, p, fit.A, w.projection_basis, fit.n_allocated);
  }
  for (int k = 1; k <= t; ++k) {
    QrSolve(fit.X, n, n, p, p < n ? p : n, fit.qraux, fit.y[k], nullptr, fit.rsd[k], nullptr,
            fit.rsd[k], nullptr, 10);
  }
  for (int k = 1; k <= t; ++k) {
    for (int l = k; l <= t; ++l) {
      // Divides by n, the maximum likelihood estimate, with no correction for the fitted columns;
      // the matrix is symmetric, so one product fills both halves.
      fit.covariance[k][l] = fit.covariance[l][k] = DotProduct(n, fit.rsd[k], 1, fit.rsd[l], 1) / n;
    }
  }
  const double det =
      covariance_det_inverse(fit.covariance, w.background_inverse, t, w.pivots, w.factor_work, 11);
  // A determinant that is zero, infinite or NaN is reported as 0, so callers see one failure
  // value.
  w.background_singular = det == 0.0 || !std::isfinite(det) ? 1 : 0;
  return w.background_singular ? 0.0 : det;
}

}  // namespace engine
