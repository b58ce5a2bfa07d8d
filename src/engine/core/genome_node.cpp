#include "engine/core/genome_node.h"

#include "engine/core/fatal_error.h"
#include "engine/core/memory_accounting.h"
#include "engine/core/offset_vector.h"
#include "engine/core/run_memory.h"

namespace engine {

genome_node* alloc_genome() {
  genome_node* node = new_record<genome_node>();
  if (node == nullptr) fatal_error("allocation failure in alloc_genome()");
  log_allocation("In alloc_genome(), allocated 1 genome node at %p\n", static_cast<void*>(node));
  return node;
}

genome_node* genome_first(genome_node* node) {
  while (node != nullptr && node->prev != nullptr) node = node->prev;
  return node;
}

genome_node* move_node_to_head(genome_node* node) {
  genome_node* first = genome_first(node);
  if (first == node) return node;
  node->prev->next = node->next;
  if (node->next != nullptr) node->next->prev = node->prev;
  node->prev = nullptr;
  node->next = first;
  first->prev = node;
  return node;
}

genome_node* del_genome_node(genome_node* node) {
  if (node == nullptr) return nullptr;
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

void free_genome(genome_node* first) {
  while (first != nullptr) first = del_genome_node(first);
}

}  // namespace engine
