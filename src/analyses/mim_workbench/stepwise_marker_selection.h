#pragma once
// Stepwise marker selection: the first model that the Create New MIM Model
// dialog proposes for a quantitative trait. The trait is regressed on the
// genotype codes of all markers, and markers are selected forward, backward,
// or forward then backward, judged by the two-sided t-test p-values of the
// coefficients or by a BIC-type criterion n ln(RSS / n) + d g(n). The
// selection records one step per pass (a model mask and a statistic); the
// dialog then chooses a recorded step (ChooseSelectedStep) and turns the
// markers of its mask into QTL rows (QtlRowsOfMask).
//
// Selection modes: 0 forward, 1 backward, 2 forward then backward, each
// judged by p-values; 3, 4 and 5 the same judged by the BIC-type rule.
// Recorded steps by mode:
//   0  pass k: the model before the pass's addition and the smallest
//      p-value among the candidates (1.0 when there was none);
//   3  pass k: the model after the pass's addition and n ln((n - k) s2 / n)
//      of that model, so that statistic and mask belong to the same model;
//   1, 2  each pass of the elimination: the current model and the largest
//      p-value among its markers (-1.0 for the intercept-only model);
//   4, 5  each pass of the elimination: the current model (m columns) and
//      n ln((n - m) s2 / n).
// The elimination ends with the intercept-only model; the forward passes
// stop at 0.8 n, and the forward phase of modes 2 and 5 at trunc(n / 2) or
// trunc(0.8 p) markers.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "analyses/mim/mim_model_rows.h"
#include "foundation/matrix.h"

class CSourceData;

// The genotype code of a marker symbol: the data set's AA 6, Aa 5, aa 4,
// A- 3, a- 2, -- 1 (compared in this order), any other symbol 0.
int SelectionGenotypeCode(const CSourceData& data, const std::string& symbol);

// The trait vector y (n x 1, missing values kept as the missing code) and
// the design matrix X (n x p, p = 1 + markers): column 0 the constant 10,
// column 1 + j the genotype code of marker j (a score in a class that its
// chromosome's cross cannot produce coded as missing), markers counted over all
// chromosomes in map order; and the site of each column: markers on one
// chromosome at one position share a site (column 0 has none, -1). Without
// sites every column stands at a site of its own.
struct SelectionDesign {
  CMatrix y;
  CMatrix x;
  std::vector<int> sites;
};
SelectionDesign BuildSelectionDesign(const CSourceData& data, int trait);

// The least-squares fit of y on the columns of X, without the individuals
// whose trait value is the missing code: the coefficients b = (X'X)+ X'y,
// their two-sided t-test p-values (df = n' - m; a coefficient without a
// standard error gets 1.0) and the residual variance RSS / (n' - m).
struct MarkerRegression {
  std::vector<double> coefficients;
  std::vector<double> pValues;
  double residualVariance = 0.0;
};
MarkerRegression RegressionCoefPValues(const CMatrix& y, const CMatrix& x);

// The recorded steps: the model mask (p ints, column 0 always 1) and the
// statistic of each.
struct StepTrace {
  std::vector<std::vector<int>> masks;
  std::vector<double> statistics;
  int Recorded() const { return static_cast<int>(statistics.size()); }
};

// What the selection's worker shares with its window: the passes done
// (only grows) and a stop request, looked at between passes.
struct SelectionProgress {
  std::atomic<int> passes{0};
  std::function<bool()> stopRequested;
};

// Runs the selection of `mode` (0 to 5) and returns its trace. A stop
// request ends it after the current pass with the steps recorded so far.
// Only markers that make the model estimable are taken: a marker without a
// typed genotype (codes 2 to 6) among the individuals with a trait value,
// one at the site of a marker in the model, and one whose column the
// model's columns already span (its codes equal to a chosen marker's, or
// the same for everyone) are passed over by the forward passes, and the
// eliminations start from every marker that the same rules take in column
// order; a forward pass without such a marker has no candidate.
StepTrace StepwiseMarkerSelection(int mode, const SelectionDesign& design,
                                  SelectionProgress& progress);

// The range of the progress bar of a selection: the passes it makes at most.
int SelectionProgressRange(int mode, int n, int p);

// The first recorded step with the smallest criterion statistic + d g(n),
// d the markers of its mask; g(n) by penalty index: 0 AIC 2, 1 BIC ln n,
// 2 fBIC (X / 10) ln n, 3 n^0.1, 4 sqrt(ln n), 5 sqrt(n) (any other: BIC).
int SelectStepByCriterion(int penalty, const StepTrace& trace, int n, double xOver10);

// The chromosome index and the marker index within it of a marker counted
// from 0 over all chromosomes in map order.
struct MarkerLocus {
  int chromosome = 0;
  int marker = 0;
};
MarkerLocus GlobalMarkerToLocus(const CSourceData& data, int global);

// A QTL row at the chromosome and position of a marker counted as above.
CMimQtlRow QtlRowAtMarker(const CSourceData& data, int global);

// The step the dialog takes from a finished selection, by the method (0
// forward, 1 backward, 2 forward then backward) and the criterion kind (1
// p-value rule with `level`, 0 BIC-type rule with `penalty` and X / 10),
// moved so that its model has `from` to `to` markers where the trace allows.
struct SelectionRule {
  int method = 0;
  int criterionKind = 1;
  double level = 0.01;
  int penalty = 1;
  double xOver10 = 1.0;
  int from = 1;
  int to = 15;
};
int ChooseSelectedStep(const SelectionRule& rule, const StepTrace& trace, int n);

// The QTL of a model mask, in column order: at each selected marker's
// chromosome and position (at most kMimMaxQtlRows).
std::vector<CMimQtlRow> QtlRowsOfMask(const CSourceData& data, const std::vector<int>& mask);
