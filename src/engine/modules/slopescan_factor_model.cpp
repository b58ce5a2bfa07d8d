// Slopescan's factor model: with explanatory factors (other traits named
// "+..."), nested least-squares models of the trait on the factor (F), the
// marker (M) and their interaction (M*F) are compared per marker.

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/console.h"
#include "engine/core/file_words.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/least_squares.h"
#include "engine/core/linpak_workspace.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/special_functions.h"
#include "engine/modules/category_codes.h"
#include "engine/modules/collinearity.h"
#include "engine/modules/marker_values.h"
#include "engine/modules/slopescan_run.h"
#include "engine/modules/slopescan_statistics.h"

namespace engine {
namespace {

// The F ratio of a test with df1 and df2 degrees of freedom from the rise of
// the residual sum of squares and the residual sum of squares of the larger
// model; 0 when the larger model has no degrees of freedom left.
double f_ratio(double rise, double df1, double sse, double df2) {
  if (df2 <= 0.0) return 0.0;
  if (sse > 0.0) return (rise / df1) / (sse / df2);
  return rise > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// The upper tail of the F ratio with df1 and df2 degrees of freedom; 1 when
// the ratio is not positive.
double f_tail(double F, double df1, double df2) {
  if (!(F > 0.0)) return 1.0;
  return BETAI(df2 / 2.0, df1 / 2.0, df2 / (df2 + df1 * F));
}

}  // namespace

// Columns of the design: 1 the intercept; 2 .. e+1 one dummy per category
// (but the last) of each factor; e+2 .. 2e+1 the marker value in the rows of
// that category (the interactions); p = 2e+2 the marker value.
void SlopescanRun::fill_factor_design(int m) {
  const markermap* map = P_->markermap;
  const double* x = markers_.values(m);
  const int e = (factor_columns_ - 2) / 2;
  double** design = ws_->Xcopy;
  for (int r = 1; r <= n_; ++r) {
    design[1][r] = 1.0;
    design[factor_columns_][r] = x[rows_[r]];
  }
  int column = 1;
  for_each_dummy_column(map, [&](int t, int code) {
    ++column;
    for (int r = 1; r <= n_; ++r) {
      const bool in_category = P_->individuals[rows_[r]].other_codes[t] == code;
      design[column][r] = in_category ? 1.0 : 0.0;
      design[column + e][r] = in_category ? x[rows_[r]] : 0.0;
    }
  });
}

// The residual sum of squares of the fit on the first `columns` columns of
// the design; with marker_last the marker column takes the last place.
double SlopescanRun::factor_rss(int columns, bool marker_last) {
  double** X = ws_->X;
  for (int c = 1; c <= columns; ++c) {
    const int from = (marker_last && c == columns) ? factor_columns_ : c;
    for (int r = 1; r <= n_; ++r) X[c][r] = ws_->Xcopy[from][r];
  }
  int rank = 0;
  const double* y = y_.data();
  double* residuals = ws_->rsd[1];
  if (least_squares_qr(X, n_, n_, columns, y, kCollinearityTolerance, ws_->coef[1], residuals,
                       &rank, ws_->jpvt[1], ws_->qraux, ws_->work) != 0) {
    residuals = y_.data();  // no usable column: the residuals are the values themselves
  }
  double sum = 0.0;
  for (int r = 1; r <= n_; ++r) sum += residuals[r] * residuals[r];
  return sum;
}

void SlopescanRun::factor_marker_models(int m, int n) {
  fill_factor_design(m);
  const int p = factor_columns_;
  const int e = (p - 2) / 2;
  const double sse_full = factor_rss(p, false);
  const double sse_marker_factor = factor_rss(e + 2, true);
  const double sse_factor = factor_rss(e + 1, false);

  const double df_full = n - p;
  const double F_interaction = f_ratio(sse_marker_factor - sse_full, e, sse_full, df_full);
  const double F_joint = f_ratio(sse_factor - sse_full, e + 1, sse_full, df_full);
  const double df_marker_factor = n - e - 2;
  const double F_marker =
      f_ratio(sse_factor - sse_marker_factor, 1, sse_marker_factor, df_marker_factor);

  double LR = 0.0;
  if (sse_marker_factor > 0.0) {
    LR = n * std::log(sse_factor / sse_marker_factor);
  } else if (sse_factor > 0.0) {
    LR = std::numeric_limits<double>::infinity();
  }
  const genome_node* node = markers_.node(m);
  const int c = node->chromosome;
  const int k = node->marker;
  b0_[c][k] = f_tail(F_marker, 1, df_marker_factor);
  b1_[c][k] = f_tail(F_interaction, e, df_full);
  statistic_[c][k] = LR;
  fourth_[c][k] = f_tail(F_joint, e + 1, df_full);
}

int SlopescanRun::factor_regression(int t) {
  const int n = load_rows(t);
  if (n <= 0) return -1;
  for (int m = 1; m <= markers_.markers(); ++m) factor_marker_models(m, n);
  return 0;
}

void SlopescanRun::write_factor_table(int t) {
  OutputFile file(P_->lrfile, "a");
  if (!file) return;
  FILE* stream = file.get();
  const markermap* map = P_->markermap;
  put(stream, "\n\n\tThis output is based on the map in (%s)\n", P_->map.c_str());
  put(stream, "\tAnd the data in (%s)\n\n", P_->ifile.c_str());
  put(stream, "\n\t\tSample Size............%10d\n\n", P_->nn);
  put(stream, "\nThis analysis fits the data to the simple linear regression model");
  put(stream, "\n\t\t Trait = Mean + Marker ");
  for (int o = 1; o <= map->other_traits; ++o) {
    if (!is_categorical_other_trait(map, o)) continue;
    std::string interaction = map->other_trait_names[o];
    interaction[0] = '*';
    put(stream, "%s + ", map->other_trait_names[o]);
    put(stream, "Marker%s ", interaction.c_str());
  }
  put(stream, "+ Error");
  put(stream, "\nVersus the null model ");
  put(stream, "\n\t\t Trait = Mean ");
  for (int o = 1; o <= map->other_traits; ++o) {
    if (is_categorical_other_trait(map, o)) put(stream, "%s ", map->other_trait_names[o]);
  }
  put(stream, "+ Error");
  put(stream, "\nThe results in the last two columns below give the Likelihood ratio (LR)");
  put(stream, "\ntest statsitics and the p values for marker assuming no interactions. ");
  put(stream, "\nTo clarify, let T be a trait, M a marker and F the explanatory factors.  ");
  put(stream,
      "\n M*F are the marker-factor interactions and pr() is a p value comparing two models.   ");
  put(stream, "\n\nNote that our Likelihood ratio test statistic compares two nested hypotheses");
  put(stream,
      "\nand is two times the negative natural log of the ratio of the likelihoods.  For example,");
  put(stream,
      "\nassume that  hypothesis H0 is nested within H1 and that they have likelihoods L0 and L1 "
      "respectively.");
  put(stream, "\nThen, the \"Likelihood Ratio Test Statistic\" is -2ln(L0/L1). \n#");
  print_rule(stream, '-', 65);
  print_rule(stream, '-', 65);
  put(stream, "\n p-value       Model 1             Model 0       Test of   ");
  print_rule(stream, '-', 65);
  put(stream, "\n pr(M+M*F)   T = M + F + M*F     T = F          M and M*F");
  put(stream, "\n pr(M*F)     T = M + F + M*F     T = M + F      M*F  ");
  put(stream, "\n pr(M)       T = M + F           T = F          M assuming M*F = 0");
  print_rule(stream, '-', 65);
  put(stream,
      "\nFor for the final p-value,   significance at the 5%%, 1%%, 0.1%% and 0.01%% levels ");
  put(stream, "\nare indicated by *, **, *** and ****, respectively. \n");
  if (map->trait_names != nullptr) put(stream, "\tThis trait is: %s, and ", map->trait_names[t]);
  put(stream, "\n-t %4d is the number of trait being analyzed.", t);
  print_rule(stream, '-', 78);
  print_rule(stream, '-', 78);
  put(stream, "\n\n   Chrom.  Marker     pr(M+M*F)    pr(M*F)      -2log(L0/L1)    pr(M)");
  print_rule(stream, '-', 78);
  for (int c = 1; c <= map->chromosomes; ++c) {
    for (int m = 1; m <= map->markers_per_chrom[c]; ++m) {
      put(stream, "\n%.2d   %6d       %11.8f  %11.8f  %11.3f   %11.8f  ", c, m, fourth_[c][m],
          b1_[c][m], statistic_[c][m], b0_[c][m]);
      put(stream, "%s", significance_stars(b0_[c][m]));
    }
  }
  print_rule(stream, '-', 78);
  print_rule(stream, '-', 78);
  put(stream, "\n\n");
}

}  // namespace engine
