#pragma once
// Stepscan: stepwise linear regression of a trait on the markers of the map.
//
// For each analysed trait it ranks the markers by stepwise selection (see
// stepwise_methods.h) and appends a ranking section to its output file ("-o");
// composite interval mapping takes its background markers from that ranking.
// It appends a note to the log file when it changes backward elimination to
// forward selection, writes the progress file "Swq.t~t" and rewrites the
// resource file at the end, so that the following scan finds the method code
// with which the ranking was made.

#include <string>

namespace engine {

struct genome_node;
struct params;

// The module entry: "Stepscan -i data -o ranking -m map -M method -t trait
// -F pin -B pout -u bound ..."; returns 0 (1 when the run ends early).
int stepscan_main(int argc, char** argv);

// Appends one ranking section for trait P->whichtrait: a title naming the
// method, the numerator degrees of freedom, and between "-start" and "-end"
// one row per node with a positive flag, in list order: chromosome, marker,
// rank, statistic and the denominator degrees of freedom n - D - k rank - 1
// (n itself for method 3).
void write_ranking(genome_node* first, const params* P, const std::string& path, int n, int D);

}  // namespace engine
