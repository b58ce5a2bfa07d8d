#pragma once
// Jointscan: multi-trait interval mapping and composite interval mapping.
//
// At every test position a mixture model with its own QTL effects per trait
// and one residual covariance matrix for all traits is fitted (see
// jointscan_fits.h), and likelihood ratios test the hypothesis chosen by
// "-I" jointly over the traits and trait by trait. The traits of the analysis
// are chosen by "-t": 0 takes the traits whose names begin with '+', a number
// above the trait count every trait whose name does not begin with '-', any
// other number that trait alone. Models ("-M"): 3 interval mapping, 6
// cofactors from the Stepscan ranking file "-S" (8 and 10 read the ranking
// sections of methods 3 and 4), 7 the QTL of the QTL-model file "-E", 9 a
// data file for a multiple-regression module instead of a scan.
//
// The result file name ("-o") is a stem: the joint results go to "<stem>0",
// the results of trait i to "<stem><i>". The progress goes to "MIscan.t~t".

#include <string>
#include <vector>

namespace engine {

struct jointscan_workspace;
struct individual;
struct markermap;
struct params;

// The module entry; returns 0.
int jointscan_main(int argc, char** argv);

// The numbers of the traits of the analysis, in increasing order.
std::vector<int> selected_traits(const params* P, const markermap* map);

// Marks the individuals that take part ('y': with one trait selected by its
// number, a present value of that trait; otherwise present values of every
// selected trait) and copies their values into the workspace's trait rows;
// sets the workspace's n.
void collect_trait_matrix(const params* P, individual* individuals, jointscan_workspace& w,
                          const std::vector<int>& traits);

}  // namespace engine
