#pragma once
// Improvement of the marker order within each chromosome by local search.
//
// The search works on the genome list of P's map (it becomes P->genome) and
// its node vector [1..M]; a node's index (in `qtl_flag`) never changes, its
// `marker` is its current position, `mxo` the recombination fraction to the
// next marker of its chromosome (0.5 for the last), `pxo` that pair's
// log-likelihood (0 for the last) and `distance` the fraction in Morgans.
// The genotypes of the individuals, the map's name index and marker types
// move with the nodes whenever two nodes exchange positions.
//
// The objective of a chromosome is, with P->ordererobj 0 (SAL), minus the sum
// of its adjacent log-likelihoods, and otherwise (SAR) the sum of its adjacent
// fractions; lower is better. Each kind of move is a best-improvement step
// that applies exactly the arrangement it scored, so every applied step
// lowers the objective and the repetition ends.

#include <vector>

#include "engine/modules/orderer_two_point.h"

namespace engine {

struct genome_node;
struct individual;
struct markermap;
struct params;

double objective_sal(int c, int M, genome_node** nodes);
double objective_sar(int c, int M, genome_node** nodes);
double chromosome_objective(const params* P, int c, int M, genome_node** nodes);
double total_objective(const params* P, int M, genome_node** nodes);

// The index of the first node with that chromosome and position; 0 when none.
int find_marker_node(genome_node** nodes, int M, int chromosome, int position);

// Exchanges the positions of two nodes with everything that belongs to a
// position: the genotypes of individuals 1 .. P->nn, the map's name-index and
// marker-type entries and the nodes' `marker` values.
void swap_marker_data(individual* individuals, const params* P, genome_node* a, genome_node* b,
                      markermap* map);

// Moves x right, one exchange at a time, until it stands directly after the
// target (which lies to its right).
void move_marker_after(individual* individuals, const params* P, genome_node* x,
                       genome_node* target, markermap* map);

// Moves x left until it stands directly before the target (which lies to its
// left); with no target, x is the last node of the list and stays there.
void move_marker_before(individual* individuals, const params* P, genome_node* x,
                        genome_node* target, markermap* map);

// The search over P's map and individuals. Building it makes the genome list
// (telomere nodes, which have no genotypes, are left out), the node vector and
// the genotype columns of the pair estimates; every pair's estimate is
// computed once and remembered.
class MarkerOrderSearch {
 public:
  explicit MarkerOrderSearch(params* P);
  ~MarkerOrderSearch();
  MarkerOrderSearch(const MarkerOrderSearch&) = delete;
  MarkerOrderSearch& operator=(const MarkerOrderSearch&) = delete;

  int markers() const { return M_; }
  genome_node** nodes() const { return nodes_; }
  double objective(int c) const { return chromosome_objective(P_, c, M_, nodes_); }
  double total() const { return total_objective(P_, M_, nodes_); }

  void update_adjacent_estimate(genome_node* node, int c);
  void update_around_pair(genome_node* p, genome_node* q, int c);
  void update_chromosome_estimates(int c);

  // Step 1: the best exchange of two markers of chromosome c.
  int swap_markers_step(int c);
  // Step 2: the best move of a marker past its two right neighbours, or of
  // its second right neighbour in front of it.
  int shift_marker_step(int c);
  // Step 3: the best new place of one marker of chromosome c.
  int relocate_marker_step(int c);

  // The adjacent fractions become the map's intervals. A pair the data leave
  // unlinked (an exact 0.5, also the value of a pair without an estimate) has
  // no distance of its own: it keeps the distance the map put between its two
  // markers when the search began (their interval where they were
  // neighbours), as the map keeps the interval behind the last marker of a
  // chromosome.
  void store_intervals();

 private:
  struct Estimate {
    double r;
    double loglik;
  };
  Estimate pair_estimate(int i, int j);
  double given_fraction(int i, int j) const;
  double given_length(int i, int j) const;  // Morgans between two given positions
  genome_node* node_at(int c, int position) const;
  void move_after(genome_node* x, genome_node* target);
  void move_before(genome_node* x, genome_node* target);

  params* P_;
  int M_ = 0;
  genome_node** nodes_ = nullptr;
  MarkerPairs* pairs_ = nullptr;
  // Remembered estimates of the pairs within a chromosome: chromosome c's
  // nodes have the indices first_[c] .. first_[c] + count_[c] - 1, and its
  // table of count_[c]^2 entries begins at table_[c].
  std::vector<int> first_;
  std::vector<int> count_;
  std::vector<std::size_t> table_;
  std::vector<Estimate> estimates_;
  // The map as the search found it, by node index: each marker's distance in
  // Morgans from the first marker of its chromosome, and its interval (a
  // fraction) to the next marker.
  std::vector<double> given_position_;
  std::vector<double> given_interval_;
};

// Improves the order of every chromosome with steps 1 .. d (d 1: exchanges;
// 2: and shifts; 3 or more: and relocations) and stores the adjacent
// fractions as the map's intervals. method_tens is the tens part of
// P->orderermeth (no method uses it).
void improve_order(params* P, int method_tens, int d);

}  // namespace engine
