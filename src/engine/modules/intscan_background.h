#pragma once
// The background model of Intscan's test intervals: the cofactor ranks of a
// Stepscan ranking (models 6 and 8), the single-marker statistics of a
// Slopescan result (models 4 and 5), the choice of the background markers or
// QTL of an interval and the fit of the model without a QTL.

#include <string>

namespace engine {

struct genome_node;
struct markermap;
struct params;
struct IntscanRun;

// Sets every node's flag to the Stepscan rank of its marker in the ranking
// section of method `swqM` and trait `whichtrait` of `swqfile` (0 when not
// ranked) and returns the number of ranked markers read. None: the model
// becomes 3 (interval mapping); fewer than `nbp`: `nbp` becomes that number.
int read_cofactor_ranks(params* P, genome_node* genome);

// The single-marker statistics [1..chromosomes][1..max_markers] of the trait
// from a Slopescan result file (its likelihood-ratio column); none when the
// file does not open or holds no table of the trait. Release with
// free_dmatrix(m, 1, chromosomes, 1, max_markers).
double** read_marker_lr(const std::string& file, int chromosomes, int max_markers, int trait);

// Chooses the background of the interval of `node` into run.background.
void choose_background(IntscanRun& run, const genome_node* node);

// Computes the genotype values of the background columns of run.background
// that the run has not computed yet (on the calling thread: the run keeps
// them for the copies that scan on other threads).
void compute_background_values(IntscanRun& run);

// Fits the response of the individuals in use on the background design
// (intercept, background columns, dummy columns of the categorical other
// traits) by QR without pivoting, keeps the factors and the residuals in the
// workspace and the residual variance in run.background_variance, and
// returns the log-likelihood L0 = -n/2 (ln sigma0^2 + 1).
double fit_background(IntscanRun& run);

// Forms run.basis from the QR factors of the background design in the
// workspace (p < n columns): the first p columns of Q, an orthonormal basis
// of the design's column space.
void form_background_basis(IntscanRun& run);

}  // namespace engine
