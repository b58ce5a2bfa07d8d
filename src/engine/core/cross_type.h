#pragma once
// The engine's cross fields from a cross name ("B1", "SF3", "RI8", "T(B1)SF3",
// ...), read by foundation/cross_type.h with the engine's rules.

#include <string>

namespace engine {

struct params;

// Sets `cross`, `Thecross`, `crossgen`, `testcross`, `testgen`,
// `crosspattern` and `nclasses` from the cross name alone and returns the
// cross code: a field that the name's form does not set takes its value in
// a fresh parameter block (generation and tester 0, pattern 1, two
// classes), whatever cross the block held before. The two-letter forms
// ("SFn", "SWn", "RFn", "RIn") shift `text` two places to the left before
// reading the generation: the caller's text loses its first two
// characters, `Thecross` keeps the whole name. Letters are read without
// regard to case.
int parse_cross_type(params* P, std::string& text);

// The cross code of the first line beginning "-c" of a data file (its second
// word is the cross name), or -1.
int read_cross_type_from_file(const std::string& path, params* P);

}  // namespace engine
