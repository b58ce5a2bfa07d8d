#pragma once
// The QTL information file made from the marks a user placed in the result
// graph ("Create qtl File from Marks..."): every mark becomes a QTL of its
// trait at its position, so the file reads back like any other.
//
// The body has one "-qtls" block per trait of the result and one line per
// chromosome. A QTL's effects are those of its trait's profile point nearest
// the mark. Its support intervals are those of the result's peak of the same
// trait and chromosome less than 3 cM away, for two-genotype results with
// peaks; otherwise every interval end is the mark's position.

#include <string>
#include <vector>

class CMappingResult;

struct QtlMark {
  int trait = 1;       // 1-based
  int chromosome = 0;  // 0-based
  double position = 0.0;  // cM
};

// The file's text; marks of a trait or chromosome the result does not have
// are left out.
std::string MarksQtlText(const CMappingResult& result, const std::vector<QtlMark>& marks);
