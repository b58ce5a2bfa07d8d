/*
 * Runs the regression of each selected trait on each marker and appends one table per trait to the
 * results file. The map and the data are read first, then one SlopescanRun serves all the traits,
 * reusing its matrices, row list and trait values. For each trait the matrices are cleared, filled
 * by the regression, printed and, on request, followed by a permutation test. The matrices are
 * indexed by chromosome and marker, and their meaning depends on whether the simple or the factor
 * model is in use.
 */
#include "engine/modules/slopescan.h"

#include <cmath>
#include <string>

#include "engine/core/command_line.h"
#include "engine/core/console.h"
#include "engine/core/cross_readers.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/file_words.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/linpak_workspace.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/module_run.h"
#include "engine/core/module_start.h"
#include "engine/core/module_type.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/special_functions.h"
#include "engine/modules/category_codes.h"
#include "engine/modules/collinearity.h"
#include "engine/modules/marker_values.h"
#include "engine/modules/slopescan_run.h"
#include "engine/modules/slopescan_statistics.h"
#include "engine/modules/trait_selection.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

constexpr const char* kSlopescanPurpose = "Map QTL using Simple Linear Regression";

void append_to_output(const std::string& path, const char* text) {
  OutputFile file(path, "a");
  if (file) put(file.get(), "%s", text);
}

int slopescan_run(int argc, char** argv) {
  const ModuleStart setup = start_module_run(argc, argv, kSlopescan, kSlopescanPurpose);
  params* P = setup.P;
  check_output_file(P->error, P->lrfile);
  read_map(P, P->map);
  read_cross(P, P->ifile, 1);
  markermap* map = P->markermap;
  // The factor design compares these category codes with those of its dummy columns, so the coding
  // has to precede the regressions.
  if (map->other_traits > 0) code_other_traits(P->individuals, P->nn, map);
  P->genome = map_to_genome(map);
  const MarkerValues markers(P, P->individuals, P->nn, P->genome);
  {
    // The inner block destroys the run, and with it the matrices and workspace, before
    // end_module_run is called.
    SlopescanRun run(P, markers);
    const TraitRange traits = trait_range(P);
    for (int t = traits.first; t <= traits.last; ++t) {
      // A form feed goes between tables, not before the first: traits 2 to 4 get one ahead of 3
      // and one ahead of 4.
      if (t > traits.first) append_to_output(P->lrfile, "\n\f");
      run.analyse_trait(t);
    }
  }
  end_module_run(setup);
  return 0;
}

}  // namespace

int slopescan_main(int argc, char** argv) { return run_module(argc, argv, slopescan_run); }

// With e dummy columns the full factor design has 2 + 2e columns: intercept, e dummies, e
// interactions and the marker. Two dummies thus give 6. The vectors have one extra element because
// rows are counted from 1.
SlopescanRun::SlopescanRun(params* P, const MarkerValues& markers)
    : P_(P),
      markers_(markers),
      chromosomes_(P->markermap->chromosomes),
      largest_(P->markermap->max_markers),
      factor_columns_(2 + 2 * dummy_column_count(P->markermap)),
      b0_(dmatrix(1, chromosomes_, 1, largest_)),
      b1_(dmatrix(1, chromosomes_, 1, largest_)),
      statistic_(dmatrix(1, chromosomes_, 1, largest_)),
      rows_(static_cast<std::size_t>(P->nn) + 1, 0),
      y_(static_cast<std::size_t>(P->nn) + 1, 0.0) {
  if (factor_model()) {
    fourth_ = dmatrix(1, chromosomes_, 1, largest_);
    ws_ = cdlinpakws(nullptr, P->nn, factor_columns_, 1);
  }
}

SlopescanRun::~SlopescanRun() {
  free_dmatrix(b0_, 1, chromosomes_, 1, largest_);
  free_dmatrix(b1_, 1, chromosomes_, 1, largest_);
  free_dmatrix(statistic_, 1, chromosomes_, 1, largest_);
  if (fourth_ != nullptr) free_dmatrix(fourth_, 1, chromosomes_, 1, largest_);
  cdlinpakws(ws_, 0, 0, 0);
}

// The order matters: the simple table turns the F values in statistic_ into likelihood ratios,
// which is what the matrix holds when the permutation test starts. A non-zero level is logged, but
// the table is still written.
void SlopescanRun::analyse_trait(int t) {
  const markermap* map = P_->markermap;
  if (P_->Verbosity == 1) {
    if (map->trait_names != nullptr) {
      console_printf("\nNow processing trait %s", map->trait_names[t]);
    } else {
      console_printf("\nNow processing trait %d", t);
    }
  }
  clear_statistics();
  const int level = regress(t);
  if (level != 0) {
    append_text_file(P_->error,
                     FormatText("\n\nHad trouble doing the linear regression of data from %s...\n",
                                P_->ifile.c_str()) +
                         FormatText("errorlevel = %4d\n", level));
  }
  if (factor_model()) {
    write_factor_table(t);
  } else {
    write_simple_table(t);
  }
  if (P_->permutations >= 1 && P_->permutations <= kMaxPermutations) permutation_test(t);
}

// A trait without usable rows leaves the simple regression before any cell is written; without
// this reset its table would show the previous trait's results.
void SlopescanRun::clear_statistics() {
  for (int c = 1; c <= chromosomes_; ++c) {
    for (int m = 1; m <= largest_; ++m) {
      b0_[c][m] = 0.0;
      b1_[c][m] = 0.0;
      statistic_[c][m] = 0.0;
      if (fourth_ != nullptr) fourth_[c][m] = 0.0;
    }
  }
}

// Packs the usable individuals to the front: if the second of four lacks the trait, rows_ starts
// 1, 3, 4 and n_ is 3. Entries beyond n_ may be left from an earlier trait, so loops must stop at
// n_.
int SlopescanRun::load_rows(int t) {
  n_ = 0;
  for (int i = 1; i <= P_->nn; ++i) {
    const double value = P_->individuals[i].trait_values[t];
    // The negated comparison also rejects NaN, which value <= kTraitPresentAbove would let
    // through.
    if (!(value > kTraitPresentAbove) || !has_factor_values(P_->individuals[i], P_->markermap)) {
      continue;
    }
    rows_[++n_] = i;
    y_[n_] = value;
  }
  return n_;
}

// Centred sums: they keep their precision when the values are far from 0,
// and an exact fit or a marker without variation shows as a sum that
// vanishes against the length of the values (collinearity.h).
int SlopescanRun::simple_regression(int t) {
  const int n = load_rows(t);
  if (n <= 0) return -1;
  double y_mean = 0.0;
  for (int r = 1; r <= n; ++r) y_mean += y_[r];
  y_mean /= n;
  double Syy = 0.0;
  for (int r = 1; r <= n; ++r) Syy += (y_[r] - y_mean) * (y_[r] - y_mean);
  // Counts failed checks, not markers; the loop goes on, so one degenerate marker does not stop
  // the others.
  int level = 0;
  for (int m = 1; m <= markers_.markers(); ++m) {
    const double* x = markers_.values(m);
    double x_mean = 0.0;
    double squares = 0.0;
    for (int r = 1; r <= n; ++r) {
      x_mean += x[rows_[r]];
      squares += x[rows_[r]] * x[rows_[r]];
    }
    x_mean /= n;
    double Sxx = 0.0;
    double Sxy = 0.0;
    for (int r = 1; r <= n; ++r) {
      const double dx = x[rows_[r]] - x_mean;
      Sxx += dx * dx;
      Sxy += dx * (y_[r] - y_mean);
    }
    double slope = 0.0;
    // A marker that does not vary among the loaded rows keeps slope 0, which avoids dividing by a
    // vanishing Sxx and makes the intercept the trait mean.
    if (adds_nothing(Sxx, squares)) {
      ++level;
    } else {
      slope = Sxy / Sxx;
    }
    double SSE = 0.0;
    for (int r = 1; r <= n; ++r) {
      const double residual = (y_[r] - y_mean) - slope * (x[rows_[r]] - x_mean);
      SSE += residual * residual;
    }
    double F = 0.0;
    // When the residuals vanish against Syy, F stays 0 instead of being divided by almost nothing.
    if (adds_nothing(SSE, Syy)) {
      ++level;
    } else {
      // For x = 0, 1, 2 and y = 1, 2, 6: Sxx = 2, Sxy = 5, slope 2.5, SSE = 1.5, so F = 1 * 12.5 /
      // 1.5, about 8.33, and the intercept below is 3 - 2.5 = 0.5.
      F = (n - 2) * (slope * Sxy) / SSE;
    }
    // The running number m covers the whole genome; its node gives the chromosome and marker under
    // which the table looks the results up.
    const genome_node* node = markers_.node(m);
    b0_[node->chromosome][node->marker] = y_mean - slope * x_mean;
    b1_[node->chromosome][node->marker] = slope;
    statistic_[node->chromosome][node->marker] = F;
  }
  return level;
}

// Overwrites the F values in place using the current n_, so call it once per regression and not
// after write_simple_table, which has already converted them.
void SlopescanRun::convert_to_likelihood_ratios() {
  for (int m = 1; m <= markers_.markers(); ++m) {
    const genome_node* node = markers_.node(m);
    double& statistic = statistic_[node->chromosome][node->marker];
    statistic = simple_likelihood_ratio(n_, statistic);
  }
}

// Expects F values in statistic_ and leaves likelihood ratios there; a second call without a new
// regression would take those ratios for F.
void SlopescanRun::write_simple_table(int t) {
  OutputFile file(P_->lrfile, "a");
  if (!file) return;
  FILE* stream = file.get();
  const markermap* map = P_->markermap;
  const std::string name =
      map->trait_names != nullptr ? std::string(map->trait_names[t]) : FormatText("t%d", t);
  put(stream, "\n-t %4d is the number of trait being analyzed (%s).", t, name.c_str());
  print_rule(stream, '-', 78);
  print_rule(stream, '-', 78);
  put(stream, "\n\n   Chrom.  Marker     b0         b1      -2ln(L0/L1)   F(1,n-2)      pr(F)");
  print_rule(stream, '-', 78);
  for (int c = 1; c <= map->chromosomes; ++c) {
    for (int m = 1; m <= map->markers_per_chrom[c]; ++m) {
      const double F = statistic_[c][m];
      const double LR = simple_likelihood_ratio(n_, F);
      const double p = simple_p_value(n_, F);
      put(stream, "\n%.2d   %6d  %9.3f  %9.3f    %11.3f%11.3f   %11.9f", c, m, b0_[c][m], b1_[c][m],
          LR, F, p);
      put(stream, "%s", significance_stars(p));
      // Replaced only after the ratio and the p value have been derived from F.
      statistic_[c][m] = LR;
    }
  }
  print_rule(stream, '-', 78);
  print_rule(stream, '-', 78);
  put(stream, "\n");
}

}  // namespace engine
