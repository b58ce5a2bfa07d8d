#pragma once
// The lines (populations) of Popugen's cross simulation: a doubly linked list
// of named vectors of individuals, numbered 1 and 2 for the parental lines,
// 3 for the F1 and consecutively after that.

namespace engine {

struct individual;

struct aline {
  char* name;               // [0..255]
  individual* individuals;  // the first individual; individuals[-1] is the vector's base
  int count;
  aline* previous;
  aline* next;
  int number;
};

// A new line; the name is copied into a new 256-character text. A failed
// allocation is a fatal run-time error.
aline* alloc_aline(const char* name, individual* individuals, int count, aline* previous,
                   aline* next, int number);

// Releases the name, the individuals (unless `shared`: the founder lines
// share one vector, released by its owner) and the record.
void free_aline(aline* line, bool shared = false);

// The first line with the number, following the next links from `first`;
// nullptr when there is none.
aline* find_aline(int number, aline* first);

// The last line of the list.
aline* last_aline(aline* first);

// Lists the lines (number and name) on the engine's standard output.
void print_alines(const aline* first);

// The 1-based vector of a line's individuals: line_base(line)[1] is its first.
individual* line_base(const aline* line);

}  // namespace engine
