#pragma once
// Intscan's resampling runs of one trait's scan, with the model, range and
// background of the plain scan: the permutation test of the trait values and
// the bootstrap and jackknife runs that accumulate sums of the statistics.
// They keep their running results in files named after the file-name stem
// and the model ("veltrix.z3c" and so on), so that a later call continues
// where the last one stopped.

namespace engine {

struct IntscanRun;

// Runs permutations until the number recorded in the comparisonwise file
// reaches `permutations` (1: one pass over the data as they are).
void run_permutation_test(IntscanRun& run);

// Adds one bootstrap replicate: the sums of the a-file plus this scan's
// statistics go to the b-file.
void run_bootstrap(IntscanRun& run);

// Runs the remaining leave-one-out replicates, each scan without one of the
// individuals in use, accumulating the sums in the i- and j-files in turn.
void run_jackknife(IntscanRun& run);

}  // namespace engine
