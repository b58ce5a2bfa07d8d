#pragma once
// Model 9 of the multi-trait scan: instead of test statistics, a data file
// for a multiple-regression module: the trait values and category codes of
// the individuals taking part, then at sites along the genome (every walk
// Morgans, continuing across marker intervals) the expected additive (and,
// for F2-type crosses, dominance) genotype value of every individual.

#include <cstdio>
#include <string>
#include <vector>

namespace engine {

struct genome_node;
struct individual;
struct jointscan_workspace;
struct markermap;
struct params;

// Writes the header of `mrinput` and the settings, up to a placeholder for
// the number of sites; returns the file position of the placeholder (-1 when
// the file cannot be written).
long start_regression_input(const params* P, const std::string& program, const std::string& start,
                            const markermap* map, int t);

// The sample size, the trait values of the analysed traits (from the
// workspace) and the codes of the categorical other traits.
void write_regression_data(const params* P, const markermap* map, const individual* individuals,
                           const jointscan_workspace& w, const std::vector<int>& traits);

// The sites of the nodes first..last; returns their number.
int write_regression_sites(const params* P, const markermap* map, const individual* individuals,
                           jointscan_workspace& w, genome_node* first, const genome_node* last);

// The sites of one interval from offset x on; returns the offset of the next
// interval's first site.
double write_interval_sites(FILE* out, const params* P, const markermap* map,
                            const individual* individuals, jointscan_workspace& w,
                            genome_node* node, double x, int* site);

// Writes the number of sites over the start of the placeholder.
void patch_position_count(const params* P, long placeholder, int sites);

}  // namespace engine
