/*
 * Keeps the simulated populations as a doubly linked list of heap records, each owning a copy of
 * its name and pointing at a vector of individuals. Creating or freeing a record leaves its
 * neighbours untouched, so the caller sets their links. The searches and the listing follow only
 * the next links, starting from the record they are given.
 */
#include "engine/modules/population_lines.h"

#include "engine/core/console.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_words.h"
#include "engine/core/individual.h"
#include "engine/core/memory_accounting.h"
#include "engine/core/offset_vector.h"
#include "engine/core/run_memory.h"

namespace engine {

// Stores both links in the new record only; a neighbour that should point back at it has to be
// updated by the caller.
aline* alloc_aline(const char* name, individual* individuals, int count, aline* previous,
                   aline* next, int number) {
  aline* line = new_record<aline>();
  if (line == nullptr) fatal_error("allocation failure in alloc_aline()");
  line->name = cvector(0, 255);
  copy_to_cell(line->name, name);
  line->individuals = individuals;
  line->count = count;
  line->previous = previous;
  line->next = next;
  line->number = number;
  log_allocation("In alloc_aline(), allocated 1 line  at %p\n", static_cast<void*>(line));
  return line;
}

// Neighbours keep their pointers to the freed record, so read line->next and relink them before
// the call.
void free_aline(aline* line, bool shared) {
  if (line == nullptr) return;
  free_cvector(line->name, 0, 255);
  // The record points at element 1 of a 1-based vector, whereas free_indvector gets the base, one
  // element earlier.
  if (!shared && line->individuals != nullptr) free_indvector(line_base(line), line->count);
  log_allocation("In free_aline(), deallocated 1 line  at %p\n", static_cast<void*>(line));
  delete_record(line);
}

aline* find_aline(int number, aline* first) {
  for (aline* line = first; line != nullptr; line = line->next) {
    if (line->number == number) return line;
  }
  return nullptr;
}

// Returns nullptr for an empty list.
aline* last_aline(aline* first) {
  aline* line = first;
  while (line != nullptr && line->next != nullptr) line = line->next;
  return line;
}

individual* line_base(const aline* line) { return line->individuals - 1; }

void print_alines(const aline* first) {
  console_printf("\n\n\n\tThese are the lines we have so far\n\n");
  for (const aline* line = first; line != nullptr; line = line->next) {
    console_printf("\n\t%3d.  %s", line->number, line->name);
  }
  console_printf("\n\n\n");
}

}  // namespace engine
