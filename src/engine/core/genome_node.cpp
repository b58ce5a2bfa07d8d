/*
 * Builds and edits a doubly linked list with one node for each marker interval of a map, in order
 * of chromosome and marker. map_to_genome makes the list, name_genome_nodes and mark_qtl_nodes
 * fill in further fields, and the move, swap and delete functions change the order through link
 * and unlink. The list has no separate header: it is known by its first node, so a caller must
 * take up the new head after any edit that can change it. free_genome releases the nodes together
 * with their names and values.
 */
#include "engine/core/genome_node.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_access.h"
#include "engine/core/markermap.h"
#include "engine/core/memory_accounting.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/qtl_record.h"
#include "engine/core/run_memory.h"
#include "engine/core/unlinked_intervals.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

// A null on one side makes the other node an end of the list, as its pointer on that side becomes
// null.
void link(genome_node* before, genome_node* after) {
  if (before != nullptr) before->next = after;
  if (after != nullptr) after->prev = before;
}

// Takes the node out of its list, joining its neighbours.
void unlink(genome_node* node) {
  if (node->prev != nullptr) node->prev->next = node->next;
  if (node->next != nullptr) node->next->prev = node->prev;
  // The move functions rely on these nulls: they join the node on one side only when it becomes
  // the new head or tail, and an old pointer left on the other side would corrupt the list.
  node->prev = nullptr;
  node->next = nullptr;
}

genome_node* genome_last(genome_node* node) {
  while (node != nullptr && node->next != nullptr) node = node->next;
  return node;
}

void print_genome_rule(FILE* stream) { print_rule(stream, '-', 50); }

}  // namespace

genome_node* alloc_genome() {
  genome_node* node = new_record<genome_node>();
  if (node == nullptr) fatal_error("allocation failure in alloc_genome()");
  log_allocation("In alloc_genome(), allocated 1 genome node at %p\n", static_cast<void*>(node));
  return node;
}

genome_node* map_to_genome(markermap* map) {
  // A positive mean telomere gives each chromosome an extra node with marker 0, for the stretch in
  // front of marker 1.
  const int first_marker = map->mean_telomere > 0.0 ? 0 : 1;
  genome_node* first = nullptr;
  genome_node* last = nullptr;
  for (int i = 1; i <= map->chromosomes; ++i) {
    // Positions start again at 0 on each chromosome, and a node holds the sum of the distances
    // before it: distances 0.1, 0.2 and 0.3 give positions 0, 0.1 and 0.3.
    double position = 0.0;
    for (int j = first_marker; j <= map->markers_per_chrom[i]; ++j) {
      genome_node* node = alloc_genome();
      node->chromosome = i;
      node->marker = j;
      node->distance = interval_morgans(map, i, j);
      node->position = position;
      position += node->distance;
      link(last, node);
      if (first == nullptr) first = node;
      last = node;
    }
  }
  return first;
}

void name_genome_nodes(const markermap* map, genome_node* first) {
  if (map->marker_names == nullptr || map->name_index == nullptr) return;
  for (genome_node* node = first; node != nullptr; node = node->next) {
    // Marker 0 stands for the stretch before the first marker and has no name.
    if (node->marker < 1) continue;
    const int index = map->name_index[node->chromosome][node->marker];
    // An index outside 1 to total_markers has no row in the name table; such a node keeps the name
    // it had.
    if (index < 1 || index > map->total_markers) continue;
    const char* name = map->marker_names[index];
    // The earlier name is released first, so naming the same list again does not leak.
    free_cvector(node->name, 0, 255);
    node->name = cvector(0, 255);
    std::strncpy(node->name, name, 255);
  }
}

genome_node* genome_first(genome_node* node) {
  while (node != nullptr && node->prev != nullptr) node = node->prev;
  return node;
}

int genome_length(const genome_node* node) {
  int length = 0;
  for (; node != nullptr; node = node->next) ++length;
  return length;
}

// Starts at the given node, not at the head of its list. The vector only points at the nodes,
// which stay owned by the list; release it with free_lsvector and bounds 1 and length, before or
// after the nodes.
genome_node** genome_to_vector(genome_node* node) {
  const int length = genome_length(node);
  genome_node** v = genomevector(1, length);
  for (int k = 1; k <= length; ++k, node = node->next) v[k] = node;
  return v;
}

genome_node** genomevector(int low, int high) {
  auto** v = offset_vector<genome_node*>(low, high);
  if (v == nullptr) fatal_error("allocation failure 1 in genomevector()");
  log_allocation("In genomevector(), allocated %d genome vector of pointers  at %p\n",
                 high - low + 1, static_cast<void*>(v + low));
  return v;
}

// low must be the bound used at allocation, because the start of the block is found from it; high
// serves only the log line.
void free_lsvector(genome_node** v, int low, int high) {
  if (v == nullptr) return;
  log_allocation("In free_lsvector(), deallocated %d long vector of pointers at %p\n",
                 high - low + 1, static_cast<void*>(v + low));
  free_offset_vector(v, low);
}

// Clears from the given node onwards, so pass the head to cover the whole list.
void clear_qtl_flags(genome_node* node) {
  for (; node != nullptr; node = node->next) node->qtl_flag = 0;
}

genome_node* find_genome_node(genome_node* first, int chromosome, int marker) {
  for (genome_node* node = first; node != nullptr; node = node->next) {
    if (node->chromosome == chromosome && node->marker == marker) return node;
  }
  return nullptr;
}

// Only sets flags: marks from an earlier set of QTLs stay unless clear_qtl_flags runs first. A QTL
// whose chromosome and marker match no node is passed over.
void mark_qtl_nodes(const params* P, genome_node* first) {
  if (P->qtls == nullptr) return;
  const int count = qtl_record_count(P->markermap);
  for (int k = 1; k <= count; ++k) {
    genome_node* node = find_genome_node(first, P->qtls[k].chromosome, P->qtls[k].marker);
    if (node != nullptr) node->qtl_flag = 1;
  }
}

genome_node* move_node_to_head(genome_node* node) {
  genome_node* first = genome_first(node);
  if (first == node) return node;
  unlink(node);
  link(node, first);
  return node;
}

// Puts the node in front of other, or at the end of the list when other is null. Both must belong
// to the same list.
genome_node* move_node_before(genome_node* node, genome_node* other) {
  if (node == other) return node;
  // A neighbour is remembered before unlinking, since the node itself then no longer leads to the
  // list whose end may be needed.
  genome_node* rest = node->next != nullptr ? node->next : node->prev;
  if (rest == nullptr) return node;  // the only node of its list
  unlink(node);
  if (other == nullptr) {
    link(genome_last(rest), node);
  } else {
    // This join must come first, because the next one overwrites other->prev with the node.
    link(other->prev, node);
    link(node, other);
  }
  return node;
}

// Exchanges places, not contents, so pointers to either node stay valid. Either one may become the
// head; a caller holding the old head must find it again with genome_first.
int swap_genome_nodes(genome_node* p, genome_node* q) {
  if (p == nullptr || q == nullptr || p == q) return 0;
  if (q->next == p) std::swap(p, q);  // neighbours: let p be the one in front
  // Neighbours need their own case: the general one would take q as the node after p and then link
  // q to itself.
  if (p->next == q) {
    genome_node* before = p->prev;
    genome_node* after = q->next;
    link(before, q);
    link(q, p);
    link(p, after);
    return 1;
  }
  genome_node* p_prev = p->prev;
  genome_node* p_next = p->next;
  genome_node* q_prev = q->prev;
  genome_node* q_next = q->next;
  p->prev = p->next = q->prev = q->next = nullptr;
  link(p_prev, q);
  link(q, p_next);
  link(q_prev, p);
  link(p, q_next);
  return 1;
}

genome_node* del_genome_node(genome_node* node) {
  if (node == nullptr) return nullptr;
  // With the node at the head, the rest of the list is simply what follows it, and the new head
  // can be returned wherever the node stood.
  move_node_to_head(node);
  genome_node* first = node->next;
  if (first != nullptr) first->prev = nullptr;
  log_allocation("In del_genome_node(), deallocated 1 genome node at %p\n",
                 static_cast<void*>(node));
  free_cvector(node->name, 0, 255);
  free_dvector(node->values, 1, node->value_count);
  delete_record(node);
  return first;
}

// Each deletion returns the head of what is left, so the whole list goes even when the call starts
// from a middle node.
void free_genome(genome_node* first) {
  while (first != nullptr) first = del_genome_node(first);
}

void print_genome(const genome_node* first, const std::string& file) {
  // A name beginning with '-' prints to the console; any other file is appended to, so earlier
  // listings stay.
  const bool console = !file.empty() && file[0] == '-';
  FILE* stream = console ? engine_stdout() : open_file(file, "a");
  if (stream == nullptr) return;
  std::fputs("\n\n\tHere is the genome: ", stream);
  print_genome_rule(stream);
  print_genome_rule(stream);
  std::fputs("\nMarkername Chr Mrk Distan Positi QTL mxo    pxo ", stream);
  print_genome_rule(stream);
  for (const genome_node* node = first; node != nullptr; node = node->next) {
    std::fputs(FormatText("\n%10s %3d %3d %6.3f %6.3f %3d %6.3f %6.3f",
                          node->name != nullptr ? node->name : "", node->chromosome, node->marker,
                          node->distance, node->position, node->qtl_flag, node->mxo, node->pxo)
                   .c_str(),
               stream);
  }
  print_genome_rule(stream);
  print_genome_rule(stream);
  std::fputs("\n\n", stream);
  close_file(file, stream);
}

}  // namespace engine
