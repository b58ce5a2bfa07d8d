#pragma once
// The genome list: a doubly linked list of nodes, one per marker (and, with
// telomeres, one per left telomere interval), chromosome by chromosome. Each
// node carries the length of the interval to its right and its position. The
// run's list belongs to the parameter block (params::genome).

namespace engine {

struct genome_node {
  int chromosome;
  int marker;         // 0 for a left telomere interval; -10 for a test position
  double distance;    // Morgans from this node to the next node of its chromosome (or its end)
  double position;    // Morgans from the chromosome's start
  int qtl_flag;       // 1 when a QTL of the model lies in the interval; the modules' work field
  double pxo;         // crossover offsets of the cross simulation
  double mxo;
  char* name;         // [0..255] or none
  double* values;     // [1..value_count] or none
  int value_count;
  genome_node* prev;
  genome_node* next;
};

// A new node with every field 0 or none.
genome_node* alloc_genome();

// The first node of the node's list.
genome_node* genome_first(genome_node* node);

// Unlinks the node and puts it in front of the first node of its list.
genome_node* move_node_to_head(genome_node* node);

// Deletes the node (after moving it to the head) and returns the new first
// node of its list; nullptr for nullptr.
genome_node* del_genome_node(genome_node* node);

// Deletes every node of the list.
void free_genome(genome_node* first);

}  // namespace engine
