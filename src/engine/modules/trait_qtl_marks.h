#pragma once
// The QTL of a QTL model as background of one trait's scan: the node of each
// QTL's interval carries the QTL's number when the QTL belongs to the trait
// and a negative number (-1, -2, ...) when it belongs to another trait.

#include <vector>

namespace engine {

struct genome_node;
struct params;

// The number of QTL records of the run (the sum of the map's QTL counts).
int qtl_model_size(const params* P);

// The trait of mark_trait_qtl_nodes whose own QTL are all QTL of the model.
inline constexpr int kEveryTrait = -1;

// Sets the flag of the node with the chromosome and marker of each QTL record
// i = 1..N, in record order: i when the QTL belongs to `trait` (or `trait` is
// kEveryTrait), else one less than the last negative number given. Returns the QTL positions [0..N]
// (entry 0 unused): the node's position plus the map distance of the QTL's
// recombination fraction to its left marker, in Morgans. Nodes without a
// QTL keep their flags.
std::vector<double> mark_trait_qtl_nodes(const params* P, genome_node* first, int trait);

}  // namespace engine
