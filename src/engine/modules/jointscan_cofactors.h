#pragma once
// The background of the multi-trait scan: cofactor markers chosen from the
// Stepscan ranks of every analysed trait, and the background points (cofactor
// markers or QTL of a QTL model) that each test interval uses.
//
// The rank matrix holds integers [0..total markers][0..traits]: entry [m][i]
// is the Stepscan rank of marker m (numbered over the whole map) for trait i
// (0: not ranked); row 0 marks the analysed traits, column 0 counts for each
// marker that it is a cofactor.

#include <cstdio>
#include <vector>

namespace engine {

struct genome_node;
struct markermap;
struct params;

// The number of marker m of chromosome c over the whole map.
int marker_number_over_map(const markermap* map, int c, int m);

// The ranks of the sections of `swqfile` whose method is `swqM` ("-Forward" 0,
// "-Backward" 1, "-FB" 2, "-Intscan" 3, "-Jointscan" 4); none when the file
// does not open. Release with free_rank_matrix.
int** read_rank_matrix(const params* P, const markermap* map);
void free_rank_matrix(int** rank, const markermap* map);

// Marks the analysed traits in row 0 and makes every marker whose smallest
// rank r over the analysed traits (0 < r < total markers) is at most `nbp` a
// cofactor: column 0 counts it, and its genome node gets flag 1 (every other
// node 0). Returns the number of cofactors.
int choose_cofactors(const params* P, const markermap* map, genome_node* genome, int** rank,
                     const std::vector<int>& traits);

// The table of the cofactors (nodes with a positive flag) and their ranks for
// the analysed traits.
void write_cofactor_table(FILE* stream, const params* P, const markermap* map,
                          const genome_node* genome, int** rank, const std::vector<int>& traits);

// Marks the background of the interval of `test`: afterwards exactly the
// chosen nodes have positive flags. Model 6: the cofactor markers outside the
// window of the interval (or on other chromosomes). Model 7: the nodes of the
// QTL (flag = QTL number, positions in qtl_positions[1..N]) outside the
// window. Other models: none. The flags of the nodes not chosen stay
// recoverable: a later call first makes every negative flag positive again.
void choose_joint_background(const params* P, const genome_node* test, genome_node* genome,
                             const std::vector<double>& qtl_positions);

}  // namespace engine
