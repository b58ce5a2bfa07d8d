#pragma once
// Intscan: single-trait interval mapping and composite interval mapping.
//
// The module walks the chromosomes at a fixed speed and, at every test
// position, fits mixture models for an unobserved QTL genotype with a set of
// background markers (cofactors) as covariates; it appends one result block
// per analysed trait to its output file ("-o"). With "-r" it runs a
// permutation test, with "-b 1" a bootstrap and with "-b 2" a jackknife run
// of the trait instead (intscan_resampling.h).
//
// A caller may place a decimal trait-number offset in argv[argc]; the trait
// line of each result block shows offset + trait - 1. Without one (argv[argc]
// is nullptr) the offset is 1.

namespace engine {

// The module entry: returns 0, or the exit code of a run that ended early.
int intscan_main(int argc, char** argv);

}  // namespace engine
