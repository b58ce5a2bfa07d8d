/*
 * Searches for a better marker order on each chromosome by trying small rearrangements and keeping
 * the best one that strictly lowers the objective. The list links, the `marker` positions and the
 * genotype columns describe the same order and must agree between steps; the node index stays
 * fixed, so pair estimates remembered by index remain valid after moves. A step scores an order by
 * refreshing the adjacent estimates on the nodes and summing them. The shift and relocation steps
 * read those estimates on entry, so they must be current by then. Once all chromosomes are done,
 * the adjacent fractions are written back to the map.
 */
#include "engine/modules/orderer_order_improvement.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/map_function.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/unlinked_intervals.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

// This value stays out of both objectives, because the last marker also gets pxo 0: SAL adds
// nothing for it and SAR skips it.
constexpr double kLastMarkerFraction = 0.5;
// The fraction of a pair the data leave unlinked, or of a pair without an
// estimate: no distance.
constexpr double kUnlinkedFraction = 0.5;

bool verbose(const params* P) { return P->Verbosity == 1; }

// Debug text in the log, followed by the genome table.
void debug_with_genome(const params* P, const std::string& text) {
  if (engine_state().debug_level <= 0) return;
  append_text_file(P->error, text);
  print_genome(P->genome, P->error);
}

// Accepts null so that callers can pass the neighbour of a node at either end of the list.
bool on_chromosome(const genome_node* node, int c) { return node != nullptr && node->chromosome == c; }

// The genome list of the map without its telomere nodes.
genome_node* marker_genome(markermap* map) {
  genome_node* first = map_to_genome(map);
  genome_node* node = first;
  while (node != nullptr) {
    // The next pointer is read first because the node may be deleted on the following line.
    genome_node* next = node->next;
    if (node->marker < 1) first = del_genome_node(node);
    node = next;
  }
  name_genome_nodes(map, first);
  return first;
}

}  // namespace

double objective_sal(int c, int M, genome_node** nodes) {
  double sum = 0.0;
  for (int k = 1; k <= M; ++k) {
    if (nodes[k]->chromosome == c) sum += nodes[k]->pxo;
  }
  return -sum;
}

double objective_sar(int c, int M, genome_node** nodes) {
  double sum = 0.0;
  for (int k = 1; k <= M; ++k) {
    // The test on pxo leaves out the last marker, whose fraction is only a placeholder, and also a
    // pair whose log-likelihood is not negative.
    if (nodes[k]->chromosome == c && nodes[k]->pxo < 0.0) sum += nodes[k]->mxo;
  }
  return sum;
}

double chromosome_objective(const params* P, int c, int M, genome_node** nodes) {
  return P->ordererobj == 0 ? objective_sal(c, M, nodes) : objective_sar(c, M, nodes);
}

double total_objective(const params* P, int M, genome_node** nodes) {
  double sum = 0.0;
  for (int c = 1; c <= P->markermap->chromosomes; ++c) sum += chromosome_objective(P, c, M, nodes);
  return sum;
}

int find_marker_node(genome_node** nodes, int M, int chromosome, int position) {
  for (int k = 1; k <= M; ++k) {
    if (nodes[k]->chromosome == chromosome && nodes[k]->marker == position) return k;
  }
  return 0;
}

void swap_marker_data(individual* individuals, const params* P, genome_node* a, genome_node* b,
                      markermap* map) {
  // The old coordinates are saved because the genotype, name and type arrays are indexed by
  // position. The chromosome numbers of the nodes are not exchanged, so the two nodes should share
  // a chromosome.
  const int ca = a->chromosome;
  const int ma = a->marker;
  const int cb = b->chromosome;
  const int mb = b->marker;
  for (int k = 1; k <= P->nn; ++k) std::swap(individuals[k].genotypes[ca][ma], individuals[k].genotypes[cb][mb]);
  if (map->name_index != nullptr) std::swap(map->name_index[ca][ma], map->name_index[cb][mb]);
  if (map->marker_types != nullptr) std::swap(map->marker_types[ca][ma], map->marker_types[cb][mb]);
  std::swap(a->marker, b->marker);
}

void move_marker_after(individual* individuals, const params* P, genome_node* x,
                       genome_node* target, markermap* map) {
  // After the link exchange the former right neighbour is x->prev, so the data exchange pairs the
  // same two nodes. Links and positions therefore agree after each pass. A target that is not to
  // the right would let x run to the end of the list.
  while (x->prev != target && x->next != nullptr) {
    swap_genome_nodes(x, x->next);
    swap_marker_data(individuals, P, x, x->prev, map);
  }
}

void move_marker_before(individual* individuals, const params* P, genome_node* x,
                        genome_node* target, markermap* map) {
  // A null target matches x->next at once when x is the last node, so nothing moves.
  while (x->next != target && x->prev != nullptr) {
    swap_genome_nodes(x, x->prev);
    swap_marker_data(individuals, P, x, x->next, map);
  }
}

MarkerOrderSearch::MarkerOrderSearch(params* P) : P_(P) {
  free_genome(P->genome);
  P->genome = marker_genome(P->markermap);
  M_ = genome_length(P->genome);
  nodes_ = genome_to_vector(P->genome);
  for (int k = 1; k <= M_; ++k) nodes_[k]->qtl_flag = k;
  pairs_ = new MarkerPairs(P, nodes_, M_);

  const int C = P->markermap->chromosomes;
  first_.assign(static_cast<std::size_t>(C) + 1, 0);
  count_.assign(static_cast<std::size_t>(C) + 1, 0);
  table_.assign(static_cast<std::size_t>(C) + 1, 0);
  // Counting down leaves the smallest index of each chromosome in first_.
  for (int k = M_; k >= 1; --k) {
    const int c = nodes_[k]->chromosome;
    first_[c] = k;
    ++count_[c];
  }
  std::size_t size = 0;
  for (int c = 1; c <= C; ++c) {
    // Each table starts where the previous one ends: with 3 and 2 markers, table_[1] is 0,
    // table_[2] is 9 and the total size is 13.
    table_[c] = size;
    size += static_cast<std::size_t>(count_[c]) * static_cast<std::size_t>(count_[c]);
  }
  // NaN marks an entry not computed yet, since 0 could be a real fraction.
  const double unset = std::numeric_limits<double>::quiet_NaN();
  estimates_.assign(size, Estimate{unset, unset});

  given_position_.assign(static_cast<std::size_t>(M_) + 1, 0.0);
  given_interval_.assign(static_cast<std::size_t>(M_) + 1, 0.0);
  for (int k = 1; k <= M_; ++k) {
    const genome_node* node = nodes_[k];
    given_interval_[k] = P->markermap->intervals[node->chromosome][node->marker];
    // The first marker of each chromosome keeps position 0, so positions can be compared only
    // within one chromosome.
    if (k > 1 && nodes_[k - 1]->chromosome == node->chromosome) {
      const genome_node* before = nodes_[k - 1];
      given_position_[k] = given_position_[k - 1] +
                           interval_morgans(P->markermap, before->chromosome, before->marker);
    }
  }
}

// The genome list is not freed here; it stays in use as P->genome.
MarkerOrderSearch::~MarkerOrderSearch() {
  delete pairs_;
  free_lsvector(nodes_, 1, M_);
}

MarkerOrderSearch::Estimate MarkerOrderSearch::pair_estimate(int i, int j) {
  // A pair has one estimate whichever of its markers stands left, so an
  // arrangement and its mirror image score alike.
  if (i > j) std::swap(i, j);
  const int c = nodes_[i]->chromosome;
  Estimate* remembered = nullptr;
  if (c == nodes_[j]->chromosome) {
    const int a = i - first_[c];
    const int b = j - first_[c];
    if (a >= 0 && a < count_[c] && b >= 0 && b < count_[c]) {
      // Row a and column b are offsets within the chromosome. Because i <= j after the exchange,
      // only entries with a <= b are filled. The pointer remains valid below, as the table is
      // never resized after construction.
      remembered = &estimates_[table_[c] + static_cast<std::size_t>(a) * count_[c] + b];
      if (!std::isnan(remembered->r)) return *remembered;
    }
  }
  Estimate estimate{};
  estimate.r = pairs_->estimate(i, j, &estimate.loglik);
  if (remembered != nullptr) *remembered = estimate;
  return estimate;
}

void MarkerOrderSearch::update_adjacent_estimate(genome_node* node, int c) {
  if (!on_chromosome(node, c)) return;
  if (on_chromosome(node->next, c)) {
    const Estimate estimate = pair_estimate(node->qtl_flag, node->next->qtl_flag);
    node->mxo = estimate.r;
    node->distance = mapfunc_convert(estimate.r, kFractionToMorgans);
    node->pxo = estimate.loglik;
  } else {
    node->mxo = kLastMarkerFraction;
    node->pxo = 0.0;
  }
}

// Exchanging two nodes changes the right neighbour of only these nodes and their predecessors, so
// at most four pairs need refreshing. When p and q are adjacent one of them is refreshed twice,
// with the same result.
void MarkerOrderSearch::update_around_pair(genome_node* p, genome_node* q, int c) {
  update_adjacent_estimate(p, c);
  update_adjacent_estimate(p->prev, c);
  update_adjacent_estimate(q, c);
  update_adjacent_estimate(q->prev, c);
}

void MarkerOrderSearch::update_chromosome_estimates(int c) {
  for (int k = 1; k <= M_; ++k) update_adjacent_estimate(nodes_[k], c);
}

genome_node* MarkerOrderSearch::node_at(int c, int position) const {
  const int index = find_marker_node(nodes_, M_, c, position);
  return index > 0 ? nodes_[index] : nullptr;
}

void MarkerOrderSearch::move_after(genome_node* x, genome_node* target) {
  move_marker_after(P_->individuals, P_, x, target, P_->markermap);
}

void MarkerOrderSearch::move_before(genome_node* x, genome_node* target) {
  move_marker_before(P_->individuals, P_, x, target, P_->markermap);
}

int MarkerOrderSearch::swap_markers_step(int c) {
  update_chromosome_estimates(c);
  const double init = objective(c);
  double best = init;
  const int n = P_->markermap->markers_per_chrom[c];
  if (n <= 1) return 0;
  // Trial exchanges move only the list links, so the positions stay put.
  std::vector<genome_node*> at(static_cast<std::size_t>(n) + 1, nullptr);
  // Needs as many nodes on the chromosome as markers_per_chrom says, numbered 1 to n, or entries
  // stay null.
  for (int position = 1; position <= n; ++position) at[position] = node_at(c, position);
  genome_node* best_p = nullptr;
  genome_node* best_q = nullptr;
  for (int a = 1; a <= n - 1; ++a) {
    for (int b = a + 1; b <= n; ++b) {
      genome_node* p = at[a];
      genome_node* q = at[b];
      if (!swap_genome_nodes(p, q)) continue;
      update_around_pair(p, q, c);
      const double e = objective(c);
      // The same exchange undoes the trial, and the refresh brings the old estimates back, so each
      // trial starts from the same order.
      swap_genome_nodes(p, q);
      update_around_pair(p, q, c);
      // The strict comparison keeps the first of equally good exchanges and refuses moves without
      // gain, which lets the repeated steps come to an end.
      if (e < best) {
        best = e;
        best_p = p;
        best_q = q;
      }
    }
  }
  if (best_p == nullptr) return 0;
  swap_genome_nodes(best_p, best_q);
  update_around_pair(best_p, best_q, c);
  // The trials touched only links and estimates, so the positions and genotypes of the chosen pair
  // are brought into line here.
  swap_marker_data(P_->individuals, P_, best_p, best_q, P_->markermap);
  if (verbose(P_)) {
    console_printf("\n 1st Mod: Swap markers %d <-> %d. Chrom %d, minobj = %f, init_obj = %f",
                   best_p->marker, best_q->marker, c, best, init);
  }
  return 1;
}

// Tries the two rotations of each three neighbouring markers. Together with the three exchanges of
// step 1 and the present order, they cover all six orders of a triple. Unlike step 1, the trials
// here move positions and genotypes too.
int MarkerOrderSearch::shift_marker_step(int c) {
  const double init = objective(c);
  double best = init;
  const int n = P_->markermap->markers_per_chrom[c];
  if (n <= 2) return 0;
  enum class Shift { kNone, kXAfterZ, kZBeforeX } shift = Shift::kNone;
  genome_node* best_x = nullptr;
  genome_node* best_z = nullptr;
  // Stopping at n - 2 ensures that Y and Z exist on the same chromosome.
  for (int i = 1; i <= n - 2; ++i) {
    genome_node* X = node_at(c, i);
    genome_node* Y = X->next;
    genome_node* Z = Y->next;
    move_after(X, Z);  // Y Z X
    update_chromosome_estimates(c);
    const double A = objective(c);
    move_after(Y, X);  // Z X Y
    update_chromosome_estimates(c);
    const double B = objective(c);
    if (A < best) {
      best = A;
      shift = Shift::kXAfterZ;
      best_x = X;
      best_z = Z;
    }
    if (B < best) {
      best = B;
      shift = Shift::kZBeforeX;
      best_x = X;
      best_z = Z;
    }
    // The third rotation restores X Y Z, so the next triple starts from the original order and the
    // saved best_x and best_z still stand two places apart.
    move_after(Z, Y);  // X Y Z
    update_chromosome_estimates(c);
  }
  if (shift == Shift::kNone) return 0;
  if (shift == Shift::kXAfterZ) {
    if (verbose(P_)) {
      console_printf("\n 2nd Mod: Marker %d -> after %d. Chrom %d, minobj = %f, init_obj = %f",
                     best_x->marker, best_z->marker, c, best, init);
    }
    move_after(best_x, best_z);
  } else {
    if (verbose(P_)) {
      console_printf("\n 2nd Mod: Marker %d <- before %d. Chrom %d, minobj = %f, init_obj = %f",
                     best_z->marker, best_x->marker, c, best, init);
    }
    move_before(best_z, best_x);
  }
  update_chromosome_estimates(c);
  return 1;
}

// Walks each marker through places on its chromosome, scoring the order at each stop, and
// remembers the best place by the marker to its right. The walk moves real data, so every marker
// is put back before the next is tried.
int MarkerOrderSearch::relocate_marker_step(int c) {
  const double init = objective(c);
  double best = init;
  const int n = P_->markermap->markers_per_chrom[c];
  genome_node* moved = nullptr;   // Q
  genome_node* before = nullptr;  // P: Q's best place is directly before it
  for (int i = 1; i <= n; ++i) {
    genome_node* X = node_at(c, i);
    // S is the original right neighbour, used to put X back. It may be the first marker of the
    // next chromosome, or null at the end of the list; in both cases X ends its walk already in
    // its old place.
    genome_node* S = X->next;
    genome_node* front = node_at(c, 1);
    if (front->qtl_flag < X->qtl_flag) move_before(X, front);
    while (on_chromosome(X->next, c)) {
      update_chromosome_estimates(c);
      const double o = objective(c);
      if (o < best) {
        best = o;
        moved = X;
        before = X->next;
      }
      move_after(X, X->next);
    }
    move_before(X, S);
  }
  if (moved != nullptr) {
    // All trials are undone by now, so both positions refer to the order before the move. With q =
    // 2 and p = 5 the marker goes after 4 and ends at position 4; with q = 5 and p = 2 it takes
    // position 2 and the markers from 2 to 4 shift right.
    const int q = moved->marker;
    const int p = before->marker;
    if (q < p) {
      if (verbose(P_)) {
        console_printf("\n 3rd Mod: Marker %d -> after %d. Chrom %d, minobj = %f, init_obj = %f", q,
                       p - 1, c, best, init);
      }
      // before->prev cannot be the moved marker itself: that would be its old place, which does
      // not score below init.
      move_after(moved, before->prev);
    } else {
      if (verbose(P_)) {
        console_printf("\n 3rd Mod: Marker %d <- before %d. Chrom %d, minobj = %f, init_obj = %f",
                       q, p, c, best, init);
      }
      move_before(moved, before);
    }
  }
  // Needed even when nothing moved, since putting the last trial marker back leaves estimates from
  // its walk on the nodes.
  update_chromosome_estimates(c);
  return moved != nullptr ? 1 : 0;
}

double MarkerOrderSearch::given_fraction(int i, int j) const {
  if (i > j) std::swap(i, j);
  // Markers that were neighbours get their stored fraction back unchanged, without a round trip
  // through the map function.
  if (j == i + 1) return given_interval_[i];
  return mapfunc_convert(given_length(i, j), kMorgansToFraction);
}

double MarkerOrderSearch::given_length(int i, int j) const {
  if (i > j) std::swap(i, j);
  // Both markers must lie on one chromosome. Given positions of 0.10 and 0.35 Morgans yield 0.25.
  return given_position_[j] - given_position_[i];
}

void MarkerOrderSearch::store_intervals() {
  markermap* map = P_->markermap;
  for (int k = 1; k <= M_; ++k) {
    const genome_node* node = nodes_[k];
    const int c = node->chromosome;
    const int m = node->marker;
    // The last marker has no right neighbour on its chromosome, so its interval in the map is left
    // as it is.
    if (m >= map->markers_per_chrom[c]) continue;
    // A pair the data leave unlinked keeps its given interval, also its
    // length where its fraction does not give it back.
    const bool unlinked = node->mxo == kUnlinkedFraction;
    const int next = node->next->qtl_flag;
    // The interval is stored at the current position m, while the given values are looked up by
    // the fixed indices k and next. They were copied at construction, so the intervals overwritten
    // in this loop do not affect them.
    map->intervals[c][m] = unlinked ? given_fraction(k, next) : node->mxo;
    keep_interval_length(map, c, m, unlinked ? given_length(k, next) : 0.0);
  }
}

void improve_order(params* P, int method_tens, int d) {
  static_cast<void>(method_tens);
  MarkerOrderSearch search(P);
  const int C = P->markermap->chromosomes;
  // Every chromosome is estimated before the first step because total() sums over all of them.
  for (int c = 1; c <= C; ++c) search.update_chromosome_estimates(c);
  // A move can put another node at the head of the list, leaving P->genome pointing further in;
  // this resets it to the first node.
  const auto keep_first = [P] { P->genome = genome_first(P->genome); };
  for (int c = 1; c <= C; ++c) {
    debug_with_genome(P, FormatText("\nChromosome %d, prior to modifications  objective function value %f",
                                    c, search.total()));
    if (verbose(P)) console_printf("\n\n    Modifying chromosome %d", c);
    if (d >= 1) {
      while (search.swap_markers_step(c) != 0) keep_first();
      debug_with_genome(P, FormatText("\nChromosome %d, step 1:  objective function value %f", c,
                                      search.total()));
    }
    if (d >= 2) {
      while (search.shift_marker_step(c) != 0) keep_first();
      debug_with_genome(P, FormatText("\nChromosome %d, step 2:  objective function value %f", c,
                                      search.total()));
    }
    if (d >= 3) {
      while (search.relocate_marker_step(c) != 0) keep_first();
      debug_with_genome(P, FormatText("\nChromosome %d, step 3:  objective function value %f", c,
                                      search.total()));
    }
  }
  // Runs for d = 0 as well, so the map receives the estimated fractions even when no step changes
  // the order.
  search.store_intervals();
  debug_with_genome(P, FormatText("\nAfter modifications,  objective function value %f", search.total()));
}

}  // namespace engine
