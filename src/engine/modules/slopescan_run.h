#pragma once
// The work of one Slopescan run, shared by the files of the module: the
// statistic matrices of the current trait, the simple and the factor model,
// their tables and the permutation test.

#include <string>
#include <vector>

namespace engine {

struct linpakworkspace;
struct params;
class MarkerValues;

class SlopescanRun {
 public:
  SlopescanRun(params* P, const MarkerValues& markers);
  ~SlopescanRun();
  SlopescanRun(const SlopescanRun&) = delete;
  SlopescanRun& operator=(const SlopescanRun&) = delete;

  bool factor_model() const { return factor_columns_ > 2; }

  // Analyses trait t: regression, table, and the permutation test when the
  // run has one.
  void analyse_trait(int t);

  // The regressions of trait t; both fill the statistic matrices and return
  // an error level (-1 when no individual has a value).
  // Simple model: b0, b1 and F per marker; the level counts the zero
  // denominators met.
  int simple_regression(int t);
  // Factor model: pr(M), pr(M*F), the likelihood-ratio statistic and
  // pr(M+M*F) per marker.
  int factor_regression(int t);

  // The simple table turns each F into the likelihood-ratio statistic.
  void write_simple_table(int t);
  void write_factor_table(int t);

  void permutation_test(int t);

  // The matrices [1..chromosomes][1..largest marker count].
  double** b0() const { return b0_; }
  double** b1() const { return b1_; }
  double** statistic() const { return statistic_; }
  double** fourth() const { return fourth_; }

 private:
  int regress(int t) { return factor_model() ? factor_regression(t) : simple_regression(t); }
  void clear_statistics();
  // The individuals with a value of trait t (rows_, y_); their number.
  int load_rows(int t);
  void convert_to_likelihood_ratios();

  // Factor model.
  void fill_factor_design(int m);
  double factor_rss(int columns, bool marker_last);
  void factor_marker_models(int m, int n);

  params* P_;
  const MarkerValues& markers_;
  int chromosomes_;
  int largest_;
  int factor_columns_;  // p: 2 + 2 (dummy columns)
  int n_ = 0;           // individuals with a value of the current trait
  double** b0_;
  double** b1_;
  double** statistic_;
  double** fourth_ = nullptr;
  linpakworkspace* ws_ = nullptr;
  std::vector<int> rows_;
  std::vector<double> y_;
};

}  // namespace engine
