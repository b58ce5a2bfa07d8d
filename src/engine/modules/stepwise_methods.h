#pragma once
// The selection methods of stepwise regression (Stepscan).
//
// Each method works on the genome list and leaves on every node three work
// fields: the flag (0 not in the model; positive: the step at which the marker
// entered, or its rank after backward elimination; negative: dropped), the
// test statistic with which the marker entered or left, and the work value
// (the residual sum of squares of the last fit that tested the marker, or its
// p-value after the final check of forward-backward selection). Nodes of left
// telomere intervals (marker 0) never take part.
//
// The statistic of a marker that joins a model with residual sum of squares
// RSS0, giving RSS1, is F = nu (RSS0 / RSS1 - 1), nu the denominator degrees
// of freedom of the larger model: the usual F ratio times its numerator
// degrees of freedom k. Its p-value is I_x(nu / 2, k / 2), x = nu / (nu + F).

#include <string>

#include "engine/core/genome_node.h"

namespace engine {

struct params;
class StepwiseRegression;

// Method codes (params::swqM); every other code selects forward.
enum StepwiseMethod : int {
  kForwardSelection = 0,
  kBackwardElimination = 1,
  kForwardBackward = 2,
  kConvertedRanks = 3,  // forward selection, written as a converted ranking
  kBackwardSubset = 8,  // backward elimination from a thinned start
};

// The progress file, rewritten by every method call, and the table of method 8.
inline constexpr const char* kStepscanProgressFile = "Swq.t~t";
inline constexpr const char* kStepscanTestTable = "123test.txt";

// The work fields: the flag is the node's qtl_flag; the statistic and the
// work value use the node's two per-node numbers (the crossover offsets of the
// cross simulation, which the regression modules do not use).
inline int& step_flag(genome_node* node) { return node->qtl_flag; }
inline double& step_statistic(genome_node* node) { return node->mxo; }
inline double& step_work_value(genome_node* node) { return node->pxo; }

// nu (RSS_small / RSS_large - 1), the statistic of the columns by which the
// larger model exceeds the smaller; +infinity when the larger model fits
// exactly and the smaller does not.
double step_f_statistic(double nu, double rss_small, double rss_large);

// Forward selection of at most S markers. A step enters the first marker in
// list order with the largest statistic; selection ends at the first step in
// which no marker has a statistic above 0.
void stepwise_forward(const params* P, StepwiseRegression& regression, genome_node* first, int S);

// Forward selection in which a marker enters only while its p-value is at
// most p(Fin) (swqF); when selection stops before S steps, every entered
// marker is tested against the final model and those with a p-value above
// p(Fout) (swqB) are dropped (flag negated).
void stepwise_fb(const params* P, StepwiseRegression& regression, genome_node* first, int S);

// Backward elimination from the model of all markers: each step drops the
// first marker in list order with the smallest statistic; at the end the
// marker that stayed longest has rank 1. A full model with at least as many
// columns as individuals ends the run through the fatal-error path.
void stepwise_backward(const params* P, StepwiseRegression& regression, genome_node* first, int S);

// Backward elimination from the model without the 5th, 10th, 15th ... node
// of the list (all nodes counted); writes kStepscanTestTable before and after
// the ranks are made positive.
void stepwise_backward_subset(const params* P, StepwiseRegression& regression, genome_node* first,
                              int S);

// Writes kStepscanTestTable: for every node its chromosome, marker, flag,
// statistic and n - k flag - D - 1.
void write_test_table(genome_node* first, const params* P, int n, int D);

}  // namespace engine
