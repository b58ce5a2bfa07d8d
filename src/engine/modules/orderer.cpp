/*
 * Builds or improves a linkage map and writes the map and the cross data in the resulting order.
 * orderer_run starts from a given map file, or else has orderer_make_map test the markers,
 * estimate all pairs, group them and leave a map and a data file under the stem, which it reads
 * back. Either way the order can then be improved before the final output. The steps share P,
 * whose map, individuals and genome list are replaced on the way, and they reuse the node fields
 * for different purposes, so their order matters.
 */
#include "engine/modules/orderer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/command_line.h"
#include "engine/core/console.h"
#include "engine/core/cross_readers.h"
#include "engine/core/cross_writers.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/file_types.h"
#include "engine/core/file_words.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/map_readers.h"
#include "engine/core/map_writers.h"
#include "engine/core/markermap.h"
#include "engine/core/module_run.h"
#include "engine/core/module_start.h"
#include "engine/core/module_type.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "engine/modules/orderer_linkage_groups.h"
#include "engine/modules/orderer_order_improvement.h"
#include "engine/modules/orderer_scores.h"
#include "engine/modules/orderer_segregation.h"
#include "engine/modules/orderer_two_point.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

// File types of Orderer's outputs.
constexpr int kMapFileType = 10;
constexpr int kStandardDataType = 31;

// The line break comes first, so text that follows a rule has to bring its own.
std::string rule(char character) { return "\n" + std::string(50, character); }

void debug_text(const params* P, const std::string& text) {
  if (engine_state().debug_level > 0) append_text_file(P->error, text);
}

// Ends the estimation without a map: the message on the engine's error stream
// and in the log.
int no_map(const params* P, const char* message) {
  console_error_printf("%s\n", message);
  append_text_file(P->error, FormatText("\n%s\n", message));
  return 0;
}

// Takes the test results from node fields borrowed for them: mxo is printed as the chi-square, pxo
// as its probability and qtl_flag as the number of individuals.
void write_segregation_table(const params* P, const markermap* map, const genome_node* first) {
  std::string text = "\n   Orderer: Marker segregation tests" + rule('-') + rule('-');
  text += "\nNumber MarkerName       X^2      Pr(X^2)   Ind." + rule('-');
  int number = 1;
  for (const genome_node* node = first; node != nullptr; node = node->next, ++number) {
    text += FormatText("\n   %3i %-15s %8.4f  %8.4f %4d", number,
                       marker_name(map, node->chromosome, node->marker), node->mxo, node->pxo,
                       node->qtl_flag);
  }
  text += rule('-') + rule('-');
  append_text_file(P->error, text);
}

// Deletes the nodes that `drop` picks from P's genome list. The grouping
// moves nodes about, so the list is walked from its first node.
template <class Predicate>
void delete_nodes(params* P, Predicate drop) {
  P->genome = genome_first(P->genome);
  genome_node* node = P->genome;
  while (node != nullptr) {
    // Read before the deletion, since node cannot be used after it.
    genome_node* next = node->next;
    // P->genome follows every deletion, so it does not keep pointing at a deleted node;
    // orderer_make_map takes a null here to mean that no marker is left.
    if (drop(node)) P->genome = del_genome_node(node);
    node = next;
  }
}

// A new node vector of P's genome list; M receives its length.
genome_node** renew_node_vector(params* P, genome_node** nodes, int* M) {
  // The old vector is freed with its old length, so M may change only afterwards.
  free_lsvector(nodes, 1, *M);
  *M = genome_length(P->genome);
  return genome_to_vector(P->genome);
}

// Anchor names in the map become their marker names, as order_linkage_groups
// gave them to the nodes.
void rename_anchor_markers(markermap* map, int groups) {
  if (map->marker_names == nullptr) return;
  for (int k = 1; k <= map->total_markers; ++k) {
    const std::optional<AnchorName> anchor = parse_anchor_name(map->marker_names[k], groups);
    if (!anchor) continue;
    // strncpy adds no terminator when the name has 255 characters or more, hence the explicit one;
    // each name buffer must hold 256 bytes.
    std::strncpy(map->marker_names[k], anchor->marker.c_str(), 255);
    map->marker_names[k][255] = '\0';
  }
}

// The largest chromosome number in the list, not a count of distinct ones: chromosomes 1, 1 and 3
// give 3. An empty list gives 0.
int linkage_group_count(const genome_node* first) {
  int groups = 0;
  for (; first != nullptr; first = first->next) groups = std::max(groups, first->chromosome);
  return groups;
}

// Each pointer is cleared once freed, so P holds no stale records when orderer_run reads the new
// map and cross into it.
void release_records(params* P) {
  free_genome(P->genome);
  P->genome = nullptr;
  free_indvector(P->individuals, P->nn);
  P->individuals = nullptr;
  deallocate_markermap(P->markermap);
  P->markermap = nullptr;
}

// Gives each node a row of estimates against all the others, indexed by position in the node
// vector. Each pair is estimated once and stored in both rows, so M = 4 takes 6 estimates; the
// diagonal is not set here.
void estimate_all_pairs(const params* P, genome_node** nodes, int M) {
  const MarkerPairs pairs(P, nodes, M);
  // All rows must exist before the pair loop, which also writes into the rows of later nodes.
  for (int i = 1; i <= M; ++i) {
    nodes[i]->values = dvector(1, M);
    nodes[i]->value_count = M;
    nodes[i]->qtl_flag = 0;
  }
  for (int i = 1; i <= M; ++i) {
    for (int j = i + 1; j <= M; ++j) {
      double loglik = 0.0;
      const double r = pairs.estimate(i, j, &loglik);
      nodes[i]->values[j] = r;
      nodes[j]->values[i] = r;
    }
  }
}

int orderer_run(int argc, char** argv) {
  const ModuleStart run =
      start_module_run(argc, argv, kOrderer, kOrdererPurpose, [](params& fresh) { fresh.gout = 0; });
  params* P = run.P;
  const std::string& start = run.start;
  check_output_file(P->error, P->map);
  check_output_file(P->error, P->ifile);
  const std::string program = argv[0];
  // The method number packs two settings: 23 gives method 2 with 3 improvement steps, and 20
  // leaves the order as it is.
  const int method_tens = P->orderermeth / 10;
  const int improvement_steps = P->orderermeth % 10;

  write_output_header(program, P->map, start, 0, kMapFileType, P);
  const bool map_given = file_exists(P->mapin) == 1;
  if (map_given) read_map(P, P->mapin);
  if (P->iinfile.empty()) {
    create_params(P, 0, nullptr);
    return 0;
  }
  read_cross(P, P->iinfile, 1);
  read_orderer_marker_types(P);
  if (!map_given) {
    if (orderer_make_map(P, start, program) == 0) {
      end_module_run(run, 0);
      return 0;
    }
    // orderer_make_map has released its records, the marker types among them, so the map, the
    // cross and the types are all read anew, now in the new groups.
    read_map(P, P->stem + ".e1m");
    read_cross(P, P->stem + ".e1c", 1);
    read_orderer_marker_types(P);
  }
  if (improvement_steps > 0) improve_order(P, method_tens, improvement_steps);

  write_output_header(program, P->map, start, 0, kMapFileType, P);
  write_linkgen_map(P->markermap, P->map);
  for (int k = 1; k <= P->nn; ++k) genotypes_to_bitcodes(P->individuals[k], P->markermap);
  write_output_header(program, P->ifile, start, 0, kPopugenDataType, P);
  write_popugen_data(P, P->individuals, P->nn, P->ifile);
  end_module_run(run);
  return 1;
}

}  // namespace

// Returns 1 once both files are written and P's records released, or 0 when no marker passes the
// segregation tests or none is linked, before either file is written.
int orderer_make_map(params* P, const std::string& time, const std::string& program) {
  markermap* map = P->markermap;
  P->genome = map_to_genome(map);
  name_genome_nodes(map, P->genome);
  int M = genome_length(P->genome);
  genome_node** nodes = genome_to_vector(P->genome);
  for (int k = 1; k <= M; ++k) {
    genome_node* node = nodes[k];
    // qtl_flag changes meaning on the way: the marker type here, the individual count or
    // kRejectedMarker after the segregation tests, and the node's vector index during grouping.
    node->qtl_flag = map->marker_types != nullptr && node->marker >= 1
                         ? map->marker_types[node->chromosome][node->marker]
                         : 0;
  }

  segregation_tests(P->individuals, map, P, P->genome);
  // Written before the deletion below, so the table lists the rejected markers too.
  write_segregation_table(P, map, P->genome);
  debug_text(P, "\n  Finished segregation analysis");

  delete_nodes(P, [](const genome_node* node) { return node->qtl_flag == kRejectedMarker; });
  nodes = renew_node_vector(P, nodes, &M);
  if (M == 0) {
    free_lsvector(nodes, 1, M);
    return no_map(P, kNoMarkerPassedSegregation);
  }
  debug_text(P, "\n  Got rid of old gvect, created new one. ");

  estimate_all_pairs(P, nodes, M);
  for (int k = 1; k <= M; ++k) {
    // Chromosome 0 now means not yet in a group. The old chromosome and marker numbers, which
    // address the genotypes, are lost here, so the pair estimates have to be finished first.
    nodes[k]->chromosome = 0;
    nodes[k]->marker = 0;
    // Keeps the index under which the other nodes' values hold this marker, even when the grouping
    // moves the node in the list.
    nodes[k]->qtl_flag = k;
  }
  debug_text(P, "\n  Ready to do linkage maps");

  // Each call returns the group number for the next one, and 0 ends the grouping.
  for (int g = 1; g != 0;) g = grow_linkage_group(g, M, nodes, P);
  debug_text(P, "\n  Did initial linkage groups...now get rid of singlets");

  // The node vector still holds the deleted nodes: it is not used again.
  delete_nodes(P, [](const genome_node* node) { return node->chromosome == 0; });
  free_lsvector(nodes, 1, M);
  if (P->genome == nullptr) return no_map(P, kNoMarkerLinked);
  debug_text(P, "\n  Got rid of singlets...now reorder genome");

  P->genome = order_linkage_groups(P->genome);
  debug_text(P, "\n  Reordered genome...now print map");

  write_map_inp(P->genome, P, P->stem + ".e1m", program, time);
  debug_text(P, "\n printed map...now get rid of anchor");

  // The group count is known only now that the nodes carry their new chromosome numbers.
  rename_anchor_markers(map, linkage_group_count(P->genome));
  debug_text(P, "\n Gid rid of Anchor...now translate data and print it...");

  for (int k = 1; k <= P->nn; ++k) genotypes_to_bitcodes(P->individuals[k], map);
  const std::string data_file = P->stem + ".e1c";
  write_output_header(program, data_file, time, 0, kStandardDataType, P);
  write_cross_inp(P, P->individuals, P->nn, data_file);
  debug_text(P, "\n Printed data...now get rid of structures");

  // Has to stay last: map points to the released marker map from here on.
  release_records(P);
  return 1;
}

int orderer_main(int argc, char** argv) { return run_module(argc, argv, orderer_run); }

}  // namespace engine
