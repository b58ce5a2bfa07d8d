#pragma once
// The genome list: a doubly linked list of nodes, one per marker (and, with
// telomeres, one per left telomere interval), chromosome by chromosome and,
// within a chromosome, in marker order. Each node carries the length of the
// interval to its right and its position. The run's list belongs to the
// parameter block (params::genome); the interval-mapping scans place test
// positions on it that lead into the list without changing it
// (genotype_probs.h).

#include <string>

namespace engine {

struct markermap;
struct params;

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

// A new list for the map: per chromosome a node for each marker (preceded by
// a marker-0 node for the left telomere interval when the map's mean telomere
// length is above 0), each with the Morgan length of its interval to the
// right and its position from the chromosome's start. Returns the first node.
genome_node* map_to_genome(markermap* map);

// Gives every marker node a new name holding its marker's name from the map
// (telomere nodes keep none). A map without names leaves the names as they are.
void name_genome_nodes(const markermap* map, genome_node* first);

// The first node of the node's list.
genome_node* genome_first(genome_node* node);

// The number of nodes from this one to the end of the list.
int genome_length(const genome_node* node);

// A vector [1..length] of the nodes from this one on (release it with
// free_lsvector(v, 1, genome_length(node))).
genome_node** genome_to_vector(genome_node* node);

// A zeroed vector of node pointers [low..high], and its release.
genome_node** genomevector(int low, int high);
void free_lsvector(genome_node** v, int low, int high);

// The first node from this one on with the chromosome and marker; nullptr
// when there is none.
genome_node* find_genome_node(genome_node* first, int chromosome, int marker);

// Sets qtl_flag to 0 from this node to the end.
void clear_qtl_flags(genome_node* node);

// Sets qtl_flag 1 on the first node with the chromosome and marker of each
// QTL record of the parameter block.
void mark_qtl_nodes(const params* P, genome_node* first);

// Unlinks the node and puts it in front of the first node of its list.
genome_node* move_node_to_head(genome_node* node);

// Unlinks the node and inserts it in front of `other`, or after the last node
// of the list when `other` is none. A node moved before itself, or the only
// node of its list, stays where it is. Returns the node.
genome_node* move_node_before(genome_node* node, genome_node* other);

// Exchanges the places of two nodes of a list (neighbours or not); 1 when
// they changed places, 0 when either is none or both are the same node. The
// caller keeps track of which node is now first.
int swap_genome_nodes(genome_node* p, genome_node* q);

// Deletes the node (after moving it to the head) and returns the new first
// node of its list; nullptr for nullptr.
genome_node* del_genome_node(genome_node* node);

// Deletes every node of the list.
void free_genome(genome_node* first);

// Appends the table of the list to the file ("-": the engine's standard output).
void print_genome(const genome_node* first, const std::string& file);

}  // namespace engine
