#pragma once
// Data sets for the tests of the regression modules: crosses simulated in the
// test (markers on a Haldane map, traits from chosen QTL), written as an
// interval map.inp file and a standard cross file; and the independent
// numerics the tests compare the modules with.

#include <random>
#include <string>
#include <vector>

#include "cross_files.h"
#include "engine_test_support.h"
#include "haldane.h"

namespace engine::testing {

// Genotype codes of the analyses: AA 1, Aa 0, aa -1; and a missing genotype.
inline constexpr int kMissingGenotype = -9;

struct RegressionData {
  std::string cross = "B1";  // "B1" or "SF2"
  int chromosomes = 0;
  int markers = 0;           // per chromosome
  double spacing_cm = 10.0;  // between neighbouring markers
  // genotypes[i][g]: individual i (0-based) at marker g = (c - 1) * markers + (m - 1).
  std::vector<std::vector<int>> genotypes;
  std::vector<std::string> trait_names;
  std::vector<std::vector<double>> traits;  // [trait][individual]; NaN when missing
  std::vector<std::string> other_names;
  std::vector<std::vector<std::string>> other_values;  // [other trait][individual]

  int size() const { return static_cast<int>(genotypes.size()); }
  int total_markers() const { return chromosomes * markers; }
  int index(int c, int m) const { return (c - 1) * markers + (m - 1); }
  double recombination() const { return haldane_fraction(spacing_cm); }
};

// Marker genotypes of n individuals of a backcross (codes 1 and 0) or an F2
// (1, 0, -1) along chromosomes of evenly spaced markers.
RegressionData simulate_regression_data(const std::string& cross, int n, int chromosomes,
                                        int markers, double spacing_cm, std::mt19937& random);

// Adds a trait: mean + sum of effect x (marker genotype code) over the QTL
// markers + a standard normal error (the dominance effects act on 0.5 - |x|
// when given).
struct TraitQtl {
  int chromosome;
  int marker;
  double additive;
  double dominance = 0.0;
};
void add_trait(RegressionData& cross, const std::string& name, const std::vector<TraitQtl>& qtls,
               std::mt19937& random, double error_sd = 1.0);

// Writes "map.inp" (interval map in cM, markers "c<c>m<m>") and the standard
// cross file.
void write_map_file(const RegressionData& cross, const std::string& path);
void write_cross_file(const RegressionData& cross, const std::string& path);

// The marker value an analysis should use: the genotype code, or for a
// missing genotype of a backcross between two typed markers (or next to one
// at a chromosome end) the probability of AA given them.
double expected_value(const RegressionData& cross, int individual, int c, int m);

// Independent least squares: the residual sum of squares of y on the columns
// (an intercept is not added), by the normal equations solved with
// Gauss-Jordan elimination; columns that are linear combinations of earlier
// ones (pivot below 1e-9 of the diagonal) are left out. `rank` receives the
// number of columns used.
double least_squares_rss(const std::vector<std::vector<double>>& columns,
                         const std::vector<double>& y, int* rank = nullptr);

// P(F > f) for an F statistic with 1 and nu degrees of freedom, through the
// density of Student's t integrated by Simpson's rule.
double f_tail_one_df(double f, double nu);

// One row of a ranking section.
struct RankingFileRow {
  int chromosome;
  int marker;
  int rank;
  double statistic;
  int dof;
};
struct RankingFileSection {
  std::string title;     // the line beginning with "-"
  std::string dof_line;  // the "# k DOF in the numerator" line
  std::string columns;   // the column title line
  std::vector<RankingFileRow> rows;
};
// The ranking sections of a Stepscan output file, in file order.
std::vector<RankingFileSection> read_ranking_file(const std::string& path);

}  // namespace engine::testing
